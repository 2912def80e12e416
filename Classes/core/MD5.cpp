/*
 * Computes MD5 digests and compares, combines and prints them. GenerateMD5 drives the work:
 * md5_starts sets the initial state, md5_update feeds bytes and runs md5_process on each full
 * 64-byte block, and md5_finish pads the message and writes the 16 digest bytes. The context
 * carries the running state, the bit count and the bytes of an unfinished block between these
 * calls, so they must run in that order.
 */
#include "MD5.h"

#include <cstring>

namespace {

// Reads the lowest byte first whatever the host's byte order or the pointer's alignment: bytes 01
// 02 03 04 give 0x04030201.
inline std::uint32_t Load32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline void Store32(std::uint32_t v, std::uint8_t* p) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

// `n` must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the rounds use
// 4 to 23.
inline std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The sine-derived constants of RFC 1321, section 3.4.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace

MD5::MD5() { std::memset(m_data, 0, sizeof m_data); }

// Takes the words as they lie in memory, so the order of the digest's bytes within each word is
// the host's.
MD5::MD5(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
  const std::uint32_t words[4] = {w0, w1, w2, w3};
  std::memcpy(m_data, words, sizeof m_data);
}

// Null text leaves the digest all zero instead of hashing anything.
MD5::MD5(const char* text) {
  std::memset(m_data, 0, sizeof m_data);
  if (text) GenerateMD5(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

void MD5::GenerateMD5(const unsigned char* bytes, std::size_t length) {
  md5_context ctx;
  md5_starts(ctx);
  md5_update(ctx, bytes, length);
  md5_finish(ctx, m_data);
}

std::string MD5::ToString() const {
  static const char kHex[] = "0123456789abcdef";
  std::string text(32, '0');
  // The high half of each byte comes first, so 0x4f prints as "4f".
  for (int i = 0; i < 16; ++i) {
    text[2 * i] = kHex[m_data[i] >> 4];
    text[2 * i + 1] = kHex[m_data[i] & 15];
  }
  return text;
}

// Combines bytewise by exclusive or, not by addition: the order of the operands does not matter,
// and a digest combined with itself gives all zero bytes.
MD5 MD5::operator+(const MD5& other) const {
  MD5 sum;
  for (int i = 0; i < 16; ++i) sum.m_data[i] = m_data[i] ^ other.m_data[i];
  return sum;
}

bool MD5::operator==(const MD5& other) const { return std::memcmp(m_data, other.m_data, sizeof m_data) == 0; }

void MD5::md5_starts(md5_context& ctx) {
  ctx.total[0] = ctx.total[1] = 0;
  ctx.state[0] = 0x67452301;
  ctx.state[1] = 0xefcdab89;
  ctx.state[2] = 0x98badcfe;
  ctx.state[3] = 0x10325476;
}

// The four rounds written out (RFC 1321, section 3.4): the per-step form
// with a switch on the round costs about half the speed, and update files
// of many megabytes are digested on the device.
#define MD5_STEP(f, a, b, c, d, k, s, t) a = b + Rotl(a + f(b, c, d) + x[k] + t, s)
// Takes the bits of y where x is 1 and those of z where it is 0, with one operation fewer than the
// (x & y) | (~x & z) form.
#define MD5_F(x, y, z) (z ^ (x & (y ^ z)))
// The same choice with z as the selector: x where z is 1, else y.
#define MD5_G(x, y, z) (y ^ (z & (x ^ y)))
#define MD5_H(x, y, z) (x ^ y ^ z)
#define MD5_I(x, y, z) (y ^ (x | ~z))

void MD5::md5_process(md5_context& ctx, const std::uint8_t block[64]) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = Load32(block + 4 * i);
  std::uint32_t a = ctx.state[0], b = ctx.state[1], c = ctx.state[2], d = ctx.state[3];
  // Each pass does four steps with the roles of a, b, c and d rotated in the arguments, so no
  // values have to be moved between the variables.
  for (int i = 0; i < 16; i += 4) {
    MD5_STEP(MD5_F, a, b, c, d, i, 7, kSine[i]);
    MD5_STEP(MD5_F, d, a, b, c, i + 1, 12, kSine[i + 1]);
    MD5_STEP(MD5_F, c, d, a, b, i + 2, 17, kSine[i + 2]);
    MD5_STEP(MD5_F, b, c, d, a, i + 3, 22, kSine[i + 3]);
  }
  for (int i = 16; i < 32; i += 4) {
    // i advances by 4, so each offset already includes its step's share of 5 * i: at i = 16 the
    // four steps read words 1, 6, 11 and 0.
    MD5_STEP(MD5_G, a, b, c, d, (5 * i + 1) & 15, 5, kSine[i]);
    MD5_STEP(MD5_G, d, a, b, c, (5 * i + 6) & 15, 9, kSine[i + 1]);
    MD5_STEP(MD5_G, c, d, a, b, (5 * i + 11) & 15, 14, kSine[i + 2]);
    MD5_STEP(MD5_G, b, c, d, a, (5 * i + 16) & 15, 20, kSine[i + 3]);
  }
  for (int i = 32; i < 48; i += 4) {
    MD5_STEP(MD5_H, a, b, c, d, (3 * i + 5) & 15, 4, kSine[i]);
    MD5_STEP(MD5_H, d, a, b, c, (3 * i + 8) & 15, 11, kSine[i + 1]);
    MD5_STEP(MD5_H, c, d, a, b, (3 * i + 11) & 15, 16, kSine[i + 2]);
    MD5_STEP(MD5_H, b, c, d, a, (3 * i + 14) & 15, 23, kSine[i + 3]);
  }
  for (int i = 48; i < 64; i += 4) {
    MD5_STEP(MD5_I, a, b, c, d, (7 * i) & 15, 6, kSine[i]);
    MD5_STEP(MD5_I, d, a, b, c, (7 * i + 7) & 15, 10, kSine[i + 1]);
    MD5_STEP(MD5_I, c, d, a, b, (7 * i + 14) & 15, 15, kSine[i + 2]);
    MD5_STEP(MD5_I, b, c, d, a, (7 * i + 21) & 15, 21, kSine[i + 3]);
  }
  // Adds to the state from before the block, modulo 2^32, which chains the blocks together.
  ctx.state[0] += a;
  ctx.state[1] += b;
  ctx.state[2] += c;
  ctx.state[3] += d;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

void MD5::md5_update(md5_context& ctx, const std::uint8_t* input, std::size_t length) {
  if (length == 0) return;
  // Must be read before the total changes. The total counts bits, so 24 bits means 3 pending
  // bytes.
  std::size_t fill = ctx.total[0] >> 3 & 63;  // bytes already pending in the block
  // The bit count is kept modulo 2^64, as the RFC's appended length is.
  const std::uint64_t bits = (std::uint64_t(ctx.total[1]) << 32 | ctx.total[0]) + (std::uint64_t(length) << 3);
  ctx.total[0] = std::uint32_t(bits);
  ctx.total[1] = std::uint32_t(bits >> 32);
  // Completes a partly filled block first. With 60 bytes pending and 10 new ones, 4 go into the
  // buffer, the block is processed and 6 remain.
  if (fill && fill + length >= 64) {
    std::memcpy(ctx.buffer + fill, input, 64 - fill);
    md5_process(ctx, ctx.buffer);
    input += 64 - fill;
    length -= 64 - fill;
    fill = 0;
  }
  // Whole blocks are processed straight from the input without passing through the buffer.
  for (; length >= 64; input += 64, length -= 64) md5_process(ctx, input);
  // Fewer than 64 bytes are left; they go behind any bytes still pending and wait for the next
  // call.
  if (length) std::memcpy(ctx.buffer + fill, input, length);
}

void MD5::md5_finish(md5_context& ctx, std::uint8_t digest[16]) {
  std::uint8_t length[8];
  // Saved before padding, because the md5_update calls below add to the total and the length must
  // be that of the message alone.
  Store32(ctx.total[0], length);
  Store32(ctx.total[1], length + 4);
  const std::size_t fill = ctx.total[0] >> 3 & 63;
  // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes pending the pad
  // is 53; with 56 it is 64, the most possible and just the size of kPadding.
  const std::size_t pad = fill < 56 ? 56 - fill : 120 - fill;
  static const std::uint8_t kPadding[64] = {0x80};
  md5_update(ctx, kPadding, pad);
  // These 8 bytes fill the last block exactly, so md5_update processes it and the state is final.
  md5_update(ctx, length, 8);
  for (int i = 0; i < 4; ++i) Store32(ctx.state[i], digest + 4 * i);
}
