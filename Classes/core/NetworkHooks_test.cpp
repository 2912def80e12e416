/*
 * Runs the hooks that PrepareRunScene registers on a NetworkManager against a loopback server. A
 * typical test opens a connection, sends a call through the proxy that the hook made, pumps client
 * and server together and then looks at the state in Global: the proxies, the scene state, the
 * waiting indicator and the dialogs. Other tests call the NotifySend, NotifyNetworkError or
 * NotifyServiceUnavaliable entry points directly and need no server traffic. Replies arrive only
 * while pumping, and time-outs and timers depend on the stepped clock, so a test has to advance
 * the clock and then call Run before it checks their effect.
 */
#include "NetworkHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BlockingLayer.h"
#include "DevServer.h"
#include "GameApp.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "Global.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NavigatorTestSupport.h"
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
  // Members are built in declaration order, not in the order of this list: the clock must exist
  // before the server and the network that read it, and the network before the Global that refers
  // to it. Keep the declarations below in that order.
  NetworkHooksTest() : server(servertest::SteppedServerOptions(clock)), network(clock.AsClock()), global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    // The map is read at each call, so a test may change config after construction. An id that is
    // not in it gives an empty string.
    global.configuration = [this](int id) { return config.count(id) ? config[id] : std::string(); };
    // Makes every dictionary text predictable from its id: 4010 becomes "text 4010", which is how
    // the tests tell which message is on the screen.
    setDictionaryLookup([](int id) { return "text " + std::to_string(id); });
    // Both layers are put into scenes and taken out again during a test. The extra retain keeps
    // them alive while they have no parent.
    global.m_pWaitingLayer = NoTouchLayer_Image::create();
    global.m_pWaitingLayer->retain();
    global.m_pNetDialog = NoTouchLayer_Dialog::create();
    global.m_pNetDialog->retain();
    global.PrepareRunScene();
    driver.frame();
  }
  ~NetworkHooksTest() override {
    // Both settings are global and refer to this fixture or to its Global, so they are reset
    // before the members go.
    Global::setShared(nullptr);
    setDictionaryLookup({});
  }
  bool pumpUntil(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  void connectGame() { network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple"); }
  void connectDirectory() { network.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, ""); }
  int state() const { return global.m_pSceneState->getCurSceneState(); }
  engine::Scene* scene() const { return driver.runningScene(); }
  // The flag alone is not enough: the layer must also hang directly in the running scene, so a
  // layer left in an earlier scene counts as not shown.
  bool waitingShown() const { return global.m_bWaiting && global.m_pWaitingLayer->getParent() == scene(); }
  // A Game call the server never answers (its reply time-out runs).
  void silence(std::uint32_t method) {
    server.OverrideAnswer("Game", method,
                          [](const ServiceDesc&, const std::string&) { return std::vector<std::string>{}; });
  }
  // Answers of the Game method carry the error number in their header.
  void answerWithError(std::uint32_t method, std::uint32_t code) {
    // The lambda outlives this call, so it holds the code by value. The answer header is a copy of
    // the request's with just the error number set, which keeps the remaining fields as the caller
    // sent them; the second frame, the body, is empty.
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
    // Only LabelTTF nodes are collected; bitmap-font labels are passed over. The walk goes on
    // below a label, since it may have children too.
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) texts(child, out);
  }
  static std::vector<std::string> texts(engine::Node* node) {
    std::vector<std::string> out;
    texts(node, out);
    return out;
  }
  // Looks at direct children of the running scene only; a dialog nested deeper is not found. The
  // list is a copy, so a caller may remove the dialogs while looping over it.
  std::vector<Dialog*> dialogs() const {
    std::vector<Dialog*> out;
    for (engine::Node* child : scene()->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) out.push_back(d);
    return out;
  }

  // The order of these members matters, see the constructor. They are destroyed in reverse, so the
  // Global goes before the network it uses, and the network before the server and the clock.
  navtest::StandInScreens screens;
  engine::TestDriver driver;
  SteppedClock clock;
  DevServer server;
  NetworkManager network;
  Global global;
  std::map<int, std::string> config{{4052, "1"}};
};

