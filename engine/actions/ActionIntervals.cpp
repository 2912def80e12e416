/*
 * Moves node properties along a progress value t, where 0 is the start and 1 the end. A factory
 * stores the goal, startWithTarget() records the node's state at that moment, and update(t)
 * computes the new value from that record, not from the last frame, so errors do not build up. An
 * action must therefore be started before it is updated, and starting it again takes a fresh
 * record. Copies are rebuilt from the goal and not from the running state. Actions that need a
 * special kind of node find it by a cast and do nothing on other nodes.
 */
#include "actions/ActionIntervals.h"

#include <algorithm>
#include <cmath>

#include "base/Geometry.h"
#include "node/Node.h"

namespace engine {

namespace {
// Builds an autoreleased action with its duration set; each factory then fills in its own fields,
// and a caller that keeps the action must retain it.
template <class T>
T* make(float duration) {
  T* a = new T;
  a->initWithDuration(duration);
  a->autorelease();
  return a;
}
// Carries over the settings that the factories do not take, the tag and the maximum step. Copies
// go through here; the reverse() methods do not, so a reversed action starts without them.
template <class T>
T* withBase(T* to, const ActionInterval* from) {
  to->setTag(from->getTag());
  to->setMaxStep(from->getMaxStep());
  return to;
}
// One coordinate of a cubic Bezier curve. The four weights add up to 1, so the result is a at t =
// 0 and d at t = 1. For 0, 0, 100, 100 at t = 0.5 it gives 37.5 + 12.5 = 50.
float bezierAt(float a, float b, float c, float d, float t) {
  float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
// Rounds before clamping, so 127.5 becomes 128, and values outside the range, such as those from a
// curve that overshoots, stop at 0 or 255 instead of wrapping.
unsigned char clampByte(float v) { return static_cast<unsigned char>(std::max(0.0f, std::min(255.0f, std::round(v)))); }
// Works in float so that a falling channel keeps its sign: from 200 to 100 at t = 0.25 gives 175.
unsigned char lerpByte(unsigned char from, unsigned char to, float t) {
  return clampByte(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
}
}  // namespace

// ---- Move

MoveBy* MoveBy::create(float duration, const Point& delta) {
  MoveBy* a = make<MoveBy>(duration);
  a->m_delta = delta;
  return a;
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

void MoveBy::update(float t) {
  // Sets an absolute position, so any other change made to the node's position while this runs is
  // overwritten at the next update.
  if (m_target) m_target->setPosition(m_start + m_delta * t);
}

Object* MoveBy::copyWithZone(Zone*) { return withBase(create(m_duration, m_delta), this); }
MoveBy* MoveBy::reverse() { return create(m_duration, -m_delta); }

MoveTo* MoveTo::create(float duration, const Point& position) {
  MoveTo* a = make<MoveTo>(duration);
  a->m_end = position;
  return a;
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Must follow the base call, which sets m_start. With an end of (100, 0) and a start of (30, 0)
  // the delta is (70, 0), and the inherited update() does the rest.
  m_delta = m_end - m_start;
}

Object* MoveTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_end), this); }

// ---- Scale

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  ScaleTo* a = make<ScaleTo>(duration);
  a->m_endX = sx;
  a->m_endY = sy;
  return a;
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
  m_deltaX = m_endX - m_startX;
  m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
  if (!m_target) return;
  m_target->setScaleX(m_startX + m_deltaX * t);
  m_target->setScaleY(m_startY + m_deltaY * t);
}

Object* ScaleTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_endX, m_endY), this); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
  ScaleBy* a = make<ScaleBy>(duration);
  a->m_endX = sx;
  a->m_endY = sy;
  return a;
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Replaces the deltas that ScaleTo has just set, because here m_endX and m_endY are factors and
  // not final scales. A start of 2 with factor 1.5 gives a delta of 1 and ends at 3.
  m_deltaX = m_startX * m_endX - m_startX;
  m_deltaY = m_startY * m_endY - m_startY;
}

Object* ScaleBy::copyWithZone(Zone*) { return withBase(create(m_duration, m_endX, m_endY), this); }

ScaleBy* ScaleBy::reverse() {
  if (m_endX == 0 || m_endY == 0) return nullptr;  // a scale by 0 cannot be undone
  // The reciprocal brings the scale back: a factor of 2 reverses into 0.5.
  return create(m_duration, 1 / m_endX, 1 / m_endY);
}

// ---- Rotate

