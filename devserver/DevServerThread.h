// A DevServer running on a thread of its own, for a host whose own thread
// pumps the client's NetworkManager (the desktop host's demo, the server
// program). The server and its manager are built, polled and destroyed on
// that thread; this object only starts and stops it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "DevServer.h"

class DevServerThread {
public:
  // Returns once both sockets are bound; rethrows the bind's zmq::error_t.
  explicit DevServerThread(DevServer::Options options = DevServer::Options());
  // Stops polling and destroys the server on its thread.
  ~DevServerThread();

  DevServerThread(const DevServerThread&) = delete;
  DevServerThread& operator=(const DevServerThread&) = delete;

  const std::string& DirectoryEndpoint() const { return m_directoryEndpoint; }
  const std::string& GameEndpoint() const { return m_gameEndpoint; }

private:
  std::atomic<bool> m_stop{false};
  std::string m_directoryEndpoint;
  std::string m_gameEndpoint;
  std::thread m_thread;
};
