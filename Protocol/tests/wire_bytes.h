// Hex text to bytes and back, for the wire tables of the service message
// tests. Header-only; used by test programs only.
#pragma once

#include <cctype>
#include <string>

namespace wire {

// "0A 00" -> the two bytes; blanks are ignored.
inline std::string Bytes(const char* hex) {
  std::string out;
  int nibbles = 0;
  unsigned value = 0;
  for (const char* p = hex; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p))) continue;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
    if (++nibbles == 2) {
      out.push_back(static_cast<char>(value));
      nibbles = 0;
      value = 0;
    }
  }
  return out;
}

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

}  // namespace wire
