/*
 * Makes figures from a table row or from file names and keeps what hangs on them in step with the
 * moving skeleton. Both create functions go through initFigure, which takes a reference to the
 * animation and schedules update; update then puts the buff, instant and weapon effects back on
 * their bones every frame. The buff map decides the idle pose through buffPose, which the two
 * animation methods turn into a looping animation. The effect maps hold their own references, so
 * an entry leaves a map together with a release.
 */
#include "Character.h"

#include <algorithm>
#include <climits>
#include <typeinfo>
#include <vector>

#include "GameTables.h"
#include "Global.h"
#include "RageBar.h"
#include "VisualEffects.h"
#include "actions/Action.h"
#include "base/Log.h"

namespace {

constexpr int kMountsApplied = 9;  // mount rows have ten entries; figures use the first nine

Global* global() { return Global::sharedGlobal(); }

// An id of -1 means no row. A table that is not loaded gives null as well, so callers need a
// single check.
const tables::EffectMountTableRecord* mountRow(int id) {
  if (id == -1 || !global()->m_pEffectMountTable) return nullptr;
  return tables::FindRecord(*global()->m_pEffectMountTable, id);
}

const tables::EffectTableRecord* effectRow(int id) {
  if (id == -1 || !global()->m_pEffectTable) return nullptr;
  return tables::FindRecord(*global()->m_pEffectTable, id);
}

// The effect id an effect node carries (-1 for none or a plain node). Read
// for every effect on every frame: effect nodes are plain animations, so
// their exact type is checked before the full cast.
int effectIdOf(engine::Node* node) {
  if (!node) return -1;
  auto* animation = typeid(*node) == typeid(SpineAnimation) ? static_cast<SpineAnimation*>(node)
                                                            : dynamic_cast<SpineAnimation*>(node);
  return animation ? animation->effectId : -1;
}

void retainInto(std::map<int, engine::Node*>& map, int key, engine::Node* node) {
  if (!node) return;
  // The new node is retained before the old one is released. If the same node is put under its key
  // again and the map holds the last reference, the other order would free it in between.
  node->retain();
  auto it = map.find(key);
  if (it != map.end()) {
    it->second->release();
    it->second = node;
  } else {
    map.emplace(key, node);
  }
}

}  // namespace

Character* Character::create(int id) {
  const auto* row = findRow(GameTables::current().characters, id);
  if (!row) {
    engine::logMessage("%s function:%s line:%d", "Character", "create", __LINE__);
    return nullptr;
  }
  SpineAnimation* animation =
      SpineAnimation::create(row->SkeletonFile.c_str(), row->AtlasFile.c_str(), row->Skin.c_str());
  if (!animation) return nullptr;
  return engine::createAutoreleasedWith<Character>([&](Character* c) {
    // Comes first, because it takes the figure's reference to the animation and starts "wait"; the
    // bones and the scale are then set on that same animation.
    if (!c->initFigure(animation)) return false;
    c->name = row->SkeletonFile;
    c->characterId = id;
    if (const auto* mounts = mountRow(row->EffectMount)) {
      for (int i = 0; i < kMountsApplied; ++i) {
        const auto& m = mounts->Mount[i];
        // A blank name skips only its own slot; later slots are still read.
        if (m.Name.empty()) continue;
        animation->addBone(m.Name, m.Parent,
                           engine::Point(static_cast<float>(m.OffsetX), static_cast<float>(m.OffsetY)));
      }
    }
    c->height = static_cast<int>(row->Hight);
    // The scale goes on the animation and not on the figure node, so bone positions have to be
    // multiplied by the animation's scale wherever they are used.
    animation->setScale(row->ScalePercent * global()->getGlobalCharacterScaleFactor());
    return true;
  });
}

Character* Character::create(const char* skeletonFile, const char* atlasFile, const char* skin, float scale) {
  SpineAnimation* animation = SpineAnimation::create(skeletonFile, atlasFile, skin);
  if (!animation) return nullptr;
  return engine::createAutoreleasedWith<Character>([&](Character* c) {
    if (!c->initFigure(animation)) return false;
    // A std::string must not be built from a null pointer.
    c->name = skeletonFile ? skeletonFile : "";
    animation->setScale(scale * global()->getGlobalCharacterScaleFactor());
    return true;
  });
}

bool Character::initFigure(SpineAnimation* animation) {
  if (!engine::Node::init() || !animation) return false;
  m_pAnimation = animation;
  m_pAnimation->retain();
  const std::vector<std::string> names = animation->getAllAnimations();
  // Sets a blend of 0.1 for each ordered pair of different animations, as A to B and B to A are
  // separate: three animations give six blends.
  for (const std::string& from : names)
    for (const std::string& to : names)
      if (from != to) animation->MixAnimationState(from.c_str(), to.c_str(), 0.1f);
  animation->PlayAnimation("wait", true);
  buffEffects.clear();
  awayPoint = engine::Point(0, 0);
  scheduleUpdate();
  return true;
}

