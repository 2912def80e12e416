/*
 * Registers the layer with the touch dispatcher while it is on stage and decides touch by touch
 * whether to claim it. The helper creates a layer without an area and keeps it in the running
 * scene's slot, which doubles as the flag that a blocker is already up.
 */
#include "BlockingLayer.h"

#include "director/Director.h"
#include "node/Scene.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

using engine::Director;

BlockingLayer* BlockingLayer::create(int touchPriority, engine::Node* area) {
  return engine::createAutoreleased<BlockingLayer>(touchPriority, area);
}

BlockingLayer::BlockingLayer(int touchPriority, engine::Node* area) : m_priority(touchPriority), m_area(area) {}

BlockingLayer::~BlockingLayer() = default;

void BlockingLayer::onEnter() {
  engine::Layer::onEnter();
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_priority, true);
}

void BlockingLayer::onExit() {
  Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

bool BlockingLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  // A hidden layer stays registered, so it has to turn the touch down here for later delegates to
  // receive it.
  if (!isEffectivelyVisible()) return false;
  if (!m_area) return true;
  // Measured in the area's own space, edges included: on a 100 x 50 area x = 100 blocks and x =
  // 101 does not.
  const engine::Point p = m_area->convertToNodeSpace(touch->getLocation());
  const engine::Size& size = m_area->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

void BlockingLayer::ccTouchMoved(engine::Touch*, engine::Event*) {}
void BlockingLayer::ccTouchEnded(engine::Touch*, engine::Event*) {}

void BlockingLayerHelper::removeTemporaryBlockingLayer() {
  engine::Scene* scene = Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  engine::Layer* blocker = scene->getTemporaryBlockingLayer();
  if (!blocker) return;
  // The slot holds the layer; keep it until both are done with it.
  blocker->retain();
  scene->setTemporaryBlockingLayer(nullptr);
  blocker->removeFromParentAndCleanup(true);
  blocker->release();
}

void BlockingLayerHelper::addTemporaryBlockingLayer() { addTemporaryBlockingLayer(BlockingLayer::kTemporaryPriority); }

void BlockingLayerHelper::addTemporaryBlockingLayer(int priority) {
  engine::Scene* scene = Director::sharedDirector()->getRunningScene();
  // Calls are not counted: while a blocker is up a further call changes nothing, not even the
  // priority, and one removal lifts it for every caller.
  if (!scene || scene->getTemporaryBlockingLayer()) return;
  BlockingLayer* blocker = BlockingLayer::create(priority, nullptr);
  if (!blocker) return;
  scene->setTemporaryBlockingLayer(blocker);
  scene->addChild(blocker);
}
