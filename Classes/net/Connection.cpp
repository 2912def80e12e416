#include "Connection.h"

#include <utility>

Connection::Connection(SendFunction send, std::unique_ptr<IEncrypter> encrypter)
    : m_send(std::move(send)), m_encrypter(std::move(encrypter)) {}

Connection::~Connection() = default;

void Connection::OnRecieved(const ReceivedFunction& onReceived) {
  m_onReceived = onReceived;
  ++m_receivedVersion;
}

void Connection::OnDisconnected(const DisconnectedFunction& onDisconnected) {
  m_onDisconnected = onDisconnected;
  ++m_disconnectedVersion;
}

// The function runs from a local, so one that installs a replacement while it
// runs is not destroyed under itself; it is put back only if nothing was
// installed meanwhile.
template <typename Function, typename... Args>
void Connection::CallGuarded(Function& slot, const unsigned& version, Args&... args) {
  if (!slot) {
    return;
  }
  const unsigned before = version;
  Function running = std::move(slot);
  slot = nullptr;
  struct Restore {
    Function& slot;
    Function& running;
    const unsigned& version;
    unsigned before;
    ~Restore() {
      if (version == before) {
        slot = std::move(running);
      }
    }
  } restore{slot, running, version, before};
  running(args...);
}

void Connection::Recieve(MessageQueue& message) {
  if (m_encrypter) {
    m_encrypter->Decrypty(message);
  }
  CallGuarded(m_onReceived, m_receivedVersion, message);
}

void Connection::Send(MessageQueue& message) {
  if (m_encrypter) {
    m_encrypter->Encrypty(message);
  }
  if (m_send) {
    m_send(message);
  }
}

void Connection::NotifyDisconnected() { CallGuarded(m_onDisconnected, m_disconnectedVersion); }
