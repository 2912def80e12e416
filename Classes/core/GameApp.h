// The application delegate: the engine calls it when launching has finished
// and when the application leaves or re-enters the foreground. It sets up
// the GL view's design resolution, the file search paths, the analytics and
// share SDKs, and hands over to Global::Init. No state of its own beyond the
// start-up settings; created once per process by the renderer's first init
// (the desktop host and tests build their own). Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "platform/Application.h"

// Values that vary by build or channel; the defaults are this game's.
struct StartupSettings {
  // The analytics application id (32 upper-case hexadecimal characters),
  // set by the build (GAME_ANALYTICS_APP_ID); empty when the build gives none.
  std::string analyticsAppId;
  // The channel code: the "channel." search folder and the analytics
  // channel "ANDROID." + code.
  std::string channel = "sorvi";
  // The share SDK's application key (GAME_SHARE_SDK_KEY).
  std::string shareKey;
  // Finds the directory endpoint again when the game returns to the
  // foreground without a directory connection: the probe of "ip.config"
  // (getDirectoryServer) unless a test sets its own.
  std::function<std::string()> directoryServer;

  static StartupSettings fromBuild();
};

class GameApp : public engine::Application {
public:
  explicit GameApp(StartupSettings settings = StartupSettings::fromBuild());
  ~GameApp() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  void initGameData();
  void configSearchPath();
  static void setDesignResolution(const engine::Size& size);
  static const engine::Size& designResolution();

  const StartupSettings& settings() const { return m_settings; }

private:
  StartupSettings m_settings;
};

// The design resolution for a visible size: 960 x 640 scaled to the screen's
// aspect, never taller than 768 (768 above 768-high screens of aspect at
// most 3:2, 1.2 x 640 above them).
engine::Size computeDesignResolution(const engine::Size& visible);

// The search paths, first searched first: each of the channel, platform,
// language and generic resource folders below the writable path's
// "tempData" and then in the package, "tempData" itself, the table folders
// the same way, and "common". `writablePath` ends with '/'.
std::vector<std::string> gameSearchPaths(const std::string& writablePath, const std::string& channel);

// The search paths of a package split over two roots (the desktop host: the
// source tree's assets and the pictures the build writes): every entry
// relative to the package root is followed by the same entry below
// `overlayRoot` (an absolute directory ending with '/'), and `overlayRoot`
// itself comes last, standing in for the package root that the file
// utilities search after the list. Absolute entries are kept as they are, so
// "tempData" still wins over both roots.
std::vector<std::string> withPackageOverlay(const std::vector<std::string>& paths, const std::string& overlayRoot);
