// One process that boots the whole game again and again (the scenario
// runner, the sweeps, the guide roads) keeps a flat heap: what one boot
// leaves (caches, records, singletons the next driver does not reset) must
// not add up boot after boot. Leak checks at exit see none of this: the
// memory is still reachable from statics. With GAME_BOOT_PROFILE set (and
// ASAN_OPTIONS=fast_unwind_on_malloc=0 for whole stacks) the sanitizer's
// heap profile is printed after the warm boots and after the last, whose
// difference names what grows.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FlowScenario.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_BOOT_GROWTH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GAME_BOOT_GROWTH_ASAN 1
#endif

#ifdef GAME_BOOT_GROWTH_ASAN
// The sanitizer runtime's own interface (its headers are not installed
// with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(std::size_t top_percent, std::size_t max_number_of_contexts);
#else
#include <malloc.h>
#endif

namespace {

std::size_t HeapInUse() {
#ifdef GAME_BOOT_GROWTH_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The heap a boot adds, on average, once the first boots have filled what
// is meant to be filled once (the shared layout documents, the interpreter's
// snapshot, the tables' caches).
TEST(BootGrowth, BootingTheMainRoadAgainKeepsTheHeapFlat) {
  constexpr int kBoots = 6;
  constexpr int kWarmBoots = 2;
  // Well under what a boot left before (some 140 KB: the file utilities of
  // every earlier driver with their caches, the draw log's blocks), well
  // over what is left now (a few KB of containers' capacity).
  constexpr std::size_t kMaxGrowthPerBoot = 24 * 1024;
  std::vector<std::size_t> after;
  for (int i = 0; i < kBoots; ++i) {
    const ScenarioResult result = runScenarioFile(GAME_FLOW_SCENARIO_DIR "main_road.flow");
    ASSERT_TRUE(result.passed) << result.message;
    after.push_back(HeapInUse());
#ifdef GAME_BOOT_GROWTH_ASAN
    if (std::getenv("GAME_BOOT_PROFILE") && (i == kWarmBoots - 1 || i == kBoots - 1)) {
      std::fprintf(stderr, "=== PROFILE after boot %d\n", i + 1);
      __sanitizer_print_memory_profile(100, 400);
    }
#endif
  }
  const std::size_t grown = after.back() > after[kWarmBoots - 1] ? after.back() - after[kWarmBoots - 1] : 0;
  const std::size_t perBoot = grown / (kBoots - kWarmBoots);
  std::string trace;
  for (std::size_t bytes : after) trace += std::to_string(bytes) + " ";
  EXPECT_LE(perBoot, kMaxGrowthPerBoot) << "heap in use after each boot: " << trace;
}

}  // namespace
