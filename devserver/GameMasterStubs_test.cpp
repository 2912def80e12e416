// The GameMaster stubs end to end over real loopback sockets: an operator
// tool's requester and a server's skeleton in one manager, calls answered
// with their records, pushes reaching the tool's operations, and records
// with required fields that must be complete to travel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "GameMasterQuonServiceProvider.h"
#include "GameMasterQuonServiceRequester.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace nettest;
using namespace DataContract;

namespace {

// The operator tool's side: every push written down.
class OperatorToolPushes : public GameMasterQuonServiceRequester {
public:
  void HandleGetActivityData(const uint32_t& u1, const uint32_t& u2, const std::string& s1,
                             const std::string& s2) override {
    pushes.push_back("HandleGetActivityData " + std::to_string(u1) + " " + std::to_string(u2) + " " + s1 + " " + s2);
  }
  void HandleGetData(const DBPlayerMessage& msg) override {
    pushes.push_back("HandleGetData vip " + std::to_string(msg.vip()) + " has error " +
                     std::to_string(msg.has_error()));
  }
  void HandleExecuteCmdCallBack(const std::string& from, const std::string& commandTxt, const std::string& status,
                                const std::string& serverName, const StringArray& parameters) override {
    pushes.push_back("HandleExecuteCmdCallBack " + from + " " + commandTxt + " " + status + " " + serverName + " " +
                     std::to_string(parameters.items_size()));
  }
  void AccountUnavailable(const std::string& filter) override { pushes.push_back("AccountUnavailable " + filter); }
  void HandleGetFilterKeyWorldList(const GMStringArrayMessage& msg) override {
    pushes.push_back("HandleGetFilterKeyWorldList " + std::to_string(msg.item_size()));
  }
  void HandleGetShutupList(const GMStringArrayMessage& msg) override {
    pushes.push_back("HandleGetShutupList " + std::to_string(msg.item_size()));
  }
  void HandleAddCDKeyFinished(const std::string& filter) override {
    pushes.push_back("HandleAddCDKeyFinished " + filter);
  }

  std::vector<std::string> pushes;
};
using OperatorTool = StubProxy<OperatorToolPushes>;

GMOperationMessage Result(ErrorCodes code) {
  GMOperationMessage m;
  m.set_error(code);
  return m;
}

// The server's side: the operations the tests call answer from what they
// received; the rest answer ERR_UNKNOWN.
class OperatorOperations : public GameMasterQuonServiceProvider {
public:
  std::vector<std::string> calls;

