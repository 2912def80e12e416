/*
 * Gives media tests their fixture root and driver options, and makes and removes the folders they
 * write to.
 */
#include "testkit/TestAssets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string testAssetsDir() { return ENGINE_TEST_ASSETS_DIR; }

TestDriver::Options assetDriverOptions() {
  TestDriver::Options o;
  o.packageRoot = testAssetsDir();
  return o;
}

std::string makeScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/engine-media-XXXXXX";
  // Failure is an empty string, not an exception; removeScratchDir ignores it because the name
  // pattern is absent.
  if (!::mkdtemp(&pattern[0])) return "";
  return pattern + "/";
}

void removeScratchDir(const std::string& dir) {
  // Only directories this helper made: a typo must not remove anything else.
  if (dir.find("/engine-media-") == std::string::npos) return;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace engine
