// The gold of a battle: MinionGuadian, the touchable area that rides on a
// decoration animation of the background and drops gold when tapped, and
// DroppedGold, one coin thrown out of a figure that bounces away and
// vanishes. Their numbers are BattleGold.h.
//
// A guardian is a child of its decoration animation (the background builder
// makes one per decoration); it keeps its touch area and hint bubble as
// children, registers for touches while it is in the scene and asks its
// owner, through the callback, what a tap gives. A coin is a child of the
// battle layer and removes itself when it has landed. Game thread only.
#pragma once

#include <functional>

#include "base/Geometry.h"
#include "node/Node.h"
#include "touch/TouchDispatcher.h"

class SpineAnimation;

namespace engine {
class FiniteTimeAction;
class Sprite;
}  // namespace engine

class MinionGuadian : public engine::NodeRGBA, public engine::TouchDelegate {
public:
  static constexpr int kTouchPriority = -118;
  static constexpr float kFollowInterval = 0.02f;
  static constexpr float kTapScale = 1.33f;
  static constexpr int kTapActionTag = 1000;
  static constexpr int kReleaseActionTag = 1001;
  static constexpr int kTapSound = 27;
  static constexpr int kCoinAnimationZ = 100;

  // Gets the guardian and its MinionTable id; takes the tap's gold from
  // the guardian (takeGold).
  using Callback = std::function<void(MinionGuadian*, int)>;

  // Null for an id the table does not have.
  static MinionGuadian* create(int minionId);

  void onEnter() override;
  void onExit() override;
  // The touch area takes this size; the bubble keeps its look.
  void setContentSize(const engine::Size& size) override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // Keeps the touch area on the decoration's bone (or its offset).
  void updatePosition(float dt = 0);
  void playCoinAnimation();

  void setCallback(Callback callback) { m_callback = std::move(callback); }
  int minionId() const { return m_minionId; }
  int remainingGold() const { return m_remainingGold; }
  // Takes up to `gold` from what remains; answers what was taken.
  int takeGold(int gold);
  engine::Sprite* touchArea() const { return m_touchArea; }
  SpineAnimation* hintBubble() const { return m_hint; }

private:
  bool initWith(int minionId);
  void makeHintBubble();
  // The decoration this guardian rides on, when it is a skeletal animation.
  SpineAnimation* decoration() const;
  bool visibleWithAncestors() const;

  int m_minionId = 0;
  engine::Sprite* m_touchArea = nullptr;
  float m_parentScale = 0;  // the decoration's own scale; 0 until the first tap
  int m_remainingGold = 0;
  Callback m_callback;
  SpineAnimation* m_hint = nullptr;
  bool m_registered = false;
};

// One coin: a sprite over its shadow point that jumps lower at each bounce
// while the node travels along its direction.
class DroppedGold : public engine::Node {
public:
  static constexpr const char* kImage = "GameMainLayer/GoldIco.png";

  // At `start` + `direction` (a unit vector), first jump `height` points;
  // uses the shared DroppedGoldParams as they are.
  static DroppedGold* create(const engine::Point& start, const engine::Point& direction, float height);

  // The next bounce, or the coin goes when its height is spent.
  void nextJump();
  // The coin's depth among the fighters, from its height on the screen.
  void initializeCoinZorder();

  float height() const { return m_height; }
  engine::Sprite* coin() const { return m_coin; }

private:
  bool initWith(const engine::Point& start, const engine::Point& direction, float height);
  engine::FiniteTimeAction* travel(float height) const;

  engine::Sprite* m_coin = nullptr;
  engine::Point m_direction;
  float m_height = 0;
};
