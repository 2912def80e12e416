/*
 * Runs per-frame updates and interval timers for objects it refers to by plain pointer. A call to
 * update() scales the delta, walks the priority-sorted updates, then the timers target by target,
 * and ends in sweep(). Removal has two stages: entries are marked dead first and freed by sweep(),
 * which waits for the end of a running pass so the Timer and TimerTarget pointers held by the
 * loops stay valid. m_inUpdate tells the other methods whether to clean up at once or leave it to
 * that final sweep.
 */
#include "scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// A dead target counts as absent here although it stays indexed until sweep(). ensureTarget()
// searches the index itself so that it can revive one.
Scheduler::TimerTarget* Scheduler::timerTarget(Object* target) const {
  auto it = m_targetIndex.find(target);
  if (it == m_targetIndex.end() || it->second->dead) return nullptr;
  return it->second;
}

// `paused` applies to a new or revived target. A live one keeps its state, so a timer added to a
// paused target waits with the others.
Scheduler::TimerTarget* Scheduler::ensureTarget(Object* target, bool paused) {
  auto it = m_targetIndex.find(target);
  if (it != m_targetIndex.end()) {
    TimerTarget* t = it->second;
    if (t->dead) {  // unscheduled earlier in this pass: revive
      t->dead = false;
      t->paused = paused;
    }
    return t;
  }
  auto t = std::make_unique<TimerTarget>();
  t->target = target;
  t->paused = paused;
  // m_targets owns the record and the index borrows its address, which stays fixed when the vector
  // grows because the record is a separate allocation.
  TimerTarget* raw = t.get();
  m_targets.push_back(std::move(t));
  m_targetIndex[target] = raw;
  return raw;
}

// Both kinds of timer share one list. When a key is given, timers with a selector are passed over.
// Dead timers are skipped too, so rescheduling from a last firing makes a new one.
Scheduler::Timer* Scheduler::findTimer(TimerTarget* t, SEL_SCHEDULE selector, const std::string* key) const {
  if (!t) return nullptr;
  for (auto& timer : t->timers) {
    if (timer->dead) continue;
    if (key ? (timer->selector == nullptr && timer->key == *key) : (timer->selector == selector)) return timer.get();
  }
  return nullptr;
}

void Scheduler::addTimer(Object* target, bool paused, SEL_SCHEDULE sel, std::function<void(float)> fn,
                         const std::string& key, float interval, unsigned int repeat, float delay) {
  if (!target) return;
  TimerTarget* t = ensureTarget(target, paused);
  Timer* existing = sel ? findTimer(t, sel, nullptr) : findTimer(t, nullptr, &key);
  // Elapsed time, firing count and a pending delay carry on. A negative interval may be stored
  // here because runTimer() treats zero and below alike.
  if (existing) {
    existing->interval = interval;
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->selector = sel;
  timer->callback = std::move(fn);
  timer->key = key;
  timer->interval = interval < 0 ? 0 : interval;
  timer->repeat = repeat;
  timer->delay = delay;
  timer->delayPending = delay > 0;
  t->timers.push_back(std::move(timer));
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Object* target, float interval, unsigned int repeat,
                                 float delay, bool paused) {
  if (!selector) return;
  addTimer(target, paused, selector, nullptr, std::string(), interval, repeat, delay);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Object* target, float interval, bool paused) {
  scheduleSelector(selector, target, interval, kRepeatForever, 0, paused);
}

void Scheduler::schedule(std::function<void(float)> callback, Object* target, const std::string& key, float interval,
                         unsigned int repeat, float delay, bool paused) {
  if (!callback) return;
  addTimer(target, paused, nullptr, std::move(callback), key, interval, repeat, delay);
}

void Scheduler::removeTimer(TimerTarget* t, Timer* timer) {
  timer->dead = true;
  // runTimer() may be further up the stack holding this very timer, so within a pass it is only
  // marked.
  if (m_inUpdate) return;
  auto& v = t->timers;
  v.erase(std::remove_if(v.begin(), v.end(), [](auto& p) { return p->dead; }), v.end());
  if (v.empty()) t->dead = true, sweep();
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Object* target) {
  TimerTarget* t = timerTarget(target);
  if (Timer* timer = findTimer(t, selector, nullptr)) removeTimer(t, timer);
}

void Scheduler::unschedule(const std::string& key, Object* target) {
  TimerTarget* t = timerTarget(target);
  if (Timer* timer = findTimer(t, nullptr, &key)) removeTimer(t, timer);
}

// The result points into a vector, so it must not be kept across an insertion or a sweep().
Scheduler::UpdateEntry* Scheduler::findUpdate(Object* target) const {
  for (auto* list : {&m_updates, &m_pendingUpdates})
    for (auto& e : *list)
      if (e.target == target && !e.dead) return const_cast<UpdateEntry*>(&e);
  return nullptr;
}

void Scheduler::scheduleUpdateForTarget(Object* target, int priority, bool paused) {
  if (!target || findUpdate(target)) return;
  UpdateEntry e{target, priority, paused, false};
  // Inserting into m_updates during the walk could push the running entry to the next index and
  // run it twice.
  if (m_inUpdate) {
    m_pendingUpdates.push_back(e);
    return;
  }
  insertUpdate(e);
}

// upper_bound finds the first larger priority: with -5, 0, 5 present, a new 0 goes just before the
// 5, after the older 0.
void Scheduler::insertUpdate(const UpdateEntry& e) {
  auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), e.priority,
                              [](int p, const UpdateEntry& x) { return p < x.priority; });
  m_updates.insert(pos, e);
}

