#include "Global.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ActivityService.h"
#include "AndroidInterface.h"
#include "ApCounter.h"
#include "AreaLinks.h"
#include "ConfigTexts.h"
#include "DerivedIndexes.h"
#include "InterDataCarrier.h"
#include "LayoutDocuments.h"
#include "LoadingScreenService.h"
#include "Navigator.h"
#include "NetTick.h"
#include "PreloadList.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "CGamePlay.h"
#include "CredentialStore.h"
#include "CVersion.h"
#include "HubService.h"
#include "HintBox.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetworkHooks.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "ObjectRules.h"
#include "PlayerSwitches.h"
#include "SceneState.h"
#include "SocialService.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "director/View.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "platform/Application.h"
#include "scheduler/Scheduler.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture2D.h"

namespace {

Global* g_installed = nullptr;
Global* g_built = nullptr;  // the instance built on first use
std::thread::id g_gameThread;

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

const char* const kFilm = "iphone/video/quillora.mp4";

}  // namespace

Global::Global(NetworkManager& network) : m_network(network) {
  g_gameThread = std::this_thread::get_id();
  // The tables' texts are GBK in the files and UTF-8 in the game: the C
  // library's converter does it, unless a converter is installed already.
  if (!tables::iconv_open_) tables::UseSystemIconv();
  dictionary = [](int id) { return dictionaryText(id); };
  configuration = [this](int id) { return m_tables.configText(id); };
  installSoundFunctions();
  initNetMask();
  m_pSceneState = SceneState::create();
  m_pSceneState->retain();
  m_pCredentials = std::make_unique<FileCredentialStore>(FileCredentialStore::defaultPath());
  loadUserLoadData();
  // Funnel reports raised on the table and update threads wait here for the
  // game thread's next frame, as do the table thread's progress and tables.
  engine::Director::sharedDirector()->getScheduler()->schedule(
      [this](float) {
        flushPendingReports();
        pollTableLoad();
      },
      m_pSceneState, "funnel", 0, static_cast<unsigned>(-1), 0, false);
  tableProgress = [](float value) { loadingScreenService().setLoadProgress(value); };
  tableFailure = [](const std::string& message) { loadingScreenService().showTableFailure(message); };
  m_pNetTick = new NetTick(*this, m_loaders);
}

Global::~Global() {
  m_pNetworkHooks.reset();
  m_pServerProxy.reset();
  m_pDirectoryProxy.reset();
  m_pResourceProxy.reset();
  engine::Director::sharedDirector()->getScheduler()->unscheduleAllForTarget(m_pSceneState);
  // The table thread may still add loaders; both end before their targets.
  m_tableThread.reset();
  m_loaders.joinAll();
  m_pNetTick->release();
  if (m_pApCounter) m_pApCounter->release();
  if (g_installed == this) g_installed = nullptr;
  if (m_pNetDialog) m_pNetDialog->release();
  if (m_pWaitingLayer) m_pWaitingLayer->release();
  if (m_pMenuPanel) m_pMenuPanel->release();
  if (m_pFaceTexture) m_pFaceTexture->release();
  // The shared version object must not call back into this object.
  if (m_bInitDone) CVersion::GetSingletonPtr()->Configure(CVersion::Env());
  m_pSceneState->release();
}

MyServerProxy* Global::serverProxy() { return sharedGlobal()->m_pServerProxy.get(); }

Global* Global::sharedGlobal() {
  if (g_installed) return g_installed;
  // Built on first use and never destroyed: its destructor would run after
  // the engine's own process-wide objects are gone.
  static Global* built = [] {
    Global* g = new Global(NetworkManager::Instance());
    GameTables::install(&g->m_tables);
    GameState::install(&g->m_state);
    g_built = g;
    return g;
  }();
  return built;
}

void Global::setShared(Global* global) { g_installed = global; }

