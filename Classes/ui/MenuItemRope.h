// A pull rope: a menu item the player drags down and lets go. A pull of more
// than 20 points (or a tap, which plays a demonstration pull) fires the
// item's action and swaps the panel attached to the rope: a snapshot of the
// old panel falls out of the screen while the panel drops in from above with
// a small bounce. The rope moves only down from where the touch found it, at
// most to window height 285.
//
// Game thread only. The rope is its own targeted touch handler at priority
// -128 (swallowing) while it is in the running scene; its menu item target
// is retained as every menu item's is, and the panel is held while the rope
// is in the scene (CallbackTarget.h), so neither can die under its actions.
// The scene's temporary blocker is up while the swap animates.
#pragma once

#include "CallbackTarget.h"
#include "menu/MenuItem.h"
#include "touch/TouchDispatcher.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class MenuItemRope : public engine::MenuItem, public engine::TouchDelegate {
public:
  static constexpr int kTouchPriority = -128;
  // A pull longer than this (points) fires.
  static constexpr float kFireDistance = 20;
  // A touch that stays this close (points, each axis) is a tap.
  static constexpr float kTapTolerance = 5;
  // The lowest window y the rope reaches.
  static constexpr float kFloorY = 285;

  static MenuItemRope* create();
  static MenuItemRope* create(engine::Object* target, engine::SEL_MenuHandler selector);
  ~MenuItemRope() override;

  void onEnter() override;
  void onExit() override;
  // The swap animation, then the item's own activation.
  void activate() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  void setRenderTarget(engine::Node* panel) { m_renderTarget.set(panel); }
  engine::Node* getRenderTarget() const { return static_cast<engine::Node*>(m_renderTarget.get()); }
  // The item becomes `size` large and shows `rope` (1500 high) hanging from
  // its bottom.
  void setRope(engine::Scale9Sprite* rope, const engine::Size& size);
  void destroyTargetClone();
  engine::Sprite* getTargetClone() const { return m_targetClone; }

private:
  float floorY() const;
  void springBack();

  CallbackTarget m_renderTarget;
  engine::Sprite* m_targetClone = nullptr;  // retained; a child of the panel's parent
  engine::Point m_startPosition;
  engine::Point m_targetStartPosition;
};
