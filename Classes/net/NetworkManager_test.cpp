#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SimpleEncrypter.h"

using namespace nettest;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

struct Hooked {
  std::vector<std::string> names;
  std::vector<Connection*> connections;

  void Attach(NetworkManager& manager) {
    manager.OnPeerConnected([this](const std::string& name, Connection* connection) {
      names.push_back(name);
      connections.push_back(connection);
    });
  }
};

class ManagerWithCounter : public NetworkManager {
public:
  using NetworkManager::m_nextPacketId;
};

}  // namespace

// ---- connections ---------------------------------------------------------

// The hook runs inside Connect, before any peer answers (here none ever
// will) and before the name is recorded.
TEST(NetworkManager, ConnectReportsAtOnceEvenWhenNobodyListens) {
  NetworkManager manager;
  bool recordedDuringHook = true;
  Connection* reported = nullptr;
  manager.OnPeerConnected([&](const std::string& name, Connection* connection) {
    EXPECT_EQ(name, "Directory");
    reported = connection;
    recordedDuringHook = manager.GetSocket("Directory") != nullptr;
  });
  manager.Connect("Directory", "tcp://127.0.0.1:1", ZMQ_DEALER, false, "");
  ASSERT_NE(reported, nullptr);
  EXPECT_FALSE(recordedDuringHook);
  ASSERT_NE(manager.GetSocket("Directory"), nullptr);
  EXPECT_EQ(manager.GetSocket("Directory")->GetConnection(), reported);
  EXPECT_EQ(manager.GetSocket("Directory")->GetName(), "Directory");
}

// Connecting a name again drops the old socket first and reports only the
// new connection; traffic then goes to the new address.
TEST(NetworkManager, ConnectReplacesTheNamedConnection) {
  NetworkManager manager;
  Hooked hooked;
  hooked.Attach(manager);
  RawPeer first(ZMQ_ROUTER);
  RawPeer second(ZMQ_ROUTER);
  const std::string firstEndpoint = first.Bind();
  const std::string secondEndpoint = second.Bind();

  manager.Connect("Login&Game", firstEndpoint, ZMQ_DEALER, false, "Simple");
  manager.Connect("Login&Game", secondEndpoint, ZMQ_DEALER, false, "");
  ASSERT_EQ(hooked.names.size(), 2u);
  Connection* current = manager.GetSocket("Login&Game")->GetConnection();
  EXPECT_EQ(current, hooked.connections[1]);
  EXPECT_EQ(manager.GetSocket("Login&Game")->GetEncrypt(), "");

  MessageQueue call = ToQueue({Header("Login", 2000, 1), "args"});
  current->Send(call);
  const Frames got = second.Receive();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2], "args");  // the new connection does not scramble
  EXPECT_TRUE(first.Receive(milliseconds(50)).empty());
}

TEST(NetworkManager, DisconnectDropsOnlyKnownNamesAndRaisesNothing) {
  NetworkManager manager;
  Hooked hooked;
  hooked.Attach(manager);
  manager.Connect("Directory", "tcp://127.0.0.1:1", ZMQ_DEALER, false, "");
  manager.Disconnect("Nothing");
  EXPECT_NE(manager.GetSocket("Directory"), nullptr);
  manager.Disconnect("Directory");
  EXPECT_EQ(manager.GetSocket("Directory"), nullptr);
  manager.Disconnect("Directory");
  EXPECT_EQ(hooked.names.size(), 1u);
  manager.Run();
}

// A bad address raises zmq::error_t; nothing is recorded and no hook runs,
// and an earlier connection of that name is already gone.
TEST(NetworkManager, BadAddressRaisesAndRecordsNothing) {
  NetworkManager manager;
  Hooked hooked;
  hooked.Attach(manager);
  manager.Connect("Directory", "tcp://127.0.0.1:1", ZMQ_DEALER, false, "");
  EXPECT_THROW(manager.Connect("Directory", "no-such-transport://x", ZMQ_DEALER, false, ""), zmq::error_t);
  EXPECT_EQ(manager.GetSocket("Directory"), nullptr);
  EXPECT_THROW(manager.Bind("Server", "tcp://not an address", ZMQ_ROUTER, true, ""), zmq::error_t);
  EXPECT_EQ(manager.GetSocket("Server"), nullptr);
  EXPECT_EQ(hooked.names.size(), 1u);
  manager.Run();
}

