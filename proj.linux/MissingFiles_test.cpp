// The watch over the engine log: the engine's own lines for an unreadable
// picture or bitmap font and an unplayable sound are recognised, a package
// file is kept once, a file asked for by a full path is not the package's,
// and every line still reaches the log's reader.
#include "MissingFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

namespace {

TEST(MissingFiles, KeepsEachUnreadablePackageFileOnceAndPassesEveryLineOn) {
  engine::TestDriver driver;
  std::vector<std::string> passed;
  {
    MissingFiles watch([&passed](const std::string& line) { passed.push_back(line); });
    engine::Sprite::create("nowhere/first.png");
    engine::TextureCache::sharedTextureCache()->addImage("/data/device/download.png");
    engine::logMessage("note: nothing is missing here");
    // Read again once the cache has let it go: one name still.
    engine::TextureCache::sharedTextureCache()->removeAllTextures();
    engine::Sprite::create("nowhere/first.png");
    engine::LabelBMFont::create("12", "fonts/none.fnt");
    engine::SimpleAudioEngine::sharedEngine()->playBackgroundMusic("audio/none.ogg", true);
    engine::SimpleAudioEngine::sharedEngine()->playEffect("none.ogg");
    engine::SimpleAudioEngine::sharedEngine()->playEffect("/sdcard/voice.ogg");

    EXPECT_EQ(watch.names(),
              (std::vector<std::string>{"nowhere/first.png", "fonts/none.fnt", "audio/none.ogg", "none.ogg"}));
    ASSERT_GE(passed.size(), 8u);
    EXPECT_EQ(passed[2], "note: nothing is missing here");
  }
  engine::SimpleAudioEngine::end();
  // Gone: the engine log is no longer routed through it.
  const std::size_t seen = passed.size();
  engine::logMessage("texture: cannot read image \"nowhere/third.png\"; using a 32x32 placeholder");
  EXPECT_EQ(passed.size(), seen);
}

TEST(MissingFiles, ReadsTheFileOnlyFromTheEnginesOwnLines) {
  const struct {
    const char* line;
    const char* file;
  } cases[] = {
      {"texture: cannot read image \"FightLayer/a b.png\"; using a 32x32 placeholder", "FightLayer/a b.png"},
      {"bitmap font: cannot read \"fonts/numbers-28.fnt\"", "fonts/numbers-28.fnt"},
      {"audio: cannot play music \"audio/game_main.ogg\"", "audio/game_main.ogg"},
      {"audio: cannot play effect \"hit.ogg\"", "hit.ogg"},
      {"texture: cannot read image \"cut", ""},
      {"audio: cannot play effect \"cut", ""},
      {"audio: cannot stop effect \"hit.ogg\"", ""},
      {"note: texture: cannot read image \"x.png\"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingFiles::fileOf(c.line), c.file) << c.line;
}

TEST(MissingFiles, KeepsEachLineOfOtherMissingDataOnce) {
  engine::TestDriver driver;
  MissingFiles watch([](const std::string&) {});
  for (const char* line :
       {"cue type 1012 has no row in GameCueTable: no parents, counts 0",
        "texture: cannot read image \"ui/none.png\"; using a 32x32 placeholder", "spine: cannot read actor/none.json",
        "table VipTable.csv is missing; it stays empty", "note: the table has a row for every cue",
        "cue type 1012 has no row in GameCueTable: no parents, counts 0"})
    engine::logMessage("%s", line);
  // The picture is a missing file, kept by name; the other three lines once.
  EXPECT_EQ(watch.dataLines(),
            (std::vector<std::string>{"cue type 1012 has no row in GameCueTable: no parents, counts 0",
                                      "spine: cannot read actor/none.json",
                                      "table VipTable.csv is missing; it stays empty"}));
  EXPECT_EQ(watch.names(), (std::vector<std::string>{"ui/none.png"}));
}

}  // namespace
