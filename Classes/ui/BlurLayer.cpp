/*
 * Wraps the sprite made by blur() in a node of the same size; with no sprite, initWithNode fails.
 */
#include "BlurLayer.h"

#include "Layout.h"
#include "VisualHelpers.h"
#include "sprite/Sprite.h"

BlurLayer* BlurLayer::create(engine::Node* node) {
  return engine::createAutoreleasedWith<BlurLayer>([node](BlurLayer* layer) { return layer->initWithNode(node); });
}

BlurLayer::~BlurLayer() = default;

bool BlurLayer::initWithNode(engine::Node* node) {
  if (!engine::Node::init()) return false;
  m_blurred = blur(node, 1);
  if (!m_blurred) return false;
  // Sized before Layout, which places the sprite against this layer's box.
  setContentSize(m_blurred->getContentSize());
  Layout(m_blurred, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
  addChild(m_blurred);
  return true;
}
