/*
 * Checks the counter's timing and its retries against a small game server that runs in the same
 * thread. The fixture connects a client and a server manager, each on its own stepped clock, and
 * gives the player 8 of 10 points at 60 seconds per point. Tests start the counter, pump both
 * sides with answer until the reply is in, then move the client's clock with after and read the
 * points.
 */
#include "ApCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CGamePlay.h"
#include "DataContract2.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

// What the test's Game server answers: its errors first, then the state.
struct ApServer {
  std::vector<DataContract::ErrorCodes> errors;
  int64_t updatedTime = 0;
  int queries = 0;
};

class ApGame : public GameResponder {
public:
  explicit ApGame(ApServer* state) {
    Answer("GetActionPoint", [state] {
      DataContract::ActionPointMsg reply;
      // The query number picks the answer: with two errors listed, queries 0 and 1 fail and query
      // 2 succeeds.
      int n = state->queries++;
      reply.set_error(n < static_cast<int>(state->errors.size()) ? state->errors[static_cast<size_t>(n)]
                                                                 : DataContract::ERR_OK);
      reply.set_updatedtime(state->updatedTime);
      return reply;
    });
  }
};

// A Game server over real sockets on 127.0.0.1 and the counter over a
// Global whose network manager runs on a stepped clock.
class ApCounterTest : public ::testing::Test {
protected:
  ApCounterTest() : server(serverClock.AsClock()), client(clientClock.AsClock()), global(client) {
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<StubProxy<ApGame>>(c, server, &state));
    });
    // The wildcard lets the system choose a free port, so the client has to ask the bound socket
    // for its endpoint.
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    client.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(client.GetSocket("Login&Game")->GetConnection(), global);
    client.RegisterRecievedCallback([this](bool reply, const char*, const char* method) {
      if (reply && std::string(method) == "GetActionPoint") ++replies;
    });
    global.configuration = [](int id) { return id == 3008 ? std::string("60") : std::string(); };
    global.m_nServerTime = 1700000000;
    CGamePlay::install(&play);
    play.onStatusChanged = [this] { ++statusRefreshes; };
    heroAttr(DataContract::MaxActionPoints, 10);
    heroAttr(DataContract::ActionPoints, 8);
    counter = std::make_unique<ApCounter>(global);
  }
  ~ApCounterTest() override {
    // The timed events hold a pointer to the counter, so they are cleared before it is destroyed.
    counter->stopUpdateAp();
    CGamePlay::install(nullptr);
  }
  void heroAttr(DataContract::AttributeCodes code, float value) {
    auto* a = play.m_userInfo.mutable_heroinfo()->add_attributes();
    a->set_key(code);
    a->set_value(value);
  }
  int ap() const { return play.getuseInfoAttribute(DataContract::ActionPoints); }
  // `count` is the total of replies since the fixture was built, not the number still to come. The
  // server runs inside the client's pump because nothing else drives it.
  void answer(int count) {
    EXPECT_TRUE(PumpUntil(client, [&] {
      server.Run();
      return replies >= count;
    }));
  }
  // True when, everything sent so far answered and handled, the server was
  // asked no further query.
  bool noQueryBeyond(int queries) {
    const bool drained = Drain(
        {{[this]() -> ProxyBase* { return global.m_pServerProxy.get(); }, "Game", 1002}},
        [this] {
          client.Run();
          server.Run();
        },
        [this] { return static_cast<long>(state.queries); });
    return drained && state.queries <= queries;
  }
  void after(int seconds) {
    // The extra unit carries the clock just past the due time, so an event due exactly then does
    // not hinge on an equal comparison.
    clientClock.Advance(seconds * kSecond + 1);
    client.Run();
  }

  engine::TestDriver driver;
  // The clocks are declared before the managers that read them, so they are destroyed after them.
  SteppedClock serverClock, clientClock;
  NetworkManager server, client;
  ApServer state;
  std::vector<std::unique_ptr<StubProxy<ApGame>>> peers;
  Global global;
  CGamePlay play;
  std::unique_ptr<ApCounter> counter;
  int replies = 0;
  int statusRefreshes = 0;
};

// Started and stopped the way the login flow does, through the Global's
// own counter.
TEST_F(ApCounterTest, RegeneratesFromTheServersLastUpdateUpToTheMaximum) {
  // The first event falls at 60 - 20 = 40 s: 39 s leave the 8 points alone, and one more second
  // makes them 9.
  state.updatedTime = global.m_nServerTime - 20;  // the next point is 40 s away
  global.startCountAp();
  answer(1);
  EXPECT_EQ(ApCounter::duration, 60);
  EXPECT_EQ(ApCounter::maxAp, 10);
  after(39);
  EXPECT_EQ(ap(), 8);
  after(1);
  EXPECT_EQ(ap(), 9);
  after(60);
  EXPECT_EQ(ap(), 10);
  EXPECT_EQ(statusRefreshes, 2);
  after(60);  // at the maximum nothing changes, but the timer goes on
  EXPECT_EQ(ap(), 10);
  // Spending points without a new start shows that the timer was still running at the maximum.
  play.setuseInfoAttribute(DataContract::ActionPoints, 5);
  after(60);
  EXPECT_EQ(ap(), 6);

  global.stopCountAp();
  after(600);
  EXPECT_EQ(ap(), 6);
  // The whole regeneration rests on the single query made at the start.
  EXPECT_EQ(state.queries, 1);
}

TEST_F(ApCounterTest, AFailedFetchIsAskedAgainAfterTheRetryDelayNotAtOnce) {
  state.errors = {DataContract::ERR_USR_NOT_EXIST, DataContract::ERR_USR_NOT_EXIST};
  state.updatedTime = global.m_nServerTime;
  counter->startUpdateAp();
  answer(1);
  EXPECT_TRUE(noQueryBeyond(1));
  // The clock has to be moved for the retry to fall due; until then the check above finds no
  // second query.
  after(static_cast<int>(ApCounter::kRetryDelay.count()));
  answer(2);
  EXPECT_TRUE(noQueryBeyond(2));
  after(static_cast<int>(ApCounter::kRetryDelay.count()));
  answer(3);  // this one succeeds: regeneration starts
  after(60);
  EXPECT_EQ(ap(), 9);

  // Stopping also drops a pending retry.
  state.errors.push_back(DataContract::ERR_USR_NOT_EXIST);
  state.errors.push_back(DataContract::ERR_USR_NOT_EXIST);
  state.errors.push_back(DataContract::ERR_USR_NOT_EXIST);
  state.errors.push_back(DataContract::ERR_USR_NOT_EXIST);
  counter->startUpdateAp();
  answer(4);
  counter->stopUpdateAp();
  after(static_cast<int>(ApCounter::kRetryDelay.count()));
  EXPECT_TRUE(noQueryBeyond(4));
}

}  // namespace
