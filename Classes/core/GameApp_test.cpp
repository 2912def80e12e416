/*
 * Tests start-up from its pure functions up to whole launches. The first tests check the design
 * resolution and the search path lists, then real lookups in scratch directories. The fixture
 * launches a GameApp over its own Global and reads the results from the recorded vendor and screen
 * calls, the user defaults and the director. The Init made during launch stops while the channel
 * SDK is not ready, so tests that need more set m_bSdkReady and call Init again themselves.
 */
#include "GameApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CVersion.h"
#include "Global.h"
#include "MyDirectoryProxy.h"
#include "NetworkManager.h"
#include "PlayerSwitches.h"
#include "ScreenCalls.h"
#include "VendorSdk.h"
#include "audio/SimpleAudioEngine.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "director/View.h"
#include "testkit/LogCapture.h"
#include "testkit/TestAssets.h"
#include "testing/TestDriver.h"

namespace {

// The cases cover each branch: wider than 3:2 below, between and above the height limits, exactly
// 3:2, and narrower. For 800 x 480 the scale stays 1, so the width is 960 * 1.6667 / 1.5, about
// 1066.667, and the height 640.
TEST(DesignResolution, ScreensOfEveryShape) {
  const struct {
    float w, h, dw, dh;
  } cases[] = {
      {1280, 720, 1280, 720},  {1920, 1080, 1365.333f, 768}, {800, 480, 1066.667f, 640},
      {2048, 1536, 1024, 768}, {960, 640, 960, 640},         {1440, 960, 960, 640},
      {1024, 768, 1024, 768},  {640, 480, 640, 480},         {2560, 1440, 1365.333f, 768},
  };
  for (const auto& c : cases) {
    engine::Size d = computeDesignResolution(engine::Size(c.w, c.h));
    EXPECT_NEAR(d.width, c.dw, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(d.height, c.dh, 0.01) << c.w << "x" << c.h;
  }
}

TEST(SearchPaths, ChannelBeforePlatformBeforeLanguageEachDownloadedCopyFirst) {
  std::vector<std::string> p = gameSearchPaths("/data/w/", "sorvi");
  // Four prefixes with five folders in two copies give 40, "tempData" adds 1, the table folders 8
  // and "common" 1.
  ASSERT_EQ(p.size(), 50u);
  const std::string w = "/data/w/tempData/";
  EXPECT_EQ(p[0], w + "lang.zh_CN/platform.android/channel.sorvi/iphone");
  EXPECT_EQ(p[1], "lang.zh_CN/platform.android/channel.sorvi/iphone");
  // Downloaded copies have even indices here and package copies odd ones: "audio" is the fifth
  // folder, so its package copy is at 4 * 2 + 1 = 9.
  EXPECT_EQ(p[9], "lang.zh_CN/platform.android/channel.sorvi/iphone/audio");
  EXPECT_EQ(p[10], w + "lang.zh_CN/platform.android/iphone");
  EXPECT_EQ(p[20], w + "lang.zh_CN/iphone");
  EXPECT_EQ(p[30], w + "iphone");
  // The generic prefix starts at 30 and "template" is the third folder, so its package copy is at
  // 30 + 2 * 2 + 1.
  EXPECT_EQ(p[35], "iphone/template");
  EXPECT_EQ(p[40], "/data/w/tempData");
  // From here on the parity flips, because the single "tempData" entry at 40 shifts the pairs by
  // one.
  EXPECT_EQ(p[41], w + "lang.zh_CN/platform.android/channel.sorvi/tables");
  EXPECT_EQ(p[46], "lang.zh_CN/tables");
  EXPECT_EQ(p[47], w + "tables");
  EXPECT_EQ(p[48], "tables");
  EXPECT_EQ(p[49], "common");
}

TEST(SearchPaths, AnOverlayRootFollowsEveryPackageEntry) {
  const std::vector<std::string> base = gameSearchPaths("/data/w/", "sorvi");
  const std::vector<std::string> p = withPackageOverlay(base, "/build/Resources/");
  // The 25 relative entries are 20 resource folders, 4 table folders and "common". The other 25
  // are absolute and get no twin.
  ASSERT_EQ(p.size(), 50u + 25u + 1u);  // 25 package entries, then the root
  EXPECT_EQ(p[0], "/data/w/tempData/lang.zh_CN/platform.android/channel.sorvi/iphone");
  EXPECT_EQ(p[1], "lang.zh_CN/platform.android/channel.sorvi/iphone");
  EXPECT_EQ(p[2], "/build/Resources/lang.zh_CN/platform.android/channel.sorvi/iphone");
  EXPECT_EQ(p[3], "/data/w/tempData/lang.zh_CN/platform.android/channel.sorvi/iphone/spine");
  EXPECT_EQ(p[p.size() - 3], "common");
  EXPECT_EQ(p[p.size() - 2], "/build/Resources/common");
  EXPECT_EQ(p.back(), "/build/Resources/");
  // The order of the base list is kept.
  std::vector<std::string> kept;
  // rfind with position 0 can match at the start alone, so this is a prefix test that drops the
  // overlay entries.
  for (const auto& e : p)
    if (e.rfind("/build/", 0) != 0) kept.push_back(e);
  EXPECT_EQ(kept, base);
}

// Creates the missing parent folders first, since ofstream does not. The temporary stream closes
// at the end of its statement, so the text is on disk before the next lookup.
void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// Files in a package split over a source root and a build root: the
// downloaded copy wins, then the source root's, then the build root's, and a
// picture only the build wrote is found through the overlay.
TEST(SearchPaths, TheBuildRootIsSearchedAfterThePackageAndTempDataFirst) {
  const std::string dir = engine::makeScratchDir();
  const std::string package = dir + "pkg/", build = dir + "build/", writable = dir + "w/";
  // "a.txt" exists in all three places, "b.txt" in two and the picture in one, so each lookup
  // below shows which root wins once the better ones are absent.
  write(writable + "tempData/iphone/a.txt", "downloaded");
  write(package + "iphone/a.txt", "package");
  write(build + "iphone/a.txt", "build");
  write(package + "iphone/b.txt", "package");
  write(build + "iphone/b.txt", "build");
  write(build + "CommonRes/notice.png", "picture");
  // A separate instance rather than the shared one, so this test leaves the process-wide search
  // paths alone.
  engine::FileUtils files(package, writable);
  files.setSearchPaths(withPackageOverlay(gameSearchPaths(writable, "sorvi"), build));
  EXPECT_EQ(files.fullPathForFilename("a.txt"), writable + "tempData/iphone/a.txt");
  EXPECT_EQ(files.fullPathForFilename("b.txt"), package + "iphone/b.txt");
  // The name already contains its folder and no listed folder holds it, so it is the bare overlay
  // root at the end of the list that finds it.
  EXPECT_EQ(files.fullPathForFilename("CommonRes/notice.png"), build + "CommonRes/notice.png");
  engine::removeScratchDir(dir);
}

// A start-up in a package of our own: GameApp over a fresh Global, the
// director without a view (as before the first renderer init).
class StartupTest : public ::testing::Test {
protected:
  // Members are built in declaration order: the driver's options need the scratch path, and the
  // Global needs the network manager. The call records are shared by the process, so they are
  // emptied here or an earlier test's calls would show up in the comparisons.
  StartupTest() : m_root(engine::makeScratchDir()), m_driver(options(m_root)), m_global(m_network) {
    Global::setShared(&m_global);
    clearVendorSdkCalls();
    screenCalls().clear();
  }
  ~StartupTest() override {
    // The destructor body runs before the members go, so the shared pointer is cleared while
    // m_global still exists.
    Global::setShared(nullptr);
    engine::removeScratchDir(m_root);
  }
  static engine::TestDriver::Options options(const std::string& root) {
    engine::TestDriver::Options o;
    o.packageRoot = root;
    // The launch itself has to attach the view, which is what the view checks in the first launch
    // test rely on.
    o.attachView = false;
    o.frameSize = engine::Size(1280, 720);
    return o;
  }
  void launch() {
    // The frame size must be set before run, because initGameData computes the design resolution
    // from it.
    engine::View::sharedOpenGLView()->setFrameSize(1280, 720);
    // Built by hand rather than by fromBuild, so the expected SDK calls do not depend on the
    // build's keys. The channel keeps its default.
    StartupSettings s;
    s.analyticsAppId = "0123456789ABCDEF0123456789ABCDEF";
    s.shareKey = "0123456789AB";
    m_app.reset(new GameApp(s));
    m_app->run();
  }
  static engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

  std::string m_root;
  engine::TestDriver m_driver;
  NetworkManager m_network;
  Global m_global;
  // Declared last, so the app is destroyed before the Global, the network and the driver it worked
  // with.
  std::unique_ptr<GameApp> m_app;
};

// The shipped package, with the pictures the build writes searched the way
// the desktop host does: start-up up to the logo scene finds every picture,
// sheet and version file it asks for.
TEST(ShippedStartup, FindsEveryPictureAndVersionFileItAsksFor) {
  engine::TestDriver::Options o;
  o.packageRoot = GAME_RESOURCES_DIR;
  o.attachView = false;
  o.frameSize = engine::Size(1280, 720);
  engine::TestDriver driver(o);
  NetworkManager network;
  Global global(network);
  Global::setShared(&global);
  std::vector<std::string> log;
  {
    // The inner block ends the capture, and the app with it, before the log is examined.
    engine::LogCapture capture(log);
    engine::View::sharedOpenGLView()->setFrameSize(1280, 720);
    GameApp app{StartupSettings()};
    app.run();
    auto* files = engine::FileUtils::sharedFileUtils();
    // Added after run, because launching replaces the whole path list. The second Init then
    // already searches the build's pictures.
    files->setSearchPaths(withPackageOverlay(files->getSearchPaths(), GAME_BUILD_RESOURCES_DIR));
    global.m_bSdkReady = true;
    global.Init();
    global.HandleVideoPlayFinished();
    driver.frame();
  }
  Global::setShared(nullptr);
  EXPECT_EQ(screenCalls().back(), "LogoLayer1::scene");
  std::vector<std::string> missing;
  // A log line with "cannot" or "placeholder" counts as a missing file. Comparing the collected
  // lines with an empty list prints them when the test fails.
  for (const auto& line : log)
    if (line.find("cannot") != std::string::npos || line.find("placeholder") != std::string::npos)
      missing.push_back(line);
  EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST_F(StartupTest, LaunchSetsTheViewAndPathsAndWaitsForTheChannelSdk) {
  write(m_root + "appid.config", "td-app");
  launch();
  engine::Director* d = engine::Director::sharedDirector();
  ASSERT_EQ(d->getOpenGLView(), engine::View::sharedOpenGLView());
  EXPECT_NEAR(d->getOpenGLView()->getDesignResolutionSize().width, 1280, 0.01);
  EXPECT_NEAR(d->getOpenGLView()->getDesignResolutionSize().height, 720, 0.01);
  EXPECT_EQ(d->getOpenGLView()->getResolutionPolicy(), engine::kResolutionExactFit);
  EXPECT_EQ(engine::FileUtils::sharedFileUtils()->getSearchPaths().size(), 50u);
  // The order matters as much as the calls: analytics starts first, the share SDK opens with its
  // key, and the device id is read last, just before Global::Init.
  EXPECT_EQ(vendorSdkCalls(),
            (std::vector<std::string>{"TDCCTalkingDataGA::onStart 0123456789ABCDEF0123456789ABCDEF,ANDROID.sorvi",
                                      "C2DXShareSDK::open 0123456789AB,false",
                                      "TDCCTalkingDataGA::setVerboseLogDisabled", "TDCCTalkingDataGA::getDeviceId"}));
  EXPECT_EQ(m_global.m_strDeviceId, "TDDEVICE0001");
  // Global::Init waited: no first-run defaults, no scene.
  EXPECT_FALSE(defaults().hasKey("PlayFilm"));
  EXPECT_EQ(d->getRunningScene(), nullptr);
  EXPECT_TRUE(screenCalls().empty());
}

TEST_F(StartupTest, AFileBelowTempDataWinsOverThePackageCopy) {
  write(m_root + "iphone/chai/main.chai", "package");
  write(m_root + "iphone/only.txt", "package");
  write(m_root + "lang.zh_CN/platform.android/channel.sorvi/iphone/chai/main.chai", "channel");
  write(m_driver.writablePath() + "tempData/iphone/chai/main.chai", "downloaded");
  write(m_driver.writablePath() + "tempData/tables/x.csv", "downloaded table");
  launch();
  std::string text;
  auto* files = engine::FileUtils::sharedFileUtils();
  ASSERT_TRUE(files->readFile("main.chai", &text));
  // "chai" is the fourth folder, so the channel's package copy is at index 7 of the path list,
  // while the generic downloaded copy is at 36.
  EXPECT_EQ(text, "channel");  // a channel copy outranks the generic downloaded one
  write(m_driver.writablePath() + "tempData/lang.zh_CN/platform.android/channel.sorvi/iphone/chai/main.chai",
        "downloaded channel");
  // Forgets the earlier lookup of "main.chai"; otherwise its remembered path could hide the file
  // just written.
  files->purgeCachedEntries();
  ASSERT_TRUE(files->readFile("main.chai", &text));
  EXPECT_EQ(text, "downloaded channel");
  ASSERT_TRUE(files->readFile("x.csv", &text));
  EXPECT_EQ(text, "downloaded table");
  ASSERT_TRUE(files->readFile("only.txt", &text));
  EXPECT_EQ(text, "package");
}

TEST_F(StartupTest, FirstRunWritesTheDefaultsOnceAndPlaysTheFilm) {
  launch();
  // Plays the part of the channel SDK reporting that it is ready; without it Init would wait
  // again.
  m_global.m_bSdkReady = true;
  m_global.Init();
  // A fresh install: every switch reads on without a write for each.
  for (const char* key : playerswitches::kAll) {
    // The pair shows that on is the value of a switch with no stored key, rather than something
    // Init wrote.
    EXPECT_TRUE(playerswitches::isOn(key)) << key;
    EXPECT_FALSE(defaults().hasKey(key)) << key;
  }
  // The film plays: no scene until it ends.
  EXPECT_EQ(engine::Director::sharedDirector()->getRunningScene(), nullptr);
  m_global.HandleVideoPlayFinished();
  EXPECT_TRUE(defaults().getBoolForKey("FirstLogin"));
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"LogoLayer1::scene"});
  // After a restart the film is marked seen and the switches are still on.
  engine::UserDefault::purgeSharedUserDefault();
  EXPECT_TRUE(defaults().getBoolForKey("FirstLogin"));
  for (const char* key : playerswitches::kAll) EXPECT_TRUE(playerswitches::isOn(key)) << key;
  // A second Init (a second SDK report) runs nothing again.
  defaults().setBoolForKey("SoundMusicOn", false);
  m_global.Init();
  EXPECT_FALSE(defaults().getBoolForKey("SoundMusicOn"));
  // Still the one call from the end of the film: the repeated Init opened no second logo scene.
  EXPECT_EQ(screenCalls().size(), 1u);
}

TEST_F(StartupTest, UntilTheFilmIsSeenEachStartTurnsTheSwitchesOnAgain) {
  for (const char* key : playerswitches::kAll) defaults().setBoolForKey(key, false);
  // Reloads from storage, so Init meets switches that were really saved as off. "FirstLogin" is
  // not set, which makes this start count as one before the film was seen.
  engine::UserDefault::purgeSharedUserDefault();
  launch();
  m_global.m_bSdkReady = true;
  m_global.Init();
  // Reads the stored values directly. Unlike on a fresh install, Init has to write here, because
  // saved false values would otherwise win.
  for (const char* key : playerswitches::kAll) EXPECT_TRUE(defaults().getBoolForKey(key)) << key;
  // The film plays again: no scene until it ends.
  EXPECT_EQ(engine::Director::sharedDirector()->getRunningScene(), nullptr);
}

TEST_F(StartupTest, LaterRunsKeepTheSwitchesAndASkippedFilmIsNotPlayedAgain) {
  defaults().setBoolForKey("FirstLogin", true);
  defaults().setBoolForKey("SoundMusicOn", false);
  defaults().setBoolForKey("PlayFilm", true);
  // Both reports arrive for one film, the skip and then the end; together they must leave
  // "PlayFilm" false.
  m_global.HandleVideoSkipped();
  m_global.HandleVideoPlayFinished();
  EXPECT_FALSE(defaults().getBoolForKey("PlayFilm"));
  // The two film reports may have recorded a scene of their own; the comparison below is about the
  // next start alone.
  screenCalls().clear();

  // The next start: the logo scene comes at once.
  launch();
  m_global.m_bSdkReady = true;
  m_global.Init();
  EXPECT_FALSE(defaults().getBoolForKey("SoundMusicOn"));
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"LogoLayer1::scene"});
}