void Global::Init() {
  if (!m_bSdkReady || m_bInitDone) return;
  m_bInitDone = true;
  engine::Director* director = engine::Director::sharedDirector();
  engine::Size frame = director->getOpenGLView()->getFrameSize();
  engine::Size win = director->getWinSize();
  m_fFrameScaleX = frame.width / win.width;
  m_fFrameScaleY = frame.height / win.height;
  m_fBgScale = win.width / win.height > 1136.0f / 768.0f ? win.width / 1136.0f : win.height / 768.0f;
  srand48(static_cast<long>(engine::Clock::nowSeconds()));
  PreLoadTable();
  configureVersions();
  CVersion::GetSingletonPtr()->initVer();
  m_pWaitingLayer = NoTouchLayer_Image::create();
  m_pWaitingLayer->retain();
  m_pNetDialog = NoTouchLayer_Dialog::create();
  m_pNetDialog->retain();
  // The screens report a server's error code through this; a host or test
  // that set its own keeps it.
  if (!showErrorHint) showErrorHint = [](int code) { HintBox::show(errorString(code, true), false, false); };

  // Until the film has been seen once, the three switches start on. A
  // switch not stored reads as on already; only one stored off is set
  // (each set rewrites the defaults' file).
  if (!defaults().getBoolForKey("FirstLogin"))
    for (const char* key : playerswitches::kAll)
      if (!playerswitches::isOn(defaults(), key)) defaults().setBoolForKey(key, true);
  m_pFaceTexture = engine::TextureCache::sharedTextureCache()->addImage("Face/res.png");
  m_pFaceTexture->retain();
  engine::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Face/res.plist");

  if (!playerswitches::isOn(defaults(), playerswitches::kFilm)) {
    PrepareRunScene();
    return;
  }
  bool flag = false;
  if (!defaults().getBoolForKey("FirstLogin")) flag = !(configuration && std::atoi(configuration(5000).c_str()) == 1);
  AndroidInterface::getInstane()->playVideo(kFilm, flag);
  for (int i = 1; i <= 6; ++i) {
    std::string name = "CreateCharLayer/Loginlayer-" + std::to_string(i) + ".png";
    engine::TextureCache::sharedTextureCache()->addImage(name.c_str());
  }
}

void Global::configureVersions() {
  CVersion::Env env;
  env.tempDir = engine::FileUtils::sharedFileUtils()->getWritablePath() + "tempData/";
  env.readFile = [](const std::string& name, std::string& content) {
    return engine::FileUtils::sharedFileUtils()->readFile(name, &content);
  };
  env.wipeTempData = [dir = env.tempDir] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  };
  env.forgetFileLookups = [] { engine::FileUtils::sharedFileUtils()->purgeCachedEntries(); };
  // The search paths without those below the writable path: the package's
  // own copy of a version file, whatever "tempData" holds.
  env.readPackageFile = [](const std::string& name, std::string& content) {
    engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
    const std::string writable = files->getWritablePath();
    std::vector<std::string> bases;
    for (const std::string& path : files->getSearchPaths())
      bases.push_back(!path.empty() && path[0] == '/' ? path : files->getPackageRoot() + path);
    bases.push_back(files->getPackageRoot());
    for (std::string base : bases) {
      if (!base.empty() && base.back() != '/') base += '/';
      if (!writable.empty() && base.compare(0, writable.size(), writable) == 0) continue;
      if (files->isFileExist(base + name)) return files->readFile(base + name, &content);
    }
    return false;
  };
  // statBehavior hands a report from the update thread to the game thread.
  env.reportStep = [this](int step) { statBehavior(step); };
  env.log = [](const std::string& line) { engine::logMessage("%s", line.c_str()); };
  CVersion::GetSingletonPtr()->Configure(std::move(env));
}

void Global::PrepareRunScene() {
  engine::Director::sharedDirector()->runWithScene(navigator().scene(ScreenId::Logo));
  int status = AndroidInterface::getInstane()->getNetStats();
  engine::logMessage("network status %d", status);
  if (status == -1) {
    std::string message = dictionary ? dictionary(4130) : "";
    std::string title = dictionary ? dictionary(4120) : "";
    engine::showMessageBox(message.c_str(), title.c_str());
  }
  if (!m_pNetworkHooks) m_pNetworkHooks = std::make_unique<NetworkHooks>(*this);
  m_pNetworkHooks->registerHooks();
}

void Global::addLoadingLayer(engine::Node* node) {
  if (!node || !m_pWaitingLayer || m_pWaitingLayer->getParent()) return;
  node->addChild(m_pWaitingLayer, 10008, 100);
}

