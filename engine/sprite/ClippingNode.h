// Clipping nodes: children are drawn only where the stencil node draws
// (alpha above the threshold), or only where it does not when inverted. The
// stencil is retained, is not a child, and follows the clipping node's life
// cycle. Headless: the draw log gets "ClippingNode" entries around the
// stencil's and the children's entries. Game thread only.
#pragma once

#include "node/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  ~ClippingNode() override;

  Node* getStencil() const { return m_stencil; }
  void setStencil(Node* stencil);
  // 1 (the default) keeps every pixel the stencil draws.
  float getAlphaThreshold() const { return m_alphaThreshold; }
  void setAlphaThreshold(float t) { m_alphaThreshold = t; }
  bool isInverted() const { return m_inverted; }
  void setInverted(bool inverted) { m_inverted = inverted; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void visit() override;

private:
  Node* m_stencil = nullptr;  // retained
  float m_alphaThreshold = 1;
  bool m_inverted = false;
};

}  // namespace engine
