// Plays one scenario file (FlowScenario.h): the program behind each
// "Flows/<name>" test. Usage: flow_scenario <file.flow> [<folder>]; a failed
// scenario's whole scene tree is written below the folder when it is too
// long for the message. Exit status 0 when the scenario passed.
#include <cstdio>

#include "FlowScenario.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <file.flow> [<folder for long scene trees>]\n", argv[0]);
    return 2;
  }
  ScenarioHost host;
  if (argc == 3) host.treeFolder = argv[2];
  const ScenarioResult result = runScenarioFile(argv[1], host);
  if (result.passed) {
    std::printf("%s: passed\n", argv[1]);
    return 0;
  }
  std::fprintf(stderr, "%s\n", result.message.c_str());
  return 1;
}