void Scheduler::unscheduleUpdateForTarget(Object* target) {
  if (UpdateEntry* e = findUpdate(target)) {
    e->dead = true;
    if (!m_inUpdate) sweep();
  }
}

// Both records are marked before the single sweep(), since sweeping between the two would leave
// `e` dangling.
void Scheduler::unscheduleAllForTarget(Object* target) {
  TimerTarget* t = timerTarget(target);
  UpdateEntry* e = findUpdate(target);
  if (!t && !e) return;  // the common case of a node freed without timers
  if (t) {
    for (auto& timer : t->timers) timer->dead = true;
    t->dead = true;
  }
  if (e) e->dead = true;
  if (!m_inUpdate) sweep();
}

// The system priority spares updates only; timers are removed whatever their target.
void Scheduler::unscheduleEverything(bool includingSystem) {
  for (auto& t : m_targets) {
    for (auto& timer : t->timers) timer->dead = true;
    t->dead = true;
  }
  for (auto* list : {&m_updates, &m_pendingUpdates})
    for (auto& e : *list)
      if (includingSystem || e.priority != kPrioritySystem) e.dead = true;
  if (!m_inUpdate) sweep();
}

void Scheduler::unscheduleAll() { unscheduleEverything(false); }

void Scheduler::unscheduleAllIncludingSystem() { unscheduleEverything(true); }

