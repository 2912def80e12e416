// Touch blockers. A BlockingLayer claims and swallows every touch that
// reaches its priority (lower values are served first), everywhere or only
// inside an area node's box, while it is in the running scene and visible
// along its whole parent chain. BlockingLayerHelper puts up and lifts the
// running scene's one temporary blocker (priority -999), which screens use
// around server calls and animations.
//
// Game thread only. A layer registers with the touch dispatcher on entering
// the scene and unregisters on leaving; the area node is not retained (it is
// the screen's own node, which outlives the layer). The temporary blocker is
// held by its scene's slot.
#pragma once

#include "node/Layer.h"

class BlockingLayer : public engine::Layer {
public:
  // Priority of the scene's temporary blocker.
  static constexpr int kTemporaryPriority = -999;

  static BlockingLayer* create(int touchPriority, engine::Node* area);
  BlockingLayer(int touchPriority, engine::Node* area);
  ~BlockingLayer() override;

  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  int getBlockingPriority() const { return m_priority; }
  engine::Node* getArea() const { return m_area; }

private:
  int m_priority;
  engine::Node* m_area;  // not retained; null blocks everywhere
};

class BlockingLayerHelper : public engine::Object {
public:
  // Removes the running scene's temporary blocker; nothing without a
  // running scene or a blocker.
  void removeTemporaryBlockingLayer();
  // Puts one up when the running scene has none; nested calls share it.
  static void addTemporaryBlockingLayer();
  // The same at `priority`.
  static void addTemporaryBlockingLayer(int priority);
};
