// FightLayer: one operation of the record turned into timed displays on its
// figure (damage and healing texts, buffs, signs, drops, deaths, speech,
// figures that leave, join or change places, the hit-point gauges), and the
// short form used while the rest of a fight is skipped.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "BattleScreens.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "CustomActions.h"
#include "ActionTimeline.h"
#include "FightHud.h"
#include "FightLayer.h"
#include "GameTables.h"
#include "AreaLinks.h"
#include "Global.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// The hit-point gauge is a child of the figure's skeleton under tag 100, and the trail gauge a
// child of that gauge under tag 101. The code that builds the gauges must use the same tags, or
// the two lookups below return null and the gauges stop moving.
constexpr int kHpBarTag = 100;
constexpr int kTrailBarTag = 101;

using battle::seqOf;
using battle::spawnOf;

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

// Steps that run after a figure may have left the field (a new figure took
// its slot, a new wave was built) hold it by a weak handle.
using FigureHandle = engine::NodeHandle<Character>;
engine::FiniteTimeAction* wait(float s) { return engine::DelayTime::create(s); }

// Selects the large form of a combat text. A result without an exvalue is normal, as is one of
// 120; 121 is the first emphasised value.
bool emphasised(const DataContract::OperationResult& r) { return r.has_exvalue() && r.exvalue() >= 121; }

// Null for a missing figure, skeleton or gauge, so the lookups can be chained without checks
// between them. A trail gauge that was found therefore proves that its hit-point gauge exists too.
CCProgerssBar* hpBarOf(Character* figure) {
  SpineAnimation* skeleton = figure ? figure->GetSpineAnimation() : nullptr;
  return skeleton ? dynamic_cast<CCProgerssBar*>(skeleton->getChildByTag(kHpBarTag)) : nullptr;
}

CCProgerssBar* trailBarOf(CCProgerssBar* bar) {
  return bar ? dynamic_cast<CCProgerssBar*>(bar->getChildByTag(kTrailBarTag)) : nullptr;
}

// hp / maxHp; a figure without hit points to lose shows an empty gauge.
float hpFraction(const Character* figure) {
  if (figure->maxHp <= 0) return 0.f;
  return std::clamp(static_cast<float>(figure->hp) / static_cast<float>(figure->maxHp), 0.f, 1.f);
}

// Takes a long long so that the caller can add a change to the hit points without overflowing an
// int. The upper bound is raised to at least 0 because std::clamp is undefined when it lies below
// the lower one.
int clampHp(const Character* figure, long long hp) {
  return static_cast<int>(std::clamp<long long>(hp, 0, std::max(figure->maxHp, 0)));
}

}  // namespace

// ---- The operation queue --------------------------------------------------

int FightLayer::queueOperation(const DataContract::Operation& operation, int value, int resultIndex, bool showName) {
  // The entry keeps a pointer to the operation, not a copy, so the operation must belong to the
  // record in use; the counter stored with it tells later whether that still holds. The returned
  // index is what the queued step carries, so entries must keep their places.
  operationQueue.push_back({&operation, value, resultIndex, showName, battleCounter()});
  return static_cast<int>(operationQueue.size()) - 1;
}

// Resolves an entry when its step runs, not when it was queued, so the figure is the one standing
// at the target position by then. If nobody stands there the result is still returned with a null
// figure, which is why the callbacks test both.
const DataContract::OperationResult* FightLayer::queuedResult(int entry, Character** figure) const {
  if (entry < 0 || entry >= static_cast<int>(operationQueue.size())) return nullptr;
  const QueuedOperation& q = operationQueue[entry];
  // An entry of an older record points into a record that was replaced.
  if (q.battleCounter != battleCounter()) return nullptr;
  // Must come after the counter test: reading result_size of an operation from a replaced record
  // would follow a dangling pointer.
  if (q.resultIndex < 0 || q.resultIndex >= q.operation->result_size()) return nullptr;
  *figure = GetFighterByPos(static_cast<int>(q.operation->targetid()));
  return &q.operation->result(q.resultIndex);
}

// Wraps a callback and its queue index as a step. The layer is held by plain pointer, so the step
// must not run after the layer is gone.
engine::FiniteTimeAction* FightLayer::entryStep(void (FightLayer::*callback)(engine::Node*, int), int entry) {
  return engine::CallFuncN::create([this, callback, entry](engine::Node* node) { (this->*callback)(node, entry); });
}

void FightLayer::takeNewRecord() {
  // The queued entries and the text counters point into the record being
  // replaced; the entries are dropped by their counter, the counters here.
  operationTextCounts.clear();
  // The sums are keyed by figure, so a figure that is kept would otherwise carry the old record's
  // skipped damage into its next death text.
  skipHpSums.clear();
}

// ---- One operation --------------------------------------------------------

