/*
 * Looks up a task type in a fixed table and runs the function stored for it. Most of these
 * functions replace the running scene through the navigator; others open a panel over it, and the
 * arena and world boss may refuse with a hint. Values that the next screen needs but does not get
 * as arguments, such as the map difficulty, are set before it opens.
 */
#include "DoTaskFun.h"

#include "ActivityScreens.h"
#include "ActivityViews.h"
#include "AreaLinks.h"
#include "Global.h"
#include "HintBox.h"
#include "Navigator.h"
#include "actions/ActionInstants.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

constexpr int kConfigArenaLevel = 4028;
constexpr int kConfigWorldBossOpen = 4031;
constexpr int kArenaLevelText = 5068;
constexpr int kWorldBossClosedText = 5305;
constexpr int kLotteryScreenId = 1016;
constexpr int kSocialFriendList = 1;
constexpr int kNormalDifficulty = 0;
constexpr int kHardDifficulty = 1;
constexpr int kMapFromNowhere = 0;
constexpr int kShareZ = 10000;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// The 1 is fixed, so that an action can be a single return statement. It does not tell whether a
// scene was actually shown.
int replaceWith(ScreenId id, const ScreenArgs& args = {}) {
  navigator().replaceScene(id, args);
  return 1;
}

// Opens timed event `index` (ActivityTable row) over the running scene.
int openTimedEvent(int index) {
  // With this flag down, a hub panel such as the peach feast does not bring the activity panel
  // back when it leaves the scene.
  ActivityMainLayer::s_bIsOpening = false;
  areaLinks().setTrialReopen(true);
  // Set before the screen opens, so that code reading the static index while the screen is built
  // finds the new event. The same index also goes along as the argument.
  ActivityTaskLayer::s_nActivityIndex = index;
  navigator().open(ScreenId::ActivityTask, ScreenArgs{index});
  return 1;
}

int worldMap(int difficulty) {
  // The map screen gets no arguments here; both values reach it through the area links and so must
  // be set before the scene is replaced.
  areaLinks().setMapPrevScene(kMapFromNowhere);
  areaLinks().setMapDifficulty(difficulty);
  return replaceWith(ScreenId::WorldMap);
}

}  // namespace

DoTaskFun* DoTaskFun::GetSingletonPtr() {
  // The table is filled inside the static's initialiser, so no caller can see it empty. DoTaskInit
  // must not call GetSingletonPtr, which would re-enter this initialiser. The object is kept until
  // the process ends.
  static DoTaskFun* registry = [] {
    auto* r = new DoTaskFun();
    r->DoTaskInit();
    return r;
  }();
  return registry;
}

void DoTaskFun::DoTaskInit() {
  // Assigns the whole map, so a second call leaves the same entries instead of adding to them.
  m_actions = {
      {101, DoTask_ShareBlog},    {102, DoTask_Dungeon},      {103, DoTask_DungeonHard},     {104, DoTask_ClimbTower},
      {105, DoTask_RobMonster},   {106, DoTask_PickGenseng},  {107, DoTask_Arena},           {108, DoTask_CollectMine},
      {109, DoTask_PlayerFoster}, {110, DoTask_EnhanceEquip}, {111, DoTask_UpPet},           {112, DoTask_Apprentice},
      {113, DoTask_Worldboss},    {114, DoTask_EatPeach},     {115, DoTask_SendActionPoint}, {116, DoTask_ShopMystical},
      {117, DoTask_Chat},         {118, DoTask_Marry},        {119, DoTask_Recharge},
  };
}

int DoTaskFun::DoTask(int taskType) {
  // Uses find, because operator[] would add an empty function for an unknown type, and calling an
  // empty std::function throws.
  auto found = m_actions.find(taskType);
  return found == m_actions.end() ? -1 : found->second();
}

