/*
 * Forwards to the C library's drand48 family, so every draw advances one hidden state.
 */
#include "base/Random.h"

#include <cstdlib>

namespace engine {

void seedRandom48(long seed) { ::srand48(seed); }
long random48() { return ::lrand48(); }
float random0To1() { return static_cast<float>(::drand48()); }
float randomMinus1To1() { return random0To1() * 2.0f - 1.0f; }

}  // namespace engine