// The name given to Connect selects the proxy and the scene state: "Directory" gives 2, "Resource"
// 9 and "Login&Game" 14. The proxy and the state are there as soon as Connect returns, while what
// the server reports needs pumping first.
TEST_F(NetworkHooksTest, EachReportedConnectionGetsItsProxyAndSceneState) {
  connectDirectory();
  ASSERT_NE(global.m_pDirectoryProxy, nullptr);
  EXPECT_EQ(state(), 2);
  EXPECT_TRUE(pumpUntil([&] { return server.Reports().size() == 1; }));
  EXPECT_EQ(server.Reports().front(), "  (10)");

  // A second report replaces the proxy (its waiting call is dropped with it)
  // and sets the state again.
  global.m_pDirectoryProxy->GetVersion("", [](const std::string&) {}, {});
  // Cleared to 0 so that the 2 expected below can only come from the second connection, not from
  // the first.
  global.m_pSceneState->setSceneState(nullptr, 0);
  connectDirectory();
  EXPECT_EQ(global.m_pDirectoryProxy->GetWaitingCallbackCount(), 0u);
  EXPECT_EQ(state(), 2);

  // Uses the directory's endpoint under another name, so its report lands in the same server list
  // and the name alone makes the difference.
  network.Connect("Resource", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  ASSERT_NE(global.m_pResourceProxy, nullptr);
  EXPECT_EQ(state(), 9);
  EXPECT_TRUE(pumpUntil([&] { return server.Reports().size() == 2; }));
  EXPECT_EQ(server.Reports().back(), "  (21)");

  connectGame();
  ASSERT_NE(global.m_pServerProxy, nullptr);
  EXPECT_EQ(state(), 14);
  // Zero stands for "no answer yet"; the pump below ends once the callback has stored another
  // value.
  int64_t serverTime = 0;
  global.m_pServerProxy->GetServerTime(0, [&](const int64_t& t) { serverTime = t; }, {});
  EXPECT_TRUE(pumpUntil([&] { return serverTime != 0; }));
}

// Two calls in one frame: the indicator comes up once, stays at the first
// reply (two callbacks were waiting) and goes at the second.
TEST_F(NetworkHooksTest, TheIndicatorStaysUntilTheLastAwaitedReply) {
  connectGame();
  std::vector<bool> upAtReply;
  // Each callback notes whether the indicator is up at the moment it runs. With two calls waiting,
  // the first reply leaves one and notes true; the second leaves none and notes false, so the
  // indicator is already down before the last callback runs.
  global.m_pServerProxy->GetServerTime(0, [&](const int64_t&) { upAtReply.push_back(waitingShown()); }, {});
  EXPECT_TRUE(waitingShown());
  // One below the 10009 of the network message, which is therefore drawn over the indicator when
  // both are in the scene.
  EXPECT_EQ(global.m_pWaitingLayer->getZOrder(), 10008);
  EXPECT_EQ(global.m_pWaitingLayer->getTag(), 100);
  global.m_pServerProxy->GetServerTime(0, [&](const int64_t&) { upAtReply.push_back(waitingShown()); }, {});
  ASSERT_TRUE(pumpUntil([&] { return upAtReply.size() == 2; }));
  EXPECT_EQ(upAtReply, (std::vector<bool>{true, false}));
  EXPECT_EQ(global.m_pWaitingLayer->getParent(), nullptr);
}

// Feeds service and method names straight into NotifySend, without a connection. The cases cover
// battle calls of "Game", a call that awaits no reply, and the file calls of "Resource".
TEST_F(NetworkHooksTest, CallsThatShowNoIndicator) {
  struct Case {
    bool reply;
    const char* service;
    const char* method;
  };
  const Case cases[] = {
      {true, "Game", "FightRequest"},   {true, "Game", "JoinActivity"},    {true, "Game", "Revenge"},
      {true, "Game", "Towerchallange"}, {true, "Game", "WhosSwardMaster"}, {true, "Game", "KillWorldBoss"},
      {false, "Game", "SaveLog"},       {true, "Resource", "GetFile"},     {true, "Resource", "GetFileList"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Put back for each case, because the hook is expected to take it out again; the check for a
    // null parent below also means that the next round may add it anew.
    scene()->addChild(global.m_pNetDialog, 10009);
    // Starts as true so that a change can be seen: a battle call must clear it, while SaveLog,
    // GetFile and GetFileList must leave it set.
    global.m_bFightSettled = true;
    network.NotifySend(c.reply, c.service, c.method);
    EXPECT_FALSE(global.m_bWaiting);
    EXPECT_EQ(global.m_pWaitingLayer->getParent(), nullptr);
    EXPECT_EQ(global.m_pNetDialog->getParent(), nullptr) << "the network message goes";
    EXPECT_EQ(global.m_bFightSettled, !NetworkHooks::isBattleCall(c.method));
  }
  // A battle call of another service is an ordinary call.
  network.NotifySend(true, "Fight", "FightRequest");
  EXPECT_TRUE(waitingShown());
  // While the indicator is up another call leaves the network message alone.
  scene()->addChild(global.m_pNetDialog, 10009);
  network.NotifySend(true, "Game", "GetUserInfo");
  EXPECT_EQ(global.m_pNetDialog->getParent(), scene());
}

// Takes the battle call through the proxy and the server instead of calling NotifySend. The
// indicator has to stay down after the send and also after the reply, which has no indicator to
// remove.
TEST_F(NetworkHooksTest, ARealBattleCallShowsNoIndicator) {
  connectGame();
  bool answered = false;
  DataContract::FightUnitInfoMsg info;
  info.set_error(DataContract::ERR_OK);
  global.m_pServerProxy->FightRequest(1, 1, 0, info, [&](const DataContract::ErrorCodes&) { answered = true; }, {});
  EXPECT_FALSE(global.m_bWaiting);
  EXPECT_FALSE(global.m_bFightSettled);
  EXPECT_TRUE(pumpUntil([&] { return answered; }));
  EXPECT_FALSE(global.m_bWaiting);
}

TEST_F(NetworkHooksTest, APushDoesNotTakeTheIndicatorDown) {
  connectGame();
  // The unanswered call keeps one callback waiting for the whole test, so nothing but the push
  // could take the indicator down.
  silence(1000);  // GetUserInfo
  global.m_pServerProxy->GetUserInfo(0, [](const DataContract::UserInfoMsg&) {}, {});
  // The server must know the client before it can push to it, so wait until it counts one game
  // peer.
  ASSERT_TRUE(pumpUntil([&] { return server.GamePeers() == 1; }));
  server.PushChatLine(1700000000, "someone", "hi");
  // The line in the world chat proves that the push was handled; without this wait the check below
  // could pass before it arrived.
  ASSERT_TRUE(pumpUntil([&] { return global.m_chatRecords.m_worldChat.size() == 1; }));
  EXPECT_TRUE(waitingShown());
}

// The hook has to move the same layer from the old scene to the new one while the indicator is up.
// The switch takes effect in the frame that follows replaceScene, so each check comes after
// driver.frame().
TEST_F(NetworkHooksTest, TheIndicatorFollowsSceneSwitches) {
  network.NotifySend(true, "Game", "GetUserInfo");
  ASSERT_TRUE(waitingShown());
  engine::Scene* next = engine::Scene::create();
  driver.director()->replaceScene(next);
  driver.frame();
  EXPECT_EQ(global.m_pWaitingLayer->getParent(), next);
  // Down, it stays off the next scene.
  takeDownWaitingIndicator(global);
  driver.director()->replaceScene(engine::Scene::create());
  driver.frame();
  EXPECT_EQ(global.m_pWaitingLayer->getParent(), nullptr);
}

// The first call attaches the free layer to the node. The second names another parent and must
// change nothing, since the layer already has one.
TEST_F(NetworkHooksTest, AddLoadingLayerOnlyWhenTheIndicatorHasNoParent) {
  engine::Node* node = engine::Node::create();
  scene()->addChild(node);
  global.addLoadingLayer(node);
  EXPECT_EQ(global.m_pWaitingLayer->getParent(), node);
  global.addLoadingLayer(scene());
  EXPECT_EQ(global.m_pWaitingLayer->getParent(), node);
}

// Errors 1 and 2: one dialog with the error's own text (2139 kicked off,
// 4150 the second), and at the end of the pass that reported it every proxy
// is gone, every connection closed and every timer dropped.
TEST_F(NetworkHooksTest, FatalErrorsTearTheConnectionsDownAtTheEndOfTheTick) {
  for (const auto& [code, text, other] :
       {std::tuple<unsigned, const char*, const char*>{1u, "text 2139", "text 4150"}, {2u, "text 4150", "text 2139"}}) {
    SCOPED_TRACE(code);
    // Undo the first round: while this flag is set a further error shows no message, and a dialog
    // left over would break the count of exactly one below.
    global.m_bNetErrorShown = false;
    for (Dialog* d : dialogs()) d->removeFromParent();
    // Connections are opened anew in each round, because the error of the round before closed
    // them.
    connectDirectory();
    connectGame();
    answerWithError(1000, code);  // GetUserInfo
    bool fired = false;
    // A timer of one second that must never run. The clock is moved on by two seconds at the end,
    // so it would fire there if the teardown had left it registered.
    network.RegisterTimedEvent(
        std::chrono::seconds(1), [&] { fired = true; }, "ApCounter");
    bool replied = false;
    global.m_pServerProxy->GetUserInfo(0, [&](const DataContract::UserInfoMsg&) { replied = true; }, {});
    ASSERT_TRUE(pumpUntil([&] { return global.m_bNetErrorShown; }));
    // The reply did arrive, but with an error number in its header, so it goes to the error hook
    // and not to the caller's callback.
    EXPECT_FALSE(replied);
    EXPECT_FALSE(global.m_bWaiting);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getZOrder(), 100000);
    // The expected text must occur exactly once and the text of the other error not at all, so
    // mixing up the two codes fails in either round.
    const std::vector<std::string> shown = texts(dialogs()[0]);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), text), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), other), 0);
    EXPECT_EQ(global.m_pServerProxy, nullptr);
    EXPECT_EQ(global.m_pDirectoryProxy, nullptr);
    EXPECT_EQ(network.GetSocket("Login&Game"), nullptr);
    EXPECT_EQ(network.GetSocket("Directory"), nullptr);
    clock.Advance(2 * kSecond);
    network.Run();
    EXPECT_FALSE(fired);
  }
}

