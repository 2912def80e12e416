/*
 * Fills a navigator with one factory per activity screen and sets the function slots of the shared
 * AreaLinks, so that other areas reach these layers without including their headers. Most
 * factories build a node and hand it back, while a few show their layer themselves and answer what
 * they find on the running scene, or null. The entries registered with recognise also carry a
 * check for their layer type. The lambdas capture nothing, so they depend on no object made here.
 */
#include "ActivitiesArea.h"

#include <utility>

#include "AchievementScene.h"
#include "ActivityServices.h"
#include "ActivityScreens.h"
#include "ComRankingLayer.h"
#include "ContinuousLoginReward.h"
#include "LvPrizeLayer.h"
#include "SignUpLayer.h"
#include "AreaLinks.h"
#include "GameCues.h"
#include "GuideManager.h"
#include "InterludeLayer.h"
#include "MainTaskAccomplished.h"
#include "Navigator.h"
#include "TaskLayer.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// Over the screen that opened it, under the hint and dialog layers.
constexpr int kComRankingZOrder = 100;

}  // namespace

void registerActivitiesArea(Navigator& nav) {
  installActivityServices();
  nav.add(
      ScreenId::Task, [](const ScreenArgs&) { return TaskLayer::scene(); }, recognise<TaskLayer>());
  nav.add(
      ScreenId::Achievement, [](const ScreenArgs&) { return CAchievementScene::create(); },
      recognise<CAchievementScene>());
  AreaLinks& links = areaLinks();
  // The activity type and index stay in the layers' statics; these links read or write them at the
  // moment of the call, so a value set after registration is seen.
  links.activityType = [] { return ActivityMainLayer::m_sActivityType; };
  links.setActivityType = [](int type) { ActivityMainLayer::m_sActivityType = type; };
  links.activityIndex = [] { return ActivityTaskLayer::s_nActivityIndex; };
  links.checkFightResultCue = [](int dungeonId) { gameCues().CheckFightResult(dungeonId); };
  links.guide = []() -> GuideService* { return GuideManager::GetSingletonPtr(); };
  nav.add(
      ScreenId::ActivityMain, [](const ScreenArgs&) { return ActivityMainLayer::create(); },
      recognise<ActivityMainLayer>());
  nav.add(
      ScreenId::ActivityTask, [](const ScreenArgs& a) { return ActivityTaskLayer::showEvent(a.number); },
      recognise<ActivityTaskLayer>());
  nav.add(ScreenId::FirstRecharge, [](const ScreenArgs&) { return FirstRechargeLayer::create(); });
  nav.add(ScreenId::WonderfulActivity, [](const ScreenArgs&) { return WonderfulActivityLayer::scene(); });
  nav.add(ScreenId::LevelPrize, [](const ScreenArgs&) { return LvPrizeLayer::create(); });
  nav.add(
      ScreenId::LevelPrizeLite,
      [](const ScreenArgs& a) -> engine::Node* {
        // The prizes pointer is optional in the arguments, so a call without it answers null
        // instead of dereferencing it.
        return a.prizes ? LvPrizeLayerLite::create(*a.prizes, a.number) : nullptr;
      },
      recognise<LvPrizeLayerLite>());
  // The layer puts itself on show, so null is the normal answer here and tells the caller nothing
  // about success.
  nav.add(ScreenId::OpenServerActivity, [](const ScreenArgs&) -> engine::Node* {
    OpenServerActivityLayer::ShowOpenServerActivityLayer();
    return nullptr;
  });
  nav.add(ScreenId::SignUp, [](const ScreenArgs& a) { return SignUpLayer::scene(a.number, a.second != 0); });
  nav.add(ScreenId::ContinuousLoginReward, [](const ScreenArgs& a) { return CContinuousLoginReward::create(a.flag); });
  links.startInterlude = [](int trigger, engine::Node* parent, std::function<void()> done, int condition, bool skipSeen,
                            int alignment) {
    // The callback is moved on, and the layer is reduced to whether one was started.
    return InterludeLayer::checkToStartInterlude(trigger, parent, std::move(done), condition, skipSeen, alignment) !=
           nullptr;
  };
  links.startMainTaskAward = [](engine::Node* parent, std::function<void()> done) {
    return MainTaskAccomplished::checkToStartMainTaskAccomplished(parent, std::move(done)) != nullptr;
  };
  // Shown over the running scene; answers the layer shown there.
  nav.add(
      ScreenId::ComRanking,
      [](const ScreenArgs& a) -> engine::Node* {
        engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
        // The layer is created only once a running scene is known, so none is built without a
        // parent to hold it; null is answered if either is absent.
        ComRankingLayer* layer = scene ? ComRankingLayer::create(a.number) : nullptr;
        if (layer) scene->addChild(layer, kComRankingZOrder);
        return layer;
      },
      recognise<ComRankingLayer>());
  // Shows itself over the running scene; answers the layer shown there.
  nav.add(ScreenId::Help, [](const ScreenArgs&) -> engine::Node* {
    HelpLayer::ShowHelper();
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    return scene ? scene->getChildByTag(HelpLayer::kTag) : nullptr;
  });
}
