// The schema-built Game responder over real loopback sockets: every call of
// the compiled schema answered with a reply that parses and is complete,
// bare and with the fixture world; a fixture answer taking one method's
// place; the checks made when an answer or a push is filed; the default
// filling of nested records.
#include "GameResponder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameQuonType.pb.h"
#include "GameService.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace nettest;
using namespace DataContract;

namespace {

using MakeProxy = std::function<std::unique_ptr<ProxyBase>(Connection*, NetworkManager&)>;

// A server manager on a ROUTER socket, a proxy made by `make` for its one
// peer, and a raw DEALER playing the client.
struct Loop {
  explicit Loop(MakeProxy make) {
    server.OnPeerConnected([this, make](const std::string&, Connection* connection) {
      if (connection) proxy = make(connection, server);
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
    client.Connect(server.GetSocket("Game")->GetLastEndpoint());
  }
  ~Loop() { proxy.reset(); }

  // The client's messages until `count` have come (or the wait ends).
  std::vector<Frames> Receive(std::size_t count, std::chrono::milliseconds wait = std::chrono::milliseconds(10000)) {
    std::vector<Frames> got;
    PumpUntil(
        server,
        [&] {
          for (Frames f; !(f = client.Receive(std::chrono::milliseconds(0))).empty();) got.push_back(f);
          return got.size() >= count;
        },
        wait);
    return got;
  }

  // Sends every call and one-way method of the schema with its default
  // argument; the calls take packet ids 1, 2, ... in schema order.
  std::vector<const GameMethod*> SendEveryMethod() {
    std::vector<const GameMethod*> calls;
    for (const GameMethod& m : GameMethods()) {
      if (m.kind == GameMethod::kPush) continue;
      const std::uint32_t packet = m.kind == GameMethod::kCall ? static_cast<std::uint32_t>(calls.size() + 1) : 0;
      if (m.kind == GameMethod::kCall) calls.push_back(&m);
      client.Send({Header("Game", m.id, packet), DefaultMessage(*m.arg)->SerializeAsString()});
    }
    return calls;
  }

  SteppedClock clock;
  NetworkManager server{clock.AsClock()};
  RawPeer client{ZMQ_DEALER};
  std::unique_ptr<ProxyBase> proxy;
};

// The one-way calls a bare responder takes, to see that it got them all.
class CountingResponder : public GameResponder {
public:
  CountingResponder() {
    for (const char* name : {"SetExData", "LootMinions", "SaveLog", "GetChat"})
      AnswerWith(name, [this](const google::protobuf::Message&, google::protobuf::Message&) { ++oneWay; });
  }
  int oneWay = 0;
};

}  // namespace

// Driven from the compiled schema: each call gets exactly one answer under
// its own header, whose body parses as the call's reply record with every
// required field present; one-way calls get none. The same holds with the
// fixture world's answers in place.
TEST(GameResponderLoop, EveryCallGetsACompleteReply) {
  struct Case {
    const char* what;
    MakeProxy make;
  };
  FixtureWorld world;
  const Case cases[] = {
      {"bare responder",
       [](Connection* c, NetworkManager& m) { return std::make_unique<StubProxy<CountingResponder>>(c, m); }},
      {"fixture service",
       [&world](Connection* c, NetworkManager& m) { return std::make_unique<StubProxy<GameService>>(c, m, world); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loop loop(c.make);
    const std::vector<const GameMethod*> calls = loop.SendEveryMethod();
    ASSERT_EQ(calls.size(), 177u);
    // The fixture accepts five of the six fight requests (the default
    // FightRequest names no stage it has); each record follows its reply
    // as the FightResult push. The nearby players follow theirs as 1147,
    // a top-up order's serial follows its reply as 1064.
    const bool fixture = std::string(c.what) == "fixture service";
    const std::size_t records = fixture ? 5 : 0;
    const std::size_t nearby = fixture ? 1 : 0;
    const std::size_t serials = fixture ? 1 : 0;
    std::vector<Frames> got;
    std::size_t pushed = 0, nearbyPushed = 0, serialsPushed = 0;
    for (const Frames& f : loop.Receive(calls.size() + records + nearby + serials)) {
      ServiceDesc header;
      const bool parsed = !f.empty() && header.ParseFromString(f[0]);
      if (parsed && header.id() == 1015)
        ++pushed;
      else if (parsed && header.id() == 1147)
        ++nearbyPushed;
      else if (parsed && header.id() == 1064)
        ++serialsPushed;
      else
        got.push_back(f);
    }
    EXPECT_EQ(pushed, records);
    EXPECT_EQ(nearbyPushed, nearby);
    EXPECT_EQ(serialsPushed, serials);
    ASSERT_EQ(got.size(), calls.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const GameMethod& m = *calls[i];
      SCOPED_TRACE(m.name);
      ASSERT_EQ(got[i].size(), 2u);
      EXPECT_EQ(got[i][0], Header("Game", m.id, static_cast<std::uint32_t>(i + 1)));
      std::unique_ptr<google::protobuf::Message> reply = DefaultMessage(*m.reply);
      reply->Clear();
      EXPECT_TRUE(reply->ParseFromString(got[i][1]));
      EXPECT_TRUE(reply->IsInitialized());
    }
    EXPECT_TRUE(loop.Receive(1, std::chrono::milliseconds(50)).empty());
    if (auto* bare = dynamic_cast<StubProxy<CountingResponder>*>(loop.proxy.get())) {
      EXPECT_EQ(bare->oneWay, 4);
    }
    if (auto* fixture = dynamic_cast<StubProxy<GameService>*>(loop.proxy.get())) {
      EXPECT_EQ(fixture->OneWayCalls(),
                (std::vector<std::string>{"SetExData ", "LootMinions 0 0 0", "SaveLog ", "GetChat"}));
    }
  }
}

namespace {

// One fixture answer of each form: a plain number, an ErrorCodes number the
// enum does not declare, a record built from the argument.
class OverridingResponder : public GameResponder {
public:
  OverridingResponder() {
    Answer("GetObjectCount", [] { return 7; });
    Answer("PlayerRename", [] { return static_cast<ErrorCodes>(110); });
    Answer("GetPlayerNameById", [](const __RPC_Game_GetPlayerNameById_ARG_uint64_id__& arg) {
      PlayerNameMsg reply;
      reply.set_error(ERR_OK);
      reply.set_name("player " + std::to_string(arg.id()));
      return reply;
    });
  }
};

}  // namespace

// The answers filed take their methods' places and nothing else's; a plain
// value travels as the return wrapper's field, an undeclared code as itself
// and alone (the default it replaces is not written beside it).
TEST(GameResponderLoop, FixtureAnswersReplaceOnlyTheirMethods) {
  Loop loop([](Connection* c, NetworkManager& m) { return std::make_unique<StubProxy<OverridingResponder>>(c, m); });
  RawPeer& client = loop.client;
  __RPC_Game_GetPlayerNameById_ARG_uint64_id__ who;
  who.set_id(42);
  client.Send({Header("Game", 1062, 1), FromHex("08 01")});  // GetObjectCount
  client.Send({Header("Game", 2221, 2), FromHex("0A 00")});  // PlayerRename
  client.Send({Header("Game", 1095, 3), who.SerializeAsString()});
  client.Send({Header("Game", 1076, 4), FromHex("08 01")});  // GetRecentObjectPrice: the default
  client.Send({Header("Game", 1008, 5), FromHex("08 01")});  // DeleteFriend: the default
  const std::vector<Frames> got = loop.Receive(5);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(Hex(got[0][1]), "08 07");
  EXPECT_EQ(Hex(got[1][1]), "08 6E");
  PlayerNameMsg name;
  ASSERT_TRUE(name.ParseFromString(got[2][1]));
  EXPECT_EQ(name.name(), "player 42");
  EXPECT_EQ(Hex(got[3][1]), "08 00");
  EXPECT_EQ(Hex(got[4][1]), "08 00");

  // Filed after Init, an answer replaces the one in place at once.
  auto& responder = dynamic_cast<StubProxy<OverridingResponder>&>(*loop.proxy);
  responder.Answer("GetObjectCount", [] { return 9; });
  client.Send({Header("Game", 1062, 6), FromHex("08 01")});
  const std::vector<Frames> again = loop.Receive(1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(Hex(again[0][1]), "08 09");
}

// Filing a method the schema lacks, or types that are not the method's, is a
// fault of the fixture and throws at once rather than answering wrongly.
TEST(GameResponderChecks, RefusesWhatTheSchemaDoesNot) {
  NetworkManager manager;
  StubProxy<GameResponder> responder(nullptr, manager);
  const std::function<void()> refused[] = {
      [&] { responder.Answer("NoSuchCall", [] { return ERR_OK; }); },
      [&] { responder.Answer("GetUserInfo", [] { return BagMsg(); }); },             // wrong reply record
      [&] { responder.Answer("GetObjectCount", [] { return std::string("7"); }); },  // wrong plain type
      [&] {
        responder.Answer("GetUserInfo",
                         [](const __RPC_Game_GetChat_ARG_int32_placeholder__&) { return UserInfoMsg(); });
      },                                                            // wrong argument
      [&] { responder.Answer("SaveLog", [] { return ERR_OK; }); },  // a one-way call
      [&] { responder.OnOneWay("GetUserInfo", [] {}); },            // a call
      [&] { responder.AnswerWith("UpdateValue", nullptr); },        // a push
      [&] { responder.Push("GetUserInfo", 0u); },                   // not a push
      [&] { responder.Push("UpdateValue", std::string("4")); },     // wrong type
      [&] { responder.Push("FightResult", UserInfo()); },           // wrong record
  };
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(refused[i](), std::logic_error);
  }
  // A push of the right type from a proxy without a connection goes
  // nowhere, quietly.
  EXPECT_NO_THROW(responder.Push("UpdateValue", 4u));
}

// Required fields are filled at every depth, inside set records and every
// entry of a repeated record field; optional records stay absent.
TEST(GameResponderDefaults, FillsRequiredFieldsAtEveryDepth) {
  FriendListMsg friends;
  friends.add_info();
  friends.add_info()->add_petinfo();
  FillRequiredDefaults(friends);
  EXPECT_TRUE(friends.IsInitialized());
  EXPECT_TRUE(friends.has_error());
  EXPECT_FALSE(friends.has_maxfriendcount());
  EXPECT_TRUE(friends.info(0).heroinfo().has_name());  // required, two levels down
  EXPECT_FALSE(friends.info(0).has_pvpstorehouse());   // optional: left absent
  EXPECT_TRUE(friends.info(1).petinfo(0).has_avatarid());

  std::unique_ptr<google::protobuf::Message> user = DefaultMessage(*UserInfoMsg::descriptor());
  EXPECT_TRUE(user->IsInitialized());
  EXPECT_FALSE(static_cast<UserInfoMsg&>(*user).has_info());

  // A return wrapper's value is written even at its default.
  const GameMethod* time = FindGameMethod("GetServerTime");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(Hex(DefaultReply(*time)->SerializeAsString()), "08 00");
  EXPECT_EQ(FindGameMethod("NoSuchCall"), nullptr);
}
