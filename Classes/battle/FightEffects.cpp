/*
 * Turns rows of the effect, bullet, skill and special-effect tables into engine actions for the
 * battle. The create methods mostly return an action for the caller to run, or null when there is
 * nothing to show. Effect nodes are usually made while the action is built, but join the host's
 * layer only when it runs, so steps hold their nodes and look figures up again through handles.
 * Named events in a running skeleton animation go to an EffectContext, which makes the figures
 * they name react. Shared state lies in the host's mask locks, the scheduler's time scale and each
 * figure's effect maps, and the host must outlive the actions that refer to it.
 */
#include "FightEffects.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Character.h"
#include "FightPositions.h"
#include "GameTables.h"
#include "Global.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "render/ShaderCache.h"
#include "scheduler/Scheduler.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::FiniteTimeAction;
using engine::Node;

namespace {

// Draw orders within the effect layer. The front mask is one above the bubbles and so covers them,
// while the back mask lies far below both.
constexpr int kScreenCentreZ = 2023;
constexpr int kBubbleZ = 2103;
constexpr int kFrontMaskZ = 2104;
constexpr int kBackMaskZ = 11;

// Callers pass their own __LINE__, so the log tells apart several failures within one method.
void logMissing(const char* function, int line) {
  engine::logMessage("%s function:%s line:%d", "FightEffects", function, line);
}

Global* global() { return Global::sharedGlobal(); }

// Null for the id -1, which the tables use for "none", and for a table that is not loaded. Callers
// log a missing row only when the id was not -1.
template <class Table>
auto rowOf(const std::unique_ptr<Table>& table, int id) -> decltype(tables::FindRecord(*table, id)) {
  if (id == -1 || !table) return nullptr;
  return tables::FindRecord(*table, id);
}

// Text that does not start with a number reads as 0, because atof reports no error.
float configNumber(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }

// The EffectScale of the figure's character row (1 without one).
float effectScaleOf(Character* figure) {
  // The avatar's row comes first; the figure's own character id is tried only when there is none.
  const auto* row = findRow(GameTables::current().characters, static_cast<int>(figure->m_creatureInfo.avatarid()));
  if (!row) row = findRow(GameTables::current().characters, figure->getCharacterId());
  return row ? row->EffectScale : 1.0f;
}

// Keeps a node alive for as long as the actions that will place it.
std::shared_ptr<Node> hold(Node* node) {
  // One retain is paired with one release when the last copy goes. Steps capture the pointer by
  // value, so the node lives until the actions holding it are destroyed, even if it never joined a
  // layer.
  node->retain();
  return std::shared_ptr<Node>(node, [](Node* n) { n->release(); });
}

FiniteTimeAction* step(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

// Chains the parts that exist. Null parts are dropped, so callers can pass optional ones; nothing
// left gives null, and a single part is returned as it is, without a wrapper.
FiniteTimeAction* sequence(std::vector<FiniteTimeAction*> parts) {
  std::vector<FiniteTimeAction*> present;
  for (FiniteTimeAction* p : parts)
    if (p) present.push_back(p);
  if (present.empty()) return nullptr;
  if (present.size() == 1) return present[0];
  return engine::Sequence::create(present);
}

// Like sequence(), but the parts start at the same moment and the result lasts as long as its
// longest part.
FiniteTimeAction* together(std::vector<FiniteTimeAction*> parts) {
  std::vector<FiniteTimeAction*> present;
  for (FiniteTimeAction* p : parts)
    if (p) present.push_back(p);
  if (present.empty()) return nullptr;
  if (present.size() == 1) return present[0];
  return engine::Spawn::create(present);
}

// Splits a hex value into its bytes: ff8000 gives 255, 128, 0. The value 0 becomes white, which
// leaves a figure untinted, so black cannot be asked for.
engine::Color3B figureColour(const std::string& hex) {
  const uint32_t v = FromHexString(hex);
  if (v == 0) return engine::Color3B(255, 255, 255);
  return engine::Color3B(static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                         static_cast<int>(v & 0xff));
}

// An animation with no length counts as missing.
bool hasAnimation(SpineAnimation* animation, const char* name) {
  return animation && animation->getAnimationLength(name) > 0.000001f;
}

// A speech bubble of a monster over the figure: scales in, stays 2.5 real
// seconds, goes.
FiniteTimeAction* bubble(Node* layer, Character* figure, const std::string& text, float fightSpeed) {
  engine::Sprite* sprite = engine::Sprite::create("FightLayer/fightChatBG2.png");
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(engine::Point(0.5f, 0));
  sprite->setPosition(figure->GetSpineAnimation()->getPosition() + engine::Point(-100, 100));
  sprite->setRotation(-15);
  sprite->setScale(0);
  if (engine::LabelTTF* label = engine::LabelTTF::create(text.c_str(), getDefaultFont(), 22, engine::Size(150, 80),
                                                         engine::kTextAlignmentCenter)) {
    label->setPosition(engine::Point(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
    sprite->addChild(label);
  }
  // The sprite has no parent until the step below adds it, so this hold keeps it from being freed
  // in between.
  auto held = hold(sprite);
  // Started by a step and left to run on its own: the bubble outlasts the
  // death it belongs to.
  return step([layer, held, fightSpeed] {
    if (!layer) return;
    layer->addChild(held.get(), kBubbleZ);
    // The wait is multiplied by the fight speed because the scheduler shortens it again: at speed
    // 2 it is 5 scaled seconds, which pass in 2.5 real ones.
    held->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 1), engine::DelayTime::create(fightSpeed * 2.5f),
                                  engine::RemoveSelf::create()}));
  });
}

}  // namespace