// Bind raises no hook; a server-side socket made by Connect reports no
// Connection.
TEST(NetworkManager, BindIsSilentAndServerSideConnectPassesNoConnection) {
  NetworkManager manager;
  Hooked hooked;
  hooked.Attach(manager);
  manager.Bind("Server", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
  EXPECT_TRUE(hooked.names.empty());
  EXPECT_EQ(manager.GetSocket("Server")->GetConnection(), nullptr);
  manager.Connect("Relay", manager.GetSocket("Server")->GetLastEndpoint(), ZMQ_ROUTER, true, "");
  ASSERT_EQ(hooked.names, (std::vector<std::string>{"Relay"}));
  EXPECT_EQ(hooked.connections[0], nullptr);
}

// Pause closes every socket and keeps the records; Resume connects (hook,
// then resume hook) or binds each again.
TEST(NetworkManager, PauseAndResumeMakeEveryConnectionAgain) {
  NetworkManager manager;
  Hooked hooked;
  hooked.Attach(manager);
  std::vector<std::string> resumed;
  std::vector<std::string> order;
  manager.RegisterResumeCallback([&](const std::string& name) {
    resumed.push_back(name);
    order.push_back("resumed " + name);
  });
  RawPeer router(ZMQ_ROUTER);
  manager.Connect("Login&Game", router.Bind(), ZMQ_DEALER, false, "");
  manager.Bind("Server", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
  manager.OnPeerConnected([&](const std::string& name, Connection* connection) {
    hooked.names.push_back(name);
    hooked.connections.push_back(connection);
    order.push_back("connected " + name);
  });

  manager.Pause();
  EXPECT_EQ(manager.GetSocket("Login&Game"), nullptr);
  EXPECT_EQ(manager.GetSocket("Server"), nullptr);
  manager.Run();  // paused records are skipped
  manager.Resume();

  ASSERT_EQ(hooked.names, (std::vector<std::string>{"Login&Game", "Login&Game"}));
  EXPECT_EQ(resumed.size(), 2u);
  // Per record, the peer-connected hook comes before the resume hook.
  EXPECT_EQ(std::count(order.begin(), order.end(), "resumed Server"), 1);
  const auto made = std::find(order.begin(), order.end(), "connected Login&Game");
  ASSERT_NE(made, order.end());
  ASSERT_NE(made + 1, order.end());
  EXPECT_EQ(*(made + 1), "resumed Login&Game");
  ASSERT_NE(manager.GetSocket("Server"), nullptr);
  Connection* again = manager.GetSocket("Login&Game")->GetConnection();
  EXPECT_EQ(again, hooked.connections[1]);
  MessageQueue call = ToQueue({Header("Game", 1000, 1), "after resume"});
  again->Send(call);
  const Frames got = router.Receive();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2], "after resume");

  manager.Resume();  // nothing paused: nothing made again
  EXPECT_EQ(hooked.names.size(), 2u);
}

// ---- packet ids, encrypters, hooks --------------------------------------

TEST(NetworkManager, PacketIdsCountAcrossConnectionsAndSkipZeroOnWrap) {
  ManagerWithCounter manager;
  EXPECT_EQ(manager.GetNextPacketId(), 1u);
  manager.Connect("Directory", "tcp://127.0.0.1:1", ZMQ_DEALER, false, "");
  EXPECT_EQ(manager.GetNextPacketId(), 2u);
  manager.Disconnect("Directory");
  manager.Connect("Login&Game", "tcp://127.0.0.1:1", ZMQ_DEALER, false, "Simple");
  EXPECT_EQ(manager.GetNextPacketId(), 3u);

  manager.m_nextPacketId = std::numeric_limits<std::uint32_t>::max();
  EXPECT_EQ(manager.GetNextPacketId(), std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(manager.GetNextPacketId(), 1u);
  EXPECT_EQ(manager.GetNextPacketId(), 2u);
}

TEST(NetworkManager, GetEncrypterMatchesSimpleExactlyAndMakesNewOnes) {
  NetworkManager manager;
  auto one = manager.GetEncrypter("Simple");
  auto two = manager.GetEncrypter("Simple");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one.get(), two.get());
  EXPECT_EQ(dynamic_cast<SimpleEncrypter&>(*one).GetKey(), 0x5A);  // the peers' key
  for (const char* other : {"simple", "", "SIMPLE", "Simple "}) {
    EXPECT_EQ(manager.GetEncrypter(other), nullptr) << other;
  }
  manager.ScrambleKey = 0x11;
  EXPECT_EQ(dynamic_cast<SimpleEncrypter&>(*manager.GetEncrypter("Simple")).GetKey(), 0x11);
}

