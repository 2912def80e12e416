// One frame of a full battle (twelve figures of the demo tables with their
// bars, on a stage's background, playing a 30-round record: runs, hits,
// fireballs, combat texts and buffs in flight) beside one frame of the
// engine stand-in with as many bare nodes, each running one action, as the
// battle has nodes and running actions on average (the baseline), in the
// same run. Goal: the battle frame within 2x of the baseline, and under
// 1 ms. Also the whole playback of the 30-round record with frames stepped
// as fast as they can be, in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "BenchReport.h"
#include "DemoBattleSupport.h"
#include "actions/ActionComposite.h"
#include "actions/ActionManager.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

DataContract::OperationResult* addResult(DataContract::Operation* op, DataContract::OperationType type, int value,
                                         int ex = -1) {
  DataContract::OperationResult* r = op->add_result();
  r->set_optype(type);
  r->set_value(value);
  if (ex >= 0) r->set_exvalue(ex);
  return r;
}

// Six pets against six monsters; every round each of them strikes the
// figure across, some runs, some with a buff, nobody dies.
DataContract::BattleMsg thirtyRounds() {
  DataContract::BattleMsg record;
  record.set_error(DataContract::ERR_OK);
  for (int p = 0; p < 12; ++p) {
    DataContract::FightUnitInfo* u = record.add_info();
    u->set_type(p % 2 == 0 ? DataContract::UT_PET : DataContract::UT_MONSTER);
    u->set_id(100 + p);
    u->set_position(p);
    u->set_maxhp(100000);
    u->set_typeid_(p % 2 == 0 ? 50001 + (p / 2) % 4 : 100 + (p / 2) % 3);
    u->set_maxrage(4);
  }
  for (int round = 0; round < 30; ++round) {
    DataContract::Round* r = record.add_rounds();
    for (int p = 0; p < 12; ++p) {
      DataContract::Action* a = r->add_actions();
      a->set_playerid(p);
      DataContract::Skill* s = a->add_skills();
      s->set_id((p + round) % 3 == 0 ? 1001 : 1002);
      s->set_type(DataContract::Normal);
      s->set_casterid(p);
      const int target = p % 2 == 0 ? p + 1 : p - 1;
      s->add_targetlist(target);
      DataContract::Operation* op = s->add_op();
      op->set_targetid(target);
      addResult(op, DataContract::HP, -10 - p, (p + round) % 5 == 0 ? 121 : -1);
      addResult(op, DataContract::HP, -3);
      if ((p + round) % 4 == 0) addResult(op, DataContract::ADD_BUFF, 1, 1);
    }
  }
  return record;
}

DemoBattle& World() {
  static DemoBattle* battle = [] {
    engine::setLogHook([](const std::string&) {});
    auto* battle = new DemoBattle(GAME_RESOURCES_DIR);
    // A campaign stage: the battle stands on its scrolling background.
    battle->global.m_nCurDungeonId = 1;
    battle->global.m_nCurStageId = 101;
    return battle;
  }();
  return *battle;
}

int countNodes(engine::Node* node) {
  int n = 1;
  for (engine::Node* child : node->getChildren()) n += countNodes(child);
  return n;
}

int countActions(engine::Node* node) {
  int n = static_cast<int>(node->getActionManager()->numberOfRunningActionsInTarget(node));
  for (engine::Node* child : node->getChildren()) n += countActions(child);
  return n;
}

double battleFrame = 0, bareFrame = 0, wholePlaybackMs = 0;
double battleNodes = 0, battleActions = 0;

void BM_BattleFrame(benchmark::State& state) {
  DemoBattle& w = World();
  const DataContract::BattleMsg record = thirtyRounds();
  w.start(record);
  for (int k = 0; k < 120; ++k) w.frame();  // past the opening
  double total = 0, nodes = 0, actions = 0;
  for (auto _ : state) {
    if (w.over) {
      state.PauseTiming();
      w.leave();
      w.start(record);
      for (int k = 0; k < 120; ++k) w.frame();
      state.ResumeTiming();
    }
    const double t0 = ThreadSeconds();
    w.frame(1.0f / 60);
    total += ThreadSeconds() - t0;
    engine::Node* scene = w.driver.runningScene();
    nodes += countNodes(scene);
    actions += countActions(scene);
  }
  w.leave();
  const double n = static_cast<double>(state.iterations());
  battleFrame = total / n;
  battleNodes = nodes / n;
  battleActions = actions / n;
  state.counters["frame_us"] = battleFrame * 1e6;
  state.counters["nodes"] = battleNodes;
  state.counters["actions"] = battleActions;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// As many bare nodes as the battle had nodes, as many of them running an
// endless move as it had running actions.
void BM_BareNodesFrame(benchmark::State& state) {
  DemoBattle& w = World();
  engine::Node* root = engine::Node::create();
  const int nodes = std::max(1, static_cast<int>(battleNodes + 0.5));
  const int actions = static_cast<int>(battleActions + 0.5);
  for (int k = 0; k < nodes; ++k) {
    engine::Node* n = engine::Node::create();
    n->setPosition(engine::Point(static_cast<float>(k % 40) * 20, static_cast<float>(k / 40) * 20));
    if (k < actions)
      n->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::MoveBy::create(0.5f, engine::Point(10, 0)), engine::MoveBy::create(0.5f, engine::Point(-10, 0))})));
    root->addChild(n);
  }
  w.driver.runningScene()->addChild(root);
  double total = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    w.frame(1.0f / 60);
    total += ThreadSeconds() - t0;
  }
  w.driver.runningScene()->removeChild(root, true);
  bareFrame = total / static_cast<double>(state.iterations());
  state.counters["frame_us"] = bareFrame * 1e6;
}
BENCHMARK(BM_BareNodesFrame)->Unit(benchmark::kMicrosecond);

void BM_WholePlaybackOf30Rounds(benchmark::State& state) {
  DemoBattle& w = World();
  const DataContract::BattleMsg record = thirtyRounds();
  double total = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.start(record);
    int k = 0;
    for (; k < 60 * 60 * 30 && !w.over; ++k) w.frame(1.0f / 30);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    frames = k;
    w.leave();
  }
  wholePlaybackMs = total / static_cast<double>(state.iterations());
  state.counters["ms"] = wholePlaybackMs;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_WholePlaybackOf30Rounds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    std::printf("battle frame (12 figures, %.0f nodes, %.0f running actions): %.1f us beside %.1f us for as many bare "
                "nodes and actions, ratio %.2f (goal: at most 2, and under 1000 us); whole playback of a 30-round "
                "record: %.1f ms\n",
                battleNodes, battleActions, battleFrame * 1e6, bareFrame * 1e6,
                bareFrame > 0 ? battleFrame / bareFrame : 0.0, wholePlaybackMs);
    std::fputs(benchreport::ratioLine("BattleFrame_bench (battle frame / bare nodes and actions)",
                                      bareFrame > 0 ? battleFrame / bareFrame : 0.0, 2, "frame under 1000 us",
                                      battleFrame > 0 && battleFrame < 1e-3)
                   .c_str(),
               stdout);
  });
}
