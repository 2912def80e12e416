// A headless cold start, from the renderer's first init (what the JNI entry
// calls) to the enter-game screen, against the loopback server polling on a
// thread of its own (the screen-flow driver, the announcement closed as soon
// as its button shows), beside the sum of its parts run alone in the same
// run: the engine's start-up (a fresh engine running its first scene), the
// design tables (read and construct the 52 files), the script host with one
// run of main.chai, and the layouts the start opened, each built from a
// fresh document cache.
//
// The start's frames are paced as a display paces them: at most one per
// 1/60 s of wall clock, the game thread asleep in between (as it blocks on
// the display's next frame), so a reply the client waits for costs the
// frames a phone would draw meanwhile, not as many as a spinning loop fits
// into the answer's wall-clock time. Frames while a reply is awaited are of
// 0 s of game time (FlowDriver::runUntil's rule), the others of 1/60 s.
//
// The start's time is the CPU time of the client's threads: the process's
// CPU time less that of the threads the loopback server had before the
// start (its polling thread and its ZeroMQ context's threads), so the game
// thread, the table thread, the loaders and the client's own ZeroMQ threads
// count, ended ones included. Each start runs in a process of its own (a
// fork), so it is cold: the process-wide script host, layout documents and
// skeleton files are made anew as on a device. Goal: at most 2x. Also
// printed: the round trips to the server made one after another before the
// enter-game screen, and the file-system probes per file read (goal: at
// most 3).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "ConfigurableDataSource.h"
#include "ConfigurableNode.h"
#include "FlowDriver.h"
#include "LayoutDocuments.h"
#include "Script.h"
#include "TableLoad.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Object.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

constexpr double kProbesPerFileGoal = 3;
// A display's frame: the shortest wall-clock time between two frames.
constexpr std::chrono::microseconds kDisplayFrame{16667};
// Wall-clock bound of one paced wait, for a screen that never comes.
constexpr std::chrono::seconds kWaitBound{30};

double clockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's threads other than the calling one, by kernel thread id.
std::vector<long> otherThreads() {
  std::vector<long> ids;
  const long self = static_cast<long>(syscall(SYS_gettid));
  if (DIR* dir = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(dir)) {
      const long id = std::strtol(entry->d_name, nullptr, 10);
      if (id > 0 && id != self) ids.push_back(id);
    }
    closedir(dir);
  }
  return ids;
}

