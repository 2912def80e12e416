// Fuzzes the credentials file as the session reads it back: the input is
// the file. Every entry a line holds (two lower-case hex fields, a value
// not empty; the last line of a key wins) must read back as written; a put
// of a key and value taken from the input must read back, keep every other
// readable entry, and leave the file for its owner only and no temporary file; a put of an empty
// value must remove just that entry.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CredentialStore.h"
#include "base/Log.h"

namespace {

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool decode(const std::string& hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// What the file holds, read line by line as the format says.
std::map<std::string, std::string> expected(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t space = line.find(' ');
    std::string key, value;
    if (space == std::string::npos || !decode(line.substr(0, space), key) || !decode(line.substr(space + 1), value) ||
        value.empty())
      continue;
    entries[key] = value;
  }
  return entries;
}

void check(const FileCredentialStore& store, const std::map<std::string, std::string>& entries) {
  for (const auto& [key, value] : entries)
    if (store.get(key) != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    engine::setLogHook([](const std::string&) {});
    char name[] = "/tmp/credentials_fuzz.XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name);
  }();
  const std::string path = folder + "/credentials";
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ::chmod(path.c_str(), 0600);
  FileCredentialStore store(path);
  std::map<std::string, std::string> entries = expected(text);
  check(store, entries);

  // A key and a value of any bytes: the input's first line split in two.
  const std::string line = text.substr(0, text.find('\n'));
  const std::string key = line.substr(0, line.size() / 2), value = line.substr(line.size() / 2);
  if (!store.put(key, value)) std::abort();
  if (value.empty())
    entries.erase(key);
  else
    entries[key] = value;
  check(store, entries);
  if (store.get(key) != value) std::abort();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0777) != 0600) std::abort();
  // No temporary file is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != "credentials") std::abort();

  if (!entries.empty()) {
    const std::string first = entries.begin()->first;
    if (!store.put(first, "")) std::abort();
    entries.erase(first);
    if (!store.get(first).empty()) std::abort();
    check(store, entries);
  }
  return 0;
}
