// The client's socket of one named connection (a DEALER). It owns exactly one
// Connection, polls for input when the network manager's Run asks it to,
// sends a heartbeat after HeartbeatInterval ms without input and drops the
// Connection after SilenceLimit ms without input; the next message that
// arrives makes a new Connection and reports it through the peer-connected
// hook. Deadlines are wall-clock nanoseconds read through the manager's
// clock. Network manager's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Connection.h"
#include "ZeroMQQuonSocket.h"

class ZeroMQQuonClientSideSocket : public ZeroMQQuonSocket {
public:
  ZeroMQQuonClientSideSocket(NetworkManager& manager, const std::string& name, int type,
                             const std::string& encrypterName);
  ~ZeroMQQuonClientSideSocket() override;

  // Null after a silence drop until input arrives again.
  Connection* GetConnection() const override { return m_connection.get(); }
  void Dispatch() override;
  void Tick() override;

private:
  std::unique_ptr<Connection> MakeConnection();
  void RearmDeadlines();
  void SendHeartbeat();

  std::unique_ptr<Connection> m_connection;
  std::int64_t m_silenceDeadline = 0;
  std::int64_t m_heartbeatDeadline = 0;
};