RotateTo* RotateTo::create(float duration, float angle) {
  RotateTo* a = make<RotateTo>(duration);
  a->m_end = angle;
  return a;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Turn the short way round.
  m_start = std::fmod(target->getRotation(), 360.0f);
  // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward and ends at
  // 370, the same direction as 10. From 0 to 270 it becomes -90. A difference of exactly 180 or
  // -180 is kept as it is.
  m_diff = m_end - m_start;
  m_diff = std::fmod(m_diff, 360.0f);
  if (m_diff > 180) m_diff -= 360;
  if (m_diff < -180) m_diff += 360;
}

void RotateTo::update(float t) {
  if (m_target) m_target->setRotation(m_start + m_diff * t);
}

Object* RotateTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_end), this); }

RotateBy* RotateBy::create(float duration, float angle) {
  RotateBy* a = make<RotateBy>(duration);
  a->m_angle = angle;
  return a;
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getRotation();
}

void RotateBy::update(float t) {
  // The angle is not wrapped, so 720 gives two full turns.
  if (m_target) m_target->setRotation(m_start + m_angle * t);
}

Object* RotateBy::copyWithZone(Zone*) { return withBase(create(m_duration, m_angle), this); }
RotateBy* RotateBy::reverse() { return create(m_duration, -m_angle); }

// ---- Skew

SkewTo* SkewTo::create(float duration, float sx, float sy) {
  SkewTo* a = make<SkewTo>(duration);
  a->m_endX = sx;
  a->m_endY = sy;
  return a;
}

void SkewTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_startX = target->getSkewX();
  m_startY = target->getSkewY();
}

void SkewTo::update(float t) {
  if (!m_target) return;
  m_target->setSkewX(m_startX + (m_endX - m_startX) * t);
  m_target->setSkewY(m_startY + (m_endY - m_startY) * t);
}

Object* SkewTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_endX, m_endY), this); }

// ---- Jump

JumpBy* JumpBy::create(float duration, const Point& delta, float height, unsigned int jumps) {
  JumpBy* a = make<JumpBy>(duration);
  a->m_delta = delta;
  a->m_height = height;
  a->m_jumps = jumps;
  return a;
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

void JumpBy::update(float t) {
  if (!m_target) return;
  // The fraction of the current jump that is done. With 2 jumps, t = 0.25 gives 0.5, the top of
  // the first jump, and t = 0.5 gives 0, the landing between them.
  float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
  // The parabola 4f(1 - f) is 0 at both ends of a jump and 1 in the middle, so the peak is exactly
  // m_height above the straight path to the end point.
  float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
  m_target->setPosition(m_start + Point(m_delta.x * t, y));
}

Object* JumpBy::copyWithZone(Zone*) { return withBase(create(m_duration, m_delta, m_height, m_jumps), this); }
// Only the path is negated; the height keeps its sign, so the way back also jumps upwards.
JumpBy* JumpBy::reverse() { return create(m_duration, -m_delta, m_height, m_jumps); }

// ---- Bezier

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  BezierBy* a = make<BezierBy>(duration);
  a->m_config = config;
  return a;
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

void BezierBy::update(float t) {
  if (!m_target) return;
  const BezierConfig& c = m_config;
  // The curve starts at 0 because the points are offsets from m_start, which is added at the end.
  float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
  float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
  m_target->setPosition(m_start + Point(x, y));
}

Object* BezierBy::copyWithZone(Zone*) { return withBase(create(m_duration, m_config), this); }

// The way back begins at the old end point, so the control points swap places and are measured
// from there. End (100, 0) with controls (20, 50) and (80, 50) becomes end (-100, 0) with controls
// (-20, 50) and (-80, 50).
BezierBy* BezierBy::reverse() {
  BezierConfig r;
  r.endPosition = -m_config.endPosition;
  r.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
  r.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
  return create(m_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  BezierTo* a = make<BezierTo>(duration);
  a->m_absolute = config;
  return a;
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // Turns the absolute points into the offsets that the inherited update() expects. m_absolute is
  // left untouched, so the action can start again from another place.
  m_config.endPosition = m_absolute.endPosition - m_start;
  m_config.controlPoint_1 = m_absolute.controlPoint_1 - m_start;
  m_config.controlPoint_2 = m_absolute.controlPoint_2 - m_start;
}

// Copies from m_absolute because m_config holds offsets that depend on where this action was
// started.
Object* BezierTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_absolute), this); }

// ---- Cardinal spline

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
  if (!points || points->count() == 0) return nullptr;
  CardinalSplineTo* a = make<CardinalSplineTo>(duration);
  // The list is shared and not copied, so later changes to it affect this action; it must keep at
  // least one point.
  points->retain();
  a->m_points = points;
  a->m_tension = tension;
  return a;
}

