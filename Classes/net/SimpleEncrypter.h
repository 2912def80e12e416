// The "Simple" scrambler: every byte of the last frame XORed with one 8-bit
// key, so the same operation scrambles and unscrambles. Peers must use the
// same key; the network manager's ScrambleKey setting (default
// SimpleEncrypter::DefaultKey) is the one place it comes from.
#pragma once

#include <cstdint>

#include "IEncrypter.h"

class SimpleEncrypter : public IEncrypter {
public:
  // The key both this client and the loopback server use unless a setting
  // says otherwise.
  static constexpr std::uint8_t DefaultKey = 0x5A;

  explicit SimpleEncrypter(std::uint8_t key = DefaultKey) : m_key(key) {}

  void Encrypty(MessageQueue& message) override { Scramble(message); }
  void Decrypty(MessageQueue& message) override { Scramble(message); }

  std::uint8_t GetKey() const { return m_key; }

private:
  void Scramble(MessageQueue& message) const;

  std::uint8_t m_key;
};