void Global::enterForegroundAndRefreshUI() {
  if (m_nScreenId == 1018 || m_nScreenId == 1027 || m_nScreenId == 1031 || m_nScreenId == 1033)
    engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
  hubService().refreshStatusBar();
}

void Global::HandleVideoPlayFinished() {
  if (!defaults().getBoolForKey("FirstLogin")) defaults().setBoolForKey("FirstLogin", true);
  PrepareRunScene();
}

void Global::HandleVideoSkipped() { defaults().setBoolForKey(playerswitches::kFilm, false); }

void Global::HandleEditTextFinished(const std::string& text, int code) {
  if (code != 0) return;
  socialService().setMailText(text);
}

void Global::HandlePageFinished() { loadingScreenService().showAnnouncementBackground(); }

void Global::HandleOnLowMemory() {
  int freeMemory = AndroidInterface::getInstane()->getAvailablMemory();
  int reserve = configuration ? std::atoi(configuration(11000).c_str()) : 0;
  if (freeMemory - reserve > 0) return;
  SpineAnimation::Dispose();
  engine::Director::sharedDirector()->purgeCachedData();
}

void Global::statBehavior(int step) {
  if (std::this_thread::get_id() != g_gameThread) {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    m_pendingSteps.push_back(step);
    m_reportsPending.store(true, std::memory_order_release);
    return;
  }
  sendFunnelReport(step);
}

void Global::flushPendingReports() {
  // Most frames nothing is queued: no lock then.
  if (!m_reportsPending.exchange(false, std::memory_order_acquire)) return;
  std::vector<int> steps;
  {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    steps.swap(m_pendingSteps);
  }
  for (int step : steps) sendFunnelReport(step);
}

void Global::sendFunnelReport(int step) {
  if (!configuration || std::atoi(configuration(4052).c_str()) != 1) return;
  if (step <= defaults().getIntegerForKey("StatBehavior", 0)) return;
  defaults().setIntegerForKey("StatBehavior", step);
  char number[32];
  std::snprintf(number, sizeof number, "  (%d)", step);
  if (m_pDirectoryProxy) m_pDirectoryProxy->SendMessage(m_strDeviceId + number);
}

void Global::statBehaviorEx(int, int) {}

float Global::getGlobalCharacterScaleFactor() {
  if (m_fCharacterScale <= 0) {
    float base = configuration ? static_cast<float>(std::atof(configuration(1010).c_str())) : 0;
    m_fCharacterScale = base * engine::Director::sharedDirector()->getWinSize().height / 768;
  }
  return m_fCharacterScale;
}

void Global::addDemoWatermark(engine::Scene* scene) {
  if (!scene) return;
  engine::Layer* layer = engine::Layer::create();
  engine::LabelTTF* label = engine::LabelTTF::create("DEMO", "", 80);
  label->setOpacity(160);
  label->setColor(engine::Color3B(255, 65, 54));
  engine::Size size = scene->getContentSize();
  label->setPosition(engine::Point(size.width / 2, size.height / 2));
  layer->addChild(label);
  scene->addChild(layer, 99999);
}

void Global::Log2Server(const std::string& name, const std::string& action) {
  if (m_pServerProxy) m_pServerProxy->SaveLog(name + "," + action);
}

void Global::shareResultHandle(int result) {
  if (result != 1 || !m_pServerProxy) return;
  m_pServerProxy->ShareBLog(
      0,
      [this](const DataContract::ErrorCodes& error) {
        if (error != DataContract::ERR_OK) {
          if (showErrorHint) showErrorHint(error);
          return;
        }
        const int level = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level());
        if (level < std::atoi(configuration(4026).c_str()) || !m_pServerProxy) return;
        m_pServerProxy->GetTodayQuonTask(-1,
                                         [this](const DataContract::TaskListMsg& reply) {
                                           if (reply.error() != DataContract::ERR_OK) {
                                             if (showErrorHint) showErrorHint(reply.error());
                                             return;
                                           }
                                           ActivityService& activities = activityService();
                                           if (!activities.taskListOpen()) return;
                                           CGamePlay* play = CGamePlay::getInstance();
                                           play->m_tasks.assign(reply.tasks().begin(), reply.tasks().end());
                                           activities.reloadTaskList(reply);
                                         },
                                         {});
      },
      {});
}

