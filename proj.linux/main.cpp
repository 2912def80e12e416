// Desktop host of the game library: `make run`. It starts the library the
// way the Android side does (the renderer's first init with the device
// frame, which creates GameApp; the channel SDK's initialisation report,
// which runs Global::Init; having no film player, the film's end at once)
// and then renders frames at 60 per second, playing the main road so far
// against the loopback server (devserver, on a thread of its own) and a
// loopback HTTP server with one newer resource version: logos, the loading
// scene's states, the announcement, the resource update (a later run finds
// it done), the tables, the enter-game screen, the channel login through a
// fake channel SDK (the desktop has no Java side; the SDK's login screen
// answers at once with the desktop player's session), character creation on
// a fresh device (no login stored in the user data yet: the loopback
// server's account has no character), the hand-over to the hub and three
// seconds on the hub (its entry calls, the sign-in check, its animations),
// the player idle, then the first battle: stage 101 of dungeon 1 through
// the battle loading screen, the battle and its victory display to the
// result screen, whose close button leads to the world map; then the
// campaign through its screens: dungeon 2's flag, its stage list, the stage
// panel of stage 201 and its first challenge button, the fight, the result
// (with the level-up panel the award brings) and back to the world map,
// where dungeon 2 reopens with the stage the win unlocked. Where the road
// needs the player, the host acts (it closes the announcement once its close
// button shows, taps the enter button, creates the character with the random
// name the screen rolled, starts the first stage fight a stage button would
// start, taps the flag, the stage row and the challenge button once they
// take taps, touches the level-up panel, closes the result screens once
// their button shows). It prints the scene-state, screen and scene trace as
// it goes and ends with one line saying where the road ended. The engine's
// log goes to standard error as ever; a picture, bitmap font or sound of the
// package it could not read on the way is named on a last line.
//
// The package is the source tree's Resources/ with the build's generated
// pictures (<build>/Resources) searched after each of its entries; the user
// data (user defaults, downloads) is a folder of the build, kept between
// runs like an installed app's. Exits 0 when the road reached its end with
// every package file it loaded found, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AndroidInterface.h"
#include "CGamePlay.h"
#include "CLogoLayer.h"
#include "CVersion.h"
#include "ConfigurableNode.h"
#include "DevServerThread.h"
#include "GameApp.h"
#include "GameJni.h"
#include "Global.h"
#include "HttpUpdateServer.h"
#include "FightResultLayer.h"
#include "LevelUpLayer.h"
#include "LoginScreens.h"
#include "MapLayer.h"
#include "MissingFiles.h"
#include "NetworkManager.h"
#include "PrepareFightLayer.h"
#include "ResourceManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "StageLayer.h"
#include "StageRecords.h"
#include "SystemAnnouncementLayer.h"
#include "UpdateDemo.h"
#include "WorldMapScene.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "director/View.h"
#include "menu/MenuItem.h"
#include "platform/JavaRenderer.h"
#include "text/Label.h"

