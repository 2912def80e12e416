#include "CampaignMenus.h"

#include "MapLayer.h"
#include "ScreenCalls.h"
#include "WorldMapScene.h"

MapMenuLayer* MapMenuLayer::create() { return engine::createAutoreleased<MapMenuLayer>(); }

void MapMenuLayer::makeVisible() {
  recordScreenCall("MapMenuLayer::makeVisible");
  setVisible(true);
}

DungeonMenuLayer* DungeonMenuLayer::create() { return engine::createAutoreleased<DungeonMenuLayer>(); }

bool DungeonMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  return true;
}

void DungeonMenuLayer::makeVisible() {
  recordScreenCall("DungeonMenuLayer::makeVisible");
  setVisible(true);
}

void DungeonMenuLayer::onMenuBack(engine::Object*) {
  auto* scene = dynamic_cast<WorldMapScene*>(getParent());
  if (!scene) return;
  scene->setCurrentState(WorldMapScene::kMapOverview);
  if (auto* map = dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag))) map->zoomOut();
}

void DungeonMenuLayer::keyBackClicked() {
  // Only while it is actually shown: the map overview has its own back key.
  for (engine::Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return;
  onMenuBack(nullptr);
}
