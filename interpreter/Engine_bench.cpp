// Cost of the two hot paths: a host calling a small script function (as the
// slot machine asks "getLampState" for each lamp every update), and a loop
// of additions inside a script.
#include <benchmark/benchmark.h>

#include <functional>

#include "Engine.h"

namespace {

// With the arguments the benchmarks pass, phase 1 and left 1.5, neither early return is taken and
// the result is (lamp + counter) % 3: counter 20 gives lamp 2, and 22 % 3 is 1.
const char* const kLampScript = R"(
def getLampState(lamp, phase, state, left, counter) {
    if (phase == 0) { return 0 }
    var on = (lamp + counter) % 3
    if (left < 0.5 && on == 0) { return 2 }
    return on
}
)";

void CallFromHost(benchmark::State& state) {
    chai::Engine e;
    e.eval(kLampScript);
    // The function is looked up and converted once, outside the timed loop, so the loop pays for
    // boxing five arguments, choosing the overload, running the body and converting the result.
    // The callable keeps a pointer to e, so e must outlive it.
    auto lamp = e.function<int(int, int, double, double, int)>(e.eval("getLampState"));
    int counter = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lamp(counter % 18, 1, 0.25, 1.5, counter));
        ++counter;
    }
    // An inverted rate is elapsed seconds divided by iterations: 100000 calls in 0.02 s give 2e-7.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CallFromHost)->Iterations(100000)->Unit(benchmark::kNanosecond);

// The host's own way: a text evaluated every time (parse and run).
void EvalCallText(benchmark::State& state) {
    chai::Engine e;
    e.eval(kLampScript);
    int counter = 0;
    for (auto _ : state) {
        // Building the text happens inside the timed loop and counts toward the cost. Counter 20
        // gives getLampState(2,1,0.250000,1.500000,20).
        const std::string text = "getLampState(" + std::to_string(counter % 18) + ",1,0.250000,1.500000," +
                                 std::to_string(counter) + ")";
        ++counter;
        benchmark::DoNotOptimize(e.eval_as<int>(text));
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EvalCallText)->Iterations(100000)->Unit(benchmark::kNanosecond);

// Here s is a global, reached through its symbol; AdditionLoopInFunction keeps it in a frame slot
// instead, so the two results compare those kinds of access.
void AdditionLoop(benchmark::State& state) {
    chai::Engine e;
    constexpr int kAdds = 1000000;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.eval("var s = 0; for (var i = 0; i < 1000000; ++i) { s = s + i }; s"));
    // Scaling by kAdds turns the time per evaluation into time per addition, so kAdds must equal
    // the loop count written in the script text.
    state.counters["ns_per_iteration"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAdds,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AdditionLoop)->Iterations(5)->Unit(benchmark::kMillisecond);

void AdditionLoopInFunction(benchmark::State& state) {
    chai::Engine e;
    e.eval("def sum(n) { var s = 0; for (var i = 0; i < n; ++i) { s = s + i } s }");
    constexpr int kAdds = 1000000;
    for (auto _ : state) benchmark::DoNotOptimize(e.eval("sum(1000000)"));
    state.counters["ns_per_iteration"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAdds,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AdditionLoopInFunction)->Iterations(5)->Unit(benchmark::kMillisecond);

// A snapshot with as many registrations as the game makes (some 550).
void SnapshotCopy(benchmark::State& state) {
    chai::Engine e;
    // The number at the end makes each name distinct, so every registration creates an overload
    // set of its own.
    for (int i = 0; i < 560; ++i) e.add("Type" + std::to_string(i % 60) + ".f" + std::to_string(i), [](int x) { return x; });
    e.eval("def main_function() { 1 }");
    for (auto _ : state) {
        chai::State s = e.state();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(SnapshotCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