TEST_F(StartupTest, InitScalesByTheWindowAndReadsTheVersionsDownloadedFirst) {
  write(m_root + "game.ver", "1.0.0");
  write(m_root + "resource.ver", "5");
  // The game versions are equal and the resource versions differ, so reading "7" rather than "5"
  // proves that the downloaded file was used.
  write(m_driver.writablePath() + "tempData/game_tem.ver", "1.0.0");
  write(m_driver.writablePath() + "tempData/resource_tem.ver", "7");
  launch();
  m_global.m_bSdkReady = true;
  m_global.Init();
  // The design size equals the 1280 x 720 window, so nothing is stretched horizontally. The
  // background takes the width ratio, about 1.127, rather than the height ratio 720 / 768, about
  // 0.94.
  EXPECT_FLOAT_EQ(m_global.m_fFrameScaleX, 1);
  EXPECT_FLOAT_EQ(m_global.m_fBgScale, 1280.0f / 1136);  // 16:9 is wider than 1136:768
  EXPECT_EQ(CVersion::GetSingletonPtr()->GetResourceVer(), "7");
}

TEST_F(StartupTest, BackgroundPausesMusicAndTheDirectorAndTheMusicSwitchDecidesTheReturn) {
  launch();
  auto* audio = engine::SimpleAudioEngine::sharedEngine();
  write(m_root + "audio/login.ogg", "ogg");
  audio->playBackgroundMusic("audio/login.ogg", true);
  ASSERT_TRUE(audio->isBackgroundMusicPlaying());
  // Connected: nothing to reconnect.
  m_global.m_pDirectoryProxy = std::make_unique<MyDirectoryProxy>(nullptr, m_network);
  defaults().setBoolForKey("SoundMusicOn", true);
  m_app->applicationDidEnterBackground();
  EXPECT_TRUE(m_global.m_bWasInBackground);
  EXPECT_TRUE(engine::Director::sharedDirector()->isPaused());
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  m_app->applicationWillEnterForeground();
  EXPECT_FALSE(engine::Director::sharedDirector()->isPaused());
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  m_app->applicationDidEnterBackground();
  // Switched off while the game is in the background, which shows that the switch is read at the
  // return and not when the music was paused.
  defaults().setBoolForKey("SoundMusicOn", false);
  m_app->applicationWillEnterForeground();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
