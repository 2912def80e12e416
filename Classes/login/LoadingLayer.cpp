/*
 * Drives the start of the game as a state machine without a loop of its own: each frame
 * LoadingLayer::update reads the scene-state number kept in Global and starts the step that
 * belongs to it. A step that sends a request moves the number to a waiting value first, and the
 * reply handler or the logo layer moves it on. The version reply fills CVersion and the server
 * list fills Global and the resource manager, so both must be in before the update step runs. A
 * step that cannot go on either unschedules update or leaves the number at a value with no case.
 */
#include "LoadingLayer.h"

#include <cstdlib>
#include <string>

#include "AndroidInterface.h"
#include "AreaLinks.h"
#include "CLogoLayer.h"
#include "CVersion.h"
#include "ChaiScriptEngine.h"
#include "Dialog.h"
#include "DirectoryProbe.h"
#include "Global.h"
#include "HintBox.h"
#include "LoginBgLayer.h"
#include "LoginScreens.h"
#include "MyDirectoryProxy.h"
#include "Navigator.h"
#include "NetworkHooks.h"
#include "NetworkManager.h"
#include "ResourceManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "Script.h"
#include "TableLoad.h"
#include "Session.h"
#include "Sound.h"
#include "SystemAnnouncementLayer.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "script/ScriptEngine.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

// Funnel steps of the start.
constexpr int kVersionStep = 20;
constexpr int kUniqueNumberStep = 30;
constexpr int kServerListStep = 40;
// One pass through startUpdate reports this step or kUpdateStep, not both. Neither is sent when
// showAnnouncement goes straight to the tables or when UpdateMd5List returns false.
constexpr int kNoUpdateStep = 50;
constexpr int kUpdateStep = 60;

// The resource update's seams that start-up leaves unset are filled here,
// before the process-wide manager is first used: a host or test that set
// one keeps its own.
ResourceManager& resourceManager() {
  static bool configured = false;
  if (!configured) {
    configured = true;
    // Bound by reference, so the assignments below land in the shared setup and not in a copy.
    ResourceManager::Setup& setup = ResourceManager::DefaultSetup();
    if (setup.writablePath.empty()) setup.writablePath = engine::FileUtils::sharedFileUtils()->getWritablePath();
    ResourceManager::Hooks& hooks = setup.hooks;
    if (!hooks.getNetStats) hooks.getNetStats = [] { return AndroidInterface::getInstane()->getNetStats(); };
    // Global is looked up at each call instead of being captured, so a Global put in place later
    // by setShared is the one that gets the step.
    if (!hooks.statBehavior) hooks.statBehavior = [](int step) { Global::sharedGlobal()->statBehavior(step); };
    // The Global in force when the update runs (its thread only stores an
    // atomic there).
    if (!hooks.setReplyTimeout)
      hooks.setReplyTimeout = [](std::uint32_t ms) { Global::sharedGlobal()->network().ReplyTimeout = ms; };
    if (!hooks.purgeFileCache)
      hooks.purgeFileCache = [] { engine::FileUtils::sharedFileUtils()->purgeCachedEntries(); };
    // The line is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    if (!hooks.log) hooks.log = [](const std::string& line) { engine::logMessage("%s", line.c_str()); };
  }
  return ResourceManager::instance();
}

}  // namespace

// The size is fixed in the header: a longer list does not compile, while a shorter one would leave
// null entries that the destructor hands to the cache.
const char* const LoadingLayerScene::kPurgedPictures[24] = {
    "CreateCharLayer/BtnCreateChar1.png", "CreateCharLayer/BtnCreateChar2.png", "CreateCharLayer/CharFrame1.png",
    "CreateCharLayer/CharFrame2.png",     "CreateCharLayer/DescBG.png",         "CreateCharLayer/EditBG.png",
    "CreateCharLayer/Loginlayer-1.png",   "CreateCharLayer/Loginlayer-2.png",   "CreateCharLayer/Loginlayer-3.png",
    "CreateCharLayer/Loginlayer-4.png",   "CreateCharLayer/Loginlayer-5.png",   "CreateCharLayer/Loginlayer-6.png",
    "CreateCharLayer/nanmo.png",          "CreateCharLayer/nanren.png",         "CreateCharLayer/nanxian.png",
    "CreateCharLayer/nvmo.png",           "CreateCharLayer/nvren.png",          "CreateCharLayer/nvxian.png",
    "CreateCharLayer/y-nanmo.png",        "CreateCharLayer/y-nanren.png",       "CreateCharLayer/y-nanxian.png",
    "CreateCharLayer/y-nvmo.png",         "CreateCharLayer/y-nvren.png",        "CreateCharLayer/y-nvxian.png",
};

