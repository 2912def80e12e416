/*
 * Keeps the achievement progress of the player in one cache and plays the banners of reached
 * achievements one at a time. A list request marks the cache as requested; the reply goes through
 * ApplyAchList, which sorts the items by type, marks them fresh and refreshes the cue, and the
 * lookups and counts read that result. Banner ids are queued first, then PlayEffect puts a
 * backdrop and a touch blocker on the running scene and shows the first id that has a table row. A
 * banner that ends calls PlayNextEffect, which continues the queue or removes backdrop and
 * blocker.
 */
#include "AchievementData.h"

#include <algorithm>
#include <string>

#include "ActivityViews.h"
#include "BlockingLayer.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GameCues.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "SpineAnimation.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kBlockPriority = -888;
constexpr int kBlockZ = 10005;
constexpr float kIconScale = 0.8f;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

// -- the cache

CAchievementData* CAchievementData::GetSingletonPtr() {
  static CAchievementData* data = new CAchievementData();
  return data;
}

void CAchievementData::RequestAchData() {
  MyServerProxy* server = Global::sharedGlobal()->m_pServerProxy.get();
  if (!server) return;
  m_nRefreshState = kRequested;
  // The callback can hold a bare this because the singleton is never deleted.
  server->RequestAchievementList(0, [this](const DataContract::AchievementTraceList& reply) { ApplyAchList(reply); },
                                 {});
}

void CAchievementData::ApplyAchList(const DataContract::AchievementTraceList& reply) {
  // An error leaves m_nRefreshState at kRequested, so a screen waiting for kFresh does not reload.
  if (reply.error() != DataContract::ERR_OK) {
    showReplyError(reply.error());
    return;
  }
  // The whole map is replaced here, so a pointer obtained earlier from GetAchTraceListFromType
  // must not be kept across a reply.
  m_cache = ach::sortAchievements(reply, Global::sharedGlobal()->m_pAchievementTable.get());
  m_nRefreshState = kFresh;
  // The achievement cue is counted from the cache whenever it is drawn; the
  // hub's tip gets the claimable count.
  gameCues().PushAllAchCue(true);
}

const std::vector<DataContract::AchTraceItem>* CAchievementData::GetAchTraceListFromType(int type) const {
  auto found = m_cache.find(type);
  return found == m_cache.end() ? nullptr : &found->second;
}

int CAchievementData::AchFinishNumByType(int type) const {
  const auto* items = GetAchTraceListFromType(type);
  if (!items) return 0;
  return static_cast<int>(std::count_if(items->begin(), items->end(), ach::isClaimable));
}

// -- the banner queue

CAchEffectManager* CAchEffectManager::GetSingletonPtr() {
  static CAchEffectManager* manager = new CAchEffectManager();
  return manager;
}

void CAchEffectManager::PlayEffect() {
  engine::Scene* scene = runningScene();
  if (m_queue.empty() || !scene) return;
  // A blocker still on the scene is reused, so repeated calls do not stack blockers. After a scene
  // change the handle is no longer alive and a new pair is built on the current scene.
  if (!m_block.alive()) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    if (engine::Sprite* dim = engine::Sprite::create("Interlude_layer/bkg1.png")) {
      const engine::Size size = dim->getContentSize();
      if (size.width > 0 && size.height > 0) {
        // The size check above prevents a division by zero. A picture 100 wide in a window 960
        // wide gets (960 + 50) / 100 = 10.1.
        dim->setScaleX((win.width + 50) / size.width);
        dim->setScaleY(win.height / size.height);
      }
      dim->setAnchorPoint(engine::Point(0, 1));
      dim->setPosition(engine::Point(0, win.height));
      scene->addChild(dim, kBlockZ);
      m_backdrop = dim;
    }
    BlockingLayer* block = BlockingLayer::create(kBlockPriority, nullptr);
    if (block) {
      scene->addChild(block, kBlockZ);
      m_block = block;
    }
  }
  showFirst();
}

void CAchEffectManager::PlayNextEffect() {
  if (!runningScene()) return;
  if (m_queue.empty()) {
    m_bPlaying = false;
    removeBlock();
    return;
  }
  showFirst();
}

