#include "Global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "AreaLinksTestSupport.h"
#include "HubService.h"
#include "InstalledService.h"
#include "LoadingScreenService.h"
#include "NavigatorTestSupport.h"
#include "SocialService.h"
#include "HintBox.h"
#include "ObjectRules.h"
#include "TableTestUtil.h"
#include "DevServer.h"
#include "GameService.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NoTouchLayer.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "text/Label.h"
#include "platform/Application.h"
#include "testkit/LogCapture.h"
#include "testing/TestDriver.h"

namespace {

// The clock handed to NetworkManager counts in nanoseconds. It needs 64 bits: 1000 seconds is
// already 10^12.
constexpr int64_t kNanosPerSecond = 1000000000;

// The connections are left to the tests, so a test that calls neither connect method runs with no
// proxies and can check what happens offline.
class GlobalTest : public ::testing::Test {
protected:
  GlobalTest() : m_global(m_network) {
    Global::setShared(&m_global);
    screenCalls().clear();
    // Reads m_config at call time, so a test can change a setting halfway through. The count check
    // makes an unknown id give an empty string without operator[] adding an entry for it.
    m_global.configuration = [this](int id) { return m_config.count(id) ? m_config[id] : std::string(); };
  }
  // Runs before the members are destroyed, so the shared pointer is cleared while m_global still
  // exists.
  ~GlobalTest() override { Global::setShared(nullptr); }
  static engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }
  // The proxies over real connections to the loopback server.
  void connectDirectory() {
    // The name is the key by which GetSocket finds the connection again, so both calls must spell
    // it alike. The proxy is built on that socket's connection and therefore comes after Connect.
    m_network.Connect("Directory", m_server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
    m_global.m_pDirectoryProxy =
        std::make_unique<MyDirectoryProxy>(m_network.GetSocket("Directory")->GetConnection(), m_network);
  }
  void connectGame() {
    m_network.Connect("Login&Game", m_server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    m_global.m_pServerProxy =
        std::make_unique<MyServerProxy>(m_network.GetSocket("Login&Game")->GetConnection(), m_global);
  }
  // Polls the server inside the condition, so both ends make progress on the one test thread.
  // Without the Poll the server would never handle what the client sent and the wait could not
  // succeed.
  bool pumpUntil(const std::function<bool()>& done) {
    return nettest::PumpUntil(m_network, [&] {
      m_server.Poll();
      return done();
    });
  }
  // Waits for a report equal to the whole line. Other reports may stand before or after it, so a
  // test that cares about extra ones must compare the full list afterwards.
  bool reported(const std::string& line) {
    return pumpUntil([&] {
      const auto& r = m_server.Reports();
      return std::find(r.begin(), r.end(), line) != r.end();
    });
  }

  // The declaration order matters: m_global is built from m_network and so must follow it, and
  // destruction runs the other way, with the driver going last.
  engine::TestDriver m_driver;
  DevServer m_server;
  NetworkManager m_network;
  Global m_global;
  // Setting 4052 switches the funnel reports: they go out with "1" and are dropped with "0".
  std::map<int, std::string> m_config{{4052, "1"}};
};

TEST_F(GlobalTest, ConstructionValues) {
  EXPECT_EQ(m_global.m_nCacheMask, 0xffffu);
  EXPECT_EQ(m_global.m_mapNetMask,
            (std::map<std::string, int>{{"ChangeEquip", 6}, {"EnhanceEquip", 6}, {"SwapSkill", 6}}));
  // Reading through m_pSceneState here also shows that construction alone makes it, since Init has
  // not been called.
  EXPECT_EQ(m_global.m_pSceneState->getCurSceneState(), 0);
  EXPECT_EQ(m_global.m_nServerId, -1);
  EXPECT_EQ(m_global.m_nSavedFightPos, -2);
  EXPECT_FLOAT_EQ(m_global.m_fFightSpeed, 1.5f);
  EXPECT_TRUE(m_global.m_bNeedLoadTables);
  EXPECT_TRUE(m_global.m_bFightSettled);
  EXPECT_EQ(m_global.m_nScreenId, -1);
  EXPECT_EQ(Global::sharedGlobal(), &m_global);
}

// The screens' names for the player's state and the core's rules read one
// copy: what is written through one is seen through the other, and the
// server time keeps its 64 bits.
TEST_F(GlobalTest, StateNamesAreViewsOfTheOneGameState) {
  GameState::install(&m_global.m_state);
  m_global.m_allPets.add_pets()->set_id(7);
  // Larger than 2^32, so a copy cut to 32 bits would read 705032704 and fail the check below.
  m_global.m_nServerTime = 5000000000LL;
  m_global.m_mapNextDungeons[1] = {2, 3};
  // Clears bit 0, turning 0xffff into 0xfffe; isStale(0) must then be false.
  m_global.m_nCacheMask &= ~1u;
  GameState& state = GameState::current();
  EXPECT_EQ(state.allPets.pets_size(), 1);
  EXPECT_EQ(state.serverTime, 5000000000LL);
  EXPECT_EQ(state.nextDungeons, (std::map<int, std::vector<int>>{{1, {2, 3}}}));
  EXPECT_FALSE(state.isStale(0));
  state.mainTaskId = 42;
  state.curStageId = 103;
  EXPECT_EQ(m_global.m_nMainTaskId, 42);
  EXPECT_EQ(m_global.m_nCurStageId, 103);
  // The installed state lives inside m_global, so it is taken out before the fixture destroys it.
  GameState::install(nullptr);
}

TEST_F(GlobalTest, SceneStateStartsAtTheRunningScene) {
  engine::Scene* scene = engine::Scene::create();
  m_driver.director()->runWithScene(scene);
  m_driver.frame();
  SceneState* s = SceneState::create();
  EXPECT_EQ(s->m_pScene, scene);
  EXPECT_EQ(s->getCurSceneState(), 0);
  // Passing a null scene replaces the pointer too: the scene picked up by create() is not kept
  // alongside the new state.
  s->setSceneState(nullptr, SceneState::kChannelLoginFailed);
  EXPECT_EQ(s->getCurSceneState(), 44);
  EXPECT_EQ(s->m_pScene, nullptr);
}

TEST_F(GlobalTest, FunnelStepsOnlyGoUpAndAreStoredWithoutAConnection) {
  m_global.m_strDeviceId = "dev";
  m_global.statBehavior(10);  // no directory proxy: lost, but stored
  EXPECT_EQ(defaults().getIntegerForKey("StatBehavior"), 10);
  connectDirectory();
  // The stored step is 10, so a repeated 10 and a lower 5 send nothing, and 21 is the first to go
  // out.
  m_global.statBehavior(10);
  m_global.statBehavior(5);
  m_global.statBehavior(21);
  ASSERT_TRUE(reported("dev  (21)"));
  // While switched off, 400 is neither sent nor stored, so the stored step stays 21. Once switched
  // on again, 500 is above it and is sent. The final list shows that 900 never left either.
  m_config[4052] = "0";
  m_global.statBehavior(400);
  EXPECT_EQ(defaults().getIntegerForKey("StatBehavior"), 21);
  m_global.statBehaviorEx(900, 1);
  m_config[4052] = "1";
  m_global.statBehavior(500);
  ASSERT_TRUE(reported("dev  (500)"));
  EXPECT_EQ(m_server.Reports(), (std::vector<std::string>{"dev  (21)", "dev  (500)"}));
}

TEST_F(GlobalTest, AFunnelReportFromAnotherThreadIsSentOnTheGameThreadsNextFrame) {
  connectDirectory();
  std::thread worker([this] { m_global.statBehavior(400); });
  // Joining first means the worker's call has fully returned, so the missing key shows that the
  // work was deferred rather than still running.
  worker.join();
  EXPECT_FALSE(defaults().hasKey("StatBehavior"));  // stored only when it is sent
  m_driver.frame();
  EXPECT_EQ(defaults().getIntegerForKey("StatBehavior"), 400);
  EXPECT_TRUE(reported("  (400)"));
}

TEST_F(GlobalTest, LogToServerNeedsTheGameConnection) {
  // Made with no proxy, this entry is dropped and not queued: after connecting, only the AccCharge
  // entry reaches the server.
  m_global.Log2Server("TimedPet", "Show");
  connectGame();
  m_global.Log2Server("AccCharge", "Show");
  ASSERT_TRUE(pumpUntil([&] { return m_server.GamePeer(0) && !m_server.GamePeer(0)->OneWayCalls().empty(); }));
  EXPECT_EQ(m_server.GamePeer(0)->OneWayCalls(), std::vector<std::string>{"SaveLog AccCharge,Show"});
}

// From the mail and social screens the foreground opens the hub; the hub's
// status bar is refreshed wherever the player is.
TEST_F(GlobalTest, TheForegroundRefreshOpensTheHubFromTheMailAndSocialScreens) {
  struct Hub : HubService {
    void refreshStatusBar() override { ++refreshes; }
    int refreshes = 0;
  } hub;
  HubService* before = InstalledService<HubService>::install(&hub);
  // Pairs a screen id with whether the foreground should open the hub. The -1 is the value
  // m_nScreenId has after construction, before a screen sets it.
  const std::pair<int, bool> cases[] = {{1018, true},  {1027, true},  {1031, true}, {1033, true},
                                        {1010, false}, {1012, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    m_global.m_nScreenId = c.first;
    // Both records are emptied for each case, or a hub opened for 1018 would still be seen at
    // 1010.
    screenCalls().clear();
    hub.refreshes = 0;
    m_global.enterForegroundAndRefreshUI();
    EXPECT_EQ(screenCalls(), c.second ? std::vector<std::string>{"GameMainLayer::scene"} : std::vector<std::string>{});
    EXPECT_EQ(hub.refreshes, 1);
  }
  InstalledService<HubService>::install(before);
}

// The mysterious shop's renewal timer: armed again by a positive time only,
// it fires once, pushes the shop's cue without a redraw of its own and then
// redraws the menu's marks and the shop hub's, when the hub is the running
// scene's child 104.
TEST_F(GlobalTest, TheMysteriousShopTimerPushesItsCueThenRedrawsTheMenuAndTheShopHub) {
  struct Cues : CueService {
    // Records the arguments as plain integers, so that a whole call can be compared as one row.
    void PushCue(bool refresh, int type, int count, int subId, bool replace) override {
      pushes.push_back({refresh ? 1 : 0, type, count, subId, replace ? 1 : 0});
    }
    void RefreshBuildMenu() override { ++menus; }
    std::vector<std::vector<int>> pushes;
    int menus = 0;
  } cues;
  CueService* before = installGameCues(&cues);
  std::vector<engine::Node*> hubs;
  const auto links = areaLinks().refreshShopHubMark;
  areaLinks().refreshShopHubMark = [&](engine::Node* hub) { hubs.push_back(hub); };
  int64_t now = 1000 * kNanosPerSecond;
  // The clock reads the local variable by reference, so moving now forward is all it takes to pass
  // time; Run then fires what has become due.
  m_network.SetClock([&] { return now; });
  engine::Scene* running = engine::Scene::create();
  engine::Node* hub = engine::Node::create();
  running->addChild(hub, 0, 104);
  m_driver.director()->runWithScene(running);
  m_driver.frame();

  // Set at second 1000, this is due at 1060. The zero and negative calls that follow neither
  // cancel nor move it, and at 1059 nothing has fired.
  m_global.setTimerSteriousEvent(60);
  m_global.setTimerSteriousEvent(0);  // keeps the armed one
  m_global.setTimerSteriousEvent(-5);
  now += 59 * kNanosPerSecond;
  m_network.Run();
  EXPECT_TRUE(cues.pushes.empty());
  // Called at 1059, this moves the due time to 1089. The run at 1061 is past the old 1060 and
  // stays silent, which proves the first timer is gone; the run at 1090 fires.
  m_global.setTimerSteriousEvent(30);  // replaces it
  now += 2 * kNanosPerSecond;
  m_network.Run();
  EXPECT_TRUE(cues.pushes.empty());
  now += 29 * kNanosPerSecond;
  m_network.Run();
  // The row reads: no refresh, type 525, count 1, sub id -1, no replace.
  EXPECT_EQ(cues.pushes, (std::vector<std::vector<int>>{{0, 525, 1, -1, 0}}));
  EXPECT_EQ(cues.menus, 1);
  EXPECT_EQ(hubs, std::vector<engine::Node*>{hub});
  now += 100 * kNanosPerSecond;
  m_network.Run();
  EXPECT_EQ(cues.pushes.size(), 1u) << "once";

  // With child 104 gone, the menu is still redrawn but the shop hub's hook must not be called.
  hub->removeFromParent();
  m_global.refreshTimerPetCueUI();
  EXPECT_EQ(cues.menus, 2);
  EXPECT_EQ(hubs.size(), 1u) << "no hub on the running scene";
  // The clock and the hook capture locals of this test, while m_network and the area links live on
  // after it, so both are reset here.
  m_network.SetClock({});
  areaLinks().refreshShopHubMark = links;
  installGameCues(before);
}

TEST_F(GlobalTest, BackKeyPopsAPushedScreenElseOpensTheHubAndWaitsDuringTheGuide) {
  navtest::StandInScreens screens;
  linkstest::RunningGuide guide;
  engine::Scene* first = engine::Scene::create();
  m_driver.director()->runWithScene(first);
  m_driver.frame();
  engine::Scene* pushed = engine::Scene::create();
  m_driver.director()->pushScene(pushed);
  m_driver.frame();

  // While the guide runs the key is swallowed: the pushed scene stays, although it could be
  // popped.
  guide.startGuide(1);
  backKeyClick();
  m_driver.frame();
  EXPECT_EQ(m_driver.runningScene(), pushed);

  guide.GuideEnd();
  backKeyClick();
  m_driver.frame();
  EXPECT_EQ(m_driver.runningScene(), first);
  EXPECT_TRUE(screenCalls().empty());

  // Only the first scene is left, so there is nothing to pop and the hub opens. The final count of
  // 1 shows that it replaced that scene instead of being pushed on top.
  backKeyClick();
  m_driver.frame();
  ASSERT_FALSE(screenCalls().empty());
  EXPECT_EQ(screenCalls().front(), "GameMainLayer::scene");
  EXPECT_EQ(navtest::StandInScreens::running(), ScreenId::Hub);
  EXPECT_EQ(m_driver.director()->getSceneCount(), 1u);
}

// The text input's result goes to the mail being written (the social
// area's), only when the input was confirmed.
TEST_F(GlobalTest, TextInputReachesTheMailBeingWritten) {
  struct Mail : SocialService {
    void setMailText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
  } mail;
  SocialService* before = InstalledService<SocialService>::install(&mail);
  // A result of 1 means not confirmed and delivers nothing; 0 is the confirming value. The text
  // mixes three-byte and four-byte UTF-8 characters and must arrive unchanged.
  m_global.HandleEditTextFinished("你好 😀", 1);
  EXPECT_TRUE(mail.texts.empty());
  m_global.HandleEditTextFinished("你好 😀", 0);
  EXPECT_EQ(mail.texts, std::vector<std::string>{"你好 😀"});
  InstalledService<SocialService>::install(before);
}

// The announcement page's end shows its background on the loading screen
// (the login area's); while no area is installed, the missing logo layer is
// logged.
TEST_F(GlobalTest, PageFinishedShowsTheAnnouncementBackgroundOrLogsWhatIsMissing) {
  std::vector<std::string> lines;
  engine::LogCapture capture(lines);
  // Installing null forces the branch with no loading screen, whatever was installed before.
  LoadingScreenService* before = InstalledService<LoadingScreenService>::install(nullptr);
  m_global.HandlePageFinished();
  EXPECT_EQ(lines, std::vector<std::string>{"pLogoLayer = NULL!!!!!!!!!!"});
  struct Loading : LoadingScreenService {
    void showAnnouncementBackground() override { ++shown; }
    int shown = 0;
  } loading;
  InstalledService<LoadingScreenService>::install(&loading);
  m_global.HandlePageFinished();
  EXPECT_EQ(loading.shown, 1);
  InstalledService<LoadingScreenService>::install(before);
}

TEST_F(GlobalTest, WithoutTheJavaBridgeTheStartHasNetworkAndEnoughMemory) {
  navtest::StandInScreens screens;
  m_global.dictionary = [](int id) { return "text " + std::to_string(id); };
  m_global.PrepareRunScene();
  m_driver.frame();
  EXPECT_TRUE(engine::shownMessageBoxes().empty());  // state 2
  EXPECT_EQ(navtest::StandInScreens::running(), ScreenId::Logo);
  // The free memory reads 1024 without the bridge.
  int purges = 0;
  m_driver.director()->addPurgeHook([&purges] { ++purges; });
  // Setting 11000 is the threshold. Free memory of 1024 is above 1023, so nothing is purged; at
  // 1024 the two are equal, and that already counts as low.
  m_config[11000] = "1023";
  m_global.HandleOnLowMemory();
  EXPECT_EQ(purges, 0);
  m_config[11000] = "1024";
  m_global.HandleOnLowMemory();
  EXPECT_EQ(purges, 1);
}

TEST_F(GlobalTest, InitMakesTheNetworkLayersOnlyOnceTheChannelSdkIsReady) {
  // A second Global on the same network, because the first Init must be seen with m_bSdkReady
  // still false. Init can be called again later and then makes the layers it had left out.
  Global fresh(m_network);
  fresh.Init();
  EXPECT_EQ(fresh.m_pNetDialog, nullptr);
  EXPECT_EQ(fresh.m_pWaitingLayer, nullptr);
  fresh.m_bSdkReady = true;
  fresh.Init();
  EXPECT_NE(fresh.m_pNetDialog, nullptr);
  EXPECT_NE(fresh.m_pWaitingLayer, nullptr);
  // A server's error code reaches the player as a hint.
  ASSERT_TRUE(fresh.showErrorHint);
  m_driver.director()->runWithScene(engine::Scene::create());
  m_driver.frame();
  fresh.showErrorHint(DataContract::ERR_NAME_IN_USE);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), errorString(DataContract::ERR_NAME_IN_USE, false));
}

}  // namespace

