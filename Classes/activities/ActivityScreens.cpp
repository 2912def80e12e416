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

engine::MenuItem* HelpList::LastSelectedItem = nullptr;
int ScrollLabel::HelpTextID = -1;

engine::Scene* WonderfulActivityLayer::scene() { return engine::Scene::create(); }

FirstRechargeLayer* FirstRechargeLayer::create() { return engine::createAutoreleased<FirstRechargeLayer>(); }

void OpenServerActivityLayer::ShowOpenServerActivityLayer() {}
