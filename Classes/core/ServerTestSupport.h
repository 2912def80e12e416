// Test support of the tests that run a client's network manager against the
// loopback server (devserver) on real ZeroMQ sockets on 127.0.0.1: the
// server's options on the test's stepped clock, one pump of both sides, and
// the drain of a game's two server connections before a check that nothing
// more happens. Both sides run on the test's thread. Header-only; tests only.
#pragma once

#include <chrono>
#include <functional>

#include "DevServer.h"
#include "Global.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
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
  return nettest::PumpUntil(
      client,
      [&] {
        server.Poll();
        return done();
      },
      limit);
}

// Probes of the game's directory and game-server connections, read from
// the Global at each round (a flow may drop or replace a proxy): calls the
// loopback server answers without changing anything (GetVersion, 4002;
// GetServerTime, 1002).
inline std::vector<nettest::Probe> SessionProbes(Global& global) {
  return {{[&global]() -> ProxyBase* { return global.m_pDirectoryProxy.get(); }, "Directory", 4002},
          {[&global]() -> ProxyBase* { return global.m_pServerProxy.get(); }, "Game", 1002}};
}

// Runs both sides until what was sent on the game's connections has been
// answered and handled, again while activity() moves (nettest::Drain).
inline bool DrainWithServer(NetworkManager& client, DevServer& server, Global& global,
                            const std::function<long()>& activity) {
  return nettest::Drain(
      SessionProbes(global),
      [&] {
        server.Poll();
        client.Run();
      },
      activity);
}

}  // namespace servertest
