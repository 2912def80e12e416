// Cost of the two hot paths: a host calling a small script function (as the
// slot machine asks "getLampState" for each lamp every update), and a loop
// of additions inside a script. Goal: one call from the host (CallFromHost,
// CallThroughBases) below 2 us.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chai/Engine.h"

namespace {

// Seconds per unit of work, `units` units per iteration (an inverted rate:
// the framework divides the elapsed seconds by the value; the console shows
// it with a unit prefix, e.g. "150ns").
benchmark::Counter seconds_per(const benchmark::State& state, double units) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * units,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
  auto lamp = e.function<int(int, int, double, double, int)>(e.eval("getLampState"));
  int counter = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lamp(counter % 18, 1, 0.25, 1.5, counter));
    ++counter;
  }
  state.counters["seconds_per_call"] = seconds_per(state, 1);
}
BENCHMARK(CallFromHost)->Iterations(100000)->Unit(benchmark::kNanosecond);

// The host's own way: a text evaluated every time (parse and run).
void EvalCallText(benchmark::State& state) {
  chai::Engine e;
  e.eval(kLampScript);
  int counter = 0;
  for (auto _ : state) {
    const std::string text =
        "getLampState(" + std::to_string(counter % 18) + ",1,0.250000,1.500000," + std::to_string(counter) + ")";
    ++counter;
    benchmark::DoNotOptimize(e.eval_as<int>(text));
  }
  state.counters["seconds_per_call"] = seconds_per(state, 1);
}
BENCHMARK(EvalCallText)->Iterations(100000)->Unit(benchmark::kNanosecond);

void AdditionLoop(benchmark::State& state) {
  chai::Engine e;
  constexpr int kAdds = 1000000;
  for (auto _ : state)
    benchmark::DoNotOptimize(e.eval("var s = 0; for (var i = 0; i < 1000000; ++i) { s = s + i }; s"));
  state.counters["seconds_per_iteration"] = seconds_per(state, kAdds);
}
BENCHMARK(AdditionLoop)->Iterations(5)->Unit(benchmark::kMillisecond);

void AdditionLoopInFunction(benchmark::State& state) {
  chai::Engine e;
  e.eval("def sum(n) { var s = 0; for (var i = 0; i < n; ++i) { s = s + i } s }");
  constexpr int kAdds = 1000000;
  for (auto _ : state) benchmark::DoNotOptimize(e.eval("sum(1000000)"));
  state.counters["seconds_per_iteration"] = seconds_per(state, kAdds);
}
BENCHMARK(AdditionLoopInFunction)->Iterations(5)->Unit(benchmark::kMillisecond);

// A snapshot with as many registrations as the game makes (some 550).
void SnapshotCopy(benchmark::State& state) {
  chai::Engine e;
  for (int i = 0; i < 560; ++i)
    e.add("Type" + std::to_string(i % 60) + ".f" + std::to_string(i), [](int x) { return x; });
  e.eval("def main_function() { 1 }");
  for (auto _ : state) {
    chai::State s = e.state();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(SnapshotCopy)->Unit(benchmark::kMicrosecond);

// As many registrations as the game makes at start-up (some 550): 40 action
// kinds of 5 each as in the action group, node classes a few levels deep with
// their members and transitive base conversions.
struct Object {
  virtual ~Object() = default;
  int tag = 0;
};
struct Node : Object {
  void setTag(int t) { tag = t; }
  int getTag() const { return tag; }
};
struct NodeRGBA : Node {
  unsigned char opacity = 255;
  void setOpacity(unsigned char o) { opacity = o; }
};
struct Sprite : NodeRGBA {};
struct SkeletonNode : NodeRGBA {};
struct SkeletonAnimation : SkeletonNode {};
struct Spine : SkeletonAnimation {};
struct Action : Object {};
struct Finite : Action {
  float duration = 0;
};
struct Interval : Finite {};
template <int N>
struct Kind : Interval {};

template <int N>
void add_kind(chai::Engine& e, std::vector<std::unique_ptr<Object>>& pool) {
  const std::string name = "Kind" + std::to_string(N);
  e.add_type<Kind<N>>(name);
  e.add(name + ".create", [&pool](float d) {
    auto* k = new Kind<N>;
    k->duration = d;
    pool.emplace_back(k);
    return k;
  });
  e.add_base<Kind<N>, Interval>();
  e.add_base<Kind<N>, Finite>();
  e.add_base<Kind<N>, Action>();
}
template <int... N>
void add_kinds(chai::Engine& e, std::vector<std::unique_ptr<Object>>& pool, std::integer_sequence<int, N...>) {
  (add_kind<N>(e, pool), ...);
}

void register_all(chai::Engine& e, std::vector<std::unique_ptr<Object>>& pool) {
  e.add_type<Node>("CCNode");
  e.add_type<NodeRGBA>("CCNodeRGBA");
  e.add_type<Sprite>("CCSprite");
  e.add_type<SkeletonNode>("CCSkeleton");
  e.add_type<SkeletonAnimation>("CCSkeletonAnimation");
  e.add_type<Spine>("SpineAnimation");
  e.add_base<NodeRGBA, Node>();
  e.add_base<Sprite, NodeRGBA>();
  e.add_base<Sprite, Node>();
  e.add_base<SkeletonNode, NodeRGBA>();
  e.add_base<SkeletonNode, Node>();
  e.add_base<SkeletonAnimation, SkeletonNode>();
  e.add_base<SkeletonAnimation, NodeRGBA>();
  e.add_base<SkeletonAnimation, Node>();
  e.add_base<Spine, SkeletonAnimation>();
  e.add_base<Spine, SkeletonNode>();
  e.add_base<Spine, NodeRGBA>();
  e.add_base<Spine, Node>();
  e.add("setTag", &Node::setTag);
  e.add("getTag", &Node::getTag);
  e.add("setOpacity", &NodeRGBA::setOpacity);
  e.add_type<Action>("CCAction");
  e.add_type<Finite>("CCFiniteTimeAction");
  e.add_type<Interval>("CCActionInterval");
  e.add_base<Finite, Action>();
  e.add_base<Interval, Finite>();
  e.add_base<Interval, Action>();
  e.add("getDuration", [](Finite* f) { return f->duration; });
  add_kinds(e, pool, std::make_integer_sequence<int, 40>{});
  // The node members and the rest, under names of their own.
  for (int i = 0; i < 300; ++i) e.add("member" + std::to_string(i), [](Node* n, int v) { n->tag = v; });
}

void RegisterBindings(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<Object>> pool;
    chai::Engine e;
    register_all(e, pool);
    benchmark::DoNotOptimize(e.state());
  }
}
BENCHMARK(RegisterBindings)->Unit(benchmark::kMillisecond);

// A script function calling members of bases three levels up and taking an
// action as its base class, from the host.
void CallThroughBases(benchmark::State& state) {
  std::vector<std::unique_ptr<Object>> pool;
  chai::Engine e;
  register_all(e, pool);
  Spine spine;
  e.set_global_value("spine", &spine);
  e.eval("def step(n) { spine.setTag(n); spine.setOpacity(n % 256); Kind39.create(0.5).getDuration() }");
  auto step = e.function<double(int)>(e.eval("step"));
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(step(++n));
  state.counters["seconds_per_call"] = seconds_per(state, 1);
}
BENCHMARK(CallThroughBases)->Iterations(100000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
