// Fuzzes the property-list reader and what the engine reads from a plist:
// any bytes either parse or are refused with an error, and every value of a
// parsed document converts to text, numbers, booleans, points and rects,
// and to particle settings, without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Plist.h"

namespace {
void convertAll(const engine::PlistValue& v, int depth) {
  v.asString();
  v.asFloat();
  v.asInt();
  v.asBool();
  float x, y, w, h;
  engine::parsePlistPoint(v.text, &x, &y);
  engine::parsePlistRect(v.text, &x, &y, &w, &h);
  for (const auto& item : v.array) convertAll(item, depth + 1);
  for (const auto& kv : v.dict) convertAll(kv.second, depth + 1);
  if (v.isDict()) engine::readParticleSettings(v, "fuzz/particles.plist");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::setLogHook([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  engine::PlistValue root;
  std::string error;
  if (engine::parsePlist(std::string(reinterpret_cast<const char*>(data), size), &root, &error)) convertAll(root, 0);
  return 0;
}