// A thread of this process's CPU seconds so far, by its kernel id; 0 once
// it has ended. The clock id is the kernel's per-thread CPU clock, made as
// pthread_getcpuclockid makes it (which needs a pthread_t the ZeroMQ
// context's threads do not give out).
double threadCpuSeconds(long id) {
  constexpr clockid_t kPerThreadSchedClock = 6;  // CPUCLOCK_PERTHREAD_MASK | CPUCLOCK_SCHED
  const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned long>(id)) << 3) | kPerThreadSchedClock;
  timespec t{};
  if (clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double sumThreadCpuSeconds(const std::vector<long>& ids) {
  double sum = 0;
  for (long id : ids) sum += threadCpuSeconds(id);
  return sum;
}

// FlowDriver::runUntil's steps (frames of 0 s while a reply is awaited, of
// 1/60 s otherwise, the round trips counted as it counts them), with the
// frames paced as a display's: each begins no sooner than one display frame
// after the one before (`nextFrame`, carried from one wait to the next).
FlowDriver::Outcome runUntilPaced(FlowDriver& flow, const std::function<bool()>& done,
                                  std::chrono::steady_clock::time_point& nextFrame) {
  FlowDriver::Outcome outcome;
  const auto wallEnd = std::chrono::steady_clock::now() + kWaitBound;
  bool waited = false;
  while (!(outcome.reached = done())) {
    if (std::chrono::steady_clock::now() > wallEnd) return outcome;
    const bool waiting = flow.awaitingReply();
    if (waiting && !waited) ++outcome.roundTrips;
    waited = waiting;
    std::this_thread::sleep_until(nextFrame);
    nextFrame = std::max(nextFrame + kDisplayFrame, std::chrono::steady_clock::now());
    flow.frame(waiting ? 0.0f : 1.0f / 60);
    ++outcome.frames;
  }
  return outcome;
}

// What one cold start reports from its process.
struct StartReport {
  bool reached = false;
  double clientCpu = 0, gameThreadCpu = 0;
  int frames = 0, roundTrips = 0, calls = 0;
  unsigned long probes = 0, opened = 0;
  std::vector<std::string> searchPaths;
  std::vector<std::string> layouts;
  std::string error;
};

// The child's side: the start, then its report as text on `fd`.
void coldStartInChild(int fd) {
  FlowDriver::Options options;
  options.serverOnOwnThread = true;
  auto flow = std::make_unique<FlowDriver>(options);
  // Before the start the client has no thread of its own: the others are
  // the loopback server's.
  const std::vector<long> serverThreads = otherThreads();
  const double server0 = sumThreadCpuSeconds(serverThreads);
  const double process0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double thread0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
  int frames = 0, roundTrips = 0;
  auto nextFrame = std::chrono::steady_clock::now();
  bool reached = flow->start();
  if (reached) {
    const FlowDriver::Outcome panel = runUntilPaced(
        *flow, [&flow] { return flow->control("close") != nullptr; }, nextFrame);
    frames += panel.frames;
    roundTrips += panel.roundTrips;
    reached = panel.reached && flow->tap("close");
  }
  if (reached) {
    const std::vector<int> screen{2};
    const FlowDriver::Outcome login = runUntilPaced(
        *flow, [&] { return FlowDriver::className(flow->nodeAt(screen)) == "LoginOKLayer"; }, nextFrame);
    frames += login.frames;
    roundTrips += login.roundTrips;
    reached = login.reached;
  }
  const double thread1 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
  const double server1 = sumThreadCpuSeconds(serverThreads);
  const double process1 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  flow->stopServerThread();
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  const engine::FileUtils::ProbeCounts probes = files->probeCounts();
  std::ostringstream out;
  out << (reached ? 1 : 0) << ' ' << (process1 - process0) - (server1 - server0) << ' ' << thread1 - thread0 << ' '
      << frames << ' ' << roundTrips << ' ' << flow->serverCalls().size() << ' ' << probes.probes << ' '
      << probes.opened << '\n';
  for (const std::string& path : files->getSearchPaths()) out << "P " << path << '\n';
  for (const std::string& name : LayoutDocumentCache::shared().names()) out << "L " << name << '\n';
  if (!reached) out << "E " << flow->error() << '\n';
  const std::string text = out.str();
  for (size_t at = 0; at < text.size();) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
}

StartReport coldStartInOwnProcess() {
  StartReport report;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    report.error = "no pipe";
    return report;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    coldStartInChild(pipeFds[1]);
    close(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  std::istringstream in(text);
  int reached = 0;
  if (!(in >> reached >> report.clientCpu >> report.gameThreadCpu >> report.frames >> report.roundTrips >>
        report.calls >> report.probes >> report.opened)) {
    report.error = "the cold start's process reported nothing";
    return report;
  }
  report.reached = reached != 0;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.size() < 2) continue;
    const std::string rest = line.substr(2);
    if (line[0] == 'P') report.searchPaths.push_back(rest);
    if (line[0] == 'L') report.layouts.push_back(rest);
    if (line[0] == 'E') report.error = rest;
  }
  return report;
}

StartReport lastStart;