// Pausing is stored in existing records, so it has no effect on a target with nothing scheduled.
void Scheduler::pauseTarget(Object* target) {
  if (TimerTarget* t = timerTarget(target)) t->paused = true;
  if (UpdateEntry* e = findUpdate(target)) e->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
  if (TimerTarget* t = timerTarget(target)) t->paused = false;
  if (UpdateEntry* e = findUpdate(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(Object* target) const {
  if (TimerTarget* t = timerTarget(target)) return t->paused;
  if (UpdateEntry* e = findUpdate(target)) return e->paused;
  return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Object* target) const {
  return findTimer(timerTarget(target), selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, Object* target) const {
  return findTimer(timerTarget(target), nullptr, &key) != nullptr;
}

bool Scheduler::hasUpdate(Object* target) const { return findUpdate(target) != nullptr; }

size_t Scheduler::timerCount(Object* target) const {
  TimerTarget* t = timerTarget(target);
  if (!t) return 0;
  size_t n = 0;
  for (auto& timer : t->timers) n += timer->dead ? 0 : 1;
  return n;
}

// Counts timer records: an object with just a per-frame update is not included.
size_t Scheduler::targetCount() const {
  size_t n = 0;
  for (auto& t : m_targets) n += t->dead ? 0 : 1;
  return n;
}

size_t Scheduler::updateCount() const {
  size_t n = 0;
  for (auto* list : {&m_updates, &m_pendingUpdates})
    for (auto& e : *list) n += e.dead ? 0 : 1;
  return n;
}

void Scheduler::fire(TimerTarget* t, Timer* timer, float dt) {
  ++timer->executed;
  // With repeat 2, the counts 1 and 2 do not exceed it and 3 does, giving three firings.
  bool last = timer->repeat != kRepeatForever && timer->executed > timer->repeat;
  if (last) timer->dead = true;  // before the call, which may reschedule it
  if (timer->selector) {
    (t->target->*(timer->selector))(dt);
  } else {
    // Copy: the callback may unschedule (and so free) itself.
    auto fn = timer->callback;
    fn(dt);
  }
}

void Scheduler::runTimer(TimerTarget* t, Timer* timer, float dt) {
  timer->elapsed += dt;
  if (timer->delayPending) {
    if (timer->elapsed < timer->delay) return;
    // Time beyond the delay counts towards the first interval. With delay 0.5, interval 1 and
    // frames of 0.5, firings fall on frames 1, 3 and 5.
    timer->elapsed -= timer->delay;
    timer->delayPending = false;
    fire(t, timer, timer->delay);
    if (timer->dead || t->dead || t->paused) return;
  }
  if (timer->interval <= 0) {
    float e = timer->elapsed;
    timer->elapsed = 0;
    fire(t, timer, e);
    return;
  }
  unsigned int firings = 0;
  while (timer->elapsed >= timer->interval) {
    if (++firings > kMaxCatchUpFirings) {
      timer->elapsed = 0;
      break;
    }
    timer->elapsed -= timer->interval;
    fire(t, timer, timer->interval);
    // After a pause the unspent time stays in `elapsed` and is caught up on resuming.
    if (timer->dead || t->dead || t->paused) return;
  }
}

void Scheduler::update(float dt) {
  dt *= m_timeScale;
  m_inUpdate = true;

  size_t nUpdates = m_updates.size();
  for (size_t i = 0; i < nUpdates; ++i) {
    UpdateEntry e = m_updates[i];
    if (!e.dead && !e.paused) e.target->update(dt);
  }

  size_t nTargets = m_targets.size();
  for (size_t i = 0; i < nTargets; ++i) {
    TimerTarget* t = m_targets[i].get();
    if (t->dead || t->paused) continue;
    // The count is fixed on reaching the target, so timers its own callbacks add wait for the next
    // call, while the loop condition stops at once if a callback pauses or removes the target.
    size_t nTimers = t->timers.size();
    for (size_t j = 0; j < nTimers && !t->dead && !t->paused; ++j) {
      Timer* timer = t->timers[j].get();
      if (!timer->dead) runTimer(t, timer, dt);
    }
  }

  m_inUpdate = false;
  sweep();
}

void Scheduler::sweep() {
  m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), [](auto& e) { return e.dead; }), m_updates.end());
  // Pending updates join in the order they were scheduled, which keeps ties in that order.
  for (auto& e : m_pendingUpdates) {
    if (!e.dead) insertUpdate(e);
  }
  m_pendingUpdates.clear();

  for (auto& t : m_targets) {
    auto& v = t->timers;
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& p) { return p->dead; }), v.end());
    if (v.empty()) t->dead = true;
  }
  for (auto it = m_targets.begin(); it != m_targets.end();) {
    if ((*it)->dead) {
      auto idx = m_targetIndex.find((*it)->target);
      if (idx != m_targetIndex.end() && idx->second == it->get()) m_targetIndex.erase(idx);
      it = m_targets.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
