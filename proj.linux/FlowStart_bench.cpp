// A headless cold start, from the renderer's first init (what the JNI entry
// calls) to the enter-game screen, against the loopback server polling on a
// thread of its own (the screen-flow driver, the announcement closed as soon
// as its button shows), beside its floor measured in the same run: the sum
// of its parts run alone (the engine's start-up: a fresh engine running its
// first scene; the design tables: read and construct the 52 files; the
// script host with one run of main.chai; the layouts the start opened, each
// built from a fresh document cache) and the frames the two logos and the
// fade between them must be drawn for, at their bare cost (the same scenes
// made again from bare engine nodes, drawn through the director for as many
// frames of game time, paced as the start's, in a fresh engine of the
// start's process once the start is over; each must draw as the start's
// frames of that screen drew).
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
// start (its polling thread and its ZeroMQ context's threads) and less the
// game thread's between the paced frames (this program's sleeps and checks),
// so the game thread's start-up and frames, the table thread, the loaders
// and the client's own ZeroMQ threads count, ended ones included. Each start
// runs in a process of its own (a fork), so it is cold: the process-wide
// script host, layout documents and skeleton files are made anew as on a
// device. Goal: at most 2x; printed beside it, the start's phases (each
// screen's frames and their CPU, and what lies outside frames). Also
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

#include "BenchReplica.h"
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
#include "director/Transition.h"
#include "director/View.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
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

// The screens whose frames the start must draw whatever the game does: the
// two logos, each shown for a set time, and the fade between them. Their
// frames of game time are the start's floor; every other screen's frames
// last as long as the game's work (the update check, the tables, the
// replies).
const char* const kRequiredScreens[] = {"LogoLayer1", "engine::TransitionFade", "LogoLayer2"};

bool isRequiredScreen(const std::string& name) {
  for (const char* required : kRequiredScreens)
    if (name == required) return true;
  return false;
}

// What a frame shows, by class: a transition by its own, a plain scene by
// the screen it holds (its first child).
std::string screenOf(const engine::Scene* scene) {
  if (!scene) return "none";
  if (dynamic_cast<const engine::TransitionScene*>(scene)) return FlowDriver::className(scene);
  if (!scene->getChildren().empty() && FlowDriver::className(scene) == "engine::Scene")
    return FlowDriver::className(scene->getChildren().front());
  return FlowDriver::className(scene);
}

// One run of frames on the same screen: how many, how many of them of game
// time (the others of 0 s, while a reply was awaited), the game thread's
// CPU seconds in them, and for a required screen the scene it showed,
// recorded after its first frame (for a transition, the fade's colour and
// duration; its scenes are the phases beside it).
struct Phase {
  std::string screen;
  int frames = 0, timedFrames = 0;
  double cpu = 0;
  // The draws of the phase's second frame (its first may still be making
  // the screen); -1 when it had one frame only.
  long draws = -1;
  benchreplica::Recipe scene;
  float duration = 0;
  engine::Color3B colour;
};

// The start's frames by screen, in order, and the game thread's CPU
// seconds spent in frames.
struct FrameLog {
  std::vector<Phase> phases;
  double inFrames = 0;

  void add(const engine::Scene* scene, bool timed, double cpu) {
    const std::string screen = screenOf(scene);
    if (!phases.empty() && phases.back().screen == screen && phases.back().frames == 1)
      phases.back().draws = static_cast<long>(engine::DrawLog::shared()->entries().size()) - m_drawMark;
    if (phases.empty() || phases.back().screen != screen) {
      m_drawMark = static_cast<long>(engine::DrawLog::shared()->entries().size());
      Phase phase;
      phase.screen = screen;
      if (isRequiredScreen(screen)) {
        if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) {
          phase.duration = fade->getDuration();
          phase.colour = fade->getColor();
        } else {
          phase.scene = benchreplica::record(const_cast<engine::Scene*>(scene));
        }
      }
      phases.push_back(std::move(phase));
    }
    Phase& phase = phases.back();
    ++phase.frames;
    if (timed) ++phase.timedFrames;
    phase.cpu += cpu;
    inFrames += cpu;
  }