engine::FiniteTimeAction* FightLayer::createOperationEffect(const DataContract::Operation& operation, int value,
                                                            bool showName, bool resetAnimation,
                                                            const DataContract::Skill* skill) {
  // Results are collected in `group`, whose members play together, while `chain` holds the blocks
  // that play one after another. RELIVE closes the group first, so it follows what came before it.
  // SPEAK and ADD enter the chain without closing it: for HP, SPEAK, HP the speech plays first and
  // both hit-point displays follow together.
  const int pos = static_cast<int>(operation.targetid());
  Character* figure = GetFighterByPos(pos);
  bool reset = figure ? resetAnimation : false;

  // Drops and deaths wait for the bullet's hit effect when that effect's row has DelayDeath set.
  // The first such bullet of the skill decides, and -1 in a row means no bullet or no effect.
  // Without a skill, a figure or such a row the delay stays 0.
  float hitDelay = 0;
  if (skill && figure) {
    Global* g = Global::sharedGlobal();
    const auto* row = g->m_pSkillTable ? tables::FindRecord(*g->m_pSkillTable, static_cast<int>(skill->id())) : nullptr;
    if (row) {
      for (int bulletId : row->BulletToTarget) {
        if (bulletId == -1) continue;
        const auto* bullet = g->m_pBulletTable ? tables::FindRecord(*g->m_pBulletTable, bulletId) : nullptr;
        if (!bullet || bullet->HitEffect == -1) continue;
        const auto* hit = g->m_pEffectTable ? tables::FindRecord(*g->m_pEffectTable, bullet->HitEffect) : nullptr;
        if (!hit || !hit->DelayDeath) continue;
        Character* caster = GetFighterByPos(static_cast<int>(skill->casterid()));
        // The effect is built here just to measure its length; its steps are not added to this
        // operation's displays.
        if (engine::FiniteTimeAction* h = createBulletHitEffect(caster, figure, static_cast<int>(skill->id()), false))
          hitDelay = h->getDuration();
        break;
      }
    }
  }

  std::vector<engine::FiniteTimeAction*> group;
  std::vector<engine::FiniteTimeAction*> chain;
  // Ends the current parallel block, if it has any steps, and starts an empty one for the results
  // that follow.
  auto closeGroup = [&] {
    if (engine::FiniteTimeAction* g = spawnOf(group)) chain.push_back(g);
    group.clear();
  };

  for (int i = 0; i < operation.result_size(); ++i) {
    const DataContract::OperationResult& r = operation.result(i);
    switch (r.optype()) {
      case DataContract::HP:
        group.push_back(entryStep(&FightLayer::callbackOperaHp, queueOperation(operation, value, i, showName)));
        break;
      case DataContract::ADD_BUFF: {
        const int entry = queueOperation(operation, value, i, showName);
        // Named buffs on one position are staggered. If configuration 1045 gave 0.5, three of them
        // would start after 0, 0.5 and 1.0 seconds, because each reads the delay before raising it
        // for the next. Positions outside 0 to 11 do not wait.
        const float delay = (pos >= 0 && pos < 12) ? addBuffDelays[pos] : 0.f;
        group.push_back(seqOf({wait(delay), entryStep(&FightLayer::callbackOperAddBuff, entry)}));
        const auto* buffs = Global::sharedGlobal()->m_pBuffTable.get();
        const auto* buff = buffs ? tables::FindRecord(*buffs, r.has_exvalue() ? r.exvalue() : -1) : nullptr;
        // A buff that shows no name puts up no label, so it does not push the next one back.
        if (buff && !buff->Name.empty() && showName && pos >= 0 && pos < 12) addBuffDelays[pos] += configFloat(1045);
        break;
      }
      case DataContract::REMOVE_BUFF:
        group.push_back(entryStep(&FightLayer::callbackOperRemoveBuff, queueOperation(operation, value, i, showName)));
        break;
      case DataContract::DODGE:
        group.push_back(entryStep(&FightLayer::callbackOperDodge, queueOperation(operation, value, i, showName)));
        break;
      case DataContract::ABSORB:
        group.push_back(entryStep(&FightLayer::callbackOperAbsorb, queueOperation(operation, value, i, showName)));
        break;
      case DataContract::IMMUNIZE:
        group.push_back(entryStep(&FightLayer::callbackOperImmunize, queueOperation(operation, value, i, showName)));
        break;
      case DataContract::DROP:
        group.push_back(seqOf(
            {wait(hitDelay), entryStep(&FightLayer::callbackOperDrop, queueOperation(operation, value, i, showName))}));
        break;
      case DataContract::DIE: {
        if (!figure) break;
        engine::FiniteTimeAction* shown = call([this, pos] { display("die " + std::to_string(pos)); });
        engine::FiniteTimeAction* death = seqOf({shown, createDeadEffect(figure, value)});
        // The tag covers the reported step and the death effect, but not the wait placed before
        // them on the next line.
        battle::tagLeafSteps(death, battle::kDeathStepTag);
        group.push_back(seqOf({wait(hitDelay), death}));
        // Set while the steps are being built, not when the death is seen. Buff steps that run
        // from now on find the figure dead and skip it, even during the wait for the hit effect.
        figure->isDead = true;
        break;
      }
      case DataContract::RELIVE: {
        if (!figure) break;
        // Everything gathered so far, such as this figure's death, must have played before the
        // return starts; in one parallel block the two would run over each other.
        closeGroup();
        figure->isDead = false;
        SpineAnimation* skeleton = figure->GetSpineAnimation();
        const int change = r.value();
        std::vector<engine::FiniteTimeAction*> back;
        if (skeleton) {
          // The targeted action makes the fade work on the skeleton whichever node runs the chain.
          // The opacity drops to 0 before the waiting animation starts, so the figure fades in
          // already standing.
          back.push_back(engine::TargetedAction::create(
              skeleton,
              seqOf({engine::FadeTo::create(0, 0), call([skeleton] { skeleton->PlayAnimation("wait", true); }),
                     engine::FadeIn::create(1.0f)})));
        }
        // The hit points return through ChangeHP, so the figure's value and its gauge move
        // together. The handle is checked when the step runs, because another figure may have
        // taken the place by then.
        back.push_back(seqOf({wait(0.3f), call([this, h = FigureHandle(figure), change] {
                                Character* figure = h.alive();
                                if (!figure) return;
                                ChangeHP(figure, change);
                                if (CCProgerssBar* bar = hpBarOf(figure)) bar->setVisible(true);
                                figure->setEffectVisible(true);
                              })}));
        back.push_back(combatText(figure, operation, r));
        chain.push_back(spawnOf(back));
        break;
      }
      case DataContract::SPEAK: {
        const int speech = r.has_exvalue() ? r.exvalue() : 0;
        const DataContract::OperationResult* result = &r;
        // callBackSpeakStart pauses the layer's actions, so in a chain run by the layer the last
        // wait begins to count only after the speech has ended. The delay is looked up now by the
        // result's address, which must lie in the record itself.
        chain.push_back(seqOf(
            {wait(0.25f), call([this, speech] { callBackSpeakStart(this, speech); }), wait(getSpeakDelay(result))}));
        break;
      }
      case DataContract::REMOVE: {
        if (!figure) break;
        group.push_back(call([this, pos] { display("remove " + std::to_string(pos)); }));
        SpineAnimation* skeleton = figure->GetSpineAnimation();
        if (!skeleton) break;
        // A figure with an "escape" animation plays it on the spot and then fades out; one without
        // it runs off the field on its own side.
        const float escape = skeleton->getAnimationLength("escape");
        if (escape > 0) {
          group.push_back(engine::TargetedAction::create(
              skeleton, seqOf({call([skeleton] { skeleton->PlayAnimation("escape", false); }), wait(escape),
                               engine::FadeOut::create(1.0f)})));
        } else {
          const float w = engine::Director::sharedDirector()->getWinSize().width;
          // Odd positions leave to the right and even ones to the left, ending 200 points beyond
          // the edge. With a window 960 wide, an odd figure at x 700 moves by 960 - 700 + 200 =
          // 460, which at 500 points a second takes 0.92 seconds; an even one at 260 moves by -460
          // and is mirrored.
          const float x = (pos % 2 == 1) ? w - skeleton->getPositionX() + 200 : -skeleton->getPositionX() - 200;
          const bool mirror = pos % 2 == 0;
          const float run = std::max(skeleton->getAnimationLength("run"), 0.f);
          group.push_back(engine::TargetedAction::create(
              skeleton, seqOf({call([skeleton, mirror] { skeleton->setFlipx(mirror ? 1 : 0); }),
                               spawnOf({seqOf({call([skeleton] { skeleton->PlayAnimation("run", true); }), wait(run)}),
                                        engine::MoveBy::create(std::fabs(x) / 500.f, engine::Point(x, 0)),
                                        createSkillEffect(figure, nullptr, 9000, -1, -1)})})));
        }
        break;
      }
      case DataContract::ADD: {
        const int at = r.value();
        // The stagger left by buffs of the previous figure at this position must not delay those
        // of the new one.
        if (at >= 0 && at < 12) addBuffDelays[at] = 0;
        const DataContract::FightUnitInfo unit = r.has_unit() ? r.unit() : DataContract::FightUnitInfo();
        Character* there = GetFighterByPos(at);
        // When a figure of the same type already stands there, nobody jumps in and just its rage
        // is brought up to date.
        if (there && there->unitInfo.typeid_() == unit.typeid_()) {
          there->UpdateRageWithUnitInfo(unit);
        } else {
          const DataContract::OperationResult copy = r;
          // Configuration 1510 is also the flight time used by callBackAddChar, so the next block
          // starts 0.05 seconds after the landing. The result is captured by value, so the step
          // does not depend on the record still being there.
          chain.push_back(
              seqOf({call([this, copy] { callBackAddChar(this, copy); }), wait(configFloat(1510) + 0.05f)}));
          // Once a figure has joined, the animation reset at the end is dropped for the whole
          // operation.
          reset = false;
        }
        break;
      }
      case DataContract::SWAP_SUIT:
        if (figure) {
          const DataContract::OperationResult copy = r;
          group.push_back(call([this, h = FigureHandle(figure), copy] {
            if (Character* f = h.alive()) callBackChangeWeapon(f, copy);
          }));
        }
        break;
      case DataContract::MOVE: {
        const DataContract::OperationResult copy = r;
        group.push_back(call([this, copy] { callBackMoveChar(this, copy); }));
        break;
      }
      case DataContract::MAXHP_CHANGED:
        if (figure) {
          const DataContract::OperationResult copy = r;
          group.push_back(call([this, h = FigureHandle(figure), copy] {
            if (Character* f = h.alive()) callbackMaxHpChanged(f, copy);
          }));
        }
        break;
      case DataContract::RAGE:
        if (figure) {
          const int delta = r.value();
          group.push_back(call([h = FigureHandle(figure), delta] {
            if (Character* f = h.alive()) f->callbackChangeRage(f, delta);
          }));
        }
        break;
      default: break;
    }
  }
  closeGroup();
  // An operation without any display gives null, even when a reset was asked for; the caller has
  // to expect that.
  if (chain.empty()) return nullptr;
  if (reset)
    chain.push_back(call([h = FigureHandle(figure)] {
      if (Character* f = h.alive()) f->callBackResetAnimation(f, nullptr);
    }));
  return seqOf(chain);
}