// NotifyNetworkError is followed by Run each time, so that the work left for the end of the pass
// is done before the next error comes. The second error finds the message of the first still up.
TEST_F(NetworkHooksTest, AnErrorWhileAnErrorMessageIsUpShowsNothingMore) {
  network.NotifyNetworkError(1);
  network.Run();
  network.NotifyNetworkError(2);
  network.Run();
  ASSERT_EQ(dialogs().size(), 1u);
  const std::vector<std::string> shown = texts(dialogs()[0]);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "text 2139"), 1);  // the first error's
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "text 4150"), 0);
}

TEST_F(NetworkHooksTest, OtherErrorNumbersOnlyTakeTheIndicatorDown) {
  connectGame();
  // Brings the indicator up first; otherwise its being down after the error would prove nothing.
  network.NotifySend(true, "Game", "GetUserInfo");
  network.NotifyNetworkError(7);
  network.Run();
  EXPECT_FALSE(global.m_bWaiting);
  EXPECT_TRUE(dialogs().empty());
  EXPECT_FALSE(global.m_bNetErrorShown);
  EXPECT_NE(global.m_pServerProxy, nullptr);
}

// A reply that does not come: the 4010 message over the scene, the waiting
// callbacks dropped at the end of the pass, proxies and connections kept.
TEST_F(NetworkHooksTest, ATimeOutShowsTheMessageAndDropsTheWaitingCallbacks) {
  connectGame();
  silence(1000);
  global.m_pServerProxy->GetUserInfo(0, [](const DataContract::UserInfoMsg&) {}, {});
  // A second call of the same method, so that the count of 0 below shows that all waiting
  // callbacks are dropped and not just one.
  global.m_pServerProxy->GetUserInfo(0, [](const DataContract::UserInfoMsg&) {}, {});
  ASSERT_TRUE(pumpUntil([&] { return server.GamePeers() == 1; }));
  // One clock unit past ten seconds, so the reply time-out has run out for both calls. Nothing
  // happens until Run looks at the clock.
  clock.Advance(10 * kSecond + 1);
  network.Run();
  EXPECT_FALSE(global.m_bWaiting);
  EXPECT_EQ(global.m_pNetDialog->getParent(), scene());
  EXPECT_EQ(global.m_pNetDialog->getZOrder(), 10009);
  EXPECT_EQ(std::string(global.m_pNetDialog->getInfoLabel()->getString()), "text 4010");
  // Asserted rather than expected, because the next line goes through the pointer. Unlike after
  // errors 1 and 2, the proxy and its socket are still there.
  ASSERT_NE(global.m_pServerProxy, nullptr);
  EXPECT_EQ(global.m_pServerProxy->GetWaitingCallbackCount(), 0u);
  EXPECT_NE(network.GetSocket("Login&Game"), nullptr);
}

