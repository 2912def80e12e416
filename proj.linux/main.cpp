// Desktop host of the game library: `make run`. It plays a scenario file
// (FlowScenario.h) through the scenario runner: the whole game booted as
// on the device, driven frame by frame, against the loopback server (on the
// same thread) or, when asked, a game server elsewhere (HostOptions.h). By
// default it plays the main road (scenarios/main_road.flow). Frames are
// stepped as fast as the game allows, on the game's own stepped clock, so
// nothing but the wall time changes; --realtime paces them at 60 a second.
//
// It prints a trace a person can follow (HostTrace.h) and paints one
// picture per screen and panel it passes into the screens folder, whose
// name it prints at the end; a failed scenario leaves the picture of the
// screen as it failed there too. The engine's log goes to a file, and only
// its failures to standard error (HostLog). The user data (user defaults,
// downloads) is kept between runs like an installed app's. The folders and
// the log are the build's unless the command line names one of them; then
// the run writes nothing into the build (HostOptions.h). Exits 0 when the scenario passed with every package
// file it loaded found, 1 when it failed, 2 for a wrong command line.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CGamePlay.h"
#include "CVersion.h"
#include "DirectoryProbe.h"
#include "FlowScenario.h"
#include "Global.h"
#include "HostOptions.h"
#include "HostTrace.h"
#include "ScreenGallery.h"
#include "text/Label.h"

namespace {

// The pace of --realtime.
constexpr auto kFrameTime = std::chrono::microseconds(16667);

bool readWhole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *text = out.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  options.scenario = GAME_DESKTOP_ROAD;
  std::string error;
  if (!parseHostArguments(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::fprintf(stderr, "%s\n%s\n", error.c_str(), kHostUsage);
    return 2;
  }
  HostOptions buildFolders;
  buildFolders.data = GAME_DESKTOP_DATA_DIR;
  buildFolders.screens = GAME_DESKTOP_SCREENS_DIR;
  buildFolders.log = GAME_DESKTOP_LOG_FILE;
  placeUnnamed(options, buildFolders);
  std::string ipConfig;
  if (!options.ipConfig.empty() && !readWhole(options.ipConfig, &ipConfig)) {
    std::fprintf(stderr, "%s cannot be read\n", options.ipConfig.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.data, ec);
  // The screens folder holds this run's pictures only: the pictures and the
  // steps file of an earlier run go (nothing else: the folder may be one the
  // command line named).
  const std::string screens = options.screens;
  for (const auto& entry : std::filesystem::directory_iterator(screens, ec)) {
    const std::string name = entry.path().filename().string();
    bool panel = false;
    int screen = 0;
    std::string scene;
    if (name == kStepsFileName || parsePictureName(name, &panel, &screen, &scene) ||
        (name.size() > 11 && name.compare(name.size() - 11, 11, "-failed.png") == 0))
      std::filesystem::remove(entry.path(), ec);
  }

  HostTrace trace(stdout, screens);
  const std::string logFile = options.log;
  std::filesystem::create_directories(std::filesystem::path(logFile).parent_path(), ec);
  HostLog log(logFile, stderr);
  ScenarioHost host;
  host.pictureDir = screens;
  auto next = std::chrono::steady_clock::now();
  host.configure = [&](FlowDriver::Options& flow) {
    flow.writablePath = options.data;
    flow.log = [&log](const std::string& text) { log.line(text); };
    if (!options.directory.empty()) {
      flow.directory = [endpoint = options.directory] { return endpoint; };
    } else if (!options.ipConfig.empty()) {
      // Blocks until an endpoint answers, as the game's probe does.
      flow.directory = [ipConfig] { return DirectoryProbe().find(ipConfig); };
    }
    if (options.realtime) {
      // A wait of the scenario's may take its game time in wall time.
      flow.untilWallSeconds = 600;
    }
    flow.afterFrame = [&](FlowDriver& driver) {
      trace.afterFrame(driver);
      if (!options.realtime) return;
      next += kFrameTime;
      std::this_thread::sleep_until(next);
    };
  };
  host.stepPassed = [&trace](const std::string& line, FlowDriver& flow) { trace.stepPassed(line, flow); };
  std::string ending;
  host.finished = [&](FlowDriver& flow) {
    trace.flushPicture(flow);
    const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
    ending = "on screen " + std::to_string(flow.global().m_nScreenId) + " (" + describeScene(flow.runningScene()) +
             "), " + (hero.name().empty() ? std::string("no hero") : hero.name()) + " level " +
             std::to_string(hero.level()) + ", gold " +
             std::to_string(CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold)) + ", resource version " +
             CVersion::GetSingletonPtr()->m_LResVer;
  };
  std::printf("[host] %s against %s, data in %s\n", options.scenario.c_str(),
              !options.directory.empty()  ? options.directory.c_str()
              : !options.ipConfig.empty() ? ("the directories of " + options.ipConfig).c_str()
                                          : "the loopback server",
              options.data.c_str());
  const ScenarioResult result = runScenarioFile(options.scenario, host);
  // The bitmap-font cache keeps a reference to every font read; the screens
  // that used them are gone, so release them before the process ends.
  engine::BMFontConfiguration::purgeCache();
  if (!result.passed) std::printf("%s\n", result.message.c_str());
  std::printf("[road] %s %s after %d frames, %s\n", options.scenario.c_str(), result.passed ? "passed" : "failed",
              trace.frames(), ending.empty() ? "before the game started" : ending.c_str());
  std::printf("[road] the game's log (%d lines) in %s\n", log.lines(), logFile.c_str());
  std::filesystem::create_directories(screens, ec);
  std::ofstream steps(screens + kStepsFileName, std::ios::binary);
  steps << stepsFileText(trace.pictures(), trace.pictureSteps(), result.passed);
  std::printf("[road] %zu pictures of the screens in %s\n", trace.pictures().size() + (result.picture.empty() ? 0 : 1),
              screens.c_str());
  return result.passed ? 0 : 1;
}