// Returns null when init fails. On success the caller gets an autoreleased object and has to run
// it or otherwise retain it to keep it.
LoadingLayerScene* LoadingLayerScene::create() {
  auto* scene = new LoadingLayerScene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

LoadingLayerScene::~LoadingLayerScene() {
  engine::TextureCache* cache = engine::TextureCache::sharedTextureCache();
  for (const char* picture : kPurgedPictures) cache->removeTextureForKey(picture);
}

// The screen number is written even when no scene runs and null is returned. The old screen has to
// go before the caller adds its own, because both use tag 2 and a later lookup by tag could find
// the wrong one.
engine::Scene* clearScreenSlot(int screenId, bool dropLogo) {
  Global::sharedGlobal()->m_nScreenId = screenId;
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running) return nullptr;
  running->removeChildByTag(2);
  if (dropLogo) running->removeChildByTag(1);
  return running;
}

engine::Scene* LoadingLayer::scene() {
  Global* g = Global::sharedGlobal();
  g->m_nScreenId = kScreenId;
  LoadingLayerScene* scene = LoadingLayerScene::create();
  // The z orders put the background behind the logo layer and the screen in front of both. Tag 2
  // is the slot that clearScreenSlot empties, so the two must agree.
  scene->addChild(LoginBgLayer::create(), -1, 0);
  scene->addChild(CLogoLayer::create(), 0, CLogoLayer::kSceneTag);
  scene->addChild(LoadingLayer::create(), 1, 2);
  // Every way back here ends the session.
  g->onLogout();
  return scene;
}