TEST(NetworkManager, HooksPassTheirArgumentsAndEmptySlotsDoNothing) {
  NetworkManager manager;
  manager.Log("nobody listens");
  manager.NotifyConnected("x", nullptr);
  manager.NotifyDisconnected(nullptr);
  manager.NotifyServiceUnavaliable("Game");
  manager.NotifySend(true, "Game", "GetUserInfo");
  manager.NotifyRecieved(false, "Game", "UpdateValue");
  manager.NotifyNetworkError(1);

  std::vector<std::string> seen;
  manager.RegisterLogger([&](const char* text) { seen.push_back(std::string("log ") + text); });
  manager.OnPeerDisconnected([&](Connection*) { seen.push_back("disconnected"); });
  manager.OnServiceUnavailable([&](const std::string& s) { seen.push_back("unavailable " + s); });
  manager.RegisterSendCallback([&](bool reply, const char* s, const char* m) {
    seen.push_back(std::string("send ") + (reply ? "1 " : "0 ") + s + " " + m);
  });
  manager.RegisterRecievedCallback([&](bool reply, const char* s, const char* m) {
    seen.push_back(std::string("recieved ") + (reply ? "1 " : "0 ") + s + " " + m);
  });
  manager.RegisterNetworkErrorCallback([&](unsigned code) { seen.push_back("error " + std::to_string(code)); });
  manager.Log("GetServerList called.");
  manager.NotifyDisconnected(nullptr);
  manager.NotifyServiceUnavaliable("Directory");
  manager.NotifySend(true, "Directory", "GetServerList");
  manager.NotifyRecieved(false, "Chat", "Broadcast");
  manager.NotifyNetworkError(2);
  manager.RegisterLogger([&](const char*) { seen.push_back("replaced"); });
  manager.Log("x");
  EXPECT_EQ(seen, (std::vector<std::string>{"log GetServerList called.", "disconnected", "unavailable Directory",
                                            "send 1 Directory GetServerList", "recieved 0 Chat Broadcast", "error 2",
                                            "replaced"}));
}

namespace {

// Registers, through registerHook, a hook that installs its successor while it
// runs and then goes on using its own captures (a heap-held string, which the
// sanitizer build would report freed); raises it twice.
template <class Register, class Raise>
std::vector<std::string> RaiseSelfReplacingHook(Register registerHook, Raise raise) {
  std::vector<std::string> seen;
  const std::string tag(64, 'h');
  registerHook([&seen, tag, registerHook](auto&&...) {
    registerHook([&seen](auto&&...) { seen.push_back("successor"); });
    seen.push_back("first " + std::to_string(tag.size()));
  });
  raise();
  raise();
  return seen;
}

}  // namespace

// Every hook runs from a copy of its slot, so a hook that registers its
// successor (the application re-registering from inside a hook) finishes
// safely and the successor takes the next raise.
TEST(NetworkManager, HookMayReplaceItselfWhileRunning) {
  NetworkManager manager;
  const std::vector<std::string> expected{"first 64", "successor"};
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.OnPeerConnected(f); },
                                   [&] { manager.NotifyConnected("Directory", nullptr); }),
            expected)
      << "peer connected";
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.OnPeerDisconnected(f); },
                                   [&] { manager.NotifyDisconnected(nullptr); }),
            expected)
      << "peer disconnected";
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.OnServiceUnavailable(f); },
                                   [&] { manager.NotifyServiceUnavaliable("Game"); }),
            expected)
      << "service unavailable";
  EXPECT_EQ(
      RaiseSelfReplacingHook([&](auto f) { manager.RegisterLogger(f); }, [&] { manager.Log("GetUserInfo called."); }),
      expected)
      << "logger";
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.RegisterSendCallback(f); },
                                   [&] { manager.NotifySend(true, "Game", "GetUserInfo"); }),
            expected)
      << "send";
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.RegisterRecievedCallback(f); },
                                   [&] { manager.NotifyRecieved(true, "Game", "GetUserInfo"); }),
            expected)
      << "received";
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.RegisterNetworkErrorCallback(f); },
                                   [&] { manager.NotifyNetworkError(1); }),
            expected)
      << "network error";
  manager.Bind("Server", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "");
  EXPECT_EQ(RaiseSelfReplacingHook([&](auto f) { manager.RegisterResumeCallback(f); },
                                   [&] {
                                     manager.Pause();
                                     manager.Resume();
                                   }),
            expected)
      << "resume";
}

