// The loopback server against the generated requesters and against raw
// DEALER peers, over real loopback sockets; client and server are pumped by
// turns on the test's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChatQuonServiceProvider.h"
#include "ChatQuonServiceRequester.h"
#include "DevServer.h"
#include "DirectoryQuonServiceRequester.h"
#include "FightQuonServiceProvider.h"
#include "GameResponder.h"
#include "GameService.h"
#include "LoginQuonServiceRequester.h"
#include "NetTestSupport.h"
#include "ProxyBase.h"
#include "RecordingGameRequester.h"

using namespace nettest;
using namespace DataContract;

namespace {

bool PumpBoth(NetworkManager& client, DevServer& server, const std::function<bool()>& done) {
  return PumpUntil(client, [&] {
    server.Poll();
    return done();
  });
}

class ClientProxy : public ProxyBase, public DirectoryQuonServiceRequester, public ChatQuonServiceRequester {
public:
  ClientProxy(Connection* connection, NetworkManager& manager) : ProxyBase(connection, manager) {
    DirectoryQuonServiceRequester::Init();
    ChatQuonServiceRequester::Init();
  }
  void OnDisconnected() override {}
  void Broadcast(const int64_t&, const std::string& from, const std::string& str) override {
    lines.push_back(from + ": " + str);
  }
  void BatchBroadcast(const ChatHistory&) override {}
  void SpeakFrom(const int64_t&, const std::string&, const std::string&, const std::string&) override {}
  std::vector<std::string> lines;
};

}  // namespace

TEST(DevServer, AnswersTheDirectoryQuestions) {
  DevServer server;
  std::vector<std::string> serverLog;
  server.GetManager().RegisterLogger([&](const char* text) { serverLog.push_back(text); });
  NetworkManager client;
  client.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  ClientProxy proxy(client.GetSocket("Directory")->GetConnection(), client);

  std::string version;
  std::vector<uint64_t> numbers;
  ServerList list;
  int answers = 0;
  proxy.GetVersion(
      "1.0.0",
      [&](const std::string& v) {
        version = v;
        ++answers;
      },
      nullptr);
  proxy.GetUniqueNumber(
      0,
      [&](const uint64_t& n) {
        numbers.push_back(n);
        ++answers;
      },
      nullptr);
  proxy.GetUniqueNumber(
      0,
      [&](const uint64_t& n) {
        numbers.push_back(n);
        ++answers;
      },
      nullptr);
  proxy.GetServerList(
      "1.0.0",
      [&](const ServerList& l) {
        list = l;
        ++answers;
      },
      nullptr);
  proxy.SendMessage("device-id  (3)");
  ASSERT_TRUE(PumpBoth(client, server, [&] { return answers == 4 && !server.Reports().empty(); }));

  EXPECT_EQ(version, "1.0.0;1");
  EXPECT_EQ(numbers, (std::vector<uint64_t>{100000001, 100000002}));
  ASSERT_EQ(list.servers_size(), 1);
  EXPECT_EQ(list.servers(0).name(), "Loopback");
  EXPECT_EQ(list.servers(0).address(), server.GameEndpoint());
  EXPECT_EQ(list.servers(0).state(), SS_RECOMMEND);
  EXPECT_EQ(list.servers(0).serverid(), 1);
  EXPECT_EQ(server.Reports(), std::vector<std::string>{"device-id  (3)"});
  EXPECT_EQ(server.DirectoryPeers(), 1u);
  // The one-way invoker answers nothing and logs nothing; logs carry names only.
  EXPECT_EQ(serverLog,
            (std::vector<std::string>{"GetVersion called from client.", "GetUniqueNumber called from client.",
                                      "GetUniqueNumber called from client.", "GetServerList called from client."}));
  // The call log has numbers, one-way calls included, in arrival order.
  EXPECT_EQ(server.Calls(), (std::vector<std::string>{"Directory 4002", "Directory 4001", "Directory 4001",
                                                      "Directory 4000", "Directory 4003"}));
}

