// FightLayer: where the fighters stand and what the playback asks of the
// scenery and the effects. The positions, the teams and the z-orders are
// complete; the scenery (background, bars, banners) and the skeletal and
// screen effects are plain forms until the battle figure and its effects are
// built: they show nothing and take no time, so the playback's own timing is
// what a test sees.
#include <algorithm>
#include <cmath>

#include "BattleScreens.h"
#include "CGamePlay.h"
#include "FightLayer.h"
#include "GameTables.h"
#include "Global.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float configNumber(int id) {
  const std::string text = GameTables::current().configText(id);
  return text.empty() ? 0.f : static_cast<float>(std::atof(text.c_str()));
}

engine::Point configPoint(int id) {
  const std::string text = GameTables::current().configText(id);
  const size_t sep = text.find(';');
  if (sep == std::string::npos) return engine::Point(0, 0);
  return engine::Point(static_cast<float>(std::atof(text.substr(0, sep).c_str())),
                       static_cast<float>(std::atof(text.substr(sep + 1).c_str())));
}

int rowOf(int position) { return (position % 6) / 2; }

engine::Node*& slotOf(int position) {
  Global* g = Global::sharedGlobal();
  return g->m_pFighters[(position % 2 == 0) ? position / 2 : 6 + position / 2];
}

}  // namespace

engine::Point FightLayer::calculateFightPosition(int position) const {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const float w = win.width, h = win.height;
  const float s = h / 768.f;
  const bool wide = h > 0 && w / h > 1.5f;
  const bool shifted = wide && w > 960;
  const float c = shifted ? (w - 960) * 0.08f : 0.f;
  const float a = configNumber(1011) * kPi / 180.f;
  const float front = a + 5.f * kPi / 180.f;
  const engine::Point o = configPoint(1012);
  const float f = configNumber(1013);
  const float r = configNumber(1014);
  auto cot = [](float angle) {
    const float t = std::tan(angle);
    return t == 0 ? 0.f : 1.f / t;
  };
  float x = 0, y = 0;
  switch (position) {
    case 0: case 1: x = o.x + 2 * r * cot(front) + f + c; y = o.y + 2 * r; break;
    case 2: case 3: x = o.x + r * cot(front) + f + c; y = o.y + r; break;
    case 4: case 5: x = o.x + f + c; y = o.y; break;
    case 6: case 7: x = o.x + 2 * r * cot(a); y = o.y + 2 * r; break;
    case 8: case 9: x = o.x + r * cot(a); y = o.y + r; break;
    case 10: case 11: x = o.x; y = o.y; break;
    default: break;
  }
  x *= s;
  y *= s;
  const float push = shifted ? (w - 960) * configNumber(1015) : 0.f;
  if (position % 2 != 0) {
    x = w - x - push;
  } else {
    x += push;
  }
  return engine::Point(x, y);
}

engine::Point FightLayer::calculateCenterPosition() const {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point o = configPoint(1012);
  return engine::Point(win.width / 2, (o.y + configNumber(1014)) * win.height / 768.f);
}

int FightLayer::zOrderOfPosition(int position) {
  if (position < 0 || position > 11) return 2000;
  return 2000 + 10 * rowOf(position) + (position < 6 ? 1 : 0);
}

Character* FightLayer::createOneFightCharacter(const DataContract::FightUnitInfo& unit) {
  const GameTables& t = GameTables::current();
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
    default:
      break;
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
  figure->baseScale = skeleton ? skeleton->getScale() : 1.f;
  figure->maxHp = static_cast<int>(std::min<uint32_t>(unit.maxhp(), 0x7fffffff));
  figure->hp = figure->maxHp;
  figure->maxRage = static_cast<int>(std::min<uint32_t>(unit.maxrage(), 0x7fffffff));
  figure->rage = static_cast<int>(std::min<uint32_t>(unit.rage(), 0x7fffffff));
  figure->profession = static_cast<int>(unit.profession());
  if (const auto* row = findRow(t.characters, avatar)) figure->height = static_cast<int>(row->Hight);
  if (skeleton) skeleton->PlayAnimation("wait", true);
  return figure;
}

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
    if (SpineAnimation* skeleton = figure->GetSpineAnimation()) addChild(skeleton, zOrderOfPosition(static_cast<int>(p)));
    addChild(figure);
    // A second unit on one position replaces the first.
    clearUpOneFightCharacter(GetFighterByPos(static_cast<int>(p)));
    slotOf(static_cast<int>(p)) = figure;
  }
  resetTeam(sides);
}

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
    slot = nullptr;
    clearUpOneFightCharacter(figure);
  }
}

