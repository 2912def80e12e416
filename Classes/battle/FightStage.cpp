// FightLayer: where the fighters stand, the teams, and what the playback
// asks of the scenery, the bars and the effects. The members of the layer
// named for these forward to the figure modules: the position table
// (FightPositions.h), the bars (FightBars.h), the background and banners
// (FightScenery.h), the skeletal and screen effects (FightEffects.h, with
// this layer as their host) and the change of places between waves
// (TeamDrag.h).
#include <algorithm>
#include <cmath>

#include "BattleScreens.h"
#include "CGamePlay.h"
#include "CCProgerssBar.h"
#include "Character.h"
#include "FightBars.h"
#include "FightEffects.h"
#include "FightLayer.h"
#include "FightPositions.h"
#include "FightScenery.h"
#include "FightUILayer.h"
#include "GameTables.h"
#include "Global.h"
#include "node/NodeHandle.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "scheduler/Scheduler.h"
#include "touch/Touch.h"

namespace {

int rowOf(int position) { return fightpos::rowOf(position); }

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }

bool bossFight() { return CGamePlay::getInstance()->m_currentBattle.type() == DataContract::BT_BOSS; }

// Even positions are the player's side and fill slots 0 to 5, odd ones the enemy's and fill 6 to
// 11: position 4 maps to 2, position 5 to 8. It returns a reference so that callers can fill or
// empty the slot, and does not check the range, so positions must already lie in 0 to 11.
engine::Node*& slotOf(int position) {
  Global* g = Global::sharedGlobal();
  return g->m_pFighters[(position % 2 == 0) ? position / 2 : 6 + position / 2];
}

}  // namespace

engine::Point FightLayer::calculateFightPosition(int position) const { return fightpos::pointOf(position, window()); }

engine::Point FightLayer::calculateCenterPosition() const { return fightpos::centerPoint(window()); }

int FightLayer::zOrderOfPosition(int position) {
  if (position < 0 || position > 11) return 2000;
  return fightpos::zOrderOf(position);
}

int FightLayer::getMinionZorder(int y) const { return fightpos::minionZorderOf(static_cast<float>(y), window()); }

// Turns a unit of the battle record into a figure: the unit type picks the table, the table row
// gives the avatar, and the avatar makes the figure. It gives null when a row is missing or the
// figure cannot be created. Position, bar and place on the layer are left to initTeam.
Character* FightLayer::createOneFightCharacter(const DataContract::FightUnitInfo& unit) {
  const GameTables& t = GameTables::current();
  // -1 stands for no row found and is caught by the check after the switch. Creature type 1 is the
  // default that pets and stuntmen keep.
  int avatar = -1;
  int creatureType = 1;
  const int type = static_cast<int>(unit.typeid_());
  switch (unit.type()) {
    case DataContract::UT_PLAYER:
      if (const auto* row = findRow(t.playerExp, type)) avatar = row->AvatarId;
      creatureType = 0;
      break;
    case DataContract::UT_MONSTER:
      if (const auto* row = findRow(t.monsters, type)) avatar = row->AvatarId;
      creatureType = 2;
      break;
    case DataContract::UT_PET:
    case DataContract::UT_STUNTMAN:
      if (const auto* row = findRow(t.pets, type)) avatar = row->AvatarId;
      break;
    default: break;
  }
  if (avatar < 0 || !findRow(t.characters, avatar)) return nullptr;
  Character* figure = Character::create(avatar);
  if (!figure) return nullptr;
  figure->m_creatureInfo.set_id(unit.id());
  figure->m_creatureInfo.set_typeid_(unit.typeid_());
  figure->m_creatureInfo.set_avatarid(static_cast<uint32_t>(avatar));
  figure->m_creatureInfo.set_creaturetype(creatureType);
  if (unit.type() == DataContract::UT_PLAYER) figure->initAppearance();
  figure->unitType = unit.type();
  figure->unitInfo = unit;
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  // Recorded before any depth scaling. Later resets multiply from this value, so repeated resets
  // do not compound the factor.
  figure->baseScale = skeleton ? skeleton->getScale() : 1.f;
  // The record's values are unsigned 32 bit; without the cap, 3000000000 would turn negative as an
  // int instead of stopping at 2147483647.
  figure->maxHp = static_cast<int>(std::min<uint32_t>(unit.maxhp(), 0x7fffffff));
  figure->hp = figure->maxHp;
  figure->maxRage = static_cast<int>(std::min<uint32_t>(unit.maxrage(), 0x7fffffff));
  figure->rage = static_cast<int>(std::min<uint32_t>(unit.rage(), 0x7fffffff));
  figure->profession = static_cast<int>(unit.profession());
  if (const auto* row = findRow(t.characters, avatar)) figure->height = static_cast<int>(row->Hight);
  if (skeleton) skeleton->PlayAnimation("wait", true);
  return figure;
}

