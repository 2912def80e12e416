// ProxyBase and ServiceDispatcher against a scripted ROUTER peer over real
// loopback sockets: the client connects "Directory" with a DEALER, the test
// plays the server by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"
#include "ServiceDispatcher.h"
#include "ServiceStub.h"

using namespace nettest;

namespace {

class TestProxy : public ProxyBase {
public:
  using ProxyBase::ProxyBase;
  void OnDisconnected() override { ++disconnects; }
  int disconnects = 0;
};

std::string ErrorHeader(const std::string& service, std::uint32_t id, std::uint32_t packetId, std::uint32_t error) {
  ServiceDesc header;
  header.set_servicename(service);
  header.set_id(id);
  header.set_packetid(packetId);
  header.set_error(error);
  return header.SerializeAsString();
}

class ProxyTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string endpoint = router.Bind();
    manager.Connect("Directory", endpoint, ZMQ_DEALER, false, "");
    connection = manager.GetSocket("Directory")->GetConnection();
    proxy = std::make_unique<TestProxy>(connection, manager);
    dispatcher = new ServiceDispatcher("Directory", manager);
    proxy->AddService(dispatcher);
    identity = LearnIdentity(manager, *connection, router);
    ASSERT_FALSE(identity.empty());
    manager.OnServiceUnavailable([this](const std::string& service) { unavailable.push_back(service); });
    manager.RegisterNetworkErrorCallback([this](unsigned code) { errors.push_back(code); });
    // The sentinel: a push whose arrival proves every earlier message was handled.
    dispatcher->RegisterFunction(kSentinel, [this](ServiceDesc&, MessageQueue&) { ++sentinels; });
  }

  // Sends the frames (after the routing identity), then a sentinel, and
  // pumps until the sentinel is handled.
  void Deliver(const Frames& frames) {
    Frames routed{identity};
    routed.insert(routed.end(), frames.begin(), frames.end());
    router.Send(routed);
    router.Send({identity, Header("Directory", kSentinel, 0), ""});
    const int before = sentinels;
    ASSERT_TRUE(PumpUntil(manager, [&] { return sentinels > before; }));
  }

  static ServiceDispatcher::Handler Recorder(std::vector<std::string>* got) {
    return [got](ServiceDesc&, MessageQueue& frames) { got->push_back(Bytes(frames.front())); };
  }

  // Files a call waiting under the packet id as a stub does after its send:
  // a callback writing the reply's body into got, and its armed time-out.
  static void Waiting(ServiceDispatcher& on, std::uint32_t packetId, std::vector<std::string>* got,
                      std::function<bool()> predicate = {}) {
    on.RegisterCallback(
        packetId, got ? Recorder(got) : [](ServiceDesc&, MessageQueue&) {});
    on.RegisterTimeout(packetId, predicate);
  }

  static constexpr std::uint32_t kSentinel = 9999;
  SteppedClock clock;
  NetworkManager manager{clock.AsClock()};
  RawPeer router{ZMQ_ROUTER};
  Connection* connection = nullptr;
  std::unique_ptr<TestProxy> proxy;
  ServiceDispatcher* dispatcher = nullptr;
  std::string identity;
  std::vector<std::string> unavailable;
  std::vector<unsigned> errors;
  int sentinels = 0;
};

}  // namespace

