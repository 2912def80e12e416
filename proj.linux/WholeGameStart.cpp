// Linked into the areas' benchmarks and fuzzers, which bring mains of their
// own: every area adds its screens to the process's navigator while the
// program loads, as the host's start-up does before the first screen.
#include "GameAreas.h"
#include "Navigator.h"

namespace {

[[maybe_unused]] const bool kRegistered = (registerGameAreas(navigator()), true);

}  // namespace