// ---- EffectContext

std::vector<Character*> EffectContext::getAnimationTarget(const std::string& who) {
  // Resolves the target part of an event name. "all" means the odd positions, whichever side the
  // effect belongs to, and one or two digits name a single position. Unknown words, empty
  // positions and numbers beyond the field add nothing, so the result may be empty.
  std::vector<Character*> out;
  if (who == "target") {
    if (Character* c = m_target.alive()) out.push_back(c);
  } else if (who == "self") {
    if (Character* c = m_self.alive()) out.push_back(c);
  } else if (who == "all") {
    for (int p = 1; p < fightpos::kPositions; p += 2)
      if (Character* c = m_host.fighterAt(p)) out.push_back(c);
  } else if (!who.empty() && who.find_first_not_of("0123456789") == std::string::npos && who.size() <= 2) {
    const int p = std::atoi(who.c_str());
    if (p < fightpos::kPositions)
      if (Character* c = m_host.fighterAt(p)) out.push_back(c);
  }
  return out;
}

void EffectContext::doTargetAnimation(Node* animation, const std::string& action,
                                      const std::vector<Character*>& figures) {
  // Only "behit" has a reaction; other actions are ignored.
  if (action != "behit" || !animation) return;
  for (Character* figure : figures) {
    SpineAnimation* a = figure->GetSpineAnimation();
    // Figures without HP are left alone, so the hurt pose does not replace what they show while
    // dying.
    if (figure->hp <= 0 || !a) continue;
    a->setAnimation(0, "be hit", false);
    engine::NodeHandle<Character> handle(figure);
    // The wait runs on the effect's node and lasts as long as the hurt animation. The figure is
    // looked up again afterwards, as it may have gone meanwhile.
    animation->runAction(engine::Sequence::create(
        {engine::DelayTime::create(a->getAnimationLength("be hit")), engine::CallFunc::create([handle] {
           if (Character* c = handle.alive()) c->callBackResetAnimation(nullptr, "be hit");
         })}));
  }
}

void EffectContext::callBackAnimationStateEvent(Node* animation, int kind, const std::string& name) {
  // Expects names built as text, "#", action, "_", target. "x#behit_target" gives the action
  // "behit" and the target "target", and "x#behit_7" addresses position 7. A name lacking either
  // mark is ignored.
  if (kind != engine::spine::ANIMATION_EVENT) return;
  const size_t hash = name.find('#');
  if (hash == std::string::npos) return;
  const size_t under = name.find('_', hash + 1);
  if (under == std::string::npos) return;
  const std::string action = name.substr(hash + 1, under - hash - 1);
  doTargetAnimation(animation, action, getAnimationTarget(name.substr(under + 1)));
}

namespace {

void listen(SpineAnimation* animation, std::shared_ptr<EffectContext> context) {
  // The listener owns a share of the context, so the context lives as long as the animation can
  // still send events.
  animation->setAnimationListener([context](engine::spine::SkeletonAnimation* node, int, engine::spine::EventType type,
                                            const engine::spine::EventData* event, int) {
    if (event) context->callBackAnimationStateEvent(node, type, event->name);
  });
}

}  // namespace

// ---- Skill and buff effects

