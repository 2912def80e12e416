/*
 * Checks the sound functions by the calls they leave in the audio engine's log and by the player's
 * record of started effects. Most tests share a fixture that writes a scratch package with three
 * sound files, turns both switches on and empties the process-wide player. Sounds are started
 * directly, through a tapped menu item, through the toolkit's hook and through an action callback.
 * The number table and the built package are checked without the fixture.
 */
#include "Sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SoundEffect.h"
#include "audio/SimpleAudioEngine.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "testkit/TestAssets.h"
#include "testing/TestDriver.h"

namespace {

using engine::SimpleAudioEngine;
using engine::UserDefault;

// A package holding the files of effects 0, 22 and music 44; everything else
// is missing, so the audio engine cannot play it.
class SoundTest : public ::testing::Test {
protected:
  // options() writes the sound files under m_root before the driver starts on that package, so
  // m_root has to be declared ahead of m_driver.
  SoundTest() : m_root(engine::makeScratchDir()), m_driver(options(m_root)) {
    defaults().setBoolForKey("SoundEffectOn", true);
    defaults().setBoolForKey("SoundMusicOn", true);
    // The shared player outlives each test, and its record could still name effects of an earlier
    // one.
    SoundPlayer::shared().clear();
  }
  ~SoundTest() override {
    SoundPlayer::shared().clear();
    // Undoes the toolkit hook that installSoundFunctions sets in some tests.
    setSoundEffectPlayer(nullptr);
    engine::removeScratchDir(m_root);
  }
  static engine::TestDriver::Options options(const std::string& root) {
    // Paths are joined by plain concatenation, so `root` must end with a separator.
    std::filesystem::create_directories(root + "audio");
    // The content is not real audio; these tests look at the logged calls and the engine's state.
    for (int n : {0, 22, 44}) std::ofstream(root + getSndEffectFilePath(n)) << "ogg";
    engine::TestDriver::Options o;
    o.packageRoot = root;
    return o;
  }
  static UserDefault& defaults() { return *UserDefault::sharedUserDefault(); }
  static SimpleAudioEngine& audio() { return *SimpleAudioEngine::sharedEngine(); }
  // "op file" of each audio call, ids left out.
  static std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& c : audio().calls()) out.push_back(c.op + " " + c.file + (c.loop ? " loop" : ""));
    return out;
  }

  // A player's tap on `item`, shown alone in a menu of a new running scene.
  void tap(engine::MenuItem* item) {
    // The item needs an area for the tap to hit, and a frame is run so that the scene is up before
    // the touch.
    item->setContentSize({40, 40});
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Menu::create(item, nullptr));
    m_driver.director()->runWithScene(scene);
    m_driver.frame();
    m_driver.tapMiddleOf(item);
  }

  std::string m_root;
  engine::TestDriver m_driver;
};

TEST(SoundTable, NumbersToFiles) {
  // The cases sit at the edges: 15 and 16, where the digits in the names end, 40 and 41, where
  // effects turn into music, and both ends of the table.
  const struct {
    int number;
    const char* file;
  } cases[] = {
      {0, "audio/1_normal_btn.ogg"}, {15, "audio/16_skill_panel.ogg"},   {16, "audio/petlevelup.ogg"},
      {22, "audio/sweepbegain.ogg"}, {40, "audio/yaoyaole_running.ogg"}, {41, "audio/fight_normal.ogg"},
      {44, "audio/game_main.ogg"},   {48, "audio/startup_female.ogg"},
  };
  for (const auto& c : cases) EXPECT_STREQ(getSndEffectFilePath(c.number), c.file) << c.number;
  for (int n : {-1, 49, 1000}) EXPECT_EQ(getSndEffectFilePath(n), nullptr) << n;
}

TEST_F(SoundTest, ReplayStopsThePreviousInstanceFirst) {
  playSoundEffect(22, false);
  unsigned first = SoundPlayer::shared().playing().at("audio/sweepbegain.ogg");
  playSoundEffect(22, true);
  unsigned second = SoundPlayer::shared().playing().at("audio/sweepbegain.ogg");
  EXPECT_NE(first, second);
  EXPECT_FALSE(audio().isEffectPlaying(first));
  EXPECT_TRUE(audio().isEffectPlaying(second));
  // The stop stands between the two plays, and no unload is logged because the file is needed
  // again at once.
  EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect audio/sweepbegain.ogg", "stopEffect audio/sweepbegain.ogg",
                                               "playEffect audio/sweepbegain.ogg loop"}));
}

TEST_F(SoundTest, EffectNumbersOnlyPlayEffectsAndMusicOnlyMusic) {
  // The file of 44 exists in the package, so silence here comes from the range check and not from
  // a missing file. The same holds for 0 and 22 as music below.
  for (int n : {41, 44, 48, -1, 49}) playSoundEffect(n, false);
  for (int n : {0, 22, 40, 49}) playBgMusic(n, true);
  EXPECT_TRUE(calls().empty());

  playBgMusic(44, true);
  EXPECT_EQ(calls(), std::vector<std::string>{"playBackgroundMusic audio/game_main.ogg loop"});
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());

  // Empties the log so that the next check sees only the attempt made with music off.
  audio().clearCalls();
  defaults().setBoolForKey("SoundMusicOn", false);
  playBgMusic(44, true);
  EXPECT_TRUE(calls().empty());
}

