// A headless cold start, from the renderer's first init (what the JNI entry
// calls) to the enter-game screen, against the loopback server polling on a
// thread of its own (the screen-flow driver, frames of 1/60 s on the test
// clock, the announcement closed as soon as its button shows), beside the
// sum of its parts run alone in the same run: the engine's start-up (a
// fresh engine running its first scene), the design tables (read and
// construct the 52 files), the script host with one run of main.chai, and
// the layouts the start opened, each built from a fresh document cache.
//
// The start's time is the CPU time of the client's threads (the game
// thread, the table thread and the loaders; the server's thread left out),
// each run in a process of its own (a fork), so it is cold: the process-wide
// script host, layout documents and skeleton files are made anew as on a
// device. Goal: at most 2x. Also printed: the round trips to the server made
// one after another before the enter-game screen, and the file-system
// probes per file read (goal: at most 3).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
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

double clockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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
  const double server0 = flow->serverThreadCpuSeconds();
  const double process0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double thread0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
  int frames = 0, roundTrips = 0;
  bool reached = flow->start();
  if (reached) {
    const FlowDriver::Outcome panel = flow->runUntil([&flow] { return flow->control("close") != nullptr; });
    frames += panel.frames;
    roundTrips += panel.roundTrips;
    reached = panel.reached && flow->tap("close");
  }
  if (reached) {
    const std::vector<int> screen{2};
    const FlowDriver::Outcome login =
        flow->runUntil([&] { return FlowDriver::className(flow->nodeAt(screen)) == "LoginOKLayer"; });
    frames += login.frames;
    roundTrips += login.roundTrips;
    reached = login.reached;
  }
  const double thread1 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
  const double server1 = flow->serverThreadCpuSeconds();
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
