// The desktop host's resource update, the part the loading scene will drive
// once it is built: a loopback HTTP server publishes one resource version
// in the layout of the "Resource" server-list entry (the difference list
// below "_res/<game a.b>/<resource>/Md5List/...", the packed files below
// "Resource_Zip/"); the host takes the entry's address and the remote
// versions from the directory's replies, and the resource manager fetches,
// checks and stores the files below the writable "tempData", reporting to a
// logo layer as on the device. Game thread, apart from the update thread the
// manager runs and joins here.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "Common.pb.h"

namespace httpserve {
class HttpUpdateServer;
}

// One published resource version: the package's game version, the resource
// version it replaces and the new one, and its files (name -> content).
struct DemoRelease {
  std::string gameVersion = "1.0.0";
  std::string fromResource = "1";
  std::string toResource = "2";
  std::map<std::string, std::string> files;
};

// Publishes the release on the server.
void PublishRelease(httpserve::HttpUpdateServer& server, const DemoRelease& release);

// Runs the update against the "Resource" entry of `servers` with the remote
// versions of the directory's GetVersion text ("game;resource"), printing
// what it does. 0 when the update succeeded or none was due, 1 otherwise.
int RunUpdateDemo(const std::string& versionText, const ServerList& servers, std::FILE* out);