TEST(DevServer, TheServerListCarriesTheWorldsServerStateAndAnnouncement) {
  DevServer::Options options;
  options.world.serverState = SS_MAINTAIN;
  options.world.announcementUrl = "http://127.0.0.1/notice.html";
  DevServer server(options);
  NetworkManager client;
  client.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  ClientProxy proxy(client.GetSocket("Directory")->GetConnection(), client);
  ServerList list;
  bool answered = false;
  proxy.GetServerList(
      "1.0.0",
      [&](const ServerList& l) {
        list = l;
        answered = true;
      },
      nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return answered; }));
  ASSERT_EQ(list.servers_size(), 2);
  EXPECT_EQ(list.servers(0).state(), SS_MAINTAIN);
  EXPECT_EQ(list.servers(1).name(), "Announcement");
  EXPECT_EQ(list.servers(1).address(), "http://127.0.0.1/notice.html");
}

// The answer's header is the request's, serialised again unchanged (fields
// the server does not know included); a request whose argument does not
// parse gets no answer.
TEST(DevServer, AnswersUnderTheRequestHeader) {
  DevServer server;
  RawPeer dealer(ZMQ_DEALER);
  dealer.Connect(server.DirectoryEndpoint());
  ServiceDesc header;
  header.set_servicename("Directory");
  header.set_id(4002);
  header.set_packetid(77);
  header.GetReflection()->MutableUnknownFields(&header)->AddVarint(9, 5);
  const std::string headerBytes = header.SerializeAsString();
  __RPC_Directory_GetVersion_ARG_string_str__ arg;
  arg.set_str("");

  dealer.Send({Header("Directory", 4002, 76), "\xff"});
  dealer.Send({headerBytes, arg.SerializeAsString()});
  Frames got;
  PumpUntil(server.GetManager(), [&] { return !(got = dealer.Receive(std::chrono::milliseconds(1))).empty(); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], headerBytes);
  __RPC_Directory_GetVersion_RET_string__ ret;
  ASSERT_TRUE(ret.ParseFromString(got[1]));
  EXPECT_EQ(ret.returnvalue(), "1.0.0;1");
  EXPECT_TRUE(dealer.Receive(std::chrono::milliseconds(20)).empty());
  // Both reached the log, the unreadable one too.
  EXPECT_EQ(server.Calls(), (std::vector<std::string>{"Directory 4002", "Directory 4002"}));
}

// A world line spoken on the scrambled game connection comes back to the
// speaker as a Broadcast push.
TEST(DevServer, ChatOverTheScrambledGameConnection) {
  DevServer server;
  NetworkManager client;
  client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  ClientProxy proxy(client.GetSocket("Login&Game")->GetConnection(), client);
  proxy.Speak("hello");
  ASSERT_TRUE(PumpBoth(client, server, [&] { return !proxy.lines.empty(); }));
  EXPECT_EQ(proxy.lines, std::vector<std::string>{"Loopback: hello"});
  EXPECT_EQ(server.GamePeers(), 1u);
}

namespace {

// The client's game-server proxy: Login, Game and Chat on one connection.
class GameServerProxy : public ProxyBase,
                        public LoginQuonServiceRequester,
                        public RecordingGameRequester,
                        public ChatQuonServiceRequester {
public:
  GameServerProxy(Connection* connection, NetworkManager& manager) : ProxyBase(connection, manager) {
    LoginQuonServiceRequester::Init();
    GameQuonServiceRequester::Init();
    ChatQuonServiceRequester::Init();
  }
  void OnDisconnected() override {}
  void Broadcast(const int64_t&, const std::string& from, const std::string& str) override {
    events.push_back("Broadcast " + from + ": " + str);
  }
  void BatchBroadcast(const ChatHistory&) override {}
  void SpeakFrom(const int64_t&, const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace

// The game socket serves the three services of the client's "Login&Game"
// connection: a device login, the user's info, a world line and a push.
TEST(DevServer, GameSocketServesLoginGameAndChat) {
  DevServer server;
  NetworkManager client;
  client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  GameServerProxy proxy(client.GetSocket("Login&Game")->GetConnection(), client);

  std::vector<ErrorCodes> logins;
  UserInfoMsg info;
  bool gotInfo = false;
  proxy.LoginByMac(
      "device-7", 1, [&](const ErrorCodes& e) { logins.push_back(e); }, nullptr);
  proxy.NewUserByMac(
      "device-7", 1, [&](const ErrorCodes& e) { logins.push_back(e); }, nullptr);
  proxy.LoginByMac(
      "device-7", 1, [&](const ErrorCodes& e) { logins.push_back(e); }, nullptr);
  proxy.GetUserInfo(
      0,
      [&](const UserInfoMsg& m) {
        info = m;
        gotInfo = true;
      },
      nullptr);
  proxy.Speak("hi");
  ASSERT_TRUE(PumpBoth(client, server, [&] { return logins.size() == 3 && gotInfo && !proxy.events.empty(); }));

  ASSERT_EQ(logins.size(), 3u);
  EXPECT_NE(logins[0], ERR_OK);  // no account for the device yet
  EXPECT_EQ(logins[1], ERR_OK);
  EXPECT_EQ(logins[2], ERR_OK);
  EXPECT_EQ(info.error(), ERR_OK);
  EXPECT_EQ(info.info().heroinfo().id(), server.GetFixture().user.heroinfo().id());
  EXPECT_EQ(proxy.events, std::vector<std::string>{"Broadcast Loopback: hi"});

  ASSERT_NE(server.GamePeer(0), nullptr);
  EXPECT_EQ(server.GamePeer(1), nullptr);
  server.GamePeer(0)->NotifyKickOff(1);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return proxy.events.size() == 2; }));
  EXPECT_EQ(proxy.events.back(), "NotifyKickOff 1");
}