// A call's reply handler and time-out predicate are filed without copies
// on the way in (a frame sending many calls would copy each closure and
// all it holds); the predicate is kept once, by the waiting call, for
// FailCall and its time-out alike. The reply reaches the handler, and runs
// it without a copy either.
TEST_F(ProxyTest, ACallsClosuresAreFiledNotCopied) {
  struct Counted {
    int* copies;
    std::vector<std::string>* got;
    Counted(int* c, std::vector<std::string>* g) : copies(c), got(g) {}
    Counted(const Counted& other) : copies(other.copies), got(other.got) { ++*copies; }
    Counted(Counted&&) = default;
    void operator()(ServiceDesc&, MessageQueue& frames) const { got->push_back(Bytes(frames.front())); }
    bool operator()() const { return true; }
  };
  int handlerCopies = 0, predicateCopies = 0;
  std::vector<std::string> got;
  ServiceDesc arg;  // any complete message will do as the argument
  arg.set_servicename("x");
  arg.set_id(1);
  arg.set_packetid(1);
  ServiceStub::Outgoing out = ServiceStub::Request(*proxy, "Directory", 4002, arg);
  ASSERT_TRUE(out.complete);
  const std::uint32_t packetId = out.packetId;
  ServiceStub::Call(*proxy, std::move(out), "Directory", "GetVersion", Counted(&handlerCopies, &got),
                    Counted(&predicateCopies, nullptr));
  EXPECT_EQ(handlerCopies, 0);
  EXPECT_EQ(predicateCopies, 0);
  Deliver({Header("Directory", 4002, packetId), "reply"});
  EXPECT_EQ(got, (std::vector<std::string>{"reply"}));
  EXPECT_EQ(handlerCopies, 0);  // the reply runs the filed handler itself
}

// Whether a reply carries its return field, asked about different types
// and numbers in turn: every answer is the asked message's own, never the
// one remembered from the message asked before it.
TEST(HasReturnTest, EachAnswerIsTheAskedMessages) {
  ServiceDesc withPacket;
  withPacket.set_packetid(5);
  ServiceDesc bare;
  DBString text;
  text.set_value("v");
  ServerList list;  // a repeated field is never a return value
  list.add_servers();
  const struct Case {
    const google::protobuf::Message* reply;
    int number;
    bool has;
  } cases[] = {
      {&withPacket, 3, true}, {&withPacket, 4, false},  {&bare, 3, false},
      {&withPacket, 3, true}, {&withPacket, 99, false}, {&text, 1, true},
      {&list, 1, false},      {&bare, 1, false},        {&withPacket, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply->GetTypeName() + " field " + std::to_string(c.number));
    EXPECT_EQ(ServiceStub::HasReturn(*c.reply, c.number), c.has);
  }
}

// A second reply under the packet id that arrives while the first one's
// handler runs (a nested pump) is dropped: the call is answered once, and
// ends with the handler.
TEST_F(ProxyTest, AReplyDuringItsCallsHandlerIsDropped) {
  std::vector<std::string> got;
  dispatcher->RegisterCallback(1, [&](ServiceDesc&, MessageQueue& frames) {
    got.push_back(Bytes(frames.front()));
    if (got.size() > 1) return;
    MessageQueue again = ToQueue({Header("Directory", 4000, 1), "again"});
    proxy->OnRecieved(again);
  });
  Deliver({Header("Directory", 4000, 1), "one"});
  EXPECT_EQ(got, (std::vector<std::string>{"one"}));
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
}

// Replies find their callback by packet id alone; a repeated or unknown id
// is dropped, also when the method has a call waiting under another id.
TEST_F(ProxyTest, RepliesRouteByPacketIdOnce) {
  std::vector<std::string> got;
  dispatcher->RegisterCallback(1, Recorder(&got));
  dispatcher->RegisterCallback(2, Recorder(&got));
  Deliver({Header("Directory", 4000, 2), "two"});
  Deliver({Header("Directory", 4000, 1), "one"});
  Deliver({Header("Directory", 4000, 1), "again"});
  Deliver({Header("Directory", 4002, 7), "stray"});
  EXPECT_EQ(got, (std::vector<std::string>{"two", "one"}));
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
}

// Messages that name no waiting call are dropped without a report and
// without touching the waiting call.
TEST_F(ProxyTest, UnroutableMessagesAreDropped) {
  ServiceDesc noId;
  noId.set_servicename("Directory");
  const struct {
    const char* what;
    Frames frames;
  } cases[] = {
      {"header only, of no call", {Header("Directory", 4000, 7)}},
      {"header not a ServiceDesc", {"\xff\xff\xff", "body"}},
      {"required Id missing", {noId.SerializePartialAsString(), "body"}},
      {"service without dispatcher", {Header("Chat", 4000, 0), "body"}},
      {"heartbeat echoed back", {Header("HeartBeat", 0, 0), ""}},
      {"push without handler", {Header("Directory", 3001, 0), "body"}},
  };
  std::vector<std::string> got;
  dispatcher->RegisterCallback(1, Recorder(&got));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Deliver(c.frames);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(dispatcher->GetCallbackCount(), 1u);
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(unavailable.empty());
}

