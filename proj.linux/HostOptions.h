// The desktop host's command line:
//   game-linux [--scenario FILE] [--directory tcp://HOST:PORT | --ip-config FILE]
//              [--data DIR] [--screens DIR] [--log FILE] [--realtime]
// --scenario: the road to play (default: the main road's file);
// --directory: the directory server of a game server elsewhere, instead of
// the loopback server; --ip-config: a list of directory endpoints, one
// "tcp://host:8888" a line, probed as the game probes its "ip.config" (on
// port 8888 whatever port a line names); --data: the writable folder (user
// defaults, downloads), kept between runs; --screens: the folder of the
// screens' pictures; --log: the file of the engine's log; --realtime:
// frames paced at 60 per second instead of as fast as the game steps them.
// Without any of --data, --screens and --log the run writes into the
// build's folders; once one is named, the run writes nothing there (what
// is not named goes beside what is: placeUnnamed()).
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
  std::string scenario;
  std::string directory;
  std::string ipConfig;  // the file's name
  std::string data;
  std::string screens;
  std::string log;
  bool realtime = false;
};

extern const char kHostUsage[];

// Reads the arguments after the program's name over `options` (which holds
// the defaults); false with *error saying what is wrong.
bool parseHostArguments(const std::vector<std::string>& args, HostOptions& options, std::string* error);

// Fills the data folder, the screens folder and the log file the command
// line left empty: from `defaults` (the build's) when it named none of
// them, else beside the first named of screens, data and log ("<screens>/
// data/", "<screens>/game.log"; "<data>/screens/", "<data>/game.log"; the
// log's folder's "screens/" and "data/"). Folders end in "/".
void placeUnnamed(HostOptions& options, const HostOptions& defaults);

// The command line of the programs that play one scenario or sweep row
// (flow_scenario, flow_sweep):
//   <program> [--screens DIR] [--log FILE] <what> [<tree folder>]
// <what>: the scenario file or the row's name; the tree folder takes a
// failed run's long scene tree; --screens the pictures (a "picture" step's,
// a failure's, the sweep's); --log the engine's log (else standard error).
// Pictures not placed by --screens go to the tree folder, else beside the
// log, when either is named; only a run that names none of them paints
// into the build's folder (`screens` stays empty for that).
struct RunOptions {
  std::string what;
  std::string treeFolder;
  std::string screens;
  bool screensNamed = false;  // by --screens
  std::string log;
};
bool parseRunArguments(const std::vector<std::string>& args, RunOptions& options, std::string* error);
