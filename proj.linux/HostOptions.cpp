#include "HostOptions.h"

#include "DirectoryProbe.h"

const char kHostUsage[] =
    "usage: game-linux [--scenario FILE] [--directory tcp://HOST:PORT | --ip-config FILE] [--data DIR] "
    "[--screens DIR] [--realtime]";

bool parseHostArguments(const std::vector<std::string>& args, HostOptions& options, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--realtime") {
      options.realtime = true;
      continue;
    }
    std::string* value = nullptr;
    if (arg == "--scenario")
      value = &options.scenario;
    else if (arg == "--directory")
      value = &options.directory;
    else if (arg == "--ip-config")
      value = &options.ipConfig;
    else if (arg == "--data")
      value = &options.data;
    else if (arg == "--screens")
      value = &options.screens;
    if (!value) {
      *error = "unknown argument \"" + arg + "\"";
      return false;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      *error = arg + " needs a value";
      return false;
    }
    *value = args[++i];
  }
  if (!options.directory.empty() && directoryHost(options.directory).empty()) {
    *error = "--directory takes tcp://HOST:PORT, not \"" + options.directory + "\"";
    return false;
  }
  if (!options.directory.empty() && !options.ipConfig.empty()) {
    *error = "--directory and --ip-config name the server twice";
    return false;
  }
  return true;
}