// Rebuilds one or both teams from the battle record. In sides, the value 1 selects the even
// positions and 2 the odd ones, so 3 means both. The old figures are cleared first, and the
// closing resetTeam gives the new ones their place, scale and facing, for which each figure's
// position must already be set.
void FightLayer::initTeam(unsigned sides) {
  clearUpTeam(sides);
  for (const DataContract::FightUnitInfo& unit : record().info()) {
    const uint32_t p = unit.position();
    if (p > 11) {
      engine::logMessage("%s function:%s line:%d", "FightLayer", __func__, __LINE__);
      continue;
    }
    if (!(sides & (p % 2 == 1 ? 2u : 1u))) continue;
    Character* figure = createOneFightCharacter(unit);
    if (!figure) {
      engine::logMessage("%s function:%s line:%d", "FightLayer", __func__, __LINE__);
      continue;
    }
    figure->position = static_cast<int>(p);
    createHpBarForCharacter(p % 2 == 1 ? 2 : 1, figure);
    // Skeleton and figure become separate children of the layer, which is why
    // clearUpOneFightCharacter has to remove them one by one.
    if (SpineAnimation* skeleton = figure->GetSpineAnimation())
      addChild(skeleton, zOrderOfPosition(static_cast<int>(p)));
    addChild(figure);
    // A second unit on one position replaces the first.
    clearUpOneFightCharacter(GetFighterByPos(static_cast<int>(p)));
    slotOf(static_cast<int>(p)) = figure;
  }
  resetTeam(sides);
}

// The figure leaves its parent last, since that may release it while the earlier steps still need
// its skeleton and effects. Null is accepted, so callers need no check for empty positions.
void FightLayer::clearUpOneFightCharacter(Character* figure) {
  if (!figure) return;
  figure->cleanBuffEffect(true);
  if (SpineAnimation* skeleton = figure->GetSpineAnimation()) {
    skeleton->removeAllChildrenWithCleanup(true);
    skeleton->removeFromParentAndCleanup(true);
  }
  figure->removeAllChildrenWithCleanup(true);
  figure->removeFromParentAndCleanup(true);
}

void FightLayer::clearUpTeam(unsigned sides) {
  for (int p = 0; p < 12; ++p) {
    if (!(sides & (p % 2 == 1 ? 2u : 1u))) continue;
    engine::Node*& slot = slotOf(p);
    if (!slot) continue;
    Character* figure = static_cast<Character*>(slot);
    // The slot is emptied before the teardown, so the shared array no longer points at the figure
    // while it is being removed.
    slot = nullptr;
    clearUpOneFightCharacter(figure);
  }
}

// Returns a figure to its standing state: alive, upright, opaque, idle, and at its position's
// point, depth and scale. The hp and rage fields are left alone; of these only the health bar's
// display is touched.
void FightLayer::resetOneFightCharacter(Character* figure) {
  if (!figure) return;
  const int p = figure->position;
  figure->setRotation(0);
  figure->isDead = false;
  figure->setTag(p + 100);
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  if (!skeleton) return;
  // Each row adds 3 percent: a base scale of 1 in row 2 gives 1.06. A negative position counts as
  // 0.
  const float scale = figure->baseScale * (1 + 0.03f * rowOf(std::max(p, 0)));
  skeleton->setScale(scale);
  skeleton->setVisible(true);
  skeleton->setOpacity(255);
  if (CCProgerssBar* bar = fightbars::hpBarOf(figure)) {
    // The bar keeps its size whatever the figure's depth scale.
    bar->setScale(scale != 0 ? 1 / scale : 1.f);
    // A boss battle keeps the bar's present percentage. In other battles the bar and its trailing
    // bar are both refilled, since refilling only one would show a difference between them.
    if (!bossFight()) {
      bar->updatePercent(1);
      if (auto* trail = dynamic_cast<CCProgerssBar*>(bar->getChildByTag(fightbars::kHpDeltaTag)))
        trail->updatePercent(1);
    }
  }
  skeleton->setFlipx(p % 2 == 1 ? 1 : 0);
  skeleton->setPosition(calculateFightPosition(p));
  // An idle that is already running is not started again, so it does not jump back to its first
  // frame.
  if (skeleton->getAnimationName() != "wait") skeleton->PlayAnimation("wait", true);
  skeleton->setZOrder(zOrderOfPosition(p));
}