void FightLayer::resetOneFightCharacter(Character* figure) {
  if (!figure) return;
  const int p = figure->position;
  figure->setRotation(0);
  figure->isDead = false;
  figure->setTag(p + 100);
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  if (!skeleton) return;
  skeleton->setScale(figure->baseScale * (1 + 0.03f * rowOf(std::max(p, 0))));
  skeleton->setVisible(true);
  skeleton->setOpacity(255);
  skeleton->setFlipx(p % 2 == 1 ? 1 : 0);
  skeleton->setPosition(calculateFightPosition(p));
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

void FightLayer::resetFightZo(engine::Node*, Character* figure) {
  SpineAnimation* skeleton = figure ? figure->GetSpineAnimation() : nullptr;
  if (!skeleton) return;
  skeleton->setZOrder(zOrderOfPosition(figure->position));
  skeleton->setScale(figure->baseScale * (1 + 0.03f * rowOf(std::max(figure->position, 0))));
}

void FightLayer::initChangeTeam() {}

// ---- Scenery and bars --------------------------------------------------------

void FightLayer::initBG() { waveIndex = 1; }

void FightLayer::initAnima() {
  for (int p = 0; p < 12; ++p)
    if (Character* figure = GetFighterByPos(p))
      if (SpineAnimation* s = figure->GetSpineAnimation()) s->PlayAnimation("wait", true);
}

void FightLayer::initHalfBody() { initAnima(); }

void FightLayer::showRoundInfo() {}

void FightLayer::setHPShow(bool) {}

void FightLayer::createHpBarForCharacter(int, Character*) {}

void FightLayer::callBackSetCombatTextPos(engine::Node* text, Character* figure) {
  if (!text || !figure) return;
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  const engine::Point at = skeleton ? skeleton->getPosition() : calculateFightPosition(figure->position);
  const float scale = skeleton ? skeleton->getScale() : 1.f;
  text->setPosition(engine::Point(at.x, at.y + figure->height * scale + configNumber(1009)));
}

// ---- Effects -------------------------------------------------------------------

engine::FiniteTimeAction* FightLayer::createSkillEffect(Character*, Character*, int, int, int) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createSpeciEffect(Character*, int, int, bool) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createBulletFlyEffect(Character*, Character*, int) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createBulletHitEffect(Character*, Character*, int, bool) { return nullptr; }

engine::FiniteTimeAction* FightLayer::createDeadEffect(Character* figure, int) {
  if (!figure) return nullptr;
  // The death pose: a short wait, then the figure fades out.
  const float fade = std::max(configNumber(1025), 0.f);
  return engine::Sequence::create({engine::DelayTime::create(0.3f), engine::DelayTime::create(0.1f),
                                   engine::FadeOut::create(fade)});
}

engine::FiniteTimeAction* FightLayer::createRemoveEffect(Character*, int) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createCharColkEffect(float, float, const std::string&, int, Character*) {
  return nullptr;
}
engine::FiniteTimeAction* FightLayer::createFrontMaskEffect(float, float, const std::string&, int, int) {
  return nullptr;
}
engine::FiniteTimeAction* FightLayer::createBackMaskEffect(float, float, const std::string&, float, int) {
  return nullptr;
}
engine::FiniteTimeAction* FightLayer::createZoomEffect(float, float, float, float, Character*) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createSlowMovEffect(float, float, Character*) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createInvisibleEffect(float, float, Character*) { return nullptr; }
engine::FiniteTimeAction* FightLayer::createImgReverseEffect(float, float, Character*) { return nullptr; }
void FightLayer::callBackChangeWeapon(Character*, const DataContract::OperationResult&) {}
