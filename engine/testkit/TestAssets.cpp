#include "testkit/TestAssets.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace engine {

std::string testAssetsDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return "test-assets/";
  return std::string(buf) + "/test-assets/";
}

std::string makeScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/engine-media-XXXXXX";
  if (!::mkdtemp(&pattern[0])) return "";
  return pattern + "/";
}

}  // namespace engine
