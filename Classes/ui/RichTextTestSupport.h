// Test support of the rich-text modules: a fixture that runs a fresh engine
// over a scratch resource root holding generated pictures, installs fake
// application services for names, emotes and battle-video links, and
// describes the nodes a text turns into as short lines. Game thread only;
// include from tests only (it needs GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScratchEngineTestSupport.h"
#include "StringUnit.h"
#include "image/Image.h"
#include "node/Node.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "testkit/TestAssets.h"
#include "text/Label.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace engine {
// Readable values in failure messages.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
}  // namespace engine

class RichTextTest : public ::testing::Test {
protected:
  RichTextTest() {
    writePicture("icons/coin.png", 10, 40);
    writePicture("face.jpg", 30, 30);  // PNG bytes: the engine reads the header, not the name
    RichTextServices& services = RichTextServices::installed();
    services.playerName = [] { return std::string("Ann"); };
    services.faceAnim = [](const std::string& name) -> engine::Node* {
      return engine::LabelTTF::create(("[emote " + name + "]").c_str(), "", 10);
    };
    services.fightVideo = [](const std::string& text, const engine::FontDefinition& font) -> engine::Node* {
      return engine::LabelTTF::createWithFontDefinition(("[video " + text + "]").c_str(), font);
    };
  }
  ~RichTextTest() override { RichTextServices::installed() = RichTextServices(); }

  void writePicture(const std::string& name, int width, int height) {
    const std::filesystem::path path = root + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << engine::encodePng(width, height, {});
  }

  static engine::FontDefinition font(int size, engine::Color3B fill = engine::Color3B(255, 255, 255)) {
    engine::FontDefinition def;
    def.m_fontName = "test.ttf";
    def.m_fontSize = size;
    def.m_fontFillColor = fill;
    return def;
  }

  // "text|rrggbb" for a label (its colour), "sprite <file> <height>" for a
  // picture (its height as shown), the draw type for anything else.
  static std::string describe(engine::Node* node) {
    char line[64];
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
      const engine::Color3B c = label->getColor();
      std::snprintf(line, sizeof line, "|%02x%02x%02x", c.r, c.g, c.b);
      return label->string() + line;
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
      std::snprintf(line, sizeof line, " %g", sprite->getContentSize().height * sprite->getScaleY());
      const engine::Texture2D* texture = sprite->getTexture();
      const std::string file = texture ? texture->getFile() : "";
      return "sprite " + file.substr(file.rfind('/') + 1) + line;
    }
    return node ? "node" : "null";
  }

  static std::vector<std::string> describeAll(const std::vector<engine::Node*>& nodes) {
    std::vector<std::string> lines;
    for (engine::Node* n : nodes) lines.push_back(describe(n));
    return lines;
  }

  // The nodes `unit` makes of the whole text, in order.
  static std::vector<engine::Node*> parseAll(StringUnit& unit, std::string text) {
    std::vector<engine::Node*> nodes;
    while (!text.empty()) {
      if (engine::Node* n = unit.parseString(text)) nodes.push_back(n);
    }
    return nodes;
  }

  ScratchEngine scratch;
  const std::string& root = scratch.root;
  engine::TestDriver& driver = scratch.driver;
};
