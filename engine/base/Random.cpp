#include "base/Random.h"

namespace engine {

long Random48::nextLong() {
  advance();
  return static_cast<long>(m_state >> 17);
}

double Random48::nextDouble() {
  advance();
  return static_cast<double>(m_state) / static_cast<double>(1ULL << 48);
}

Random48& Random48::shared() {
  static Random48 r;
  return r;
}

long random48() { return Random48::shared().nextLong(); }
float random0To1() { return static_cast<float>(Random48::shared().nextDouble()); }
float randomMinus1To1() { return random0To1() * 2.0f - 1.0f; }

}  // namespace engine
