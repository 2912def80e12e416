// One frame of a busy scene: 5,000 nodes, 1,000 running actions and 200
// interval selectors. Reports the frame time and the time per node.
#include <benchmark/benchmark.h>

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"
#include "testing/TestDriver.h"

namespace {

using namespace engine;

struct Ticking : Node {
  void tick(float dt) { total += dt; }
  float total = 0;
};

void BM_FrameOfBusyScene(benchmark::State& state) {
  TestDriver driver;
  Scene* scene = Scene::create();
  scene->init();
  driver.director()->runWithScene(scene);
  // runWithScene only queues the scene; the director enters it while drawing a frame, so one runs
  // with zero time before the tree is built.
  driver.frame(0);
  const int kNodes = 5000, kActions = 1000, kSelectors = 200;
  // 50 groups of 99 children below the scene: a realistic, shallow tree.
  int made = 0, actions = 0, selectors = 0;
  while (made < kNodes) {
    Node* group = Node::create();
    // The remainders spread groups over a 960 by 640 area, and the z order below cycles through 0
    // to 6.
    group->setPosition(Point(float(made % 960), float(made % 640)));
    scene->addChild(group, made % 7);
    ++made;
    for (int i = 0; i < 99 && made < kNodes; ++i, ++made) {
      Node* n;
      // Picks 5 children per group (0, 20, 40, 60, 80), so the 200 selectors are used up after 40
      // groups.
      if (selectors < kSelectors && i % 20 == 0) {
        auto* t = new Ticking;
        t->autorelease();
        n = t;
      } else {
        n = Node::create();
      }
      n->setContentSize(Size(10, 10));
      n->setPosition(Point(float(i), float(i * 2)));
      group->addChild(n, i % 3);
      if (auto* t = dynamic_cast<Ticking*>(n)) {
        // Intervals cycle from 0.01 to 0.05 seconds, so the timers do not all fire on the same
        // frames.
        t->schedule(schedule_selector(Ticking::tick), 0.01f * float(1 + selectors % 5));
        ++selectors;
      }
      // Picks 20 children per group, which over 50 groups gives exactly 1,000. These are never the
      // ticking nodes, whose index is a multiple of 5.
      if (actions < kActions && i % 5 == 1) {
        ActionInterval* a = actions % 2 ? static_cast<ActionInterval*>(Sequence::create(
                                              MoveBy::create(0.5f, Point(5, 0)),
                                              EaseIn::create(MoveBy::create(0.5f, Point(-5, 0)), 2), nullptr))
                                        : static_cast<ActionInterval*>(RotateBy::create(1, 360));
        n->runAction(RepeatForever::create(a));
        ++actions;
      }
    }
  }
  // Runs one untimed frame so that first-frame work stays out of the measurement.
  driver.frame(1.0f / 60);
  for (auto _ : state) driver.frame(1.0f / 60);
  state.counters["nodes"] = made;
  state.counters["actions"] = actions;
  state.counters["selectors"] = selectors;
  // Inverted rate, that is time per node: a 1 ms frame over 5,000 nodes reports 200 ns.
  state.counters["per_node"] =
      benchmark::Counter(made, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