CardinalSplineTo::~CardinalSplineTo() { safeRelease(m_points); }

void CardinalSplineTo::update(float t) {
  if (!m_target) return;
  long n = static_cast<long>(m_points->count());
  // A single point has no segments, and the division by n - 1 below would be by zero.
  if (n == 1) {
    m_target->setPosition(m_points->getControlPointAtIndex(0));
    return;
  }
  float segment = 1.0f / static_cast<float>(n - 1);
  // Finds the segment and the progress lt within it. With 5 points a segment is 0.25 long, so t =
  // 0.6 gives p = 2 and lt = 0.4. At t = 1 the quotient is 4, one too many; the limit of n - 2
  // makes it 3 with lt = 1, which is the last point.
  long p = std::min(static_cast<long>(t / segment), n - 2);
  float lt = (t - segment * static_cast<float>(p)) / segment;
  // The curve needs a neighbour on both sides: the first segment asks for index -1 and the last
  // one for index n, so the point list has to accept both.
  Point p0 = m_points->getControlPointAtIndex(p - 1);
  Point p1 = m_points->getControlPointAtIndex(p);
  Point p2 = m_points->getControlPointAtIndex(p + 1);
  Point p3 = m_points->getControlPointAtIndex(p + 2);
  float t2 = lt * lt, t3 = t2 * lt;
  float s = (1 - m_tension) / 2;
  float b1 = s * ((-t3 + (2 * t2)) - lt);
  // The weights add up to 1. At lt = 0 only b2 is left and at lt = 1 only b3, so the curve passes
  // through p1 and p2 and the segments join without a gap.
  float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
  float b3 = s * (t3 - 2 * t2 + lt) + (-2 * t3 + 3 * t2);
  float b4 = s * (t3 - t2);
  m_target->setPosition(
      Point(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4));
}

Object* CardinalSplineTo::copyWithZone(Zone*) {
  // Gives the copy a point list of its own, so that changing one action's points leaves the
  // other's alone.
  return withBase(create(m_duration, m_points->copy(), m_tension), this);
}

CardinalSplineTo* CardinalSplineTo::reverse() { return create(m_duration, m_points->reverse(), m_tension); }

// ---- Blink

Blink* Blink::create(float duration, unsigned int times) {
  Blink* a = make<Blink>(duration);
  // Zero would make update() divide by zero, so it counts as one blink.
  a->m_times = times == 0 ? 1 : times;
  return a;
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_originalVisible = target->isVisible();
}

void Blink::stop() {
  // Uses m_target, so it comes before the base class's stop(). It also covers an action stopped
  // halfway, while the node is hidden.
  if (m_target) m_target->setVisible(m_originalVisible);
  ActionInterval::stop();
}

void Blink::update(float t) {
  // A finished blink leaves the node alone: with 2 blinks, t = 1 has a remainder of 0, which would
  // hide it.
  if (!m_target || isDone()) return;
  float slice = 1.0f / static_cast<float>(m_times);
  float m = std::fmod(t, slice);
  // Each blink is hidden for its first half and shown for its second. With 2 blinks a slice is
  // 0.5, so the node is hidden at t = 0.1, shown at 0.3 and hidden again at 0.6.
  m_target->setVisible(m > slice / 2);
}

Object* Blink::copyWithZone(Zone*) { return withBase(create(m_duration, m_times), this); }

// ---- Fades and tints

FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration); }
void FadeIn::update(float t) {
  // Does not look at the current opacity: the fade begins at 0 even if the node was already
  // visible.
  if (auto c = rgbaOf(m_target)) c->setOpacity(clampByte(255 * t));
}
Object* FadeIn::copyWithZone(Zone*) { return withBase(create(m_duration), this); }
ActionInterval* FadeIn::reverse() { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration); }
void FadeOut::update(float t) {
  if (auto c = rgbaOf(m_target)) c->setOpacity(clampByte(255 * (1 - t)));
}
Object* FadeOut::copyWithZone(Zone*) { return withBase(create(m_duration), this); }
ActionInterval* FadeOut::reverse() { return FadeIn::create(m_duration); }

FadeTo* FadeTo::create(float duration, int opacity) {
  FadeTo* a = make<FadeTo>(duration);
  a->m_to = clampChannel(opacity);
  return a;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (auto c = rgbaOf(target)) m_from = c->getOpacity();
}

void FadeTo::update(float t) {
  if (auto c = rgbaOf(m_target)) c->setOpacity(lerpByte(m_from, m_to, t));
}