  DBPlayerMessage GetData(const std::string& type, const std::string& key) override {
    calls.push_back("GetData " + type + " " + key);
    DBPlayerMessage m;
    m.set_error(ERR_OK);
    m.set_dungeonprogress("1-3");
    m.set_evotimes(2);
    m.set_pvprank(40);
    m.set_vip(3);
    return m;
  }
  GMOperationMessage SetGMUserInfo(const std::string& key, const GMUserInfo& userInfo) override {
    calls.push_back("SetGMUserInfo " + key + " " + userInfo.username() + " " + std::to_string(userInfo.has_username()));
    return Result(ERR_OK);
  }
  GMOperationMessage AddExp(const uint64_t& playerID, const uint32_t& count) override {
    calls.push_back("AddExp " + std::to_string(playerID) + " " + std::to_string(count));
    return Result(ERR_OK);
  }
  GMOperationMessage AddPet(const uint64_t& playerID, const uint32_t& petID) override {
    calls.push_back("AddPet " + std::to_string(playerID) + " " + std::to_string(petID));
    return Result(ERR_OK);
  }
  GMOperationMessage AddPet(const uint64_t& playerID, const uint32_t& petID, const uint32_t& petLevel) override {
    calls.push_back("AddPet " + std::to_string(playerID) + " " + std::to_string(petID) + " level " +
                    std::to_string(petLevel));
    return Result(ERR_OK);
  }
  GMOperationMessage ShutupPlayer(const uint32_t& playerId, const uint32_t& timeHour) override {
    calls.push_back("ShutupPlayer " + std::to_string(playerId) + " " + std::to_string(timeHour));
    return Result(ERR_NO_ACCESS);
  }
  ServerList GetServerList(const std::string& placeHolder) override {
    calls.push_back("GetServerList [" + placeHolder + "]");
    ServerList list;
    list.set_version("1.0");
    return list;
  }
  DBPlayerNameAndIdArray GetPlayers(const uint32_t& flag, const StringArray& content) override {
    calls.push_back("GetPlayers " + std::to_string(flag) + " " + std::to_string(content.items_size()));
    DBPlayerNameAndIdArray a;
    a.set_error(ERR_OK);
    return a;
  }
  // Answers without its required Error: must not go out.
  GMOperationMessage Hi(const uint32_t&) override {
    calls.push_back("Hi");
    return GMOperationMessage();
  }

#define GM_UNUSED(name, ...) \
  GMOperationMessage name(__VA_ARGS__) override { return Result(ERR_UNKNOWN); }
  GM_UNUSED(AddGMUserInfo, const std::string&, const GMUserInfo&)
  GM_UNUSED(RemoveGMUser, const std::string&)
  GM_UNUSED(ChangePassword, const std::string&, const std::string&, const std::string&)
  GM_UNUSED(FreezeGMUser, const std::string&)
  GM_UNUSED(UnFreezeGMUser, const std::string&)
  GM_UNUSED(Announce, const std::string&)
  GM_UNUSED(SendCycledAnnounce, const std::string&, const std::string&, const uint32_t&, const std::string&)
  GM_UNUSED(SendEmail, const uint64_t&, const std::string&, const std::string&)
  GM_UNUSED(SendBroadcastEmail, const std::string&, const std::string&)
  GM_UNUSED(AddMoney, const uint64_t&, const uint32_t&)
  GM_UNUSED(AddHeart, const uint64_t&, const uint32_t&)
  GM_UNUSED(AddDiamond, const uint64_t&, const uint32_t&)
  GM_UNUSED(AddActionPoint, const uint64_t&, const uint32_t&)
  GM_UNUSED(AddItem, const uint64_t&, const uint32_t&, const uint32_t&)
  GM_UNUSED(GetFilterKeyWorldList, const uint32_t&)
  GM_UNUSED(GetShutupList, const uint32_t&)
  GM_UNUSED(RemoveAnnounce, const uint32_t&)
  GM_UNUSED(RemoveTimingGMCommand, const uint32_t&)
  GM_UNUSED(StopChat, const uint64_t&)
  GM_UNUSED(BanAccount, const uint64_t&)
  GM_UNUSED(DecMoney, const uint64_t&, const uint32_t&)
  GM_UNUSED(DecDiamond, const uint64_t&, const uint32_t&)
  GM_UNUSED(DecActionPoint, const uint64_t&, const uint32_t&)
  GM_UNUSED(DecExp, const uint64_t&, const uint32_t&)
  GM_UNUSED(DecPet, const uint64_t&, const uint32_t&)
  GM_UNUSED(DecItem, const uint64_t&, const uint32_t&, const uint32_t&)
  GM_UNUSED(KickOff, const uint64_t&)
  GM_UNUSED(Seize, const uint64_t&, const uint32_t&)
  GM_UNUSED(SimulateCharge, const uint64_t&, const uint32_t&, const uint32_t&, const uint32_t&, const std::string&)
  GM_UNUSED(AddFilter, const std::string&)
  GM_UNUSED(SendBathCommand, const GMCommand&)
  GM_UNUSED(RemoveFilter, const std::string&)
  GM_UNUSED(SetPVPRank, const uint64_t&, const uint32_t&)
  GM_UNUSED(ResetWorldBossPlayer, const uint64_t&)
  GM_UNUSED(ResetWorldBossStatus, const uint32_t&)
  GM_UNUSED(SetServerStatus, const std::string&, const uint32_t&)
  GM_UNUSED(GetActivity, const uint32_t&)
  GM_UNUSED(SetActivity, const uint32_t&, const std::string&)
  GM_UNUSED(AddActivity, const uint32_t&, const StringArray&)
  GM_UNUSED(AddCdKey, const std::string&, const std::string&, const uint32_t&, const uint32_t&, const std::string&,
            const std::string&, const std::string&, const std::string&)
#undef GM_UNUSED