LoadingLayer* LoadingLayer::create() {
  auto* layer = new LoadingLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LoadingLayer::init() {
  if (!engine::Layer::init()) return false;
  // Puts back whatever number an earlier pass left, so the first update begins with the music and
  // the directory connection.
  setState(SceneState::kIdle);
  scheduleUpdate();
  GuideService* guide = areaLinks().guide();
  // A guide still current when the game returns to this scene is ended; with id -1 there is
  // nothing to end.
  if (guide->getCurGuideId() != -1) guide->GuideEnd();
  return true;
}

// When init calls this, the layer has no parent yet, so the scene handed over is whichever one
// runs at that moment and not necessarily the layer's own.
void LoadingLayer::setState(int state) {
  Global::sharedGlobal()->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

// Starts at most one step per call. A number set inside a step is acted on in a later frame: with
// a unique number already stored, kVersionReceived only sets kAskServerList, and the list is
// requested on the next update.
void LoadingLayer::update(float) {
  Global* g = Global::sharedGlobal();
  switch (g->m_pSceneState->getCurSceneState()) {
    case SceneState::kIdle: {
      playBgMusic(kMusicTrack, true);
      // Has to come before the connect call. Set afterwards, it would overwrite the connected
      // state that the hook may already have written, and askVersion would not run.
      setState(SceneState::kDirectoryRequested);
      // The peer-connected hook sets 2 inside the call.
      const std::string address = g->directoryServer ? g->directoryServer() : getDirectoryServer();
      connectEndpoint(g->network(), "Directory", address, "");
      return;
    }
    case SceneState::kDirectoryConnected: askVersion(); return;
    case SceneState::kVersionReceived: askUniqueNumber(); return;
    case SceneState::kAskServerList: askServerList(); return;
    case SceneState::kServerListReceived: showAnnouncement(); return;
    case SceneState::kStartResourceUpdate: startUpdate(); return;
    case SceneState::kLoadTables: loadTables(); return;
    case SceneState::kTablesLoaded: runMainScript(); return;
    case SceneState::kOpenLoginScreen:
    case SceneState::kOpenLoginScreenAccount:
      // Takes this layer's place at tag 2, which ends this update.
      navigator().scene(ScreenId::LoginOK);
      // Nothing of the layer may be used after the navigator call, since leaving tag 2 can drop
      // its last reference.
      return;
    default: return;
  }
}

// The outputs must be other strings than text, because game is written while text is still needed
// for the resource part. Only the first ";" cuts: "1.0.1;2;3" gives "1.0.1" and "2;3".
void LoadingLayer::splitVersion(const std::string& text, std::string& game, std::string& resource) {
  const std::size_t cut = text.find(';');
  game = text.substr(0, cut);
  // The test for npos is needed because npos + 1 wraps to 0, which would copy the whole text into
  // the resource version.
  resource = cut == std::string::npos ? std::string() : text.substr(cut + 1);
}

void LoadingLayer::askVersion() {
  Global* g = Global::sharedGlobal();
  // Set before the request, so the next frame does not ask again and a reply that arrives inside
  // the call is not overwritten.
  setState(SceneState::kWaitingVersion);
  if (!g->m_pDirectoryProxy) return;
  g->m_pDirectoryProxy->GetVersion(
      CVersion::GetSingletonPtr()->m_Version,
      engine::ifInScene(this, [](LoadingLayer* self, const std::string& text) { self->onVersion(text); }), {});
}

void LoadingLayer::onVersion(const std::string& text) {
  Global* g = Global::sharedGlobal();
  setState(SceneState::kVersionReceived);
  CVersion* version = CVersion::GetSingletonPtr();
  splitVersion(text, version->m_RVersion, version->m_RResVer);
  // A reply such as "1.0.1;0" ends the start with a notice. A reply without ";" leaves the
  // resource version empty, which does not match here, and the start goes on.
  if (version->m_RResVer == "0") {
    const std::string message = g->dictionary ? g->dictionary(kNewVersionText) : std::string();
    Dialog* dialog = Dialog::createWithParams(Dialog::DT_NOTICE, message.c_str(), nullptr, nullptr, engine::Size(0, 0),
                                              nullptr, Dialog::kDefaultPriority);
    if (dialog) {
      addChild(dialog, kDialogZOrder);
      // With link id -1 the confirm button keeps the pictures and action the dialog gave it.
      // Otherwise each picture is swapped only if its file loads, and the action is replaced even
      // when the button is no sprite item.
      if (getNewVersionLinkId() != -1 && dialog->m_pConfirmBtn) {
        if (auto* button = dynamic_cast<engine::MenuItemSprite*>(dialog->m_pConfirmBtn)) {
          if (engine::Sprite* normal = engine::Sprite::create("CommonRes/update_normal.png"))
            button->setNormalImage(normal);
          if (engine::Sprite* selected = engine::Sprite::create("CommonRes/update_selected.png"))
            button->setSelectedImage(selected);
        }
        // A callback, not a target: the button would retain its own dialog.
        dialog->m_pConfirmBtn->setTarget(nullptr, nullptr);
        // The capture is a plain pointer that holds no reference, so the callback must not run
        // once the dialog is freed.
        dialog->m_pConfirmBtn->setCallback([dialog](engine::Object* sender) { dialog->onuUpdateVersion(sender); });
      }
    }
    // The start goes no further.
    unscheduleUpdate();
  }
  // Sent for a refused version as well, since the notice branch also ends here.
  g->statBehavior(kVersionStep);
}

void LoadingLayer::askUniqueNumber() {
  Global* g = Global::sharedGlobal();
  // The number is requested only for login style 0 with none stored and a directory proxy at hand;
  // in the other cases the step is skipped.
  if (g->m_nLoginStyle != 0 || !g->m_strUniqueNumber.empty() || !g->m_pDirectoryProxy) {
    setState(SceneState::kAskServerList);
    return;
  }
  setState(SceneState::kWaitingUniqueNumber);
  g->m_pDirectoryProxy->GetUniqueNumber(0,
                                        engine::ifInScene(this,
                                                          [](LoadingLayer* self, const uint64_t& number) {
                                                            Global* global = Global::sharedGlobal();
                                                            // Kept as decimal text. Even the number 0 becomes
                                                            // the non-empty "0", so a later pass finds it stored
                                                            // and does not ask again.
                                                            global->m_strUniqueNumber = std::to_string(number);
                                                            self->setState(SceneState::kAskServerList);
                                                            global->statBehavior(kUniqueNumberStep);
                                                          }),
                                        {});
}

void LoadingLayer::askServerList() {
  Global* g = Global::sharedGlobal();
  setState(SceneState::kWaiting);
  if (!g->m_pDirectoryProxy) return;
  g->m_pDirectoryProxy->GetServerList(CVersion::GetSingletonPtr()->m_Version,
                                      engine::ifInScene(this,
                                                        [](LoadingLayer* self, const ServerList& list) {
                                                          Global::sharedGlobal()->statBehavior(kServerListStep);
                                                          takeServerList(list, &lrand48);
                                                          // Moved on only after the list has been taken, so
                                                          // the announcement and update steps find the
                                                          // addresses it brought.
                                                          self->setState(SceneState::kServerListReceived);
                                                        }),
                                      {});
}

// Sorts the two named entries out of the list, then settles the default server: a remembered name
// comes first, then a random recommended server, then the first one listed.
void LoadingLayer::takeServerList(const ServerList& list, long (*random)()) {
  Global* g = Global::sharedGlobal();
  ServerList servers;
  for (const ServerList::ServerInfo& entry : list.servers()) {
    // A list without one of these two entries leaves the address from an earlier list in place.
    if (entry.name() == "Resource")
      resourceManager().m_strResServerUrl = entry.address();
    else if (entry.name() == "Announcement")
      g->m_strAnnounceUrl = entry.address();
    else
      *servers.add_servers() = entry;
  }
  g->m_serverList = servers;
  // Cleared before the search, so a remembered server that is no longer listed ends with an empty
  // address instead of a stale one.
  g->m_strServerAddr.clear();
  if (!g->m_strServerName.empty()) {
    for (const ServerList::ServerInfo& s : servers.servers()) {
      // The first server of the remembered name wins whatever its state, so a later recommended
      // entry with the same name is passed over.
      if (s.name() != g->m_strServerName) continue;
      g->setServerNameAddr(s.name(), s.address(), s.serverid());
      return;
    }
    return;  // remembered but gone: the enter-game screen opens the list
  }
  if (servers.servers_size() == 0) return;
  const ServerList::ServerInfo* chosen = &servers.servers(0);
  // Holds pointers into the local list, which must not be changed until the choice has been made.
  std::vector<const ServerList::ServerInfo*> recommended;
  for (const ServerList::ServerInfo& s : servers.servers())
    if (s.state() == SS_RECOMMEND) recommended.push_back(&s);
  // The check for an empty vector also keeps the modulo from dividing by zero. With B and C
  // recommended, a random value of 7 gives 7 % 2 = 1 and so picks C; with one recommended server
  // the index is 0 for every value.
  if (!recommended.empty()) chosen = recommended[static_cast<std::size_t>(random()) % recommended.size()];
  g->setServerNameAddr(chosen->name(), chosen->address(), chosen->serverid());
}

void LoadingLayer::showAnnouncement() {
  CLogoLayer* logo = CLogoLayer::running();
  if (logo) logo->onMenuSystemAnnouncement(nullptr);
  setState(SceneState::kWaiting);
  // A refused game version skips the short way, so it is startUpdate that repairs or reports it.
  if (CVersion::GetSingletonPtr()->CheckGameVersion() && !resourceManager().CheckUpdate()) {
    // The tables now load behind the open announcement, and runMainScript waits for it to close.
    // The flag is cleared so that closing it does not send the start back to the update step.
    if (SystemAnnouncementLayer* panel = logo ? logo->announcement() : nullptr) panel->m_bContinue = false;
    setState(SceneState::kLoadTables);
  }
  // Otherwise closing the announcement sets 9.
}

void LoadingLayer::startUpdate() {
  Global* g = Global::sharedGlobal();
  CVersion* version = CVersion::GetSingletonPtr();
  // A written version that this server refuses while it accepts the
  // package's is given up rather than stop every start.
  if (!version->CheckGameVersion() && !version->RepairRefusedGameVersion()) {
    unscheduleUpdate();
    HintBox::show(kNewVersionText, HintBox::kTextRed, false, false);
    return;
  }
  ResourceManager& manager = resourceManager();
  // A failed run reports before its thread ends; a retry asked for in
  // between waits for the next frame rather than find the lists in use.
  if (manager.IsUpdating()) return;
  if (!manager.CheckUpdate()) {
    g->statBehavior(kNoUpdateStep);
    setState(SceneState::kLoadTables);
    return;
  }
  manager.CreateTempDirectory();
  // Without a new list the start goes on with the files in hand instead of stopping.
  if (!manager.UpdateMd5List()) {
    setState(SceneState::kLoadTables);
    return;
  }
  g->statBehavior(kUpdateStep);
  CLogoLayer* logo = CLogoLayer::running();
  if (logo) logo->SetProgressStatus(CLogoLayer::kUpdating);
  // Set before the update starts, so that its reports have a receiver from the beginning.
  manager.setDelegate(logo);
  manager.StartUpdateAll();
  setState(SceneState::kWaiting);
  // The update may replace table files, so loadTables must not take its short way to
  // kTablesLoaded.
  g->m_bNeedLoadTables = true;
}

void LoadingLayer::loadTables() {
  Global* g = Global::sharedGlobal();
  // The flag is down when no load has been asked for since the last one, and the tables in memory
  // are used again.
  if (!g->m_bNeedLoadTables) {
    setState(SceneState::kTablesLoaded);
    return;
  }
  g->m_bNeedLoadTables = false;
  // The table thread runs once per process: a second request (after an
  // update on a later pass) would never report, so the tables in hand stay.
  if (g->CreateLoadTablesThread() != 0) {
    engine::logMessage("loading: the tables were loaded before; keeping them");
    setState(SceneState::kTablesLoaded);
    return;
  }
  // The logo layer sets kTablesLoaded once its bar for the tables is full.
  setState(SceneState::kWaiting);
}

void LoadingLayer::runMainScript() {
  // Leaves the number at kTablesLoaded, so this is tried again each frame until the announcement
  // has closed. It has to stay ahead of the other steps, or they would be repeated every frame.
  if (SystemAnnouncementLayer::s_bShow) return;
  Global* g = Global::sharedGlobal();
  areaLinks().guide()->GuideFunInit();
  std::string text;
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  const std::string path = files->fullPathForFilename("main.chai");
  if (!files->readFile(path, &text)) engine::logMessage("loading: main.chai cannot be read");
  Script& script = Script::Instance();
  // Popping before pushing keeps repeated starts from adding one more state each time.
  script.PopState();
  script.PushState();
  // Only this outcome fails the start; any other result of the script lets it continue to the
  // login screen.
  if (script.Run(text) == ScriptOutcome::kStopped) {
    // A script that would hold the game (or the memory) for ever is data
    // that cannot be used: the start stops with the damaged-data message.
    setState(SceneState::kWaiting);
    if (g->tableFailure) g->tableFailure(DescribeTableFailures({{"main.chai", script.LastFailure()}}));
    return;
  }
  // Reached only when the script was not stopped, so a failed start leaves the script engine as it
  // was.
  engine::ScriptEngineManager::sharedManager()->setScriptEngine(new ChaiScriptEngine());
  // Login style 2 is stored by no flow; it opens the screen as style 0.
  setState(g->m_nLoginStyle == 1 ? SceneState::kOpenLoginScreenAccount : SceneState::kOpenLoginScreen);
}