FiniteTimeAction* FightEffects::createSkillEffect(Character* figure, Character* other, int effectId, int buffKey,
                                                  int buffId) {
  // Builds one effect in stages: create the skeleton hidden, place it on the figure or in the
  // screen centre, then play it once or loop it. The sound runs beside these stages, and is all
  // that is returned when the row is not of type 0 or the skeleton cannot be made.
  const auto* row = rowOf(global()->m_pEffectTable, effectId);
  if (!row || !figure || !figure->GetSpineAnimation()) {
    if (effectId != -1) logMissing("createSkillEffect", __LINE__);
    return nullptr;
  }
  EffectHost& host = m_host;
  FiniteTimeAction* sound = nullptr;
  if (!row->Music.empty()) {
    // Copied, so that the step does not depend on the table row when it runs.
    const std::string music = row->Music;
    sound = step([&host, music] { host.playEffectSound(music); });
  }
  if (row->Type != 0) return sound;
  SpineAnimation* effect = SpineAnimation::create(row->EffectName.c_str(), row->EffectExName.c_str(), "");
  if (!effect) {
    logMissing("createSkillEffect", __LINE__);
    return sound;
  }
  listen(effect, std::make_shared<EffectContext>(host, figure, other));
  effect->setVisible(false);
  effect->effectId = effectId;

  // LastTime only decides whether the effect ends by itself; the time it stays is the animation's
  // own length, taken further down.
  const bool timed = row->LastTime != -1;
  // With a second figure, that figure's odd position mirrors the effect. Without one, a timed
  // effect is mirrored for an even position, and a looping one when position plus Flipx is odd:
  // position 4 with Flipx 1 gives 5 and is mirrored, with Flipx 0 it is not.
  bool mirrored;
  if (other)
    mirrored = other->position % 2 != 0;
  else if (timed)
    mirrored = figure->position % 2 == 0;
  else
    mirrored = (figure->position + row->Flipx) % 2 != 0;
  effect->setFlipx(mirrored ? 1 : 0);
  // The table scale is a percentage: 150 on a figure with an EffectScale of 1.2 gives 1.8.
  effect->setScale(static_cast<float>(row->Scale) / 100 * effectScaleOf(figure));

  auto held = hold(effect);
  std::shared_ptr<Node> placed = held;  // what joins the layer, and leaves it
  engine::NodeHandle<Character> owner(figure);
  Node* layer = host.effectLayer();
  std::vector<FiniteTimeAction*> parts;
  if (row->Mount != "screencenter") {
    // The figure's draw order is read when the step runs, not when it is built. At order 20 the
    // effect is drawn at 17 behind the figure or at 23 in front of it.
    parts.push_back(step([held, owner, layer, effectId, back = row->IsBack != 0] {
      Character* f = owner.alive();
      if (!f || !layer) return;
      layer->addChild(held.get(), f->GetSpineAnimation()->getZOrder() + (back ? -3 : 3));
      f->setStartPocEx(held.get(), effectId);
    }));
  } else {
    const engine::Size w = window();
    // The frame is as large as the window and centred on the layer, so the effect inside can be
    // placed in window coordinates.
    Node* frame = Node::create();
    frame->setContentSize(w);
    frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    frame->addChild(effect);
    // PosX and PosY are offsets from the centre of a 960 by 640 design, stretched to the window.
    // In a window 1920 wide, PosX 100 lands at 2 * (100 + 480) = 1160, or at 760 when mirrored.
    effect->setPosition(engine::Point(w.width / 960 * (static_cast<float>(row->PosX) * (mirrored ? -1 : 1) + 480),
                                      w.height / 640 * (static_cast<float>(row->PosY) + 320)));
    auto heldFrame = hold(frame);
    // From here on the frame is what has to leave the layer, and the effect goes with it.
    placed = heldFrame;
    parts.push_back(step([heldFrame, held, layer] {
      if (!layer) return;
      const engine::Size size = layer->getContentSize();
      heldFrame->setPosition(engine::Point(size.width / 2, size.height / 2));
      layer->addChild(heldFrame.get(), kScreenCentreZ);
      held->setVisible(true);
    }));
  }

  // A buff with ShowType 1 pops in. An effect of scale 0.8 starts at 0.6 and half opacity, grows
  // to 0.88 while turning opaque, then settles at 0.8, all within 0.2 seconds.
  FiniteTimeAction* popIn = nullptr;
  if (buffId != -1) {
    const auto* buff = rowOf(global()->m_pBuffTable, buffId);
    if (buff && buff->ShowType == 1)
      popIn = engine::TargetedAction::create(
          effect,
          engine::Sequence::create({step([held] {
                                      static_cast<SpineAnimation*>(held.get())->setOpacity(0);
                                      held->setVisible(true);
                                      held->setScale(held->getScale() * 0.75f);
                                      static_cast<SpineAnimation*>(held.get())->setOpacity(127);
                                    }),
                                    engine::Spawn::create({engine::ScaleTo::create(0.1f, effect->getScale() * 1.1f),
                                                           engine::FadeTo::create(0.1f, 255)}),
                                    engine::ScaleTo::create(0.1f, effect->getScale())}));
  }

  std::vector<FiniteTimeAction*> play;
  const float length = effect->getAnimationLength("animation");
  // Timed effects come this way even with a buff key, so they are never entered as a buff. An
  // untimed effect without a key loops and stays in the layer until something else removes it.
  if (timed || buffKey == -1) {
    play.push_back(step([held, owner, effectId, timed] {
      if (Character* f = owner.alive()) f->addInstantEffect(effectId, held.get());
      static_cast<SpineAnimation*>(held.get())->setAnimation(0, "animation", !timed);
    }));
    if (timed) {
      play.push_back(engine::DelayTime::create(length));
      play.push_back(step([held, placed, owner, effectId] {
        if (Character* f = owner.alive()) {
          // Another effect with the same id may have taken this entry since; only the entry that
          // still points to this node is cleared.
          auto it = f->instantEffects.find(effectId);
          if (it != f->instantEffects.end() && it->second == held.get()) f->callBackRemoeveInsEffect(nullptr, effectId);
        }
        placed->removeFromParentAndCleanup(true);
      }));
    }
  } else {
    play.push_back(step([held, owner, effectId, buffKey, buffId] {
      if (Character* f = owner.alive()) {
        // Stored under the buff key, the key by which createRemoveEffect later looks in
        // buffEffects.
        f->addBuffEffect(buffKey, held.get());
        if (buffId == -1)
          f->addInstantEffect(effectId, held.get());
        else
          f->buffs[buffKey] = buffId;
      }
      static_cast<SpineAnimation*>(held.get())->setAnimation(0, "animation", true);
    }));
  }
  // Placement is the first stage, so the pop-in and the animation start together on a node already
  // in the layer.
  parts.push_back(popIn ? together({popIn, sequence(play)}) : sequence(play));
  return together({sequence(parts), sound});
}

