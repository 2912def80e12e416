// The roads' baselines, each as fast as frames can be stepped beside the
// same road with no drawing recorded, in the same run; both and their ratio
// are printed, no goal is set:
// - "first_battle" from the cold start to the result screen (logos,
//   loading, the channel login of a new account, character creation, the
//   hub, the stage fight, the victory display), whose baseline also leaves
//   the battle's effects out;
// - the main road ("main_road") from the cold start, its resource update
//   included, to the return to the world map after the second fight.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BenchReport.h"
#include "FlowScenario.h"
#include "render/DrawLog.h"

namespace {

// A scenario's text up to the `count`-th line `last` (inclusive); empty
// when it has fewer.
std::string roadTo(const std::string& file, const std::string& last, int count) {
  std::ifstream in(std::string(GAME_FLOW_SCENARIO_DIR) + file + ".flow");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::size_t at = std::string::npos;
  for (int n = 0; n < count; ++n) {
    at = all.find("\n" + last + "\n", at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return std::string();
  }
  return all.substr(0, at + last.size() + 2);
}

std::string roadToResult() { return roadTo("first_battle", "until node #5 FightResultLayer", 1); }
// The second return to the world map: after the campaign's fight.
std::string mainRoadToMap() { return roadTo("main_road", "until screen 1035", 2); }

// The same road with `steps` right after the start.
std::string withAfterStart(const std::string& road, const std::string& steps) {
  const std::string start = "\nstart\n";
  const std::size_t at = road.find(start);
  if (at == std::string::npos) return std::string();
  std::string bare = road;
  bare.insert(at + start.size(), steps);
  return bare;
}
std::string bareRoad(const std::string& road) { return withAfterStart(road, "headless\nno-effects\n"); }
std::string undrawnRoad(const std::string& road) { return withAfterStart(road, "headless\n"); }

void runRoad(benchmark::State& state, const char* name, const std::string& text) {
  if (text.empty()) {
    state.SkipWithError((std::string(name) + ".flow has no road as far as the benchmark goes").c_str());
    return;
  }
  for (auto _ : state) {
    // "headless" turns the process's draw log off; every run starts drawn.
    engine::DrawLog::shared()->setEnabled(true);
    const ScenarioResult result = runScenario(name, text);
    if (!result.passed) {
      state.SkipWithError(result.message.substr(0, result.message.find('\n')).c_str());
      break;
    }
  }
}

void BM_FirstBattle(benchmark::State& state) { runRoad(state, "first_battle", roadToResult()); }
void BM_FirstBattleBare(benchmark::State& state) { runRoad(state, "first_battle", bareRoad(roadToResult())); }
void BM_MainRoad(benchmark::State& state) { runRoad(state, "main_road", mainRoadToMap()); }
void BM_MainRoadBare(benchmark::State& state) { runRoad(state, "main_road", undrawnRoad(mainRoadToMap())); }

BENCHMARK(BM_FirstBattle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstBattleBare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainRoadBare)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        const double road = reporter.median("BM_MainRoad"), roadBare = reporter.median("BM_MainRoadBare");
        if (road > 0 && roadBare > 0)
          reporter.print(benchreport::format(
              "main_road, cold start to the world map after the second fight: %.2f ms drawn, %.2f ms "
              "without drawing, ratio %.2f (no goal yet)\n",
              road, roadBare, road / roadBare));
      });
}
