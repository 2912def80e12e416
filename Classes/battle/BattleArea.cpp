#include "BattleArea.h"

#include "BattleServices.h"
#include "BattleScreens.h"
#include "FightLayer.h"
#include "FightLoadingLayer.h"
#include "Navigator.h"
#include "PrepareFightLayer.h"
#include "SweepLayer.h"

namespace {

engine::Node* prepareFight(const ScreenArgs& a) {
  engine::Scene* scene = PrepareFightLayer::scene(static_cast<DataContract::BattleType>(a.number), a.second);
  auto* before = dynamic_cast<PrepareFightLayer*>(a.previous);
  auto* after = scene ? dynamic_cast<PrepareFightLayer*>(scene->getChildByTag(1)) : nullptr;
  if (before && after) after->setFightParam(before->getFightParam());
  return scene;
}

}  // namespace

void registerBattleArea(Navigator& nav) {
  installBattleServices();
  nav.add(ScreenId::PrepareFight, prepareFight, recognise<PrepareFightLayer>());
  nav.add(ScreenId::PrepareFightStart, [](const ScreenArgs& a) -> engine::Node* {
    PrepareFightLayer::prepareBeforeFight(a.number, a.second, a.third);
    return nullptr;
  });
  nav.add(
      ScreenId::FightLoading, [](const ScreenArgs&) { return FightLoadingLayer::scene(); },
      recognise<FightLoadingLayer>());
  nav.add(
      ScreenId::Fight, [](const ScreenArgs&) { return FightLayer::scene(); }, recognise<FightLayer>());
  nav.add(
      ScreenId::Sweep, [](const ScreenArgs&) { return SweepLayer::create(); }, recognise<SweepLayer>());
  nav.add(
      ScreenId::FightRank, [](const ScreenArgs& a) { return FightRankScene::create(a.number); },
      recognise<FightRankScene>());
  nav.add(
      ScreenId::FightRecord, [](const ScreenArgs&) { return FightRecordLayer::scene(); },
      recognise<FightRecordLayer>());
  nav.add(
      ScreenId::FightResultFriend, [](const ScreenArgs&) { return FightResultFriendLayer::scene(); },
      recognise<FightResultFriendLayer>());
}
