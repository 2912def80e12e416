/*
 * Advances an action by frame deltas: step adds up the elapsed seconds, divides by the duration
 * and passes the clamped fraction to update, which does the actual work in derived actions.
 * startWithTarget has to come first, because it sets the target and rewinds the clock, and stop
 * clears the target again. RepeatForever drives an inner interval through the same calls and
 * restarts it each time it finishes.
 */
#include "actions/Action.h"

#include <algorithm>
#include <cfloat>

#include "node/Node.h"

namespace engine {

Action* Action::create() { return createAutoreleased<Action>(); }

void Action::startWithTarget(Node* target) { m_originalTarget = m_target = target; }

// m_originalTarget is left set, so it still names the last node after a stop.
void Action::stop() { m_target = nullptr; }

Object* Action::copyWithZone(Zone*) {
  Action* a = create();
  a->m_tag = m_tag;
  return a;
}

// ---- ActionInterval

ActionInterval* ActionInterval::create(float duration) {
  auto* a = new ActionInterval;
  a->initWithDuration(duration);
  a->autorelease();
  return a;
}

bool ActionInterval::initWithDuration(float d) {
  // A zero duration is kept as the smallest positive float, so progress is
  // always elapsed / duration.
  m_duration = d > FLT_EPSILON ? d : FLT_EPSILON;
  m_elapsed = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_elapsed = 0;
}

void ActionInterval::step(float dt) {
  if (m_maxStep > 0 && dt > m_maxStep) dt = m_maxStep;
  // Elapsed is not clamped to the duration; RepeatForever reads the excess as overshoot.
  m_elapsed += dt;
  float t = m_duration > 0 ? m_elapsed / m_duration : 1.0f;  // instants have 0
  update(std::max(0.0f, std::min(1.0f, t)));
}

Object* ActionInterval::copyWithZone(Zone*) {
  ActionInterval* a = create(m_duration);
  copyBase(a);
  return a;
}

void ActionInstant::step(float) { update(1); }

// ---- RepeatForever

RepeatForever::RepeatForever(ActionInterval* inner) : m_inner(inner) {
  if (m_inner) m_inner->retain();
}

RepeatForever::~RepeatForever() { safeRelease(m_inner); }

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
  m_inner->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  m_inner->step(dt);
  // Carry the overshoot into the next run; a long frame may finish several.
  int guard = 0;
  // With a 0.5 s inner, a 1.2 s step leaves 0.7 over, then 0.2, so two restarts follow. The target
  // test ends the loop if the inner's update stopped this action, and the guard bounds the work
  // for tiny durations.
  while (m_inner->isDone() && m_target && guard++ < 1000) {
    float over = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    if (m_inner->getDuration() <= 0) break;
    m_inner->step(over);
  }
}

Object* RepeatForever::copyWithZone(Zone*) {
  RepeatForever* r = create(m_inner->copy());
  r->setTag(m_tag);
  return r;
}

RepeatForever* RepeatForever::reverse() {
  ActionInterval* inner = m_inner->reverse();
  return inner ? create(inner) : nullptr;
}

}  // namespace engine