namespace {

bool readGameFile(const std::string& name, std::string* bytes) {
  return engine::FileUtils::sharedFileUtils()->readFile(name, bytes);
}

// The table of `T`'s file; its bytes go into `bytesOut` when it was built
// without an error.
template <class T>
std::unique_ptr<T> loadGameTable(TablesInUse& bytesOut) {
  std::string bytes;
  if (!readGameFile(T::Filename(), &bytes)) return std::make_unique<T>(nullptr, 0u);
  auto table = std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
  if (!bytes.empty() && table->errorText.empty()) bytesOut[T::Filename()] = std::move(bytes);
  return table;
}

// The table `held` when it is still the one built at start-up (`built`),
// else one built again from `bytes`.
template <class T>
std::unique_ptr<T> startTable(std::unique_ptr<T>& held, const void* built, const std::string& bytes) {
  if (held && held.get() == built) return std::move(held);
  return std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
}

constexpr int kShadeOpacityConfig = 1037;
constexpr int kTablesLoadedStep = 400;
constexpr int kTableLoadingStatus = 2;

}  // namespace

void Global::PreLoadTable() {
  auto bytes = std::make_shared<TablesInUse>();
  m_pConfigTable = loadGameTable<tables::ConfigTable>(*bytes);
  m_pDictionaryTable = loadGameTable<tables::DictionaryTable>(*bytes);
  // Once the table thread has its copy of the bytes, they and the tables
  // built from them stay as it was given them: the set it publishes names
  // its unchanged files against those bytes.
  if (!m_tableThread) {
    m_startTables.bytes = std::move(bytes);
    m_startTables.built = {{tables::ConfigTable::Filename(), m_pConfigTable.get()},
                           {tables::DictionaryTable::Filename(), m_pDictionaryTable.get()}};
  }
  // The table thread loads both again and stops the start when they are
  // broken; here the log says so early.
  for (const std::string* error : {&m_pConfigTable->errorText, &m_pDictionaryTable->errorText})
    if (!error->empty()) engine::logMessage("start-up table: %s", error->c_str());
  // The toolkit's texts come from the game's own dictionary (a test's
  // Global leaves the test's lookup in place). Looked up anew on each call,
  // so the table load's replacement is seen.
  if (this == g_built)
    setDictionaryLookup([this](int id) {
      const auto* row = findRow(m_pDictionaryTable, id);
      return row ? row->Text : std::string();
    });
}

void Global::FreePreTable() {
  m_pConfigTable.reset();
  m_pDictionaryTable.reset();
}

int Global::CreateLoadTablesThread() {
  if (m_tableThread) return -1;
  loadingScreenService().setLoadStatus(kTableLoadingStatus);
  m_preloadTargets.reset(
      new PreloadTargets{m_loaders, LayoutDocumentCache::shared(), SpineAnimation::sAtlasFileCache,
                         SpineAnimation::sSkeletonFileCache, readGameFile, [](const std::string& name) {
                           // The texture cache takes asynchronous requests from any thread.
                           engine::TextureCache::sharedTextureCache()->addImageAsync(name.c_str(), nullptr, nullptr);
                         }});
  m_tableThread = std::make_unique<TableThread>();
  TableThread::Options options;
  options.read = readGameFile;
  options.preload = m_preloadTargets.get();
  options.inUse = m_startTables.bytes;
  // Progress 1 is the game thread's, once the set is published.
  options.progress = [this](float value) {
    if (value >= 1) return;
    std::lock_guard<std::mutex> lock(m_progressMutex);
    m_progressQueue.push_back(value);
  };
  m_tableThread->start(std::move(options));
  return 0;
}

bool Global::tableThreadDone() const { return m_tableThread && m_tableThread->done(); }

