/*
 * Keeps key and value pairs in one small text file that is read again on each call, so instances
 * on the same path see each other's writes. Lookups go through load, which decodes the lines into
 * a map. A put loads that map, changes one entry and hands the whole map to save, which writes a
 * temporary file and renames it over the old one.
 */
#include "CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace {

// The loop variable is unsigned so that bytes from 0x80 up give a valid index: 0xff becomes "ff",
// not a negative offset.
std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// On failure `out` may hold the bytes decoded so far, so callers must drop it. An empty text is
// valid and gives an empty result.
bool fromHex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// write may accept only part of the data, so the loop goes on from `done`; an interrupted call is
// simply repeated.
bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::string path) : m_path(std::move(path)) {}

std::string FileCredentialStore::defaultPath() {
  return engine::FileUtils::sharedFileUtils()->getWritablePath() + "credentials";
}

std::map<std::string, std::string> FileCredentialStore::load() const {
  std::map<std::string, std::string> entries;
  std::ifstream in(m_path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    std::string key, value;
    // An empty value is skipped because get uses empty to mean "no entry".
    if (!fromHex(line.substr(0, space), key) || !fromHex(line.substr(space + 1), value) || value.empty()) continue;
    // When a key occurs twice, the later line wins.
    entries[key] = value;
  }
  return entries;
}

bool FileCredentialStore::save(const std::map<std::string, std::string>& entries) const {
  std::string data;
  // Hex fields cannot contain the space or newline that separate them: a -> 1 is written as "61
  // 31". Lines that load skipped are not in the map, so they disappear with the next save.
  for (const auto& [key, value] : entries) data += toHex(key) + " " + toHex(value) + "\n";
  // mkstemp creates the file 0600 in the same folder, so the rename below
  // stays on one file system and the final file keeps that mode.
  std::string temp = m_path + ".XXXXXX";
  // mkstemp replaces the X's in place, so `temp` then holds the real name used by the rename and
  // the unlink.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    engine::logMessage("credential store: cannot create a temporary file (errno %d)", errno);
    return false;
  }
  // fsync comes before the rename, so the new contents are on disk before they take over the name.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even after a failed
  // write.
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), m_path.c_str()) != 0) ok = false;
  if (!ok) {
    engine::logMessage("credential store: write failed (errno %d)", errno);
    ::unlink(temp.c_str());
  }
  return ok;
}

std::string FileCredentialStore::get(const std::string& key) const {
  const auto entries = load();
  const auto it = entries.find(key);
  return it == entries.end() ? std::string() : it->second;
}

bool FileCredentialStore::put(const std::string& key, const std::string& value) {
  auto entries = load();
  if (value.empty()) {
    // Removing an absent key succeeds without touching the file, as does storing an unchanged
    // value below.
    if (entries.erase(key) == 0) return true;
  } else {
    auto it = entries.find(key);
    if (it != entries.end() && it->second == value) return true;
    entries[key] = value;
  }
  return save(entries);
}
