/*
 * Builds the tower and world boss scenes: each factory stores its screen id in Global, then puts
 * its layer and the notice layer into a new scene and returns it for the caller to run.
 */
#include "CampaignScreens.h"

#include "Global.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"

bool TrialLayer::reOpen = false;

void QibaoTowerLayer::refresh() { recordScreenCall("QibaoTowerLayer::refresh"); }

engine::Scene* QibaoTowerLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = 1037;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<QibaoTowerLayer>(), 0, QibaoTowerLayer::kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

engine::Scene* WorldBossLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = 1058;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<WorldBossLayer>());
  NoticeLayer::AddTo(scene);
  return scene;
}

TrialLayer* TrialLayer::create() { return engine::createAutoreleased<TrialLayer>(); }
