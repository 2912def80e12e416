/*
 * Reshapes the timing of an interval action. The wrapper keeps linear time, and update sends its
 * progress through the virtual ease curve before handing it to the inner action, which is started
 * and stopped along with the wrapper but never stepped. Curves differ only in ease and their
 * parameters, so two macros supply create and copy for most of them. Reversal wraps the reversed
 * inner action in an EaseMirror, which borrows the curve of a copied ease.
 */
#include "actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
template <class T>
T* makeEase(ActionInterval* inner) {
  if (!inner) return nullptr;
  T* e = new T;
  e->initWithAction(inner);
  e->autorelease();
  return e;
}
}  // namespace

ActionEase* ActionEase::create(ActionInterval* action) { return makeEase<ActionEase>(action); }

ActionEase::~ActionEase() { safeRelease(m_inner); }

Object* ActionEase::copyWithZone(Zone*) {
  ActionEase* e = create(m_inner->copy());
  e->setTag(m_tag);
  return e;
}

bool ActionEase::initWithAction(ActionInterval* inner) {
  if (!inner) return false;
  // Retaining before releasing keeps the action alive when the same inner is passed again.
  inner->retain();
  safeRelease(m_inner);
  m_inner = inner;
  initWithDuration(inner->getDuration());
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void ActionEase::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

// The eased value is not clamped, so curves such as EaseBackOut can push the inner action past 1.
void ActionEase::update(float t) { m_inner->update(ease(t)); }

ActionInterval* ActionEase::reverse() {
  ActionInterval* inner = m_inner->reverse();
  if (!inner) return nullptr;
  return EaseMirror::create(inner, static_cast<ActionEase*>(copy()));
}

// copyWithZone passes the rate on through create, since makeEase knows nothing of it.
#define ENGINE_EASE_RATE_IMPL(Class)                         \
  Class* Class::create(ActionInterval* action, float rate) { \
    Class* e = makeEase<Class>(action);                      \
    if (e) e->m_rate = rate;                                 \
    return e;                                                \
  }                                                          \
  Object* Class::copyWithZone(Zone*) {                       \
    Class* e = create(m_inner->copy(), m_rate);              \
    e->setTag(m_tag);                                        \
    return e;                                                \
  }
ENGINE_EASE_RATE_IMPL(EaseIn)
ENGINE_EASE_RATE_IMPL(EaseOut)
ENGINE_EASE_RATE_IMPL(EaseInOut)

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }
// With rate 2, t = 0.25 gives 0.5 here, against 0.0625 for EaseIn.
float EaseOut::ease(float t) const { return std::pow(t, 1 / m_rate); }
float EaseInOut::ease(float t) const {
  // Each half covers half the range and they meet at 0.5: with rate 2, 0.25 gives 0.125 and 0.75
  // gives 0.875.
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, m_rate);
  return 1.0f - 0.5f * std::pow(2 - t, m_rate);
}

#define ENGINE_EASE_IMPL(Class)                                                    \
  Class* Class::create(ActionInterval* action) { return makeEase<Class>(action); } \
  Object* Class::copyWithZone(Zone*) {                                             \
    Class* e = create(m_inner->copy());                                            \
    e->setTag(m_tag);                                                              \
    return e;                                                                      \
  }
ENGINE_EASE_IMPL(EaseExponentialIn)
ENGINE_EASE_IMPL(EaseExponentialOut)
ENGINE_EASE_IMPL(EaseSineOut)
ENGINE_EASE_IMPL(EaseBackOut)
ENGINE_EASE_IMPL(EaseBounceOut)

float EaseExponentialIn::ease(float t) const { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
// The formula alone would end at 1 - 2^-10, about 0.999, so the end is set exactly.
float EaseExponentialOut::ease(float t) const { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
float EaseBackOut::ease(float t) const {
  const float o = 1.70158f;
  t -= 1;
  // At t = 0.5 this gives about 1.088, past the goal, before settling at 1.
  return t * t * ((o + 1) * t + o) + 1;
}
float EaseBounceOut::ease(float t) const {
  // Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375; neighbours meet at 1, so the
  // value does not jump between branches.
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
  EaseElasticOut* e = makeEase<EaseElasticOut>(action);
  if (e) e->m_period = period;
  return e;
}

float EaseElasticOut::ease(float t) const {
  if (t == 0 || t == 1) return t;
  // A quarter-period shift starts the sine at -1, so the curve rises from 0.
  float s = m_period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / m_period) + 1;
}

Object* EaseElasticOut::copyWithZone(Zone*) {
  EaseElasticOut* e = create(m_inner->copy(), m_period);
  e->setTag(m_tag);
  return e;
}

EaseMirror* EaseMirror::create(ActionInterval* action, ActionEase* curve) {
  if (!curve) return nullptr;
  EaseMirror* e = makeEase<EaseMirror>(action);
  if (e) {
    curve->retain();
    e->m_curve = curve;
  }
  return e;
}

EaseMirror::~EaseMirror() { safeRelease(m_curve); }

// Mirroring EaseIn with rate 2 turns 0.25 into 1 - 0.75 * 0.75 = 0.4375. The reversed inner then
// stands where the original stood at 0.75, so the motion is retraced exactly.
float EaseMirror::ease(float t) const { return 1 - m_curve->ease(1 - t); }

Object* EaseMirror::copyWithZone(Zone*) {
  // The curve object can be shared between copies because ease only reads it.
  EaseMirror* e = create(m_inner->copy(), m_curve);
  e->setTag(m_tag);
  return e;
}

ActionInterval* EaseMirror::reverse() {
  ActionInterval* inner = m_inner->reverse();
  if (!inner) return nullptr;
  // The curve is copied because initWithAction below replaces its inner action, and the shared one
  // must stay unchanged.
  ActionEase* curve = static_cast<ActionEase*>(m_curve->copy());
  // Reversing twice gives the original curve back.
  curve->initWithAction(inner);
  return curve;
}

}  // namespace engine