// A header Error goes to the network-error hook, and the call it answers
// ends at once (with a body, an empty one, or the header alone): its
// handler does not run, its time-out predicate runs after the hook, and no
// service-unavailable report follows at the time-out. Error 0 counts as
// absent; an error naming no waiting call only reaches the hook.
TEST_F(ProxyTest, HeaderErrorFailsTheCallAtOnce) {
  const struct {
    const char* what;
    Frames frames;
  } cases[] = {
      {"with a body", {ErrorHeader("Directory", 4000, 1, 1), "reply"}},
      {"with an empty body", {ErrorHeader("Directory", 4000, 1, 1), ""}},
      {"the header alone", {ErrorHeader("Directory", 4000, 1, 1)}},
  };
  std::vector<std::string> order;
  manager.RegisterNetworkErrorCallback([&](unsigned code) {
    errors.push_back(code);
    order.push_back("hook");
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    unavailable.clear();
    order.clear();
    std::vector<std::string> got;
    Waiting(*dispatcher, 1, &got, [&] {
      order.push_back("predicate");
      return true;
    });
    Deliver(c.frames);
    EXPECT_EQ(errors, std::vector<unsigned>{1});
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "predicate"}));

    clock.Advance(10001 * kMs);
    manager.Run();
    EXPECT_TRUE(unavailable.empty());
    EXPECT_EQ(order.size(), 2u);
  }

  errors.clear();
  std::vector<std::string> got;
  Waiting(*dispatcher, 2, &got);
  Deliver({ErrorHeader("Directory", 4000, 7, 2), ""});
  EXPECT_EQ(errors, std::vector<unsigned>{2});
  EXPECT_EQ(dispatcher->GetCallbackCount(), 1u);
  Deliver({ErrorHeader("Directory", 4000, 2, 0), "fine"});
  EXPECT_EQ(got, std::vector<std::string>{"fine"});
  EXPECT_EQ(errors.size(), 1u);
}

// Pushes are matched by method number before any waiting callback; Clear
// drops the callbacks and the time-outs but keeps the pushes. It clears
// every timer filed under the service's name, which is why the
// application never files its own timers under a service name.
TEST_F(ProxyTest, PushesFirstAndTheySurviveClear) {
  std::vector<std::string> pushes, replies;
  dispatcher->RegisterFunction(3001, Recorder(&pushes));
  dispatcher->RegisterCallback(0, Recorder(&replies));
  Waiting(*dispatcher, 5, &replies);
  bool timerFired = false;
  manager.RegisterTimedEvent(
      std::chrono::seconds(1), [&] { timerFired = true; }, "Directory");
  Deliver({Header("Directory", 3001, 0), "push"});
  EXPECT_EQ(pushes, std::vector<std::string>{"push"});
  EXPECT_TRUE(replies.empty());

  proxy->Clear();
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);
  Deliver({Header("Directory", 3001, 0), "after"});
  Deliver({Header("Directory", 4000, 5), "late"});
  EXPECT_EQ(pushes, (std::vector<std::string>{"push", "after"}));
  EXPECT_TRUE(replies.empty());
  clock.Advance(20000 * kMs);
  manager.Run();
  EXPECT_TRUE(unavailable.empty());
  EXPECT_FALSE(timerFired);
}

