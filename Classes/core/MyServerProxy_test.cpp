/*
 * Runs the client's proxy against a loopback server in the same process, both on one stepped
 * clock. A test first greets the server, since a push needs a peer the server knows, then sends
 * pushes from the server's side and pumps both ends until they have arrived. It then checks what
 * the proxy left in the Global, the notices or the forwarding members. Tests that expect nothing
 * to happen count handled pushes, so that they do not pass merely because a push is still under
 * way.
 */
#include "MyServerProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServer.h"
#include "Dialog.h"
#include "CueTestSupport.h"
#include "GameCues.h"
#include "GameService.h"
#include "GameState.h"
#include "Global.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "TableTestUtil.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

// The loopback server and the client's Global on one stepped clock, the
// client's "Login&Game" connection made and its proxy in the Global.
class ServerProxyTest : public ::testing::Test {
protected:
  ServerProxyTest() : server(servertest::SteppedServerOptions(clock)), network(clock.AsClock()), global(network) {
    // Set before the connection is made, so that code reaching for the shared Global or game state
    // finds this fixture's.
    Global::setShared(&global);
    GameState::install(&global.m_state);
    screenCalls().clear();
    NoticeLayer::m_Notices.clear();
    network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
    proxy = global.m_pServerProxy.get();
  }
  ~ServerProxyTest() override {
    // The body runs before the members are destroyed, so the process-wide pointers are cleared
    // while their objects still exist, and the next test starts without them.
    NoticeLayer::m_Notices.clear();
    GameState::install(nullptr);
    Global::setShared(nullptr);
  }
  bool pumpUntil(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  // The server's side of this client; waits until the server has seen it.
  GameService& peer() {
    EXPECT_TRUE(pumpUntil([&] { return server.GamePeer(0) != nullptr; }));
    return *server.GamePeer(0);
  }
  // Makes the server learn this client (a first request answered).
  void greet() {
    bool answered = false;
    proxy->GetServerTime(0, [&](const int64_t&) { answered = true; }, {});
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
  }

  // Shows `scene` as the running scene.
  void show(engine::Scene* scene) {
    driver.director()->runWithScene(scene);
    driver.frame();
    screenCalls().clear();
  }
  // Waits until `count` more pushes have been handled.
  void pushed(int count = 1) {
    // Both counters are running totals, so a push that arrived early still counts: after
    // pushed(1), pushed(3) waits for a total of 4.
    awaited += count;
    ASSERT_TRUE(pumpUntil([&] { return pushes >= awaited; }));
  }
  void countPushes() {
    // Replies add 0, so answers to the client's own requests do not disturb the count. Call this
    // before sending the first push to be counted.
    network.RegisterRecievedCallback([this](bool isReply, const char*, const char*) { pushes += !isReply; });
  }
  void loggedIn() {
    global.m_bLoginCompleted = true;
    // The clock's ticks are divided down to whole seconds, the unit of the server time.
    global.m_nServerTime = *clock.now / kSecond;
  }
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }

  // Declaration order matters: the server and network are built from the clock, and the Global
  // from the network. Destruction runs the other way, so the Global and its proxy go before the
  // network they use.
  engine::TestDriver driver;
  SteppedClock clock;
  DevServer server;
  NetworkManager network;
  Global global;
  MyServerProxy* proxy = nullptr;
  int pushes = 0;
  int awaited = 0;
};

TEST_F(ServerProxyTest, ServesLoginGameAndChatOnTheOneConnection) {
  for (const char* service : {"Login", "Game", "Chat"}) EXPECT_NE(proxy->GetService(service), nullptr) << service;
  // Zero stands for no answer yet, which the wait below relies on.
  int64_t serverTime = 0;
  proxy->GetServerTime(0, [&](const int64_t& t) { serverTime = t; }, {});
  ASSERT_TRUE(pumpUntil([&] { return serverTime != 0; }));
  EXPECT_EQ(serverTime, *clock.now / kSecond);
  // A line spoken on the world channel comes back to the speaker as a push.
  proxy->Speak("hello");
  ASSERT_TRUE(pumpUntil([&] { return global.m_chatRecords.m_worldChat.size() == 1; }));
  EXPECT_EQ(global.m_chatRecords.m_worldChat.at(0)->m_strContent, "hello");
}