// ---- end-tick callbacks --------------------------------------------------

// Registered during the socket step: run at the end of that pass, after the
// timer step. Registered during the timer step: the end of that pass too.
// Registered by an end-tick callback: the next pass.
TEST(NetworkManager, EndTickCallbacksRunAtTheEndOfTheirPass) {
  SteppedClock clock;
  NetworkManager manager{clock.AsClock()};
  RawPeer router(ZMQ_ROUTER);
  std::vector<std::string> order;
  Connection* connection = nullptr;
  manager.OnPeerConnected([&](const std::string&, Connection* c) { connection = c; });
  manager.Connect("Login&Game", router.Bind(), ZMQ_DEALER, false, "");
  const std::string identity = LearnIdentity(manager, *connection, router);
  connection->OnRecieved([&](MessageQueue&) {
    order.push_back("received");
    manager.RegisterEndTickCallback([&] {
      order.push_back("end after receive");
      manager.RegisterEndTickCallback([&] { order.push_back("next pass"); });
    });
    manager.RegisterTimedEvent(
        clock.AsClock()() - 1,
        [&] {
          order.push_back("timer");
          manager.RegisterEndTickCallback([&] { order.push_back("end after timer"); });
        },
        "t");
  });

  router.Send({identity, Header("Game", 1082, 0), "push"});
  ASSERT_TRUE(PumpUntil(manager, [&] { return !order.empty(); }));
  // All of it happened inside the one Run that received the push.
  EXPECT_EQ(order, (std::vector<std::string>{"received", "timer", "end after receive", "end after timer"}));
  manager.Run();
  EXPECT_EQ(order.back(), "next pass");
  EXPECT_EQ(order.size(), 5u);
}

TEST(NetworkManager, RunWithoutConnectionsStillFiresTimersAndEndTicks) {
  SteppedClock clock;
  NetworkManager manager{clock.AsClock()};
  std::vector<std::string> order;
  manager.RegisterEndTickCallback([&] { order.push_back("end 1"); });
  manager.RegisterTimedEvent(
      clock.AsClock()() - 1, [&] { order.push_back("timer"); }, "");
  manager.RegisterEndTickCallback([&] { order.push_back("end 2"); });
  manager.Run();
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "end 1", "end 2"}));
  manager.Run();
  EXPECT_EQ(order.size(), 3u);
}

// A throwing end-tick callback leaves Run; those after it run in the next
// pass, ahead of newer ones.
TEST(NetworkManager, EndTickCallbacksAfterAThrowingOneAreKept) {
  NetworkManager manager;
  std::vector<int> order;
  manager.RegisterEndTickCallback([&] { order.push_back(1); });
  manager.RegisterEndTickCallback([] { throw std::runtime_error("boom"); });
  manager.RegisterEndTickCallback([&] { order.push_back(3); });
  EXPECT_THROW(manager.Run(), std::runtime_error);
  EXPECT_EQ(order, (std::vector<int>{1}));
  manager.RegisterEndTickCallback([&] { order.push_back(4); });
  manager.Run();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

// ---- timed events --------------------------------------------------------

class TimedEvents : public ::testing::Test {
protected:
  std::function<void()> Note(const std::string& what) {
    return [this, what] { fired.push_back(what); };
  }

  SteppedClock clock;
  NetworkManager manager{clock.AsClock()};
  std::vector<std::string> fired;
};

// Strictly after the due time; a 0 ms event never fires inside its
// registration nor while the clock stands still.
TEST_F(TimedEvents, FireOnlyOnceTheClockIsPastTheirDueTime) {
  manager.RegisterTimedEvent(milliseconds(0), Note("zero"), "a");
  EXPECT_TRUE(fired.empty());
  manager.Run();
  EXPECT_TRUE(fired.empty());
  clock.Advance(1);
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"zero"}));

  const std::int64_t now = clock.AsClock()();
  manager.RegisterTimedEvent(seconds(2), Note("2 s"), "b");
  manager.RegisterTimedEvent(milliseconds(1500), Note("1500 ms"), "b");
  manager.RegisterTimedEvent(now + 1 * kSecond, Note("at +1 s"), "b");
  clock.Advance(1 * kSecond);
  manager.Run();
  EXPECT_EQ(fired.size(), 1u);
  clock.Advance(1);
  manager.Run();
  EXPECT_EQ(fired.back(), "at +1 s");
  clock.Advance(kSecond / 2);
  manager.Run();
  EXPECT_EQ(fired.back(), "1500 ms");
  clock.Advance(kSecond / 2);
  manager.Run();
  EXPECT_EQ(fired.back(), "2 s");
}

