/*
 * Maps the progress of one composite action onto its children. Each update turns the composite's
 * own 0..1 value into a local 0..1 value for a child, starting and stopping children as time
 * crosses their bounds, so the children are never stepped themselves. State flags record which
 * children are running, so that start and stop calls stay paired even when a frame skips over
 * several children. A child's update may stop the composite that is running it, which is why
 * target and state are tested again after such calls.
 */
#include "actions/ActionComposite.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "base/Object.h"
#include "node/Node.h"

namespace engine {

namespace {
std::vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list args) {
  std::vector<FiniteTimeAction*> v;
  // The first null ends the list, so a null first argument gives an empty vector, which setActions
  // rejects.
  for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) v.push_back(a);
  return v;
}
std::vector<FiniteTimeAction*> fromArray(Array* array) {
  std::vector<FiniteTimeAction*> v;
  if (!array) return v;
  // Elements of another type are skipped without failing the whole list.
  for (Object* o : array->data())
    if (auto a = dynamic_cast<FiniteTimeAction*>(o)) v.push_back(a);
  return v;
}
float clamp01(float t) { return std::max(0.0f, std::min(1.0f, t)); }
}  // namespace

// ---- Sequence and Spawn

template <class Derived>
Derived* ActionList<Derived>::create(FiniteTimeAction* first, ...) {
  va_list args;
  va_start(args, first);
  auto v = collect(first, args);
  va_end(args);
  return create(v);
}

template <class Derived>
Derived* ActionList<Derived>::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleasedWith<Derived>([&](Derived* d) { return d->initWithActions(actions); });
}

template <class Derived>
Derived* ActionList<Derived>::create(Array* actions) {
  return create(fromArray(actions));
}

template <class Derived>
Derived* ActionList<Derived>::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
  return create(std::vector<FiniteTimeAction*>{a, b});
}

template <class Derived>
bool ActionList<Derived>::setActions(const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty()) return false;
  for (auto* a : actions)
    if (!a) return false;
  releaseActions();
  m_actions.reserve(actions.size());
  for (auto* a : actions) {
    a->retain();
    m_actions.push_back(a);
  }
  return true;
}

template <class Derived>
void ActionList<Derived>::releaseActions() {
  for (auto* a : m_actions) a->release();
  m_actions.clear();
}

template <class Derived>
std::vector<FiniteTimeAction*> ActionList<Derived>::copiedActions() const {
  std::vector<FiniteTimeAction*> v;
  // The copies have a pending release; the new composite keeps them alive by retaining them in
  // setActions.
  for (auto* a : m_actions) v.push_back(a->copy());
  return v;
}

// The template bodies live in this source file, so other sources can link to them only through
// these two instantiations.
template class ActionList<Sequence>;
template class ActionList<Spawn>;

// ---- Sequence

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  if (!setActions(actions)) return false;
  m_starts.clear();
  m_starts.reserve(m_actions.size());
  float start = 0;
  for (auto* a : m_actions) {
    // Durations of 1, 2 and 0.5 give starts of 0, 1 and 3 and a total of 3.5.
    m_starts.push_back(start);
    start += a->getDuration();
  }
  // A sequence of instants sums to 0, which this call raises to the smallest duration, so it still
  // runs as an interval.
  initWithDuration(start);
  m_state.assign(m_actions.size(), 0);
  return true;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_state.assign(m_actions.size(), 0);
}

void Sequence::stop() {
  // Finished children were stopped when they ended and unstarted ones have nothing to stop, so
  // only a running child is touched.
  for (size_t i = 0; i < m_actions.size(); ++i)
    if (m_state[i] == 1) {
      m_actions[i]->stop();
      m_state[i] = 2;
    }
  ActionInterval::stop();
}

