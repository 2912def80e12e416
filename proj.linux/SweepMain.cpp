// Plays one row of the touch sweep's table (SweepScreens.h): the program
// behind each "Sweep/<name>" test. Usage (HostOptions.h):
//   flow_sweep [--screens DIR] [--log FILE] <name> [<folder>]
//   flow_sweep --list            the rows' names
// With --screens it paints each screen and panel it opens into DIR for the
// gallery of the screens. Prints what the sweep covered and found; exit
// status 0 when it found exactly the row's known faults, 2 for a wrong
// command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "HostOptions.h"
#include "HostTrace.h"
#include "SweepScreens.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const SweepScreen& screen : sweepScreens()) std::printf("%s\n", screen.name.c_str());
    return 0;
  }
  RunOptions options;
  std::string error;
  if (!parseRunArguments(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::fprintf(stderr,
                 "%s\nusage: %s [--screens DIR] [--log FILE] <screen> [<folder for long scene trees>] | --list\n",
                 error.c_str(), argv[0]);
    return 2;
  }
  const SweepScreen* screen = findSweepScreen(options.what);
  if (!screen) {
    std::fprintf(stderr, "no screen \"%s\" in the sweep's table\n", options.what.c_str());
    return 2;
  }
  SweepFolders folders;
  folders.treeFolder = options.treeFolder;
  folders.pictureFolder = options.screens;
  folders.paint = options.screensNamed;
  std::unique_ptr<HostLog> log;
  if (!options.log.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(options.log).parent_path(), ec);
    log = std::make_unique<HostLog>(options.log, stderr);
    folders.log = [&log](const std::string& text) { log->line(text); };
  }
  const SweepOutcome outcome = runSweep(*screen, folders);
  std::printf("%s", outcome.report.c_str());
  std::printf("Sweep/%s: %d controls, %d panels, %zu pictures: %s\n", options.what.c_str(), outcome.controls,
              outcome.panels, outcome.pictures.size(), outcome.passed ? "as listed" : "differs from its table row");
  return outcome.passed ? 0 : 1;
}