Object* FadeTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_to), this); }

TintTo* TintTo::create(float duration, int r, int g, int b) {
  TintTo* a = make<TintTo>(duration);
  a->m_to = Color3B(r, g, b);
  return a;
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (auto c = rgbaOf(target)) m_from = c->getColor();
}

void TintTo::update(float t) {
  if (auto c = rgbaOf(m_target))
    c->setColor(Color3B(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)));
}

Object* TintTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_to.r, m_to.g, m_to.b), this); }

TintBy* TintBy::create(float duration, short dr, short dg, short db) {
  TintBy* a = make<TintBy>(duration);
  a->m_dr = dr;
  a->m_dg = dg;
  a->m_db = db;
  return a;
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (auto c = rgbaOf(target)) {
    m_fromR = c->getColor().r;
    m_fromG = c->getColor().g;
    m_fromB = c->getColor().b;
  }
}

void TintBy::update(float t) {
  // The sum may leave the channel range on the way, so it is clamped at each write: 200 with a
  // change of 100 is 280 at t = 0.8 and is written as 255.
  if (auto c = rgbaOf(m_target))
    c->setColor(Color3B(clampByte(m_fromR + m_dr * t), clampByte(m_fromG + m_dg * t), clampByte(m_fromB + m_db * t)));
}

Object* TintBy::copyWithZone(Zone*) { return withBase(create(m_duration, m_dr, m_dg, m_db), this); }
TintBy* TintBy::reverse() {
  // Negating a short yields an int, hence the casts back.
  return create(m_duration, static_cast<short>(-m_dr), static_cast<short>(-m_dg), static_cast<short>(-m_db));
}

// ---- Animation

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithFrames(Array* frames, float delayPerUnit, unsigned int loops) {
  Animation* a = create();
  if (frames)
    for (Object* f : frames->data()) a->addFrame(f);
  a->m_delay = delayPerUnit;
  a->m_loops = loops;
  return a;
}

Animation::~Animation() {
  for (Object* f : m_frames) f->release();
}

void Animation::addFrame(Object* frame) {
  // Null entries are dropped, so they count neither towards the frames nor towards the duration.
  if (!frame) return;
  frame->retain();
  m_frames.push_back(frame);
}

// The copy has its own list but shares the frame objects, with one more reference on each.
Animation* Animation::copy() const {
  Animation* a = create();
  for (Object* f : m_frames) a->addFrame(f);
  a->m_delay = m_delay;
  a->m_loops = m_loops;
  a->m_restore = m_restore;
  return a;
}

Animate* Animate::create(Animation* animation) {
  if (!animation) return nullptr;
  // The duration covers all loops: 4 frames of 0.1 seconds shown twice take 0.8 seconds. It is
  // worked out once here, so later changes to the animation do not alter it.
  Animate* a = make<Animate>(animation->getDuration() * static_cast<float>(animation->getLoops()));
  animation->retain();
  a->m_animation = animation;
  return a;
}

Animate::~Animate() {
  safeRelease(m_animation);
  safeRelease(m_originalFrame);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No step equals -1, so the first update after a start shows its frame.
  m_lastIndex = -1;
  safeRelease(m_originalFrame);
  if (auto f = dynamic_cast<FrameDisplay*>(target)) {
    m_originalFrame = f->getDisplayFrame();
    if (m_originalFrame) m_originalFrame->retain();
  }
}

void Animate::stop() {
  // Restores only if the animation asks for it and a frame was recorded at the start.
  if (m_animation->getRestoreOriginalFrame() && m_originalFrame)
    if (auto f = dynamic_cast<FrameDisplay*>(m_target)) f->setDisplayFrame(m_originalFrame);
  ActionInterval::stop();
}

void Animate::update(float t) {
  auto f = dynamic_cast<FrameDisplay*>(m_target);
  const auto& frames = m_animation->getFrames();
  if (!f || frames.empty()) return;
  long n = static_cast<long>(frames.size());
  // An animation with 0 loops is played as one, which keeps the total above zero.
  long loops = std::max(1L, static_cast<long>(m_animation->getLoops()));
  long total = n * loops;
  // Steps count through all loops. With 4 frames and 2 loops there are 8 steps: t = 0.6 gives 4.8,
  // so step 4 and frame 0 of the second loop. At t = 1 the product is 8, and the limit makes it 7,
  // the last frame.
  long step = std::min(total - 1, static_cast<long>(t * static_cast<float>(total)));
  long index = step % n;
  // Touches the node only when the step changes, not at every update.
  if (step != m_lastIndex) {
    f->setDisplayFrame(frames[static_cast<size_t>(index)]);
    m_lastIndex = step;
  }
}

