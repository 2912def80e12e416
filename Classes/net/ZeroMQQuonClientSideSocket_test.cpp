#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SimpleEncrypter.h"
#include "ZeroMQQuonClientSideSocket.h"

using namespace nettest;

namespace {

// This thread's poll(2) calls while counting; ZeroMQ looks at a socket's
// mailbox with poll, so these are the system calls made to find messages.
thread_local bool countingPolls = false;
thread_local int pollCalls = 0;

}  // namespace

// Stands in for the C library's poll in this program (the asm label names
// the symbol without clashing with a fortified inline poll) and passes
// every call on to the next one.
extern "C" int CountingPoll(void* fds, unsigned long count, int timeout) __asm__("poll");
extern "C" int CountingPoll(void* fds, unsigned long count, int timeout) {
  using Poll = int (*)(void*, unsigned long, int);
  static const Poll next = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
  if (countingPolls) ++pollCalls;
  return next(fds, count, timeout);
}

namespace nettest {

int PollCallsDuring(const std::function<void()>& work) {
  pollCalls = 0;
  countingPolls = true;
  work();
  countingPolls = false;
  return pollCalls;
}

}  // namespace nettest

namespace {

const std::string kHeartbeatHeader("\x0A\x09HeartBeat\x10\x00\x18\x00", 15);
// The key every peer scrambles with, spelt out: never read from the code
// under test, so a changed key fails here.
const std::uint8_t kKey = 0x5A;

// A client connection "Login&Game" to a raw ROUTER peer, on a stepped clock.
class ClientSocketTest : public ::testing::Test {
protected:
  void SetUp() override {
    endpoint = router.Bind();
    manager.OnPeerConnected([this](const std::string& name, Connection* connection) {
      ASSERT_EQ(name, "Login&Game");
      ASSERT_NE(connection, nullptr);
      connections.push_back(connection);
      connection->OnRecieved([this](MessageQueue& q) { received.push_back(ToFrames(q)); });
      connection->OnDisconnected([this] { ++drops; });
    });
  }

  Connection& Open(const std::string& encrypter) {
    manager.Connect("Login&Game", endpoint, ZMQ_DEALER, false, encrypter);
    Connection* connection = manager.GetSocket("Login&Game")->GetConnection();
    identity = LearnIdentity(manager, *connection, router);
    return *connection;
  }

  // The next message the router gets must be a marker sent now, proving
  // that nothing (no heartbeat) went out before it.
  void ExpectNothingSentBefore(Connection& connection) {
    MessageQueue marker = ToQueue({Header("Marker", 9, 0), ""});
    connection.Send(marker);
    const Frames got = router.Receive();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], Header("Marker", 9, 0));
  }

  void ExpectHeartbeat() {
    const Frames got = router.Receive();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], identity);
    EXPECT_EQ(got[1], kHeartbeatHeader);
    EXPECT_EQ(got[2], "");
  }

  SteppedClock clock;
  NetworkManager manager{clock.AsClock()};
  RawPeer router{ZMQ_ROUTER};
  std::string endpoint;
  std::string identity;
  std::vector<Connection*> connections;
  std::vector<Frames> received;
  int drops = 0;
};

}  // namespace

// With nothing received, a heartbeat goes out once the clock is past 30 s,
// and every 30 s after; its bytes are fixed and never scrambled, also on a
// scrambled connection.
TEST_F(ClientSocketTest, HeartbeatEveryIntervalWithExactBytesNeverScrambled) {
  Connection& connection = Open("Simple");
  clock.Advance(30 * kSecond);
  manager.Run();
  ExpectNothingSentBefore(connection);  // due time itself is not past

  clock.Advance(1);
  manager.Run();
  ExpectHeartbeat();

  clock.Advance(30 * kSecond);
  manager.Run();
  ExpectNothingSentBefore(connection);
  clock.Advance(1);
  manager.Run();
  ExpectHeartbeat();
  EXPECT_EQ(drops, 0);
}

// A message received 29 s in moves the next heartbeat to 30 s after it.
TEST_F(ClientSocketTest, ReceivedMessagePostponesHeartbeat) {
  Connection& connection = Open("");
  clock.Advance(29 * kSecond);
  router.Send({identity, Header("Game", 1082, 0), "push"});
  ASSERT_TRUE(PumpUntil(manager, [&] { return received.size() == 1; }));

  clock.Advance(2 * kSecond);  // 31 s after connecting
  manager.Run();
  ExpectNothingSentBefore(connection);

  clock.Advance(28 * kSecond + 1);  // just past 30 s after the push
  manager.Run();
  ExpectHeartbeat();
}

