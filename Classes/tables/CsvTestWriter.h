// CSV writing for test fixtures and benchmarks: cells quoted where the
// reader would otherwise split or trim them, rows ended with CR LF.
// Header-only, without a test framework, so benchmarks can use it too.
#pragma once

#include <string>
#include <vector>

namespace tables {
namespace test {

// A CSV cell: quoted (quotes doubled) when it holds a delimiter, a quote, a
// line break or surrounding blanks.
inline std::string CsvCell(const std::string& value) {
  bool quote = value.find_first_of(",\"\r\n") != std::string::npos ||
               (!value.empty() &&
                (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t'));
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

inline std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line += ',';
    line += CsvCell(cells[i]);
  }
  return line + "\r\n";
}

}  // namespace test
}  // namespace tables
