#include "TableSupport.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tables {

namespace {

// Exact powers of ten as doubles (10^22 is the last one a double holds
// exactly).
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain decimals of the tables ("12", "-0.75", "3.") read without
// strtod, with its result: when the digits form an integer w below 2^53 and
// there are at most 22 of them after the point, w and 10^k are exact
// doubles and one division rounds as strtod does. Anything else (exponents,
// hex, inf, nan, long digit runs, no digits at all) returns false and goes
// to strtod. Tables are read in the "C" locale, whose decimal point is ".".
bool ReadPlainDecimal(const char* p, double* out) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  constexpr uint64_t kExactLimit = uint64_t{1} << 53;
  uint64_t w = 0;
  int digits = 0, fraction = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    w = w * 10 + static_cast<uint64_t>(*p - '0');
    if (w >= kExactLimit) return false;
  }
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction) {
      w = w * 10 + static_cast<uint64_t>(*p - '0');
      if (w >= kExactLimit || fraction >= 22) return false;
    }
  }
  if (digits == 0) return false;
  const char next = *p;
  if (next == 'e' || next == 'E' || next == 'x' || next == 'X') return false;
  double value = static_cast<double>(w) / kPow10[fraction];
  *out = negative ? -value : value;
  return true;
}

}  // namespace

float ReadReal(const char* text) {
  double value;
  if (ReadPlainDecimal(text, &value)) return static_cast<float>(value);
  value = std::strtod(text, nullptr);
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::copysign(HUGE_VALF, value);
  return static_cast<float>(value);
}

TableFileReader PlainFileReader(std::string root) {
  return [root = std::move(root)](const std::string& fileName, std::string& bytes) {
    std::string path = root.empty() ? fileName : root + "/" + fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  };
}

namespace {
TableFileReader& CurrentReader() {
  static TableFileReader reader = PlainFileReader("");
  return reader;
}
}  // namespace

void SetTableFileReader(TableFileReader reader) { CurrentReader() = reader ? std::move(reader) : PlainFileReader(""); }

bool ReadTableFile(const std::string& fileName, std::string& bytes) {
  bytes.clear();
  return CurrentReader()(fileName, bytes);
}

}  // namespace tables