void FightLayer::resetTeam(unsigned sides) {
  for (int p = 0; p < 12; ++p)
    if (sides & (p % 2 == 1 ? 2u : 1u)) resetOneFightCharacter(GetFighterByPos(p));
}

void FightLayer::resetRage(int sides) {
  for (const DataContract::FightUnitInfo& unit : record().info()) {
    const uint32_t p = unit.position();
    if (p > 11 || !(static_cast<unsigned>(sides) & (p % 2 == 1 ? 2u : 1u))) continue;
    if (Character* figure = GetFighterByPos(static_cast<int>(p))) figure->UpdateRageWithUnitInfo(unit);
  }
}

void FightLayer::fixFighterZo(engine::Node* node, Character* figure) {
  SpineAnimation* skeleton = figure ? figure->GetSpineAnimation() : nullptr;
  if (node && skeleton) node->setZOrder(skeleton->getZOrder() + 1);
}

// Puts back depth and scale alone, by the same formula as resetOneFightCharacter, leaving
// position, animation and bar as they are.
void FightLayer::resetFightZo(engine::Node*, Character* figure) {
  SpineAnimation* skeleton = figure ? figure->GetSpineAnimation() : nullptr;
  if (!skeleton) return;
  skeleton->setZOrder(zOrderOfPosition(figure->position));
  skeleton->setScale(figure->baseScale * (1 + 0.03f * rowOf(std::max(figure->position, 0))));
}

void FightLayer::initChangeTeam() { m_drag.initChangeTeam(); }

// On a stage marked isAuto, a call with true skips the first block: teamChangeEnabled keeps its
// value, and no reset or rings follow. In the other cases, also when the stage has no row, the
// flag takes the argument. Either way the loop then restores the player's figures at the even
// positions 0 to 10.
void FightLayer::showChangeTeam(bool allow) {
  const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId);
  if (!allow || !stage || !stage->isAuto) {
    teamChangeEnabled = allow;
    resetTeam(1);
    m_drag.showRings(allow);
  }
  for (int slot = 0; slot < 6; ++slot) {
    Character* figure = GetFighterByPos(2 * slot);
    if (!figure) continue;
    figure->cleanBuffEffect(false);
    if (SpineAnimation* skeleton = figure->GetSpineAnimation()) {
      skeleton->setOpacity(255);
      skeleton->setPosition(calculateFightPosition(2 * slot));
    }
  }
}

void FightLayer::showCharSel(bool on) { m_drag.showCharSel(on); }

bool FightLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  return m_drag.touchBegan(convertTouchToNodeSpace(touch));
}

void FightLayer::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  m_drag.touchMoved(convertTouchToNodeSpace(touch), touch->getDelta());
}

void FightLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  m_drag.touchEnded(convertTouchToNodeSpace(touch));
}

// ---- Scenery and bars --------------------------------------------------------

FightScenery& FightLayer::scenery() {
  if (!m_scenery) m_scenery = std::make_shared<FightScenery>(this);
  return *m_scenery;
}

void FightLayer::initBG() {
  Global* g = Global::sharedGlobal();
  // The callback keeps a handle instead of a plain pointer, so it can find the layer gone; the
  // gold is then dropped, as it is when the hud is not a FightUILayer.
  engine::NodeHandle<FightLayer> self(this);
  scenery().onMinionGold = [self](int gold) {
    FightLayer* layer = self.get();
    if (FightUILayer* ui = layer ? dynamic_cast<FightUILayer*>(layer->hud) : nullptr) ui->updateDropMinionGold(gold);
  };
  // The gold callback must be set by now: addGuardian copies it into each tap handler, and one set
  // later would not reach the decorations already made.
  scenery().initBG(g->m_nCurDungeonId, g->m_nCurStageId, engine::random0To1());
  waveCount = scenery().getWaveCount();
  waveIndex = 1;
}

// One step per call whatever the elapsed time; the scheduler's time scale accounts for faster
// play, so at 2 the enemies move 20 points instead of 10.
void FightLayer::moveBG(float) { moveBGImpl(0, 1, getScheduler()->getTimeScale()); }