TEST_F(NetworkHooksTest, ATimeOutWhileLoggedInMarksEverythingStaleAndCountsActionPointsAgain) {
  connectGame();
  // With login style 0 and a game proxy present, confirming the message sets all sixteen low bits
  // of the cache mask. The mask starts at 0 so that the change is visible.
  global.m_nLoginStyle = 0;
  global.m_nCacheMask = 0;
  std::vector<std::string> sent;
  network.NotifyServiceUnavaliable("Game");
  // Registered just before the button is pressed, so the list holds only what the confirmation
  // itself sends: the single GetActionPoint.
  network.RegisterSendCallback([&](bool, const char*, const char* method) { sent.push_back(method); });
  global.m_pNetDialog->okMenuItemCallback(nullptr);
  EXPECT_EQ(global.m_nCacheMask, 0xffffu);
  EXPECT_EQ(sent, std::vector<std::string>{"GetActionPoint"});
  // Without a game connection nothing is marked.
  global.m_nCacheMask = 0;
  global.m_pServerProxy.reset();
  network.NotifyServiceUnavaliable("Directory");
  global.m_pNetDialog->okMenuItemCallback(nullptr);
  EXPECT_EQ(global.m_nCacheMask, 0u);
}

// An address from outside is refused with a log line, never thrown.
TEST_F(NetworkHooksTest, ConnectingRefusesAddressesThatAreNotTcpHostAndPort) {
  // The capture writes into this list, so the list is declared first and outlives it.
  std::vector<std::string> lines;
  engine::LogCapture log(lines);
  EXPECT_FALSE(connectEndpoint(network, "Login&Game", "ipc:///tmp/game", "Simple"));
  EXPECT_EQ(network.GetSocket("Login&Game"), nullptr);
  EXPECT_EQ(global.m_pServerProxy, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("refused address"), std::string::npos);
  // The same name with a proper address succeeds, which shows that the address was the reason for
  // the refusal and not the name.
  EXPECT_TRUE(connectEndpoint(network, "Login&Game", server.GameEndpoint(), "Simple"));
  EXPECT_NE(global.m_pServerProxy, nullptr);
}

