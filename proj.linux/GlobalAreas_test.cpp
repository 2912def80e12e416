// Global's calls over the areas' real screens: the hub opened from the
// foreground and the back key (with the activities' guide), the status bar
// refreshed, the mail being written, and the logo layer's announcement.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CGamePlay.h"
#include "DevServer.h"
#include "Global.h"
#include "GuideManager.h"
#include "LoginScreens.h"
#include "MailWriteLayer.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "platform/Application.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"
#include "text/Label.h"

namespace {

class GlobalTest : public ::testing::Test {
protected:
  // Global keeps working on the network object passed here. The configuration function reads
  // m_config at each call, so a test can change an entry midway; an id without an entry gives an
  // empty string.
  GlobalTest() : m_global(m_network) {
    Global::setShared(&m_global);
    screenCalls().clear();
    m_global.configuration = [this](int id) { return m_config.count(id) ? m_config[id] : std::string(); };
  }
  // The body runs before the members are destroyed, so the shared pointer is cleared while
  // m_global still exists.
  ~GlobalTest() override {
    Global::setShared(nullptr);
    GuideManager::GetSingletonPtr()->GuideEnd();
  }
  static engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }
  // The proxies over real connections to the loopback server.
  void connectDirectory() {
    m_network.Connect("Directory", m_server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
    m_global.m_pDirectoryProxy =
        std::make_unique<MyDirectoryProxy>(m_network.GetSocket("Directory")->GetConnection(), m_network);
  }
  void connectGame() {
    m_network.Connect("Login&Game", m_server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    m_global.m_pServerProxy =
        std::make_unique<MyServerProxy>(m_network.GetSocket("Login&Game")->GetConnection(), m_global);
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return nettest::PumpUntil(m_network, [&] {
      m_server.Poll();
      return done();
    });
  }
  bool reported(const std::string& line) {
    return pumpUntil([&] {
      const auto& r = m_server.Reports();
      return std::find(r.begin(), r.end(), line) != r.end();
    });
  }

  // The order of these members matters: m_global is built on m_network, so it is declared after it
  // and destroyed before it. The driver comes first and therefore outlives them all.
  engine::TestDriver m_driver;
  DevServer m_server;
  NetworkManager m_network;
  Global m_global;
  std::map<int, std::string> m_config{{4052, "1"}};
};

TEST_F(GlobalTest, TheForegroundRefreshOpensTheHubFromTheMailAndSocialScreens) {
  // Screen id, and whether returning to the foreground there has to open the hub. The other ids,
  // -1 among them, must open nothing.
  const std::pair<int, bool> cases[] = {{1018, true},  {1027, true},  {1031, true}, {1033, true},
                                        {1010, false}, {1012, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    m_global.m_nScreenId = c.first;
    screenCalls().clear();
    m_global.enterForegroundAndRefreshUI();
    EXPECT_EQ(screenCalls(), c.second ? std::vector<std::string>{"GameMainLayer::scene"} : std::vector<std::string>{});
  }
  // The bar's labels need the package's fonts.
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  engine::Scene* scene = engine::Scene::create();
  CharInfoLayer* bar = CharInfoLayer::create();
  scene->addChild(bar);
  m_driver.director()->replaceScene(scene);
  m_driver.frame();
  // Installed only after the bar's frame, so the 321 read from the label can come from nothing but
  // the refresh below.
  CGamePlay play;
  CGamePlay::install(&play);
  DataContract::AttribItem* gold = play.m_userInfo.mutable_heroinfo()->add_attributes();
  gold->set_key(DataContract::Gold);
  gold->set_value(321);
  // One of the screens that do not open the hub, so the scene holding the bar stays and its values
  // are refreshed in place.
  m_global.m_nScreenId = 1010;
  screenCalls().clear();
  m_global.enterForegroundAndRefreshUI();
  // `play` is a local object, so it is uninstalled before the assertion below, which could leave
  // the test early.
  CGamePlay::install(nullptr);
  EXPECT_TRUE(screenCalls().empty());
  ASSERT_NE(bar->valueLabel(CharInfoLayer::kGold), nullptr);
  EXPECT_STREQ(bar->valueLabel(CharInfoLayer::kGold)->getString(), "321");
}

// Starts two scenes deep and presses back three times: ignored while a guide runs, then a pop to
// the first scene, then, with nothing left to pop, the hub.
TEST_F(GlobalTest, BackKeyPopsAPushedScreenElseOpensTheHubAndWaitsDuringTheGuide) {
  engine::Scene* first = engine::Scene::create();
  m_driver.director()->runWithScene(first);
  m_driver.frame();
  engine::Scene* pushed = engine::Scene::create();
  m_driver.director()->pushScene(pushed);
  m_driver.frame();

  GuideManager::GetSingletonPtr()->startGuide(1);
  backKeyClick();
  m_driver.frame();
  EXPECT_EQ(m_driver.runningScene(), pushed);

  GuideManager::GetSingletonPtr()->GuideEnd();
  backKeyClick();
  m_driver.frame();
  EXPECT_EQ(m_driver.runningScene(), first);
  // Popping goes back to the scene that was already there, so no screen is created.
  EXPECT_TRUE(screenCalls().empty());

  backKeyClick();
  m_driver.frame();
  ASSERT_FALSE(screenCalls().empty());
  EXPECT_EQ(screenCalls().front(), "GameMainLayer::scene");
  EXPECT_EQ(m_global.m_nScreenId, 1010);
  ASSERT_NE(m_driver.runningScene(), first);
  EXPECT_NE(dynamic_cast<GameMainLayer*>(m_driver.runningScene()->getChildByTag(2)), nullptr);
  // The hub took the place of the last scene and was not pushed over it, so the depth is still
  // one.
  EXPECT_EQ(m_driver.director()->getSceneCount(), 1u);
}

TEST_F(GlobalTest, TextInputReachesTheMailBeingWritten) {
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  MailWriteLayer* mail = MailWriteLayer::create();
  // The test never hands the mail to Global, which has to find it through the running scene: the
  // child with tag 2, then 999 below it.
  layer->addChild(mail, 0, 999);
  scene->addChild(layer, 0, 2);
  m_driver.director()->runWithScene(scene);
  m_driver.frame();
  // The second argument decides: with 1 the text is dropped and the mail stays empty, with 0 the
  // same text becomes its content. The emoji takes four bytes in UTF-8, so the comparison also
  // shows that such characters arrive whole.
  m_global.HandleEditTextFinished("你好 😀", 1);
  EXPECT_EQ(mail->content(), "");
  m_global.HandleEditTextFinished("你好 😀", 0);
  EXPECT_EQ(mail->content(), "你好 😀");
}

TEST_F(GlobalTest, PageFinishedShowsTheAnnouncementBackgroundOrLogsWhatIsMissing) {
  // The logo's and the panel's layout and pictures, and the panel's size.
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  m_config[2047] = "700;500";
  std::vector<std::string> lines;
  engine::LogCapture capture(lines);
  engine::Scene* scene = engine::Scene::create();
  m_driver.director()->runWithScene(scene);
  m_driver.frame();
  // Three calls, each getting one stage further: without a logo layer the first log line appears,
  // with a logo but no announcement the second, and with both the background is shown. The
  // expected lines below follow this order.
  m_global.HandlePageFinished();
  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  m_global.HandlePageFinished();
  SystemAnnouncementLayer* announcement = SystemAnnouncementLayer::create();
  ASSERT_NE(announcement, nullptr);
  logo->setAnnouncement(announcement);
  m_global.HandlePageFinished();
  EXPECT_TRUE(announcement->bgVisible());
  // The panel opens its web view through the Java bridge, which is absent here.
  EXPECT_EQ(lines, (std::vector<std::string>{"pLogoLayer = NULL!!!!!!!!!!", "SystemAnnouncementLayer = NULL!!!!!!!!!!",
                                             "D/JniHelper: No Java virtual machine to get the environment from"}));
}

TEST_F(GlobalTest, WithoutTheJavaBridgeTheStartHasNetworkAndEnoughMemory) {
  m_global.dictionary = [](int id) { return "text " + std::to_string(id); };
  m_global.PrepareRunScene();
  m_driver.frame();
  EXPECT_TRUE(engine::shownMessageBoxes().empty());  // state 2
  // The empty check comes before the index. An empty scene gives a null pointer, the cast keeps it
  // null, and the expectation fails without reading past the end.
  EXPECT_NE(dynamic_cast<LogoLayer1*>(
                m_driver.runningScene()->getChildren().empty() ? nullptr : m_driver.runningScene()->getChildren()[0]),
            nullptr);
  // The free memory reads 1024 without the bridge.
  int purges = 0;
  m_driver.director()->addPurgeHook([&purges] { ++purges; });
  // Entry 11000 is the limit that the free memory is compared with. At 1023 the 1024 free are
  // above it and nothing is purged; at 1024 they are equal, which already counts as low and purges
  // once.
  m_config[11000] = "1023";
  m_global.HandleOnLowMemory();
  EXPECT_EQ(purges, 0);
  m_config[11000] = "1024";
  m_global.HandleOnLowMemory();
  EXPECT_EQ(purges, 1);
}

}  // namespace
