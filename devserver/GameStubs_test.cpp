// The generated Game stubs byte for byte against scripted raw peers over
// loopback sockets: the requester against a ROUTER playing the server (the
// frames it sends, replies and pushes that parse or do not), the provider
// against a DEALER playing the client (its answers and the push frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FixtureWorld.h"
#include "GameQuonServiceRequester.h"
#include "GameService.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"
#include "RecordingGameRequester.h"
#include "ScriptedPeerTest.h"

using namespace nettest;
using namespace DataContract;

namespace {

// The client's proxy; its pushes are written into the test's event list
// beside the hooks.
using Requester = StubProxy<RecordingGameRequester>;

class GameRequesterTest : public ScriptedPeerTest<Requester> {
protected:
  void SetUp() override {
    answerLimit = std::chrono::milliseconds(100);
    Start("Login&Game", false);
  }
};

}  // namespace

// The first call of a fresh manager carries packet id 1; one-way calls carry
// 0 and take none; every field is sent, zeros and empty texts included.
TEST_F(GameRequesterTest, RequestBytes) {
  FightUnitInfoMsg noUnits;
  noUnits.set_error(ERR_OK);
  struct Case {
    const char* what;
    std::function<void()> send;
    const char* header;
    const char* body;
  } cases[] = {
      {"GetUserInfo(0)", [&] { proxy->GetUserInfo(0, nullptr, nullptr); }, "0A 04 47 61 6D 65 10 E8 07 18 01", "08 00"},
      {"GetChat(0)", [&] { proxy->GetChat(0); }, "0A 04 47 61 6D 65 10 A5 11 18 00", "08 00"},
      {"SendFriendRequestByName(\"\")", [&] { proxy->SendFriendRequestByName("", nullptr, nullptr); },
       "0A 04 47 61 6D 65 10 EE 07 18 02", "0A 00"},
      {"SaveLog(\"Tab,Show\")", [&] { proxy->SaveLog("Tab,Show"); }, "0A 04 47 61 6D 65 10 A2 11 18 00",
       "0A 08 54 61 62 2C 53 68 6F 77"},
      {"FightRequest(1, 101, -1, no units)", [&] { proxy->FightRequest(1, 101, -1, noUnits, nullptr, nullptr); },
       "0A 04 47 61 6D 65 10 F6 07 18 03", "08 01 10 65 18 FF FF FF FF FF FF FF FF FF 01 22 02 08 00"},
      {"UpgradeEquip(300, false)", [&] { proxy->UpgradeEquip(300, false, nullptr, nullptr); },
       "0A 04 47 61 6D 65 10 EC 08 18 04", "08 AC 02 10 00"},
      {"LootMinions(0, 0, 0)", [&] { proxy->LootMinions(0, 0, 0); }, "0A 04 47 61 6D 65 10 82 09 18 00",
       "08 00 10 00 18 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.send();
    const Frames got = Served();
    EXPECT_EQ(HexFrames(got), (std::vector<std::string>{c.header, c.body}));
  }
  // The caller's fighter list is lent, not taken.
  EXPECT_TRUE(noUnits.has_error());
}

// Replies reach the handler only when they parse; a RET reply without its
// value fails its call as one that does not parse (a server always writes
// it, so an empty body is no answer).
TEST_F(GameRequesterTest, Replies) {
  std::vector<std::string> got;
  proxy->GetServerTime(
      0, [&](const int64_t& t) { got.push_back("time " + std::to_string(t)); }, nullptr);
  proxy->DeleteFriend(
      5, [&](const ErrorCodes& c) { got.push_back("code " + std::to_string(c)); }, nullptr);
  proxy->SellPet(
      IdList(), [&](const ErrorCodes& c) { got.push_back("code " + std::to_string(c)); }, nullptr);
  proxy->GetUserInfo(
      0, [&](const UserInfoMsg&) { got.push_back("user"); }, nullptr);
  proxy->GetDungeonInfo(
      0, [&](const DungeonInfoMsg& m) { got.push_back("dungeons " + std::to_string(m.info_size())); }, nullptr);
  for (int i = 0; i < 5; ++i) Served();
  events.clear();

  Answer(Header("Game", 1002, 1), FromHex("08 FF FF FF FF FF FF FF FF FF 01"));
  Answer(Header("Game", 1008, 2), "");  // no value
  // A code that ErrorCodes does not declare reaches the caller as itself,
  // not as ERR_OK, so a failure never reads as success.
  Answer(Header("Game", 1029, 3), FromHex("08 6E"));
  Answer(Header("Game", 1000, 4), "");  // UserInfoMsg lacks its required Error
  Answer(Header("Game", 1017, 5), FromHex("08 00 12 0A 08 01 12 06 08 65 10 00 18 00"));  // a stage lacks TotalPlayed
  EXPECT_EQ(got, (std::vector<std::string>{"time -1", "code 110"}));
  // The refused replies failed their calls at once, as time-outs would.
  EXPECT_EQ(events, (std::vector<std::string>{"received reply Game.GetServerTime", "unavailable Game",
                                              "received reply Game.SellPet", "unavailable Game", "unavailable Game"}));
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);

  // Their time-outs then find nothing.
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(events.size(), 5u);
}

