/*
 * Implements actions that move, shake, blink, re-anchor or rescale a node over time. A factory
 * passes its arguments to an init method, startWithTarget() records the node's starting state, and
 * update() works out the new state from that record. Starting from the record, not from the last
 * frame's result, keeps rounding from building up. The timed actions receive progress t, which
 * reaches 1 at the end of the duration.
 */
#include "CustomActions.h"

#include <cfloat>
#include <cmath>

#include "base/Random.h"
#include "director/Director.h"
#include "node/Node.h"

using engine::Node;
using engine::Object;
using engine::Point;
using engine::Zone;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Hands a freshly made action to the pool; null when its init failed.
template <class T, class Init>
T* make(Init&& init) {
  return engine::createAutoreleasedWith<T>(std::forward<Init>(init));
}

}  // namespace

// ---- CircleMoveAction

CircleMoveAction* CircleMoveAction::create(float period, const Point& centre, bool clockwise) {
  return make<CircleMoveAction>([&](CircleMoveAction* a) { return a->initWithDuration(period, centre, clockwise); });
}

bool CircleMoveAction::initWithDuration(float period, const Point& centre, bool clockwise) {
  m_period = period;
  m_centre = centre;
  m_clockwise = clockwise;
  // Degrees per second in single precision, times the frame interval.
  const float degreesPerSecond = 360.0f / period;
  const double interval = engine::Director::sharedDirector()->getAnimationInterval();
  // The step is in radians per frame. A period of 6 at 60 frames per second gives 60 degrees a
  // second, 1 degree a frame, so about 0.01745.
  m_stepAngle = static_cast<float>(degreesPerSecond * interval / kDegreesPerRadian);
  m_frames = 0;
  return true;
}

void CircleMoveAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_startPosition = target->getPosition();
}

// The elapsed time is ignored: each call advances one fixed step, so the speed follows the number
// of frames and not the clock.
void CircleMoveAction::step(float) { update(0); }

void CircleMoveAction::update(float) {
  if (!m_target) return;
  ++m_frames;
  // The angle is the total since the first frame, applied to the starting offset from the centre.
  // A negative angle turns clockwise because y points up.
  const double angle = static_cast<double>(m_frames) * m_stepAngle * (m_clockwise ? -1.0 : 1.0);
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = m_startPosition.x - m_centre.x, dy = m_startPosition.y - m_centre.y;
  m_target->setPosition(
      Point(static_cast<float>(m_centre.x + dx * c - dy * s), static_cast<float>(m_centre.y + dx * s + dy * c)));
}

Object* CircleMoveAction::copyWithZone(Zone*) {
  CircleMoveAction* a = create(m_period, m_centre, m_clockwise);
  a->setTag(m_tag);
  return a;
}

// ---- AccMoveBy

AccMoveBy* AccMoveBy::create(float duration, const Point& delta, const Point& velocity) {
  return make<AccMoveBy>([&](AccMoveBy* a) { return a->initWithDuration(duration, delta, velocity); });
}

bool AccMoveBy::initWithDuration(float duration, const Point& delta, const Point& velocity) {
  double d = duration;
  // Keeps the divisions by d * d below away from zero for a zero or negative duration.
  if (d < 0.000001) d = FLT_EPSILON;
  ActionInterval::initWithDuration(static_cast<float>(d));
  m_delta = delta;
  m_velocity = velocity;
  // The acceleration that covers exactly delta in d starting at velocity.
  m_acceleration = Point(static_cast<float>(2.0 * (delta.x - d * velocity.x) / (d * d)),
                         static_cast<float>(2.0 * (delta.y - d * velocity.y) / (d * d)));
  return true;
}

void AccMoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_follow.reset(target->getPosition());
}

void AccMoveBy::update(float t) {
  if (!m_target) return;
  // Keep this order: follow() sees where the target is now, before the new point is computed, and
  // previous must end as the point this action wrote last.
  m_follow.follow(m_target->getPosition());
  const double tt = static_cast<double>(t) * m_duration;
  const double ox = m_velocity.x * tt + 0.5 * m_acceleration.x * tt * tt;
  const double oy = m_velocity.y * tt + 0.5 * m_acceleration.y * tt * tt;
  const Point p(static_cast<float>(m_follow.start.x + ox), static_cast<float>(m_follow.start.y + oy));
  m_target->setPosition(p);
  m_follow.previous = p;
}

Point AccMoveBy::calculateFinalVelocity() const { return m_velocity + m_acceleration * m_duration; }

Object* AccMoveBy::copyWithZone(Zone*) {
  AccMoveBy* a = create(m_duration, m_delta, m_velocity);
  a->setTag(m_tag);
  return a;
}