int DoTaskFun::DoTask_ShareBlog() {
  engine::Scene* scene = runningScene();
  engine::Node* panel = scene ? navigator().open(ScreenId::FormationShare) : nullptr;
  if (panel) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    // A layer may ignore its anchor when positioned; with that off and the anchor in the middle,
    // the window's centre becomes the panel's centre. In a 960 by 640 window that is (480, 320).
    panel->ignoreAnchorPointForPosition(false);
    panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    panel->setPosition(engine::Point(win.width / 2, win.height / 2));
    scene->addChild(panel, kShareZ);
  }
  return 1;
}

int DoTaskFun::DoTask_Dungeon() { return worldMap(kNormalDifficulty); }
int DoTaskFun::DoTask_DungeonHard() { return worldMap(kHardDifficulty); }
int DoTaskFun::DoTask_ClimbTower() { return replaceWith(ScreenId::QibaoTower); }
int DoTaskFun::DoTask_RobMonster() { return openTimedEvent(ActivityTaskLayer::kLootEvent); }
int DoTaskFun::DoTask_PickGenseng() { return openTimedEvent(ActivityTaskLayer::kPickingEvent); }

int DoTaskFun::DoTask_Arena() {
  // The configured level itself is enough: with 20 configured, level 20 enters and level 19 gets
  // the hint. This refusal returns 1, unlike the world boss's 0.
  if (actview::heroLevel() < actview::configInt(kConfigArenaLevel)) {
    HintBox::show(kArenaLevelText, HintBox::kTextRed, false, false);
    return 1;
  }
  return replaceWith(ScreenId::FightRank, ScreenArgs{1});
}

int DoTaskFun::DoTask_CollectMine() { return DoTask_Arena(); }
int DoTaskFun::DoTask_PlayerFoster() { return replaceWith(ScreenId::PetList, ScreenArgs{0}); }
int DoTaskFun::DoTask_EnhanceEquip() { return replaceWith(ScreenId::Equip, ScreenArgs{0}); }
int DoTaskFun::DoTask_UpPet() { return replaceWith(ScreenId::PetList, ScreenArgs{0}); }

int DoTaskFun::DoTask_Apprentice() {
  engine::Scene* lottery = navigator().scene(ScreenId::Lottery);
  // The screen number is set even when no lottery scene could be made; only the replacement
  // depends on the scene.
  Global::sharedGlobal()->m_nScreenId = kLotteryScreenId;
  if (lottery) engine::Director::sharedDirector()->replaceScene(lottery);
  return 1;
}

int DoTaskFun::DoTask_Worldboss() {
  // Checked before anything is changed, so a refusal leaves the activity index as it was and
  // returns 0.
  if (actview::configInt(kConfigWorldBossOpen) == 0) {
    HintBox::show(kWorldBossClosedText, HintBox::kTextRed, false, false);
    return 0;
  }
  ActivityTaskLayer::s_nActivityIndex = ActivityTaskLayer::kWorldBoss;
  Global::sharedGlobal()->enterWorldBossLayer(true);
  return 1;
}

int DoTaskFun::DoTask_EatPeach() {
  engine::Scene* scene = navigator().scene(ScreenId::Hub);
  if (!scene) return 1;
  if (engine::Node* hub = scene->getChildByTag(kHubLayerTag)) {
    // The feast opens over the hub's activity panel once the hub runs.
    hub->runAction(engine::CallFunc::create([hub] { ActivityMainLayer::openPeachFeastOn(hub); }));
    engine::Director::sharedDirector()->replaceScene(scene);
  }
  return 1;
}

int DoTaskFun::DoTask_SendActionPoint() { return replaceWith(ScreenId::Social, ScreenArgs{kSocialFriendList}); }
int DoTaskFun::DoTask_ShopMystical() { return replaceWith(ScreenId::MysteriousShop); }
int DoTaskFun::DoTask_Chat() { return replaceWith(ScreenId::Hub, ScreenArgs{}.withFlag(true)); }
int DoTaskFun::DoTask_Marry() { return replaceWith(ScreenId::Social, ScreenArgs{-1}); }

int DoTaskFun::DoTask_Recharge() {
  navigator().addToRunning(ScreenId::ShopBuyDiamondPanel, ScreenArgs{}, 0);
  return 1;
}
