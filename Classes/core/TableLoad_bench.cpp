// The table thread's full load of the demo data set, from its start to the
// last progress step, beside the tables' own loading of the same 52 files
// in the same order (read and construct, nothing else), in the same run.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "TableLoad.h"

namespace {

bool readDemo(const std::string& name, std::string* bytes) {
  return benchsupport::readFile(std::string(GAME_RESOURCES_DIR) + name, bytes);
}

void BM_TablesAlone(benchmark::State& state) { benchsupport::timePlainLoadAll(state, GAME_RESOURCES_DIR); }

// The caller blocks until the last progress step instead of spinning: a
// spinning waiter takes a core from the thread it waits for (the game
// thread does not spin either, it looks once a frame).
void BM_TableThread(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    TableThread thread;
    thread.start({readDemo, [&](float p) {
                    if (p < 1) return;
                    std::lock_guard<std::mutex> lock(mutex);
                    finished = true;
                    changed.notify_one();
                  },
                  nullptr});
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return finished; });
    }
    state.PauseTiming();
    while (!thread.done()) std::this_thread::yield();
    auto loaded = thread.take();
    loaded.reset();  // freeing the set is not part of the load
    state.ResumeTiming();
  }
}

// Where the table thread's extra time goes: from its start to its first
// progress step, before any table is read (thread creation and the
// scheduler's wake-up of the new thread, which grows with the machine's
// load).
void BM_TableThreadStart(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    TableThread thread;
    thread.start({readDemo, [&](float p) {
                    if (p != 0) return;
                    std::lock_guard<std::mutex> lock(mutex);
                    started = true;
                    changed.notify_one();
                  },
                  nullptr});
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return started; });
    }
    state.PauseTiming();
    while (!thread.done()) std::this_thread::yield();
    thread.take().reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_TablesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableThreadStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true"}, &reporter, [&reporter] {
        const double alone = reporter.median("BM_TablesAlone"), threaded = reporter.median("BM_TableThread");
        const double start = reporter.median("BM_TableThreadStart");
        if (alone > 0 && threaded > 0)
          reporter.print(benchreport::format(
              "table thread %.2f ms (%.2f ms of it before the thread first ran), tables alone %.2f ms, "
              "ratio %.2f (goal: at most 1.2)\n",
              threaded, start, alone, threaded / alone));
        reporter.print(benchreport::ratioLine("table_load_bench (table thread / tables alone)", threaded / alone, 1.2));
      });
}
