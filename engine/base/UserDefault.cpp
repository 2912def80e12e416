/*
 * Holds all values as text in a map that the constructor fills from the file. Typed getters parse
 * that text on each read and fall back to the caller's default when the key is absent; typed
 * setters format to text and pass through set, which rewrites the whole file at once. Escaping on
 * write and unescaping on load keep tabs and newlines free to act as separators.
 */
#include "base/UserDefault.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

namespace {
std::unique_ptr<UserDefault>& shared() {
  static std::unique_ptr<UserDefault> u;
  return u;
}

// One entry per line: escaped key, a tab, escaped value. Backslash, tab,
// newline and carriage return are escaped so any text round-trips.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone backslash at the end of the text has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char n = s[++i];
    // An unknown escape yields its second character, which is also how a doubled backslash becomes
    // a single one.
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}
}  // namespace

UserDefault::UserDefault(std::string filePath) : m_path(std::move(filePath)) { load(); }

UserDefault* UserDefault::sharedUserDefault() {
  if (!shared())
    shared() = std::make_unique<UserDefault>(FileUtils::sharedFileUtils()->getWritablePath() + "UserDefault.txt");
  return shared().get();
}

// Pointers obtained earlier from sharedUserDefault dangle after this.
void UserDefault::purgeSharedUserDefault() { shared().reset(); }

void UserDefault::load() {
  std::ifstream in(m_path, std::ios::binary);
  // A missing file leaves the map empty, so getters return their defaults.
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    // The first raw tab is the separator, since escape leaves none inside a key. When a key occurs
    // twice, the later line wins.
    m_values[unescape(line.substr(0, tab))] = unescape(line.substr(tab + 1));
  }
}

bool UserDefault::flush() {
  std::string tmp = m_path + ".tmp";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      logMessage("UserDefault: cannot write %s", tmp.c_str());
      return false;
    }
    for (auto& kv : m_values) out << escape(kv.first) << '\t' << escape(kv.second) << '\n';
    // Pushes buffered bytes out so that a failed write shows in the stream state before the old
    // file is replaced.
    out.flush();
    if (!out) {
      logMessage("UserDefault: cannot write %s", tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), m_path.c_str()) != 0) {
    logMessage("UserDefault: cannot replace %s", m_path.c_str());
    return false;
  }
  return true;
}

// Points into the map, so the result holds only while the entry exists.
const std::string* UserDefault::find(const char* key) const {
  if (!key) return nullptr;
  auto it = m_values.find(key);
  return it == m_values.end() ? nullptr : &it->second;
}

bool UserDefault::hasKey(const char* key) const { return find(key) != nullptr; }

void UserDefault::set(const char* key, std::string value) {
  if (!key) return;
  m_values[key] = std::move(value);
  flush();
}

bool UserDefault::getBoolForKey(const char* key, bool d) const {
  const std::string* v = find(key);
  // Only the exact text "true" is true; other stored text reads as false, not as the default.
  return v ? *v == "true" : d;
}

int UserDefault::getIntegerForKey(const char* key, int d) const {
  const std::string* v = find(key);
  if (!v) return d;
  // A number beyond int (a damaged file) reads as the nearest int; strtoll
  // saturates where atoi's overflow is undefined.
  const long long wide = std::strtoll(v->c_str(), nullptr, 10);
  return wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);
}

float UserDefault::getFloatForKey(const char* key, float d) const {
  const std::string* v = find(key);
  // Stored text with no leading number gives 0; the default covers only absent keys.
  return v ? std::strtof(v->c_str(), nullptr) : d;
}

double UserDefault::getDoubleForKey(const char* key, double d) const {
  const std::string* v = find(key);
  return v ? std::strtod(v->c_str(), nullptr) : d;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& d) const {
  const std::string* v = find(key);
  return v ? *v : d;
}

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const char* key, int value) { set(key, std::to_string(value)); }
void UserDefault::setFloatForKey(const char* key, float value) {
  char buf[64];
  // Nine significant digits are enough for any finite float to read back exactly.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  set(key, buf);
}
void UserDefault::setDoubleForKey(const char* key, double value) {
  char buf[64];
  // A double needs seventeen digits for the same round trip.
  std::snprintf(buf, sizeof buf, "%.17g", value);
  set(key, buf);
}
void UserDefault::setStringForKey(const char* key, const std::string& value) { set(key, value); }

}  // namespace engine
