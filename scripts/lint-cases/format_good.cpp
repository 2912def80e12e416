// Planted cases for scripts/check-format-calls.py --self-test: formats
// written in the code, which must pass. Not built.
#include <cinttypes>
#include <cstdio>
#include <string>

namespace engine {
void logMessage(const char* format, ...);
}

const char kMark[] = "[VIP%d]";
const char* const kLine = "%s: %d";

void sound(char* buffer, std::size_t size, const std::string& name, std::uint64_t id, bool plus) {
  std::snprintf(buffer, size, "%s has %d", name.c_str(), 3);
  std::snprintf(buffer, size, kMark, 4);
  engine::logMessage(kLine, name.c_str(), 5);
  std::snprintf(buffer, size, "id %" PRIu64 " of %s", id, name.c_str());
  std::snprintf(buffer, size, plus ? "+%d" : "-%d", 6);
  std::snprintf(buffer, size, ("%s"), name.c_str());
  engine::logMessage("%s", name.c_str());  // a data text as an argument is fine
  // lint: format-checked (the text is built above from a checked specifier)
  std::snprintf(buffer, size, name.c_str(), 7);
}
