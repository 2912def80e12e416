/*
 * Drives a Scheduler by hand with chosen frame lengths and compares the firings with counts worked
 * out beforehand. Most tests build their own scheduler and plain Object targets on the stack, so
 * no director or scene is involved and time moves only through update(). The last test goes
 * through TestDriver instead, to check how a Node's timers follow its place in a running scene.
 * Targets must outlive the update() calls that reach them, as the scheduler holds plain pointers.
 */
#include "scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "node/Node.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// Keeps the delta of each call, not just a count, so tests can check both how often a callback ran
// and what time it was given. Two selectors allow two separate timers on one target.
class Recorder : public Object {
public:
  void tick(float dt) { ticks.push_back(dt); }
  void other(float dt) { others.push_back(dt); }
  void update(float dt) override { updates.push_back(dt); }
  std::vector<float> ticks, others, updates;
};

TEST(Scheduler, IntervalShorterThanFrameCatchesUp) {
  Scheduler s;
  Recorder r;
  s.scheduleSelector(schedule_selector(Recorder::tick), &r, 0.01f, false);
  s.update(1.0f / 60);  // 16.7 ms: one firing, 6.7 ms carried
  EXPECT_EQ(r.ticks.size(), 1u);
  s.update(1.0f / 60);  // 23.3 ms: two firings
  EXPECT_EQ(r.ticks.size(), 3u);
  s.update(0.1f);  // 103.3 ms: ten more
  EXPECT_EQ(r.ticks.size(), 13u);
  for (float dt : r.ticks) EXPECT_FLOAT_EQ(dt, 0.01f);
}

TEST(Scheduler, RepeatDelayAndOnce) {
  struct Case {
    float interval;
    unsigned int repeat;
    float delay;
    float frame;
    int frames;
    size_t expected;
  } cases[] = {
      {0.5f, 2, 0, 0.25f, 20, 3},                // fires repeat + 1 times
      {0, 0, 1.0f, 0.25f, 3, 0},                 // schedule-once before its delay
      {0, 0, 1.0f, 0.25f, 4, 1},                 // ... and at it
      {0, 0, 1.0f, 0.25f, 40, 1},                // only once
      {1.0f, kRepeatForever, 0.5f, 0.5f, 5, 3},  // at 0.5, 1.5, 2.5
      {0, kRepeatForever, 0, 0.1f, 7, 7},        // every frame
  };
  // The delays and non-zero intervals are sums of the 0.25 or 0.5 frames, which floats hold
  // exactly, so a firing due on a frame boundary is not lost to rounding. In the first row firings
  // fall at 0.5, 1.0 and 1.5 s, and the remaining frames up to 5 s add none.
  for (const auto& c : cases) {
    Scheduler s;
    Recorder r;
    s.scheduleSelector(schedule_selector(Recorder::tick), &r, c.interval, c.repeat, c.delay, false);
    for (int i = 0; i < c.frames; ++i) s.update(c.frame);
    EXPECT_EQ(r.ticks.size(), c.expected)
        << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay << " frames " << c.frames;
  }
}

