// The network hooks over the areas' real screens: a time-out on the
// loading, fight and preparation screens and with the guide running, and
// the game connection's resumption in a fight.
#include "NetworkHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "DevServer.h"
#include "GameApp.h"
#include "GuideManager.h"
#include "LoginScreens.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "Global.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "testkit/LogCapture.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

// The loopback server and a Global whose hooks PrepareRunScene registered on
// its own network manager; both on one stepped clock. The two network layers
// are made as Init makes them.
class NetworkHooksTest : public ::testing::Test {
protected:
  NetworkHooksTest() : server(servertest::SteppedServerOptions(clock)), network(clock.AsClock()), global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    global.configuration = [this](int id) { return config.count(id) ? config[id] : std::string(); };
    setDictionaryLookup([](int id) { return "text " + std::to_string(id); });
    global.m_pWaitingLayer = NoTouchLayer_Image::create();
    global.m_pWaitingLayer->retain();
    global.m_pNetDialog = NoTouchLayer_Dialog::create();
    global.m_pNetDialog->retain();
    global.PrepareRunScene();
    driver.frame();
  }
  ~NetworkHooksTest() override {
    if (GuideManager::GetSingletonPtr()->getCurGuideId() != -1) GuideManager::GetSingletonPtr()->GuideEnd();
    Global::setShared(nullptr);
    setDictionaryLookup({});
  }
  bool pumpUntil(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  void connectGame() { network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple"); }
  void connectDirectory() { network.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, ""); }
  int state() const { return global.m_pSceneState->getCurSceneState(); }
  engine::Scene* scene() const { return driver.runningScene(); }
  bool waitingShown() const { return global.m_bWaiting && global.m_pWaitingLayer->getParent() == scene(); }
  // A Game call the server never answers (its reply time-out runs).
  void silence(std::uint32_t method) {
    server.OverrideAnswer("Game", method,
                          [](const ServiceDesc&, const std::string&) { return std::vector<std::string>{}; });
  }
  // Answers of the Game method carry the error number in their header.
  void answerWithError(std::uint32_t method, std::uint32_t code) {
    server.OverrideAnswer("Game", method, [code](const ServiceDesc& request, const std::string&) {
      ServiceDesc header = request;
      header.set_error(code);
      return std::vector<std::string>{header.SerializeAsString(), std::string()};
    });
  }
  void show(engine::Scene* s) {
    driver.director()->replaceScene(s);
    driver.frame();
  }
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }
  // Every label's text below the node, depth first.
  static void texts(engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) texts(child, out);
  }
  static std::vector<std::string> texts(engine::Node* node) {
    std::vector<std::string> out;
    texts(node, out);
    return out;
  }
  std::vector<Dialog*> dialogs() const {
    std::vector<Dialog*> out;
    for (engine::Node* child : scene()->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) out.push_back(d);
    return out;
  }

  engine::TestDriver driver;
  SteppedClock clock;
  DevServer server;
  NetworkManager network;
  Global global;
  std::map<int, std::string> config{{4052, "1"}};
};

// The loading, enter-game, account and character-creation screens would
// wait for the lost reply for ever: confirming starts the game over.
TEST_F(NetworkHooksTest, ATimeOutOnTheLoadingOrLoginScreensRestartsFromTheLoadingScene) {
  for (int screen : {1012, 1015, 1014, 1003}) {
    SCOPED_TRACE(screen);
    show(engine::Scene::create());
    global.m_nScreenId = screen;
    network.NotifyServiceUnavaliable("Directory");
    screenCalls().clear();
    global.m_pNetDialog->okMenuItemCallback(nullptr);
    EXPECT_EQ(screenCalls(), std::vector<std::string>{"LoadingLayer::scene"});
    driver.frame();
    EXPECT_EQ(global.m_pNetDialog->getParent(), nullptr);
    EXPECT_NE(dynamic_cast<LoadingLayerScene*>(scene()), nullptr);
    EXPECT_EQ(global.m_nScreenId, 1012);
  }
}

