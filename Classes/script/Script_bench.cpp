// Start-up cost of the script host: every launch and every return to the
// loading scene pays for the registrations and a run of main.chai.
// The binding's own cost: constructing a Script (all its registrations)
// beside the interpreter registering the very function objects a Script
// makes, already made, in the same run. What a Script costs beyond that is
// the binding's work (making each function object, the types, bases and
// members, the host's bookkeeping), reported per registration against the
// interpreter's own cost per registered function (the replay less the
// interpreter alone). Goal: the binding's work per registration at most
// the interpreter's own. Also Script plus one run of main.chai, in ms, and
// one delivery of a node event to a script handler.
#include <benchmark/benchmark.h>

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

// The interpreter's own registration of the same functions, made already:
// what is left of a Script's construction beside it is the binding's work
// (making each function object, the host's own bookkeeping).
void BM_InterpreterRegisteringTheSameFunctions(benchmark::State& state) {
  const std::vector<Registration>& regs = scriptFunctions();
  for (auto _ : state) {
    chai::Engine e({}, {}, noFile);
    for (const Registration& r : regs) e.add_function(r.name, r.fn);
    benchmark::DoNotOptimize(&e);
  }
  state.counters["registrations"] = static_cast<double>(regs.size());
}

void BM_InterpreterAlone(benchmark::State& state) {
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

BENCHMARK(BM_InterpreterAlone)->Repetitions(5);
BENCHMARK(BM_InterpreterRegisteringTheSameFunctions)->Repetitions(5);
BENCHMARK(BM_ScriptWithAllRegistrations)->Repetitions(5);
BENCHMARK(BM_ScriptAndMainChai)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_NodeEventDelivery)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  scriptFunctions();
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_report_aggregates_only=true", "--benchmark_enable_random_interleaving=true"}, &reporter,
      [&reporter] {
        const double alone = reporter.median("BM_InterpreterAlone");
        const double same = reporter.median("BM_InterpreterRegisteringTheSameFunctions");
        const double full = reporter.median("BM_ScriptWithAllRegistrations");
        const double registrations = static_cast<double>(scriptRegistrations());
        const double functions = static_cast<double>(scriptFunctions().size());
        // The interpreter's own work per function it files; the binding's
        // per registration the host makes.
        const double interpreterEach = (same - alone) / functions, bindingEach = (full - same) / registrations;
        const double ratio = alone > 0 && interpreterEach > 0 && bindingEach > 0 ? bindingEach / interpreterEach : 0;
        if (alone > 0 && same > 0 && full > 0)
          reporter.print(benchreport::format(
              "median construction: Script with %zu registrations %.0f ns; the interpreter filing the %zu function "
              "objects a Script makes %.0f ns (alone %.0f ns); the binding's own work %.1f ns per registration, "
              "the interpreter's %.1f ns per function, ratio %.2f (goal: at most 1); Script and one run of "
              "main.chai %.2f ms; node event delivery %.0f ns\n",
              scriptRegistrations(), full, scriptFunctions().size(), same, alone, bindingEach, interpreterEach, ratio,
              reporter.median("BM_ScriptAndMainChai"), reporter.median("BM_NodeEventDelivery")));
        reporter.print(benchreport::ratioLine(
            "script_bench (the binding's own work per registration / the interpreter's per function filed)", ratio, 1));
      });
}
