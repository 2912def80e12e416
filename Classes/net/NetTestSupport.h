// Helpers shared by the network tests: a stepped wall clock, a raw ZeroMQ
// peer on an ephemeral loopback port (or in process), bounded pumping of Run,
// waits for a socket's input and drains by probe calls for checks that
// nothing more arrives, hex spelling of wire bytes, and a proxy of one stub.
// Test code only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <zmq.hpp>

#include "Common.pb.h"
#include "NetworkManager.h"
#include "ProxyBase.h"
#include "ServiceDispatcher.h"
#include "ZeroMQQuonSocket.h"

namespace nettest {

using Frames = std::vector<std::string>;

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kSecond = 1000 * kMs;

// A wall clock that moves only when the test says so. Starts at a fixed,
// realistic time.
struct SteppedClock {
  std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(1700000000 * kSecond);

  NetworkManager::Clock AsClock() const {
    auto value = now;
    return [value] { return *value; };
  }
  void Advance(std::int64_t ns) { *now += ns; }
};

inline std::string Bytes(const zmq::message_t& frame) {
  return std::string(static_cast<const char*>(frame.data()), frame.size());
}

inline MessageQueue ToQueue(const Frames& frames) {
  MessageQueue queue;
  for (const std::string& f : frames) {
    queue.emplace_back(f.data(), f.size());
  }
  return queue;
}

inline Frames ToFrames(const MessageQueue& queue) {
  Frames frames;
  for (const zmq::message_t& f : queue) {
    frames.push_back(Bytes(f));
  }
  return frames;
}

inline std::string Header(const std::string& service, std::uint32_t id, std::uint32_t packetId) {
  ServiceDesc header;
  header.set_servicename(service);
  header.set_id(id);
  header.set_packetid(packetId);
  return header.SerializeAsString();
}

// "0A 00" for the two bytes 0x0A 0x00.
inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Every frame of a message spelt in hex, for comparing whole messages.
inline std::vector<std::string> HexFrames(const Frames& frames) {
  std::vector<std::string> out;
  for (const std::string& f : frames) {
    out.push_back(Hex(f));
  }
  return out;
}

// The bytes spelt by pairs of hex digits (either case); blanks are ignored.
inline std::string FromHex(const char* hex) {
  std::string out;
  unsigned value = 0;
  int nibbles = 0;
  for (const char* p = hex; *p; ++p) {
    if (*p == ' ') continue;
    value = value * 16 + static_cast<unsigned>(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
    if (++nibbles == 2) {
      out += static_cast<char>(value);
      value = 0;
      nibbles = 0;
    }
  }
  return out;
}

inline std::string Xor(std::string bytes, std::uint8_t key) {
  for (char& c : bytes) {
    c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key);
  }
  return bytes;
}

// A plain libzmq socket of its own context, bound to 127.0.0.1 on an
// ephemeral port (or connected to a given endpoint). On the manager's context
// it can use an "inproc://" endpoint instead: a message sent there is in the
// receiver's queue when Send returns, so a test can know what waits at the
// receiver without waiting on the clock. Such a peer must be destroyed
// before the manager.
class RawPeer {
public:
  explicit RawPeer(int type) : m_ownContext(std::make_unique<zmq::context_t>(1)), m_socket(*m_ownContext, type) {
    m_socket.set(zmq::sockopt::linger, 0);
  }
  RawPeer(zmq::context_t& shared, int type) : m_socket(shared, type) { m_socket.set(zmq::sockopt::linger, 0); }

  std::string Bind(const std::string& address = "tcp://127.0.0.1:*") {
    m_socket.bind(address);
    return m_socket.get(zmq::sockopt::last_endpoint);
  }
  void Connect(const std::string& endpoint) { m_socket.connect(endpoint); }

  void Send(const Frames& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const bool last = i + 1 == frames.size();
      m_socket.send(zmq::buffer(frames[i]), last ? zmq::send_flags::none : zmq::send_flags::sndmore);
    }
  }

  // One whole message, or an empty list when none comes within the time.
  Frames Receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
    zmq::pollitem_t item{m_socket.handle(), 0, ZMQ_POLLIN, 0};
    if (zmq::poll(&item, 1, timeout) <= 0) {
      return {};
    }
    Frames frames;
    zmq::message_t frame;
    do {
      (void)m_socket.recv(frame, zmq::recv_flags::none);
      frames.push_back(Bytes(frame));
    } while (frame.more());
    return frames;
  }

private:
  std::unique_ptr<zmq::context_t> m_ownContext;  // null on a shared context
  zmq::socket_t m_socket;
};

// A test's proxy of exactly one stub (a requester or a provider with nothing
// left pure virtual): ProxyBase first, then the stub, built from the extra
// arguments, and its Init run once, as an application proxy does.
template <class Stub>
class StubProxy : public ProxyBase, public Stub {
public:
  template <class... Args>
  StubProxy(Connection* connection, NetworkManager& manager, Args&&... args)
      : ProxyBase(connection, manager), Stub(std::forward<Args>(args)...) {
    Stub::Init();
  }
  void OnDisconnected() override {}
};

