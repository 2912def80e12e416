// What the benchmark programs share (engine and game side; BenchReport.h
// holds the reporting): the thread's CPU clock, node counts, draws per
// frame, a scene's game updates switched off, the plain load of package
// tables, design tables built from rows in memory, the package's preload
// list read ahead, and log lines kept off the console. Header-only; benchmarks only; the
// thread that runs the benchmark.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <typeinfo>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CsvTestWriter.h"
#include "LayoutDocuments.h"
#include "MultiThreadLoader.h"
#include "PreloadList.h"
#include "TableLoad.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Object.h"
#include "director/Director.h"
#include "node/Node.h"
#include "render/DrawLog.h"
#include "scheduler/Scheduler.h"
#include "skeleton/SkeletonAnimation.h"
#include "testing/TestDriver.h"

namespace benchsupport {

// Seconds of CPU time of the calling thread: a frame timed by it is not
// skewed by other processes of a busy machine.
inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Thread CPU seconds of a measured subject and of its baseline, summed over
// a benchmark's iterations; finish() turns them into means per iteration.
struct PairedTimes {
  double subject = 0, baseline = 0;

  // The means in seconds, also put on the state's counters in `unit` ("ms"
  // or "us") as <subjectName>_<unit>, <baselineName>_<unit> and "ratio".
  void finish(benchmark::State& state, const std::string& subjectName, const std::string& baselineName,
              const std::string& unit, double* subjectMean, double* baselineMean) const {
    const double n = static_cast<double>(state.iterations());
    *subjectMean = n > 0 ? subject / n : 0;
    *baselineMean = n > 0 ? baseline / n : 0;
    const double scale = unit == "ms" ? 1e3 : 1e6;
    state.counters[subjectName + "_" + unit] = *subjectMean * scale;
    state.counters[baselineName + "_" + unit] = *baselineMean * scale;
    state.counters["ratio"] = *baselineMean > 0 ? *subjectMean / *baselineMean : 0;
  }
};

// The allocator leaves part of the work of a burst of frees for later:
// glibc merges the small chunks freed since at its next request of a
// large-bin size (1 KiB and above). One such request, under the size
// whose free would trim the heap, takes that work where it is called.
inline void settleFrees() {
  constexpr size_t kLargeRequest = 4096;
  void* block = std::malloc(kLargeRequest);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

// Times `subject` beside `baseline` on the thread's clock, one call of each
// per iteration; the autoreleased nodes they made go between iterations,
// untimed, with the allocator's deferred work of freeing them, so that
// neither side of the next pair pays for this pair's destruction.
template <class Subject, class Baseline>
PairedTimes timeBeside(benchmark::State& state, Subject subject, Baseline baseline) {
  PairedTimes times;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    benchmark::DoNotOptimize(subject());
    const double t1 = threadSeconds();
    benchmark::DoNotOptimize(baseline());
    const double t2 = threadSeconds();
    times.subject += t1 - t0;
    times.baseline += t2 - t1;
    engine::AutoreleasePool::clear();
    settleFrees();
  }
  return times;
}

// The nodes below `node` (itself not counted).
inline int countNodesBelow(const engine::Node* node) {
  int n = 0;
  for (const engine::Node* child : node->getChildren()) n += 1 + countNodesBelow(child);
  return n;
}

// The draws of one frame of `dt` (the draw log's entries of that frame).
inline size_t drawsOfOneFrame(engine::TestDriver& driver, float dt = 1.0f / 60) {
  engine::DrawLog* log = engine::DrawLog::shared();
  log->clear();
  driver.frame(dt);
  return log->entries().size();
}

// Whether `node`'s scheduled callbacks are the game's own per-frame work:
// its class is the game's (not the engine's), and not a skeleton, whose
// step is the skeletal runtime's.
inline bool runsGameUpdates(const engine::Node* node) {
  if (dynamic_cast<const engine::spine::SkeletonAnimation*>(node)) return false;
  const char* name = typeid(*node).name();
  return std::string(name).rfind("N6engine", 0) != 0;
}

// While it lives, the scheduled callbacks (updates and timers) of the
// game's own nodes below and including `root` are paused, so a frame steps
// only the engine's work on the same scene: actions, skeletons, drawing.
// The nodes it paused are resumed when it goes; nodes must not be removed
// meanwhile.
class GameUpdatesOff {
public:
  explicit GameUpdatesOff(engine::Node* root) : m_scheduler(engine::Director::sharedDirector()->getScheduler()) {
    pauseBelow(root);
  }
  ~GameUpdatesOff() {
    for (engine::Node* node : m_paused) m_scheduler->resumeTarget(node);
  }
  GameUpdatesOff(const GameUpdatesOff&) = delete;
  GameUpdatesOff& operator=(const GameUpdatesOff&) = delete;
  size_t pausedCount() const { return m_paused.size(); }

private:
  void pauseBelow(engine::Node* node) {
    if (runsGameUpdates(node) && !m_scheduler->isTargetPaused(node) &&
        (m_scheduler->hasUpdate(node) || m_scheduler->timerCount(node) > 0)) {
      m_scheduler->pauseTarget(node);
      m_paused.push_back(node);
    }
    for (engine::Node* child : node->getChildren()) pauseBelow(child);
  }

