// The server's socket of one bound endpoint (a ROUTER): one Connection per
// peer routing identity, kept for the socket's lifetime and reported through
// the peer-connected hook when the peer is first heard. It sends no
// heartbeats and drops no peer. The loopback server and tests use it; the
// game client never does. Network manager's thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Connection.h"
#include "ZeroMQQuonSocket.h"

class ZeroMQQuonServerSideSocket : public ZeroMQQuonSocket {
public:
    ZeroMQQuonServerSideSocket(NetworkManager& manager, const std::string& name, int type,
                               const std::string& encrypterName);
    ~ZeroMQQuonServerSideSocket() override;

    void Dispatch() override;
    void Tick() override {}

private:
    void Route(MessageQueue& message);

    // Keyed by the routing identity's bytes.
    std::unordered_map<std::string, std::unique_ptr<Connection>> m_peers;
};
