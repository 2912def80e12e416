// One MD5 digest (RFC 1321) as a small value: the 16 digest bytes. Used to
// check downloaded resource files and to digest passwords. Written out here
// rather than taken from a library so the digest has no dependency; the
// working state lives only for the length of one GenerateMD5 call, so any
// thread may use its own MD5 values freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
public:
  // The digest algorithm's working state: the message length in bits as
  // two 32-bit words (low, high), the four chaining words and the pending
  // input block.
  struct md5_context {
    std::uint32_t total[2];
    std::uint32_t state[4];
    std::uint8_t buffer[64];
  };

  // The zero digest.
  MD5();
  // The digest made of the four words in memory order.
  MD5(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3);
  // The digest of the text's bytes, without the terminator.
  explicit MD5(const char* text);

  // Replaces the digest by the MD5 digest of the bytes.
  void GenerateMD5(const unsigned char* bytes, std::size_t length);
  // 32 lowercase hexadecimal digits, the bytes in order.
  std::string ToString() const;

  // Word by word exclusive or of the two digests.
  MD5 operator+(const MD5& other) const;
  bool operator==(const MD5& other) const;

  static void md5_starts(md5_context& ctx);
  static void md5_update(md5_context& ctx, const std::uint8_t* input, std::size_t length);
  static void md5_process(md5_context& ctx, const std::uint8_t block[64]);
  static void md5_finish(md5_context& ctx, std::uint8_t digest[16]);

  const std::uint8_t* bytes() const { return m_data; }

private:
  std::uint8_t m_data[16];
};
