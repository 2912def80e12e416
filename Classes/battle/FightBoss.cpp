// The battle layer's gold coins and the world boss's defeat panel: the
// wipe-out, the revival, the next round's request and giving up.
#include <cmath>

#include "BattleGold.h"
#include "BlockingLayer.h"
#include "BossFailLayer.h"
#include "CGamePlay.h"
#include "CCProgerssBar.h"
#include "Character.h"
#include "FightBars.h"
#include "FightEnd.h"
#include "FightLayer.h"
#include "FightUILayer.h"
#include "Global.h"
#include "HintBox.h"
#include "MinionGuadian.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Random.h"
#include "director/Director.h"
#include "scheduler/Scheduler.h"

namespace {

// The effect-table id and the times in seconds of the revival: the figure fades in over 1.5, then
// 0.3 more passes, so its HP bar returns after 1.8 or later.
constexpr int kReviveEffect = 4019;
constexpr float kReviveFade = 1.5f;
constexpr float kReviveWait = 0.3f;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

// Throws a random number of coins from the figure's fight position, each in its own random
// direction. The parameters must be loaded before shared() is read.
void FightLayer::coinJump(Character* figure) {
  if (!figure) return;
  DroppedGoldParams::load();
  const DroppedGoldParams& p = DroppedGoldParams::shared();
  const engine::Point start = calculateFightPosition(figure->position);
  const int count = p.coinCount(engine::random48());
  for (int k = 0; k < count; ++k) {
    const float angle = engine::random0To1() * kTwoPi;
    const engine::Point direction(std::cos(angle), std::sin(angle));
    DroppedGold* coin = DroppedGold::create(start, direction, static_cast<float>(p.coinHeight(engine::random48())));
    if (!coin) continue;
    // Bottom centre as the anchor: the coin's position marks the point it stands on.
    coin->setAnchorPoint(engine::Point(0.5f, 0));
    addChild(coin);
    coin->initializeCoinZorder();
  }
}

void FightLayer::bossFightEnd() {
  // The fallen own figures stay: the revival raises them and the next
  // round names them. Only the boss's side leaves; the next record
  // builds it again.
  clearUpTeam(2);
  if (FightUILayer* ui = dynamic_cast<FightUILayer*>(hud)) ui->halted = true;
  // Puts the clock back to normal speed, or the panel's actions would run at the speed the fight
  // ended with.
  getScheduler()->setTimeScale(1.0f);
  showBossFailLayer();
  display("boss panel");
}

void FightLayer::showBossFailLayer() {
  // An older panel goes first, so a repeated call, such as the one from continueFightBoss, leaves
  // a single panel.
  if (bossFailLayer) bossFailLayer->removeFromParent();
  bossFailLayer = BossFailLayer::create();
  bossFailLayer->setPosition(engine::Point(0, 0));
  addChild(bossFailLayer, BossFailLayer::kZOrder);
}

void FightLayer::createMyTeamRelive() {
  // Own figures stand on the even positions 0, 2, 4 up to 10; an empty slot is skipped and a
  // living figure only has its HP reset.
  for (int slot = 0; slot < 6; ++slot) {
    Character* figure = GetFighterByPos(2 * slot);
    if (!figure) continue;
    if (!figure->isDead) {
      resetHP(nullptr, figure);
      continue;
    }
    // Cleared at once and not when the fade ends, because revive() moves on without waiting for
    // the animation.
    figure->isDead = false;
    if (CCProgerssBar* bar = fightbars::hpBarOf(figure)) bar->updatePercent(1);
    SpineAnimation* skeleton = figure->GetSpineAnimation();
    // createDeadEffect fades the skeleton out, so the fade-in has to run on that same node.
    engine::Node* target = skeleton ? static_cast<engine::Node*>(skeleton) : figure;
    // The figure rises even when the package lacks the revival effect;
    // the effect only goes with it.
    engine::FiniteTimeAction* rise =
        engine::Sequence::create({engine::FadeIn::create(kReviveFade), engine::DelayTime::create(kReviveWait)});
    if (engine::FiniteTimeAction* effect = createSkillEffect(figure, nullptr, kReviveEffect, -1, -1))
      rise = engine::Spawn::create({rise, engine::TargetedAction::create(figure, effect)});
    // The figure may be gone when the sequence ends, so the callback asks the handle first.
    engine::NodeHandle<Character> held(figure);
    target->runAction(engine::Sequence::create({rise, engine::CallFunc::create([this, held] {
                                                  if (Character* f = held.get()) callBackShowHPBar(nullptr, f);
                                                })}));
  }
  display("team revived");
}

namespace {

void revive(FightLayer* layer) {
  // The tick has to be read before the panel is removed below.
  const bool changeTeam = layer->bossFailLayer && layer->bossFailLayer->changeTeamTicked();
  layer->createMyTeamRelive();
  if (layer->bossFailLayer) {
    layer->bossFailLayer->removeFromParent();
    layer->bossFailLayer = nullptr;
  }
  // With the tick set, the next round waits for the team screen and the next button; otherwise it
  // follows directly.
  if (changeTeam) {
    layer->showChangeTeam(true);
    if (FightUILayer* ui = dynamic_cast<FightUILayer*>(layer->hud)) ui->showNextButton();
  } else {
    layer->callBackNext();
  }
}

}  // namespace

void FightLayer::onMenuFightGold(engine::Object*) {
  // Set before revive(), since continueFightBoss reads it to choose the payment: 1 for gold, 0 for
  // diamonds.
  payWithGold = true;
  revive(this);
}

void FightLayer::onMenuFightDiam(engine::Object*) {
  payWithGold = false;
  revive(this);
}

void FightLayer::endBossFight(engine::Object*) {
  if (bossFailLayer) {
    bossFailLayer->removeFromParent();
    bossFailLayer = nullptr;
  }
  display("boss given up");
  // The steps run strictly in turn, so the world boss screen opens only after the defeat effect
  // has played out.
  runAction(engine::Sequence::create(
      {engine::CallFunc::create([this] { setHPShow(false); }),
       engine::CallFunc::create([this] { callBackePlayBGSound(nullptr, 0); }), createFightFailEffect(),
       engine::CallFunc::create([this] { callBackePlayBGSound(nullptr, 1); }),
       engine::CallFunc::create([] { Global::sharedGlobal()->enterWorldBossLayer(true); })}));
}

void FightLayer::continueFightBoss() {
  // The answer may arrive after this layer is gone; both callbacks check the handle before they
  // touch it.
  engine::NodeHandle<FightLayer> self(this);
  display(payWithGold ? "boss round gold" : "boss round diamonds");
  fightend::requestBossRound(
      CGamePlay::getInstance()->m_worldBoss.info().id(), ownUnitsOnField(), payWithGold ? 1 : 0,
      [self] {
        if (FightLayer* layer = self.alive()) layer->showBossFailLayer();
      },
      [self](const DataContract::BattleMsg& pushed) {
        if (FightLayer* layer = self.alive()) layer->acceptBossRoundRecord(pushed);
      });
}

void FightLayer::acceptBossRoundRecord(const DataContract::BattleMsg& pushed) {
  // A record that is not settled changes nothing here, so the player's round count stays as it
  // was.
  if (!settlePushedRecord(pushed, false)) return;
  CGamePlay* play = CGamePlay::getInstance();
  DataContract::WorldBossDamageInfo* mine = play->m_worldBoss.mutable_info()->mutable_mydamage();
  mine->set_count(mine->count() + 1);
  takeNewRecord();
  play->m_currentBattle = pushed;
  ++play->m_nBattleSeq;
  // No wave images are pending for this round, so a fight already waiting for them is checked
  // right away.
  waveImagesLoaded = true;
  pendingWaveImages = 0;
  if (waitingForWaveImages) checkFightReady(0);
}