private:
  long m_drawMark = 0;  // the draw log's size after a phase's first frame
};

// FlowDriver::runUntil's steps (frames of 0 s while a reply is awaited, of
// 1/60 s otherwise, the round trips counted as it counts them), with the
// frames paced as a display's: each begins no sooner than one display frame
// after the one before (`nextFrame`, carried from one wait to the next).
// Each frame goes into `log` by the screen it ended on.
FlowDriver::Outcome runUntilPaced(FlowDriver& flow, const std::function<bool()>& done,
                                  std::chrono::steady_clock::time_point& nextFrame, FrameLog& log) {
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
    const double t0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    flow.frame(waiting ? 0.0f : 1.0f / 60);
    log.add(engine::Director::sharedDirector()->getRunningScene(), !waiting,
            clockSeconds(CLOCK_THREAD_CPUTIME_ID) - t0);
    ++outcome.frames;
  }
  return outcome;
}

// The scene of `recipe` (recorded from a scene, which the recipe keeps as a
// plain node), its children made from bare engine nodes; autoreleased.
engine::Scene* sceneOf(const benchreplica::Recipe& recipe) {
  engine::Scene* scene = engine::Scene::create();
  for (const benchreplica::Recipe& child : recipe.children)
    scene->addChild(benchreplica::build(child), child.z, child.tag);
  return scene;
}

// The required screens' frames at their bare cost, on a fresh engine of the
// start's frame size, design size and search paths: each logo scene made
// again from bare engine nodes (BenchReplica.h: the same nodes, kinds and
// pictures), the fade the engine's own between those two scenes, drawn
// through the director's frame for as many frames of game time as the start
// drew of each, paced as the start's frames are (one a display frame, the
// thread asleep in between, so each frame finds its caches as cold as the
// start's). The thread's CPU seconds in the frames and the scene making;
// the pacing's sleeps and the draw log's reading are not counted, as the
// start's side counts only its frames. `mismatch` names a screen whose
// frame draws otherwise than the start's.
double bareRequiredFrames(const std::vector<Phase>& phases, const engine::Size& frameSize,
                          const engine::Size& designSize, const std::vector<std::string>& searchPaths, int* framesDrawn,
                          std::string* mismatch) {
  engine::TestDriver::Options options;
  options.packageRoot = GAME_RESOURCES_DIR;
  options.frameSize = frameSize;
  options.designSize = designSize;
  engine::TestDriver driver(options);
  engine::FileUtils::sharedFileUtils()->setSearchPaths(searchPaths);
  engine::Director* director = driver.director();
  *framesDrawn = 0;
  double cpu = 0;
  double t0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
  auto nextFrame = std::chrono::steady_clock::now();
  engine::Scene* entered = nullptr;  // the scene a fade brought in
  for (size_t i = 0; i < phases.size(); ++i) {
    const Phase& phase = phases[i];
    if (!isRequiredScreen(phase.screen) || phase.timedFrames == 0) continue;
    if (phase.duration > 0) {
      // The fade goes to the scene of the phase after it.
      if (i + 1 >= phases.size() || !isRequiredScreen(phases[i + 1].screen)) continue;
      entered = sceneOf(phases[i + 1].scene);
      director->replaceScene(engine::TransitionFade::create(phase.duration, entered, phase.colour));
    } else if (!entered) {
      engine::Scene* scene = sceneOf(phase.scene);
      if (director->getRunningScene())
        director->replaceScene(scene);
      else
        director->runWithScene(scene);
    } else {
      entered = nullptr;
    }
    long mark = 0;
    for (int f = 0; f < phase.timedFrames; ++f) {
      cpu += clockSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
      std::this_thread::sleep_until(nextFrame);
      nextFrame = std::max(nextFrame + kDisplayFrame, std::chrono::steady_clock::now());
      t0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
      driver.frame(1.0f / 60);
      cpu += clockSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
      // The same draws as the start's frame of this screen, or the
      // baseline is not the same scene.
      const long logged = static_cast<long>(engine::DrawLog::shared()->entries().size());
      if (f == 1 && phase.draws >= 0 && logged - mark != phase.draws) {
        *mismatch = phase.screen + ": " + std::to_string(logged - mark) + " draws a frame, the start's " +
                    std::to_string(phase.draws);
      }
      mark = logged;
      t0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    }
    *framesDrawn += phase.timedFrames;
  }
  cpu += clockSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
  engine::AutoreleasePool::clear();
  return cpu;
}

