// The process-wide 48-bit linear congruential generator (the drand48
// family's recurrence, so a seed gives the same sequence as the C library's
// lrand48 on this platform). Game thread; not locked.
#pragma once

#include <cstdint>

namespace engine {

class Random48 {
public:
  explicit Random48(uint64_t state = 0x1234ABCD330EULL) : m_state(state & kMask) {}
  // Same state as srand48(seed).
  void seed(long seed) { m_state = ((static_cast<uint64_t>(seed) << 16) | 0x330EU) & kMask; }
  // 0 .. 2147483647, like lrand48.
  long nextLong();
  // [0, 1), like drand48.
  double nextDouble();
  uint64_t state() const { return m_state; }

  static Random48& shared();

private:
  static constexpr uint64_t kMask = (1ULL << 48) - 1;
  void advance() { m_state = (m_state * 0x5DEECE66DULL + 0xB) & kMask; }
  uint64_t m_state;
};

// Draws of the shared generator.
long random48();
// Uniform in [-1, 1].
float randomMinus1To1();
// Uniform in [0, 1).
float random0To1();

}  // namespace engine
