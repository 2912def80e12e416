/*
 * Builds a window-sized scene and keeps its blocker slot in step with child removal.
 */
#include "node/Scene.h"

#include "director/Director.h"
#include "node/Layer.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
  m_ignoreAnchorPointForPosition = true;
  setAnchorPoint(Point(0.5f, 0.5f));
}

Scene::~Scene() { safeRelease(m_temporaryBlocker); }

bool Scene::init() {
  setContentSize(Director::sharedDirector()->getWinSize());
  return true;
}

void Scene::setTemporaryBlockingLayer(Layer* layer) {
  // Retaining before releasing keeps a layer alive when it is already the one in the slot.
  if (layer) layer->retain();
  safeRelease(m_temporaryBlocker);
  m_temporaryBlocker = layer;
}

void Scene::removeChild(Node* child, bool cleanup) {
  if (child && child == m_temporaryBlocker) {
    // The slot's reference keeps the child alive through this call, so the slot is emptied
    // afterwards.
    Node::removeChild(child, cleanup);
    setTemporaryBlockingLayer(nullptr);
    return;
  }
  Node::removeChild(child, cleanup);
}

void Scene::removeAllChildrenWithCleanup(bool cleanup) {
  Node::removeAllChildrenWithCleanup(cleanup);
  setTemporaryBlockingLayer(nullptr);
}

}  // namespace engine
