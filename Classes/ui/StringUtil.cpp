/*
 * Cuts, trims and converts text. The split that returns a new list hands an empty one to the
 * appending split, so both follow one set of rules. The conversions run through a string stream
 * made afresh for each call. Their templates are defined here and not in the header, so another
 * source file can link only the types instantiated below; a new type needs its own line there.
 */
#include "StringUtil.h"

#include <cctype>
#include <cstring>
#include <sstream>

const char* getDefaultFont() { return "gbk.ttf"; }

const char* getMonospaceFont() { return "VeraMono.ttf"; }

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  split(text, separator, parts);
  return parts;
}

std::vector<std::string>& split(const std::string& text, char separator, std::vector<std::string>& parts) {
  std::string::size_type start = 0;
  while (start < text.size()) {
    const std::string::size_type end = text.find(separator, start);
    if (end == std::string::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, end - start));
    // In "a,b," the second separator moves start to 4, the size of the text, so the loop ends
    // without an empty last part.
    start = end + 1;
  }
  return parts;
}

std::string& trim(std::string& text) {
  // The cast is needed because isspace is undefined for a negative char, which a UTF-8 byte is
  // where char is signed.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::string::size_type end = text.size();
  while (end > 0 && space(text[end - 1])) --end;
  std::string::size_type begin = 0;
  while (begin < end && space(text[begin])) ++begin;
  text.erase(end);
  text.erase(0, begin);
  return text;
}

template <typename T>
T FromString(const std::string& text) {
  std::istringstream in(text);
  // A failed read stores 0 (no value) or the type's limit (overflow).
  T value{};
  in >> value;
  return value;
}

template int FromString<int>(const std::string&);
template unsigned int FromString<unsigned int>(const std::string&);
template long long FromString<long long>(const std::string&);
template unsigned long long FromString<unsigned long long>(const std::string&);
template float FromString<float>(const std::string&);

template <typename T>
std::string ToString(const T& value) {
  std::ostringstream out;
  out << std::fixed << value;
  return out.str();
}

template <>
std::string ToString<char[128]>(const char (&value)[128]) {
  return std::string(value, strnlen(value, sizeof value));
}

template std::string ToString<int>(const int&);
template std::string ToString<unsigned int>(const unsigned int&);
template std::string ToString<long>(const long&);
template std::string ToString<float>(const float&);
