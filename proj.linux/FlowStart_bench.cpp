// A headless cold start, from the device's first init to the enter-game
// screen, against the loopback server on 127.0.0.1 (the screen-flow driver,
// frames of 1/60 s on the test clock, the announcement closed as soon as
// its button shows), beside the loading of the same design tables alone
// (read and construct the 52 files, nothing else), in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "FlowDriver.h"
#include "TableLoad.h"

namespace {

void BM_TablesAlone(benchmark::State& state) { benchsupport::timePlainLoadAll(state, GAME_RESOURCES_DIR); }

// The harness's own set-up (the engine's test driver, the loopback server
// with its sockets, the client's network manager and Global): made before
// the device's first init, so the cold start does not time it; shown for
// what it would add.
void BM_HarnessAlone(benchmark::State& state) {
  for (auto _ : state) {
    auto flow = std::make_unique<FlowDriver>();
    benchmark::DoNotOptimize(flow.get());
    state.PauseTiming();
    flow.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HarnessAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

int coldStartFrames = 0;  // stepped by the last iteration (those of 0 s while a reply is awaited included)

void BM_ColdStartToEnterGame(benchmark::State& state) {
  int& frames = coldStartFrames;
  for (auto _ : state) {
    state.PauseTiming();
    auto flow = std::make_unique<FlowDriver>();
    state.ResumeTiming();
    bool reached = flow->start();
    if (reached) {
      const FlowDriver::Outcome panel = flow->runUntil([&flow] { return flow->control("close") != nullptr; });
      frames = panel.frames;
      reached = panel.reached && flow->tap("close");
    }
    if (reached) {
      const std::vector<int> screen{2};
      const FlowDriver::Outcome login =
          flow->runUntil([&] { return FlowDriver::className(flow->nodeAt(screen)) == "LoginOKLayer"; });
      frames += login.frames;
      reached = login.reached;
    }
    if (!reached) {
      state.SkipWithError(("the enter-game screen did not come: " + flow->error()).c_str());
      break;
    }
    state.PauseTiming();
    flow.reset();  // the teardown is not part of the start
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}

BENCHMARK(BM_TablesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdStartToEnterGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"}, &reporter, [&reporter] {
        const double alone = reporter.median("BM_TablesAlone"), start = reporter.median("BM_ColdStartToEnterGame");
        if (alone > 0 && start > 0)
          reporter.print(benchreport::format(
              "cold start to the enter-game screen %.2f ms (%d frames), tables alone %.2f ms, ratio %.2f "
              "(goal: at most 1.5); harness set-up, not timed: %.2f ms\n",
              start, coldStartFrames, alone, start / alone, reporter.median("BM_HarnessAlone")));
        reporter.print(benchreport::ratioLine("flow_start_bench (cold start to enter-game / tables alone)",
                                              alone > 0 ? start / alone : 0, 1.5));
      });
}