  GMUserInfoMessage GetGMUserInfo(const std::string&) override { return UserReply(); }
  GMUserInfoMessage Login(const std::string&, const std::string&, const std::string&) override { return UserReply(); }
  GMUserInfoMessage Logout(const std::string&) override { return UserReply(); }
  GMUserInfoArray GetGMUserArray(const uint32_t&) override { return WithError<GMUserInfoArray>(); }
  GMCycledAnnounceArray GetCycledAnnounceArray(const uint32_t&) override { return WithError<GMCycledAnnounceArray>(); }
  GMCommandArray GetTimingGMCommandArray(const uint32_t&) override { return WithError<GMCommandArray>(); }
  GMVersionList GetServerVersionList(const std::string&) override { return GMVersionList(); }
  CurrencyWatcherItemArray GetCurrencyWatcherInfo(const uint64_t&) override {
    return WithError<CurrencyWatcherItemArray>();
  }
  GMGetPetAndItemArray GetPetAndItemInfo(const uint32_t&) override { return WithError<GMGetPetAndItemArray>(); }

private:
  static GMUserInfoMessage UserReply() { return WithError<GMUserInfoMessage>(); }
  template <class M>
  static M WithError() {
    M m;
    m.set_error(ERR_UNKNOWN);
    return m;
  }
};
using OperatorServer = StubProxy<OperatorOperations>;

class GameMasterRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    net.RegisterLogger([this](const char* text) { log.push_back(text); });
    net.OnServiceUnavailable([this](const std::string& service) { unavailable.push_back(service); });
    net.OnPeerConnected([this](const std::string& name, Connection* connection) {
      if (name == "GameMasterServer")
        server = std::make_unique<OperatorServer>(connection, net);
      else
        tool = std::make_unique<OperatorTool>(connection, net);
    });
    net.Bind("GameMasterServer", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
    net.Connect("GameMaster", net.GetSocket("GameMasterServer")->GetLastEndpoint(), ZMQ_DEALER, false, "");
    ASSERT_NE(tool, nullptr);
  }

  void TearDown() override {
    server.reset();
    tool.reset();
    net.Disconnect("GameMaster");
    net.Disconnect("GameMasterServer");
  }

  void Await(int count) {
    ASSERT_TRUE(PumpUntil(net, [&] { return replies >= count; }));
  }

  std::function<void(const GMOperationMessage&)> Code(int* into) {
    return [this, into](const GMOperationMessage& reply) {
      *into = reply.error();
      ++replies;
    };
  }

  SteppedClock clock;
  NetworkManager net{clock.AsClock()};
  std::unique_ptr<OperatorTool> tool;
  std::unique_ptr<OperatorServer> server;
  std::vector<std::string> log;
  std::vector<std::string> unavailable;
  int replies = 0;
};

TEST_F(GameMasterRoundTrip, CallsAreAnsweredWithTheirRecords) {
  int addExp = -1, addPet = -1, addPetLevel = -1, shutup = -1;
  DBPlayerMessage player;
  std::string version = "unset";
  tool->AddExp(5, 100, Code(&addExp), nullptr);
  tool->AddPet(5, 50001, Code(&addPet), nullptr);
  tool->AddPet(5, 50001, 30, Code(&addPetLevel), nullptr);
  tool->ShutupPlayer(7, 24, Code(&shutup), nullptr);
  tool->GetData(
      "id", "5",
      [&](const DBPlayerMessage& reply) {
        player = reply;
        ++replies;
      },
      nullptr);
  tool->GetServerList(
      "",
      [&](const ServerList& reply) {
        version = reply.version();
        ++replies;
      },
      nullptr);
  Await(6);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->calls, (std::vector<std::string>{"AddExp 5 100", "AddPet 5 50001", "AddPet 5 50001 level 30",
                                                     "ShutupPlayer 7 24", "GetData id 5", "GetServerList []"}));
  EXPECT_EQ(addExp, ERR_OK);
  EXPECT_EQ(addPet, ERR_OK);
  EXPECT_EQ(addPetLevel, ERR_OK);
  EXPECT_EQ(shutup, ERR_NO_ACCESS);
  EXPECT_EQ(player.vip(), 3u);
  EXPECT_EQ(player.dungeonprogress(), "1-3");
  EXPECT_EQ(version, "1.0");
  EXPECT_EQ(tool->GetWaitingCallbackCount(), 0u);
  EXPECT_EQ(log.front(), "AddExp called.");
  EXPECT_EQ(log.back(), "GetServerList called from client.");
}