// Within a name: earliest first, whatever the order of registration; all
// overdue events fire in one pass.
TEST_F(TimedEvents, OneNameFiresEarliestFirst) {
  manager.RegisterTimedEvent(seconds(5), Note("5 s"), "");
  manager.RegisterTimedEvent(seconds(2), Note("2 s"), "");
  manager.RegisterTimedEvent(seconds(3), Note("3 s"), "");
  clock.Advance(2 * kSecond + 1);
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"2 s"}));
  clock.Advance(10 * kSecond);
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"2 s", "3 s", "5 s"}));
}

// An event due exactly now waits for the next pass even when an overdue one
// beside it fires in this pass, under its own name or another, whichever was
// registered first; only a clock that moves during the pass lets it in.
TEST_F(TimedEvents, DueExactlyNowWaitsBesideAnOverdueOne) {
  struct Event {
    const char* name;
    std::int64_t dueFromNow;  // ns; 0 is due exactly at the pass's reading of the clock
    const char* label;
  };
  const struct {
    const char* what;
    std::vector<Event> events;
    bool overdueMovesTheClock;
    std::vector<std::string> thisPass, nextPass;
  } cases[] = {
      {"same name, overdue first", {{"t", -1, "overdue"}, {"t", 0, "exact"}}, false, {"overdue"}, {"exact"}},
      {"same name, exact first", {{"t", 0, "exact"}, {"t", -1, "overdue"}}, false, {"overdue"}, {"exact"}},
      {"two names", {{"a", 0, "exact"}, {"b", -kSecond, "overdue"}}, false, {"overdue"}, {"exact"}},
      {"two overdue, one exact",
       {{"t", -2, "older"}, {"t", 0, "exact"}, {"t", -1, "newer"}},
       false,
       {"older", "newer"},
       {"exact"}},
      {"the overdue one moves the clock", {{"t", 0, "exact"}, {"t", -1, "overdue"}}, true, {"overdue", "exact"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SteppedClock stepped;
    NetworkManager net(stepped.AsClock());
    std::vector<std::string> got;
    const std::int64_t now = stepped.AsClock()();
    for (const Event& e : c.events) {
      const std::string label = e.label;
      const bool moves = c.overdueMovesTheClock && e.dueFromNow < 0;
      net.RegisterTimedEvent(
          now + e.dueFromNow,
          [&got, &stepped, label, moves] {
            got.push_back(label);
            if (moves) stepped.Advance(1);
          },
          e.name);
    }
    net.Run();
    EXPECT_EQ(got, c.thisPass);
    got.clear();
    stepped.Advance(1);
    net.Run();
    EXPECT_EQ(got, c.nextPass);
  }
}

TEST_F(TimedEvents, ClearingANameDropsAllItsEventsOnly) {
  manager.RegisterTimedEvent(seconds(1), Note("shared 1"), "");
  manager.RegisterTimedEvent(seconds(2), Note("shared 2"), "");
  manager.RegisterTimedEvent(seconds(1), Note("other"), "Exchange");
  manager.ClearTimedEvent("");
  manager.ClearTimedEvent("never used");
  clock.Advance(3 * kSecond);
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"other"}));

  manager.RegisterTimedEvent(seconds(1), Note("a"), "x");
  manager.RegisterTimedEvent(seconds(1), Note("b"), "y");
  manager.ClearAllTimedEvent();
  clock.Advance(3 * kSecond);
  manager.Run();
  EXPECT_EQ(fired.size(), 1u);
}