// An expired time-out with no predicate gives the call up and reports the
// service once; the time-out fires only once the clock is strictly past due.
TEST_F(ProxyTest, TimeoutReportsServiceUnavailableOnce) {
  std::vector<std::string> got;
  Waiting(*dispatcher, 1, &got);
  clock.Advance(10000 * kMs);
  manager.Run();
  EXPECT_TRUE(unavailable.empty());
  clock.Advance(1);
  manager.Run();
  clock.Advance(60000 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
  Deliver({Header("Directory", 4000, 1), "late"});
  EXPECT_TRUE(got.empty());
}

// A predicate is asked when the time-out expires: false keeps the call
// waiting with no further time-out (a reply a minute later still lands),
// true gives it up like an empty one.
TEST_F(ProxyTest, TimeoutPredicateDecides) {
  std::vector<std::string> got;
  int asked = 0;
  Waiting(*dispatcher, 1, &got, [&] {
    ++asked;
    return false;
  });
  Waiting(*dispatcher, 2, &got, [&] {
    ++asked;
    return true;
  });
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});
  EXPECT_EQ(dispatcher->GetCallbackCount(), 1u);

  clock.Advance(60000 * kMs);
  manager.Run();
  EXPECT_EQ(asked, 2);
  Deliver({Header("Directory", 4000, 1), "a minute later"});
  EXPECT_EQ(got, std::vector<std::string>{"a minute later"});
  EXPECT_EQ(unavailable.size(), 1u);
}

// A reply and the expiry of its time-out fall into the same Run: the socket
// step routes the reply first, so the time-out then finds nothing waiting
// and neither asks its predicate nor reports. An unanswered call expiring
// in that Run is given up there.
TEST_F(ProxyTest, ReplyIsRoutedBeforeTheTimeOutsOfItsRun) {
  std::vector<std::string> got;
  std::vector<std::uint32_t> asked;
  for (std::uint32_t packetId : {1u, 2u}) {
    Waiting(*dispatcher, packetId, &got, [&asked, packetId] {
      asked.push_back(packetId);
      return true;
    });
  }
  router.Send({identity, Header("Directory", 4000, 1), "in time"});
  // The reply waits at the client's socket before the Run that expires it.
  ASSERT_TRUE(AwaitReadable(*manager.GetSocket("Directory")));
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(got, std::vector<std::string>{"in time"});
  EXPECT_EQ(asked, std::vector<std::uint32_t>{2});
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
}

// However a call ends, what its reply handler and predicate hold is
// released then, not kept for a later call; and calls filed after ended
// ones (in their storage) start clean: answered once, by their own handler.
TEST_F(ProxyTest, AnEndedCallsClosuresGoWithIt) {
  const struct Case {
    const char* how;
    std::function<void()> end;
  } cases[] = {
      {"answered",
       [this] {
         MessageQueue reply = ToQueue({Header("Directory", 4000, 1), "r"});
         proxy->OnRecieved(reply);
       }},
      {"failed", [this] { dispatcher->FailCall(1); }},
      {"error in the header",
       [this] {
         MessageQueue reply = ToQueue({ErrorHeader("Directory", 4000, 1, 7)});
         proxy->OnRecieved(reply);
       }},
      {"timed out",
       [this] {
         clock.Advance(10001 * kMs);
         manager.Run();
       }},
      {"cleared", [this] { dispatcher->Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto held = std::make_shared<int>(0);
    dispatcher->RegisterCallback(1, [held](ServiceDesc&, MessageQueue&) {});
    dispatcher->RegisterTimeout(1, [held] { return true; });
    c.end();
    EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
    EXPECT_EQ(held.use_count(), 1);
  }
  std::vector<std::string> got;
  for (std::uint32_t packetId : {1u, 2u, 3u}) {
    dispatcher->RegisterCallback(packetId, 4000, Recorder(&got));
    MessageQueue reply = ToQueue({Header("Directory", 4000, packetId), std::to_string(packetId)});
    proxy->OnRecieved(reply);
    MessageQueue again = ToQueue({Header("Directory", 4000, packetId), "again"});
    proxy->OnRecieved(again);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "3"}));
}

