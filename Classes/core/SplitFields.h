// Splitting of the core's delimited texts: dotted version numbers, slash
// separated resource paths and the comma lines of the update lists. Pure,
// any thread.
#pragma once

#include <string>
#include <vector>

// Every part of `text` between `sep`s, empty parts included: "" gives one
// empty part and "1.2." gives "1", "2" and "". (split() of StringUtil drops a
// trailing empty part; version and path checks must see it to refuse it.)
inline std::vector<std::string> SplitFields(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}
