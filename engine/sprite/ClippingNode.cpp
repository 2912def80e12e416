/*
 * Passes life-cycle calls and visits on to a stencil node by hand, because the stencil is held
 * outside the child list. On entering, the node goes first and the stencil second; on leaving, the
 * order is reversed. A visit logs an opening entry, visits the stencil, then the children, and
 * logs an end entry.
 */
#include "sprite/ClippingNode.h"

#include "director/Director.h"
#include "render/DrawLog.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* c = create();
  c->setStencil(stencil);
  return c;
}

ClippingNode::~ClippingNode() {
  if (m_stencil) {
    if (m_stencil->isRunning()) m_stencil->onExit();
    m_stencil->release();
  }
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == m_stencil) return;
  // Retained before the old stencil is released, since that release could free the new one if it
  // is a child of the old.
  if (stencil) stencil->retain();
  if (m_stencil) {
    if (m_stencil->isRunning()) m_stencil->onExit();
    m_stencil->release();
  }
  m_stencil = stencil;
  // On a running node the new stencil has missed both enter calls, so they are made here.
  if (m_stencil && m_running) {
    m_stencil->onEnter();
    m_stencil->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (m_stencil) m_stencil->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (m_stencil) m_stencil->onExit();
  Node::onExit();
}

void ClippingNode::visit() {
  if (!m_visible) return;
  DrawLog* log = DrawLog::shared();
  log->beginDraw(this, "ClippingNode", "", m_inverted ? "stencil inverted" : "stencil");
  log->endDraw();
  if (m_stencil) {
    MatrixStack& stack = Director::sharedDirector()->getMatrixStack();
    // The stencil gets this node's transform from here; it is popped before Node::visit so that it
    // does not carry over to the children.
    stack.push(Mat4::fromAffine(nodeToParentTransform()));
    m_stencil->visit();
    stack.pop();
  }
  Node::visit();
  log->beginDraw(this, "ClippingNode", "", "end");
  log->endDraw();
}

}  // namespace engine
