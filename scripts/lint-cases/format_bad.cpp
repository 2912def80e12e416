// Planted cases for scripts/check-format-calls.py --self-test: each line
// marked as expected to be flagged hands a format that is not written in
// the code to a printf-family call. Not built.
#include <cstdio>
#include <string>

std::string dictionary(int id);
namespace engine {
void logMessage(const char* format, ...);
}

void planted(char* buffer, std::size_t size, const std::string& name, const char* text) {
  std::snprintf(buffer, size, dictionary(4120).c_str(), name.c_str());  // expect-flag
  std::printf(text);                                                    // expect-flag
  engine::logMessage(name.c_str());                                     // expect-flag
  sprintf(buffer, text, 1);                                             // expect-flag
  std::fprintf(stderr, size > 3 ? "%s" : text, name.c_str());           // expect-flag
  std::snprintf(buffer, size,
                dictionary(7).c_str(),  // expect-flag
                1);
}