// ---- Queued callbacks -----------------------------------------------------

engine::FiniteTimeAction* FightLayer::combatText(Character* figure, const DataContract::Operation& operation,
                                                 const DataContract::OperationResult& result) {
  if (!figure) return nullptr;
  // Zero counts as a loss: it is shown as "-0" in the loss font.
  const int n = result.value();
  const bool big = emphasised(result);
  char text[32];
  const long long magnitude = n < 1 ? -static_cast<long long>(n) : n;  // -INT_MIN does not fit an int
  std::snprintf(text, sizeof text, n < 1 ? "-%lld" : "+%lld", magnitude);
  // Configuration 1018 names the font of a normal loss, 1019 of an emphasised one, 1020 of a
  // normal gain and 1021 of an emphasised gain.
  const std::string font = GameTables::current().configText(n < 1 ? (big ? 1019 : 1018) : (big ? 1021 : 1020));
  engine::Node* label = engine::LabelBMFont::create(text, font.c_str());
  if (!label) {
    engine::logMessage("FightLayer: combat font \"%s\" missing", font.c_str());
    label = engine::LabelTTF::create(text, getDefaultFont(), 30);
  }
  // The label joins the layer at once but stays hidden until its turn. Its removal is the last of
  // the returned steps, so a caller must run them for the label to go away.
  label->setVisible(false);
  addChild(label, big ? 2107 : 2104);
  // Counted per operation and separately for both sizes, so the texts of one operation are spread
  // while another operation starts from 0 again. The key is the operation's address, which means
  // nothing once the record is replaced.
  TextCounts& counts = operationTextCounts[&operation];
  const int pos = figure->position;
  const std::string line = "text " + std::to_string(pos) + " " + text + (big ? " big " : " normal ") +
                           std::to_string(big ? counts.emphasised : counts.normal);
  // The place is taken when the step runs, since the figure may have moved after the label was
  // made.
  engine::FiniteTimeAction* place = call([this, label, h = FigureHandle(figure)] {
    if (Character* f = h.alive()) callBackSetCombatTextPos(label, f);
  });
  engine::FiniteTimeAction* show = call([this, label, line] {
    label->setVisible(true);
    display(line);
  });
  engine::FiniteTimeAction* steps;
  if (!big) {
    // Normal texts are spread in time: the third one has a count of 2 and waits 0.4 seconds before
    // it appears. It then pops, rises 160 points in two halves and fades during the second.
    steps = seqOf({place, engine::ScaleTo::create(0, 0.8f), wait(counts.normal * 0.2f), show,
                   engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f), wait(0.1f),
                   engine::MoveBy::create(0.5f, engine::Point(0, 80)),
                   spawnOf({engine::MoveBy::create(0.5f, engine::Point(0, 80)), engine::FadeOut::create(0.5f)}),
                   engine::RemoveSelf::create()});
    ++counts.normal;
  } else {
    // Emphasised texts are spread in space instead of time: the third one has a count of 2 and is
    // shifted by 10 points to the right and 35 upwards, so large numbers shown together stay
    // readable.
    const float e = static_cast<float>(counts.emphasised);
    steps = seqOf({place, engine::MoveBy::create(0, engine::Point(5 * e, 5 * e + 25)), engine::ScaleTo::create(0, 2.5f),
                   show, wait(0.05f), engine::ScaleTo::create(0.15f, 1.2f), wait(0.8f),
                   spawnOf({engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, 1.0f)}),
                   engine::RemoveSelf::create()});
    ++counts.emphasised;
  }
  return engine::TargetedAction::create(label, steps);
}