namespace {

engine::Scene* running() { return engine::Director::sharedDirector()->getRunningScene(); }

// The class of the running scene's child with `tag`, or "".
template <class T>
T* childAt(int tag) {
  engine::Scene* s = running();
  return s ? dynamic_cast<T*>(s->getChildByTag(tag)) : nullptr;
}

std::string describe(engine::Scene* scene) {
  if (!scene) return "none";
  if (dynamic_cast<LoadingLayerScene*>(scene)) return "loading scene";
  if (dynamic_cast<engine::TransitionScene*>(scene)) return "cross-fade";
  if (dynamic_cast<GameMainLayer*>(scene->getChildByTag(GameMainLayer::kLayerTag))) return "hub";
  if (dynamic_cast<WorldMapScene*>(scene)) return "world map";
  for (engine::Node* child : scene->getChildren()) {
    if (dynamic_cast<LogoLayer1*>(child)) return "logo 1";
    if (dynamic_cast<LogoLayer2*>(child)) return "logo 2";
  }
  return "a scene of " + std::to_string(scene->getChildrenCount()) + " children";
}

// One trace line per scene-state value stored, per change of the screen
// number or of the running scene, and per screen call.
class Trace {
public:
  explicit Trace(std::FILE* out) : m_out(out) {}
  void attach(Global& g) {
    g.m_pSceneState->onChange = [this](int state) { m_pendingStates.push_back(state); };
  }
  void step(const std::string& when) {
    Global* g = Global::sharedGlobal();
    for (int state : m_pendingStates) std::fprintf(m_out, "[%s] scene state %d\n", when.c_str(), state);
    m_pendingStates.clear();
    auto& calls = screenCalls();
    for (; m_calls < calls.size(); ++m_calls)
      std::fprintf(m_out, "[%s] screen call %s\n", when.c_str(), calls[m_calls].c_str());
    if (g->m_nScreenId != m_screen) std::fprintf(m_out, "[%s] screen %d\n", when.c_str(), m_screen = g->m_nScreenId);
    engine::Scene* scene = running();
    if (scene != m_scene) {
      m_scene = scene;
      std::fprintf(m_out, "[%s] running scene: %s\n", when.c_str(), describe(scene).c_str());
    }
    std::fflush(m_out);
  }

private:
  std::FILE* m_out;
  std::vector<int> m_pendingStates;
  size_t m_calls = 0;
  int m_screen = -1;
  engine::Scene* m_scene = nullptr;
};

// One leg of the road: what the player does each frame (may be empty) and
// when the leg is done.
struct Leg {
  const char* name;
  std::function<void()> act;
  std::function<bool()> done;
};

// The campaign's dungeon and stage the road fights through the screens:
// dungeon 2's first stage, which the loopback server's fixture has never
// seen played (its win opens stage 202 and reaches the first star prize).
constexpr int kCampaignDungeon = 2;

WorldMapScene* worldMap() { return dynamic_cast<WorldMapScene*>(running()); }

MapLayer* mapLayer(WorldMapScene* map) {
  return map ? dynamic_cast<MapLayer*>(map->getChildByTag(WorldMapScene::kMapTag)) : nullptr;
}

// The stage list of the open dungeon once its entrance has ended (its panel
// shows and nothing moves it): it takes taps then.
StageLayer* settledStageList() {
  WorldMapScene* map = worldMap();
  if (!map || map->getCurrentState() != WorldMapScene::kDungeonOpen) return nullptr;
  auto* list = dynamic_cast<StageLayer*>(map->getChildByTag(WorldMapScene::kStageListTag));
  if (!list || list->numberOfRunningActions() > 0 || !list->getTableView()) return nullptr;
  engine::Node* panel = list->getChildByTag(StageLayer::kPanelTag);
  return panel && panel->isVisible() ? list : nullptr;
}

// The row of stage index `index` in the list, or null.
engine::TableViewCell* stageRow(StageLayer* list, int index) {
  engine::TableView* table = list ? list->getTableView() : nullptr;
  engine::Node* container = table ? table->getContainer() : nullptr;
  if (!container) return nullptr;
  for (engine::Node* child : container->getChildren())
    if (auto* cell = dynamic_cast<engine::TableViewCell*>(child); cell && cell->getTag() == index) return cell;
  return nullptr;
}

// The result screen's close button once it shows; the level-up panel over
// it is touched away first.
void closeResultWhenDone(bool& closed) {
  FightResultLayer* result = childAt<FightResultLayer>(FightResultLayer::kTag);
  if (closed || !result) return;
  if (auto* panel = dynamic_cast<LevelUpLayer*>(result->getChildByTag(7))) {
    std::printf("[player] touches the level-up panel\n");
    panel->ccTouchEnded(nullptr, nullptr);
    return;
  }
  if (!result->continueItem() || !result->continueItem()->isVisible()) return;
  std::printf("[player] closes the result screen\n");
  result->onMenuGoMain(nullptr);
  closed = true;
}

}  // namespace

