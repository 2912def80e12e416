// Fuzzes the .fnt parser and the bitmap-font layout: any text either parses
// or is refused with an error, and a parsed font measures a few fixed texts
// and the input itself without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Log.h"
#include "text/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::setLogHook([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto* font = new engine::BMFontConfiguration;
  std::string error;
  if (font->parse(text, &error)) {
    std::vector<int> missing;
    for (const char* s : {"", "0", "10+1", "1\n\n1", "\xe4\xbd\xa0\xe5\xa5\xbd"}) font->measure(s, &missing);
    font->measure(text, &missing);
  }
  font->release();
  return 0;
}