void FightLayer::callbackOperaHp(engine::Node*, int entry) {
  Character* figure = nullptr;
  const DataContract::OperationResult* r = queuedResult(entry, &figure);
  if (!r || !figure) return;
  const int change = r->value();
  display("hp " + std::to_string(figure->position) + " " + std::to_string(change));
  // The gauge follows 0.2 seconds after the text's steps begin. The change is copied into the
  // step, because the queue entry may no longer resolve by then.
  engine::FiniteTimeAction* gauge = seqOf({wait(0.2f), call([this, h = FigureHandle(figure), change] {
                                             if (Character* f = h.alive()) ChangeHP(f, change);
                                           })});
  engine::FiniteTimeAction* text = combatText(figure, *operationQueue[entry].operation, *r);
  // Run by the layer and not by the figure, so the text finishes even when the figure leaves the
  // field.
  runAction(spawnOf({gauge, text}));
}

void FightLayer::callbackOperAddBuff(engine::Node*, int entry) {
  Character* figure = nullptr;
  const DataContract::OperationResult* r = queuedResult(entry, &figure);
  // The figure may have died after this step was queued; a dead one gets neither label nor effect,
  // and its rage bar is not frozen.
  if (!r || !figure || figure->isDead) return;
  const auto* buffs = Global::sharedGlobal()->m_pBuffTable.get();
  const int buffId = r->has_exvalue() ? r->exvalue() : -1;
  const auto* buff = buffs ? tables::FindRecord(*buffs, buffId) : nullptr;
  if (!buff) {
    engine::logMessage("FightLayer: buff %d has no row", buffId);
    return;
  }
  display("buff " + std::to_string(figure->position) + " " + std::to_string(buffId));
  std::vector<engine::FiniteTimeAction*> parts;
  if (!buff->Name.empty() && operationQueue[entry].showName) {
    engine::LabelTTF* label = engine::LabelTTF::create(buff->Name.c_str(), getDefaultFont(), 36);
    if (buff->IsBeneficial)
      label->setColor(engine::Color3B(46, 204, 64));
    else
      label->setColor(engine::Color3B(255, 65, 54));
    label->setVisible(false);
    addChild(label, 2104);
    // The label drifts 50 to 100 points to a random side. A random value of 0.5 gives x = 75 and a
    // curve height argument of 0.618 x 75, about 46.
    const float x = 50 + 50 * engine::random0To1();
    const bool right = engine::random0To1() < 0.5f;
    parts.push_back(engine::TargetedAction::create(
        label,
        seqOf({call([this, label, h = FigureHandle(figure)] {
                 if (Character* f = h.alive()) callBackSetCombatTextPos(label, f);
               }),
               engine::ScaleTo::create(0, 0.8f), engine::Show::create(),
               spawnOf({ParaCurve::create(1.0f, right ? x : -x, 0.618f * x, false),
                        seqOf({engine::ScaleTo::create(0.3f, 1.25f), wait(0.1f), engine::ScaleTo::create(0.2f, 1.0f),
                               spawnOf({engine::ScaleTo::create(0.4f, 0.7f), engine::FadeOut::create(0.4f)})})}),
               engine::RemoveSelf::create()})));
  }
  if (buff->EffectID != -1) parts.push_back(createSkillEffect(figure, nullptr, buff->EffectID, r->value(), buffId));
  if (buff->SpecEffect != -1) parts.push_back(createSpeciEffect(figure, buff->SpecEffect, 4, false));
  if (engine::FiniteTimeAction* all = spawnOf(parts)) figure->runAction(all);
  // FreezeRage is text: an empty or non-numeric entry reads as 0 and leaves the rage bar running.
  if (std::atoi(buff->FreezeRage.c_str()) != 0 && figure->rageBar) figure->rageBar->freeze(true);
}