void Sequence::update(float t) {
  if (!m_target) return;
  size_t n = m_actions.size();
  // With durations 1 and 2, t = 0.5 gives T = 1.5. The first child ends at 1, so k becomes 1 and
  // the second child gets (1.5 - 1) / 2 = 0.25.
  float T = t * m_duration;
  // The child that holds time T; every child ending at or before T is past.
  size_t k = 0;
  while (k + 1 < n && (t >= 1.0f || T >= m_starts[k] + m_actions[k]->getDuration())) ++k;
  // Moving back in time (a reversed sequence): undo the children after k.
  for (size_t i = n; i-- > k + 1;) {
    if (m_state[i] == 0) continue;
    // A finished child has been stopped and has lost its target, so it must be started again
    // before it can be put back to 0.
    if (m_state[i] == 2) m_actions[i]->startWithTarget(m_target);
    m_actions[i]->update(0);
    m_actions[i]->stop();
    m_state[i] = 0;
  }
  // Children that a long frame jumped over still start, reach 1 and stop in order, so their end
  // state and any instants among them are not lost.
  for (size_t i = 0; i < k; ++i) {
    if (m_state[i] == 2) continue;
    if (m_state[i] == 0) m_actions[i]->startWithTarget(m_target);
    m_actions[i]->update(1);
    m_actions[i]->stop();
    m_state[i] = 2;
    if (!m_target) return;  // a child removed the target's actions
  }
  FiniteTimeAction* cur = m_actions[k];
  if (m_state[k] == 2) {
    // A repeated update at the end finds the last child finished and must not run it again.
    if (T >= m_starts[k] + cur->getDuration()) return;
    m_state[k] = 0;  // moved back into a finished child
  }
  if (m_state[k] == 0) {
    cur->startWithTarget(m_target);
    m_state[k] = 1;
  }
  float d = cur->getDuration();
  // At the sequence's end the last child gets exactly 1: (T - start) / d can
  // round to just under it in float, and a nested sequence would then never
  // reach its closing instant actions.
  float local = t >= 1.0f || d <= 0 ? 1.0f : clamp01((T - m_starts[k]) / d);
  cur->update(local);
  // The state is tested again because the child's update may have stopped this sequence, and with
  // it the child.
  if (t >= 1.0f && m_state[k] == 1) {
    cur->stop();
    m_state[k] = 2;
  }
}

Object* Sequence::copyWithZone(Zone*) {
  Sequence* s = create(copiedActions());
  copyBase(s);
  s->m_duration = m_duration;
  return s;
}

Sequence* Sequence::reverse() {
  std::vector<FiniteTimeAction*> v;
  for (size_t i = m_actions.size(); i-- > 0;) {
    FiniteTimeAction* r = m_actions[i]->reverse();
    // One child without a reverse makes the whole sequence irreversible.
    if (!r) return nullptr;
    v.push_back(r);
  }
  return create(v);
}

// ---- Spawn

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  if (!setActions(actions)) return false;
  float d = 0;
  for (auto* a : m_actions) d = std::max(d, a->getDuration());
  initWithDuration(d);
  m_state.assign(m_actions.size(), 0);
  return true;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Every child starts at once, so state 0 is not used while a spawn runs.
  m_state.assign(m_actions.size(), 1);
  for (auto* a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < m_actions.size(); ++i)
    if (m_state[i] == 1) {
      m_actions[i]->stop();
      m_state[i] = 2;
    }
  ActionInterval::stop();
}

void Spawn::update(float t) {
  if (!m_target) return;
  float T = t * m_duration;
  for (size_t i = 0; i < m_actions.size(); ++i) {
    // Besides children that ended early, this skips the rest once a child's update has stopped the
    // spawn, since stop marks them finished.
    if (m_state[i] != 1) continue;
    float d = m_actions[i]->getDuration();
    // Time is compared in seconds, so in a 2 s spawn a 0.5 s child reaches 1 at t = 0.25 and is
    // stopped there. A child of zero duration gets 1 on the first update.
    float local = d > 0 ? clamp01(T / d) : 1.0f;
    m_actions[i]->update(local);
    if (local >= 1.0f && m_state[i] == 1) {
      m_actions[i]->stop();
      m_state[i] = 2;
    }
  }
}

Object* Spawn::copyWithZone(Zone*) {
  Spawn* s = create(copiedActions());
  copyBase(s);
  return s;
}

Spawn* Spawn::reverse() {
  // Children shorter than the spawn must end together when reversed, so
  // each is delayed by its shortfall.
  std::vector<FiniteTimeAction*> v;
  for (auto* a : m_actions) {
    FiniteTimeAction* r = a->reverse();
    if (!r) return nullptr;
    // In a 3 s spawn, a 1 s child is reversed as a 2 s delay followed by its 1 s reverse.
    float gap = m_duration - a->getDuration();
    v.push_back(gap > 0 ? Sequence::createWithTwoActions(DelayTime::create(gap), r) : r);
  }
  return create(v);
}

// ---- Repeat

Repeat::Repeat(FiniteTimeAction* inner, unsigned int times) : m_inner(inner), m_times(times) {
  if (m_inner) {
    m_inner->retain();
    // Four runs of a 0.5 s action last 2 s.
    initWithDuration(m_inner->getDuration() * static_cast<float>(times));
  }
}