// Collects the enemies from the odd positions 1 to 11, leaving out empty ones. The player's
// figures are not passed on, so they stay in place while scenery and enemies move past them.
void FightLayer::moveBGImpl(float, int steps, float timeScale) {
  std::vector<Character*> enemies;
  for (int slot = 0; slot < 6; ++slot)
    if (Character* enemy = GetFighterByPos(2 * slot + 1)) enemies.push_back(enemy);
  scenery().moveBGImpl(steps, timeScale, enemies);
}

void FightLayer::initAnima() {
  for (int p = 0; p < 12; ++p)
    if (Character* figure = GetFighterByPos(p))
      if (SpineAnimation* s = figure->GetSpineAnimation()) s->PlayAnimation("wait", true);
}

void FightLayer::initHalfBody() { initAnima(); }

void FightLayer::showRoundInfo() {
  const auto* stage = findRow(GameTables::current().stages, Global::sharedGlobal()->m_nCurStageId);
  // The layer's waveIndex is copied over first, because the scenery picks the banner from its own
  // copy.
  scenery().setWaveIndex(waveIndex);
  scenery().showRoundInfo(record().type(), stage && stage->isNamedBoss);
}

void FightLayer::setHPShow(bool show) {
  for (int slot = 0; slot < 6; ++slot)
    if (CCProgerssBar* bar = fightbars::hpBarOf(GetFighterByPos(2 * slot))) bar->setVisible(show);
}

void FightLayer::createHpBarForCharacter(int team, Character* figure) {
  fightbars::createHpBarForCharacter(team, figure, bossFight());
}

// Places the text above the head: a figure at y 100 with height 150, scale 1.06 and 10 from
// configuration 1009 gives 100 + 159 + 10 = 269. Without a skeleton, the position's own point and
// a scale of 1 are used.
void FightLayer::callBackSetCombatTextPos(engine::Node* text, Character* figure) {
  if (!text || !figure) return;
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  const engine::Point at = skeleton ? skeleton->getPosition() : calculateFightPosition(figure->position);
  const float scale = skeleton ? skeleton->getScale() : 1.f;
  text->setPosition(engine::Point(at.x, at.y + figure->height * scale + configFloat(1009)));
}

// Hides the bar at once but lets the effects stay until the death animation and the delay of
// configuration 1025 have passed; a negative sum counts as 0. The action runs on the layer rather
// than on the figure, so the figure may be removed meanwhile, and the handle is checked before it
// is used.
void FightLayer::callBackHideHPBar(Character* figure) {
  if (!figure) return;
  if (CCProgerssBar* bar = fightbars::hpBarOf(figure)) bar->setVisible(false);
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  const float death = skeleton ? skeleton->getAnimationLength("death") : 0.f;
  runAction(engine::Sequence::create({engine::DelayTime::create(std::max(death + configFloat(1025), 0.f)),
                                      engine::CallFunc::create([this, handle = engine::NodeHandle<Character>(figure)] {
                                        if (Character* f = handle.alive()) callbackCleanEffect(this, f);
                                      })}));
}

void FightLayer::callbackCleanEffect(engine::Node*, Character* figure) {
  if (!figure) return;
  figure->cleanBuffEffect(false);
  figure->setEffectVisible(false);
}

// Shows effects and bar again; buff effects that callbackCleanEffect has cleaned are not recreated
// here.
void FightLayer::callBackShowHPBar(engine::Node*, Character* figure) {
  if (!figure) return;
  figure->setEffectVisible(true);
  if (CCProgerssBar* bar = fightbars::hpBarOf(figure)) bar->setVisible(true);
}

// ---- Effects -------------------------------------------------------------------

// What the effect builders need of the layer.
class FightLayer::EffectsHost : public EffectHost {
public:
  explicit EffectsHost(FightLayer& layer) : m_layer(layer) {}
  engine::Node* effectLayer() override { return &m_layer; }
  Character* fighterAt(int position) override { return m_layer.GetFighterByPos(position); }
  float fightSpeed() override { return m_layer.fightSpeed(); }
  bool screenEffectAllowed(int configId) override { return m_layer.screenEffectAllowed(configId); }
  engine::FiniteTimeAction* shakeEffect(float stepTime, float range, int count, float decay, bool noLock) override {
    return m_layer.createShakeEffect(stepTime, range, count, decay, noLock);
  }
  // Returned by reference, so the effect builders can both test and set the layer's flag. The
  // index is not range checked.
  bool& effectLock(int which) override { return m_layer.effectLocks[static_cast<size_t>(which)]; }
  void playEffectSound(const std::string& file) override { m_layer.callBackePlaySound(file); }
  void hideHpBar(Character* figure) override { m_layer.callBackHideHPBar(figure); }

private:
  FightLayer& m_layer;
};

