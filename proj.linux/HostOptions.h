// The desktop host's command line:
//   game-linux [--scenario FILE] [--directory tcp://HOST:PORT | --ip-config FILE]
//              [--data DIR] [--screens DIR] [--realtime]
// --scenario: the road to play (default: the main road's file);
// --directory: the directory server of a game server elsewhere, instead of
// the loopback server; --ip-config: a list of directory endpoints, one
// "tcp://host:8888" a line, probed as the game probes its "ip.config" (on
// port 8888 whatever port a line names); --data: the writable folder (user
// defaults, downloads), kept between runs; --screens: the folder of the
// screens' pictures (the build's by default); --realtime: frames paced at 60
// per second instead of as fast as the game steps them.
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
  bool realtime = false;
};

extern const char kHostUsage[];

// Reads the arguments after the program's name over `options` (which holds
// the defaults); false with *error saying what is wrong.
bool parseHostArguments(const std::vector<std::string>& args, HostOptions& options, std::string* error);