// Back from the background without a directory connection: "Directory" is
// connected again and, being reported, checks the server status.
TEST_F(NetworkHooksTest, TheForegroundConnectsTheDirectoryAgain) {
  StartupSettings settings;
  int lookups = 0;
  std::string address = server.DirectoryEndpoint();
  // Captures by reference: clearing the address later changes what the next lookup returns, and
  // the counter shows how often the app asked for one.
  settings.directoryServer = [&] {
    ++lookups;
    return address;
  };
  GameApp app(settings);
  // Two search paths stand for a finished start-up. With a single one, as at the end of this test,
  // coming to the foreground does nothing.
  engine::FileUtils::sharedFileUtils()->setSearchPaths({"a/", "b/"});
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  ASSERT_NE(global.m_pDirectoryProxy, nullptr);
  EXPECT_EQ(state(), 2);
  EXPECT_FALSE(global.m_bWasInBackground) << "the server status was checked";
  // Connected: nothing more.
  app.applicationWillEnterForeground();
  EXPECT_EQ(lookups, 1);
  // No usable address: refused, logged, not thrown.
  global.m_pDirectoryProxy.reset();
  network.Disconnect("Directory");
  address.clear();
  std::vector<std::string> lines;
  engine::LogCapture log(lines);
  app.applicationWillEnterForeground();
  EXPECT_EQ(global.m_pDirectoryProxy, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("refused address"), std::string::npos);
  // Before start-up has set the search paths nothing is tried.
  engine::FileUtils::sharedFileUtils()->setSearchPaths({"a/"});
  app.applicationWillEnterForeground();
  // The count by steps: 1 after the first return, still 1 while connected, 2 for the empty
  // address, and still 2 with a single search path.
  EXPECT_EQ(lookups, 2);
}

}  // namespace