// ---- Bullets

FiniteTimeAction* FightEffects::createBulletFlyEffect(Character* caster, Character* target, int bulletId) {
  // Both ends of the flight, its angle and its duration are fixed while the action is built; a
  // figure that moves before it runs does not change them.
  const auto* bullet = rowOf(global()->m_pBulletTable, bulletId);
  if (!bullet || !caster || !target || !caster->GetSpineAnimation() || !target->GetSpineAnimation()) {
    if (bulletId != -1) logMissing("createBulletFlyEffect", __LINE__);
    return nullptr;
  }
  const auto* fly = rowOf(global()->m_pEffectTable, bullet->FlyEffect);
  if (!fly) {
    if (bullet->FlyEffect != -1) logMissing("createBulletFlyEffect", __LINE__);
    return nullptr;
  }
  if (fly->Type != 0) return nullptr;
  SpineAnimation* casterAnimation = caster->GetSpineAnimation();
  SpineAnimation* targetAnimation = target->GetSpineAnimation();
  const engine::Point start = casterAnimation->getPosition();
  // Aims at the spot that belongs to the target's position, not at where its skeleton is now. The
  // hit bone's offset, if the skeleton has that bone, is scaled and added.
  engine::Point end = fightpos::pointOf(target->position, window());
  engine::Point bone;
  if (targetAnimation->getBonePosition(bullet->HitPoint, &bone))
    end = end + engine::Point(bone.x * targetAnimation->getScaleX(), bone.y * targetAnimation->getScaleY());
  const float dx = end.x - start.x, dy = end.y - start.y;
  // Straight up or down has no slope: a quarter turn.
  const float angle = dx == 0 ? (dy < 0 ? -1.5707964f : 1.5707964f) : std::atan(dy / dx);

  SpineAnimation* effect = SpineAnimation::create(fly->EffectName.c_str(), fly->EffectExName.c_str(), "");
  if (!effect) {
    logMissing("createBulletFlyEffect", __LINE__);
    return nullptr;
  }
  effect->setPosition(start);
  // Engine rotation is in degrees and clockwise, hence the minus sign: a flight with dx 100 and dy
  // 100 gives -45. The arctangent covers only a half circle, so the flip below has to supply the
  // left or right direction.
  effect->setRotation(-angle * 57.29578f);
  effect->setScale(static_cast<float>(fly->Scale) / 100 * effectScaleOf(caster));
  effect->setFlipx(target->position % 2 == 0 ? 1 : 0);
  effect->setVisible(false);
  effect->effectId = bullet->FlyEffect;
  listen(effect, std::make_shared<EffectContext>(m_host, target, caster));
  // A speed of 0 (or less) is an instant hit.
  const float distance = std::sqrt(dx * dx + dy * dy);
  // A distance of 300 at speed 600 takes half a second.
  const float flight = bullet->Speed > 0 ? distance / bullet->Speed : 0.f;

  auto held = hold(effect);
  engine::NodeHandle<Character> from(caster);
  Node* layer = m_host.effectLayer();
  const int z = targetAnimation->getZOrder() + 1;
  const std::string launch = bullet->Launch;
  // The order matters: the bullet joins the layer hidden, is set on the launch bone, and is shown
  // only then, so it does not flash up at the caster's origin. Then it flies, hides and is
  // removed.
  return engine::Sequence::create({step([held, layer, z] {
                                     if (layer) layer->addChild(held.get(), z);
                                   }),
                                   step([held, from, launch] {
                                     if (Character* c = from.alive()) c->bindTargetToBone(held.get(), launch);
                                     held->setVisible(true);
                                     static_cast<SpineAnimation*>(held.get())->setAnimation(0, "animation", true);
                                   }),
                                   engine::TargetedAction::create(effect, engine::MoveTo::create(flight, end)),
                                   step([held] {
                                     held->setVisible(false);
                                     held->removeFromParentAndCleanup(true);
                                   })});
}