void FightLayer::callbackOperRemoveBuff(engine::Node*, int entry) {
  Character* figure = nullptr;
  const DataContract::OperationResult* r = queuedResult(entry, &figure);
  if (!r || !figure || figure->isDead) return;
  display("unbuff " + std::to_string(figure->position) + " " + std::to_string(r->value()));
  // The effect to take away is chosen by the result's value, while the buff's row for the rage bar
  // below is found by its exvalue. A removal has to carry both to undo both.
  if (engine::FiniteTimeAction* effect = createRemoveEffect(figure, r->value())) figure->runAction(effect);
  const auto* buffs = Global::sharedGlobal()->m_pBuffTable.get();
  const auto* buff = buffs ? tables::FindRecord(*buffs, r->has_exvalue() ? r->exvalue() : -1) : nullptr;
  if (buff && std::atoi(buff->FreezeRage.c_str()) != 0 && figure->rageBar) figure->rageBar->freeze(false);
}

void FightLayer::showSign(Character* figure, engine::Node* sign) {
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  // The sign starts at the top of the figure: with the skeleton at y 200, a height of 150 and a
  // scale of 0.8 that is 320. While the figure is still there, the first step hands the placing
  // over to callBackSetCombatTextPos.
  const engine::Point at = skeleton ? skeleton->getPosition() : figure->getPosition();
  const float scale = skeleton ? skeleton->getScale() : 1.f;
  sign->setPosition(engine::Point(at.x, at.y + figure->height * scale));
  sign->setVisible(false);
  addChild(sign, 2104);
  sign->runAction(seqOf(
      {call([this, sign, h = FigureHandle(figure)] {
         if (Character* f = h.alive()) callBackSetCombatTextPos(sign, f);
       }),
       engine::MoveBy::create(0, engine::Point(0, 5)), engine::ScaleTo::create(0, 0.5f), engine::Show::create(),
       engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.1f, 0.9f), wait(0.8f),
       spawnOf({engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, 0.8f)}), engine::RemoveSelf::create()}));
  callBackePlaySound("audio/miss.ogg");
  // The figure steps 60 points outwards, to the right for odd positions and to the left for even
  // ones, and returns by the same amount, so it ends where it started.
  const float out = (figure->position % 2 == 1) ? 60.f : -60.f;
  // The qualified name calls Node's runAction directly, bypassing any version of its own that
  // Character may have.
  figure->engine::Node::runAction(seqOf(
      {engine::MoveBy::create(0.3f, engine::Point(out, 0)), engine::MoveBy::create(0.3f, engine::Point(-out, 0))}));
}

void FightLayer::callbackOperDodge(engine::Node*, int entry) {
  Character* figure = nullptr;
  if (!queuedResult(entry, &figure) || !figure) return;
  display("miss " + std::to_string(figure->position));
  engine::Node* sign = engine::LabelBMFont::create("MISS", "fonts/combat-1.fnt");
  if (!sign) sign = engine::LabelTTF::create("MISS", getDefaultFont(), 30);
  showSign(figure, sign);
}

void FightLayer::callbackOperAbsorb(engine::Node*, int entry) {
  Character* figure = nullptr;
  if (!queuedResult(entry, &figure) || !figure) return;
  display("absorb " + std::to_string(figure->position));
  showSign(figure, engine::Sprite::create("FightLayer/absorb.png"));
}

void FightLayer::callbackOperImmunize(engine::Node*, int entry) {
  Character* figure = nullptr;
  if (!queuedResult(entry, &figure) || !figure) return;
  display("immune " + std::to_string(figure->position));
  showSign(figure, engine::Sprite::create("FightLayer/immunize.png"));
}

