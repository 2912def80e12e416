/*
 * Brings the game up and carries it through background and foreground. Launching sizes the view
 * first, then sets the search paths, starts the analytics and share SDKs, and ends in
 * Global::Init. The paths have to come before "appid.config" is read, because the lookup goes
 * through them. The path and resolution functions keep no state, so tests call them directly,
 * while the chosen design size sits in one variable shared through static accessors.
 */
#include "GameApp.h"

#include "AndroidInterface.h"
#include "DirectoryProbe.h"
#include "Global.h"
#include "NetworkHooks.h"
#include "PlayerSwitches.h"
#include "ShareApp.h"
#include "VendorSdk.h"
#include "audio/SimpleAudioEngine.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "director/View.h"

#ifndef GAME_ANALYTICS_APP_ID
#define GAME_ANALYTICS_APP_ID ""
#endif
#ifndef GAME_SHARE_SDK_KEY
#define GAME_SHARE_SDK_KEY ""
#endif

namespace {

engine::Size g_designResolution;

// The order is the search order inside each prefix. Five folders under four prefixes, each in two
// copies, make the first 40 entries of the list.
const char* const kResourceFolders[] = {"iphone", "iphone/spine", "iphone/template", "iphone/chai", "iphone/audio"};

}  // namespace

StartupSettings StartupSettings::fromBuild() {
  StartupSettings s;
  s.analyticsAppId = GAME_ANALYTICS_APP_ID;
  s.shareKey = GAME_SHARE_SDK_KEY;
  return s;
}

engine::Size computeDesignResolution(const engine::Size& visible) {
  float w = visible.width, h = visible.height;
  float r = w / h;
  // 3:2 exactly, compared without the rounding of the division.
  if (w * 2 == h * 3) return engine::Size(960, 640);
  if (r > 1.5f) {
    // Wide screens keep the 640 base up to 640 high, follow the height up to 768 and stop at 1.2.
    // For 1280 x 720, k is 1.125 and the result is 1280 x 720; 1920 x 1080 gives about 1365.33 x
    // 768.
    float k = h <= 640 ? 1.0f : h <= 768 ? h / 640 : 1.2f;
    return engine::Size(960 * r / 1.5f * k, 640 * k);
  }
  float H = h < 768 ? h : 768;
  // Here the base is 960 wide and k stretches its height to H. For 1024 x 768 the base is 960 x
  // 720 and k is about 1.067, which gives 1024 x 768.
  float k = H / (960 / r);
  return engine::Size(960 * k, 960 / r * k);
}

std::vector<std::string> gameSearchPaths(const std::string& writablePath, const std::string& channel) {
  const std::string w = writablePath + "tempData";
  const std::string prefixes[] = {"lang.zh_CN/platform.android/channel." + channel + "/",
                                  "lang.zh_CN/platform.android/", "lang.zh_CN/", ""};
  std::vector<std::string> paths;
  auto both = [&](const std::string& rel) {
    paths.push_back(w + "/" + rel);
    paths.push_back(rel);
  };
  // All folders of one prefix come before the next prefix, so a channel file in the package
  // outranks a generic downloaded one.
  for (const auto& prefix : prefixes)
    for (const char* folder : kResourceFolders) both(prefix + folder);
  paths.push_back(w);
  for (const auto& prefix : prefixes) both(prefix + "tables");
  paths.push_back("common");
  return paths;
}

std::vector<std::string> withPackageOverlay(const std::vector<std::string>& paths, const std::string& overlayRoot) {
  std::vector<std::string> out;
  for (const std::string& path : paths) {
    out.push_back(path);
    // The emptiness test comes first; an empty entry is kept but gets no overlay twin.
    if (!path.empty() && path[0] != '/') out.push_back(overlayRoot + path);
  }
  out.push_back(overlayRoot);
  return out;
}

GameApp::GameApp(StartupSettings settings) : m_settings(std::move(settings)) {}
GameApp::~GameApp() = default;

void GameApp::setDesignResolution(const engine::Size& size) { g_designResolution = size; }
const engine::Size& GameApp::designResolution() { return g_designResolution; }

bool GameApp::applicationDidFinishLaunching() {
  initGameData();
  return true;
}

void GameApp::initGameData() {
  engine::Director* director = engine::Director::sharedDirector();
  engine::View* view = engine::View::sharedOpenGLView();
  director->setOpenGLView(view);
  setDesignResolution(computeDesignResolution(view->getFrameSize()));
  view->setDesignResolutionSize(g_designResolution.width, g_designResolution.height, engine::kResolutionExactFit);
  configSearchPath();
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);

  const std::string channelId = "ANDROID." + m_settings.channel;
  TDCCTalkingDataGA::onStart(m_settings.analyticsAppId.c_str(), channelId.c_str());
  shareApp* share = shareApp::getShareAppInstance();
  share->setAppKey(m_settings.shareKey);
  // The key must be set before this call, which opens the share SDK with it.
  share->initAndroid();
  TDCCTalkingDataGA::setVerboseLogDisabled();

  std::string appText;
  engine::FileUtils::sharedFileUtils()->readFile("appid.config", &appText);
  engine::logMessage(" AndroidInterface::getInstane()->talkingdataInit( strid, channel );%s, channel = %s ",
                     appText.c_str(), channelId.c_str());
  AndroidInterface::getInstane()->talkingdataInit(appText, channelId);
  Global* global = Global::sharedGlobal();
  // Stored before Init, so that whatever Init starts can already read the device id.
  global->m_strDeviceId = TDCCTalkingDataGA::getDeviceId();
  global->Init();
}

void GameApp::configSearchPath() {
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setSearchPaths(gameSearchPaths(files->getWritablePath(), m_settings.channel));
}

void GameApp::applicationDidEnterBackground() {
  engine::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
  engine::Director::sharedDirector()->pause();
  Global::sharedGlobal()->m_bWasInBackground = true;
}

void GameApp::applicationWillEnterForeground() {
  if (playerswitches::isOn(playerswitches::kMusic)) engine::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
  engine::Director::sharedDirector()->resume();
  // Connected again as the loading scene does it; the peer-connected hook
  // then checks the server status, since the game was in the background.
  Global* global = Global::sharedGlobal();
  // A path list of at most one entry means configSearchPath has not filled it yet, so there is no
  // launched game to reconnect.
  if (global->m_pDirectoryProxy || engine::FileUtils::sharedFileUtils()->getSearchPaths().size() <= 1) return;
  const std::string address = m_settings.directoryServer ? m_settings.directoryServer() : getDirectoryServer();
  connectEndpoint(global->network(), "Directory", address, "");
}
