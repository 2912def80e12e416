// The client's side of one connection: it borrows the connection's
// Connection, reads the header of every message the connection delivers and
// hands the rest to the dispatcher of the named service. Application proxies
// put ProxyBase first and the requesters of the connection's services after
// it; a requester finds it by a cross-cast.
//
// Owns its ServiceDispatchers; borrows the Connection, which the socket
// destroys. A silence drop tells the proxy (OnDisconnected); Disconnect, a
// Connect that replaces the name and Pause destroy the Connection without a
// word, and the proxy notices by the Connection's lifetime token: from then
// on it has no connection and what it sends is dropped. Used on the thread
// that calls NetworkManager::Run. The functions it installs on the
// connection check that the proxy still lives, so a connection that outlives
// its proxy drops what arrives instead of reaching a destroyed object.
//
// A handler that raises does not stop the pump: the dispatcher logs the
// exception and the next message is routed as usual.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "MessageQueue.h"
#include "ServiceDispatcher.h"

class Connection;
class NetworkManager;

class ProxyBase {
public:
  // connection may be null (a server-side Connect hands none): the proxy
  // then sends nothing until it gets one. manager must outlive the proxy.
  explicit ProxyBase(Connection* connection);
  ProxyBase(Connection* connection, NetworkManager& manager);
  // Destroys the dispatchers with their waiting callbacks; their pending
  // reply time-outs then do nothing. Leaves the connection alone (it may
  // already be gone).
  virtual ~ProxyBase();

  ProxyBase(const ProxyBase&) = delete;
  ProxyBase& operator=(const ProxyBase&) = delete;

  // Called when the connection's peer is dropped; the connection is
  // forgotten right after.
  virtual void OnDisconnected() = 0;

  // Hands the message to the connection; without one it is dropped.
  void Send(MessageQueue& message);
  // Routes one incoming message (already unscrambled). A reply under a
  // packet id that another service of this proxy is waiting for answers
  // the wrong call: that call fails (ServiceDispatcher::FailCall). So does
  // the call named by a reply that cannot be read: a header lacking a
  // required field, or a header without error and without a body. Frames
  // that do not parse as a header at all name no call and are dropped.
  void OnRecieved(MessageQueue& message);

  // Takes ownership and files the dispatcher under its name, replacing (and
  // destroying) one of the same name.
  void AddService(ServiceDispatcher* dispatcher);
  ServiceDispatcher* GetService(const std::string& name) const;
  ServiceDispatcher* GetService(const char* name) const;
  std::size_t GetWaitingCallbackCount() const;
  // Clear on every dispatcher.
  void Clear();

  // Null once the connection was dropped or destroyed.
  Connection* GetConnection() const;
  NetworkManager& GetManager() const { return m_manager; }

private:
  // Fails the call waiting under the header's packet id, in whichever of
  // this proxy's services waits for it; nothing when none does.
  void FailWaiting(const ServiceDesc& header);

  Connection* m_connection;
  std::weak_ptr<const void> m_connectionLifetime;
  NetworkManager& m_manager;
  std::unordered_map<std::string, std::unique_ptr<ServiceDispatcher>> m_services;
  // The dispatcher last found by name: a proxy's calls and replies mostly
  // name one service after another, and comparing its name is cheaper than
  // hashing the name and searching. Forgotten by AddService, the only
  // change to the set.
  mutable ServiceDispatcher* m_lastFound = nullptr;
  std::shared_ptr<int> m_alive;
};