// A call that could not be sent (its proxy has no connection) leaves no
// frame behind for the next call, which goes out as its own two frames.
TEST_F(ProxyTest, AnUnsentCallLeavesNothingForTheNext) {
  TestProxy unconnected(nullptr, manager);
  unconnected.AddService(new ServiceDispatcher("Directory", manager));
  ServiceDesc arg;
  arg.set_servicename("x");
  arg.set_id(1);
  arg.set_packetid(1);
  ServiceStub::Call(
      unconnected, ServiceStub::Request(unconnected, "Directory", 4002, arg), "Directory", "GetVersion",
      [](ServiceDesc&, MessageQueue&) {}, nullptr);
  ServiceStub::Outgoing out = ServiceStub::Request(*proxy, "Directory", 4002, arg);
  const std::uint32_t packetId = out.packetId;
  ServiceStub::Call(
      *proxy, std::move(out), "Directory", "GetVersion", [](ServiceDesc&, MessageQueue&) {}, nullptr);
  const Frames sent = router.Receive();
  ASSERT_EQ(sent.size(), 3u);  // the routing identity, the header, the argument
  ServiceDesc header;
  ASSERT_TRUE(header.ParseFromString(sent[1]));
  EXPECT_EQ(header.packetid(), packetId);
  EXPECT_EQ(sent[2], arg.SerializeAsString());
}

// Reply time-outs of every dispatcher (another service, another proxy's
// dispatcher of the same service) fire in one Run earliest first, equal
// due times in the order they were armed, each once; a predicate that tears
// down another proxy takes that proxy's due time-outs with it.
TEST_F(ProxyTest, TimeOutsFireEarliestFirstAcrossDispatchersAndOnce) {
  auto* chat = new ServiceDispatcher("Chat", manager);
  proxy->AddService(chat);
  auto other = std::make_unique<TestProxy>(nullptr, manager);
  auto* otherDirectory = new ServiceDispatcher("Directory", manager);
  other->AddService(otherDirectory);
  std::vector<std::uint32_t> asked;
  auto asking = [&asked](std::uint32_t packetId) {
    return [&asked, packetId] {
      asked.push_back(packetId);
      return true;
    };
  };
  Waiting(*chat, 4, nullptr, asking(4));
  clock.Advance(1 * kMs);
  Waiting(*dispatcher, 2, nullptr, asking(2));
  Waiting(*otherDirectory, 3, nullptr, asking(3));
  Waiting(*chat, 1, nullptr, asking(1));
  clock.Advance(1 * kMs);
  Waiting(*dispatcher, 6, nullptr, [&] {
    asked.push_back(6);
    other.reset();  // its call 5, due next, goes with it
    return true;
  });
  Waiting(*otherDirectory, 5, nullptr, asking(5));
  Waiting(*chat, 7, nullptr, asking(7));
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{4, 2, 3, 1, 6, 7}));
  EXPECT_EQ(unavailable, (std::vector<std::string>{"Chat", "Directory", "Directory", "Chat", "Directory", "Chat"}));
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);
  clock.Advance(60000 * kMs);
  manager.Run();
  EXPECT_EQ(asked.size(), 6u);
  EXPECT_EQ(unavailable.size(), 6u);
}

// A reply time-out belongs to the call it was armed for: it goes with the
// call's reply, and a new call filed later under the same packet id waits
// its own full time-out. Arming a call again moves its time-out.
TEST_F(ProxyTest, ATimeOutEndsWithItsCall) {
  std::vector<std::string> got;
  Waiting(*dispatcher, 1, &got);
  MessageQueue reply = ToQueue({Header("Directory", 4000, 1), "answered"});
  proxy->OnRecieved(reply);
  clock.Advance(5000 * kMs);
  Waiting(*dispatcher, 1, &got);
  clock.Advance(5001 * kMs);  // past the answered call's due time
  manager.Run();
  EXPECT_TRUE(unavailable.empty());
  EXPECT_EQ(dispatcher->GetCallbackCount(), 1u);
  clock.Advance(5000 * kMs);  // past the new call's
  manager.Run();
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);

  Waiting(*dispatcher, 2, &got);
  clock.Advance(5000 * kMs);
  dispatcher->RegisterTimeout(2, {});
  clock.Advance(5001 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable.size(), 1u);
  clock.Advance(5000 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable.size(), 2u);
  EXPECT_EQ(got, std::vector<std::string>{"answered"});
}

