#include "BattleArea.h"

#include "AreaLinks.h"
#include "BattleServices.h"
#include "BattleScreens.h"
#include "CGamePlay.h"
#include "Character.h"
#include "DataContract1.pb.h"
#include "GameTables.h"
#include "Global.h"
#include "FightLayer.h"
#include "FightLoadingLayer.h"
#include "LevelUpLayer.h"
#include "Navigator.h"
#include "PrepareFightLayer.h"
#include "PvPResultLayer.h"
#include "SweepLayer.h"
#include "director/Director.h"

namespace {

// CreatureBaseInfo's CreatureType of a pet (the hero's is 0).
constexpr int kPetCreatureType = 1;

engine::Node* prepareFight(const ScreenArgs& a) {
  // A revenge leaving the arena's enemies tab comes back to that tab.
  if (a.number == DataContract::BT_PVP && a.second != -1 &&
      dynamic_cast<FightRankScene*>(engine::Director::sharedDirector()->getRunningScene()))
    FightRankScene::bFromRevengeLayer = true;
  engine::Scene* scene = PrepareFightLayer::scene(static_cast<DataContract::BattleType>(a.number), a.second);
  auto* before = dynamic_cast<PrepareFightLayer*>(a.previous);
  auto* after = scene ? dynamic_cast<PrepareFightLayer*>(scene->getChildByTag(PrepareFightLayer::kTag)) : nullptr;
  if (before && after) after->setFightParam(before->getFightParam());
  return scene;
}

// The hero's figure for a fight placed without the preparation screen: the
// player state's model (made when missing, owned by it), fully opaque, of
// the player's hero kind and at its table scale.
engine::Node* heroFighter() {
  CGamePlay* play = CGamePlay::getInstance();
  if (!play->getHeroModel()) play->initUseInfo();
  Character* hero = play->getHeroModel();
  if (!hero) return nullptr;
  if (SpineAnimation* a = hero->GetSpineAnimation()) a->setOpacity(255);
  hero->unitType = DataContract::UT_PLAYER;
  const auto* row = findRow(GameTables::current().characters, hero->getCharacterId());
  const float percent = row ? row->ScalePercent : 1.f;
  hero->setScale(percent * Global::sharedGlobal()->getGlobalCharacterScaleFactor());
  return hero;
}

// A line-up pet's figure (autoreleased): a pet creature of the player's pet
// kind.
engine::Node* petFighter(const DataContract::CreatureBaseInfo& pet) {
  Character* figure = Character::create(static_cast<int>(pet.avatarid()));
  if (!figure) return nullptr;
  figure->m_creatureInfo.set_id(pet.id());
  figure->m_creatureInfo.set_avatarid(pet.avatarid());
  figure->m_creatureInfo.set_creaturetype(kPetCreatureType);
  figure->unitType = DataContract::UT_PET;
  return figure;
}

}  // namespace

void registerBattleArea(Navigator& nav) {
  installBattleServices();
  areaLinks().heroFighter = heroFighter;
  areaLinks().petFighter = petFighter;
  // The PvP shop's back key and the lack-of-resource redirect to the arena
  // turn a running arena back to its map tab.
  areaLinks().showArenaMap = [](engine::Node* running) {
    if (auto* arena = dynamic_cast<FightRankScene*>(running)) arena->onMenuMain(nullptr);
  };
  // The enemies list's fight video and revenge: the arena keeps its enemies
  // tab for the way back; a revenge's fight starts from the arena.
  areaLinks().markArenaEnemiesFight = [](engine::Node* running, bool revenge) {
    FightRankScene::bFromRevengeLayer = true;
    if (auto* arena = revenge ? dynamic_cast<FightRankScene*>(running) : nullptr) arena->setFightPending();
  };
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
      ScreenId::FightRank, [](const ScreenArgs& a) { return FightRankScene::create(a.number != 0); },
      recognise<FightRankScene>());
  nav.add(
      ScreenId::PvPResult,
      [](const ScreenArgs& a) { return PvPResultLayer::scene(a.number, a.second, a.third, a.fourth); },
      [](engine::Node* node) {
        auto* scene = dynamic_cast<engine::Scene*>(node);
        return node && (dynamic_cast<PvPResultLayer*>(node) ||
                        (scene && dynamic_cast<PvPResultLayer*>(scene->getChildByTag(PvPResultLayer::kTag))));
      });
  nav.add(
      ScreenId::FightRecord, [](const ScreenArgs&) { return FightRecordLayer::scene(); },
      recognise<FightRecordLayer>());
  nav.add(
      ScreenId::FightResultFriend, [](const ScreenArgs&) { return FightResultFriendLayer::scene(); },
      recognise<FightResultFriendLayer>());
  nav.add(
      ScreenId::LevelUp,
      [](const ScreenArgs& a) { return LevelUpLayer::create(a.number, a.second, false, false, nullptr); },
      recognise<LevelUpLayer>());
}
