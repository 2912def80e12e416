/*
 * Runs the intro as a chain of callbacks: entering the scene requests the formation, its reply
 * builds the picture and queues the story, the last queued action requests the dungeon list, and
 * that reply fills the shared cache and hands over to GuideBaseLayer. An error reply or a missing
 * proxy ends the chain where it stands. A skeleton that cannot be read does not: the end callback
 * then runs without a story.
 */
#include "PlaySpineAnimationScene.h"

#include <cstdlib>

#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideBaseLayer.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"

namespace {

constexpr const char* kBackdrop = "GameMainLayer/night.png";
constexpr const char* kStorySkeleton = "donghuawendang.json";
constexpr const char* kStoryAtlas = "actor/donghuawendang.atlas";
constexpr const char* kStoryParts[] = {"kaishi", "zhongjian", "zuihou"};
// Background music by the hero's gender (odd avatar: female).
constexpr int kFemaleIntroMusic = 48;
constexpr int kMaleIntroMusic = 47;

// A function set in Global::showErrorHint takes the code instead of the box, so HintBox opens only
// when none is set.
void showErrorHint(int code) {
  Global* g = Global::sharedGlobal();
  if (g->showErrorHint) {
    g->showErrorHint(code);
    return;
  }
  HintBox::show(errorString(code, true), 0, false, false);
}

}  // namespace

// The scene comes back autoreleased, so a caller that keeps it must retain it. Null means init
// failed.
PlaySpineAnimationScene* PlaySpineAnimationScene::create() {
  auto* scene = new PlaySpineAnimationScene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

void PlaySpineAnimationScene::onEnter() {
  engine::Scene::onEnter();
  // Entering the same scene again neither repeats the request nor adds another blocker.
  if (m_asked) return;
  m_asked = true;
  if (!getTemporaryBlockingLayer()) {
    if (BlockingLayer* blocker = BlockingLayer::create(kIntroBlockerPriority, nullptr)) {
      setTemporaryBlockingLayer(blocker);
      addChild(blocker);
    }
  }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  engine::NodeHandle<PlaySpineAnimationScene> self(this);
  proxy->GetFormation(static_cast<uint32_t>(-1),
                      [self](const DataContract::FormationMsg& reply) {
                        if (PlaySpineAnimationScene* scene = self.get()) scene->onFormation(reply);
                      },
                      {});
}

void PlaySpineAnimationScene::onFormation(const DataContract::FormationMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    showErrorHint(reply.error());
    return;
  }
  Global* g = Global::sharedGlobal();
  g->statBehavior(kIntroFormationStep);
  petService().formation() = reply.formation();
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point centre(win.width / 2, win.height / 2);
  if (engine::Sprite* night = engine::Sprite::create(kBackdrop)) {
    const float h = night->getContentSize().height;
    // Scales by height alone, which keeps the picture's proportions: a 320-high picture in a
    // 640-high window gets 2. The check on h prevents a division by zero.
    if (h > 0) night->setScale(win.height / h);
    night->setPosition(centre);
    // Only the low 8 bits of the configured number count: 416 gives 416 - 256 = 160.
    night->setOpacity(
        static_cast<uint8_t>(std::atoi(GameTables::current().configText(kIntroBackdropOpacityConfig).c_str()) & 0xff));
    addChild(night);
  }
  playBgMusic(CGamePlay::getInstance()->m_userInfo.heroinfo().avatarid() % 2 == 1 ? kFemaleIntroMusic : kMaleIntroMusic,
              false);
  engine::NodeHandle<PlaySpineAnimationScene> self(this);
  // This one action serves both paths below, alone or as the last step of the sequence, so
  // onAnimationEnd follows in either case.
  auto* end = engine::CallFunc::create([self] {
    if (PlaySpineAnimationScene* scene = self.get()) scene->onAnimationEnd();
  });
  SpineAnimation* story = SpineAnimation::create(kStorySkeleton, kStoryAtlas, nullptr);
  if (!story) {
    engine::logMessage("intro: %s cannot be read; the first fight starts at once", kStorySkeleton);
    runAction(end);
    return;
  }
  story->setPosition(centre);
  addChild(story);
  story->PlayAnimation("default", false);
  story->update(0.1f);
  std::vector<engine::FiniteTimeAction*> steps;
  SpineAnimationOperator* op = SpineAnimationOperator::sharedOperator();
  // Each action is given its own part's length, so the parts play one after another in array
  // order; the end callback has to stay last.
  for (const char* part : kStoryParts)
    steps.push_back(op->CreateAnimationAction(part, story->getAnimationLength(part), false));
  steps.push_back(end);
  story->runAction(engine::Sequence::create(steps));
}

void PlaySpineAnimationScene::onAnimationEnd() {
  Global* g = Global::sharedGlobal();
  g->statBehavior(kIntroAnimationEndStep);
  MyServerProxy* proxy = g->m_pServerProxy.get();
  if (!proxy) return;
  engine::NodeHandle<PlaySpineAnimationScene> self(this);
  proxy->GetDungeonInfo(1,
                        [self](const DataContract::DungeonInfoMsg& reply) {
                          if (PlaySpineAnimationScene* scene = self.get()) scene->onDungeonInfo(reply);
                        },
                        {});
}

void PlaySpineAnimationScene::onDungeonInfo(const DataContract::DungeonInfoMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    showErrorHint(reply.error());
    return;
  }
  // The cache is filled before the fight is requested, so whatever that call starts can already
  // read it. A failed reply has returned above and leaves the earlier contents alone.
  dezi::dungeonInfoCache.info = reply;
  dezi::dungeonInfoCache.filled = true;
  GuideBaseLayer::requestFirstFight(GameTables::current().configText(kFirstFightConfig), true);
}