// Clearing a timer name drops the reply time-outs of every dispatcher of
// that service, in any proxy, and no other; clearing all drops every one.
// The calls keep waiting, with no time-out.
TEST_F(ProxyTest, ClearingTimersDropsReplyTimeOuts) {
  auto* chat = new ServiceDispatcher("Chat", manager);
  proxy->AddService(chat);
  TestProxy other(nullptr, manager);
  auto* otherDirectory = new ServiceDispatcher("Directory", manager);
  other.AddService(otherDirectory);
  Waiting(*dispatcher, 1, nullptr);
  Waiting(*otherDirectory, 2, nullptr);
  Waiting(*chat, 3, nullptr);
  manager.ClearTimedEvent("Directory");
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable, std::vector<std::string>{"Chat"});
  EXPECT_EQ(proxy->GetWaitingCallbackCount() + other.GetWaitingCallbackCount(), 2u);

  Waiting(*dispatcher, 4, nullptr);
  Waiting(*chat, 5, nullptr);
  manager.ClearAllTimedEvent();
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable.size(), 1u);
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 3u);
}

// ReplyTimeout is read when a time-out is armed: raising it leaves the
// time-outs armed before at their old due times.
TEST_F(ProxyTest, ReplyTimeoutIsReadWhenArmed) {
  Waiting(*dispatcher, 1, nullptr);
  manager.ReplyTimeout = 50000;
  Waiting(*dispatcher, 2, nullptr);
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_EQ(unavailable.size(), 1u);
  EXPECT_EQ(dispatcher->GetCallbackCount(), 1u);
  clock.Advance(39999 * kMs);  // exactly 50 s after arming: not yet past
  manager.Run();
  EXPECT_EQ(unavailable.size(), 1u);
  clock.Advance(1);
  manager.Run();
  EXPECT_EQ(unavailable.size(), 2u);
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
}

// What a handler raises stays inside the dispatch: it is reported through
// the logger (stderr without one), the pass goes on with the next message,
// and a reply whose handler raised has been answered all the same.
TEST_F(ProxyTest, HandlerExceptionIsReportedAndThePassGoesOn) {
  std::vector<std::string> got, logged;
  dispatcher->RegisterFunction(3001, [&](ServiceDesc&, MessageQueue&) { throw std::runtime_error("push broke"); });
  dispatcher->RegisterCallback(1, [&](ServiceDesc&, MessageQueue&) { throw 42; });
  Waiting(*dispatcher, 2, &got);
  manager.RegisterLogger([&](const char* text) { logged.push_back(text); });
  router.Send({identity, Header("Directory", 3001, 0), "push"});
  router.Send({identity, Header("Directory", 4000, 1), "reply"});
  router.Send({identity, Header("Directory", 4000, 2), "next"});
  ASSERT_TRUE(PumpUntil(manager, [&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"next"});
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "Directory: the handler of method 3001, packet 0 raised: push broke",
                        "Directory: the reply handler of method 4000, packet 1 raised an exception of unknown type"}));
  EXPECT_EQ(dispatcher->GetCallbackCount(), 0u);
  clock.Advance(10001 * kMs);
  manager.Run();
  EXPECT_TRUE(unavailable.empty());

  manager.RegisterLogger(nullptr);
  testing::internal::CaptureStderr();
  Deliver({Header("Directory", 3001, 0), "again"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Directory: the handler of method 3001, packet 0 raised: push broke\n");
}

// A running callback is a copy: clearing its own dispatcher (which destroys
// the stored one) leaves the running function and what it captured intact.
// A callback may file a new call; its own entry goes, the new one stays, and
// while it runs it still counts as waiting.
TEST_F(ProxyTest, CallbacksRunAsCopies) {
  const std::string captured(64, 'x');  // long enough to live on the heap
  std::string seen;
  std::size_t countInside = 0;
  dispatcher->RegisterCallback(1, [&, captured](ServiceDesc&, MessageQueue&) {
    countInside = proxy->GetWaitingCallbackCount();
    dispatcher->Clear();
    seen = captured;
    dispatcher->RegisterCallback(2, [](ServiceDesc&, MessageQueue&) {});
  });
  dispatcher->RegisterFunction(3001, [&, captured](ServiceDesc&, MessageQueue&) {
    dispatcher->RegisterFunction(3001, [](ServiceDesc&, MessageQueue&) {});
    seen += captured;
  });
  Deliver({Header("Directory", 4000, 1), "reply"});
  EXPECT_EQ(countInside, 1u);
  EXPECT_EQ(seen, captured);
  EXPECT_EQ(dispatcher->GetCallbackCount(), 1u);  // the new call, packet id 2
  Deliver({Header("Directory", 3001, 0), "push"});
  EXPECT_EQ(seen, captured + captured);
}

TEST_F(ProxyTest, WaitingCountSumsEveryService) {
  auto* chat = new ServiceDispatcher("Chat", manager);
  auto* game = new ServiceDispatcher("Game", manager);
  proxy->AddService(chat);
  proxy->AddService(game);
  auto nothing = [](ServiceDesc&, MessageQueue&) {};
  dispatcher->RegisterCallback(1, nothing);
  chat->RegisterCallback(2, nothing);
  game->RegisterCallback(3, nothing);
  game->RegisterCallback(4, nothing);
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 4u);
  EXPECT_EQ(proxy->GetService("Game"), game);
  EXPECT_EQ(proxy->GetService("Login"), nullptr);
}