TEST_F(ServerProxyTest, ForwardingPushesReachTheirMemberAndAreDroppedWithoutOne) {
  greet();
  GameService& game = peer();
  std::vector<std::string> got;
  countPushes();
  game.SendOrderSerial("dropped");  // no member set: nothing
  // Waits until the push has been handled with no member set; otherwise it could arrive after the
  // assignments below and show up in `got`.
  pushed(1);
  proxy->m_SendOrderSerial = [&](const std::string& s) { got.push_back("serial " + s); };
  proxy->m_OrderCompleted = [&](const std::string& s) { got.push_back("completed " + s); };
  proxy->m_SendAlipayOrderNo = [&](const std::string& s) { got.push_back("alipay " + s); };
  proxy->m_AlipayCompete = [&](const std::string& s) { got.push_back("alipay done " + s); };
  proxy->m_FightResult = [&](const DataContract::BattleMsg& b) {
    got.push_back("battle " + std::to_string(b.info_size()));
  };
  proxy->m_LBSSendNearPlayers = [&](const DataContract::GeoNearPlayerList& p) {
    got.push_back("near " + std::to_string(p.gplist_size()));
  };
  proxy->m_SendJanekoOrderSerialInfo = [&](const DataContract::OrderSerialInfo& i) {
    got.push_back("order " + i.orderid());
  };
  game.SendOrderSerial("S1");
  game.OrderCompleted("C1");
  // Sent between two forwarded pushes, so an entry from it would break the expected sequence.
  game.IosOrderComplete("ignored");
  game.SendAlipayOrderNo("A1");
  game.AlipayCompete("A2");
  DataContract::BattleMsg battle;
  battle.set_error(DataContract::ERR_OK);
  game.FightResult(battle);
  DataContract::GeoNearPlayerList near;
  near.set_error(DataContract::ERR_OK);
  game.LBSSendNearPlayers(near);
  DataContract::OrderSerialInfo order;
  order.set_orderid("O1");
  order.set_userguid("u");
  game.SendJanekoOrderSerialInfo(order);
  // Eight pushes are sent but seven entries expected, as IosOrderComplete forwards nothing.
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 7; }));
  EXPECT_EQ(got, (std::vector<std::string>{"serial S1", "completed C1", "alipay A1", "alipay done A2", "battle 0",
                                           "near 0", "order O1"}));
}

TEST_F(ServerProxyTest, ASystemLineIsAlsoANoticeAndHistoryNeverIs) {
  greet();
  countPushes();
  server.PushChatLine(100, "System", "maintenance at noon");
  server.PushChatLine(101, "someone", "hello");
  DataContract::ChatHistory history;
  for (const char* text : {"old one", "old two"}) {
    DataContract::SpeakItem* item = history.add_items();
    item->set_id(history.items_size());
    // The item is already added when the size is read, so the times are 201 and 202.
    item->set_time(200 + history.items_size());
    item->set_from("System");
    item->set_content(text);
  }
  server.PushChatHistory(history);
  // The history counts as one push though it holds two lines: three pushes give four records.
  pushed(3);
  std::vector<std::string> lines;
  for (ChatRecordUnit* r : global.m_chatRecords.m_worldChat) lines.push_back(r->m_strFrom + ": " + r->m_strContent);
  EXPECT_EQ(lines, (std::vector<std::string>{"System: maintenance at noon", "someone: hello", "System: old one",
                                             "System: old two"}));
  // Three of the four lines are from System, but only the live one passes through Broadcast and
  // its notice.
  ASSERT_EQ(NoticeLayer::m_Notices.size(), 1u);
  EXPECT_EQ(NoticeLayer::m_Notices[0].text, "maintenance at noon");
}

TEST_F(ServerProxyTest, UpdateValueIgnoresTagsThatAreNoNetMaskAndWaitsForTheLogin) {
  greet();
  countPushes();
  global.m_nCacheMask = 0;
  // Tag 4 is a valid mask, so only the login test can stop it.
  server.PushUpdateValue(4);  // before login: nothing, not even the mark
  pushed(1);
  EXPECT_EQ(global.m_nCacheMask, 0u);
  loggedIn();
  // These sit around the accepted values: 0 and 16 just outside 1 to 15, 27 just below 28. Without
  // the range check, 32 and 33 would wrap to bits 0 and 1, and 0xffffffff to bit 31.
  for (uint32_t tag : {0u, 16u, 27u, 31u, 32u, 33u, 0xffffffffu}) {
    SCOPED_TRACE(tag);
    server.PushUpdateValue(tag);
    pushed();
    EXPECT_EQ(global.m_nCacheMask, 0u);
  }
  server.PushUpdateValue(28);  // the PvP exchange cue
  pushed();
  // Comparing the whole mask also shows that no earlier tag left a bit behind.
  EXPECT_EQ(global.m_nCacheMask, 1u << 28);
}

}  // namespace