void FightLayer::callbackOperDrop(engine::Node*, int entry) {
  Character* figure = nullptr;
  const DataContract::OperationResult* r = queuedResult(entry, &figure);
  if (!r || !figure) return;
  const DataContract::Operation* operation = operationQueue[entry].operation;
  TextCounts& counts = operationTextCounts[operation];
  const int objectId = r->value();
  // At most nine drops of one operation are displayed, and object 3 is skipped without using up
  // one of the nine. A skipped drop does not reach the hud either.
  if (counts.drops >= 9 || objectId == 3) return;
  ++counts.drops;
  display("drop " + std::to_string(figure->position) + " " + std::to_string(objectId));
  if (!hud) return;
  const DataContract::OperationResult result = *r;
  // On this stage the drop goes straight to the hud, with no icon flying and no sound played here.
  if (Global::sharedGlobal()->m_nCurStageId == 69901) {
    hud->updateDropInfo(result);
    return;
  }
  engine::Node* icon = hud->nextDropIcon();
  const engine::Point start = Character::getBonePosition(figure->GetSpineAnimation(), "#center#", false);
  const engine::Point end = hud->getDropTargetPos(objectId);
  const float dx = end.x - start.x, dy = end.y - start.y;
  const float speed = configFloat(1016, 1000.f);
  // The flight time follows the distance: 300 across and 400 up make 500 points, or 0.5 seconds at
  // the default speed of 1000. A configured speed of 0 or less gives an instant flight instead of
  // a division by zero.
  const float t = speed > 0 ? std::sqrt(dx * dx + dy * dy) / speed : 0.f;
  // Without an icon to fly, the sound and the hud's update still happen, so the drop is not lost
  // from the display.
  if (!icon) {
    hud->playDropSound();
    hud->updateDropInfo(result);
    return;
  }
  // The icon swings back first and then overshoots the target sideways. From (100, 100) to (500,
  // 400) the control points are (-104, 100) and (584, 154).
  engine::BezierConfig curve;
  curve.controlPoint_1 = engine::Point(start.x - 0.51f * std::fabs(dx), start.y);
  curve.controlPoint_2 = engine::Point(end.x + 0.21f * std::fabs(dx), end.y - 0.82f * std::fabs(dy));
  curve.endPosition = end;
  FightHudProtocol* h = hud;
  // The turn of -360 x t over t seconds keeps one rotation a second for any distance. The hud is
  // updated last, so its display changes when the icon has arrived and vanished. The hud is held
  // by plain pointer and must outlive the flight.
  icon->runAction(seqOf({engine::Place::create(start), engine::Show::create(),
                         spawnOf({engine::EaseOut::create(engine::BezierTo::create(t, curve), 0.4f),
                                  engine::RotateBy::create(t, -360.f * t)}),
                         call([h] { h->playDropSound(); }), engine::Hide::create(),
                         call([h, result] { h->updateDropInfo(result); })}));
}

void FightLayer::callbackSuddenDeath(engine::Node*, int entry) {
  Character* figure = nullptr;
  if (!queuedResult(entry, &figure) || !figure || figure->isDead) return;
  auto sum = skipHpSums.find(figure);
  // Shows the sum of the hit-point results skipped for this figure, or its remaining hit points
  // when none were skipped. Skipped results of -300, +50 and -400 give the text "-650".
  const long long amount = std::llabs(sum != skipHpSums.end() ? sum->second : figure->hp);
  char text[32];
  std::snprintf(text, sizeof text, "-%lld", amount);
  display("death " + std::to_string(figure->position) + " " + text);
  const std::string font = GameTables::current().configText(1018);
  engine::Node* label = engine::LabelBMFont::create(text, font.c_str());
  if (!label) label = engine::LabelTTF::create(text, getDefaultFont(), 30);
  label->setVisible(false);
  addChild(label, 2104);
  std::vector<engine::FiniteTimeAction*> parts;
  parts.push_back(seqOf({wait(0.3f), call([this, h = FigureHandle(figure)] {
                           if (Character* f = h.alive()) changeHPDead(f);
                         })}));
  parts.push_back(engine::TargetedAction::create(
      label, seqOf({call([this, label, h = FigureHandle(figure)] {
                      if (Character* f = h.alive()) callBackSetCombatTextPos(label, f);
                    }),
                    engine::ScaleTo::create(0, 0.8f), engine::Show::create(), engine::ScaleTo::create(0.1f, 1.2f),
                    engine::ScaleTo::create(0.1f, 1.0f), wait(0.1f), engine::MoveBy::create(0.5f, engine::Point(0, 80)),
                    spawnOf({engine::MoveBy::create(0.5f, engine::Point(0, 80)), engine::FadeOut::create(0.5f)}),
                    engine::RemoveSelf::create()})));
  // The figure is marked dead just when there is a death effect to play. The mark also makes a
  // second queued death of the same figure return at the top.
  if (engine::FiniteTimeAction* death = createDeadEffect(figure, operationQueue[entry].value)) {
    parts.push_back(death);
    figure->isDead = true;
  }
  figure->runAction(spawnOf(parts));
}