// An event that falls due while earlier ones run, or that a callback
// registers already due under its own name, fires in the same pass. A
// callback clearing its own name stops the rest, due ones included.
TEST_F(TimedEvents, CallbacksSeeTheClockAndMayClearTheirOwnName) {
  const std::int64_t start = clock.AsClock()();
  manager.RegisterTimedEvent(
      start,
      [&] {
        fired.push_back("first");
        clock.Advance(kSecond);  // the next one falls due meanwhile
        manager.RegisterTimedEvent(start - 5, Note("registered due"), "q");
      },
      "q");
  manager.RegisterTimedEvent(start + kSecond / 2, Note("fell due"), "q");
  clock.Advance(1);
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "registered due", "fell due"}));

  fired.clear();
  manager.RegisterTimedEvent(
      milliseconds(1),
      [&] {
        fired.push_back("clearer");
        manager.ClearTimedEvent("c");
      },
      "c");
  manager.RegisterTimedEvent(milliseconds(2), Note("due but cleared"), "c");
  manager.RegisterTimedEvent(seconds(9), Note("later"), "c");
  clock.Advance(10 * kSecond);
  manager.Run();
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"clearer"}));
}

// Callbacks that register under many new names (growing the table) or clear
// every timer must not break the walk; under the sanitizer build a stale
// iterator would show here.
TEST_F(TimedEvents, WalkSurvivesNewNamesAndClearAll) {
  for (int i = 0; i < 8; ++i) {
    manager.RegisterTimedEvent(
        milliseconds(1),
        [this, i] {
          fired.push_back("old " + std::to_string(i));
          for (int j = 0; j < 64; ++j) {
            manager.RegisterTimedEvent(milliseconds(1), Note("new"),
                                       "new " + std::to_string(i) + "/" + std::to_string(j));
          }
        },
        "old " + std::to_string(i));
  }
  clock.Advance(kSecond);
  manager.Run();
  // Every original queue was still visited; the new ones were not due.
  EXPECT_EQ(fired.size(), 8u);
  clock.Advance(kSecond);
  manager.Run();
  EXPECT_EQ(fired.size(), 8u + 8u * 64u);

  fired.clear();
  for (const char* name : {"a", "b", "c", "d"}) {
    manager.RegisterTimedEvent(
        milliseconds(1),
        [this, name] {
          fired.push_back(name);
          manager.ClearAllTimedEvent();
        },
        name);
  }
  clock.Advance(kSecond);
  manager.Run();
  EXPECT_EQ(fired.size(), 1u);
  clock.Advance(kSecond);
  manager.Run();
  EXPECT_EQ(fired.size(), 1u);
}

// The clock is the wall clock: moving it forward fires early, back delays.
TEST_F(TimedEvents, SteppingTheWallClockMovesFiring) {
  manager.RegisterTimedEvent(seconds(60), Note("early"), "forward");
  clock.Advance(10 * kSecond);
  clock.Advance(3600 * kSecond);  // the device clock is set an hour ahead
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"early"}));

  manager.RegisterTimedEvent(seconds(60), Note("late"), "back");
  clock.Advance(30 * kSecond);
  clock.Advance(-3600 * kSecond);  // and back again
  clock.Advance(61 * kSecond);     // 91 s have passed, but the clock reads an hour less
  manager.Run();
  EXPECT_EQ(fired.size(), 1u);
  clock.Advance(3600 * kSecond);
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
}

// A callback that throws leaves Run; it was removed first, and the other
// due events fire in the next pass.
TEST_F(TimedEvents, ThrowingCallbackIsRemovedAndOthersWait) {
  manager.RegisterTimedEvent(
      milliseconds(1), [] { throw std::runtime_error("boom"); }, "x");
  manager.RegisterTimedEvent(milliseconds(2), Note("after"), "x");
  clock.Advance(kSecond);
  EXPECT_THROW(manager.Run(), std::runtime_error);
  EXPECT_TRUE(fired.empty());
  manager.Run();
  EXPECT_EQ(fired, (std::vector<std::string>{"after"}));
}

// Huge delays saturate instead of overflowing.
TEST_F(TimedEvents, FarOffDelaysNeverFire) {
  manager.RegisterTimedEvent(milliseconds(std::numeric_limits<std::int64_t>::max()), Note("never"), "far");
  manager.RegisterTimedEvent(seconds(std::numeric_limits<std::int64_t>::max()), Note("never"), "far");
  clock.Advance(std::int64_t{100} * 365 * 24 * 3600 * kSecond);
  manager.Run();
  EXPECT_TRUE(fired.empty());
}
