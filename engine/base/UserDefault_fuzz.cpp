// Fuzzes the user-defaults file as the next start reads it back: the input
// is the file. Every key it names is read with each getter; the numbers
// must agree with the C library's readers (the integer clamped to int); the
// file written back must read back to itself (one flush is a fixed point);
// and a value set from the input's first line must survive a reload
// unchanged.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/UserDefault.h"
#include "testing/TestDriver.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The keys of the lines, as written before the first tab; a key with an
// escape reads as another key, which is looked up all the same.
std::vector<std::string> rawKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < text.size() && keys.size() < 64) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t tab = text.find('\t', start);
    if (tab < end) keys.push_back(text.substr(start, tab - start));
    start = end + 1;
  }
  return keys;
}

void readEvery(const engine::UserDefault& defaults, const std::string& key) {
  const char* k = key.c_str();
  if (!defaults.hasKey(k)) return;
  const std::string value = defaults.getStringForKey(k);
  defaults.getBoolForKey(k);
  defaults.getFloatForKey(k);
  defaults.getDoubleForKey(k);
  const long long wide = std::strtoll(value.c_str(), nullptr, 10);  // saturates on overflow
  const int clamped = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);
  if (defaults.getIntegerForKey(k, 7) != clamped) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::TestDriver* driver = [] {
    engine::setLogHook([](const std::string&) {});
    return new engine::TestDriver;
  }();
  const std::string file = driver->writablePath() + "UserDefault.txt";
  const std::string text(reinterpret_cast<const char*>(data), size);
  writeAll(file, text);

  std::string first;
  {
    engine::UserDefault defaults(file);
    for (const std::string& key : rawKeys(text)) readEvery(defaults, key);
    if (!defaults.flush()) std::abort();
    first = readAll(file);
  }
  {
    engine::UserDefault again(file);
    if (!again.flush() || readAll(file) != first) std::abort();
    for (const std::string& key : rawKeys(first)) readEvery(again, key);
    // A key and a value of any text but NUL, set the way the game sets one.
    const std::string line = text.substr(0, std::strlen(text.c_str()));
    const std::string key = "fuzz" + line.substr(0, line.size() / 2);
    again.setStringForKey(key.c_str(), line);
  }
  {
    engine::UserDefault reloaded(file);
    const std::string line = text.substr(0, std::strlen(text.c_str()));
    const std::string key = "fuzz" + line.substr(0, line.size() / 2);
    if (reloaded.getStringForKey(key.c_str(), "absent") != line) std::abort();
  }
  return 0;
}
