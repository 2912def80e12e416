#include "TableSupport.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tables {

float ReadReal(const char* text) {
  double value = std::strtod(text, nullptr);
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

void SetTableFileReader(TableFileReader reader) {
  CurrentReader() = reader ? std::move(reader) : PlainFileReader("");
}

bool ReadTableFile(const std::string& fileName, std::string& bytes) {
  bytes.clear();
  return CurrentReader()(fileName, bytes);
}

}  // namespace tables