TEST_F(SoundTest, EffectsSwitchedOffAreSilent) {
  defaults().setBoolForKey("SoundEffectOn", false);
  EXPECT_EQ(playSoundEffect("audio/1_normal_btn.ogg", false), 0u);
  installSoundFunctions();
  engine::MenuItem* item = engine::MenuItem::create();
  // Sound 0 has its file, so the switch alone keeps the tap silent. The stops that follow find no
  // record and must not reach the engine either.
  item->setSoundNumber(0);
  tap(item);
  stopEffect("audio/1_normal_btn.ogg", true);
  stopEffect(0, false);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(SoundPlayer::shared().playing().empty());
}

TEST_F(SoundTest, AnEffectTheEngineCannotPlayIsNotRecorded) {
  // Number 5 is "audio/6_enter_dungeon.ogg", which the fixture's package lacks.
  playSoundEffect(5, false);
  EXPECT_EQ(playSoundEffect("audio/6_enter_dungeon.ogg", false), SimpleAudioEngine::kInvalidEffectId);
  EXPECT_TRUE(SoundPlayer::shared().playing().empty());
  // Drops whatever the failed attempts logged, leaving only what the stop would add.
  audio().clearCalls();
  stopEffect(5, false);
  EXPECT_TRUE(calls().empty());
}

TEST_F(SoundTest, StopAndUnloadThenNumbersOutsideTheTableDoNothing) {
  playSoundEffect(0, true);
  playSoundEffect(22, false);
  audio().clearCalls();
  // None of these numbers has a path, so both running effects must stay recorded.
  for (int n : {-1, 49, 1000, -1000}) stopEffect(n, true);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(SoundPlayer::shared().playing().size(), 2u);

  // With `unload` the engine is asked to stop and then unload; without it, only to stop. Either
  // way the entry is erased.
  stopEffect(0, true);
  stopEffect(22, false);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"stopEffect audio/1_normal_btn.ogg", "unloadEffect audio/1_normal_btn.ogg",
                                      "stopEffect audio/sweepbegain.ogg"}));
  EXPECT_TRUE(SoundPlayer::shared().playing().empty());
  EXPECT_EQ(audio().playingEffectCount(), 0u);
}

TEST_F(SoundTest, MenuItemsWidgetsAndActionCallbacksPlayThroughTheSharedPlayer) {
  installSoundFunctions();
  engine::MenuItem* item = engine::MenuItem::create();
  item->setSoundNumber(22);
  tap(item);
  playToolkitSoundEffect(0);
  // A writable array, because a string literal is const and does not convert to the callback's
  // void pointer.
  char file[] = "audio/1_normal_btn.ogg";
  SoundEffectCallBack::initstance()->callBackePlaySound(nullptr, file);
  SoundEffectCallBack::initstance()->callBackePlaySound(nullptr, nullptr);
  EXPECT_EQ(SoundEffectCallBack::initstance(), SoundEffectCallBack::initstance());
  // The tap plays 22 and the toolkit plays 0. The callback names the file of 0 again, which adds a
  // stop before its play, and the null one adds nothing.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"playEffect audio/sweepbegain.ogg", "playEffect audio/1_normal_btn.ogg",
                                      "stopEffect audio/1_normal_btn.ogg", "playEffect audio/1_normal_btn.ogg"}));
}

TEST_F(SoundTest, APlayerOfItsOwnKeepsItsOwnInstances) {
  // A separate defaults file and engine are handed to the player by pointer, so both are declared
  // before it.
  UserDefault own(m_driver.writablePath() + "own.txt");
  SimpleAudioEngine ownAudio;
  SoundPlayer player(&ownAudio, &own);
  own.setBoolForKey("SoundEffectOn", false);
  EXPECT_EQ(player.playEffect("audio/1_normal_btn.ogg", false), 0u);  // off in its own defaults
  own.setBoolForKey("SoundEffectOn", true);
  EXPECT_NE(player.playEffect("audio/1_normal_btn.ogg", false), 0u);
  // The attempt made while switched off never reached the engine, so only the second one is
  // logged.
  EXPECT_EQ(ownAudio.calls().size(), 1u);
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_TRUE(SoundPlayer::shared().playing().empty());
}

// The package holds every numbered sound: the build writes a stand-in for
// each line of Resources/sounds.manifest, and a sound the list names that the
// manifest lacks would never play.
TEST(SoundPackage, HoldsEveryNumberedSound) {
  // The bound is inclusive, giving 49 files. Each number is inside the table, so the path is never
  // null when the string is built from it.
  for (int n = 0; n <= kLastSound; ++n) {
    const std::string file = getSndEffectFilePath(n);
    EXPECT_TRUE(std::filesystem::is_regular_file(GAME_BUILD_RESOURCES_DIR + file)) << n << " " << file;
  }
}

}  // namespace
