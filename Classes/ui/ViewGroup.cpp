/*
 * Turns a text into child nodes by feeding it piece by piece to the group's StringUnit. Each
 * addString form ends in the one that takes a text and a font definition, and that one adds its
 * nodes through addChild, which numbers them.
 */
#include "ViewGroup.h"

#include "DictionaryText.h"

bool ViewGroup::init() {
  if (!engine::Node::init()) return false;
  m_children.reserve(16);
  return true;
}

void ViewGroup::addChild(engine::Node* child) { engine::Node::addChild(child, static_cast<int>(getChildrenCount())); }

void ViewGroup::addString(const std::string& text, const engine::FontDefinition& def) {
  m_stringUnit.setFontDefinition(def);
  std::string rest = text;
  // Ends only because parseString cuts what it has read off the front of `rest`; a null node
  // stands for a piece with nothing to show.
  while (!rest.empty()) {
    if (engine::Node* node = m_stringUnit.parseString(rest)) addChild(node);
  }
}

void ViewGroup::addString(const std::string& text, const std::string& fontFile, float fontSize,
                          const engine::Color3B& fill) {
  engine::FontDefinition def;
  def.m_fontName = fontFile;
  // The cast drops the fraction: 24.7 gives 24.
  def.m_fontSize = static_cast<int>(fontSize);
  def.m_fontFillColor = fill;
  def.m_alignment = engine::kTextAlignmentCenter;
  def.m_vertAlignment = engine::kVerticalTextAlignmentTop;
  def.m_stroke.m_strokeEnabled = true;
  def.m_stroke.m_strokeColor = engine::Color3B(1, 1, 1);
  def.m_stroke.m_strokeSize = 3;
  addString(text, def);
}

void ViewGroup::addString(int dictionaryId, const engine::FontDefinition& def) {
  addString(dictionaryText(dictionaryId), def);
}

void ViewGroup::ResetString(const std::string& text, const engine::FontDefinition& def) {
  // Only the children go; colour spans still open in m_stringUnit reach into the new text.
  removeAllChildren();
  addString(text, def);
}

engine::Rect ViewGroup::getViewRect() const {
  float scaleX = 1, scaleY = 1;
  for (const engine::Node* n = this; n; n = n->getParent()) {
    scaleX *= n->getScaleX();
    scaleY *= n->getScaleY();
  }
  const engine::Point origin = convertToWorldSpace(engine::PointZero);
  return engine::Rect(origin.x, origin.y, getContentSize().width * scaleX, getContentSize().height * scaleY);
}
