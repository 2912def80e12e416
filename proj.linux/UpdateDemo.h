// A resource release as the loopback HTTP server publishes it, in the
// layout of the "Resource" server-list entry: the difference list below
// "_res/<game a.b>/<resource>/Md5List/...", the packed files below
// "Resource_Zip/". The desktop host and the screen-flow harness serve one,
// so the loading scene runs a real resource update against it.
#pragma once

#include <map>
#include <string>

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