// An account the Login accounts hold without a character has no user info
// until it creates one; creating a second time is refused.
TEST(DevServer, NewAccountCreatesItsCharacter) {
  DevServer server;
  server.GetAccounts().AddChannelSession("sv-new", "session-1");
  server.GetAccounts().MarkWithoutCharacter("channel:sv-new");
  NetworkManager client;
  client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  GameServerProxy proxy(client.GetSocket("Login&Game")->GetConnection(), client);

  std::vector<std::string> got;
  auto user = [&](const char* what) {
    return [&got, what](const UserInfoMsg& m) {
      got.push_back(std::string(what) + " " + std::to_string(m.error()) + " " + m.info().heroinfo().name());
    };
  };
  proxy.CreateNewCharacter(1, "Early", user("create"), nullptr);  // before any login
  proxy.LoginSVBySid(
      "sv-new", "session-1", 1, [&](const ErrorCodes& e) { got.push_back("login " + std::to_string(e)); }, nullptr);
  proxy.GetUserInfo(0, user("info"), nullptr);
  proxy.CreateNewCharacter(1001, "Ann", user("create"), nullptr);
  proxy.CreateNewCharacter(1001, "Bob", user("create"), nullptr);
  proxy.GetUserInfo(0, user("info"), nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return got.size() == 6; }));

  const std::string fixtureName = FixtureWorld().user.heroinfo().name();
  EXPECT_EQ(got, (std::vector<std::string>{"create 5 " + fixtureName, "login 0", "info 7 " + fixtureName,
                                           "create 0 Ann", "create 6 Ann", "info 0 Ann"}));
}

namespace {

// A provider whose answers test the skeleton's own rules.
class OddFight : public FightQuonServiceProvider {
public:
  BattleMsg Fight(const BattleFieldInfoMsg&) override { return BattleMsg(); }  // lacks Error
  ErrorCodes Hi(const int32_t&) override { return static_cast<ErrorCodes>(1000011); }
};
using OddFightProxy = StubProxy<OddFight>;

}  // namespace

