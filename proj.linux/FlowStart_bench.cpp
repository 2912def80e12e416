// A headless cold start, from the device's first init to the enter-game
// screen, against the loopback server on 127.0.0.1 (the screen-flow driver,
// frames of 1/60 s on the test clock, the announcement closed as soon as
// its button shows), beside the loading of the same design tables alone
// (read and construct the 52 files, nothing else), in the same run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "FlowDriver.h"
#include "TableLoad.h"
#include "node/Node.h"

namespace {

bool readPackage(const std::string& name, std::string* bytes) {
  std::ifstream in(std::string(GAME_RESOURCES_DIR) + name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

template <class T>
std::unique_ptr<T> plainLoad() {
  std::string bytes;
  if (!readPackage(T::Filename(), &bytes)) return std::make_unique<T>(nullptr, 0u);
  return std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
}

void BM_TablesAlone(benchmark::State& state) {
  for (auto _ : state) {
    LoadedTables t;
#define PLAIN_LOAD(T) t.m_p##T = plainLoad<tables::T>();
    GAME_TABLE_LIST(PLAIN_LOAD)
#undef PLAIN_LOAD
    benchmark::DoNotOptimize(t.m_pMonthSignTable.get());
    state.PauseTiming();
    t = LoadedTables();  // freeing the set is not part of the load
    state.ResumeTiming();
  }
}

void BM_ColdStartToEnterGame(benchmark::State& state) {
  for (auto _ : state) {
    auto flow = std::make_unique<FlowDriver>();
    bool reached = flow->start();
    if (reached) {
      const FlowDriver::Outcome panel = flow->runUntil([&flow] { return flow->control("close") != nullptr; });
      reached = panel.reached && flow->tap("close");
    }
    if (reached) {
      const std::vector<int> screen{2};
      reached = flow->runUntil([&] { return FlowDriver::className(flow->nodeAt(screen)) == "LoginOKLayer"; }).reached;
    }
    if (!reached) {
      state.SkipWithError(("the enter-game screen did not come: " + flow->error()).c_str());
      break;
    }
    state.PauseTiming();
    flow.reset();  // the teardown is not part of the start
    state.ResumeTiming();
  }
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
              "cold start to the enter-game screen %.2f ms, tables alone %.2f ms, ratio %.2f (goal: at most 1.5)\n",
              start, alone, start / alone));
      });
}
