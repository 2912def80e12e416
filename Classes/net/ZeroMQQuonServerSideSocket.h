// The server's socket of one bound endpoint (a ROUTER): one Connection per
// peer routing identity, kept for the socket's lifetime and reported through
// the peer-connected hook when the peer is first heard. It sends no
// heartbeats and drops no peer. The loopback server and tests use it; the
// game client never does. Network manager's thread only.
//
// What a peer can make it keep is bounded: an envelope (the frames between
// identity and header) of at most kMaxEnvelopeFrames frames and
// kMaxEnvelopeBytes bytes, and at most the peer limit of peers; a first
// message beyond either is dropped and no Connection is made.
#pragma once

#include <cstddef>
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

  static constexpr std::size_t kMaxEnvelopeFrames = 8;
  static constexpr std::size_t kMaxEnvelopeBytes = 1024;

  void Dispatch() override;
  void Tick() override {}

  // How many peers the socket keeps; unlimited until set. Messages from
  // peers beyond it are dropped unheard.
  void SetPeerLimit(std::size_t peers) { m_peerLimit = peers; }
  std::size_t PeerCount() const { return m_peers.size(); }

private:
  void Route(MessageQueue& message);

  // Keyed by the routing identity's bytes.
  std::unordered_map<std::string, std::unique_ptr<Connection>> m_peers;
  std::size_t m_peerLimit = static_cast<std::size_t>(-1);
};