// Only drops the figure's references. The effect nodes and the animation are not taken off their
// parents here, and a parent that still holds one keeps it alive.
Character::~Character() {
  for (auto& entry : buffEffects) entry.second->release();
  for (auto& entry : instantEffects) entry.second->release();
  if (m_pAnimation) m_pAnimation->release();
}

engine::Action* Character::runAction(engine::Action* action) {
  if (m_pAnimation) return m_pAnimation->runAction(action);
  return engine::Node::runAction(action);
}

engine::Rect Character::boundingBox() const {
  engine::Size size;
  if (m_pAnimation) size = m_pAnimation->boundingBox().size;
  return engine::Rect(getPosition().x, getPosition().y, size.width, size.height);
}

// ---- Bones and mounts

engine::Point Character::getBonePosition(SpineAnimation* animation, const std::string& bone, bool offsetOnly) {
  if (!animation) return engine::Point(0, 0);
  engine::Point at;
  bool found = animation->getBonePosition(bone, &at);
  if (!found && bone == "body") found = animation->getBonePosition("body01", &at);
  if (!found) return offsetOnly ? engine::Point(0, 0) : animation->getPosition();
  engine::Point p(at.x * animation->getScaleX(), at.y * animation->getScaleY());
  if (!offsetOnly) p = p + animation->getPosition();
  return p;
}

void Character::bindTargetToBone(engine::Node* node, const std::string& bone) {
  if (node) node->setPosition(getBonePosition(m_pAnimation, bone, false));
}

// withAnimationPosition is true for effects that stand beside the animation and share its parent's
// coordinates, and false for the animation's own children, whose positions already count from it.
void Character::placeOnMount(engine::Node* node, int effectId, bool withAnimationPosition) {
  const auto* row = effectRow(effectId);
  if (!row || !m_pAnimation) return;
  engine::Point at;
  bool found = m_pAnimation->getBonePosition(row->Mount, &at);
  if (!found && row->Mount == "body") found = m_pAnimation->getBonePosition("body01", &at);
  if (!found) return;  // a missing bone leaves the effect where it is
  engine::Point p(at.x * m_pAnimation->getScaleX(), at.y * m_pAnimation->getScaleY());
  if (withAnimationPosition) p = p + m_pAnimation->getPosition();
  // Odd battle positions are mirrored, so the sideways offset changes sign: a PosX of 12 gives 12
  // at position 2 and -12 at position 3. The default position -1 counts as odd here, since -1 % 2
  // is -1.
  const float dx = static_cast<float>(position % 2 != 0 ? -row->PosX : row->PosX);
  node->setPosition(p + engine::Point(dx, static_cast<float>(row->PosY)));
  if (withAnimationPosition) {
    // Places the effect 3 behind or in front of the animation: with the animation at 10, that is 7
    // or 13.
    const int z = m_pAnimation->getZOrder() + (row->IsBack != 0 ? -3 : 3);
    if (node->getZOrder() != z) node->setZOrder(z);
  }
}

// Places an effect once, at its start. Unlike placeOnMount, a missing bone still puts the node at
// the animation's position plus the row's offset, and the z order is not touched.
void Character::setStartPocEx(engine::Node* node, int effectId) {
  if (!node) return;
  node->setVisible(true);
  const auto* row = effectRow(effectId);
  if (!row || !m_pAnimation) return;
  engine::Point at;
  bool found = m_pAnimation->getBonePosition(row->Mount, &at);
  if (!found && row->Mount == "body") found = m_pAnimation->getBonePosition("body01", &at);
  engine::Point p = m_pAnimation->getPosition();
  if (found) p = p + engine::Point(at.x * m_pAnimation->getScaleX(), at.y * m_pAnimation->getScaleY());
  const float dx = static_cast<float>(position % 2 != 0 ? -row->PosX : row->PosX);
  node->setPosition(p + engine::Point(dx, static_cast<float>(row->PosY)));
}

void Character::update(float) {
  if (!m_pAnimation) return;
  for (auto* map : {&buffEffects, &instantEffects})
    for (auto& entry : *map) {
      // Nodes without an effect id are left where their maker put them.
      const int id = effectIdOf(entry.second);
      if (id != -1) placeOnMount(entry.second, id, true);
    }
  for (int tag : {kWeaponEffectTag, kWeaponEffectTag2}) {
    engine::Node* effect = m_pAnimation->getChildByTag(tag);
    const int id = effectIdOf(effect);
    // Weapon effects are children of the animation, so its position must not be added a second
    // time.
    if (id != -1) placeOnMount(effect, id, false);
  }
}

// ---- Suit

void Character::updateSuitGroup(int heroTypeId, bool showWeapons) {
  // The trailing underscore in typeid_ comes from protobuf, because typeid is a C++ keyword.
  dressHeroFigure(m_pAnimation, heroTypeId == -1 ? static_cast<int>(m_creatureInfo.typeid_()) : heroTypeId,
                  showWeapons);
}

void Character::updateWeaponEffectMount() {
  mountHeroWeaponEffects(m_pAnimation, static_cast<int>(m_creatureInfo.typeid_()));
}

void Character::initAppearance() {
  updateWeaponEffectMount();
  updateSuitGroup(-1, true);
}

// ---- Effects