// A result lacking a required field is not sent (protobuf would abort on
// it); an ErrorCodes number the enum does not declare still travels as
// itself.
TEST(ProviderSkeleton, IncompleteResultsAndUndeclaredCodes) {
  NetworkManager manager;
  std::vector<std::unique_ptr<OddFightProxy>> proxies;
  std::vector<std::string> log;
  manager.OnPeerConnected([&](const std::string&, Connection* c) {
    if (c) proxies.push_back(std::make_unique<OddFightProxy>(c, manager));
  });
  manager.RegisterLogger([&](const char* text) { log.push_back(text); });
  manager.Bind("Fight", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
  RawPeer dealer(ZMQ_DEALER);
  dealer.Connect(manager.GetSocket("Fight")->GetLastEndpoint());

  __RPC_Fight_Fight_ARG_BattleFieldInfoMsg_info__ fight;
  fight.mutable_info()->set_error(ERR_OK);
  dealer.Send({Header("Fight", 6000, 1), fight.SerializeAsString()});
  dealer.Send({Header("Fight", 6001, 2), std::string("\x08\x00", 2)});
  Frames got;
  PumpUntil(manager, [&] { return !(got = dealer.Receive(std::chrono::milliseconds(1))).empty(); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Header("Fight", 6001, 2));
  EXPECT_EQ(got[1], std::string("\x08\xCB\x84\x3D", 4));
  EXPECT_EQ(
      log, (std::vector<std::string>{"Fight answer not sent: a required field is missing.", "Hi called from client."}));
  proxies.clear();
}

namespace {

class ChatListener : public ChatQuonServiceProvider {
public:
  void Speak(const std::string&) override { ++spoken; }
  void SendByUserName(const std::string&, const std::string&) override {}
  void SendByUUID(const uint64_t&, const std::string&) override {}
  int spoken = 0;
};
using ChatPusher = StubProxy<ChatListener>;

}  // namespace

// A push sender lends the caller's record to the wrapper (not copied, not
// taken over) and sends nothing when the record lacks a required field.
TEST(ProviderSkeleton, PushSendersLendAndCheckTheirRecords) {
  NetworkManager manager;
  std::unique_ptr<ChatPusher> pusher;
  manager.OnPeerConnected([&](const std::string&, Connection* c) {
    if (c) pusher = std::make_unique<ChatPusher>(c, manager);
  });
  manager.Bind("Chat", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
  RawPeer dealer(ZMQ_DEALER);
  dealer.Connect(manager.GetSocket("Chat")->GetLastEndpoint());
  dealer.Send({Header("Chat", 3000, 0), std::string("\x0A\x00", 2)});
  ASSERT_TRUE(PumpUntil(manager, [&] { return pusher && pusher->spoken == 1; }));

  // A push travels like a one-way call: the send hook (flag false) before
  // the send, " called." after it.
  std::vector<std::string> events;
  manager.RegisterSendCallback([&](bool reply, const char* service, const char* method) {
    events.push_back(std::string("send ") + (reply ? "call " : "one-way ") + service + "." + method);
  });
  manager.RegisterLogger([&](const char* text) { events.push_back(std::string("log ") + text); });

  auto history = std::make_unique<ChatHistory>();
  SpeakItem* item = history->add_items();
  item->set_id(1);
  item->set_time(2);
  item->set_from("a");
  pusher->BatchBroadcast(*history);  // Content missing: not sent
  EXPECT_TRUE(dealer.Receive(std::chrono::milliseconds(30)).empty());
  EXPECT_EQ(events, std::vector<std::string>{"log BatchBroadcast not sent: a required field is missing."});
  events.clear();
  item->set_content("b");
  pusher->BatchBroadcast(*history);
  EXPECT_EQ(events, (std::vector<std::string>{"send one-way Chat.BatchBroadcast", "log BatchBroadcast called."}));
  const Frames got = dealer.Receive();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Header("Chat", 3002, 0));
  EXPECT_EQ(got[1], std::string("\x0A\x0C\x0A\x0A\x08\x01\x10\x02\x1A\x01"
                                "a"
                                "\x22\x01"
                                "b",
                                14));
  EXPECT_EQ(history->items(0).content(), "b");
  history.reset();  // still the caller's: a double free would show under ASan
  pusher.reset();
}

// The clock option: the server reads the test's stepped clock, so its server
// time and the client's reply time-outs move together.
TEST(DevServer, RunsOnTheClockItIsGiven) {
  SteppedClock clock;
  DevServer::Options options;
  options.clock = clock.AsClock();
  DevServer server(options);
  NetworkManager client(clock.AsClock());
  client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  GameServerProxy proxy(client.GetSocket("Login&Game")->GetConnection(), client);
  std::vector<int64_t> times;
  proxy.GetServerTime(
      0, [&](const int64_t& t) { times.push_back(t); }, nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return times.size() == 1; }));
  clock.Advance(90 * kSecond);
  proxy.GetServerTime(
      0, [&](const int64_t& t) { times.push_back(t); }, nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return times.size() == 2; }));
  EXPECT_EQ(times, (std::vector<int64_t>{1700000000, 1700000090}));
}