// ---- ParaCurve

ParaCurve* ParaCurve::create(float duration, float width, float height, bool reversed) {
  return make<ParaCurve>([&](ParaCurve* a) { return a->initWithDuration(duration, width, height, reversed); });
}

bool ParaCurve::initWithDuration(float duration, float width, float height, bool reversed) {
  ActionInterval::initWithDuration(duration);
  m_width = reversed ? -width : width;
  m_height = height;
  // The coefficients make a parabola that is 0 at x = 0 and x = width and reaches height halfway.
  // Width 100 and height 50 give a = -0.02 and b = 2, so x = 50 yields -50 + 100 = 50. A negative
  // width flips the sign of b and mirrors the arc.
  m_a = -4 * height / (m_width * m_width);
  m_b = 4 * height / m_width;
  return true;
}

void ParaCurve::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_follow.reset(target->getPosition());
}

void ParaCurve::update(float t) {
  if (!m_target) return;
  m_follow.follow(m_target->getPosition());
  const float x = m_width * t;
  const float y = m_a * x * x + m_b * x;
  const Point p = m_follow.start + Point(x, y);
  m_target->setPosition(p);
  m_follow.previous = p;
}

ParaCurve* ParaCurve::reverse() { return create(m_duration, m_width, m_height, true); }

Object* ParaCurve::copyWithZone(Zone*) {
  // m_width already carries its sign, so passing false keeps the direction. Passing true, as
  // reverse() does, flips it.
  ParaCurve* a = create(m_duration, m_width, m_height, false);
  a->setTag(m_tag);
  return a;
}

// ---- OpacityBlink

OpacityBlink* OpacityBlink::create(float duration, unsigned int times) {
  return make<OpacityBlink>([&](OpacityBlink* a) { return a->initWithDuration(duration, times); });
}

bool OpacityBlink::initWithDuration(float duration, unsigned int times) {
  ActionInterval::initWithDuration(duration);
  m_times = times;
  return true;
}

void OpacityBlink::startWithTarget(Node* target) {
  // The clock runs for any node, so the action still ends on time; only a
  // node with opacity is changed.
  ActionInterval::startWithTarget(target);
  m_colored = dynamic_cast<engine::RGBAProtocol*>(target);
  if (m_colored) m_originalVisible = target->isVisible();
}

void OpacityBlink::update(float t) {
  // At t = 1 the remainder below can be 0, which would write opacity 0. Leaving once the action is
  // done avoids ending on a hidden frame.
  if (!m_colored || isDone()) return;
  const float slice = 1.0f / static_cast<float>(m_times);
  const float m = std::fmod(t, slice);
  // Each slice is hidden in its first half and shown in its second. With two blinks a slice is
  // 0.5, so t = 0.1 writes 0 and t = 0.3 writes 255.
  m_colored->setOpacity(m > slice / 2 ? 255 : 0);
}

void OpacityBlink::stop() {
  if (m_colored && m_target) m_target->setVisible(m_originalVisible);
  m_colored = nullptr;
  ActionInterval::stop();
}

Object* OpacityBlink::copyWithZone(Zone*) {
  OpacityBlink* a = create(m_duration, m_times);
  a->setTag(m_tag);
  return a;
}

OpacityBlink* OpacityBlink::reverse() { return create(m_duration, m_times); }

// ---- CCShake

CCShake* CCShake::create(float duration, float strength, bool grow) {
  return createWithStrength(duration, strength, strength, grow);
}

CCShake* CCShake::createWithStrength(float duration, float strengthX, float strengthY, bool grow) {
  return make<CCShake>([&](CCShake* a) { return a->initWithDuration(duration, strengthX, strengthY, grow); });
}

bool CCShake::initWithDuration(float duration, float strengthX, float strengthY, bool grow) {
  ActionInterval::initWithDuration(duration);
  m_strengthX = strengthX;
  m_strengthY = strengthY;
  m_grow = grow;
  return true;
}

float CCShake::randomBetween(float lo, float hi) {
  // Dividing by 2 to the 31st maps the random value to a fraction: 2 to the 30th gives 0.5, the
  // middle of lo and hi.
  const float r = static_cast<float>(engine::random48()) / 2147483648.0f;
  return lo + r * (hi - lo);
}

void CCShake::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_initial = target->getPosition();
}

void CCShake::update(float t) {
  if (!m_target) return;
  const float f = m_grow ? t : 1.0f;
  const float dx = randomBetween(-m_strengthX, m_strengthX) * f;
  const float dy = randomBetween(-m_strengthY, m_strengthY) * f;
  // The offset is added to the saved position, so shakes do not add up and the node does not
  // wander off.
  m_target->setPosition(m_initial + Point(dx, dy));
}