// What one cold start reports from its process.
struct StartReport {
  bool reached = false;
  // The client's CPU seconds: every thread of the process but the loopback
  // server's, less the game thread's between the paced frames (this
  // program's pacing and checks, `harnessCpu`); the game thread's share.
  double clientCpu = 0, gameThreadCpu = 0, harnessCpu = 0;
  // The game thread's CPU seconds in FlowDriver::start (before the first
  // paced frame) and in the paced frames.
  double startCpu = 0, inFrames = 0;
  // The required screens' frames at their bare cost, and how many.
  double bareFrames = 0;
  int bareFrameCount = 0;
  int frames = 0, roundTrips = 0, calls = 0;
  unsigned long probes = 0, opened = 0;
  std::vector<std::string> searchPaths;
  std::vector<std::string> layouts;
  std::vector<Phase> phases;  // screen, frames, timed frames, CPU and draws only
  std::string error;
  std::string mismatch;  // a required screen the baseline draws otherwise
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
  FrameLog log;
  auto nextFrame = std::chrono::steady_clock::now();
  bool reached = flow->start();
  const double started = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
  if (reached) {
    const FlowDriver::Outcome panel = runUntilPaced(
        *flow, [&flow] { return flow->control("close") != nullptr; }, nextFrame, log);
    frames += panel.frames;
    roundTrips += panel.roundTrips;
    reached = panel.reached && flow->tap("close");
  }
  if (reached) {
    const std::vector<int> screen{2};
    const FlowDriver::Outcome login = runUntilPaced(
        *flow, [&] { return FlowDriver::className(flow->nodeAt(screen)) == "LoginOKLayer"; }, nextFrame, log);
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
  const std::vector<std::string> searchPaths = files->getSearchPaths();
  const std::vector<std::string> layouts = LayoutDocumentCache::shared().names();
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Size frameSize = director->getOpenGLView()->getFrameSize();
  const engine::Size designSize = director->getWinSize();
  const std::string error = reached ? std::string() : flow->error();
  const size_t calls = flow->serverCalls().size();
  flow.reset();
  int bareFrameCount = 0;
  std::string mismatch;
  const double bare =
      reached ? bareRequiredFrames(log.phases, frameSize, designSize, searchPaths, &bareFrameCount, &mismatch) : 0;
  std::ostringstream out;
  // The game thread's CPU between the paced frames is this program's own:
  // the pacing's sleep and wake-up, the checks for the screen awaited, the
  // frame log. It is not the client's.
  const double gameThread = (started - thread0) + log.inFrames;
  const double harness = (thread1 - thread0) - gameThread;
  out << (reached ? 1 : 0) << ' ' << (process1 - process0) - (server1 - server0) - harness << ' ' << gameThread << ' '
      << harness << ' ' << started - thread0 << ' ' << log.inFrames << ' ' << bare << ' ' << bareFrameCount << ' '
      << frames << ' ' << roundTrips << ' ' << calls << ' ' << probes.probes << ' ' << probes.opened << '\n';
  for (const std::string& path : searchPaths) out << "P " << path << '\n';
  for (const std::string& name : layouts) out << "L " << name << '\n';
  for (const Phase& phase : log.phases)
    out << "F " << phase.frames << ' ' << phase.timedFrames << ' ' << phase.cpu << ' ' << phase.draws << ' '
        << phase.screen << '\n';
  if (!reached) out << "E " << error << '\n';
  if (!mismatch.empty()) out << "M " << mismatch << '\n';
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
  if (!(in >> reached >> report.clientCpu >> report.gameThreadCpu >> report.harnessCpu >> report.startCpu >>
        report.inFrames >> report.bareFrames >> report.bareFrameCount >> report.frames >> report.roundTrips >>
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
    if (line[0] == 'M') report.mismatch = rest;
    if (line[0] == 'F') {
      std::istringstream fields(rest);
      Phase phase;
      if (fields >> phase.frames >> phase.timedFrames >> phase.cpu >> phase.draws >> phase.screen)
        report.phases.push_back(phase);
    }
  }
  return report;
}

StartReport lastStart;
std::vector<StartReport> starts;  // every repetition's, in order

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The repetition whose client CPU is the median's (the lower middle one
// of an even count); null before any.
const StartReport* medianStart() {
  if (starts.empty()) return nullptr;
  std::vector<const StartReport*> sorted;
  for (const StartReport& s : starts) sorted.push_back(&s);
  std::sort(sorted.begin(), sorted.end(),
            [](const StartReport* a, const StartReport* b) { return a->clientCpu < b->clientCpu; });
  return sorted[(sorted.size() - 1) / 2];
}

// Runs first, before this process makes any thread: each iteration forks.
void BM_ColdStartToEnterGame(benchmark::State& state) {
  for (auto _ : state) {
    StartReport report = coldStartInOwnProcess();
    if (!report.reached) {
      state.SkipWithError(("the enter-game screen did not come: " + report.error).c_str());
      break;
    }
    if (!report.mismatch.empty()) {
      state.SkipWithError(("the bare frames are not the start's scene: " + report.mismatch).c_str());
      break;
    }
    state.SetIterationTime(report.clientCpu);
    starts.push_back(report);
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
        std::vector<double> bareRuns;
        for (const StartReport& s : starts) bareRuns.push_back(s.bareFrames * 1e3);
        const double bare = medianOf(bareRuns);
        const double parts = engineStart + tables + script + layouts;
        const double floor = parts + bare;
        const double ratio = floor > 0 && start > 0 ? start / floor : 0;
        const double perFile =
            lastStart.opened > 0 ? static_cast<double>(lastStart.probes) / static_cast<double>(lastStart.opened) : 0;
        const StartReport* typical = medianStart();
        reporter.print(benchreport::format(
            "cold start to the enter-game screen: %.2f ms of the client's CPU (game thread %.2f ms, %d frames), "
            "beside its parts alone %.2f ms (engine start-up %.2f, tables %.2f, script host and main.chai %.2f, "
            "%zu layouts %.2f) and the %d frames the logos and their fade must be drawn for at their bare cost "
            "%.2f ms: %.2f ms, ratio %.2f (goal: at most 2)\n",
            start, lastStart.gameThreadCpu * 1e3, lastStart.frames, parts, engineStart, tables, script,
            lastStart.layouts.size(), layouts, lastStart.bareFrameCount, bare, floor, ratio));
        if (typical) {
          // Where the client's CPU went, in the start of median client CPU.
          std::string phases;
          for (const Phase& phase : typical->phases)
            phases += benchreport::format("  %-28s %4d frames (%3d of game time) %7.2f ms, %ld draws a frame%s\n",
                                          phase.screen.c_str(), phase.frames, phase.timedFrames, phase.cpu * 1e3,
                                          phase.draws, isRequiredScreen(phase.screen) ? "  required" : "");
          reporter.print(benchreport::format(
              "the start of median client CPU (%.2f ms), by phase:\n%s"
              "  outside frames: %.2f ms (FlowDriver::start on the game thread %.2f, the client's other threads "
              "%.2f); not counted: this program's pacing and checks between frames %.2f ms\n",
              typical->clientCpu * 1e3, phases.c_str(), (typical->clientCpu - typical->inFrames) * 1e3,
              typical->startCpu * 1e3, (typical->clientCpu - typical->gameThreadCpu) * 1e3, typical->harnessCpu * 1e3));
        }
        reporter.print(benchreport::format(
            "before the enter-game screen: %d round trips one after another (%d server calls); %lu file-system "
            "probes for %lu files read, %.2f per file (goal: at most 3)\n",
            lastStart.roundTrips, lastStart.calls, lastStart.probes, lastStart.opened, perFile));
        reporter.print(benchreport::ratioLine(
            "flow_start_bench (cold start to enter-game / its parts and required frames)", ratio, 2));
        reporter.print(
            benchreport::ratioLine("flow_start_bench (file-system probes per file read)", perFile, kProbesPerFileGoal));
      });
}
