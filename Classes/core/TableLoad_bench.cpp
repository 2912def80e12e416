// The table thread's load of the 18.5 MB data set (TableBenchSet.h), from
// its first progress step to its last (the thread's own start-up, from
// start() to the first step, is shown apart: it must stay under a frame),
// beside the same loads inline on the calling thread, in the same run. Both
// read the set from memory. The ratio is of the CPU time each load takes
// on its thread (a busy machine delays a new thread without making its
// work any larger); the wall-clock figures are printed beside. Goal: the
// thread's load within 1.1x of the inline one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "BenchReport.h"
#include "TableBenchSet.h"
#include "TableLoad.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::map<std::string, const std::string*>& Files() {
  static const std::map<std::string, const std::string*> files =
      tablebench::byName(tablebench::dataSet(GAME_RESOURCES_DIR));
  return files;
}

bool ReadSet(const std::string& name, std::string* bytes) {
  const auto it = Files().find(name);
  if (it == Files().end()) return false;
  *bytes = *it->second;
  return true;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double inlineWallMs = 0, threadWallMs = 0;  // means over the last run's iterations

void BM_InlineLoad(benchmark::State& state) {
  Files();
  double wall = 0;
  for (auto _ : state) {
    LoadedTables loaded;
    const Clock::time_point started = Clock::now();
    const double t0 = threadSeconds();
    LoadCommonTables(loaded, ReadSet, {});
    state.SetIterationTime(threadSeconds() - t0);
    wall += Ms(Clock::now() - started);
    benchmark::DoNotOptimize(loaded.m_pMonthSignTable.get());
    loaded = LoadedTables();  // freeing the set is not part of the load
  }
  inlineWallMs = wall / static_cast<double>(state.iterations());
}

// The caller blocks until the last progress step instead of spinning: a
// spinning waiter takes a core from the thread it waits for (the game
// thread does not spin either, it looks once a frame). The time is set by
// hand: the load is the span between the thread's first and last step.
double startMs = 0;  // the start-up, mean over the last run's iterations
void BM_ThreadLoad(benchmark::State& state) {
  Files();
  double startTotal = 0, wall = 0;
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    Clock::time_point first, last;
    double firstCpu = 0, lastCpu = 0;  // the table thread's clock, read on it
    TableThread thread;
    const Clock::time_point started = Clock::now();
    thread.start({ReadSet,
                  [&](float p) {
                    if (p == 0) {
                      first = Clock::now();
                      firstCpu = threadSeconds();
                    }
                    if (p < 1) return;
                    lastCpu = threadSeconds();
                    last = Clock::now();
                    std::lock_guard<std::mutex> lock(mutex);
                    finished = true;
                    changed.notify_one();
                  },
                  nullptr});
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return finished; });
    }
    while (!thread.done()) std::this_thread::yield();
    thread.take().reset();
    state.SetIterationTime(lastCpu - firstCpu);
    wall += Ms(last - first);
    startTotal += Ms(first - started);
  }
  startMs = startTotal / static_cast<double>(state.iterations());
  threadWallMs = wall / static_cast<double>(state.iterations());
  state.counters["startup_ms"] = startMs;
}

BENCHMARK(BM_InlineLoad)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ThreadLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  Files();
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv,
      {"--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true",
       "--benchmark_enable_random_interleaving=true"},
      &reporter, [&reporter] {
        const double inlined = reporter.median("BM_InlineLoad"), threaded = reporter.median("BM_ThreadLoad");
        if (inlined > 0 && threaded > 0)
          reporter.print(benchreport::format(
              "table thread's load %.2f ms of its CPU (its start-up before that %.3f ms, goal under a frame of "
              "16.7 ms), the same loads inline %.2f ms, ratio %.2f (goal: at most 1.1); wall clock of the last "
              "runs: thread %.2f ms, inline %.2f ms\n",
              threaded, startMs, inlined, threaded / inlined, threadWallMs, inlineWallMs));
        reporter.print(benchreport::ratioLine("table_load_bench (table thread's load / the same loads inline)",
                                              inlined > 0 ? threaded / inlined : 0, 1.1, "start-up under 16.7 ms",
                                              startMs < 1000.0 / 60));
      });
}
