// The scheduler: per-frame updates ordered by priority and interval timers
// (member selectors or keyed function objects) with repeat and delay, paused
// and resumed per target, all scaled by one time scale. Game thread only.
// The scheduler does not retain its targets: a target must unschedule itself
// before it dies (Node does so on cleanup and in its destructor). Changes made
// from inside a callback are safe; targets and timers added during a pass run
// from the next frame on.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Object.h"

namespace engine {

// Repeat count meaning "for ever".
constexpr unsigned int kRepeatForever = std::numeric_limits<unsigned int>::max() - 1;
// Upper bound of catch-up firings of one timer in one frame; beyond it the
// backlog is dropped so a huge delta cannot stall the frame.
constexpr unsigned int kMaxCatchUpFirings = 10000;
// Update priority of the engine's own per-frame work.
constexpr int kPrioritySystem = std::numeric_limits<int>::min();

class Scheduler {
public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Advances every timer and update by dt x time scale.
  void update(float dt);

  void setTimeScale(float scale) { m_timeScale = scale; }
  float getTimeScale() const { return m_timeScale; }

  // Interval 0 fires every frame. `repeat` counts the firings after the
  // first (0 = once, kRepeatForever = for ever); the first firing comes after
  // `delay`, then one every `interval`. An interval shorter than the frame's
  // delta fires several times in one frame, each firing given the interval
  // as its delta. Rescheduling an existing selector updates its interval.
  void scheduleSelector(SEL_SCHEDULE selector, Object* target, float interval, unsigned int repeat, float delay,
                        bool paused);
  void scheduleSelector(SEL_SCHEDULE selector, Object* target, float interval, bool paused);
  void schedule(std::function<void(float)> callback, Object* target, const std::string& key, float interval,
                unsigned int repeat, float delay, bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, Object* target);
  void unschedule(const std::string& key, Object* target);

  // Lower priority values run first; ties in order of scheduling.
  void scheduleUpdateForTarget(Object* target, int priority, bool paused);
  void unscheduleUpdateForTarget(Object* target);

  void unscheduleAllForTarget(Object* target);
  // Every timer and update except the engine's own (priority
  // kPrioritySystem: the action manager keeps running).
  void unscheduleAll();
  void unscheduleAllIncludingSystem();

  void pauseTarget(Object* target);
  void resumeTarget(Object* target);
  bool isTargetPaused(Object* target) const;

  // Read-back for tests and game code.
  bool isScheduled(SEL_SCHEDULE selector, Object* target) const;
  bool isScheduled(const std::string& key, Object* target) const;
  bool hasUpdate(Object* target) const;
  size_t timerCount(Object* target) const;
  size_t targetCount() const;
  size_t updateCount() const;

private:
  struct Timer {
    SEL_SCHEDULE selector = nullptr;
    std::function<void(float)> callback;
    std::string key;
    float interval = 0, delay = 0, elapsed = 0;
    unsigned int repeat = 0, executed = 0;
    bool delayPending = false;
    bool dead = false;
  };
  struct TimerTarget {
    Object* target = nullptr;
    std::vector<std::unique_ptr<Timer>> timers;
    bool paused = false;
    bool dead = false;
  };
  struct UpdateEntry {
    Object* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool dead = false;
  };

  Timer* findTimer(TimerTarget* t, SEL_SCHEDULE selector, const std::string* key) const;
  TimerTarget* timerTarget(Object* target) const;
  TimerTarget* ensureTarget(Object* target, bool paused);
  void addTimer(Object* target, bool paused, SEL_SCHEDULE sel, std::function<void(float)> fn, const std::string& key,
                float interval, unsigned int repeat, float delay);
  void removeTimer(TimerTarget* t, Timer* timer);
  void fire(TimerTarget* t, Timer* timer, float dt);
  void runTimer(TimerTarget* t, Timer* timer, float dt);
  void sweep();
  void insertUpdate(const UpdateEntry& e);  // after every entry of its priority
  void unscheduleEverything(bool includingSystem);
  UpdateEntry* findUpdate(Object* target) const;

  float m_timeScale = 1.0f;
  bool m_inUpdate = false;
  std::vector<std::unique_ptr<TimerTarget>> m_targets;
  std::unordered_map<Object*, TimerTarget*> m_targetIndex;
  std::vector<UpdateEntry> m_updates;         // sorted by priority
  std::vector<UpdateEntry> m_pendingUpdates;  // added during a pass
};

}  // namespace engine