// A service filed again under its name replaces the one the proxy found
// before: replies, calls and failed calls reach the new dispatcher, and a
// reply to a call of the replaced one goes nowhere.
TEST_F(ProxyTest, AServiceFiledAgainIsTheOneFound) {
  std::vector<std::string> got;
  Waiting(*dispatcher, 1, &got);
  EXPECT_EQ(proxy->GetService("Directory"), dispatcher);
  MessageQueue first = ToQueue({Header("Directory", 4000, 1), "old"});
  proxy->OnRecieved(first);
  ASSERT_EQ(got, std::vector<std::string>{"old"});
  Waiting(*dispatcher, 2, &got);

  auto* replacement = new ServiceDispatcher("Directory", manager);
  proxy->AddService(replacement);  // destroys the dispatcher found before
  dispatcher = replacement;
  EXPECT_EQ(proxy->GetService("Directory"), replacement);
  EXPECT_EQ(proxy->GetService(std::string("Directory")), replacement);
  MessageQueue stale = ToQueue({Header("Directory", 4000, 2), "to the replaced one"});
  proxy->OnRecieved(stale);

  ServiceDesc arg;
  arg.set_servicename("x");
  arg.set_id(1);
  arg.set_packetid(1);
  ServiceStub::Outgoing out = ServiceStub::Request(*proxy, "Directory", 4002, arg);
  const std::uint32_t packetId = out.packetId;
  ServiceStub::Call(*proxy, std::move(out), "Directory", "GetVersion", Recorder(&got), nullptr);
  EXPECT_EQ(replacement->GetCallbackCount(), 1u);
  MessageQueue answer = ToQueue({Header("Directory", 4002, packetId), "new"});
  proxy->OnRecieved(answer);
  EXPECT_EQ(got, (std::vector<std::string>{"old", "new"}));

  replacement->RegisterCallback(3, Recorder(&got));
  ServiceDesc unreadable;
  unreadable.set_servicename("Directory");
  unreadable.set_packetid(3);
  ServiceStub::Unreadable(*proxy, unreadable);
  EXPECT_EQ(replacement->GetCallbackCount(), 0u);
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});
}

