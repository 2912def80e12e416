// Fuzzes rich-text markup: any bytes, turned into the nodes of a line layout,
// flowed into lines and placed, must end without a fault and without
// looping. The first three bytes choose the limit type and alignments, the
// line width and the font size; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LinearLayout.h"
#include "ScratchEngineTestSupport.h"
#include "StringUnit.h"
#include "base/Object.h"
#include "text/Label.h"

namespace {

// An engine over an empty resource root: picture tokens find no file.
struct FuzzEngine : ScratchEngine {
  FuzzEngine() {
    RichTextServices& services = RichTextServices::installed();
    services.playerName = [] { return std::string("Ann{#00FF0000}"); };
    services.faceAnim = [](const std::string& name) -> engine::Node* {
      return engine::LabelTTF::create(name.c_str(), "", 12);
    };
    services.fightVideo = [](const std::string& text, const engine::FontDefinition& font) -> engine::Node* {
      return engine::LabelTTF::createWithFontDefinition(text.c_str(), font);
    };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzEngine fuzzEngine;
  if (size < 3) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

  // Every piece takes at least one byte.
  StringUnit unit;
  std::string rest = text, piece;
  while (!rest.empty()) {
    const std::size_t before = rest.size();
    unit.getString(rest, piece);
    if (rest.size() >= before) std::abort();
  }

  engine::FontDefinition font;
  font.m_fontName = "fuzz.ttf";
  font.m_fontSize = data[2] % 48;
  LinearLayout* layout = LinearLayout::create();
  layout->m_limitType = data[0] % 4;
  layout->m_alignment = (data[0] / 4) % 10;
  layout->m_childAlignment = (data[0] / 40) % 4;
  layout->m_lineWidth = data[1];
  layout->setContentSize(engine::Size(data[1], 100));
  layout->addString(text, font);
  layout->calculateAllLines();
  layout->updateLayout();
  layout->calculateAllLines();
  layout->updateLayout();
  engine::AutoreleasePool::clear();
  return 0;
}
