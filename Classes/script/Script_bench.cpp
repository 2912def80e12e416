// Start-up cost of the script host: every launch and every return to the
// loading scene pays for the registrations and a run of main.chai.
// Constructing a Script (all its registrations) beside a bare interpreter
// making as many registrations of plain functions, each under a name of its
// own, in the same run: the ratio is the binding's own cost. Goal: at most
// 2x. Also Script plus one run of main.chai, in ms, and one delivery of a
// node event to a script handler.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchReport.h"
#include "ChaiScriptEngine.h"
#include "Script.h"
#include "chai/Engine.h"
#include "node/Node.h"
#include "testing/TestDriver.h"

namespace {

std::string noFile(const std::string&) { return std::string(); }

engine::TestDriver::Options resourceRoot() {
  engine::TestDriver::Options o;
  o.packageRoot = GAME_RESOURCES_DIR;
  return o;
}

int plainFunction(int a, int b) { return a + b; }

size_t scriptRegistrations() {
  static const size_t n = [] {
    Script s(noFile);
    return s.RegistrationCounts().total();
  }();
  return n;
}

// The names made before timing: the host's names are literals too.
const std::vector<std::string>& plainNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (size_t i = 0; i < scriptRegistrations(); ++i) out.push_back("plain" + std::to_string(i));
    return out;
  }();
  return names;
}

void BM_BareInterpreterWithPlainRegistrations(benchmark::State& state) {
  const std::vector<std::string>& names = plainNames();
  for (auto _ : state) {
    chai::Engine e({}, {}, noFile);
    for (const std::string& name : names) e.add(name, &plainFunction);
    benchmark::DoNotOptimize(&e);
  }
  state.counters["registrations"] = static_cast<double>(names.size());
}

void BM_ScriptWithAllRegistrations(benchmark::State& state) {
  for (auto _ : state) {
    Script s(noFile);
    benchmark::DoNotOptimize(&s);
  }
  state.counters["registrations"] = static_cast<double>(scriptRegistrations());
}

// What a launch pays for the script host: the registrations, then main.chai.
void BM_ScriptAndMainChai(benchmark::State& state) {
  engine::TestDriver driver(resourceRoot());
  const std::string text = LoadFile("main.chai");
  for (auto _ : state) {
    Script s(LoadFile);
    s.Run(text);
    benchmark::DoNotOptimize(&s);
  }
}

void BM_NodeEventDelivery(benchmark::State& state) {
  engine::TestDriver driver;
  Script s(noFile);
  s.Run("global entered = 0");
  ChaiScriptEngine adapter(s);
  engine::Node* node = engine::Node::create();
  node->registerScriptHandler(s.AddNodeEventHandle("fun(node, event) { entered = entered + 1 }"));
  for (auto _ : state) adapter.executeNodeEvent(node, engine::kNodeOnEnter);
}

BENCHMARK(BM_BareInterpreterWithPlainRegistrations)->Repetitions(5);
BENCHMARK(BM_ScriptWithAllRegistrations)->Repetitions(5);
BENCHMARK(BM_ScriptAndMainChai)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_NodeEventDelivery)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  plainNames();
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_report_aggregates_only=true", "--benchmark_enable_random_interleaving=true"}, &reporter,
      [&reporter] {
        const double bare = reporter.median("BM_BareInterpreterWithPlainRegistrations");
        const double full = reporter.median("BM_ScriptWithAllRegistrations");
        if (bare > 0 && full > 0)
          reporter.print(benchreport::format(
              "median construction with %zu registrations: Script %.0f ns, bare interpreter with as many plain "
              "functions %.0f ns, ratio %.2f (goal: at most 2); Script and one run of main.chai %.2f ms; node "
              "event delivery %.0f ns\n",
              scriptRegistrations(), full, bare, full / bare, reporter.median("BM_ScriptAndMainChai"),
              reporter.median("BM_NodeEventDelivery")));
        reporter.print(
            benchreport::ratioLine("script_bench (Script / bare interpreter with as many plain "
                                   "registrations)",
                                   bare > 0 ? full / bare : 0, 2));
      });
}
