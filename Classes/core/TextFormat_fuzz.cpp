// Fuzzes the checked formatter: the first line of the input is the format,
// every further line one argument whose first character gives its kind ('i'
// a signed integer, 'u' an unsigned one, 'r' a real, anything else a text
// made of the rest of the line). The bound in bytes comes from the first
// byte. Whatever the input, the result must stay within the bound, be valid
// UTF-8 when the format and the texts are, and a refused text must be
// shown as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TextFormat.h"

namespace {

bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t bound = size ? static_cast<size_t>(data[0]) * 2 + 1 : 16;
  size_t end = input.find('\n');
  const std::string format = input.substr(0, end);
  std::vector<FormatArg> args;
  while (end != std::string::npos && args.size() < 16) {
    size_t start = end + 1;
    end = input.find('\n', start);
    std::string line = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string rest = line.empty() ? line : line.substr(1);
    switch (line.empty() ? 's' : line[0]) {
      case 'i': args.emplace_back(std::strtoll(rest.c_str(), nullptr, 10)); break;
      case 'u': args.emplace_back(std::strtoull(rest.c_str(), nullptr, 10)); break;
      case 'r': args.emplace_back(std::strtod(rest.c_str(), nullptr)); break;
      default: args.emplace_back(rest); break;
    }
  }

  const std::string out = formatText(format, args, bound);
  if (out.size() > bound) std::abort();
  bool validSource = validUtf8(format);
  for (const FormatArg& a : args) validSource = validSource && validUtf8(a.plain());
  if (validSource && !validUtf8(out)) std::abort();
  if (!formatMatches(format, args)) {
    const std::string shown = format.substr(0, out.size());
    if (out.compare(0, shown.size(), shown) != 0) std::abort();
  }
  return 0;
}