// Destroying a proxy drops its calls: no time-out reaches the destroyed
// dispatcher, and what the still-open connection receives goes nowhere.
// Another proxy's time-outs under the same service name are left alone.
TEST_F(ProxyTest, DestroyedProxyLeavesNothingBehind) {
  Waiting(*dispatcher, 1, nullptr);
  TestProxy other(nullptr, manager);
  auto* otherDirectory = new ServiceDispatcher("Directory", manager);
  other.AddService(otherDirectory);
  Waiting(*otherDirectory, 1, nullptr);

  proxy.reset();
  router.Send({identity, Header("Directory", 4000, 1), "reply"});
  clock.Advance(10001 * kMs);
  ZeroMQQuonSocket& socket = *manager.GetSocket("Directory");
  ASSERT_TRUE(AwaitReadable(socket));
  manager.Run();
  EXPECT_FALSE(SocketPeek::Readable(socket));                     // the reply was taken, and went nowhere
  EXPECT_EQ(unavailable, std::vector<std::string>{"Directory"});  // the other proxy's call
  EXPECT_EQ(other.GetWaitingCallbackCount(), 0u);
}

// A silence drop tells the proxy and makes it forget the connection; what
// it sends afterwards is dropped without a report.
TEST_F(ProxyTest, SilenceDropTellsTheProxy) {
  manager.SilenceLimit = 20000;
  manager.HeartbeatInterval = 30000;
  Deliver({Header("Directory", 3001, 0), "re-arms the deadlines"});
  clock.Advance(20001 * kMs);
  manager.Run();
  EXPECT_EQ(proxy->disconnects, 1);
  EXPECT_EQ(proxy->GetConnection(), nullptr);
  MessageQueue lost = ToQueue({Header("Directory", 4003, 0), ""});
  proxy->Send(lost);
  // The socket itself still sends: its marker is the next thing the peer gets.
  MessageQueue marker = ToQueue({Header("Marker", 9, 0), ""});
  manager.GetSocket("Directory")->Send(marker);
  const Frames next = router.Receive();
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(next[1], Header("Marker", 9, 0));
}

// Disconnect, a Connect that replaces the name and Pause destroy the
// Connection without telling the proxy. The proxy notices on its own: it
// has no connection, its sends go nowhere (under the sanitizers a use of
// the freed Connection would fail here), OnDisconnected is not called and
// no hook is raised. Its calls then end by their time-outs.
TEST_F(ProxyTest, ConnectionDestroyedUnderTheProxyIsForgotten) {
  const struct {
    const char* what;
    std::function<void(NetworkManager&, const std::string& address)> drop;
  } cases[] = {
      {"Disconnect", [](NetworkManager& m, const std::string&) { m.Disconnect("Directory"); }},
      {"Connect of the same name",
       [](NetworkManager& m, const std::string& address) { m.Connect("Directory", address, ZMQ_DEALER, false, ""); }},
      {"Pause", [](NetworkManager& m, const std::string&) { m.Pause(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SteppedClock stepped;
    NetworkManager net(stepped.AsClock());
    RawPeer server(ZMQ_ROUTER);
    const std::string address = server.Bind();
    net.Connect("Directory", address, ZMQ_DEALER, false, "");
    TestProxy borrower(net.GetSocket("Directory")->GetConnection(), net);
    auto* directory = new ServiceDispatcher("Directory", net);
    borrower.AddService(directory);
    Waiting(*directory, 1, nullptr);
    std::vector<std::string> hooks;
    net.OnPeerDisconnected([&](Connection*) { hooks.push_back("peer disconnected"); });
    net.OnServiceUnavailable([&](const std::string& s) { hooks.push_back("unavailable " + s); });

    c.drop(net, address);
    EXPECT_EQ(borrower.GetConnection(), nullptr);
    MessageQueue lost = ToQueue({Header("Directory", 4003, 0), "lost"});
    borrower.Send(lost);
    EXPECT_EQ(borrower.disconnects, 0);
    EXPECT_TRUE(hooks.empty());
    stepped.Advance(10001 * kMs);
    net.Run();
    EXPECT_EQ(hooks, std::vector<std::string>{"unavailable Directory"});
  }
}