void Global::pollTableLoad() {
  if (!m_tableThread || m_tablesTaken) return;
  const auto showProgress = [this] {
    std::vector<float> progress;
    {
      std::lock_guard<std::mutex> lock(m_progressMutex);
      progress.swap(m_progressQueue);
    }
    for (float value : progress)
      if (tableProgress) tableProgress(value);
  };
  showProgress();
  std::unique_ptr<LoadedTables> loaded = m_tableThread->take();
  if (!loaded) return;
  // The thread has ended: what it reported after the look above comes
  // first, and no frame needs to look again.
  m_tablesTaken = true;
  showProgress();
  for (const std::string& file : loaded->missing)
    engine::logMessage("table %s is missing; it stays empty", file.c_str());
  if (!loaded->failures.empty()) {
    // An empty table in place of a broken one would leave screens waiting
    // for rows that never come; the tables in hand stay and the start stops.
    for (const TableLoadFailure& f : loaded->failures)
      engine::logMessage("table %s cannot be used: %s", f.file.c_str(), f.reason.c_str());
    if (tableFailure) tableFailure(DescribeTableFailures(loaded->failures));
    return;
  }
  keepStartTables(*loaded);
  publishTables(*loaded);
  if (tableProgress) tableProgress(1);
  statBehavior(kTablesLoadedStep);
  m_nShadeOpacity = std::atoi(m_tables.configText(kShadeOpacityConfig).c_str());
}

void Global::keepStartTables(LoadedTables& loaded) {
  const StartTables& given = m_startTables;
  for (const std::string& file : loaded.unchanged) {
    if (!given.bytes) break;
    const auto bytes = given.bytes->find(file);
    const auto built = given.built.find(file);
    if (bytes == given.bytes->end() || built == given.built.end()) continue;
    if (file == tables::ConfigTable::Filename())
      loaded.m_pConfigTable = startTable(m_pConfigTable, built->second, bytes->second);
    else if (file == tables::DictionaryTable::Filename())
      loaded.m_pDictionaryTable = startTable(m_pDictionaryTable, built->second, bytes->second);
  }
  m_startTables = StartTables();
}

void Global::publishTables(LoadedTables& loaded) {
  afterLoadTables(loaded, *this);
  // Each old table goes as its slot takes the new one, on the game thread.
#define GAME_TABLE_PUBLISH(T) m_p##T = std::move(loaded.m_p##T);
  GAME_TABLE_LIST(GAME_TABLE_PUBLISH)
#undef GAME_TABLE_PUBLISH
  loadPetTeamSkill(m_tables, m_state);
}

void Global::loadEffectAsync() {
  Global* g = sharedGlobal();
  if (!g->m_pEffectFileTable) return;
  for (const auto& [id, row] : g->m_pEffectFileTable->records)
    engine::TextureCache::sharedTextureCache()->addImage(row->FileName.c_str());
}

float Global::getSkillDelay(const std::string& character, const std::string& action) const {
  auto it = m_mapSkillDelay.find(character + action);
  return it == m_mapSkillDelay.end() ? 0.0f : static_cast<float>(it->second) / 1000;
}

ApCounter& Global::apCounter() {
  if (!m_pApCounter) m_pApCounter = new ApCounter(*this);
  return *m_pApCounter;
}

void Global::startCountAp() { apCounter().startUpdateAp(); }

void Global::stopCountAp() { apCounter().stopUpdateAp(); }

namespace {
constexpr const char* kSteriousTimer = "SteriousEvent";
constexpr int kSteriousCue = 525;
// The shop hub's tag on the running scene.
constexpr int kShopHubTag = 104;
}  // namespace

void Global::setTimerSteriousEvent(int64_t seconds) {
  if (seconds <= 0) return;
  m_network.ClearTimedEvent(kSteriousTimer);
  m_network.RegisterTimedEvent(
      std::chrono::seconds(seconds),
      [] {
        gameCues().PushCue(false, kSteriousCue, 1, -1, false);
        if (Global* global = Global::sharedGlobal()) global->refreshTimerPetCueUI();
      },
      kSteriousTimer);
}

void Global::refreshTimerPetCueUI() {
  gameCues().RefreshBuildMenu();
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (engine::Node* hub = running ? running->getChildByTag(kShopHubTag) : nullptr) areaLinks().refreshShopHubMark(hub);
}

void backKeyClick() {
  if (areaLinks().guide()->isNewUserGuide()) return;
  engine::Director* director = engine::Director::sharedDirector();
  if (director->getSceneCount() > 1)
    director->popScene();
  else
    director->replaceScene(navigator().scene(ScreenId::Hub));
}
