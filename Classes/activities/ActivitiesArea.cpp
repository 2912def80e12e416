#include "ActivitiesArea.h"

#include "ActivityServices.h"
#include "ActivityScreens.h"
#include "AreaLinks.h"
#include "GameCues.h"
#include "GuideManager.h"
#include "Navigator.h"
#include "TaskLayer.h"
#include "director/Director.h"
#include "node/Scene.h"

void registerActivitiesArea(Navigator& nav) {
  installActivityServices();
  nav.add(
      ScreenId::Task, [](const ScreenArgs&) { return TaskLayer::scene(); }, recognise<TaskLayer>());
  AreaLinks& links = areaLinks();
  links.activityType = [] { return ActivityMainLayer::m_sActivityType; };
  links.setActivityType = [](int type) { ActivityMainLayer::m_sActivityType = type; };
  links.activityIndex = [] { return ActivityTaskLayer::s_nActivityIndex; };
  links.checkFightResultCue = [](int dungeonId) { gameCues().CheckFightResult(dungeonId); };
  links.guide = []() -> GuideService* { return GuideManager::GetSingletonPtr(); };
  // Shows itself over the running scene; answers the layer shown there.
  nav.add(ScreenId::Help, [](const ScreenArgs&) -> engine::Node* {
    HelpLayer::ShowHelper();
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    return scene ? scene->getChildByTag(HelpLayer::kTag) : nullptr;
  });
}