void CCShake::stop() {
  // Puts the node back even when the action is cut short. This needs m_target, so it runs before
  // the base class's stop().
  if (m_target) m_target->setPosition(m_initial);
  ActionInterval::stop();
}

// ---- CCFallOffShake

CCFallOffShake* CCFallOffShake::create(float duration, float strength) {
  return createWithStrength(duration, strength, strength);
}

CCFallOffShake* CCFallOffShake::createWithStrength(float duration, float strengthX, float strengthY) {
  return make<CCFallOffShake>(
      [&](CCFallOffShake* a) { return a->initWithDuration(duration, strengthX, strengthY, true); });
}

void CCFallOffShake::update(float) {
  if (!m_target) return;
  // The strength fades with the remaining time and replaces the base class's growth. At 0.5 of 2
  // seconds k is 0.75, so a strength of 8 shakes by up to 6. Elapsed time past the duration would
  // turn k negative, hence the clamp.
  float k = (m_duration - m_elapsed) / m_duration;
  if (k < 0) k = 0;
  const float dx = randomBetween(-m_strengthX, m_strengthX) * k;
  const float dy = randomBetween(-m_strengthY, m_strengthY) * k;
  m_target->setPosition(m_initial + Point(dx, dy));
}

// ---- CCMoveAnchorTo

CCMoveAnchorTo* CCMoveAnchorTo::create(float duration, const Point& anchor) {
  return make<CCMoveAnchorTo>([&](CCMoveAnchorTo* a) { return a->initWithDuration(duration, anchor); });
}

bool CCMoveAnchorTo::initWithDuration(float duration, const Point& anchor) {
  ActionInterval::initWithDuration(duration);
  m_end = anchor;
  return true;
}

void CCMoveAnchorTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getAnchorPoint();
  // Taken at the start, so at t = 1 the anchor lands on m_end from whatever anchor the node had.
  m_delta = m_end - m_start;
}

void CCMoveAnchorTo::update(float t) {
  if (m_target) m_target->setAnchorPoint(m_start + m_delta * t);
}

// ---- CCMoveByZ

CCMoveByZ* CCMoveByZ::create(float duration, const Point& delta, float depthUnit, float scaleStep) {
  return make<CCMoveByZ>([&](CCMoveByZ* a) { return a->initWithDuration(duration, delta, depthUnit, scaleStep); });
}

bool CCMoveByZ::initWithDuration(float duration, const Point& delta, float depthUnit, float scaleStep) {
  ActionInterval::initWithDuration(duration);
  m_delta = delta;
  m_depthUnit = depthUnit;
  m_scaleStep = scaleStep;
  return true;
}

void CCMoveByZ::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_follow.reset(target->getPosition());
  m_startZ = target->getZOrder();
  m_startScale = target->getScale();
  // Depth and factor are measured from this start, so they must match the recorded z order and
  // scale before the first update compares against them.
  m_depth = 0;
  m_factor = 0;
}

void CCMoveByZ::update(float t) {
  if (!m_target) return;
  m_follow.follow(m_target->getPosition());
  const Point p = m_follow.start + m_delta * t;
  m_target->setPosition(p);
  m_follow.previous = p;

  const int fallen = static_cast<int>(m_follow.start.y - p.y);
  // Both casts cut towards zero. Falling from y 300 to 215 with a unit of 20 gives 85 / 20 = 4.25,
  // so depth 4. The z order and scale are set only when the depth or factor changes.
  const int depth = static_cast<int>(static_cast<float>(fallen) / m_depthUnit);
  if (depth != m_depth) {
    m_depth = depth;
    m_target->setZOrder(m_startZ + m_depth);
  }
  const float factor = static_cast<float>(m_depth) * m_scaleStep;
  if (factor != m_factor) {
    m_factor = factor;
    // Falling and rising mirror each other: a factor of 0.4 multiplies the scale by 1.4, and -0.4
    // divides it by 1.4. The divisor is at least 1, so it cannot reach zero.
    m_target->setScale(m_factor > 0 ? m_startScale * (1 + m_factor) : m_startScale / (1 - m_factor));
  }
}

Object* CCMoveByZ::copyWithZone(Zone*) {
  CCMoveByZ* a = create(m_duration, m_delta, m_depthUnit, m_scaleStep);
  a->setTag(m_tag);
  return a;
}

CCMoveByZ* CCMoveByZ::reverse() { return create(m_duration, -m_delta, m_depthUnit, m_scaleStep); }