FiniteTimeAction* FightEffects::createBulletHitEffect(Character* caster, Character* target, int skillId, bool dodged) {
  // Gathers what happens on impact for each of the skill's bullets, plus the skill's own screen
  // effects, and starts them together. An id of -1 is an unused bullet slot, and a missing row
  // skips that bullet alone.
  const auto* skill = rowOf(global()->m_pSkillTable, skillId);
  if (!skill || !target || !target->GetSpineAnimation()) {
    logMissing("createBulletHitEffect", __LINE__);
    return nullptr;
  }
  std::vector<FiniteTimeAction*> parts;
  for (int bulletId : skill->BulletToTarget) {
    if (bulletId == -1) continue;
    const auto* bullet = rowOf(global()->m_pBulletTable, bulletId);
    if (!bullet) {
      logMissing("createBulletHitEffect", __LINE__);
      continue;
    }
    // On a dodge only bullets with MissDo 1 still show their hit effect.
    if (dodged && bullet->MissDo != 1) continue;
    if (const auto* hit = rowOf(global()->m_pEffectTable, bullet->HitEffect)) {
      // The delay is in milliseconds, so 250 waits 0.25 seconds; a negative one switches the hit
      // effect off.
      if (hit->DelayTime >= 0)
        parts.push_back(sequence({engine::DelayTime::create(static_cast<float>(hit->DelayTime) / 1000),
                                  createSkillEffect(target, nullptr, bullet->HitEffect, -1, -1)}));
    }
    // The hurt animation is left out for a dodge and for a figure hitting itself.
    if (!dodged && target != caster && !bullet->ActionName.empty()) {
      const std::string name = bullet->ActionName;
      engine::NodeHandle<Character> hurt(target);
      SpineAnimation* a = target->GetSpineAnimation();
      parts.push_back(
          engine::Sequence::create({step([hurt, name] {
                                      if (Character* c = hurt.alive())
                                        c->GetSpineAnimation()->setAnimation(0, name, false);
                                    }),
                                    engine::DelayTime::create(a->getAnimationLength(name)), step([hurt, name] {
                                      if (Character* c = hurt.alive()) c->callBackResetAnimation(nullptr, name.c_str());
                                    })}));
    }
  }
  if (const auto* spec = rowOf(global()->m_pSpecEffectTable, skill->SpecEffect)) {
    // Moment 2 is the impact. Row entries whose type equals it run now, and a dodge suppresses
    // only the colour flash among them.
    const int moment = 2;
    addScreenParts(*spec, moment, 1, !dodged, false, target, parts);
    if (spec->InvisType == moment)
      parts.push_back(createInvisibleEffect(spec->InvisiDelay, spec->InvisiKepTime, target));
    if (spec->FloatType == moment)
      parts.push_back(createHitFloatEffect(spec->FloatDelay, spec->FloatUpTime, spec->FloatDownTime, spec->FloatDHight,
                                           spec->FloatKeepTime, target));
  } else if (skill->SpecEffect != -1) {
    logMissing("createBulletHitEffect", __LINE__);
  }
  return together(parts);
}

// ---- Screen effects

FiniteTimeAction* FightEffects::delayed(float delay, FiniteTimeAction* action) {
  // Null stays null, so a part that could not be built does not leave a bare wait behind.
  if (!action) return nullptr;
  if (delay <= 0) return action;
  return engine::Sequence::create({engine::DelayTime::create(delay), action});
}

FiniteTimeAction* FightEffects::createSpeciEffect(Character* figure, int specEffectId, int moment, bool noLock) {
  // Runs the row's entries for the moment the caller names, using the first of its colour flashes;
  // impacts use the second.
  if (specEffectId == -1 || !figure) return nullptr;
  const auto* spec = rowOf(global()->m_pSpecEffectTable, specEffectId);
  if (!spec) {
    logMissing("createSpeciEffect", __LINE__);
    return nullptr;
  }
  std::vector<FiniteTimeAction*> parts;
  addScreenParts(*spec, moment, 0, true, noLock, figure, parts);
  return together(parts);
}

void FightEffects::addScreenParts(const tables::SpecEffectTableRecord& spec, int moment, int flash, bool withFlash,
                                  bool noLock, Character* figure, std::vector<FiniteTimeAction*>& parts) {
  // Adds a part for each entry whose type equals the moment and whose kind the host allows. The
  // host is asked while the action is built, not when it plays. Null parts may enter the list, so
  // callers must pass it through together().
  EffectHost& h = m_host;
  if (spec.ShakeType == moment && h.screenEffectAllowed(4017))
    parts.push_back(delayed(spec.ShakeDelay,
                            h.shakeEffect(spec.ShakeTime, spec.ShakeRange, spec.ShakeCount, spec.ShakePre, noLock)));
  const auto& colour = spec.ChgCol[flash];
  if (colour.Type == moment && withFlash && h.screenEffectAllowed(4018))
    parts.push_back(delayed(colour.Delay,
                            createCharColkEffect(colour.ChgTime, colour.RcoTime, colour.Color, colour.Count, figure)));
  if (spec.FrtType == moment && h.screenEffectAllowed(4021))
    parts.push_back(delayed(spec.FrtDelay, createFrontMaskEffect(spec.FrtInTime, spec.FrtOutTime, spec.FrtClo,
                                                                 spec.FrtCount, spec.FrtOpacity)));
  if (spec.BckType == moment && h.screenEffectAllowed(4022))
    parts.push_back(delayed(spec.BckDelay, createBackMaskEffect(spec.BckInTime, spec.BckOutTime, spec.BckClo,
                                                                spec.BckKeepTime, spec.BckOpacity)));
  if (spec.ZmType == moment && h.screenEffectAllowed(4020))
    parts.push_back(
        delayed(spec.ZmDelay, createZoomEffect(spec.ZmInTime, spec.ZmKepTime, spec.ZmOutTime, spec.ZmScale, figure)));
  if (spec.SlowType == moment && h.screenEffectAllowed(4023))
    parts.push_back(delayed(spec.SlowDelay, createSlowMovEffect(spec.SlowKepTime, spec.SlowRate, figure)));
}