// The session logs in again on a resumed game connection (and only there),
// and when a battle screen is left after a time-out.
TEST_F(NetworkHooksTest, ResumingTheGameConnectionLogsInAgain) {
  int relogins = 0;
  server.OverrideAnswer("Login", 2127, [&](const ServiceDesc&, const std::string&) {
    ++relogins;
    return std::vector<std::string>{};
  });
  connectDirectory();
  connectGame();
  network.Pause();
  network.Resume();
  ASSERT_NE(global.m_pServerProxy, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return relogins == 1; }));
  show(FightLayer::scene());
  global.m_nScreenId = 1010;
  network.NotifyServiceUnavaliable("Game");
  global.m_pNetDialog->okMenuItemCallback(nullptr);
  EXPECT_TRUE(pumpUntil([&] { return relogins == 2; }));
}

// The OK of the time-out message, by what is on screen.
TEST_F(NetworkHooksTest, ATimeOutsConfirmationDependsOnTheScreen) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::vector<std::string> calls;  // screen calls of the confirmation
    bool endsGuide = false;
  };
  const Case cases[] = {
      {"a guide runs", [] { GuideManager::GetSingletonPtr()->startGuide(1); }, {"LoadingLayer::scene"}, true},
      {"in battle", [this] { show(FightLayer::scene()); }, {"LoadingLayer::scene"}},
      {"any other screen, logged in", [this] { global.m_nLoginStyle = 0; }, {}},
  };
  connectGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(engine::Scene::create());
    global.m_nScreenId = 1010;
    c.setUp();
    network.NotifyServiceUnavaliable("Game");
    BlockingLayerHelper::addTemporaryBlockingLayer();
    screenCalls().clear();
    global.m_pNetDialog->okMenuItemCallback(nullptr);
    EXPECT_EQ(global.m_pNetDialog->getParent(), nullptr);
    for (const std::string& call : c.calls) EXPECT_TRUE(called(call)) << call;
    if (c.endsGuide) {
      EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType(), -1);
    }
    if (c.calls.empty()) {
      EXPECT_TRUE(screenCalls().empty());
    }
    driver.frame();
    EXPECT_EQ(scene()->getTemporaryBlockingLayer(), nullptr);
  }
}

// On the fight preparation the screen is built again, for the battle type
// in force, keeping the fight parameter of the old one.
TEST_F(NetworkHooksTest, ATimeOutOnTheFightPreparationRebuildsIt) {
  connectGame();
  engine::Scene* before = PrepareFightLayer::scene(DataContract::BT_PVP, 3);
  auto* old = dynamic_cast<PrepareFightLayer*>(before->getChildByTag(1));
  old->EnterFight(0, 0, 42);
  show(before);
  global.m_nScreenId = 1010;
  global.m_nBattleType = DataContract::BT_BOSS;
  network.NotifyServiceUnavaliable("Game");
  global.m_pNetDialog->okMenuItemCallback(nullptr);
  driver.frame();
  ASSERT_NE(scene(), before);
  auto* rebuilt = dynamic_cast<PrepareFightLayer*>(scene()->getChildByTag(1));
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->getFightParam(), 42);
  EXPECT_EQ(rebuilt->getBattleType(), DataContract::BT_BOSS);
  EXPECT_EQ(rebuilt->getRevengeIndex(), -1);
}

TEST_F(NetworkHooksTest, TheErrorDialogsOkGoesBackToTheLoadingScene) {
  network.NotifyNetworkError(2);
  network.Run();
  ASSERT_EQ(dialogs().size(), 1u);
  screenCalls().clear();
  dialogs()[0]->onBtnConfirm(nullptr);
  driver.frame();
  EXPECT_TRUE(called("LoadingLayer::scene"));
  EXPECT_FALSE(global.m_bNetErrorShown);
  EXPECT_EQ(global.m_nScreenId, 1012);
}

}  // namespace
