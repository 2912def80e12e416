#include "MyServerProxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServer.h"
#include "GameService.h"
#include "Global.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

// The loopback server and the client's Global on one stepped clock, the
// client's "Login&Game" connection made and its proxy in the Global.
class ServerProxyTest : public ::testing::Test {
protected:
  ServerProxyTest() : server(options()), network(clock.AsClock()), global(network) {
    Global::setShared(&global);
    network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy =
        std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
    proxy = global.m_pServerProxy.get();
  }
  ~ServerProxyTest() override { Global::setShared(nullptr); }
  DevServer::Options options() {
    DevServer::Options o;
    o.clock = clock.AsClock();
    return o;
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return PumpUntil(network, [&] {
      server.Poll();
      return done();
    });
  }
  // The server's side of this client; waits until the server has seen it.
  GameService& peer() {
    EXPECT_TRUE(pumpUntil([&] { return server.GamePeer(0) != nullptr; }));
    return *server.GamePeer(0);
  }
  // Makes the server learn this client (a first request answered).
  void greet() {
    bool answered = false;
    proxy->GetServerTime(0, [&](const int64_t&) { answered = true; }, {});
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
  }

  engine::TestDriver driver;
  SteppedClock clock;
  DevServer server;
  NetworkManager network;
  Global global;
  MyServerProxy* proxy = nullptr;
};

TEST_F(ServerProxyTest, ServesLoginGameAndChatOnTheOneConnection) {
  for (const char* service : {"Login", "Game", "Chat"}) EXPECT_NE(proxy->GetService(service), nullptr) << service;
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
  int pushes = 0;
  network.RegisterRecievedCallback([&](bool isReply, const char*, const char*) { pushes += !isReply; });
  game.SendOrderSerial("dropped");  // no member set: nothing
  ASSERT_TRUE(pumpUntil([&] { return pushes == 1; }));
  proxy->m_SendOrderSerial = [&](const std::string& s) { got.push_back("serial " + s); };
  proxy->m_OrderCompleted = [&](const std::string& s) { got.push_back("completed " + s); };
  proxy->m_SendAlipayOrderNo = [&](const std::string& s) { got.push_back("alipay " + s); };
  proxy->m_AlipayCompete = [&](const std::string& s) { got.push_back("alipay done " + s); };
  proxy->m_FightResult = [&](const DataContract::BattleMsg& b) { got.push_back("battle " + std::to_string(b.info_size())); };
  proxy->m_LBSSendNearPlayers = [&](const DataContract::GeoNearPlayerList& p) {
    got.push_back("near " + std::to_string(p.gplist_size()));
  };
  proxy->m_SendJanekoOrderSerialInfo = [&](const DataContract::OrderSerialInfo& i) { got.push_back("order " + i.orderid()); };
  game.SendOrderSerial("S1");
  game.OrderCompleted("C1");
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
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 7; }));
  EXPECT_EQ(got, (std::vector<std::string>{"serial S1", "completed C1", "alipay A1", "alipay done A2", "battle 0",
                                           "near 0", "order O1"}));
}

}  // namespace
