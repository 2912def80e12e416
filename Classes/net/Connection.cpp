#include "Connection.h"

#include <utility>

Connection::Connection(SendFunction send, std::unique_ptr<IEncrypter> encrypter)
    : m_send(std::move(send)), m_encrypter(std::move(encrypter)) {}

Connection::~Connection() = default;

void Connection::OnRecieved(const ReceivedFunction& onReceived) { m_onReceived = onReceived; }

void Connection::OnDisconnected(const DisconnectedFunction& onDisconnected) {
    m_onDisconnected = onDisconnected;
}

void Connection::Recieve(MessageQueue& message) {
    if (m_encrypter) {
        m_encrypter->Decrypty(message);
    }
    if (m_onReceived) {
        m_onReceived(message);
    }
}

void Connection::Send(MessageQueue& message) {
    if (m_encrypter) {
        m_encrypter->Encrypty(message);
    }
    if (m_send) {
        m_send(message);
    }
}

void Connection::NotifyDisconnected() {
    if (m_onDisconnected) {
        m_onDisconnected();
    }
}