// Both callers have checked that a scene runs. The id is popped before its layer is created, so an
// id without a row is not tried again.
void CAchEffectManager::showFirst() {
  engine::Scene* scene = runningScene();
  // An id without a row shows nothing and does not hold the queue up.
  while (!m_queue.empty()) {
    const int id = m_queue.front();
    m_queue.pop_front();
    if (CAchievementEffectLayer* layer = CAchievementEffectLayer::create(id)) {
      scene->addChild(layer, kBlockZ + 1);
      m_bPlaying = true;
      return;
    }
  }
  // Reached when none of the queued ids had a row: the block PlayEffect may just have added has to
  // go again.
  m_bPlaying = false;
  removeBlock();
}

void CAchEffectManager::removeBlock() {
  if (engine::Node* block = m_block.alive()) block->removeFromParentAndCleanup(true);
  if (engine::Node* dim = m_backdrop.alive()) dim->removeFromParentAndCleanup(true);
  m_block.reset();
  m_backdrop.reset();
}

void CAchEffectManager::reset() {
  m_queue.clear();
  m_bPlaying = false;
  removeBlock();
}

// -- one banner

CAchievementEffectLayer* CAchievementEffectLayer::create(int achievementId) {
  auto* layer = new CAchievementEffectLayer();
  if (!layer->initWith(achievementId)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool CAchievementEffectLayer::initWith(int achievementId) {
  const tables::AchievementTableRecord* row = actview::achievementRow(achievementId);
  if (!row || !engine::Layer::init()) return false;
  m_nAchId = achievementId;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  ConfigurableNode* node = ConfigurableNode::create(engine::Size(kWidth, kHeight), "achievementUI/achEffect.xml");
  if (!node) return false;
  if (auto* name = node->findControl<engine::LabelTTF>("achName")) name->setString(row->achName.c_str());
  if (auto* text = node->findControl<engine::LabelTTF>("achDescrible"))
    text->setString(ach::oneLine(row->describe).c_str());
  if (auto* icon = node->findControl<engine::Sprite>("achIcon")) {
    // The icon scale is multiplied, not set, so a scale it already has after the picture change is
    // kept.
    actview::setPicture(icon, row->achIcon, true);
    icon->setScaleX(icon->getScaleX() * kIconScale);
    icon->setScaleY(icon->getScaleY() * kIconScale);
  }
  const engine::Size layerSize = getContentSize();
  node->setAnchorPoint(engine::Point(0.5f, 0.5f));
  node->setPosition(engine::Point(layerSize.width / 2 + 10, layerSize.height / 2 + win.height / 2 - 130));
  addChild(node, 2);

  float length = 0;
  if (SpineAnimation* shine = SpineAnimation::create("chengjiu.json", "actor/chengjiu.atlas", nullptr)) {
    shine->setPosition(node->getPosition());
    addChild(shine, 1);
    if (auto* entry = shine->setAnimation(0, "animation", false)) length = entry->duration;
  }
  // The fixed steps take 0.05 + 0.06 + 0.04 + 0.06 + 0.2 = 0.41 s. An animation of 1 s adds a hold
  // of 0.8 s; without an animation length stays 0 and max keeps the hold from going negative.
  runAction(engine::Sequence::create({
      engine::DelayTime::create(0.05f),
      engine::ScaleTo::create(0.06f, 1.05f),
      engine::DelayTime::create(0.04f),
      engine::ScaleTo::create(0.06f, 1.0f),
      engine::DelayTime::create(std::max(length - 0.2f, 0.0f)),
      engine::Spawn::create({engine::ScaleTo::create(0.2f, 0.5f), engine::FadeOut::create(0.2f)}),
      engine::CallFunc::create([this] {
        // Leaving the parent can drop the last reference to the layer while its own action is
        // still running this code, so an extra reference is held until the next banner has
        // started.
        retain();
        removeFromParentAndCleanup(true);
        CAchEffectManager::GetSingletonPtr()->PlayNextEffect();
        release();
      }),
  }));
  return true;
}