// Outgoing: header untouched, body scrambled. Incoming: only the last frame
// is unscrambled, however many frames the message has.
TEST_F(ClientSocketTest, OnlyTheLastFrameIsScrambledBothWays) {
  Connection& connection = Open("Simple");
  MessageQueue call = ToQueue({Header("Directory", 4000, 1), std::string("\x0A\x00", 2)});
  connection.Send(call);
  const Frames wire = router.Receive();
  ASSERT_EQ(wire.size(), 3u);
  EXPECT_EQ(wire[1], Header("Directory", 4000, 1));
  EXPECT_EQ(wire[2], Xor(std::string("\x0A\x00", 2), kKey));

  router.Send({identity, Header("Directory", 4000, 1), "middle", Xor("last", kKey)});
  ASSERT_TRUE(PumpUntil(manager, [&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], (Frames{Header("Directory", 4000, 1), "middle", "last"}));
}

// The bytes of a "Simple" connection as the loopback server and every peer
// see them, written out: GetServerList("abc") leaves with its header as is
// and its body XORed with 5A; GetVersion's reply "1.0" arrives scrambled and
// is read plain.
TEST_F(ClientSocketTest, ScrambledBytesOnTheWire) {
  Connection& connection = Open("Simple");
  MessageQueue call = ToQueue({FromHex("0A 09 44 69 72 65 63 74 6F 72 79 10 A0 1F 18 01"), FromHex("0A 03 61 62 63")});
  connection.Send(call);
  const Frames wire = router.Receive();
  ASSERT_EQ(wire.size(), 3u);
  EXPECT_EQ(Hex(wire[1]), "0A 09 44 69 72 65 63 74 6F 72 79 10 A0 1F 18 01");
  EXPECT_EQ(Hex(wire[2]), "50 59 3B 38 39");

  router.Send({identity, FromHex("0A 09 44 69 72 65 63 74 6F 72 79 10 A2 1F 18 02"), FromHex("50 59 6B 74 6A")});
  ASSERT_TRUE(PumpUntil(manager, [&] { return received.size() == 1; }));
  ASSERT_EQ(received[0].size(), 2u);
  EXPECT_EQ(Hex(received[0][1]), "0A 03 31 2E 30");
}

// Fifteen waiting messages: ten are handled in one Run, five in the next,
// and a waiting message is read without a system call of its own (a frame
// with many replies must not pay a poll for each).
TEST_F(ClientSocketTest, AtMostTenMessagesPerRun) {
  RawPeer local(manager.GetContext(), ZMQ_ROUTER);
  endpoint = local.Bind("inproc://at-most-ten");
  manager.Connect("Login&Game", endpoint, ZMQ_DEALER, false, "");
  identity = LearnIdentity(manager, *manager.GetSocket("Login&Game")->GetConnection(), local);
  ASSERT_FALSE(identity.empty());
  int polls = 0;
  const std::vector<std::size_t> counts = HandledPerRunOfFifteen(
      manager,
      [&](int i) {
        local.Send({identity, Header("Game", 1082, 0), std::to_string(i)});
      },
      [&] { return received.size(); }, &polls);
  EXPECT_EQ(counts, (std::vector<std::size_t>{10, 15}));
  EXPECT_LE(polls, kPollsForTwoRuns);
  ASSERT_EQ(received.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(received[i][1], std::to_string(i));
  }
}

// SilenceLimit shorter than HeartbeatInterval: after 20 s of silence the
// connection is told and dropped; the next message makes a new Connection,
// raises the peer-connected hook once, and reaches the handler the hook
// installed.
TEST_F(ClientSocketTest, SilenceDropThenNewConnectionOnNextMessage) {
  manager.SilenceLimit = 20000;
  manager.HeartbeatInterval = 30000;
  int disconnectedHook = 0;
  manager.OnPeerDisconnected([&](Connection*) { ++disconnectedHook; });
  Open("Simple");
  ASSERT_EQ(connections.size(), 1u);

  clock.Advance(20 * kSecond);
  manager.Run();
  EXPECT_EQ(drops, 0);
  clock.Advance(1);
  manager.Run();
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(manager.GetSocket("Login&Game")->GetConnection(), nullptr);
  manager.Run();
  EXPECT_EQ(drops, 1);

  router.Send({identity, Header("Game", 1082, 0), Xor("after", kKey)});
  ASSERT_TRUE(PumpUntil(manager, [&] { return received.size() == 1; }));
  EXPECT_EQ(connections.size(), 2u);
  EXPECT_EQ(manager.GetSocket("Login&Game")->GetConnection(), connections.back());
  EXPECT_EQ(received[0][1], "after");

  router.Send({identity, Header("Game", 1082, 0), Xor("again", kKey)});
  ASSERT_TRUE(PumpUntil(manager, [&] { return received.size() == 2; }));
  EXPECT_EQ(connections.size(), 2u);
  EXPECT_EQ(disconnectedHook, 0);  // the framework never raises it
}

// The heartbeat check comes before the silence check, and a heartbeat
// re-arms both deadlines: a clock jump past both sends a heartbeat and keeps
// the connection. Only a SilenceLimit shorter than HeartbeatInterval lets
// the silence deadline pass on its own.
TEST_F(ClientSocketTest, HeartbeatCheckComesBeforeTheSilenceCheck) {
  const struct {
    const char* what;
    std::int32_t silenceLimit;
    std::int32_t heartbeatInterval;
    std::int64_t jump;
    bool heartbeat;
    bool dropped;
  } cases[] = {
      {"defaults, a jump past both deadlines", 150000, 30000, 200 * kSecond, true, false},
      {"equal settings, a jump past both", 30000, 30000, 31 * kSecond, true, false},
      {"short silence, past it only", 20000, 30000, 21 * kSecond, false, true},
      {"short silence, a jump past both", 20000, 30000, 31 * kSecond, true, false},
      {"short silence, neither due", 20000, 30000, 20 * kSecond, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manager.SilenceLimit = c.silenceLimit;
    manager.HeartbeatInterval = c.heartbeatInterval;
    drops = 0;
    Open("");  // a new socket, armed with these settings
    clock.Advance(c.jump);
    manager.Run();
    if (c.heartbeat) {
      ExpectHeartbeat();
    } else {
      // The next thing the peer gets is a marker the socket sends now.
      MessageQueue marker = ToQueue({Header("Marker", 9, 0), ""});
      manager.GetSocket("Login&Game")->Send(marker);
      const Frames got = router.Receive();
      ASSERT_EQ(got.size(), 3u);
      EXPECT_EQ(got[1], Header("Marker", 9, 0));
    }
    EXPECT_EQ(drops, c.dropped ? 1 : 0);
    EXPECT_EQ(manager.GetSocket("Login&Game")->GetConnection() == nullptr, c.dropped);
  }
}

// Sending does not wait: with the send queue full the message is dropped and
// the game thread goes on.
TEST_F(ClientSocketTest, FullSendQueueDropsInsteadOfBlocking) {
  NetworkManager local{clock.AsClock()};
  // A DEALER connected to a port nobody listens on queues up to its high
  // water mark (1000 messages by default), then refuses.
  local.Connect("Nowhere", "tcp://127.0.0.1:1", ZMQ_DEALER, false, "");
  Connection* connection = local.GetSocket("Nowhere")->GetConnection();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3000; ++i) {
    MessageQueue message = ToQueue({Header("Game", 1000, 1), "x"});
    connection->Send(message);
    EXPECT_TRUE(message.empty());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A signal landing while Run polls means nothing to read, not an error out
// of Run. A fast timer aimed at this thread interrupts some of the many
// polls below.
TEST_F(ClientSocketTest, SignalDuringPollIsNotAnError) {
  Open("");
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: interrupted calls fail with EINTR
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGRTMIN, &action, &previous), 0);

  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGRTMIN;
  event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
  timer_t timer{};
  ASSERT_EQ(timer_create(CLOCK_MONOTONIC, &event, &timer), 0);
  itimerspec every{};
  every.it_interval.tv_nsec = 50000;
  every.it_value.tv_nsec = 50000;
  ASSERT_EQ(timer_settime(timer, 0, &every, nullptr), 0);

  int errors = 0;
  for (int i = 0; i < 2000; ++i) {
    try {
      manager.Run();
    } catch (const zmq::error_t&) {
      ++errors;
    }
  }
  timer_delete(timer);
  sigaction(SIGRTMIN, &previous, nullptr);
  EXPECT_EQ(errors, 0);

  router.Send({identity, Header("Game", 1082, 0), "still works"});
  ASSERT_TRUE(PumpUntil(manager, [&] { return received.size() == 1; }));
}
