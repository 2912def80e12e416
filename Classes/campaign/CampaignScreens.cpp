#include "CampaignScreens.h"

#include "Global.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"

namespace dezi {
int lastDifficulty = 0;
engine::Point lastMapPosition(-9999, 9999);
int lastDungeon = -1;
}  // namespace dezi

int WorldMapScene::m_PrevScene = 0;

WorldMapScene* WorldMapScene::create() {
  recordScreenCall("WorldMapScene::create");
  return engine::createAutoreleased<WorldMapScene>();
}

engine::Point MapLayer::m_OldPosition(0, 0);
bool MapLayer::m_bFirstTime = true;
bool TrialLayer::reOpen = false;

engine::Scene* QibaoTowerLayer::scene() {
  recordScreenCall("QibaoTowerLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1037;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<QibaoTowerLayer>(), 0, 9);
  NoticeLayer::AddTo(scene);
  return scene;
}

engine::Scene* WorldBossLayer::scene() {
  recordScreenCall("WorldBossLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1058;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<WorldBossLayer>());
  NoticeLayer::AddTo(scene);
  return scene;
}
