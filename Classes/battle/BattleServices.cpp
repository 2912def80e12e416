/*
 * Connects the application core to the battle screens, so that code holding only the BattleService
 * interface can refresh the arena, make and dress figures, read the result panel or mark a fight's
 * loading as failed. Each call finds its target when it runs, through the running scene, a tag or
 * a cast, and does nothing or returns null when that target is not there. installBattleServices
 * must run before the interface, the chat video links or the logout resets are used, since it
 * registers all three.
 */
#include "BattleServices.h"

#include "BattleScreens.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "Character.h"
#include "FightLoadingLayer.h"
#include "FightResultLayer.h"
#include "GameCues.h"
#include "LogoutResets.h"
#include "PrepareFightLayer.h"
#include "SocialService.h"
#include "SpineAnimation.h"
#include "StringUnit.h"
#include "director/Director.h"
#include "menu/MenuItem.h"

namespace {

// The arena's layer kinds that ask again on a ranking push.
constexpr int kArenaRanking = 0;
constexpr int kArenaEnemies = 2;
constexpr float kEnemiesCueScale = 0.85f;

class BattleScreensService : public BattleService {
public:
  void refreshArena() override {
    auto* arena = dynamic_cast<FightRankScene*>(engine::Director::sharedDirector()->getRunningScene());
    if (!arena) return;
    if (FightRankScene::m_eLayer == kArenaEnemies) {
      socialService().refreshRevengeList(arena);
      return;
    }
    if (FightRankScene::m_eLayer == kArenaRanking) {
      // The tab layer is cast as well as m_eLayer checked, so a tab that is not a FightRankLayer
      // skips the request and still gets the cue below.
      if (auto* ranking = dynamic_cast<FightRankLayer*>(arena->getTabLayer())) ranking->scheduleInfo(0);
    }
    // Every tab but the enemies list shows the enemies cue on its button.
    if (engine::MenuItem* enemies = arena->getEnemyItem())
      gameCues().RefreshCueUI(enemies, FightRankScene::kEnemiesCue, 1, -1, kEnemiesCueScale);
  }
  engine::Node* createFigure(int characterId) override { return Character::create(characterId); }
  engine::Node* heroFigure() override { return CGamePlay::getInstance()->getHeroModel(); }
  // Gives up the reference held in m_pHeroModel and clears the pointer, so a second call returns
  // early instead of releasing twice.
  void releaseHeroFigure() override {
    CGamePlay* play = CGamePlay::getInstance();
    if (!play->m_pHeroModel) return;
    play->m_pHeroModel->release();
    play->m_pHeroModel = nullptr;
  }

  // The figure comes back retained, because Character::create hands out an autoreleased one. The
  // caller owns that reference and gives it back through releaseFigure.
  Character* createHeroFigure(int avatarId, const DataContract::CreatureBaseInfo& hero) override {
    Character* figure = Character::create(avatarId);
    if (!figure) return nullptr;
    figure->retain();
    figure->m_creatureInfo.CopyFrom(hero);
    if (SpineAnimation* animation = figure->GetSpineAnimation()) animation->PlayAnimation("wait", true);
    return figure;
  }
  void releaseFigure(Character* figure) override {
    if (figure) figure->release();
  }
  void initAppearance(Character* figure) override {
    if (figure) figure->initAppearance();
  }
  void updateSuitGroup(Character* figure, int heroTypeId, bool showWeapons) override {
    if (figure) figure->updateSuitGroup(heroTypeId, showWeapons);
  }
  Character* asCharacter(engine::Node* figure) override { return dynamic_cast<Character*>(figure); }
  // The result points into the figure itself, so it is valid only while the figure lives. A figure
  // without a parent counts as not fielded and gives null.
  const DataContract::CreatureBaseInfo* fieldedCreature(Character* figure) override {
    return figure && figure->getParent() ? &figure->m_creatureInfo : nullptr;
  }
  engine::Node* fightResultPanel(engine::Scene* running) override {
    auto* result = running ? dynamic_cast<FightResultLayer*>(running->getChildByTag(FightResultLayer::kTag)) : nullptr;
    return result ? result->getResultPanel() : nullptr;
  }
  void failFightLoading(engine::Scene* loading) override {
    if (auto* layer =
            loading ? dynamic_cast<FightLoadingLayer*>(loading->getChildByTag(FightLoadingLayer::kTag)) : nullptr)
      layer->loadFailed = true;
  }
};

}  // namespace

void installBattleServices() {
  // Static, because the installed pointer must stay valid after this function returns.
  static BattleScreensService service;
  installBattleService(&service);
  // A battle-video token of chat text: the link, or its text as written
  // when it is no link (anything but "name:id" with a decimal record id).
  RichTextServices::installed().fightVideo = [](const std::string& text,
                                                const engine::FontDefinition& font) -> engine::Node* {
    // A null link means the text did not parse, so the token is put together again: "abc" is shown
    // as "{vabc}".
    if (FightVideoNode* link = FightVideoNode::create(text, font)) return link;
    return engine::LabelTTF::createWithFontDefinition(("{v" + text + "}").c_str(), font);
  };
  // These only register the resets; the static screen state keeps its values until the logout step
  // runs them.
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::ArenaLayer, [] { FightRankScene::m_eLayer = -1; });
  resets.set(LogoutStep::PrepareFight, [] {
    PrepareFightLayer::m_AllowRemindTimes = 1;
    PrepareFightLayer::m_bEnterFight = false;
  });
}