// Runs first, before this process makes any thread: each iteration forks.
void BM_ColdStartToEnterGame(benchmark::State& state) {
  for (auto _ : state) {
    StartReport report = coldStartInOwnProcess();
    if (!report.reached) {
      state.SkipWithError(("the enter-game screen did not come: " + report.error).c_str());
      break;
    }
    state.SetIterationTime(report.clientCpu);
    lastStart = std::move(report);
  }
  state.counters["frames"] = lastStart.frames;
  state.counters["round_trips"] = lastStart.roundTrips;
}
BENCHMARK(BM_ColdStartToEnterGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

engine::TestDriver::Options packageOptions() {
  engine::TestDriver::Options o;
  o.packageRoot = GAME_RESOURCES_DIR;
  return o;
}

// The parts, each timed in the thread's CPU time (none of them starts a
// thread).
void BM_EngineStartAlone(benchmark::State& state) {
  for (auto _ : state) {
    const double t0 = benchsupport::threadSeconds();
    {
      engine::TestDriver driver(packageOptions());
      driver.director()->runWithScene(engine::Scene::create());
      driver.frame();
    }
    state.SetIterationTime(benchsupport::threadSeconds() - t0);
  }
}
BENCHMARK(BM_EngineStartAlone)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TablesAlone(benchmark::State& state) {
  for (auto _ : state) {
    LoadedTables t;
    const double t0 = benchsupport::threadSeconds();
    benchsupport::plainLoadAll(GAME_RESOURCES_DIR, t);
    state.SetIterationTime(benchsupport::threadSeconds() - t0);
    benchmark::DoNotOptimize(t.m_pMonthSignTable.get());
  }
}
BENCHMARK(BM_TablesAlone)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ScriptAndMainChaiAlone(benchmark::State& state) {
  engine::TestDriver driver(packageOptions());
  const std::string text = LoadFile("main.chai");
  for (auto _ : state) {
    const double t0 = benchsupport::threadSeconds();
    {
      Script s(LoadFile);
      s.Run(text);
    }
    state.SetIterationTime(benchsupport::threadSeconds() - t0);
  }
}
BENCHMARK(BM_ScriptAndMainChaiAlone)->Unit(benchmark::kMillisecond)->UseManualTime();

// The layouts the cold start opened, each built once from a fresh document
// cache, with the start's search paths (the node goes, untimed).
void BM_FirstLayoutsAlone(benchmark::State& state) {
  engine::TestDriver driver(packageOptions());
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setSearchPaths(lastStart.searchPaths);
  engine::setLogHook([](const std::string&) {});
  const engine::Size size = driver.director()->getWinSize();
  for (auto _ : state) {
    // Nodes keep their cache: it goes after them, untimed.
    auto documents = std::make_unique<LayoutDocumentCache>([files](const std::string& name, std::string* bytes) {
      return files->readFile(files->fullPathForFilename(name), bytes);
    });
    const double t0 = benchsupport::threadSeconds();
    for (const std::string& name : lastStart.layouts) {
      DefaultConfigurableDataSource* source = DefaultConfigurableDataSource::create();
      benchmark::DoNotOptimize(ConfigurableNode::create(size, name, source, *documents));
    }
    state.SetIterationTime(benchsupport::threadSeconds() - t0);
    engine::AutoreleasePool::clear();
    documents.reset();
  }
  engine::setLogHook(nullptr);
  state.counters["layouts"] = static_cast<double>(lastStart.layouts.size());
}
BENCHMARK(BM_FirstLayoutsAlone)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchreport::MedianReporter reporter;
  return benchreport::runBenchmarks(
      argc, argv, {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"}, &reporter, [&reporter] {
        const double start = reporter.median("BM_ColdStartToEnterGame");
        const double engineStart = reporter.median("BM_EngineStartAlone");
        const double tables = reporter.median("BM_TablesAlone");
        const double script = reporter.median("BM_ScriptAndMainChaiAlone");
        const double layouts = reporter.median("BM_FirstLayoutsAlone");
        const double parts = engineStart + tables + script + layouts;
        const double ratio = parts > 0 && start > 0 ? start / parts : 0;
        const double perFile =
            lastStart.opened > 0 ? static_cast<double>(lastStart.probes) / static_cast<double>(lastStart.opened) : 0;
        reporter.print(benchreport::format(
            "cold start to the enter-game screen: %.2f ms of the client's CPU (game thread %.2f ms, %d frames), "
            "beside its parts alone %.2f ms (engine start-up %.2f, tables %.2f, script host and main.chai %.2f, "
            "%zu layouts %.2f), ratio %.2f (goal: at most 2)\n",
            start, lastStart.gameThreadCpu * 1e3, lastStart.frames, parts, engineStart, tables, script,
            lastStart.layouts.size(), layouts, ratio));
        reporter.print(benchreport::format(
            "before the enter-game screen: %d round trips one after another (%d server calls); %lu file-system "
            "probes for %lu files read, %.2f per file (goal: at most 3)\n",
            lastStart.roundTrips, lastStart.calls, lastStart.probes, lastStart.opened, perFile));
        reporter.print(
            benchreport::ratioLine("flow_start_bench (cold start to enter-game / sum of its parts)", ratio, 2));
        reporter.print(
            benchreport::ratioLine("flow_start_bench (file-system probes per file read)", perFile, kProbesPerFileGoal));
      });
}