TEST_F(GameMasterRoundTrip, PushesReachTheToolsOperations) {
  // The server is made when the tool's first message arrives.
  tool->GetPlayers(
      1, StringArray(), [](const DBPlayerNameAndIdArray&) {}, nullptr);
  ASSERT_TRUE(PumpUntil(net, [&] { return server != nullptr; }));

  DBPlayerMessage player;
  player.set_error(ERR_OK);
  player.set_dungeonprogress("");
  player.set_evotimes(0);
  player.set_pvprank(0);
  player.set_vip(9);
  StringArray parameters;
  parameters.add_items("a");
  GMStringArrayMessage words;
  words.set_error(ERR_OK);
  words.add_item("w");
  server->HandleGetActivityData(1, 2, "a", "b");
  server->HandleGetData(player);
  server->HandleExecuteCmdCallBack("gm", "kick 5", "done", "Loopback", parameters);
  server->AccountUnavailable("op");
  server->HandleGetFilterKeyWorldList(words);
  server->HandleGetShutupList(GMStringArrayMessage(words));
  server->HandleAddCDKeyFinished("batch-1");
  ASSERT_TRUE(PumpUntil(net, [&] { return tool->pushes.size() >= 7; }));
  EXPECT_EQ(tool->pushes, (std::vector<std::string>{"HandleGetActivityData 1 2 a b", "HandleGetData vip 9 has error 1",
                                                    "HandleExecuteCmdCallBack gm kick 5 done Loopback 1",
                                                    "AccountUnavailable op", "HandleGetFilterKeyWorldList 1",
                                                    "HandleGetShutupList 1", "HandleAddCDKeyFinished batch-1"}));
}

// A record that lacks a required field is never serialised: an incomplete
// push is not sent, an incomplete argument is not sent and its call ends by
// the time-out, an incomplete answer is not sent either.
TEST_F(GameMasterRoundTrip, IncompleteRecordsDoNotTravel) {
  int set = -1, hi = -1;
  GMUserInfo partial;
  partial.set_username("op");
  tool->SetGMUserInfo("k", partial, Code(&set), nullptr);
  tool->Hi(0, Code(&hi), nullptr);
  ASSERT_TRUE(PumpUntil(net, [&] { return server != nullptr && !server->calls.empty(); }));
  EXPECT_EQ(server->calls, std::vector<std::string>{"Hi"});

  DBPlayerMessage noError;
  noError.set_vip(1);
  server->HandleGetData(noError);
  server->HandleAddCDKeyFinished("after");
  ASSERT_TRUE(PumpUntil(net, [&] { return !tool->pushes.empty(); }));
  EXPECT_EQ(tool->pushes, std::vector<std::string>{"HandleAddCDKeyFinished after"});

  clock.Advance(10001 * kMs);
  net.Run();
  EXPECT_EQ(unavailable, (std::vector<std::string>{"GameMaster", "GameMaster"}));
  EXPECT_EQ(set, -1);
  EXPECT_EQ(hi, -1);
}

// The skeleton against a DEALER played by hand: the call numbers it
// answers, the header it answers under, the frames of a push.
TEST(GameMasterSkeletonWire, AnswersCallsAndFramesPushes) {
  NetworkManager net;
  std::unique_ptr<OperatorServer> server;
  net.OnPeerConnected(
      [&](const std::string&, Connection* connection) { server = std::make_unique<OperatorServer>(connection, net); });
  net.Bind("GameMasterServer", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
  RawPeer dealer(ZMQ_DEALER);
  dealer.Connect(net.GetSocket("GameMasterServer")->GetLastEndpoint());
  auto receive = [&] {
    Frames got;
    PumpUntil(net, [&] { return !(got = dealer.Receive(std::chrono::milliseconds(1))).empty(); });
    return got;
  };

  // 10063 lies among the push numbers but is a call.
  dealer.Send({Header("GameMaster", 10063, 7), std::string("\x08\x01\x12\x00", 4)});
  Frames got = receive();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Header("GameMaster", 10063, 7));
  EXPECT_EQ(got[1], std::string("\x10\x00", 2));  // DBPlayerNameAndIdArray: Error = 2

  // A call without its record gets the record's default; a push number
  // is no call and gets nothing.
  dealer.Send({Header("GameMaster", 10064, 8), std::string("\x0A\x00", 2)});
  dealer.Send({Header("GameMaster", 10002, 9), std::string("\x0A\x01\x6B", 3)});
  got = receive();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Header("GameMaster", 10002, 9));
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->calls, (std::vector<std::string>{"GetPlayers 1 0", "SetGMUserInfo k  0"}));

  server->HandleAddCDKeyFinished("x");
  got = receive();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Header("GameMaster", 10064, 0));  // packet id 0, present
  EXPECT_EQ(got[1], std::string("\x0A\x01\x78", 3));
  server.reset();
}

}  // namespace