engine::FiniteTimeAction* FightLayer::createOperationEffectSkip(const DataContract::Operation& operation, int value,
                                                                bool showName) {
  Character* figure = GetFighterByPos(static_cast<int>(operation.targetid()));
  if (!figure) {
    engine::logMessage("%s function:%s line:%d", "FightLayer", __func__, __LINE__);
    return nullptr;
  }
  std::vector<engine::FiniteTimeAction*> steps;
  // While skipping, just deaths and drops still become steps. Hit-point results are added up for
  // the death's text without touching the figure's hit points, and the remaining kinds leave no
  // trace.
  for (int i = 0; i < operation.result_size(); ++i) {
    const DataContract::OperationResult& r = operation.result(i);
    if (r.optype() == DataContract::DIE) {
      steps.push_back(entryStep(&FightLayer::callbackSuddenDeath, queueOperation(operation, value, i, showName)));
    } else if (r.optype() == DataContract::DROP) {
      steps.push_back(entryStep(&FightLayer::callbackOperDrop, queueOperation(operation, value, i, showName)));
    } else if (r.optype() == DataContract::HP) {
      // The first result of a figure creates its sum at 0.
      int& sum = skipHpSums[figure];
      // Added in 64 bits and cut to the range of an int, so a long fight stops at the limit
      // instead of overflowing: 2000000000 + 500000000 stays at 2147483647.
      sum = static_cast<int>(std::clamp<long long>(static_cast<long long>(sum) + r.value(), INT_MIN, INT_MAX));
    }
  }
  return spawnOf(steps);
}

// ---- Speech, joining and moving figures -----------------------------------

void FightLayer::callBackSpeakStart(engine::Node*, int speechId) {
  display("speak " + std::to_string(speechId));
  // The pause comes before the interlude is asked for, since its continuation is what resumes the
  // layer. Each path must end in callBackSpeakEnd: through the continuation when an interlude
  // started, or directly when this is not the stage's first run or none started. Otherwise the
  // fight would stand still.
  pauseSchedulerAndActions();
  if (firstRunOfStage() &&
      areaLinks().startInterlude(kInterludeAtSpeech, this, continuation(&FightLayer::callBackSpeakEnd), speechId, false,
                                 kFightInterludeAlign))
    return;
  callBackSpeakEnd();
}

void FightLayer::callBackSpeakEnd() { resumeSchedulerAndActions(); }

// Shortens the pause after a speech when a figure joins next. The results of the whole record are
// laid out in playing order, so the next one is found even when it belongs to another operation,
// action or round.
float FightLayer::getSpeakDelay(const DataContract::OperationResult* result) const {
  std::vector<const DataContract::OperationResult*> all;
  auto add = [&all](const google::protobuf::RepeatedPtrField<DataContract::Operation>& ops) {
    for (const auto& op : ops)
      for (const auto& r : op.result()) all.push_back(&r);
  };
  const DataContract::BattleMsg& rec = record();
  add(rec.opbeforestart());
  for (const auto& round : rec.rounds()) {
    add(round.opbeforestart());
    for (const auto& action : round.actions()) {
      add(action.opbeforestart());
      for (const auto& skill : action.skills()) add(skill.op());
      add(action.opafterend());
    }
    add(round.opafterend());
  }
  add(rec.opafterend());
  // Compares addresses, not contents: a copy of the result would not be found and would get the
  // usual 0.2 seconds, as does the record's last result.
  auto it = std::find(all.begin(), all.end(), result);
  if (it != all.end() && it + 1 != all.end() && (*(it + 1))->optype() == DataContract::ADD) return 0.05f;
  return 0.2f;
}

void FightLayer::callBackAddChar(engine::Node*, const DataContract::OperationResult& result) {
  const DataContract::FightUnitInfo unit = result.has_unit() ? result.unit() : DataContract::FightUnitInfo();
  const int p = result.value();
  if (p < 0 || p > 11) {
    engine::logMessage("%s function:%s line:%d", "FightLayer", __func__, __LINE__);
    return;
  }
  Character* figure = createOneFightCharacter(unit);
  if (!figure) {
    engine::logMessage("%s function:%s line:%d", "FightLayer", __func__, __LINE__);
    return;
  }
  figure->position = p;
  // Even positions are the left side and odd ones the right, with six slots each. Position 4 is
  // slot 2 at index 2 of m_pFighters; position 7 is slot 3 of the right side at index 9.
  const int slot = p / 2;
  createHpBarForCharacter(p % 2 == 1 ? 2 : 1, figure);
  resetOneFightCharacter(figure);
  SpineAnimation* skeleton = figure->GetSpineAnimation();
  if (skeleton) addChild(skeleton, zOrderOfPosition(p));
  addChild(figure);
  // The previous figure must be cleared before the slot is overwritten, because GetFighterByPos
  // would afterwards no longer lead to it.
  clearUpOneFightCharacter(GetFighterByPos(p));
  Global::sharedGlobal()->m_pFighters[(p % 2 == 0) ? slot : 6 + slot] = figure;
  display("add " + std::to_string(p));
  if (!skeleton) return;
  // The skeleton already stands at its final place, which is remembered as the landing point
  // before it is moved to the start of the jump.
  const engine::Point home = skeleton->getPosition();
  // Lower slots jump from farther out: slot 0 starts 600 points beyond its place and slot 5 starts
  // 350, both 200 points higher.
  const float a = 300.f + 50.f * (6 - slot);
  const engine::Point from(p % 2 == 1 ? home.x + a : home.x - a, home.y + 200);
  skeleton->setPosition(from);
  const float t = configFloat(1510);
  engine::BezierConfig curve;
  curve.controlPoint_1 = from;
  curve.controlPoint_2 = engine::Point(home.x, home.y + 150);
  curve.endPosition = home;
  std::vector<engine::FiniteTimeAction*> landing{createSpeciEffect(figure, configInt(1511, -1), configInt(1512), true)};
  const std::string sound = GameTables::current().configText(1514);
  if (!sound.empty()) landing.push_back(call([this, sound] { callBackePlaySound(sound); }));
  // The fade-in takes the first fifth of the flight. The landing effect and sound sit in a block
  // of their own after it, so they start on touching down.
  skeleton->runAction(
      seqOf({engine::Show::create(),
             spawnOf({engine::FadeIn::create(t / 5), engine::EaseIn::create(engine::BezierTo::create(t, curve), 3)}),
             spawnOf(landing)}));
}

