// Plays one row of the touch sweep's table (SweepScreens.h): the program
// behind each "Sweep/<name>" test. Usage: flow_sweep <name> [<folder>], or
// flow_sweep --list for the rows' names. Prints what the sweep covered and
// found; exit status 0 when it found exactly the row's known faults.
#include <cstdio>
#include <cstring>

#include "SweepScreens.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const SweepScreen& screen : sweepScreens()) std::printf("%s\n", screen.name.c_str());
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <screen> [<folder for long scene trees>] | --list\n", argv[0]);
    return 2;
  }
  const SweepScreen* screen = findSweepScreen(argv[1]);
  if (!screen) {
    std::fprintf(stderr, "no screen \"%s\" in the sweep's table\n", argv[1]);
    return 2;
  }
  const SweepOutcome outcome = runSweep(*screen, argc == 3 ? argv[2] : "");
  std::printf("%s", outcome.report.c_str());
  std::printf("Sweep/%s: %d controls, %d panels: %s\n", argv[1], outcome.controls, outcome.panels,
              outcome.passed ? "as listed" : "differs from its table row");
  return outcome.passed ? 0 : 1;
}
