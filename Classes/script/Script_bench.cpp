// Start-up cost of the script host: every launch and every return to the
// loading scene pays for the registrations and a run of main.chai.
// The binding's own cost: constructing a Script (all its registrations)
// beside the interpreter registering the very function objects a Script
// makes, already made, and beside the interpreter alone. What a Script
// costs beyond the replay is the binding's work (making each function
// object, the types, bases and members, the host's bookkeeping), reported
// per registration against the interpreter's own cost per registered
// function (the replay less the interpreter alone). Both are differences
// of constructions a few tens of microseconds long, which a busy machine
// moves by more than the differences themselves when they are timed apart,
// so the three constructions run in turn (the order turned each time), each
// triple gives its ratio, and the ratio reported is the median of the
// triples'. Goal: the binding's work per registration at most the
// interpreter's own. Also Script plus one run of main.chai, in ms, and one
// delivery of a node event to a script handler.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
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

size_t scriptRegistrations() {
  static const size_t n = [] {
    Script s(noFile);
    return s.RegistrationCounts().total();
  }();
  return n;
}

// The function objects a Script registers, by name in registration order,
// taken from a built Script's interpreter: those of each name beyond the
// ones a bare interpreter already has.
struct Registration {
  std::string name;
  chai::Ref<chai::Function> fn;
};
const std::vector<Registration>& scriptFunctions() {
  static const std::vector<Registration> regs = [] {
    std::vector<Registration> out;
    Script s(noFile);
    chai::Engine& e = s.Interpreter();
    chai::Engine bare({}, {}, noFile);
    std::map<std::string, size_t> builtIn;
    const chai::State bareState = bare.state();
    for (chai::Engine::Sym sym = 0; sym < bareState.functions.size(); ++sym)
      if (bareState.functions[sym]) builtIn[bare.name(sym)] = bareState.functions[sym]->fns.size();
    const chai::State state = e.state();
    for (chai::Engine::Sym sym = 0; sym < state.functions.size(); ++sym) {
      const chai::Ref<chai::Engine::OverloadSet>& set = state.functions[sym];
      if (!set) continue;
      const std::string& name = e.name(sym);
      const auto known = builtIn.find(name);
      for (size_t i = known == builtIn.end() ? 0 : known->second; i < set->fns.size(); ++i)
        out.push_back({name, set->fns[i]});
    }
    return out;
  }();
  return regs;
}

// One construction of each kind, destroyed again, timed on the steady
// clock (a read costs some 20 ns beside 7 to 150 us of construction).
using Clock = std::chrono::steady_clock;
double nanosOf(const std::function<void()>& construct) {
  const Clock::time_point started = Clock::now();
  construct();
  return std::chrono::duration<double, std::nano>(Clock::now() - started).count();
}

struct Triple {
  double alone = 0, same = 0, full = 0;  // ns
};
std::vector<Triple> triples;
constexpr int kTriples = 1001;

void BM_ConstructionsInTurn(benchmark::State& state) {
  const std::vector<Registration>& regs = scriptFunctions();
  // The interpreter alone; the interpreter filing the functions a Script
  // makes, made already; a Script with all its registrations.
  const std::function<void()> kinds[3] = {[] {
                                            chai::Engine e({}, {}, noFile);
                                            benchmark::DoNotOptimize(&e);
                                          },
                                          [&regs] {
                                            chai::Engine e({}, {}, noFile);
                                            for (const Registration& r : regs) e.add_function(r.name, r.fn);
                                            benchmark::DoNotOptimize(&e);
                                          },
                                          [] {
                                            Script s(noFile);
                                            benchmark::DoNotOptimize(&s);
                                          }};
  triples.clear();
  for (auto _ : state) {
    double nanos[3] = {0, 0, 0};
    const size_t first = triples.size() % 3;
    for (size_t k = 0; k < 3; ++k) {
      const size_t kind = (first + k) % 3;
      nanos[kind] = nanosOf(kinds[kind]);
    }
    triples.push_back({nanos[0], nanos[1], nanos[2]});
  }
  state.counters["registrations"] = static_cast<double>(scriptRegistrations());
  state.counters["functions"] = static_cast<double>(regs.size());
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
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

BENCHMARK(BM_ConstructionsInTurn)->Iterations(kTriples)->UseRealTime();
BENCHMARK(BM_ScriptAndMainChai)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_NodeEventDelivery)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  scriptFunctions();
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_report_aggregates_only=true", "--benchmark_enable_random_interleaving=true"}, &reporter,
      [&reporter] {
        const double registrations = static_cast<double>(scriptRegistrations());
        const double functions = static_cast<double>(scriptFunctions().size());
        std::vector<double> ratios, alone, same, full, bindingEach, interpreterEach;
        for (const Triple& t : triples) {
          // The interpreter's own work per function it files; the
          // binding's per registration the host makes.
          const double interpreter = (t.same - t.alone) / functions, binding = (t.full - t.same) / registrations;
          if (interpreter > 0) ratios.push_back(binding / interpreter);
          alone.push_back(t.alone);
          same.push_back(t.same);
          full.push_back(t.full);
          bindingEach.push_back(binding);
          interpreterEach.push_back(interpreter);
        }
        const double ratio = median(ratios);
        if (!ratios.empty())
          reporter.print(benchreport::format(
              "median of %zu constructions in turn: Script with %zu registrations %.0f ns; the interpreter filing the "
              "%zu function objects a Script makes %.0f ns (alone %.0f ns); the binding's own work %.1f ns per "
              "registration, the interpreter's %.1f ns per function, median ratio %.2f (goal: at most 1); Script "
              "and one run of main.chai %.2f ms; node event delivery %.0f ns\n",
              ratios.size(), scriptRegistrations(), median(full), scriptFunctions().size(), median(same), median(alone),
              median(bindingEach), median(interpreterEach), ratio, reporter.median("BM_ScriptAndMainChai"),
              reporter.median("BM_NodeEventDelivery")));
        reporter.print(benchreport::ratioLine(
            "script_bench (the binding's own work per registration / the interpreter's per function filed, median "
            "of constructions in turn)",
            ratio, 1));
      });
}
