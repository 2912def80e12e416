// Start-up cost of the script host: every launch and every return to the
// loading scene pays for the registrations and a run of main.chai. Measures
// constructing a Script (all registrations) beside constructing a bare
// interpreter, in the same run, and prints their ratio (goal: within 20x);
// one run of main.chai; and one delivery of a node event to a script
// handler.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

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

// The console output plus the registrations / bare interpreter ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio() const {
        const double bare = time("BM_BareInterpreter");
        const double full = time("BM_ScriptWithAllRegistrations");
        if (bare <= 0 || full <= 0) return;
        char line[240];
        std::snprintf(line, sizeof line,
                      "median construction: Script %.0f ns, bare interpreter %.0f ns, ratio %.1f (goal <= 20); "
                      "main.chai run %.0f ns; node event delivery %.0f ns\n",
                      full, bare, full / bare, time("BM_RunMainChai"), time("BM_NodeEventDelivery"));
        GetOutputStream() << line << std::flush;
    }

private:
    double time(const std::string& name) const {
        auto it = m_times.find(name);
        return it != m_times.end() ? it->second : 0;
    }
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(aggregates.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