void FightEffects::maskColour(const std::string& hex, int* r, int* g, int* b) {
  // The value 0 gives 1, 1, 1, which is almost black, unlike figureColour, where it gives white.
  const uint32_t v = FromHexString(hex);
  if (v == 0) {
    *r = *g = *b = 1;
    return;
  }
  *r = static_cast<int>((v >> 16) & 0xff);
  *g = static_cast<int>((v >> 8) & 0xff);
  *b = static_cast<int>(v & 0xff);
}

namespace {

engine::LayerColor* maskLayer(const std::string& colour, int opacity) {
  int r, g, b;
  FightEffects::maskColour(colour, &r, &g, &b);
  const engine::Size w = window();
  // The mask reaches a fifth of the window beyond each edge: 960 wide becomes 1344, from -192 to
  // 1152. A layer moved by less than that still leaves no gap.
  engine::LayerColor* mask =
      engine::LayerColor::create(engine::Color4B(r, g, b, opacity), w.width * 1.4f, w.height * 1.4f);
  if (mask) mask->setPosition(engine::Point(-0.2f * w.width, -0.2f * w.height));
  return mask;
}

}  // namespace

FiniteTimeAction* FightEffects::createFrontMaskEffect(float showTime, float hideTime, const std::string& colour,
                                                      int count, int opacity) {
  EffectHost& h = m_host;
  // The mask is made when the step runs, since only then is it known whether another front mask is
  // showing. The step ends at once, while the blinking continues on the mask's own action.
  return step([&h, showTime, hideTime, colour, count, opacity] {
    bool& lock = h.effectLock(1);
    Node* layer = h.effectLayer();
    // A second mask is dropped, not queued, while the lock is held.
    if (lock || !layer) return;
    engine::LayerColor* mask = maskLayer(colour, opacity);
    if (!mask) return;
    // Taken only once the mask exists; otherwise a failed creation would block later masks.
    lock = true;
    mask->setVisible(false);
    layer->addChild(mask, kFrontMaskZ);
    std::vector<FiniteTimeAction*> blinks;
    for (int i = 0; i < count; ++i) {
      blinks.push_back(engine::Show::create());
      blinks.push_back(engine::DelayTime::create(showTime));
      blinks.push_back(engine::Hide::create());
      blinks.push_back(engine::DelayTime::create(hideTime));
    }
    // The lock is given back before the mask removes itself, as removal ends the mask's own
    // actions.
    blinks.push_back(step([&h] { h.effectLock(1) = false; }));
    blinks.push_back(engine::RemoveSelf::create());
    mask->runAction(engine::Sequence::create(blinks));
  });
}

FiniteTimeAction* FightEffects::createBackMaskEffect(float fadeIn, float fadeOut, const std::string& colour, float keep,
                                                     int opacity) {
  EffectHost& h = m_host;
  return step([&h, fadeIn, fadeOut, colour, keep, opacity] {
    // The back mask has its own lock, so it can show together with a front mask.
    bool& lock = h.effectLock(2);
    Node* layer = h.effectLayer();
    if (lock || !layer) return;
    // Starts fully transparent, so that the fade has something to rise from.
    engine::LayerColor* mask = maskLayer(colour, 0);
    if (!mask) return;
    lock = true;
    layer->addChild(mask, kBackMaskZ);
    mask->runAction(engine::Sequence::create(
        {engine::FadeTo::create(fadeIn, static_cast<unsigned char>(std::max(0, std::min(255, opacity)))),
         engine::DelayTime::create(keep), engine::FadeTo::create(fadeOut, 0), step([&h] { h.effectLock(2) = false; }),
         engine::RemoveSelf::create()}));
  });
}

