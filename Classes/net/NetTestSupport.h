// Helpers shared by the network tests: a stepped wall clock, a raw ZeroMQ
// peer on an ephemeral loopback port, bounded pumping of Run, hex spelling
// of wire bytes, and a proxy of one stub. Test code only.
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
// ephemeral port (or connected to a given endpoint).
class RawPeer {
public:
    explicit RawPeer(int type) : m_context(1), m_socket(m_context, type) {
        m_socket.set(zmq::sockopt::linger, 0);
    }

    std::string Bind() {
        m_socket.bind("tcp://127.0.0.1:*");
        return m_socket.get(zmq::sockopt::last_endpoint);
    }
    void Connect(const std::string& endpoint) { m_socket.connect(endpoint); }

    void Send(const Frames& frames) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const bool last = i + 1 == frames.size();
            m_socket.send(zmq::buffer(frames[i]),
                          last ? zmq::send_flags::none : zmq::send_flags::sndmore);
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
    zmq::context_t m_context;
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

// Sends a burst of fifteen messages (send(i) sends the i-th), lets loopback
// delivery of all of them finish, then runs the manager twice. Returns how
// many had been handled (handled()) after each of the two Runs.
inline std::vector<std::size_t> HandledPerRunOfFifteen(NetworkManager& manager,
                                                       const std::function<void(int)>& send,
                                                       const std::function<std::size_t()>& handled) {
    const std::size_t before = handled();
    for (int i = 0; i < 15; ++i) {
        send(i);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::size_t> counts;
    for (int run = 0; run < 2; ++run) {
        manager.Run();
        counts.push_back(handled() - before);
    }
    return counts;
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
