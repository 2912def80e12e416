/*
 * Turns command-line words into option structs, with an empty string meaning "not named"
 * throughout. For the host this takes two calls in order: parseHostArguments() stores the values
 * as typed, then placeUnnamed() fills the places still empty and ends the folders in "/".
 * parseRunArguments() does both for the programs that play one thing. The parsers report failure
 * through `error`, which they write without a null check, and may by then have changed part of the
 * options.
 */
#include "HostOptions.h"

#include "DirectoryProbe.h"

const char kHostUsage[] =
    "usage: game-linux [--scenario FILE] [--directory tcp://HOST:PORT | --ip-config FILE] [--data DIR] "
    "[--screens DIR] [--log FILE] [--realtime]";

bool parseHostArguments(const std::vector<std::string>& args, HostOptions& options, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--realtime") {
      options.realtime = true;
      continue;
    }
    // Points at the field that takes the next word; still null after the chain means the argument
    // is unknown.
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
    else if (arg == "--log")
      value = &options.log;
    if (!value) {
      *error = "unknown argument \"" + arg + "\"";
      return false;
    }
    // An empty value is refused because placeUnnamed() would take it for a folder or log that was
    // not named.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      *error = arg + " needs a value";
      return false;
    }
    *value = args[++i];
  }
  // Checked after the loop, so the order of the arguments does not matter and a repeated one
  // counts with its last value.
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

namespace {

// An empty path stays empty rather than becoming "/", the root folder.
std::string asFolder(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// The folder of a file's path, "/"-ended ("./" for a bare name).
std::string folderOf(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  // The slash is kept: "/tmp/l/run.log" gives "/tmp/l/".
  return slash == std::string::npos ? "./" : file.substr(0, slash + 1);
}

}  // namespace

void placeUnnamed(HostOptions& options, const HostOptions& defaults) {
  if (options.screens.empty() && options.data.empty() && options.log.empty()) {
    options.screens = defaults.screens;
    options.data = defaults.data;
    options.log = defaults.log;
  } else {
    // Settled before the gaps are filled, since a filled-in path would otherwise look like a named
    // one.
    const std::string home = !options.screens.empty() ? asFolder(options.screens)
                             : !options.data.empty()  ? asFolder(options.data)
                                                      : folderOf(options.log);
    if (options.screens.empty()) options.screens = home + "screens/";
    if (options.data.empty()) options.data = home + "data/";
    if (options.log.empty()) options.log = home + "game.log";
  }
  options.screens = asFolder(options.screens);
  options.data = asFolder(options.data);
}

bool parseRunArguments(const std::vector<std::string>& args, RunOptions& options, std::string* error) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string* value = arg == "--screens" ? &options.screens : arg == "--log" ? &options.log : nullptr;
    if (!value) {
      // Only a double dash marks an option; "-x" counts as a positional word.
      if (arg.compare(0, 2, "--") == 0) {
        *error = "unknown argument \"" + arg + "\"";
        return false;
      }
      positional.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      *error = arg + " needs a value";
      return false;
    }
    *value = args[++i];
  }
  if (positional.empty() || positional.size() > 2 || positional[0].empty()) {
    *error = positional.size() > 2 ? "one thing to play and one tree folder at most" : "nothing to play";
    return false;
  }
  options.what = positional[0];
  // Must come before the fallback below fills `screens`, or a derived folder would pass for a
  // named one.
  options.screensNamed = !options.screens.empty();
  if (positional.size() == 2) options.treeFolder = asFolder(positional[1]);
  if (options.screens.empty())
    options.screens = !options.treeFolder.empty() ? options.treeFolder
                      : !options.log.empty()      ? folderOf(options.log)
                                                  : std::string();
  options.screens = asFolder(options.screens);
  return true;
}
