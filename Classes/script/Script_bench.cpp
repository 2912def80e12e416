// Start-up cost of the script host: every launch and every return to the
// loading scene pays for the registrations and a run of main.chai. Measures
// constructing a Script (all registrations) beside constructing a bare
// interpreter, in the same run, and prints their ratio (goal: within 20x);
// one run of main.chai; and one delivery of a node event to a script
// handler.
#include <benchmark/benchmark.h>

#include <string>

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

void BM_BareInterpreter(benchmark::State& state) {
    for (auto _ : state) {
        chai::Engine e({}, {}, noFile);
        benchmark::DoNotOptimize(&e);
    }
}

void BM_ScriptWithAllRegistrations(benchmark::State& state) {
    for (auto _ : state) {
        Script s(noFile);
        benchmark::DoNotOptimize(&s);
    }
    Script s(noFile);
    state.counters["registrations"] = static_cast<double>(s.RegistrationCounts().total());
}

void BM_RunMainChai(benchmark::State& state) {
    engine::TestDriver driver(resourceRoot());
    Script s(LoadFile);
    s.PushState();
    const std::string text = LoadFile("main.chai");
    for (auto _ : state) {
        s.PopState();
        s.PushState();
        s.Run(text);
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

BENCHMARK(BM_BareInterpreter)->Repetitions(5);
BENCHMARK(BM_ScriptWithAllRegistrations)->Repetitions(5);
BENCHMARK(BM_RunMainChai)->Repetitions(5);
BENCHMARK(BM_NodeEventDelivery)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchreport::MedianReporter reporter;
    return benchreport::runBenchmarks(argc, argv, {"--benchmark_report_aggregates_only=true"}, &reporter, [&reporter] {
        const double bare = reporter.median("BM_BareInterpreter");
        const double full = reporter.median("BM_ScriptWithAllRegistrations");
        if (bare <= 0 || full <= 0) return;
        reporter.print(benchreport::format(
            "median construction: Script %.0f ns, bare interpreter %.0f ns, ratio %.1f (goal <= 20); "
            "main.chai run %.0f ns; node event delivery %.0f ns\n",
            full, bare, full / bare, reporter.median("BM_RunMainChai"), reporter.median("BM_NodeEventDelivery")));
        reporter.print(benchreport::ratioLine("script_bench (Script / bare interpreter)", full / bare, 20));
    });
}