Repeat::~Repeat() { safeRelease(m_inner); }

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return createAutoreleased<Repeat>(action, times);
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_done = 0;
  m_innerRunning = false;
  if (m_times > 0) {
    m_inner->startWithTarget(target);
    m_innerRunning = true;
  }
}

void Repeat::stop() {
  // After the last round the inner is already stopped and the flag is false, so it is not stopped
  // twice.
  if (m_innerRunning) m_inner->stop();
  m_innerRunning = false;
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!m_target || m_times == 0) return;
  // With 4 times, t = 0.6 gives loops = 2.4: two rounds are completed and the third is put at 0.4.
  float loops = t * static_cast<float>(m_times);
  unsigned int complete = t >= 1.0f ? m_times : std::min(m_times, static_cast<unsigned int>(std::floor(loops)));
  // A long frame finishes each missed round in full, with its own start and stop, before the
  // current one is updated.
  while (m_done < complete) {
    if (!m_innerRunning) {
      m_inner->startWithTarget(m_target);
      m_innerRunning = true;
    }
    m_inner->update(1);
    m_inner->stop();
    m_innerRunning = false;
    ++m_done;
    if (!m_target) return;
  }
  if (m_done < m_times) {
    if (!m_innerRunning) {
      m_inner->startWithTarget(m_target);
      m_innerRunning = true;
    }
    m_inner->update(clamp01(loops - static_cast<float>(m_done)));
  }
}

Object* Repeat::copyWithZone(Zone*) {
  Repeat* r = create(m_inner->copy(), m_times);
  // create derives the duration from the inner action; copyBase then restores this action's own
  // duration, tag and step cap.
  copyBase(r);
  return r;
}

Repeat* Repeat::reverse() {
  FiniteTimeAction* inner = m_inner->reverse();
  return inner ? create(inner, m_times) : nullptr;
}

// ---- DelayTime

DelayTime* DelayTime::create(float duration) {
  // The inherited update does nothing, so a delay takes effect purely through its elapsed time.
  auto* d = new DelayTime;
  d->initWithDuration(duration);
  d->autorelease();
  return d;
}

Object* DelayTime::copyWithZone(Zone*) {
  DelayTime* d = create(m_duration);
  copyBase(d);
  return d;
}

// ---- ReverseTime

ReverseTime::ReverseTime(FiniteTimeAction* inner) : m_inner(inner) {
  if (m_inner) {
    m_inner->retain();
    initWithDuration(m_inner->getDuration());
  }
}

ReverseTime::~ReverseTime() { safeRelease(m_inner); }

ReverseTime* ReverseTime::create(FiniteTimeAction* action) { return createAutoreleased<ReverseTime>(action); }

void ReverseTime::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

void ReverseTime::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

void ReverseTime::update(float t) {
  // At t = 0.25 the inner action is shown at 0.75, so the first updates put it near its end.
  if (m_target) m_inner->update(1 - t);
}

Object* ReverseTime::copyWithZone(Zone*) {
  ReverseTime* r = create(m_inner->copy());
  copyBase(r);
  return r;
}

// A copy is returned so that it can run independently of the inner action held here.
ActionInterval* ReverseTime::reverse() { return dynamic_cast<ActionInterval*>(m_inner->copy()); }

// ---- TargetedAction

TargetedAction::TargetedAction(Node* target, FiniteTimeAction* inner) : m_forcedTarget(target), m_inner(inner) {
  // The node is retained so that it outlives its removal from elsewhere for as long as this action
  // exists.
  if (m_forcedTarget) m_forcedTarget->retain();
  if (m_inner) {
    m_inner->retain();
    initWithDuration(m_inner->getDuration());
  }
}

TargetedAction::~TargetedAction() {
  safeRelease(m_inner);
  safeRelease(m_forcedTarget);
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
  return createAutoreleased<TargetedAction>(target, action);
}

void TargetedAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The base keeps the running node as its target, while the inner action works on the forced one.
  m_inner->startWithTarget(m_forcedTarget);
}

void TargetedAction::stop() {
  m_inner->stop();
  ActionInterval::stop();
}

void TargetedAction::update(float t) { m_inner->update(t); }

Object* TargetedAction::copyWithZone(Zone*) {
  // The copy shares the node but has its own inner action, since an action runs on one target at a
  // time.
  TargetedAction* a = create(m_forcedTarget, m_inner->copy());
  copyBase(a);
  return a;
}

TargetedAction* TargetedAction::reverse() {
  FiniteTimeAction* r = m_inner->reverse();
  return r ? create(m_forcedTarget, r) : nullptr;
}

}  // namespace engine
