// One frame of a full battle (twelve figures of the demo tables with their
// bars, on a stage's background, playing a 30-round record: runs, hits,
// fireballs, combat texts and buffs in flight) beside a frame of the same
// scene with the game's own per-frame updates off (its nodes' scheduled
// callbacks paused: only the engine's actions, skeletons and drawing run),
// in the same run: the ratio is the game's own work per frame, not the
// stand-in engine's drawing. Both frames of each iteration are timed in the
// thread's CPU time. Goal: at most 1.5x. Also the draws per frame and the
// whole playback of the 30-round record with frames stepped as fast as
// they can be, in ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "DemoBattleSupport.h"
#include "actions/ActionManager.h"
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

double battleFrame = 0, engineFrame = 0, wholePlaybackMs = 0;
double battleNodes = 0, battleActions = 0, drawsPerFrame = 0, pausedNodes = 0;

void BM_BattleFrameBesideEngineOnly(benchmark::State& state) {
  DemoBattle& w = World();
  const DataContract::BattleMsg record = thirtyRounds();
  w.start(record);
  for (int k = 0; k < 120; ++k) w.frame();  // past the opening
  double total = 0, engineOnly = 0, nodes = 0, actions = 0, draws = 0, paused = 0, samples = 0;
  for (auto _ : state) {
    if (w.over) {
      state.PauseTiming();
      w.leave();
      w.start(record);
      for (int k = 0; k < 120; ++k) w.frame();
      state.ResumeTiming();
    }
    engine::Node* scene = w.driver.runningScene();
    const double t0 = ThreadSeconds();
    w.frame(1.0f / 60);
    const double t1 = ThreadSeconds();
    double t2 = 0, t3 = 0;
    {
      benchsupport::GameUpdatesOff off(scene);
      t2 = ThreadSeconds();
      w.frame(1.0f / 60);
      t3 = ThreadSeconds();
      paused += static_cast<double>(off.pausedCount());
    }
    total += t1 - t0;
    engineOnly += t3 - t2;
    nodes += countNodes(scene);
    actions += countActions(scene);
    if (state.iterations() % 16 == 0) {
      draws += static_cast<double>(benchsupport::drawsOfOneFrame(w.driver));
      ++samples;
    }
  }
  w.leave();
  const double n = static_cast<double>(state.iterations());
  battleFrame = total / n;
  engineFrame = engineOnly / n;
  battleNodes = nodes / n;
  battleActions = actions / n;
  pausedNodes = paused / n;
  drawsPerFrame = samples > 0 ? draws / samples : 0;
  state.counters["frame_us"] = battleFrame * 1e6;
  state.counters["engine_only_us"] = engineFrame * 1e6;
  state.counters["nodes"] = battleNodes;
  state.counters["actions"] = battleActions;
  state.counters["draws"] = drawsPerFrame;
}
BENCHMARK(BM_BattleFrameBesideEngineOnly)->Unit(benchmark::kMicrosecond);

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
    const double ratio = engineFrame > 0 ? battleFrame / engineFrame : 0.0;
    std::printf(
        "battle frame (12 figures, %.0f nodes, %.0f running actions, %.0f draws per frame): %.1f us beside "
        "%.1f us for the same scene with the game's per-frame updates off (%.1f nodes paused), ratio %.2f "
        "(goal: at most 1.5); whole playback of a 30-round record: %.1f ms\n",
        battleNodes, battleActions, drawsPerFrame, battleFrame * 1e6, engineFrame * 1e6, pausedNodes, ratio,
        wholePlaybackMs);
    std::fputs(
        benchreport::ratioLine("BattleFrame_bench (battle frame / same scene, game updates off)", ratio, 1.5).c_str(),
        stdout);
  });
}