FiniteTimeAction* FightEffects::createZoomEffect(float inTime, float keepTime, float outTime, float scale,
                                                 Character* figure) {
  Node* layer = m_host.effectLayer();
  if (!figure || !figure->GetSpineAnimation() || !layer) return nullptr;
  const engine::Point top = Character::getBonePosition(figure->GetSpineAnimation(), "#top#", false);
  const engine::Size w = window();
  // Cancels the shift that scaling about the window centre gives the "#top#" bone. With the centre
  // at x 480, the bone at 300 and scale 1.5, scaling alone moves it to 210; the delta of 180 * 0.5
  // = 90 brings it back to 300.
  const engine::Point delta = (engine::Point(w.width / 2, w.height / 2) - top) * (scale - 1);
  // The way back undoes the move but sets the scale to exactly 1, so the layer is expected to be
  // unscaled at the start.
  return engine::TargetedAction::create(
      layer, engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(inTime, delta),
                                                              engine::ScaleTo::create(inTime, scale)}),
                                       engine::DelayTime::create(keepTime),
                                       engine::Spawn::create({engine::MoveBy::create(outTime, delta * -1),
                                                              engine::ScaleTo::create(outTime, 1.0f)})}));
}

FiniteTimeAction* FightEffects::createSlowMovEffect(float keepTime, float rate, Character*) {
  EffectHost& h = m_host;
  // The time scale travels in thousandths, as the scene's callback takes it.
  return engine::Sequence::create({step([rate] {
                                     engine::Scheduler* s = engine::Director::sharedDirector()->getScheduler();
                                     const int thousandths = static_cast<int>(s->getTimeScale() * rate * 1000);
                                     s->setTimeScale(static_cast<float>(thousandths) / 1000);
                                   }),
                                   engine::DelayTime::create(keepTime), step([&h] {
                                     const int thousandths = static_cast<int>(h.fightSpeed() * 1000);
                                     engine::Director::sharedDirector()->getScheduler()->setTimeScale(
                                         static_cast<float>(thousandths) / 1000);
                                   })});
}

FiniteTimeAction* FightEffects::createCharColkEffect(float colourTime, float recoverTime, const std::string& colour,
                                                     int count, Character* figure) {
  if (!figure || !figure->GetSpineAnimation() || count <= 0) return nullptr;
  SpineAnimation* a = figure->GetSpineAnimation();
  const engine::Color3B flash = figureColour(colour);
  std::vector<FiniteTimeAction*> parts;
  // Each round tints the figure, waits, returns it to white and waits again, so the figure ends
  // untinted after the last one.
  for (int i = 0; i < count; ++i) {
    parts.push_back(step([a, flash] { a->setColor(flash); }));
    parts.push_back(engine::DelayTime::create(colourTime));
    parts.push_back(step([a] { a->setColor(engine::Color3B(255, 255, 255)); }));
    parts.push_back(engine::DelayTime::create(recoverTime));
  }
  return engine::TargetedAction::create(a, engine::Sequence::create(parts));
}

FiniteTimeAction* FightEffects::createInvisibleEffect(float delay, float keepTime, Character* figure) {
  if (!figure || !figure->GetSpineAnimation()) return nullptr;
  // The fades take 0.1 seconds each on top of keepTime, and the last one makes the figure visible
  // again.
  return engine::TargetedAction::create(
      figure->GetSpineAnimation(),
      engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeOut::create(0.1f),
                                engine::DelayTime::create(keepTime), engine::FadeIn::create(0.1f)}));
}

FiniteTimeAction* FightEffects::createHitFloatEffect(float delay, float upTime, float downTime, float height,
                                                     float keepTime, Character* figure) {
  if (!figure || !figure->GetSpineAnimation()) return nullptr;
  SpineAnimation* a = figure->GetSpineAnimation();
  // Up and down are equal relative moves, so the figure lands where it started. The shadow is
  // detached while it is in the air and attached again on landing.
  return engine::TargetedAction::create(
      a, engine::Sequence::create({engine::DelayTime::create(delay), step([a] { a->SetAttachment("shadow", ""); }),
                                   engine::MoveBy::create(upTime, engine::Point(0, height)),
                                   engine::DelayTime::create(keepTime),
                                   engine::MoveBy::create(downTime, engine::Point(0, -height)),
                                   step([a] { a->SetAttachment("shadow", "shadow"); })}));
}

FiniteTimeAction* FightEffects::createImgReverseEffect(float delay, float keepTime, Character* figure) {
  Node* layer = m_host.effectLayer();
  if (!figure || !layer) return nullptr;
  SpineAnimation* own = figure->GetSpineAnimation();
  // Switches the shader of the layer's skeletons and sprites. The figure's own skeleton is left
  // out when reversing, so it stands out in normal colours. Without the wanted program nothing
  // changes.
  auto swap = [layer, own](bool reversed) {
    engine::ShaderCache* cache = engine::ShaderCache::sharedShaderCache();
    engine::GLProgram* program = cache->programForKey(reversed ? "ShaderReverse" : engine::kShaderPositionTextureColor);
    if (!program) return;
    for (Node* child : layer->getChildren()) {
      const bool drawn = dynamic_cast<engine::spine::Skeleton*>(child) || dynamic_cast<engine::Sprite*>(child);
      if (!drawn || (reversed && child == own)) continue;
      child->setShaderProgram(program);
    }
  };
  // The children are listed afresh at each switch, so those added in between also get the normal
  // shader at the end.
  return engine::Sequence::create({engine::DelayTime::create(delay), step([swap] { swap(true); }),
                                   engine::DelayTime::create(keepTime), step([swap] { swap(false); })});
}

