#include "ProxyBase.h"

#include <climits>
#include <cstdint>
#include <exception>
#include <utility>

#include "Connection.h"
#include "NetworkManager.h"

namespace {

// Fails the call waiting under the packet id in whichever of the services,
// other than `except`, waits for it; false when none does.
template <class Services>
bool FailWaitingIn(Services& services, std::uint32_t packetId, const ServiceDispatcher* except) {
  for (auto& entry : services) {
    if (entry.second.get() != except && entry.second->IsWaiting(packetId)) {
      entry.second->FailCall(packetId);
      return true;
    }
  }
  return false;
}

}  // namespace

ProxyBase::ProxyBase(Connection* connection) : ProxyBase(connection, NetworkManager::Instance()) {}

ProxyBase::ProxyBase(Connection* connection, NetworkManager& manager)
    : m_connection(connection), m_manager(manager), m_alive(std::make_shared<int>(0)) {
  if (!m_connection) return;
  m_connectionLifetime = m_connection->Lifetime();
  std::weak_ptr<int> alive = m_alive;
  m_connection->OnRecieved([this, alive](MessageQueue& message) {
    if (!alive.expired()) OnRecieved(message);
  });
  m_connection->OnDisconnected([this, alive] {
    if (alive.expired()) return;
    OnDisconnected();
    if (!alive.expired()) m_connection = nullptr;
  });
}

ProxyBase::~ProxyBase() = default;

Connection* ProxyBase::GetConnection() const { return m_connectionLifetime.expired() ? nullptr : m_connection; }

void ProxyBase::Send(MessageQueue& message) {
  if (Connection* connection = GetConnection()) connection->Send(message);
}

void ProxyBase::OnRecieved(MessageQueue& message) {
  if (message.empty()) return;
  ServiceDesc header;
  try {
    // Read as far as it goes: a header that lacks a required field is
    // unusable, but the packet id it does carry still names the call it
    // answers.
    const zmq::message_t& front = message.front();
    if (front.size() > static_cast<std::size_t>(INT_MAX)) return;
    if (!header.ParsePartialFromArray(front.data(), static_cast<int>(front.size()))) return;
  } catch (const std::exception&) {
    return;
  }
  // A header alone is routed only when it carries an error: the error is
  // all such a reply has to say. Anything else needs its body.
  const bool headerError = header.IsInitialized() && header.has_error() && header.error() != 0;
  if (!header.IsInitialized() || (message.size() < 2 && !headerError)) {
    // The server answered but the answer cannot be read: the call it names
    // fails now instead of waiting out its time-out. A message naming no
    // waiting call is dropped.
    FailWaiting(header);
    return;
  }
  ServiceDispatcher* named = GetService(header.servicename());
  if (!named || !named->DispatchClaimed(header, message)) {
    // Packet ids are unique across services, so a reply that a sibling
    // dispatcher waits for names the wrong service for its call.
    if (!headerError && header.packetid() != 0 && FailWaitingIn(m_services, header.packetid(), named)) return;
    if (!named) return;
    message.pop_front();
    named->Dispatch(header, message);
  }
}

void ProxyBase::FailWaiting(const ServiceDesc& header) {
  if (!header.has_packetid() || header.packetid() == 0) return;
  const std::uint32_t packetId = header.packetid();
  ServiceDispatcher* named = header.has_servicename() ? GetService(header.servicename()) : nullptr;
  if (named && named->IsWaiting(packetId)) {
    named->FailCall(packetId);
    return;
  }
  // Packet ids are unique across services: a header whose name is missing
  // or wrong still answers the one call waiting under its id.
  FailWaitingIn(m_services, packetId, named);
}

void ProxyBase::AddService(ServiceDispatcher* dispatcher) {
  if (!dispatcher) return;
  std::unique_ptr<ServiceDispatcher> owned(dispatcher);
  const std::string name = owned->GetName();
  m_lastFound = nullptr;  // it may be the one replaced
  m_services[name] = std::move(owned);
}

ServiceDispatcher* ProxyBase::GetService(const std::string& name) const {
  if (m_lastFound && m_lastFound->GetName() == name) return m_lastFound;
  auto it = m_services.find(name);
  if (it == m_services.end()) return nullptr;
  m_lastFound = it->second.get();
  return m_lastFound;
}

ServiceDispatcher* ProxyBase::GetService(const char* name) const {
  if (m_lastFound && m_lastFound->GetName() == name) return m_lastFound;
  return GetService(std::string(name));
}

std::size_t ProxyBase::GetWaitingCallbackCount() const {
  std::size_t count = 0;
  for (const auto& entry : m_services) count += entry.second->GetCallbackCount();
  return count;
}

void ProxyBase::Clear() {
  for (auto& entry : m_services) entry.second->Clear();
}