namespace {

// Uses no fixture, since that would replace the configuration function this test is about.
TEST(GlobalTables, ConfigurationAndDictionaryComeFromTheLoadedTables) {
  engine::TestDriver driver;
  NetworkManager network;
  Global global(network);
  EXPECT_EQ(global.configuration(4052), "");  // before the tables load
  // Column 0 holds the id and column 3 the value that configuration returns.
  std::vector<tables::test::Row> rows{{{0, "4052"}, {3, "1"}}};
  global.m_tables.config = tables::test::LoadRows<tables::ConfigTable>(rows);
  EXPECT_EQ(global.configuration(4052), "1");
  setDictionaryLookup([](int id) { return id == 4130 ? std::string("no network") : std::string(); });
  EXPECT_EQ(global.dictionary(4130), "no network");
  // The lookup is not owned by this Global, so it is cleared for the tests that follow.
  setDictionaryLookup(nullptr);
}

TEST(GlobalTables, PackageTextsReachTheGameAsUtf8) {
  // The package's tables are GBK; names and texts sent to the server or
  // drawn must be UTF-8.
  engine::TestDriver::Options options;
  options.packageRoot = GAME_RESOURCES_DIR;
  engine::TestDriver driver(options);
  NetworkManager network;
  Global global(network);
  global.PreLoadTable();
  // The row is found by id in the table that PreLoadTable has just filled from the package
  // directory.
  const auto* row = findRow(global.m_pDictionaryTable, 1002);
  ASSERT_NE(row, nullptr);
  // The expected bytes are written as escapes, so the check does not depend on this source file's
  // own encoding. They form four characters of three bytes each, where GBK would use two bytes
  // each.
  EXPECT_EQ(row->Text, "\xe4\xbd\x93\xe5\x8a\x9b\xe4\xb8\x8d\xe8\xb6\xb3");  // "not enough action points"
}

}  // namespace
