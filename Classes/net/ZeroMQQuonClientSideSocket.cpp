#include "ZeroMQQuonClientSideSocket.h"

#include <string>
#include <utility>

#include "Common.pb.h"
#include "NetworkManager.h"

namespace {

constexpr int kPollsPerDispatch = 10;

const std::string& HeartbeatHeader() {
  static const std::string bytes = [] {
    ServiceDesc header;
    header.set_servicename("HeartBeat");
    header.set_id(0);
    header.set_packetid(0);
    return header.SerializeAsString();
  }();
  return bytes;
}

}  // namespace

ZeroMQQuonClientSideSocket::ZeroMQQuonClientSideSocket(NetworkManager& manager, const std::string& name, int type,
                                                       const std::string& encrypterName)
    : ZeroMQQuonSocket(manager, name, type, encrypterName) {
  m_connection = MakeConnection();
  RearmDeadlines();
}

// The Connection goes before the ZeroMQ socket it sends through.
ZeroMQQuonClientSideSocket::~ZeroMQQuonClientSideSocket() { m_connection.reset(); }

std::unique_ptr<Connection> ZeroMQQuonClientSideSocket::MakeConnection() {
  return std::make_unique<Connection>([this](MessageQueue& message) { Send(message); },
                                      m_manager.GetEncrypter(m_encrypterName));
}

void ZeroMQQuonClientSideSocket::RearmDeadlines() {
  const std::int64_t now = m_manager.Now();
  m_silenceDeadline = now + std::int64_t{m_manager.SilenceLimit.load()} * 1000000;
  m_heartbeatDeadline = now + std::int64_t{m_manager.HeartbeatInterval.load()} * 1000000;
}

void ZeroMQQuonClientSideSocket::Dispatch() {
  // At most kPollsPerDispatch messages a pass; the pass ends at the first
  // read that finds none. The read itself is the check: a queued message
  // is taken without a system call, where asking the socket's events first
  // would make one (a poll of its mailbox) for every message.
  // The deadlines are rearmed once after the pass, from one clock read:
  // only Tick reads them, and it runs after the pass.
  bool heard = false;
  MessageQueue message;  // one buffer for the pass's messages
  for (int i = 0; i < kPollsPerDispatch; ++i) {
    if (!Connected()) {
      break;
    }
    message.clear();
    if (!ReceiveMessage(message)) {
      break;
    }
    if (!m_connection) {
      m_connection = MakeConnection();
      m_manager.NotifyConnected(GetName(), m_connection.get());
    }
    m_connection->Recieve(message);
    heard = true;
  }
  if (heard) RearmDeadlines();
  Tick();
}

void ZeroMQQuonClientSideSocket::SendHeartbeat() {
  // Straight to the socket: a heartbeat is never scrambled.
  const std::string& header = HeartbeatHeader();
  MessageQueue heartbeat;
  heartbeat.emplace_back(header.data(), header.size());
  heartbeat.emplace_back();
  Send(heartbeat);
}

void ZeroMQQuonClientSideSocket::Tick() {
  const std::int64_t now = m_manager.Now();
  if (now > m_heartbeatDeadline) {
    SendHeartbeat();
    RearmDeadlines();
  }
  if (now > m_silenceDeadline && m_connection) {
    m_connection->NotifyDisconnected();
    m_connection.reset();
  }
}
