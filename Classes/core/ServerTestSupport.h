// Test support of the tests that run a client's network manager against the
// loopback server (devserver) on real ZeroMQ sockets on 127.0.0.1: the
// server's options on the test's stepped clock, and one pump of both sides.
// Both sides run on the test's thread. Header-only; tests only.
#pragma once

#include <chrono>
#include <functional>

#include "DevServer.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"

namespace servertest {

// The loopback server's options with its clock on the client's stepped clock.
inline DevServer::Options SteppedServerOptions(const nettest::SteppedClock& clock) {
    DevServer::Options options;
    options.clock = clock.AsClock();
    return options;
}

// Runs the client's manager and the server until `done` holds or the limit
// passes (nettest::PumpUntil's limit).
inline bool PumpWithServer(NetworkManager& client, DevServer& server, const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    return nettest::PumpUntil(client, [&] {
        server.Poll();
        return done();
    }, limit);
}

}  // namespace servertest
