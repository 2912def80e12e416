// A node that shows a blurred snapshot of another node, taken once when it
// is made, at that node's size. Game thread only; the snapshot sprite is a
// child.
#pragma once

#include "node/Node.h"

namespace engine {
class Sprite;
}

class BlurLayer : public engine::Node {
public:
  // Null when initialisation fails.
  static BlurLayer* create(engine::Node* node);
  ~BlurLayer() override;
  bool initWithNode(engine::Node* node);

  engine::Sprite* getBlurredSprite() const { return m_blurred; }

private:
  engine::Sprite* m_blurred = nullptr;  // a child
};