// An override answers one method in the provider's place, on connections
// made before it and after it; one that answers nothing leaves the caller to
// its time-out. The other methods keep the provider's answers.
TEST(DevServer, OverrideAnswersOneMethod) {
  SteppedClock clock;
  DevServer::Options options;
  options.clock = clock.AsClock();
  DevServer server(options);
  server.OverrideAnswer("Directory", 4002, [](const ServiceDesc& request, const std::string& body) {
    __RPC_Directory_GetVersion_ARG_string_str__ asked;
    asked.ParseFromString(body);
    __RPC_Directory_GetVersion_RET_string__ answer;
    answer.set_returnvalue("overridden for " + asked.str());
    return std::vector<std::string>{request.SerializeAsString(), answer.SerializeAsString()};
  });
  NetworkManager client(clock.AsClock());
  std::vector<std::string> unavailable;
  client.OnServiceUnavailable([&](const std::string& s) { unavailable.push_back(s); });
  client.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  ClientProxy proxy(client.GetSocket("Directory")->GetConnection(), client);
  std::vector<std::string> got;
  proxy.GetVersion(
      "1.0", [&](const std::string& v) { got.push_back(v); }, nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return got.size() == 1; }));
  EXPECT_EQ(got[0], "overridden for 1.0");

  server.OverrideAnswer("Directory", 4001,
                        [](const ServiceDesc&, const std::string&) { return std::vector<std::string>{}; });
  proxy.GetUniqueNumber(
      0, [&](const uint64_t& n) { got.push_back(std::to_string(n)); }, nullptr);
  proxy.GetServerList(
      "", [&](const ServerList& l) { got.push_back(l.servers(0).name()); }, nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return got.size() == 2; }));
  EXPECT_EQ(got[1], "Loopback");
  clock.Advance(10001 * kMs);
  client.Run();
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});
  EXPECT_EQ(got.size(), 2u);
}

// One client's thousand requests of 64 KiB each (64 MiB sent) leave the
// server holding the newest records only, each cut short; lists beyond the
// limits are not kept and accounts stop at their limit.
TEST(DevServer, KeepsABoundedAmountOfWhatAClientSends) {
  DevServer::Options options;
  options.limits.maxAccounts = 3;
  DevServer server(options);
  const ServerLimits& limits = options.limits;
  NetworkManager client;
  client.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  ClientProxy directory(client.GetSocket("Directory")->GetConnection(), client);
  GameServerProxy game(client.GetSocket("Login&Game")->GetConnection(), client);

  const std::string big(64 * 1024, 'r');
  Int64Array longList;
  for (std::size_t i = 0; i <= limits.maxExDataValues; ++i) longList.add_items(1);
  std::vector<ErrorCodes> created;
  for (int i = 0; i < 1000; ++i) {
    directory.SendMessage(std::to_string(i) + big);
    game.SaveLog(std::to_string(i) + big);
    game.SetExData("key " + std::to_string(i), Int64Array());
    if (i < 5)
      game.NewUserByMac(
          "device " + std::to_string(i), 1, [&](const ErrorCodes& e) { created.push_back(e); }, nullptr);
    // Each client pass drains what piled up, so nothing is lost on the way.
    if (i % 50 == 49) {
      ASSERT_TRUE(PumpBoth(client, server, [&] {
        return !server.Reports().empty() && server.Reports().back().rfind(std::to_string(i), 0) == 0 &&
               server.GamePeer(0) &&
               server.GamePeer(0)->OneWayCalls().back().rfind("SetExData key " + std::to_string(i), 0) == 0;
      }));
    }
  }
  game.SetExData("interludeArchive", longList);
  game.SetExData(std::string(limits.maxExDataKeyBytes + 1, 'k'), Int64Array());
  game.GetChat(0);
  ASSERT_TRUE(PumpBoth(client, server,
                       [&] { return created.size() == 5 && server.GamePeer(0)->OneWayCalls().back() == "GetChat"; }));

  ASSERT_EQ(server.Reports().size(), limits.maxRecords);
  for (const std::string& r : server.Reports()) EXPECT_EQ(r.size(), limits.maxRecordBytes);
  EXPECT_EQ(server.Reports().back().substr(0, 4), "999r");
  const std::vector<std::string>& oneWay = server.GamePeer(0)->OneWayCalls();
  ASSERT_EQ(oneWay.size(), limits.maxRecords);
  for (const std::string& r : oneWay) EXPECT_LE(r.size(), limits.maxRecordBytes);

  const auto& exData = server.GetFixture().exData;
  EXPECT_EQ(exData.size(), limits.maxExDataKeys);
  EXPECT_EQ(exData.count(std::string(limits.maxExDataKeyBytes + 1, 'k')), 0u);
  ASSERT_EQ(exData.count("interludeArchive"), 1u);  // a fixture key: kept, but not the long list
  EXPECT_LT(exData.at("interludeArchive").size(), limits.maxExDataValues);
  EXPECT_EQ(created, (std::vector<ErrorCodes>{ERR_OK, ERR_OK, ERR_OK, ERR_SERVER_FULL, ERR_SERVER_FULL}));
}

