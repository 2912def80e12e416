/*
 * Packs each file of a release, lists it as a CSV row and sets packed files and list as server
 * bodies under one base path.
 */
#include "UpdateDemo.h"

#include "HttpUpdateServer.h"
#include "SplitFields.h"
#include "UpdateTestSupport.h"

namespace {

// "_res/<a.b>/<resource>" of a game version "x.a.b" (its last three parts).
std::string ReleasePath(const DemoRelease& release) {
  const std::vector<std::string> v = SplitFields(release.gameVersion, '.');
  if (v.size() < 3) return {};
  return "/_res/" + v[v.size() - 3] + "." + v[v.size() - 2] + "/" + release.toResource;
}

}  // namespace

using updatetest::Md5Hex;
using updatetest::Pack;

void PublishRelease(httpserve::HttpUpdateServer& server, const DemoRelease& release) {
  const std::string base = ReleasePath(release);
  std::string list = "Id,Name,Md5,FileSize\n";
  int id = 0;
  for (const auto& [name, content] : release.files) {
    const std::string packed = Pack(content);
    // The hash covers the packed bytes, the size the unpacked content; ids run from 1 in name
    // order.
    list += std::to_string(++id) + "," + name + "," + Md5Hex(packed) + "," + std::to_string(content.size()) + "\n";
    server.SetBody(base + "/Resource_Zip/" + name + ".dat", packed);
  }
  server.SetBody(base + "/Md5List/DiffMd5List/zh_CN/android/sorvi/DiffMd5List_" + release.fromResource + "." +
                     release.toResource + ".csv",
                 list);
}