void Character::setEffectVisible(bool visible) {
  for (auto* map : {&buffEffects, &instantEffects})
    for (auto& entry : *map) entry.second->setVisible(visible);
  if (!m_pAnimation) return;
  for (int tag : {kWeaponEffectTag, kWeaponEffectTag2})
    if (engine::Node* effect = m_pAnimation->getChildByTag(tag)) effect->setVisible(visible);
}

void Character::cleanBuffEffect(bool withWeaponEffect) {
  std::map<int, engine::Node*> effects;
  // The map is emptied before the nodes are taken down, so a callback that reaches
  // callBackRemoveEffect during the cleanup finds no entry and cannot release a node twice or
  // upset this loop.
  effects.swap(buffEffects);
  for (auto& entry : effects) {
    entry.second->removeFromParentAndCleanup(true);
    entry.second->release();
  }
  if (withWeaponEffect && m_pAnimation) m_pAnimation->removeChildByTag(kWeaponEffectTag, true);
}

// Searches by node, as the caller does not have the buff key. A node that is not in the map is
// only compared, never used, so a late or repeated call does nothing.
void Character::callBackRemoveEffect(engine::Node*, engine::Node* effect) {
  for (auto it = buffEffects.begin(); it != buffEffects.end(); ++it) {
    if (it->second != effect) continue;
    buffEffects.erase(it);
    effect->setVisible(false);
    effect->removeFromParentAndCleanup(true);
    // Last, because the map's reference may be the one that keeps the node alive through the
    // removal.
    effect->release();
    return;
  }
}

void Character::callBackRemoeveInsEffect(engine::Node*, int effectId) {
  auto it = instantEffects.find(effectId);
  if (it == instantEffects.end()) return;
  engine::Node* effect = it->second;
  instantEffects.erase(it);
  effect->removeFromParentAndCleanup(true);
  effect->release();
}

// Changes the record only. The figure takes its new pose when updateAnimationByCurrentBuffs or
// callBackResetAnimation next runs.
void Character::callBackRemoveBuff(engine::Node*, int buffKey) { buffs.erase(buffKey); }

void Character::addBuffEffect(int buffKey, engine::Node* effect) { retainInto(buffEffects, buffKey, effect); }

void Character::addInstantEffect(int effectId, engine::Node* effect) { retainInto(instantEffects, effectId, effect); }

// ---- Pose

int Character::buffPose() const {
  if (buffs.empty()) return 0;
  const auto& table = global()->m_pBuffTable;
  if (!table) return 0;
  bool vertigo = false;
  for (const auto& entry : buffs) {
    const auto* row = tables::FindRecord(*table, entry.second);
    const int state = row ? row->AniState : 0;
    // State 1 outranks state 2 and ends the search: buffs with states 2 and 1 give 1 in either
    // order. A buff without a table row counts as state 0.
    if (state == 1) return 1;
    if (state == 2) vertigo = true;
  }
  return vertigo ? 2 : 0;
}

void Character::callBackResetAnimation(engine::Node*, const char* animationName) {
  if (hp < 1 || !m_pAnimation) return;
  // A callback left over from an earlier animation must not cut off the one that has replaced it.
  if (animationName && m_pAnimation->getAnimationName() != animationName) return;
  const int pose = buffPose();
  const char* next = pose == 1 ? "default" : pose == 2 ? "vertigo" : "wait";
  m_pAnimation->PlayAnimation(next, true);
  m_pAnimation->SetLoop(true);
}

void Character::updateAnimationByCurrentBuffs() {
  if (hp <= 0 || !m_pAnimation) return;
  static const std::string kDefault("default"), kVertigo("vertigo"), kWait("wait");
  const int pose = buffPose();
  const std::string& current = m_pAnimation->getAnimationName();
  if (pose == 1) {
    // Set only when it is not yet playing, so repeated calls do not restart the loop from its
    // first frame.
    if (current != kDefault) m_pAnimation->setAnimation(0, kDefault, true);
  } else if (pose == 2) {
    if (current != kVertigo) m_pAnimation->setAnimation(0, kVertigo, true);
  } else if (current == kDefault) {
    m_pAnimation->setAnimation(0, kWait, true);
  }
}

// ---- Rage

void Character::UpdateRageWithUnitInfo(const DataContract::FightUnitInfo& unit) {
  maxRage = static_cast<int>(unit.maxrage());
  rage = static_cast<int>(unit.rage());
  if (rageBar) {
    rageBar->setMaximum(maxRage);
    rageBar->setValue(rage);
  }
}

void Character::callbackChangeRage(engine::Node* node, int delta) {
  // Added as long long and then cut to the int range, because an int sum past INT_MAX would be
  // undefined. maxRage is no limit here: 90 plus 25 gives 115 even with a maximum of 100.
  rage = static_cast<int>(std::clamp<long long>(static_cast<long long>(rage) + delta, INT_MIN, INT_MAX));
  // The rage is this figure's, but the bar is that of the node passed in; a null node or one that
  // is no figure changes the number only.
  auto* figure = dynamic_cast<Character*>(node);
  if (figure && figure->rageBar) figure->rageBar->setValue(rage);
}