// Runs the manager until the condition holds or the limit passes. The default
// is generous because a loaded machine (a parallel test run) can starve a
// peer for seconds; only a wait that fails runs to its end, and waits that
// expect nothing pass a short limit of their own.
inline bool PumpUntil(NetworkManager& manager, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    manager.Run();
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// This thread's poll(2) system calls while `work` runs (the net test
// program stands in for the C library's poll to count them).
int PollCallsDuring(const std::function<void()>& work);

// The most the two Runs below may poll: one to take in the burst's arrival,
// one for the read that finds the socket empty, one spare; never one a
// message.
constexpr int kPollsForTwoRuns = 3;

// Sends a burst of fifteen messages (send(i) sends the i-th) from an
// in-process peer (RawPeer on the manager's context), so all of them wait at
// the manager's socket when the burst is sent, then runs the manager twice.
// Returns how many had been handled (handled()) after each of the two Runs;
// `polls`, when given, is what the two Runs polled.
inline std::vector<std::size_t> HandledPerRunOfFifteen(NetworkManager& manager, const std::function<void(int)>& send,
                                                       const std::function<std::size_t()>& handled,
                                                       int* polls = nullptr) {
  const std::size_t before = handled();
  for (int i = 0; i < 15; ++i) {
    send(i);
  }
  std::vector<std::size_t> counts;
  int runPolls = 0;
  for (int run = 0; run < 2; ++run) {
    runPolls += PollCallsDuring([&] { manager.Run(); });
    counts.push_back(handled() - before);
  }
  if (polls) *polls = runPolls;
  return counts;
}

// Whether a message waits at the manager's socket, without taking it: the
// socket's own check, reached through a derived class (never built).
struct SocketPeek : ZeroMQQuonSocket {
  static bool Readable(ZeroMQQuonSocket& socket) {
    bool (ZeroMQQuonSocket::*check)() = &SocketPeek::PollReadable;
    return (socket.*check)();
  }
};

// Waits until a message waits at the socket (a whole multipart message:
// ZeroMQ delivers them whole); false when none came within the limit.
inline bool AwaitReadable(ZeroMQQuonSocket& socket,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!SocketPeek::Readable(socket)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A call the peer answers without changing anything, sent on the
// connection of proxy() (when it has one) to drain that connection.
struct Probe {
  std::function<ProxyBase*()> proxy;
  const char* service;
  std::uint32_t method;
};

// Packet ids of probes: far above any the managers under test hand out.
constexpr std::uint32_t kFirstProbePacketId = 0xF0000000u;

// For a check that nothing more arrives: each probe goes out raw (no send or
// received hook sees it) and the peer answers it after everything sent
// before it on that connection, so when every answer has been handled (or
// its proxy was cleared or destroyed meanwhile) so has every earlier answer.
// Rounds repeat while activity() changed during one (an answer made the
// code call again), at most 20 rounds. step() runs both sides once. Each
// round steps once before its probes go out, so a call that step sends by
// itself (a timed event already due) goes before them. False when an answer
// did not come within the limit.
inline bool Drain(const std::vector<Probe>& probes, const std::function<void()>& step,
                  const std::function<long()>& activity,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  static std::uint32_t nextPacketId = kFirstProbePacketId;
  for (int round = 0; round < 20; ++round) {
    const long before = activity();
    step();
    std::vector<std::weak_ptr<const int>> waiting;
    for (const Probe& probe : probes) {
      ProxyBase* proxy = probe.proxy();
      ServiceDispatcher* dispatcher = proxy ? proxy->GetService(probe.service) : nullptr;
      if (!dispatcher || !proxy->GetConnection()) continue;
      const std::uint32_t packetId = nextPacketId++;
      // The callback holds the token: it expires once the callback ran
      // or was dropped with its dispatcher.
      auto token = std::make_shared<const int>(0);
      waiting.push_back(token);
      dispatcher->RegisterCallback(packetId, [token](ServiceDesc&, MessageQueue&) {});
      MessageQueue call = ToQueue({Header(probe.service, probe.method, packetId), ""});
      proxy->Send(call);
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      step();
      bool answered = true;
      for (const auto& token : waiting) answered = answered && token.expired();
      if (answered) break;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (activity() == before) return true;
  }
  return false;
}
// Sends one frame from the client so a ROUTER peer learns its identity, and
// returns that identity.
inline std::string LearnIdentity(NetworkManager& manager, Connection& connection, RawPeer& router) {
  MessageQueue hello = ToQueue({Header("Probe", 1, 0), "hello"});
  connection.Send(hello);
  Frames got;
  PumpUntil(manager, [&] {
    got = router.Receive(std::chrono::milliseconds(1));
    return !got.empty();
  });
  return got.empty() ? std::string() : got.front();
}

}  // namespace nettest