Object* Animate::copyWithZone(Zone*) { return withBase(create(m_animation->copy()), this); }

Animate* Animate::reverse() {
  // Works on a new animation, because the original may be in use by other actions.
  Animation* r = m_animation->copy();
  Animation* rev = Animation::create();
  for (auto it = r->getFrames().rbegin(); it != r->getFrames().rend(); ++it) rev->addFrame(*it);
  rev->setDelayPerUnit(r->getDelayPerUnit());
  rev->setLoops(r->getLoops());
  rev->setRestoreOriginalFrame(r->getRestoreOriginalFrame());
  return create(rev);
}

// ---- Progress

ProgressTo* ProgressTo::create(float duration, float percent) {
  ProgressTo* a = make<ProgressTo>(duration);
  a->m_to = percent;
  return a;
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // On a node without a percentage m_from stays as it was, which is harmless because update()
  // skips that node too.
  if (auto p = dynamic_cast<PercentageTarget*>(target)) m_from = p->getPercentage();
}

void ProgressTo::update(float t) {
  if (auto p = dynamic_cast<PercentageTarget*>(m_target)) p->setPercentage(m_from + (m_to - m_from) * t);
}

Object* ProgressTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_to), this); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
  ProgressFromTo* a = make<ProgressFromTo>(duration);
  a->m_from = from;
  a->m_to = to;
  return a;
}

void ProgressFromTo::update(float t) {
  if (auto p = dynamic_cast<PercentageTarget*>(m_target)) p->setPercentage(m_from + (m_to - m_from) * t);
}

Object* ProgressFromTo::copyWithZone(Zone*) { return withBase(create(m_duration, m_from, m_to), this); }
// Both ends are known from creation, so swapping them is enough.
ProgressFromTo* ProgressFromTo::reverse() { return create(m_duration, m_to, m_from); }

// ---- Tween

ActionTween* ActionTween::create(float duration, const char* key, float from, float to) {
  ActionTween* a = make<ActionTween>(duration);
  // A std::string must not be built from a null pointer, so a null key becomes an empty one.
  a->m_key = key ? key : "";
  a->m_from = from;
  a->m_to = to;
  return a;
}

void ActionTween::update(float t) {
  // The key pointer belongs to this action; a delegate that needs the name later has to copy it.
  if (auto d = dynamic_cast<ActionTweenDelegate*>(m_target))
    d->updateTweenAction(m_from + (m_to - m_from) * t, m_key.c_str());
}

Object* ActionTween::copyWithZone(Zone*) { return withBase(create(m_duration, m_key.c_str(), m_from, m_to), this); }
ActionTween* ActionTween::reverse() { return create(m_duration, m_key.c_str(), m_to, m_from); }

// ---- Grid stand-ins

GridAction* GridAction::create(float duration, const Size& gridSize) {
  GridAction* a = make<GridAction>(duration);
  a->m_gridSize = gridSize;
  return a;
}

Object* GridAction::copyWithZone(Zone*) { return withBase(create(m_duration, m_gridSize), this); }

AmplitudeAction::~AmplitudeAction() { safeRelease(m_other); }

bool AmplitudeAction::initWith(Action* other, float duration) {
  initWithDuration(duration);
  // Retains the new action before releasing the old one, so passing the same action again is
  // harmless; null is accepted.
  if (other) other->retain();
  safeRelease(m_other);
  m_other = other;
  return true;
}

// Generates the factory and the copy for each wrapper. A copy receives its own copy of the inner
// action instead of sharing it, and a missing inner action stays missing.
#define ENGINE_AMPLITUDE(Class)                          \
  Class* Class::create(Action* action, float duration) { \
    Class* a = new Class;                                \
    a->initWith(action, duration);                       \
    a->autorelease();                                    \
    return a;                                            \
  }                                                      \
  Object* Class::copyWithZone(Zone*) { return withBase(create(m_other ? m_other->copy() : nullptr, m_duration), this); }
ENGINE_AMPLITUDE(AccelDeccelAmplitude)
ENGINE_AMPLITUDE(AccelAmplitude)
ENGINE_AMPLITUDE(DeccelAmplitude)
#undef ENGINE_AMPLITUDE

ActionCamera* ActionCamera::create(float duration) { return make<ActionCamera>(duration); }
Object* ActionCamera::copyWithZone(Zone*) { return withBase(create(m_duration), this); }

}  // namespace engine
