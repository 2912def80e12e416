// A reader of XML property lists (the .plist files of sprite sheets and
// particle systems): dict, array, key, string, integer, real, true, false,
// date and data (both kept as text). Values are plain C++ values; no engine
// objects. Any thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PlistValue {
  enum Type { kNone, kString, kInteger, kReal, kBool, kArray, kDict };
  Type type = kNone;
  std::string text;  // the element's text; "true"/"false" for booleans
  std::vector<PlistValue> array;
  std::map<std::string, PlistValue> dict;

  bool isDict() const { return type == kDict; }
  // Member of a dict, or null.
  const PlistValue* get(const std::string& key) const;
  std::string asString(const std::string& fallback = "") const;
  // Text that does not start with a number gives the fallback. Floats keep
  // what strtof reads (inf and nan included); an integer beyond the int
  // range is held at the range's end, with a log line.
  float asFloat(float fallback = 0) const;
  int asInt(int fallback = 0) const;
  bool asBool(bool fallback = false) const;
};

// Parses a whole document; false (and *error set) on malformed XML or when
// the root element holds no value.
bool parsePlist(const std::string& xml, PlistValue* root, std::string* error = nullptr);
// Reads a file through the file utilities.
bool readPlistFile(const std::string& path, PlistValue* root, std::string* error = nullptr);

// "{x,y}" and "{{x,y},{w,h}}" forms of sprite sheets; false when malformed.
bool parsePlistPoint(const std::string& s, float* x, float* y);
bool parsePlistRect(const std::string& s, float* x, float* y, float* w, float* h);

}  // namespace engine