// Two calls of one method take consecutive packet ids; answered the other
// way round, each reply reaches its own handler. A time-out handler that
// says false keeps its call waiting past the time-out.
TEST_F(GameRequesterTest, RepliesByPacketId) {
  std::vector<std::string> got;
  manager.ReplyTimeout = 100;
  proxy->GetObjectCount(
      1, [&](const int32_t& n) { got.push_back("first " + std::to_string(n)); }, nullptr);
  proxy->GetObjectCount(
      2, [&](const int32_t& n) { got.push_back("second " + std::to_string(n)); }, [] { return false; });
  const Frames first = Served();
  const Frames second = Served();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0], Header("Game", 1062, 1));
  EXPECT_EQ(second[0], Header("Game", 1062, 2));
  events.clear();

  Answer(Header("Game", 1062, 2), FromHex("08 07"));
  Answer(Header("Game", 1062, 1), FromHex("08 03"));
  EXPECT_EQ(got, (std::vector<std::string>{"second 7", "first 3"}));

  proxy->GetObjectCount(
      3, [&](const int32_t& n) { got.push_back("late " + std::to_string(n)); }, [] { return false; });
  Served();
  clock.Advance(101 * kMs);
  manager.Run();
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 1u);
  Answer(Header("Game", 1062, 3), FromHex("08 05"));
  EXPECT_EQ(got.back(), "late 5");
  EXPECT_EQ(std::count(events.begin(), events.end(), "unavailable Game"), 0);
}

// A call made without a connection goes nowhere and is given up after the
// reply time-out, with the service reported unavailable.
TEST(GameRequesterOffline, CallWithoutConnectionTimesOut) {
  SteppedClock clock;
  NetworkManager manager(clock.AsClock());
  std::vector<std::string> events;
  Requester proxy(nullptr, manager, &events);
  std::vector<std::string> unavailable;
  manager.OnServiceUnavailable([&](const std::string& s) { unavailable.push_back(s); });
  manager.ReplyTimeout = 20;
  bool replied = false;
  proxy.GetBlackList(
      0, [&](const FriendListMsg&) { replied = true; }, nullptr);
  clock.Advance(21 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable, std::vector<std::string>{"Game"});
  EXPECT_FALSE(replied);
  EXPECT_EQ(proxy.GetWaitingCallbackCount(), 0u);
}

