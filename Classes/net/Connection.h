// The logical peer of a socket: the one object the rest of the framework
// sends through and hears from. It owns its scrambler (if any); the socket
// that made it owns the Connection and destroys it when the peer is dropped
// or the socket goes away (Disconnect, a Connect that replaces the name,
// Pause), so a proxy only borrows the pointer: it checks Lifetime before
// every use, since only a silence drop tells it. Used on the network
// manager's thread only.
#pragma once

#include <functional>
#include <memory>

#include "IEncrypter.h"
#include "MessageQueue.h"

class Connection {
public:
  // Each takes the queue by reference and may consume it.
  using SendFunction = std::function<void(MessageQueue&)>;
  using ReceivedFunction = std::function<void(MessageQueue&)>;
  using DisconnectedFunction = std::function<void()>;

  // encrypter may be null (no scrambling).
  Connection(SendFunction send, std::unique_ptr<IEncrypter> encrypter);
  virtual ~Connection();

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Replace the function that receives each incoming message (already
  // unscrambled) / that is told when the peer is dropped. Safe to call from
  // inside the function being replaced.
  virtual void OnRecieved(const ReceivedFunction& onReceived);
  virtual void OnDisconnected(const DisconnectedFunction& onDisconnected);

  // Unscrambles the last frame, then hands the message on; without an
  // on-received function the message is dropped.
  virtual void Recieve(MessageQueue& message);
  // Scrambles the last frame, then puts the message on the wire. The
  // queue is consumed.
  virtual void Send(MessageQueue& message);

  void NotifyDisconnected();

  // Expires when this Connection is destroyed. A borrower keeps it beside
  // the pointer and uses the pointer only while it has not expired.
  std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

private:
  template <typename Function, typename... Args>
  void CallGuarded(Function& slot, const unsigned& version, Args&... args);

  SendFunction m_send;
  ReceivedFunction m_onReceived;
  DisconnectedFunction m_onDisconnected;
  std::unique_ptr<IEncrypter> m_encrypter;
  // Counts replacements, so a running function knows whether it was replaced.
  unsigned m_receivedVersion = 0;
  unsigned m_disconnectedVersion = 0;
  std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
