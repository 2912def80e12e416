// The watch over the engine log: the texture cache's own line for an
// unreadable picture is recognised, a package picture is kept once, a file
// asked for by a full path is not the package's, and every line still
// reaches the log's reader.
#include "MissingPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"

namespace {

TEST(MissingPictures, KeepsEachUnreadablePackagePictureOnceAndPassesEveryLineOn) {
    engine::TestDriver driver;
    std::vector<std::string> passed;
    {
        MissingPictures watch([&passed](const std::string& line) { passed.push_back(line); });
        engine::Sprite::create("nowhere/first.png");
        engine::TextureCache::sharedTextureCache()->addImage("/data/device/download.png");
        engine::logMessage("bitmap font: cannot read \"fonts/none.fnt\"");
        // Read again once the cache has let it go: one name still.
        engine::TextureCache::sharedTextureCache()->removeAllTextures();
        engine::Sprite::create("nowhere/first.png");
        engine::Sprite::create("nowhere/second.png");

        EXPECT_EQ(watch.names(), (std::vector<std::string>{"nowhere/first.png", "nowhere/second.png"}));
        ASSERT_EQ(passed.size(), 5u);
        EXPECT_EQ(passed[2], "bitmap font: cannot read \"fonts/none.fnt\"");
    }
    // Gone: the engine log is no longer routed through it.
    engine::logMessage("texture: cannot read image \"nowhere/third.png\"; using a 32x32 placeholder");
    EXPECT_EQ(passed.size(), 5u);
}

TEST(MissingPictures, ReadsThePictureOnlyFromTheTextureCachesLine) {
    const struct {
        const char* line;
        const char* picture;
    } cases[] = {
        {"texture: cannot read image \"FightLayer/a b.png\"; using a 32x32 placeholder", "FightLayer/a b.png"},
        {"texture: cannot read image \"cut", ""},
        {"audio: cannot play effect \"hit.ogg\"", ""},
        {"note: texture: cannot read image \"x.png\"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MissingPictures::pictureOf(c.line), c.picture) << c.line;
}

}  // namespace