int main() {
  const MissingFiles missingFiles;
  std::filesystem::create_directories(GAME_DESKTOP_DATA_DIR);
  engine::FileUtils::configure(GAME_DESKTOP_PACKAGE_DIR, GAME_DESKTOP_DATA_DIR);
  Trace trace(stdout);
  Global* global = Global::sharedGlobal();  // over the process's network manager, as on the device
  trace.attach(*global);
  // Nothing is remembered of a login yet: the player has never entered a
  // server on this device.
  const bool freshDevice = global->m_strServerName.empty();

  // The resource server of the directory's "Resource" entry, with one newer
  // resource version than the package's, and the loopback game servers.
  DemoRelease release;
  release.files["iphone/whatsnew.txt"] = "Resource version 2, from the loopback update server.\n";
  httpserve::HttpUpdateServer updates;
  PublishRelease(updates, release);
  if (!updates.Start()) {
    std::printf("the update server did not start\n");
    return 1;
  }
  DevServer::Options options;
  options.scrambleKey = NetworkManager::Instance().ScrambleKey;
  options.world.version = release.gameVersion + ";" + release.toResource;
  options.world.resourceUrl = updates.BaseUrl();
  // The channel account of the desktop player; the loopback server forgets
  // everything between runs, so a device that has logged in before plays
  // the server's fixture hero, and a fresh one creates a character.
  const std::string channelUser = "desktop-player", channelSession = "desktop-session";
  options.world.channelSessions.emplace_back(channelUser, channelSession);
  if (freshDevice) options.world.withoutCharacter.push_back("channel:" + channelUser);
  DevServerThread server(options);
  std::printf("[host] devserver: directory %s, game %s; updates at %s\n", server.DirectoryEndpoint().c_str(),
              server.GameEndpoint().c_str(), updates.BaseUrl().c_str());
  global->directoryServer = [&server] { return server.DirectoryEndpoint(); };
  // The desktop is on a wired network: the update starts without asking, as
  // on Wi-Fi.
  ResourceManager::DefaultSetup().hooks.getNetStats = [] { return 1; };
  // The fake channel SDK: its login screen is passed at once, and the
  // report comes in the next frame, as the Java side's would.
  bool sdkLoginDue = false;
  SorviHelper::setFakeSdk([&sdkLoginDue](const std::string& call) {
    std::printf("[sdk] %s\n", call.c_str());
    if (call == "login") sdkLoginDue = true;
  });

  Java_com_zarn_engine_EngineRenderer_nativeInit(nullptr, nullptr, 1280, 720);
  // The package is split over two roots here: the source tree's assets and
  // the pictures the build writes. GameApp has just set the device's search
  // paths; the build's root joins them in the same order.
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  files->setSearchPaths(withPackageOverlay(files->getSearchPaths(), GAME_DESKTOP_PICTURES_DIR));
  const engine::Size design = engine::View::sharedOpenGLView()->getDesignResolutionSize();
  std::printf("[init] frame 1280x720, design %.2fx%.2f, %zu search paths\n", design.width, design.height,
              files->getSearchPaths().size());
  trace.step("init");
  Java_com_zarn_tamsu_InterfaceSorvisdk_nativeInitSuccess(nullptr, nullptr);
  trace.step("sdk");
  if (!running() && !engine::Director::sharedDirector()->getNextScene()) {
    std::printf("[film] no film player on the desktop: the film ends at once\n");
    Java_com_zarn_tamsu_tamsuVideoDelegate_nativePlayVideoFinish(nullptr, nullptr, JNI_FALSE);
  }

  bool announcementClosed = false, entered = false, created = false;
  // Frames of 1/60 s the player stays idle on the hub before the road ends.
  constexpr int kHubIdleFrames = 180;
  int hubFrames = 0;
  bool fought = false, closed = false;
  bool flagTapped = false, rowTapped = false, challenged = false, closedAgain = false;
  const std::vector<Leg> road = {
      {"logos", nullptr, [] { return dynamic_cast<LoadingLayerScene*>(running()) != nullptr; }},
      {"announcement",
       [&announcementClosed] {
         CLogoLayer* logo = childAt<CLogoLayer>(1);
         SystemAnnouncementLayer* panel = logo ? logo->announcement() : nullptr;
         if (panel && panel->bgVisible()) {
           std::printf("[player] closes the announcement\n");
           panel->onMenuClose(nullptr);
           announcementClosed = true;
         }
       },
       [&announcementClosed] { return announcementClosed; }},
      {"enter-game screen", nullptr, [] { return childAt<LoginOKLayer>(2) != nullptr; }},
      {"channel login",
       [&entered] {
         LoginOKLayer* screen = childAt<LoginOKLayer>(2);
         if (entered || !screen) return;
         std::printf("[player] taps the enter button\n");
         screen->onMenuEnterGame(nullptr);
         entered = true;
       },
       [] {
         const int state = Global::sharedGlobal()->m_pSceneState->getCurSceneState();
         return state == SceneState::kNoCharacter || state == SceneState::kInGame || childAt<CreateCharLayer>(2);
       }},
      {"character creation",
       [&created, freshDevice] {
         CreateCharLayer* screen = childAt<CreateCharLayer>(2);
         if (!freshDevice || created || !screen) return;
         std::printf("[player] creates the character\n");
         screen->callBackCreateChar(nullptr);
         created = true;
       },
       [&created, freshDevice] {
         return !freshDevice || (created && Global::sharedGlobal()->m_pSceneState->getCurSceneState() >= 30);
       }},
      {"hand-over to the hub", nullptr,
       [] {
         return Global::sharedGlobal()->m_pSceneState->getCurSceneState() == SceneState::kInGame &&
                childAt<GameMainLayer>(GameMainLayer::kLayerTag) != nullptr;
       }},
      {"three idle seconds on the hub", [&hubFrames] { ++hubFrames; },
       [&hubFrames] { return hubFrames >= kHubIdleFrames && childAt<GameMainLayer>(GameMainLayer::kLayerTag); }},
      {"first battle",
       [&fought] {
         if (fought || !childAt<GameMainLayer>(GameMainLayer::kLayerTag)) return;
         std::printf("[player] fights stage 101 of dungeon 1\n");
         Global* g = Global::sharedGlobal();
         g->m_nCurDungeonId = 1;
         g->m_nCurStageId = 101;
         PrepareFightLayer::prepareBeforeFight(DataContract::BT_NORMAL, 0, -1);
         fought = true;
       },
       [] { return childAt<FightResultLayer>(FightResultLayer::kTag) != nullptr; }},
      {"back from the result screen", [&closed] { closeResultWhenDone(closed); },
       [&closed] { return closed && Global::sharedGlobal()->m_nScreenId == 1035; }},
      {"the world map", nullptr,
       [] {
         WorldMapScene* map = worldMap();
         MapLayer* layer = mapLayer(map);
         return layer && map->getCurrentState() == WorldMapScene::kMapOverview && layer->getDungeonCount() > 0;
       }},
      {"a flag",
       [&flagTapped] {
         MapLayer* layer = mapLayer(worldMap());
         if (flagTapped || !layer) return;
         for (DungeonFlag* flag : layer->getFlagArray()) {
           if (flag->getDungeonId() != kCampaignDungeon) continue;
           std::printf("[player] taps the flag of dungeon %d\n", kCampaignDungeon);
           flag->activate();
           flagTapped = true;
         }
       },
       [] {
         StageLayer* list = settledStageList();
         return list && list->getDungeonId() == kCampaignDungeon;
       }},
      {"the stage list",
       [&rowTapped] {
         StageLayer* list = settledStageList();
         engine::TableViewCell* row = stageRow(list, 0);
         if (rowTapped || !row) return;
         std::printf("[player] taps stage %d\n", stageIdAt(kCampaignDungeon, 0));
         list->tableCellTouched(list->getTableView(), row);
         rowTapped = true;
       },
       [] { return running() && running()->getChildByTag(StageDifficultyLayer::kTag) != nullptr; }},
      {"the stage panel's challenge",
       [&challenged] {
         auto* panel = running() ? dynamic_cast<StageDifficultyLayer*>(running()->getChildByTag(StageDifficultyLayer::kTag))
                                 : nullptr;
         if (challenged || !panel || !panel->getLayout()) return;
         auto* button = dynamic_cast<engine::MenuItem*>(panel->getLayout()->getByName("dekaronBtn1"));
         if (!button || !button->isEnabled()) return;
         std::printf("[player] taps the challenge button of the stage's first group\n");
         button->activate();
         challenged = true;
       },
       [] { return Global::sharedGlobal()->m_nScreenId == 1006 || Global::sharedGlobal()->m_nScreenId == 1005; }},
      {"the campaign fight", nullptr, [] { return childAt<FightResultLayer>(FightResultLayer::kTag) != nullptr; }},
      {"the result and back to the world map", [&closedAgain] { closeResultWhenDone(closedAgain); },
       [&closedAgain] {
         StageLayer* list = settledStageList();
         return closedAgain && list && list->getDungeonId() == kCampaignDungeon && stageRow(list, 1) != nullptr;
       }},
  };

  using Clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::microseconds(16667);
  const auto giveUp = Clock::now() + std::chrono::seconds(120);
  auto next = Clock::now();
  int frame = 0;
  std::size_t leg = 0;
  while (leg < road.size()) {
    if (Clock::now() > giveUp) {
      std::printf("[road] stopped: \"%s\" did not come within 120 s\n", road[leg].name);
      return 1;
    }
    if (sdkLoginDue) {
      sdkLoginDue = false;
      std::printf("[sdk] the desktop player logs in\n");
      AndroidInterface::getInstane()->SorviSdkLogin(true, channelUser, channelSession);
    }
    Java_com_zarn_engine_EngineRenderer_nativeRender(nullptr, nullptr);
    ++frame;
    trace.step("frame " + std::to_string(frame));
    if (road[leg].act) road[leg].act();
    while (leg < road.size() && road[leg].done()) {
      std::printf("[road] %s reached at frame %d\n", road[leg].name, frame);
      ++leg;
    }
    next += frameTime;
    std::this_thread::sleep_until(next);
  }
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  std::printf("[road] the main road so far ends on the world map after the campaign fight, dungeon %d open with %d "
              "stages, %s level %u, gold %d (frame %d, resource version %s, %s)\n",
              kCampaignDungeon, openStageCount(kCampaignDungeon), hero.name().c_str(), hero.level(),
              CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold), frame,
              CVersion::GetSingletonPtr()->m_LResVer.c_str(), freshDevice ? "a character created" : "the account's character");
  SorviHelper::setFakeSdk(nullptr);
  // The bitmap-font cache keeps a reference to every font read; the screens
  // that used them are gone, so release them before the process ends.
  engine::BMFontConfiguration::purgeCache();
  const std::vector<std::string> missing = missingFiles.names();
  if (missing.empty()) return 0;
  std::printf("[road] files missing from the package:");
  for (const std::string& name : missing) std::printf(" %s", name.c_str());
  std::printf("\n");
  return 1;
}
