#include "ActivityScreens.h"

#include <cstdlib>
#include <string>

#include "CGamePlay.h"
#include "GameTables.h"

#include "ScreenCalls.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

DataContract::ActivityInfoMsg WonderfulActivityLayer::s_data;

const DataContract::ActivityData* WonderfulActivityLayer::getActivityDataByType(DataContract::ActivityType type) {
  for (const auto& item : s_data.items())
    if (item.type() == type) return &item;
  return nullptr;
}

void WonderfulActivityLayer::setActivityData(const DataContract::ActivityInfoMsg& data) { s_data = data; }

engine::Scene* WonderfulActivityLayer::scene() { return engine::Scene::create(); }
