// Plays one scenario file (FlowScenario.h): the program behind each
// "Flows/<name>" test. Usage (HostOptions.h):
//   flow_scenario [--screens DIR] [--log FILE] <file.flow> [<folder>]
// A failed scenario's whole scene tree is written below the folder when it
// is too long for the message; its pictures go where --screens says (else
// the folder, else beside the log, else the build's). Exit status 0 when
// the scenario passed, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "FlowScenario.h"
#include "HostOptions.h"
#include "HostTrace.h"

int main(int argc, char** argv) {
  RunOptions options;
  std::string error;
  if (!parseRunArguments(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::fprintf(stderr, "%s\nusage: %s [--screens DIR] [--log FILE] <file.flow> [<folder for long scene trees>]\n",
                 error.c_str(), argv[0]);
    return 2;
  }
  ScenarioHost host;
  host.treeFolder = options.treeFolder;
  host.pictureDir = options.screens;
  std::unique_ptr<HostLog> log;
  if (!options.log.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(options.log).parent_path(), ec);
    log = std::make_unique<HostLog>(options.log, stderr);
    host.configure = [&log](FlowDriver::Options& flow) {
      flow.log = [&log](const std::string& text) { log->line(text); };
    };
  }
  const ScenarioResult result = runScenarioFile(options.what, host);
  if (result.passed) {
    std::printf("%s: passed\n", options.what.c_str());
    return 0;
  }
  std::fprintf(stderr, "%s\n", result.message.c_str());
  return 1;
}