// Pushes: every one that parses reaches its handler with the field or its
// default; one whose body does not parse is dropped after its log line.
TEST_F(GameRequesterTest, Pushes) {
  struct Case {
    uint32_t id;
    const char* body;
    std::vector<std::string> expected;
  } cases[] = {
      {1082, "", {"log UpdateValue called from server.", "received push Game.UpdateValue", "UpdateValue 0"}},
      {1082, "08 04", {"log UpdateValue called from server.", "received push Game.UpdateValue", "UpdateValue 4"}},
      {1066,
       "08 2F",
       {"log NotifyKickOff called from server.", "received push Game.NotifyKickOff", "NotifyKickOff 47"}},
      {1066, "08", {"log NotifyKickOff called from server."}},  // truncated
      {1015,
       "",
       {"log FightResult called from server.", "received push Game.FightResult", "FightResult error 0 units 0"}},
      {1015, "0A 00", {"log FightResult called from server."}},  // the record lacks Error
      {1015,
       "0A 0A 08 00 2A 06 08 00 10 01 18 00",
       {"log FightResult called from server.", "received push Game.FightResult", "FightResult error 1 units 1"}},
      {1087, "0A 04 08 01 10 02", {"log AchievmentProgress called from server."}},  // no achReachNum
      {1087,
       "0A 06 08 01 10 02 18 03",
       {"log AchievmentProgress called from server.", "received push Game.AchievmentProgress", "AchievmentProgress 3"}},
      {2219,
       "0A 06 0A 01 61 22 01 62",
       {"log SendJanekoOrderSerialInfo called from server.", "received push Game.SendJanekoOrderSerialInfo",
        "SendJanekoOrderSerialInfo a b"}},
      {2219, "0A 03 0A 01 61", {"log SendJanekoOrderSerialInfo called from server."}},
      {1147, "0A 00", {"log LBSSendNearPlayers called from server."}},  // the list lacks Error
      {1064,
       "0A 00",
       {"log SendOrderSerial called from server.", "received push Game.SendOrderSerial", "SendOrderSerial "}},
      {1118,
       "0A 02 6F 6B",
       {"log AlipayCompete called from server.", "received push Game.AlipayCompete", "AlipayCompete ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.body);
    events.clear();
    Answer(Header("Game", c.id, 0), FromHex(c.body));
    PumpUntil(
        manager, [] { return false; }, std::chrono::milliseconds(2));
    EXPECT_EQ(events, c.expected);
  }
}

// A push whose packet id happens to be that of a waiting call goes to the
// push handler; the call keeps waiting for its own reply.
TEST_F(GameRequesterTest, PushWithAWaitingCallsPacketId) {
  int replies = 0;
  proxy->GetFormation(
      0, [&](const FormationMsg&) { ++replies; }, nullptr);
  Served();
  events.clear();
  Answer(Header("Game", 1082, 1), FromHex("08 01"));
  EXPECT_EQ(events.back(), "UpdateValue 1");
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 1u);
  Answer(Header("Game", 1022, 1), FromHex("08 00"));
  EXPECT_EQ(replies, 1);
}

namespace {

using Provider = StubProxy<GameService>;

// The provider on a bound ROUTER, a raw DEALER playing the client.
class GameProviderTest : public ::testing::Test {
protected:
  void SetUp() override {
    server.OnPeerConnected([this](const std::string&, Connection* connection) {
      if (connection) provider = std::make_unique<Provider>(connection, server, world);
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
    client.Connect(server.GetSocket("Game")->GetLastEndpoint());
    // The server learns the peer from its first message.
    client.Send({Header("Game", 2213, 0), FromHex("08 00")});
    ASSERT_TRUE(PumpUntil(server, [&] { return provider && !provider->OneWayCalls().empty(); }));
  }
  void TearDown() override { provider.reset(); }

  // The client's next message, or nothing within a short while.
  Frames Received(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
    Frames got;
    PumpUntil(
        server,
        [&] {
          got = client.Receive(std::chrono::milliseconds(0));
          return !got.empty();
        },
        wait);
    return got;
  }

  SteppedClock clock;
  NetworkManager server{clock.AsClock()};
  FixtureWorld world;
  std::unique_ptr<Provider> provider;
  RawPeer client{ZMQ_DEALER};
};

}  // namespace

// Answers carry the request's header unchanged; a zero result is still
// written; a request that does not parse, or that names a push, gets none.
TEST_F(GameProviderTest, Answers) {
  const std::string header = Header("Game", 1062, 77);  // GetObjectCount
  client.Send({header, FromHex("08 01")});
  Frames got = Received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], header);
  EXPECT_EQ(Hex(got[1]), "08 00");

  // Two requests of one call differ only in the packet id of the answer.
  client.Send({Header("Game", 1002, 8), FromHex("08 00")});
  client.Send({Header("Game", 1002, 9), FromHex("08 00")});
  const Frames first = Received();
  const Frames second = Received();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0], Header("Game", 1002, 8));
  EXPECT_EQ(second[0], Header("Game", 1002, 9));
  EXPECT_EQ(first[1], second[1]);

  client.Send({Header("Game", 1014, 10), FromHex("22 08 08 00 12 04 08 01 10 09")});  // a unit lacks Position
  client.Send({Header("Game", 1015, 11), ""});                                        // a push number
  EXPECT_TRUE(Received(std::chrono::milliseconds(50)).empty());
}

// The push frames: header with PacketId 0 present, the field present even
// when 0 or empty; the caller's message stays the caller's.
TEST_F(GameProviderTest, PushBytes) {
  std::vector<std::string> sends;
  std::vector<std::string> log;
  server.RegisterSendCallback([&](bool reply, const char* service, const char* method) {
    sends.push_back(std::string(reply ? "call " : "push ") + service + " " + method);
  });
  server.RegisterLogger([&](const char* text) { log.push_back(text); });

  BattleMsg battle;
  battle.set_error(ERR_OK);
  OrderSerialInfo order;
  order.set_orderid("a");
  order.set_userguid("b");
  struct Case {
    const char* what;
    std::function<void()> push;
    const char* header;
    const char* body;
  } cases[] = {
      {"FightResult", [&] { provider->FightResult(battle); }, "0A 04 47 61 6D 65 10 F7 07 18 00", "0A 02 08 00"},
      {"NotifyKickOff", [&] { provider->NotifyKickOff(0); }, "0A 04 47 61 6D 65 10 AA 08 18 00", "08 00"},
      {"UpdateValue", [&] { provider->UpdateValue(MASK_BAG_INFO); }, "0A 04 47 61 6D 65 10 BA 08 18 00", "08 04"},
      {"SendOrderSerial", [&] { provider->SendOrderSerial(""); }, "0A 04 47 61 6D 65 10 A8 08 18 00", "0A 00"},
      {"SendJanekoOrderSerialInfo", [&] { provider->SendJanekoOrderSerialInfo(order); },
       "0A 04 47 61 6D 65 10 AB 11 18 00", "0A 06 0A 01 61 22 01 62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.push();
    const Frames got = Received();
    EXPECT_EQ(HexFrames(got), (std::vector<std::string>{c.header, c.body}));
    EXPECT_EQ(sends.back(), std::string("push Game ") + c.what);
    EXPECT_EQ(log.back(), std::string(c.what) + " called.");
  }
  EXPECT_TRUE(battle.has_error());
  EXPECT_EQ(order.orderid(), "a");

  // The same record twice: two identical pushes.
  provider->FightResult(battle);
  provider->FightResult(battle);
  const Frames one = Received();
  const Frames two = Received();
  EXPECT_EQ(one, two);
}