  engine::Scheduler* m_scheduler;
  std::vector<engine::Node*> m_paused;
};

// The package's preload list, read through the file utilities' search
// paths into the process-wide caches as the game's table thread reads it at
// start, its loaders joined: a screen opened afterwards finds the skeleton
// files there, as it does in the game. Nothing when there is no list.
inline void readPreloadListAhead() {
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  std::string list;
  if (!files->readFile("preload.list", &list)) return;
  LoaderList loaders;
  PreloadTargets targets{loaders,
                         LayoutDocumentCache::shared(),
                         SpineAnimation::sAtlasFileCache,
                         SpineAnimation::sSkeletonFileCache,
                         [files](const std::string& name, std::string* bytes) { return files->readFile(name, bytes); },
                         [](const std::string&) {}};
  preloadFromList(list, targets);
  loaders.joinAll();
}

// While it lives, the engine's log lines are counted instead of written:
// a screen that logs (a cached read with no server to ask, in a world
// without one) would otherwise time the console's write, which on a device
// is a request sent instead. The lines still cost their formatting.
class LogLinesCounted {
public:
  LogLinesCounted() {
    engine::setLogHook([this](const std::string&) { ++m_lines; });
  }
  ~LogLinesCounted() { engine::setLogHook(nullptr); }
  LogLinesCounted(const LogLinesCounted&) = delete;
  LogLinesCounted& operator=(const LogLinesCounted&) = delete;
  long lines() const { return m_lines; }

private:
  long m_lines = 0;
};

// The whole file at `path`; false when it cannot be opened.
inline bool readFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

// One table read from `packageRoot` (ending in '/') and constructed, nothing
// else; a missing file gives an empty table, as the table thread makes it.
template <class T>
std::unique_ptr<T> plainLoad(const std::string& packageRoot) {
  std::string bytes;
  if (!readFile(packageRoot + T::Filename(), &bytes)) return std::make_unique<T>(nullptr, 0u);
  return std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// Every design table of the game, each read and constructed in the table
// thread's order with nothing around it: the baseline of the start-up
// benchmarks.
inline void plainLoadAll(const std::string& packageRoot, LoadedTables& out) {
#define BENCH_PLAIN_LOAD(T) out.m_p##T = plainLoad<tables::T>(packageRoot);
  GAME_TABLE_LIST(BENCH_PLAIN_LOAD)
#undef BENCH_PLAIN_LOAD
}

// The body of a benchmark timing plainLoadAll; freeing the set is not timed.
inline void timePlainLoadAll(benchmark::State& state, const std::string& packageRoot) {
  for (auto _ : state) {
    LoadedTables t;
    plainLoadAll(packageRoot, t);
    benchmark::DoNotOptimize(t.m_pMonthSignTable.get());
    state.PauseTiming();
    t = LoadedTables();
    state.ResumeTiming();
  }
}

// A table of `width` columns ("c0".."c<width-1>" as its header) built from
// rows given as column -> cell; cells not given are empty.
using Row = std::map<int, std::string>;
template <class Table>
std::unique_ptr<Table> tableOf(const std::vector<Row>& rows, int width) {
  std::vector<std::string> header;
  for (int c = 0; c < width; ++c) header.push_back("c" + std::to_string(c));
  std::string csv = tables::test::CsvLine(header);
  for (const Row& row : rows) {
    std::vector<std::string> cells(static_cast<size_t>(width));
    for (const auto& [column, value] : row) cells[static_cast<size_t>(column)] = value;
    csv += tables::test::CsvLine(cells);
  }
  return std::make_unique<Table>(csv.data(), static_cast<unsigned>(csv.size()));
}

}  // namespace benchsupport
