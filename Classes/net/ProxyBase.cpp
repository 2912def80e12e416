#include "ProxyBase.h"

#include <exception>
#include <utility>

#include "Connection.h"
#include "NetworkManager.h"
#include "ServiceStub.h"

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
    // The header is the front frame; a missing required field fails it
    // as a bad parse does.
    if (!ServiceStub::ParseBody(message, header)) return;
  } catch (const std::exception&) {
    return;
  }
  // A header alone is routed only when it carries an error: the error is
  // all such a reply has to say. Anything else needs its body.
  const bool headerError = header.has_error() && header.error() != 0;
  if (message.size() < 2 && !headerError) return;
  auto it = m_services.find(header.servicename());
  ServiceDispatcher* named = it == m_services.end() ? nullptr : it->second.get();
  if (!named || !named->Claims(header)) {
    // Packet ids are unique across services, so a reply that a sibling
    // dispatcher waits for names the wrong service for its call.
    if (!headerError && header.packetid() != 0) {
      for (auto& entry : m_services) {
        if (entry.second.get() != named && entry.second->IsWaiting(header.packetid())) {
          entry.second->FailCall(header.packetid());
          return;
        }
      }
    }
    if (!named) return;
  }
  message.pop_front();
  named->Dispatch(header, message);
}

void ProxyBase::AddService(ServiceDispatcher* dispatcher) {
  if (!dispatcher) return;
  std::unique_ptr<ServiceDispatcher> owned(dispatcher);
  const std::string name = owned->GetName();
  m_services[name] = std::move(owned);
}

ServiceDispatcher* ProxyBase::GetService(const std::string& name) const {
  auto it = m_services.find(name);
  return it == m_services.end() ? nullptr : it->second.get();
}

std::size_t ProxyBase::GetWaitingCallbackCount() const {
  std::size_t count = 0;
  for (const auto& entry : m_services) count += entry.second->GetCallbackCount();
  return count;
}

void ProxyBase::Clear() {
  for (auto& entry : m_services) entry.second->Clear();
}
