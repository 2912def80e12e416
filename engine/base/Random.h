// The process-wide 48-bit random generator: the C library's drand48 family,
// so engine draws, script draws and the game's own lrand48 calls share one
// sequence and one seed. Not thread-safe (game thread only).
#pragma once

namespace engine {

// Seeds the shared generator (srand48).
void seedRandom48(long seed);
// 0 .. 2147483647 (lrand48).
long random48();
// Uniform in [0, 1) (drand48).
float random0To1();
// Uniform in [-1, 1).
float randomMinus1To1();

}  // namespace engine