void FightLayer::callBackMoveChar(engine::Node*, const DataContract::OperationResult& result) {
  const int a = result.value();
  const int b = result.has_exvalue() ? result.exvalue() : -1;
  // Both values are slots of the left side, not positions; a missing exvalue becomes -1 and the
  // move is dropped.
  if (a < 0 || a > 5 || b < 0 || b > 5) return;
  engine::Node** slots = Global::sharedGlobal()->m_pFighters;
  // Figures are scaled by depth: positions 0 and 6 have factor 1.00, 2 and 8 have 1.03, 4 and 10
  // have 1.06.
  auto f = [](int q) { return 1.f + 0.03f * ((q % 6) / 2); };
  // Both occupants are read before either slot is written, so the exchange loses nobody. One of
  // the slots may be empty; the other figure then simply moves over.
  auto* inA = static_cast<Character*>(slots[a]);
  auto* inB = static_cast<Character*>(slots[b]);
  auto place = [&](Character* figure, int to, int from) {
    SpineAnimation* skeleton = figure->GetSpineAnimation();
    figure->position = 2 * to;
    figure->setTag(to + 100);
    if (skeleton) {
      skeleton->setPosition(calculateFightPosition(2 * to));
      skeleton->setZOrder(zOrderOfPosition(2 * to));
      // Dividing by the old place's factor keeps repeated moves from adding up: going from
      // position 0 to 4 multiplies the scale by 1.06, and going back divides it out again.
      skeleton->setScale(skeleton->getScale() * f(2 * to) / f(2 * from));
    }
  };
  if (inB) place(inB, a, b);
  slots[a] = inB;
  if (inA) place(inA, b, a);
  slots[b] = inA;
  display("move " + std::to_string(a) + " " + std::to_string(b));
}

// ---- Hit-point gauges -----------------------------------------------------

void FightLayer::ChangeHP(Character* figure, int change) {
  if (!figure) return;
  CCProgerssBar* bar = hpBarOf(figure);
  CCProgerssBar* trail = trailBarOf(bar);
  // The fraction the gauge shows at this moment, read before the hit points change, is where the
  // animation starts. It may differ from hp / maxHp while an earlier change is still running.
  const float p = bar ? std::max(bar->getPercent(), 0.f) : hpFraction(figure);
  figure->hp = clampHp(figure, static_cast<long long>(figure->hp) + change);
  if (!trail) return;
  const float q = hpFraction(figure);
  // A loss drops the front gauge at once and lets the trail shrink after it; a gain puts the trail
  // at the goal and lets the front grow up to it. Going from 80 to 50 of 100, the front jumps to
  // 0.5 while the trail runs from 0.8 to 0.5 in 0.6 seconds.
  if (change < 1) {
    bar->updatePercent(q);
    trail->runChg(p, q, 0.6f);
  } else {
    trail->updatePercent(q);
    bar->runChg(p, q, 0.6f);
  }
}

void FightLayer::resetHP(engine::Node*, Character* figure) {
  if (!figure) return;
  // The hit points are filled even when the figure has no gauge to show it.
  figure->hp = std::max(figure->maxHp, 0);
  CCProgerssBar* bar = hpBarOf(figure);
  CCProgerssBar* trail = trailBarOf(bar);
  if (!trail) return;
  trail->updatePercent(1);
  bar->runChg(std::max(bar->getPercent(), 0.f), 1, 0.8f);
}

void FightLayer::callbackMaxHpChanged(Character* figure, const DataContract::OperationResult& result) {
  if (!figure) return;
  CCProgerssBar* bar = hpBarOf(figure);
  CCProgerssBar* trail = trailBarOf(bar);
  const float p = bar ? std::max(bar->getPercent(), 0.f) : hpFraction(figure);
  // The new maximum must be stored before the clamp and the fraction, which both read it. A value
  // of 0 or less leaves the figure with 0 hit points and an empty gauge.
  figure->maxHp = result.value();
  figure->hp = clampHp(figure, figure->hp);
  const float q = hpFraction(figure);
  display("maxhp " + std::to_string(figure->position) + " " + std::to_string(result.value()));
  if (!trail) return;
  // The direction depends on the fraction, not on the maximum. With 80 of 100 hit points, a
  // maximum of 200 lowers the gauge from 0.8 to 0.4, while a maximum of 50 cuts the hit points to
  // 50 and raises it to 1.
  if (p < q) {
    trail->updatePercent(q);
    bar->runChg(p, q, 0.6f);
  } else {
    bar->updatePercent(q);
    trail->runChg(p, q, 0.6f);
  }
}

void FightLayer::changeHPDead(Character* figure) {
  if (!figure) return;
  CCProgerssBar* bar = hpBarOf(figure);
  CCProgerssBar* trail = trailBarOf(bar);
  // Read before the gauge is emptied below, or the trail would have nothing left to run down from.
  const float p = bar ? std::max(bar->getPercent(), 0.f) : 0.f;
  figure->hp = 0;
  if (trail) {
    bar->updatePercent(0);
    trail->runChg(p, 0, 0.6f);
  }
  // Rage is cleared with the hit points, in the figure and on its bar, whether or not there is a
  // hit-point gauge.
  figure->rage = 0;
  if (figure->rageBar) figure->rageBar->setValue(0);
}
