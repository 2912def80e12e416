#include "ZeroMQQuonSocket.h"

#include <cerrno>

#include "NetworkManager.h"

ZeroMQQuonSocket::ZeroMQQuonSocket(NetworkManager& manager, const std::string& name, int type,
                                   const std::string& encrypterName)
    : m_manager(manager), m_socket(manager.GetContext(), type), m_name(name), m_encrypterName(encrypterName) {
  const std::int64_t maxFrame = manager.MaxFrameSize.load();
  if (maxFrame >= 0) m_socket.set(zmq::sockopt::maxmsgsize, maxFrame);
}

ZeroMQQuonSocket::~ZeroMQQuonSocket() { Disconnect(); }

void ZeroMQQuonSocket::Connect(const std::string& address) { m_socket.connect(address); }

void ZeroMQQuonSocket::Bind(const std::string& address) { m_socket.bind(address); }

void ZeroMQQuonSocket::Send(MessageQueue& message) {
  while (!message.empty()) {
    const bool last = message.size() == 1;
    const zmq::send_flags flags =
        last ? zmq::send_flags::dontwait : zmq::send_flags::dontwait | zmq::send_flags::sndmore;
    const zmq::send_result_t sent = m_socket.send(message.front(), flags);
    if (!sent) {
      // Would block. ZeroMQ takes either all parts of a message or the
      // first is refused, so dropping the rest leaves the socket clean.
      message.clear();
      return;
    }
    message.pop_front();
  }
}

bool ZeroMQQuonSocket::HasMore() { return m_socket.get(zmq::sockopt::rcvmore); }

bool ZeroMQQuonSocket::Connected() const { return m_socket.handle() != nullptr; }

std::string ZeroMQQuonSocket::GetLastEndpoint() const { return m_socket.get(zmq::sockopt::last_endpoint); }

void ZeroMQQuonSocket::Disconnect() {
  if (!Connected()) {
    return;
  }
  m_socket.set(zmq::sockopt::linger, 0);
  m_socket.close();
}

bool ZeroMQQuonSocket::PollReadable() {
  // A poll with a time-out of 0 on one ZeroMQ socket amounts to reading
  // the socket's event flags; reading them directly spares zmq_poll's
  // system call, which this path makes at least once a frame per connection.
  try {
    return (m_socket.get(zmq::sockopt::events) & ZMQ_POLLIN) != 0;
  } catch (const zmq::error_t& e) {
    if (e.num() == EINTR) {
      return false;
    }
    throw;
  }
}

bool ZeroMQQuonSocket::ReceiveMessage(MessageQueue& message) {
  zmq::message_t frame;
  try {
    if (!m_socket.recv(frame, zmq::recv_flags::dontwait)) {
      return false;
    }
  } catch (const zmq::error_t& e) {
    if (e.num() == EINTR) {
      return false;
    }
    throw;
  }
  message.push_back(std::move(frame));
  // The remaining parts of a message arrive with its first one; a signal
  // while reading them must not split the message. Each frame read says
  // whether more follow, as the socket's option would, without asking it.
  while (message.back().more()) {
    zmq::message_t part;
    for (;;) {
      try {
        if (!m_socket.recv(part, zmq::recv_flags::dontwait)) {
          message.clear();
          return false;
        }
        break;
      } catch (const zmq::error_t& e) {
        if (e.num() != EINTR) {
          throw;
        }
      }
    }
    message.push_back(std::move(part));
  }
  return true;
}
