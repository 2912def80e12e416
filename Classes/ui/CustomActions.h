// Actions the screens need beyond the engine's own: circling a point, an
// accelerated move, a parabolic jump, an opacity blink, two screen shakes,
// an anchor-point move and a move with pseudo depth. They are ordinary
// engine actions: run alone, in sequences or copied, stepped by the action
// manager on the game thread, and created (and copied, reversed) with a
// pending release like every engine object.
//
// Moves marked "follows outside movement" add to their start point whatever
// moved the node since their previous frame, so two of them running on one
// node at once sum their movements.
#pragma once

#include "actions/Action.h"
#include "base/Geometry.h"

namespace engine {
class Node;
class RGBAProtocol;
}  // namespace engine

// The start point of a move that follows outside movement, and the position
// it set last.
struct FollowedStart {
  engine::Point start;
  engine::Point previous;

  void reset(const engine::Point& position) { start = previous = position; }
  // Moves the start by what moved the node since the last frame.
  void follow(const engine::Point& now) { start = start + (now - previous); }
};

// Turns a node around a centre, one step per frame, for ever (a plain action:
// never done; it ends when stopped or when its node leaves the scene). The
// motion is tied to frames: at the director's nominal frame rate one turn
// takes `period` seconds.
class CircleMoveAction : public engine::Action {
public:
  static CircleMoveAction* create(float period, const engine::Point& centre, bool clockwise);
  bool initWithDuration(float period, const engine::Point& centre, bool clockwise);

  bool isDone() override { return false; }
  void startWithTarget(engine::Node* target) override;
  // Ignores the frame time: every call is one step.
  void step(float dt) override;
  void update(float t) override;
  engine::Object* copyWithZone(engine::Zone* zone) override;
  engine::Action* reverse() override { return nullptr; }

  // Radians per frame.
  float getStepAngle() const { return m_stepAngle; }

private:
  float m_period = 0;
  engine::Point m_centre;
  bool m_clockwise = false;
  float m_stepAngle = 0;
  unsigned long m_frames = 0;
  engine::Point m_startPosition;
};

// Moves a node by `delta` in the duration with constant acceleration from
// the initial velocity (points per second). Follows outside movement.
class AccMoveBy : public engine::ActionInterval {
public:
  static AccMoveBy* create(float duration, const engine::Point& delta, const engine::Point& velocity);
  bool initWithDuration(float duration, const engine::Point& delta, const engine::Point& velocity);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  engine::Object* copyWithZone(engine::Zone* zone) override;
  engine::ActionInterval* reverse() override { return nullptr; }

  // Velocity at the end, points per second.
  engine::Point calculateFinalVelocity() const;

private:
  engine::Point m_delta;
  engine::Point m_velocity;
  engine::Point m_acceleration;  // points per second squared
  FollowedStart m_follow;
};

// A jump along a parabola `width` wide (to the left when reversed) that
// peaks `height` above the start half-way. Follows outside movement.
class ParaCurve : public engine::ActionInterval {
public:
  static ParaCurve* create(float duration, float width, float height, bool reversed);
  bool initWithDuration(float duration, float width, float height, bool reversed);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  engine::Object* copyWithZone(engine::Zone* zone) override;
  // The mirror jump.
  ParaCurve* reverse() override;

  // Signed horizontal extent.
  float getWidth() const { return m_width; }

private:
  float m_width = 0;
  float m_height = 0;
  float m_a = 0, m_b = 0;  // y = a x^2 + b x
  FollowedStart m_follow;
};

// Switches a node's opacity between 255 and 0 `times` times. Only nodes with
// colour and opacity take it; on any other node it changes nothing. Its end
// restores the visibility the node had at the start (the opacity keeps the
// last value set).
class OpacityBlink : public engine::ActionInterval {
public:
  static OpacityBlink* create(float duration, unsigned int times);
  bool initWithDuration(float duration, unsigned int times);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  void stop() override;
  engine::Object* copyWithZone(engine::Zone* zone) override;
  OpacityBlink* reverse() override;

private:
  unsigned int m_times = 1;
  bool m_originalVisible = true;
  engine::RGBAProtocol* m_colored = nullptr;  // the target, when it takes opacity
};

// Shakes a node around its start position with random offsets drawn from the
// engine's shared 48-bit generator (x first, then y). With `grow` the shake
// starts at nothing and reaches full strength at the end. Its end puts the
// node back at the start position.
class CCShake : public engine::ActionInterval {
public:
  static CCShake* create(float duration, float strength, bool grow);
  static CCShake* createWithStrength(float duration, float strengthX, float strengthY, bool grow);
  bool initWithDuration(float duration, float strengthX, float strengthY, bool grow);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  void stop() override;

protected:
  // Uniform in [lo, hi).
  static float randomBetween(float lo, float hi);

  float m_strengthX = 0, m_strengthY = 0;
  bool m_grow = true;
  engine::Point m_initial;
};

// A shake whose strength decays linearly from full to nothing over the
// duration.
class CCFallOffShake : public CCShake {
public:
  static CCFallOffShake* create(float duration, float strength);
  static CCFallOffShake* createWithStrength(float duration, float strengthX, float strengthY);

  void update(float t) override;
};

// Moves a node's anchor point to a target anchor.
class CCMoveAnchorTo : public engine::ActionInterval {
public:
  static CCMoveAnchorTo* create(float duration, const engine::Point& anchor);
  bool initWithDuration(float duration, const engine::Point& anchor);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;

private:
  engine::Point m_end, m_start, m_delta;
};

// A move by `delta` with pseudo depth: every `depthUnit` points the node
// moves down it comes one z order to the front and grows by `scaleStep`
// (relative to its start scale); moving up it goes back and shrinks by the
// same factor. Follows outside movement.
class CCMoveByZ : public engine::ActionInterval {
public:
  static CCMoveByZ* create(float duration, const engine::Point& delta, float depthUnit, float scaleStep);
  bool initWithDuration(float duration, const engine::Point& delta, float depthUnit, float scaleStep);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  engine::Object* copyWithZone(engine::Zone* zone) override;
  CCMoveByZ* reverse() override;

private:
  engine::Point m_delta;
  float m_depthUnit = 1;
  float m_scaleStep = 0;
  FollowedStart m_follow;
  int m_depth = 0;  // steps of depth reached
  int m_startZ = 0;
  float m_startScale = 1;
  float m_factor = 0;  // depth x scale step last applied
};