// A frame above the size limit is refused: the sender's link is dropped
// unread, and the server goes on serving.
TEST(DevServer, RefusesFramesAboveTheLimit) {
  DevServer::Options options;
  options.limits.maxFrameBytes = 64 * 1024;
  DevServer server(options);
  RawPeer big(ZMQ_DEALER);
  big.Connect(server.DirectoryEndpoint());
  __RPC_Directory_SendMessage_ARG_string_msg__ report;
  report.set_msg(std::string(64 * 1024, 'x'));
  big.Send({Header("Directory", 4003, 0), report.SerializeAsString()});

  NetworkManager client;
  client.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  ClientProxy proxy(client.GetSocket("Directory")->GetConnection(), client);
  proxy.SendMessage("small");
  ASSERT_TRUE(PumpBoth(client, server, [&] { return !server.Reports().empty(); }));
  EXPECT_FALSE(PumpUntil(
      client,
      [&] {
        server.Poll();
        return server.Reports().size() > 1;
      },
      std::chrono::milliseconds(200)));
  EXPECT_EQ(server.Reports(), std::vector<std::string>{"small"});
}

namespace {

// The server's log keeps what a Game call carried, decoded, and a delayed
// call reaches its provider only once the server's clock has moved on.
TEST(DevServer, KeepsEachRequestsFieldsAndDelaysAnAnswer) {
  SteppedClock clock;
  DevServer::Options options;
  options.clock = clock.AsClock();
  DevServer server(options);
  server.DelayAnswer("Game", 1002, 5);
  NetworkManager client(clock.AsClock());
  client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  GameServerProxy proxy(client.GetSocket("Login&Game")->GetConnection(), client);

  StringArray keys;
  keys.add_items("interludeArchive");
  keys.add_items("guidArchive");
  bool exData = false;
  std::vector<int64_t> times;
  proxy.GetExDatas(
      keys, [&](const ExDataMsg&) { exData = true; }, nullptr);
  proxy.GetServerTime(
      0, [&](const int64_t& t) { times.push_back(t); }, nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return exData && server.Requests().size() == 2; }));
  EXPECT_TRUE(times.empty());
  const auto& requests = server.Requests();
  EXPECT_EQ(requests[0].call, "Game 1041");
  ASSERT_NE(requests[0].arg, nullptr);
  EXPECT_EQ(requests[0].arg->ShortDebugString(), "keys { Items: \"interludeArchive\" Items: \"guidArchive\" }");
  EXPECT_EQ(requests[1].call, "Game 1002");
  EXPECT_EQ(server.HeldCalls("Game", 1002), 1);
  EXPECT_EQ(server.HeldCalls("Game", 1041), 0);

  clock.Advance(6 * kSecond);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return times.size() == 1; }));
  EXPECT_EQ(times[0], 1700000006);
  EXPECT_EQ(server.HeldCalls("Game", 1002), 0);
  // Undelayed again, the next one is answered at once.
  server.DelayAnswer("Game", 1002, 0);
  proxy.GetServerTime(
      0, [&](const int64_t& t) { times.push_back(t); }, nullptr);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return times.size() == 2; }));
  EXPECT_EQ(server.Calls().size(), 3u);

  // Any Game push by name with its argument wrapper as a record.
  const GameMethod* update = FindGameMethod("UpdateValue");
  ASSERT_NE(update, nullptr);
  std::unique_ptr<google::protobuf::Message> tag = DefaultMessage(*update->arg);
  tag->GetReflection()->SetUInt32(tag.get(), update->arg->field(0), 6);
  server.PushGame("UpdateValue", *tag);
  ASSERT_TRUE(PumpBoth(client, server, [&] { return !proxy.events.empty(); }));
  EXPECT_EQ(proxy.events, std::vector<std::string>{"UpdateValue 6"});
  EXPECT_THROW(server.PushGame("NotifyKickOff", *tag), std::logic_error);
  EXPECT_THROW(server.PushGame("GetUserInfo", *tag), std::logic_error);
}

}  // namespace
