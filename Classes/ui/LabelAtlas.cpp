/*
 * Builds a line of text from sprite frames named by single characters. create leads through init
 * to setString, which loads the sheet, chains the sprites left to right and sizes the label.
 */
#include "LabelAtlas.h"

#include <algorithm>

#include "Layout.h"
#include "base/Object.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& sheetFile) {
  return engine::createAutoreleasedWith<LabelAtlas>([&](LabelAtlas* label) { return label->init(text, sheetFile); });
}

LabelAtlas::~LabelAtlas() {
  // The name is still empty when init failed before storing it, and then there are no frames to
  // remove.
  if (!m_sheetFile.empty()) {
    engine::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(m_sheetFile.c_str());
  }
}

bool LabelAtlas::init(const std::string& text, const std::string& sheetFile) {
  if (!engine::Node::init()) return false;
  m_sheetFile = sheetFile;
  setString(text);
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  removeAllChildren();
  // Asked for on each new text, because another label on the same sheet may have removed the
  // frames when it was destroyed.
  engine::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(m_sheetFile.c_str());
  m_text = text;

  engine::Node* previous = nullptr;
  float tallest = 0;
  for (const char c : m_text) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(std::string(1, c).c_str());
    // A skipped character leaves no gap, as the next sprite joins the last one placed; m_text
    // still contains it.
    if (!sprite) continue;
    if (previous) {
      Layout(sprite, kAnchorBottomLeft, previous, kAnchorBottomRight, engine::PointZero, false);
    } else {
      Layout(sprite, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::PointZero, true);
    }
    addChild(sprite);
    tallest = std::max(tallest, sprite->getContentSize().height);
    previous = sprite;
  }
  // The last sprite's right edge is the total width: 20 + 18 + 22 = 60.
  const float width = previous ? getAnchorPosition(previous, kAnchorRight, false).x : 0;
  setContentSize(engine::Size(width, previous ? tallest : 0));
}
