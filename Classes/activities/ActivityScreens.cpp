#include "ActivityScreens.h"

#include <string>

#include "ScreenCalls.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

CGameCue* CGameCue::GetSingletonPtr() {
  static CGameCue* cue = new CGameCue();
  return cue;
}

void CGameCue::PushCue(bool refresh, int type, int count, int subId, bool replace) {
  std::vector<Pending>& pending = m_cues[type];
  bool done = false;
  if (replace) {
    for (Pending& p : pending)
      if (p.subId == subId) {
        p.count = count;
        done = true;
      }
  }
  if (!done) pending.push_back({subId, count});
  if (refresh) RefreshBuildMenu();
}

void CGameCue::ClearCue(bool refresh, int type) {
  m_cues.erase(type);
  if (refresh) RefreshBuildMenu();
}

int CGameCue::GetCueCount(int type, int subId) const {
  auto it = m_cues.find(type);
  if (it == m_cues.end()) return 0;
  int total = 0;
  for (const Pending& p : it->second)
    if (subId == -1 || p.subId == subId) total += p.count;
  return total;
}

void CGameCue::RefreshCueUI(engine::Node* node, int type, int, int subId, float scale) {
  if (!node) return;
  engine::Node* mark = node->getChildByTag(kMarkTag);
  if (GetCueCount(type, subId) <= 0) {
    if (mark) mark->setVisible(false);
    return;
  }
  if (!mark) {
    mark = engine::Sprite::create("GameMainLayer/RedPrompt.png");
    if (!mark) return;
    node->addChild(mark, 1, kMarkTag);
  }
  const float nodeScale = node->getScale();
  mark->setScale(nodeScale != 0 ? scale / nodeScale : scale);
  mark->setVisible(true);
}

void CGameCue::RefreshBuildMenu() { recordScreenCall("CGameCue::RefreshBuildMenu"); }
void CGameCue::CheckFightResult(int dungeonId) {
  recordScreenCall("CGameCue::CheckFightResult " + std::to_string(dungeonId));
}
void CGameCue::PushLevelPrizeCue(int) { recordScreenCall("CGameCue::PushLevelPrizeCue"); }

void CGameCue::PushCueFromServer(bool) { recordScreenCall("CGameCue::PushCueFromServer"); }

void CGameCue::PushLoveTreeGift() {
  ClearCue(false, 533);
  recordScreenCall("CGameCue::PushLoveTreeGift");
}

void CGameCue::pushPrivateChatCue() { recordScreenCall("CGameCue::pushPrivateChatCue"); }

CAchEffectManager* CAchEffectManager::GetSingletonPtr() {
  static CAchEffectManager* manager = new CAchEffectManager();
  return manager;
}

void CAchEffectManager::PlayEffect() {
  if (m_queue.empty() || !engine::Director::sharedDirector()->getRunningScene()) return;
  recordScreenCall("CAchEffectManager::PlayEffect " + std::to_string(m_queue.front()));
  m_queue.pop_front();
}

engine::Point getGameCueNumberOffset(int) { return engine::Point(0, 0); }

CAchievementData* CAchievementData::GetSingletonPtr() {
  static CAchievementData* data = new CAchievementData();
  return data;
}

void CAchievementData::RequestAchData() { recordScreenCall("CAchievementData::RequestAchData"); }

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
int ActivityTaskLayer::s_nActivityIndex = -1;
struct tm* ActivityTaskLayer::s_tm = nullptr;
engine::MenuItem* HelpList::LastSelectedItem = nullptr;
int ScrollLabel::HelpTextID = -1;

void CGameCue::GameCueInit() { recordScreenCall("CGameCue::GameCueInit"); }

engine::Scene* WonderfulActivityLayer::scene() {
  recordScreenCall("WonderfulActivityLayer::scene");
  return engine::Scene::create();
}

ActivityMainLayer* ActivityMainLayer::create() {
  recordScreenCall("ActivityMainLayer::create");
  return engine::createAutoreleased<ActivityMainLayer>();
}

void ActivityMainLayer::RefreshGameCue(int kind, bool all) {
  recordScreenCall("ActivityMainLayer::RefreshGameCue " + std::to_string(kind) + (all ? " all" : ""));
}

void ActivityMainLayer::OpenEatPeachAction() { recordScreenCall("ActivityMainLayer::OpenEatPeachAction"); }

engine::Scene* SignUpLayer::scene(int day, int flag) {
  recordScreenCall("SignUpLayer::scene " + std::to_string(day) + " " + std::to_string(flag));
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<SignUpLayer>(), 0, 2);
  return scene;
}

CContinuousLoginReward* CContinuousLoginReward::create(bool flag) {
  recordScreenCall(flag ? "CContinuousLoginReward::create true" : "CContinuousLoginReward::create false");
  return engine::createAutoreleased<CContinuousLoginReward>();
}

FirstRechargeLayer* FirstRechargeLayer::create() {
  recordScreenCall("FirstRechargeLayer::create");
  return engine::createAutoreleased<FirstRechargeLayer>();
}

LvPrizeLayer* LvPrizeLayer::create() {
  recordScreenCall("LvPrizeLayer::create");
  return engine::createAutoreleased<LvPrizeLayer>();
}

void OpenServerActivityLayer::ShowOpenServerActivityLayer() {
  recordScreenCall("OpenServerActivityLayer::ShowOpenServerActivityLayer");
}