// Scheduling a selector or key that is already scheduled changes its
// interval only: repeat and delay of the second call are ignored, time
// already elapsed counts against the new interval, and a timer in its last
// firing is already gone, so rescheduling from there makes a fresh one.
// Frames are 0.25 s; `firings` is per frame from the first.
TEST(Scheduler, ReschedulingAScheduledTimerChangesItsInterval) {
  // In the "shorter" row three frames leave 0.75 s elapsed under an interval of 1 s. The interval
  // becomes 0.5 s, so the fourth frame reaches 1.0 s and fires twice; later firings come on every
  // second frame.
  struct Case {
    const char* name;
    bool selector;  // member selector, or keyed function
    float interval;
    unsigned int repeat;
    float delay;
    int at;       // reschedule after this many frames, or inside this firing
    bool inside;  // from inside the timer's own callback
    float newInterval;
    unsigned int newRepeat;
    float newDelay;
    std::vector<int> firings;
    size_t timersAfter;
  } cases[] = {
      {"longer", true, 0.5f, kRepeatForever, 0, 2, false, 1.0f, kRepeatForever, 0, {0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
      {"shorter, elapsed time carried",
       true,
       1.0f,
       kRepeatForever,
       0,
       3,
       false,
       0.5f,
       kRepeatForever,
       0,
       {0, 0, 0, 2, 0, 1, 0, 1},
       1},
      {"to every frame", false, 1.0f, kRepeatForever, 0, 1, false, 0, kRepeatForever, 0, {0, 1, 1, 1}, 1},
      {"negative is every frame", true, 1.0f, kRepeatForever, 0, 1, false, -1, kRepeatForever, 0, {0, 1, 1, 1}, 1},
      {"repeat and delay kept", false, 0.5f, 1, 0, 0, false, 0.25f, kRepeatForever, 1.0f, {1, 1, 0, 0}, 0},
      {"pending delay kept", true, 0.25f, kRepeatForever, 1.0f, 1, false, 0.5f, 0, 0, {0, 0, 0, 1, 0, 1}, 1},
      {"inside a firing", false, 0.5f, kRepeatForever, 0, 1, true, 0.25f, kRepeatForever, 0, {0, 1, 1, 1, 1}, 1},
      {"inside the last firing: a fresh timer",
       true,
       0.25f,
       0,
       0,
       1,
       true,
       0.5f,
       kRepeatForever,
       0,
       {1, 0, 1, 0, 1},
       1},
  };
  // The hook receives the count after it was raised, so 1 means the first firing, matching `at` in
  // the rows that reschedule from inside.
  struct Target : Object {
    void tick(float) {
      ++count;
      if (hook) hook(count);
    }
    std::function<void(int)> hook;
    int count = 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scheduler s;
    Target target;
    auto schedule = [&](float interval, unsigned int repeat, float delay) {
      if (c.selector) {
        s.scheduleSelector(schedule_selector(Target::tick), &target, interval, repeat, delay, false);
      } else {
        s.schedule([&target](float dt) { target.tick(dt); }, &target, "k", interval, repeat, delay, false);
      }
    };
    schedule(c.interval, c.repeat, c.delay);
    if (c.inside) {
      target.hook = [&](int n) {
        if (n == c.at) schedule(c.newInterval, c.newRepeat, c.newDelay);
      };
    } else if (c.at == 0) {
      // Zero frames means before the first update, which the check at the end of the frame loop
      // cannot express, as it starts at 1.
      schedule(c.newInterval, c.newRepeat, c.newDelay);
    }
    std::vector<int> firings;
    for (size_t frame = 0; frame < c.firings.size(); ++frame) {
      int before = target.count;
      s.update(0.25f);
      firings.push_back(target.count - before);
      if (!c.inside && static_cast<int>(frame) + 1 == c.at) schedule(c.newInterval, c.newRepeat, c.newDelay);
    }
    EXPECT_EQ(firings, c.firings);
    EXPECT_EQ(s.timerCount(&target), c.timersAfter);
  }
}

// At scale 2 a 0.1 s frame becomes 0.2 s: two timer firings but one update, which receives the
// whole scaled delta. At 0.5 two frames give 0.05 s each, together one more firing. Doubling and
// halving are exact in floats, so the boundaries are met.
TEST(Scheduler, TimeScaleScalesEveryDelta) {
  Scheduler s;
  Recorder r;
  s.scheduleSelector(schedule_selector(Recorder::tick), &r, 0.1f, false);
  s.scheduleUpdateForTarget(&r, 0, false);
  s.setTimeScale(2.0f);
  s.update(0.1f);
  EXPECT_EQ(r.ticks.size(), 2u);
  ASSERT_EQ(r.updates.size(), 1u);
  EXPECT_FLOAT_EQ(r.updates[0], 0.2f);
  s.setTimeScale(0.5f);
  s.update(0.1f);
  s.update(0.1f);
  EXPECT_EQ(r.ticks.size(), 3u);
}

TEST(Scheduler, UpdatesRunInPriorityOrder) {
  struct Ordered : Object {
    Ordered(std::vector<int>* log, int id) : log(log), id(id) {}
    void update(float) override { log->push_back(id); }
    std::vector<int>* log;
    int id;
  };
  // The ids follow scheduling order and the priorities do not, so the expected 2, 3, 4, 1 shows
  // the sort, and 3 before 4 shows that equal priorities keep their order.
  std::vector<int> log;
  Ordered a(&log, 1), b(&log, 2), c(&log, 3), d(&log, 4);
  Scheduler s;
  s.scheduleUpdateForTarget(&a, 5, false);
  s.scheduleUpdateForTarget(&b, -5, false);
  s.scheduleUpdateForTarget(&c, 0, false);
  s.scheduleUpdateForTarget(&d, 0, false);
  s.update(0.1f);
  EXPECT_EQ(log, (std::vector<int>{2, 3, 4, 1}));
}

TEST(Scheduler, PauseResumeAndUnscheduleFromInsideACallback) {
  Scheduler s;
  Recorder r;
  s.scheduleSelector(schedule_selector(Recorder::tick), &r, 0, false);
  s.scheduleSelector(schedule_selector(Recorder::other), &r, 0, false);
  // One pause holds back both selectors, since the flag belongs to the target and not to a timer.
  s.pauseTarget(&r);
  s.update(0.1f);
  EXPECT_TRUE(r.ticks.empty());
  EXPECT_TRUE(s.isTargetPaused(&r));
  s.resumeTarget(&r);
  s.update(0.1f);
  EXPECT_EQ(r.ticks.size(), 1u);

  // A keyed function that removes every timer of its target mid-pass.
  Recorder other;
  int calls = 0;
  s.schedule(
      [&](float) {
        ++calls;
        s.unscheduleAllForTarget(&other);
      },
      &other, "k", 0, kRepeatForever, 0, false);
  // Added after the keyed function, so it comes later in the same pass. It is already marked dead
  // when the loop gets there and must not fire even once.
  s.scheduleSelector(schedule_selector(Recorder::tick), &other, 0, false);
  s.update(0.1f);
  s.update(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(other.ticks.empty());
  EXPECT_EQ(s.timerCount(&other), 0u);
  // The other target's timers are untouched by the removal.
  EXPECT_EQ(s.timerCount(&r), 2u);
}

// The engine's update runs in the first frame and its count stays at 1 after the second, which
// shows that the plain call spares it and the system variant does not.
TEST(Scheduler, UnscheduleAllKeepsTheEngineUpdate) {
  Scheduler s;
  Recorder game, engine;
  s.scheduleUpdateForTarget(&engine, kPrioritySystem, false);
  s.scheduleUpdateForTarget(&game, 0, false);
  s.scheduleSelector(schedule_selector(Recorder::tick), &game, 0, false);
  s.unscheduleAll();
  s.update(0.1f);
  EXPECT_TRUE(game.updates.empty());
  EXPECT_TRUE(game.ticks.empty());
  EXPECT_EQ(engine.updates.size(), 1u);
  s.unscheduleAllIncludingSystem();
  s.update(0.1f);
  EXPECT_EQ(engine.updates.size(), 1u);
}

// 100 s at 1e-6 s would be a hundred million firings, and subtracting so small a step from 100
// does not even change a float, so the loop ends through the cap alone. The following tiny frame
// gives exactly one firing, which proves the backlog was dropped and not carried over.
TEST(Scheduler, HugeDeltaIsBounded) {
  Scheduler s;
  Recorder r;
  s.scheduleSelector(schedule_selector(Recorder::tick), &r, 1e-6f, false);
  s.update(100.0f);
  EXPECT_EQ(r.ticks.size(), kMaxCatchUpFirings);
  s.update(1e-6f);
  EXPECT_EQ(r.ticks.size(), kMaxCatchUpFirings + 1);
}

TEST(Scheduler, NodeSelectorsPauseOffStageAndStopOnCleanup) {
  TestDriver driver;
  struct Ticker : Node {
    void tick(float) { ++n; }
    int n = 0;
  };
  Ticker* t = new Ticker;
  t->schedule(schedule_selector(Ticker::tick), 0.1f);
  driver.frames(5, 0.1f);
  EXPECT_EQ(t->n, 0);  // not in a running scene yet
  Scene* scene = Scene::create();
  scene->init();
  driver.director()->runWithScene(scene);
  scene->addChild(t);
  t->release();
  driver.frames(5, 0.1f);
  // Five frames of 0.1 s could give five firings; the lower bound leaves room for one fewer.
  EXPECT_GE(t->n, 4);
  int before = t->n;
  // This reference keeps the node alive past its removal from the scene, because the counter and
  // the scheduler lookup below still use it. The release at the end gives it back.
  t->retain();
  t->removeFromParentAndCleanup(true);
  driver.frames(5, 0.1f);
  EXPECT_EQ(t->n, before);
  EXPECT_FALSE(driver.scheduler()->isScheduled(schedule_selector(Ticker::tick), t));
  t->release();
}

}  // namespace
}  // namespace engine