// ---- Death, removal, suit

FiniteTimeAction* FightEffects::createDeadEffect(Character* figure, int specEffectId) {
  if (!figure || !figure->GetSpineAnimation()) return nullptr;
  SpineAnimation* a = figure->GetSpineAnimation();
  EffectHost& h = m_host;
  // The figure's own part: a short wait, a monster's last words if it has any, the death
  // animation, then the fade.
  std::vector<FiniteTimeAction*> main = {engine::DelayTime::create(0.3f)};
  if (figure->unitType == DataContract::UT_MONSTER) {
    const auto* monster = findRow(GameTables::current().monsters, static_cast<int>(figure->unitInfo.typeid_()));
    if (monster && !monster->DeadDialog.empty())
      main.push_back(bubble(h.effectLayer(), figure, monster->DeadDialog, h.fightSpeed()));
  }
  const float fade = configNumber(1025);
  // Played only if the skeleton has such an animation and the setting is not 0. The step does not
  // wait for it, so the fade starts 0.1 seconds into it.
  if (hasAnimation(a, "death") && configNumber(1517) != 0) {
    main.push_back(step([a] { a->setAnimation(0, "death", false); }));
  }
  engine::NodeHandle<Character> handle(figure);
  main.push_back(engine::DelayTime::create(0.1f));
  // The HP bar is hidden as the fade starts, not when it ends.
  main.push_back(
      engine::Spawn::create({engine::TargetedAction::create(a, engine::FadeOut::create(fade)), step([&h, handle] {
                               if (Character* c = handle.alive()) h.hideHpBar(c);
                             })}));

  std::vector<FiniteTimeAction*> parts = {engine::Sequence::create(main)};
  if (const auto* spec = rowOf(global()->m_pSpecEffectTable, specEffectId)) {
    // Moment 3 is the death. These parts start along with the figure's own sequence, so their
    // delays count from the beginning. The host's ids for each kind are the same as in
    // addScreenParts and have to stay so.
    const int moment = 3;
    if (spec->ShakeType == moment && h.screenEffectAllowed(4017))
      parts.push_back(delayed(
          spec->ShakeDelay, h.shakeEffect(spec->ShakeTime, spec->ShakeRange, spec->ShakeCount, spec->ShakePre, false)));
    if (spec->FrtType == moment && h.screenEffectAllowed(4021))
      parts.push_back(delayed(spec->FrtDelay, createFrontMaskEffect(spec->FrtInTime, spec->FrtOutTime, spec->FrtClo,
                                                                    spec->FrtCount, spec->FrtOpacity)));
    if (spec->BckType == moment && h.screenEffectAllowed(4022))
      parts.push_back(delayed(spec->BckDelay, createBackMaskEffect(spec->BckInTime, spec->BckOutTime, spec->BckClo,
                                                                   spec->BckKeepTime, spec->BckOpacity)));
    if (spec->SlowType == moment && h.screenEffectAllowed(4023))
      parts.push_back(delayed(spec->SlowDelay, createSlowMovEffect(spec->SlowKepTime, spec->SlowRate, figure)));
  } else if (specEffectId != -1) {
    logMissing("createDeadEffect", __LINE__);
  }
  return together(parts);
}

FiniteTimeAction* FightEffects::createRemoveEffect(Character* figure, int buffKey) {
  // The key is checked now, to return null when there is nothing to remove, and again in the step,
  // as the effect may have gone before it runs.
  if (!figure || figure->buffEffects.count(buffKey) == 0) return nullptr;
  engine::NodeHandle<Character> handle(figure);
  return step([handle, buffKey] {
    Character* c = handle.alive();
    if (!c) return;
    auto it = c->buffEffects.find(buffKey);
    if (it == c->buffEffects.end()) return;
    it->second->setVisible(false);
    c->callBackRemoveEffect(nullptr, it->second);
    // The key -1 stands for no buff, so there is only the effect to remove.
    if (buffKey != -1) c->callBackRemoveBuff(nullptr, buffKey);
  });
}

void FightEffects::callBackChangeWeapon(Character* figure) {
  if (!figure || !figure->GetSpineAnimation()) return;
  // Comes before the row lookup, so the mount is updated even for a figure without a row, whose
  // attachments stay as they are.
  figure->updateWeaponEffectMount();
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(figure->m_creatureInfo.typeid_()));
  if (!row) return;
  SpineAnimation* a = figure->GetSpineAnimation();
  a->SetAttachment("left-weapon", row->LeftWeapon.c_str());
  a->SetAttachment("right-weapon", row->RightWeapon.c_str());
  a->SetAttachment("other-weapon", row->RightWeapon2.c_str());
}
