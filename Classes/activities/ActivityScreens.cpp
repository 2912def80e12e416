#include "ActivityScreens.h"

#include <cstdlib>
#include <string>

#include "CGamePlay.h"
#include "GameTables.h"

#include "ScreenCalls.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

void HelpLayer::ShowHelper() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  if (engine::Node* old = scene->getChildByTag(kTag)) {
    if (auto* layer = dynamic_cast<engine::Layer*>(old)) layer->setTouchEnabled(false);
    scene->removeChildByTag(kTag);
  }
  auto* help = engine::createAutoreleased<HelpLayer>();
  help->setTouchEnabled(true);
  scene->addChild(help, kTag, kTag);
}

DataContract::ActivityInfoMsg WonderfulActivityLayer::s_data;

const DataContract::ActivityData* WonderfulActivityLayer::getActivityDataByType(DataContract::ActivityType type) {
  for (const auto& item : s_data.items())
    if (item.type() == type) return &item;
  return nullptr;
}

void WonderfulActivityLayer::setActivityData(const DataContract::ActivityInfoMsg& data) { s_data = data; }

int ActivityMainLayer::m_sActivityType = -1;
bool ActivityMainLayer::s_bIsOpening = false;
engine::MenuItem* HelpList::LastSelectedItem = nullptr;
int ScrollLabel::HelpTextID = -1;

engine::Scene* WonderfulActivityLayer::scene() { return engine::Scene::create(); }

ActivityMainLayer* ActivityMainLayer::create() { return engine::createAutoreleased<ActivityMainLayer>(); }

void ActivityMainLayer::RefreshGameCue(int kind, bool all) {
  recordScreenCall("ActivityMainLayer::RefreshGameCue " + std::to_string(kind) + (all ? " all" : ""));
}

namespace {

// Each entry with its configured opening level (0: none) and its cue type.
struct ActivityEntry {
  int activity;
  int openLevelConfig;
  int cueType;
};
constexpr ActivityEntry kActivityEntries[] = {
    {ActivityMainLayer::kActivityGrowthFund, 0, 522},       {ActivityMainLayer::kActivityInvitation, 0, 521},
    {ActivityMainLayer::kActivityLevelPrize, 0, 515},       {ActivityMainLayer::kActivityDailySignIn, 0, 516},
    {ActivityMainLayer::kActivityMonthlySignIn, 3209, 514}, {ActivityMainLayer::kActivityPeachFeast, 3210, 501},
    {ActivityMainLayer::kActivityPickingEvent, 3211, 519},  {ActivityMainLayer::kActivityLootEvent, 3212, 518},
    {ActivityMainLayer::kActivityTower, 3213, 517},         {ActivityMainLayer::kActivityWorldBoss, 3214, 520},
    {ActivityMainLayer::kActivitySlotMachine, 3218, 527},   {ActivityMainLayer::kActivityExtraAward, 0, 523},
};

const ActivityEntry* activityEntry(int activity) {
  for (const ActivityEntry& e : kActivityEntries)
    if (e.activity == activity) return &e;
  return nullptr;
}

}  // namespace

int ActivityMainLayer::getActivityOpenLevel(int activity) {
  const ActivityEntry* entry = activityEntry(activity);
  if (!entry || entry->openLevelConfig == 0) return 0;
  const int level = std::atoi(GameTables::current().configText(entry->openLevelConfig).c_str());
  const int hero = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level());
  return hero < level ? level : 0;
}

int ActivityMainLayer::ActivityEnum2CueType(int activity) {
  const ActivityEntry* entry = activityEntry(activity);
  return entry ? entry->cueType : 0;
}

int ActivityMainLayer::CueType2ActivityEnum(int cueType) {
  for (const ActivityEntry& e : kActivityEntries)
    if (e.cueType == cueType) return e.activity;
  return 0;
}

void ActivityMainLayer::RefreshGameCue(int cueType) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* main = scene ? scene->getChildByTag(2) : nullptr;
  auto* hub = main ? dynamic_cast<ActivityMainLayer*>(main->getChildByTag(kTag)) : nullptr;
  if (hub) hub->RefreshGameCue(CueType2ActivityEnum(cueType), false);
}

void ActivityMainLayer::OpenEatPeachAction() { recordScreenCall("ActivityMainLayer::OpenEatPeachAction"); }

void ActivityMainLayer::openPeachFeastOn(engine::Node* hub) {
  if (!hub) return;
  auto* layer = dynamic_cast<ActivityMainLayer*>(hub->getChildByTag(kTag));
  if (!layer) {
    layer = create();
    if (!layer) return;
    hub->addChild(layer, 10000, kTag);
  }
  layer->setVisible(true);
  layer->OpenEatPeachAction();
}

engine::Scene* SignUpLayer::scene(int /*day*/, int /*flag*/) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<SignUpLayer>(), 0, 2);
  return scene;
}

CContinuousLoginReward* CContinuousLoginReward::create(bool /*flag*/) {
  return engine::createAutoreleased<CContinuousLoginReward>();
}

FirstRechargeLayer* FirstRechargeLayer::create() { return engine::createAutoreleased<FirstRechargeLayer>(); }

LvPrizeLayer* LvPrizeLayer::create() { return engine::createAutoreleased<LvPrizeLayer>(); }

void OpenServerActivityLayer::ShowOpenServerActivityLayer() {}
