// The ZeroMQ socket of one named connection, moving whole multipart messages
// between the wire and Connection objects. The network manager owns every
// socket and calls Dispatch once per Run on its own thread; the socket holds
// a reference to that manager (its settings, clock, hooks and context), so
// the manager must outlive it. Destroying a socket closes it with linger 0:
// whatever it had not sent yet is discarded.
#pragma once

#include <cstdint>
#include <string>

#include <zmq.hpp>

#include "MessageQueue.h"

class Connection;
class NetworkManager;

class ZeroMQQuonSocket {
public:
  // type is a ZeroMQ socket type (ZMQ_DEALER, ZMQ_ROUTER ...); encrypterName
  // is handed to NetworkManager::GetEncrypter for every Connection made.
  // The manager's MaxFrameSize is applied here, before any bind or connect.
  ZeroMQQuonSocket(NetworkManager& manager, const std::string& name, int type, const std::string& encrypterName);
  virtual ~ZeroMQQuonSocket();

  ZeroMQQuonSocket(const ZeroMQQuonSocket&) = delete;
  ZeroMQQuonSocket& operator=(const ZeroMQQuonSocket&) = delete;

  virtual Connection* GetConnection() const { return nullptr; }
  // Handles up to ten incoming messages, then calls Tick.
  virtual void Dispatch() = 0;
  virtual void Tick() = 0;

  void Connect(const std::string& address);
  void Bind(const std::string& address);

  // Sends every frame of the queue, all but the last with the more-frames
  // flag, and consumes the queue. Never blocks: when ZeroMQ cannot take the
  // message at once (its queue is full, or no peer yet for a socket type
  // that needs one) the message is dropped.
  void Send(MessageQueue& message);

  // Whether more frames of the message last received follow.
  bool HasMore();
  const std::string& GetName() const { return m_name; }
  const std::string& GetEncrypt() const { return m_encrypterName; }
  // Whether the ZeroMQ socket is open.
  bool Connected() const;
  // The endpoint last bound or connected, with the real port after a bind
  // to "tcp://host:*".
  std::string GetLastEndpoint() const;
  void Disconnect();

protected:
  // Whether a message waits to be read, without blocking. A check
  // interrupted by a signal counts as nothing to read.
  bool PollReadable();
  // Receives one whole message into an empty queue. Returns false when
  // nothing was waiting.
  bool ReceiveMessage(MessageQueue& message);

  NetworkManager& m_manager;
  zmq::socket_t m_socket;
  std::string m_name;
  std::string m_encrypterName;
};
