// Helpers shared by the network tests: a stepped wall clock, a raw ZeroMQ
// peer on an ephemeral loopback port, and bounded pumping of Run. Test code
// only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <zmq.hpp>

#include "Common.pb.h"
#include "NetworkManager.h"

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

// Runs the manager until the condition holds or about two seconds pass.
inline bool PumpUntil(NetworkManager& manager, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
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
