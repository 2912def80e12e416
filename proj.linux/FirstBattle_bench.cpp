// The main road's baseline: the "first_battle" scenario from the cold start
// to the result screen (logos, loading, the channel login of a new account,
// character creation, the hub, the stage fight, the victory display) as
// fast as frames can be stepped, beside the same road with no drawing
// recorded and the battle's effects left out, in the same run. Both are printed; no
// goal is set yet.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "FlowScenario.h"
#include "render/DrawLog.h"

namespace {

// The scenario up to the line where the result screen is there.
std::string roadToResult() {
  std::ifstream in(std::string(GAME_FLOW_SCENARIO_DIR) + "first_battle.flow");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::string last = "until node #5 FightResultLayer\n";
  const std::size_t at = all.find(last);
  return at == std::string::npos ? std::string() : all.substr(0, at + last.size());
}

// The same road with "headless" and "no-effects" right after the start.
std::string bareRoad(const std::string& road) {
  const std::string start = "\nstart\n";
  const std::size_t at = road.find(start);
  if (at == std::string::npos) return std::string();
  std::string bare = road;
  bare.insert(at + start.size(), "headless\nno-effects\n");
  return bare;
}

void runRoad(benchmark::State& state, const std::string& text) {
  if (text.empty()) {
    state.SkipWithError("first_battle.flow has no road to the result screen");
    return;
  }
  for (auto _ : state) {
    // "headless" turns the process's draw log off; every run starts drawn.
    engine::DrawLog::shared()->setEnabled(true);
    const ScenarioResult result = runScenario("first_battle", text);
    if (!result.passed) {
      state.SkipWithError(result.message.substr(0, result.message.find('\n')).c_str());
      break;
    }
  }
}

void BM_FirstBattle(benchmark::State& state) { runRoad(state, roadToResult()); }
void BM_FirstBattleBare(benchmark::State& state) { runRoad(state, bareRoad(roadToResult())); }

BENCHMARK(BM_FirstBattle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstBattleBare)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"}, &reporter, [&reporter] {
        const double full = reporter.median("BM_FirstBattle"), bare = reporter.median("BM_FirstBattleBare");
        if (full > 0 && bare > 0)
          reporter.print(benchreport::format(
              "first_battle, cold start to the result screen: %.2f ms drawn with effects, %.2f ms without drawing "
              "or effects, ratio %.2f (no goal yet)\n",
              full, bare, full / bare));
      });
}