// Built on first use, host before effects, because FightEffects is handed the host by dereference.
// The layer keeps both in members, so the host stays alive alongside the effects that call it.
FightEffects& FightLayer::effects() {
  if (!m_effects) {
    m_effectsHost = std::make_shared<EffectsHost>(*this);
    m_effects = std::make_shared<FightEffects>(*m_effectsHost);
  }
  return *m_effects;
}

// This and the create methods below pass their arguments on unchanged and return the resulting
// action; starting it is left to the caller.
engine::FiniteTimeAction* FightLayer::createSkillEffect(Character* figure, Character* other, int effectId, int buffKey,
                                                        int buffId) {
  return effects().createSkillEffect(figure, other, effectId, buffKey, buffId);
}
engine::FiniteTimeAction* FightLayer::createSpeciEffect(Character* figure, int specEffectId, int moment, bool noLock) {
  return effects().createSpeciEffect(figure, specEffectId, moment, noLock);
}
engine::FiniteTimeAction* FightLayer::createBulletFlyEffect(Character* caster, Character* target, int bulletId) {
  return effects().createBulletFlyEffect(caster, target, bulletId);
}
engine::FiniteTimeAction* FightLayer::createBulletHitEffect(Character* caster, Character* target, int skillId,
                                                            bool dodged) {
  return effects().createBulletHitEffect(caster, target, skillId, dodged);
}
engine::FiniteTimeAction* FightLayer::createDeadEffect(Character* figure, int specEffectId) {
  return effects().createDeadEffect(figure, specEffectId);
}
engine::FiniteTimeAction* FightLayer::createRemoveEffect(Character* figure, int buffKey) {
  return effects().createRemoveEffect(figure, buffKey);
}
engine::FiniteTimeAction* FightLayer::createCharColkEffect(float colourTime, float recoverTime,
                                                           const std::string& colour, int count, Character* figure) {
  return effects().createCharColkEffect(colourTime, recoverTime, colour, count, figure);
}
engine::FiniteTimeAction* FightLayer::createFrontMaskEffect(float showTime, float hideTime, const std::string& colour,
                                                            int count, int opacity) {
  return effects().createFrontMaskEffect(showTime, hideTime, colour, count, opacity);
}
engine::FiniteTimeAction* FightLayer::createBackMaskEffect(float fadeIn, float fadeOut, const std::string& colour,
                                                           float keep, int opacity) {
  return effects().createBackMaskEffect(fadeIn, fadeOut, colour, keep, opacity);
}
// Here the holding time sits between the two transition times, whereas createBackMaskEffect takes
// it after the colour and createHitFloatEffect after the height. They are floats, so a swapped
// order still compiles.
engine::FiniteTimeAction* FightLayer::createZoomEffect(float inTime, float keepTime, float outTime, float scale,
                                                       Character* figure) {
  return effects().createZoomEffect(inTime, keepTime, outTime, scale, figure);
}
engine::FiniteTimeAction* FightLayer::createSlowMovEffect(float keepTime, float rate, Character* figure) {
  return effects().createSlowMovEffect(keepTime, rate, figure);
}
engine::FiniteTimeAction* FightLayer::createInvisibleEffect(float delay, float keepTime, Character* figure) {
  return effects().createInvisibleEffect(delay, keepTime, figure);
}
engine::FiniteTimeAction* FightLayer::createHitFloatEffect(float delay, float upTime, float downTime, float height,
                                                           float keepTime, Character* figure) {
  return effects().createHitFloatEffect(delay, upTime, downTime, height, keepTime, figure);
}
engine::FiniteTimeAction* FightLayer::createImgReverseEffect(float delay, float keepTime, Character* figure) {
  return effects().createImgReverseEffect(delay, keepTime, figure);
}
// Called on the class, not through effects(), so no effects object is built for it. The operation
// result plays no part.
void FightLayer::callBackChangeWeapon(Character* figure, const DataContract::OperationResult&) {
  FightEffects::callBackChangeWeapon(figure);
}
