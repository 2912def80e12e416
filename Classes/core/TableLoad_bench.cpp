// The table thread's load of the 18.5 MB data set (TableBenchSet.h), from
// its first progress step to its last (the thread's own start-up, from
// start() to the first step, is shown apart: it must stay under a frame),
// beside the same loads inline on the calling thread. Both read the set
// from memory. Each load is timed in the CPU time of the thread that does
// it (a busy machine delays a new thread without making its work any
// larger); the wall-clock figures are printed beside. The same work's CPU
// time still moves with what the rest of the machine does to the shared
// caches and memory, by up to 2x from one second to the next under load,
// so the two loads run in pairs, back to back, the order turned each pair,
// and the ratio is the median of the pairs' ratios. Goal: the thread's load
// within 1.1x of the inline one.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

struct Load {
  double cpu = 0;      // seconds of the loading thread's CPU
  double wallMs = 0;   // first to last step
  double startMs = 0;  // start() to the first step (the thread only)
  long faults = 0;     // page faults the loading thread took
};

long threadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// The heap keeps the pages a load frees for the next one, on every thread
// (the program's main sets it). By default glibc keeps the calling thread's
// but trims the arena of the table thread, whose next load, on a new
// thread, takes some 2,800 page faults the inline one does not; a launch
// loads once, on a heap as cold for either side, so that difference is
// the benchmark's repeating and not the table thread's.
void KeepFreedPages() {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

Load InlineLoad() {
  Load load;
  LoadedTables loaded;
  const Clock::time_point started = Clock::now();
  const long faults = threadFaults();
  const double t0 = threadSeconds();
  LoadCommonTables(loaded, ReadSet, {});
  load.cpu = threadSeconds() - t0;
  load.faults = threadFaults() - faults;
  load.wallMs = Ms(Clock::now() - started);
  benchmark::DoNotOptimize(loaded.m_pMonthSignTable.get());
  return load;  // freeing the set is not part of the load
}

// The caller blocks until the last progress step instead of spinning: a
// spinning waiter takes a core from the thread it waits for (the game
// thread does not spin either, it looks once a frame).
Load ThreadLoad() {
  Load load;
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  Clock::time_point first, last;
  double firstCpu = 0, lastCpu = 0;  // the table thread's clock, read on it
  long firstFaults = 0, lastFaults = 0;
  TableThread thread;
  const Clock::time_point started = Clock::now();
  thread.start({ReadSet,
                [&](float p) {
                  if (p == 0) {
                    first = Clock::now();
                    firstFaults = threadFaults();
                    firstCpu = threadSeconds();
                  }
                  if (p < 1) return;
                  lastCpu = threadSeconds();
                  lastFaults = threadFaults();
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
  load.cpu = lastCpu - firstCpu;
  load.faults = lastFaults - firstFaults;
  load.wallMs = Ms(last - first);
  load.startMs = Ms(first - started);
  return load;
}

constexpr int kPairs = 21;
std::vector<Load> inlineLoads, threadLoads;  // by pair

// Both loads run on the one CPU the calling thread is on (the table
// thread inherits the caller's CPU mask, and the caller sleeps while the
// thread loads): spread over the CPUs the program may use, the two sides
// would meet different neighbours in the caches and cores of a shared
// machine, and the pair would compare the CPUs, not the loads.
class OnOneCpu {
public:
  OnOneCpu() {
    if (sched_getaffinity(0, sizeof m_previous, &m_previous) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    m_cpu = sched_getcpu();
    if (m_cpu < 0) return;
    CPU_SET(m_cpu, &one);
    m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnOneCpu() {
    if (m_pinned) sched_setaffinity(0, sizeof m_previous, &m_previous);
  }
  OnOneCpu(const OnOneCpu&) = delete;
  OnOneCpu& operator=(const OnOneCpu&) = delete;
  int cpu() const { return m_pinned ? m_cpu : -1; }

private:
  cpu_set_t m_previous{};
  int m_cpu = -1;
  bool m_pinned = false;
};

int pairsCpu = -1;  // the CPU both loads ran on; -1 when it could not be set

void BM_ThreadLoadBesideInlinePairs(benchmark::State& state) {
  Files();
  inlineLoads.clear();
  threadLoads.clear();
  const OnOneCpu pinned;
  pairsCpu = pinned.cpu();
  for (auto _ : state) {
    const bool threadFirst = inlineLoads.size() % 2 == 1;
    Load threaded;
    if (threadFirst) threaded = ThreadLoad();
    inlineLoads.push_back(InlineLoad());
    threadLoads.push_back(threadFirst ? threaded : ThreadLoad());
  }
}

BENCHMARK(BM_ThreadLoadBesideInlinePairs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kPairs);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedPages();
  Files();
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    std::vector<double> ratios, threadCpu, inlineCpu, threadWall, inlineWall, starts, threadFaults, inlineFaults;
    for (size_t i = 0; i < threadLoads.size() && i < inlineLoads.size(); ++i) {
      if (inlineLoads[i].cpu > 0) ratios.push_back(threadLoads[i].cpu / inlineLoads[i].cpu);
      threadCpu.push_back(threadLoads[i].cpu * 1e3);
      inlineCpu.push_back(inlineLoads[i].cpu * 1e3);
      threadWall.push_back(threadLoads[i].wallMs);
      inlineWall.push_back(inlineLoads[i].wallMs);
      starts.push_back(threadLoads[i].startMs);
      threadFaults.push_back(static_cast<double>(threadLoads[i].faults));
      inlineFaults.push_back(static_cast<double>(inlineLoads[i].faults));
    }
    const double ratio = median(ratios), startMs = median(starts);
    if (!ratios.empty())
      std::printf(
          "median of %zu pairs: table thread's load %.2f ms of its CPU (its start-up before that %.3f ms, goal under "
          "a frame of 16.7 ms), the same loads inline %.2f ms, median pair ratio %.2f (pairs from %.2f to %.2f; goal: "
          "at most 1.1); wall clock: thread %.2f ms, inline %.2f ms; page faults: thread %.0f, inline %.0f; both on "
          "CPU %d\n",
          ratios.size(), median(threadCpu), startMs, median(inlineCpu), ratio,
          *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
          median(threadWall), median(inlineWall), median(threadFaults), median(inlineFaults), pairsCpu);
    std::printf(
        "%s", benchreport::ratioLine("table_load_bench (table thread's load / the same loads inline, median of pairs)",
                                     ratio, 1.1, "start-up under 16.7 ms", !ratios.empty() && startMs < 1000.0 / 60)
                  .c_str());
  });
}
