#include "SimpleEncrypter.h"

void SimpleEncrypter::Scramble(MessageQueue& message) const {
  if (message.empty()) {
    return;
  }
  zmq::message_t& last = message.back();
  auto* bytes = static_cast<std::uint8_t*>(last.data());
  const std::size_t size = last.size();
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] ^= m_key;
  }
}
