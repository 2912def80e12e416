#include "ZeroMQQuonServerSideSocket.h"

#include <utility>
#include <vector>

#include "NetworkManager.h"

namespace {

constexpr int kPollsPerDispatch = 10;

std::string FrameBytes(const zmq::message_t& frame) {
  return std::string(static_cast<const char*>(frame.data()), frame.size());
}

}  // namespace

ZeroMQQuonServerSideSocket::ZeroMQQuonServerSideSocket(NetworkManager& manager, const std::string& name, int type,
                                                       const std::string& encrypterName)
    : ZeroMQQuonSocket(manager, name, type, encrypterName) {}

// The Connections go before the ZeroMQ socket they send through.
ZeroMQQuonServerSideSocket::~ZeroMQQuonServerSideSocket() { m_peers.clear(); }

void ZeroMQQuonServerSideSocket::Dispatch() {
  // At most kPollsPerDispatch messages a pass, ending at the first read
  // that finds none (the read is the check, as on the client side).
  MessageQueue message;  // one buffer for the pass's messages
  for (int i = 0; i < kPollsPerDispatch; ++i) {
    if (!Connected()) {
      break;
    }
    message.clear();
    if (!ReceiveMessage(message)) {
      break;
    }
    Route(message);
  }
  Tick();
}

// A ROUTER delivers the peer's routing identity first; anything between it
// and the last two frames (header, body) is the peer's envelope, such as a
// REQ peer's empty delimiter, and goes back in front of every answer.
void ZeroMQQuonServerSideSocket::Route(MessageQueue& message) {
  if (message.size() < 3) {
    return;
  }
  std::string identity = FrameBytes(message.front());
  message.pop_front();
  auto found = m_peers.find(identity);
  if (found != m_peers.end()) {
    // The envelope was kept when the peer was first heard.
    while (message.size() > 2) message.pop_front();
    found->second->Recieve(message);
    return;
  }

  if (m_peers.size() >= m_peerLimit || message.size() - 2 > kMaxEnvelopeFrames) {
    return;
  }
  std::vector<std::string> envelope;
  std::size_t envelopeBytes = 0;
  while (message.size() > 2) {
    envelopeBytes += message.front().size();
    if (envelopeBytes > kMaxEnvelopeBytes) {
      return;
    }
    envelope.push_back(FrameBytes(message.front()));
    message.pop_front();
  }
  auto send = [this, identity, envelope = std::move(envelope)](MessageQueue& out) {
    MessageQueue routed;
    routed.emplace_back(identity.data(), identity.size());
    for (const std::string& frame : envelope) {
      routed.emplace_back(frame.data(), frame.size());
    }
    for (zmq::message_t& frame : out) {
      routed.push_back(std::move(frame));
    }
    out.clear();
    Send(routed);
  };
  auto connection = std::make_unique<Connection>(std::move(send), m_manager.GetEncrypter(m_encrypterName));
  Connection* peer = connection.get();
  m_peers.emplace(std::move(identity), std::move(connection));
  m_manager.NotifyConnected(GetName(), peer);
  peer->Recieve(message);
}
