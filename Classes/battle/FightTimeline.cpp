// FightLayer: the tree of timed engine actions of one action of the record
// (per skill the start effects, the run to the target, the attack, bullets
// and hits, the operation displays, the way home) and how early the next
// action may start beside its tail.
#include <algorithm>
#include <cmath>

#include "ActionTimeline.h"
#include "BattleScreens.h"
#include "CustomActions.h"
#include "FightLayer.h"
#include "GameTables.h"
#include "Global.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/NodeHandle.h"

namespace {

using battle::seqOf;
using battle::spawnOf;

// The stage whose gold monster throws coins when struck.
constexpr int kCoinStage = 69901;
// Compared with the target's typeid_ only together with creaturetype 2, so another kind of
// creature with the same number throws nothing.
constexpr int kCoinMonster = 6990112;

// Negative times become zero. wayHome relies on this: its t - configFloat(1036) drops below zero
// when the run is shorter than that setting.
engine::FiniteTimeAction* wait(float s) { return engine::DelayTime::create(std::max(s, 0.f)); }

// Plays an animation on the skeletal animation that runs the step.
engine::FiniteTimeAction* play(const std::string& name, bool loop) {
  // The name is captured by value because the step runs long after the tree is built. A node that
  // is no SpineAnimationProtocol, or has no skeleton, is passed over.
  return engine::CallFuncN::create([name, loop](engine::Node* node) {
    auto* owner = dynamic_cast<SpineAnimationProtocol*>(node);
    if (SpineAnimation* anim = owner ? owner->GetSpineAnimation() : nullptr) anim->PlayAnimation(name.c_str(), loop);
  });
}

// A tenth of 150 pixels on a 768 pixel high window, scaled to the real height: 15 at 768, 7.5 at
// 384.
float depthUnit() { return engine::Director::sharedDirector()->getWinSize().height * 150.f / 768.f / 10.f; }

// d is a displacement, not a goal, so the caller must know where the figure will stand when the
// step starts.
engine::FiniteTimeAction* moveZ(float t, const engine::Point& d) {
  return CCMoveByZ::create(t, d, depthUnit(), 0.003f);
}

// Null both when the table is not loaded and when it holds no such id; callers test the result
// before use.
const tables::SkillTableRecord* skillRow(int id) {
  const auto& t = Global::sharedGlobal()->m_pSkillTable;
  return t ? tables::FindRecord(*t, id) : nullptr;
}

// Accepts a null figure, so the result of GetFighterByPos can be passed on unchecked.
const tables::CharacterTableRecord* characterRow(const Character* figure) {
  return figure ? findRow(GameTables::current().characters, static_cast<int>(figure->m_creatureInfo.avatarid()))
                : nullptr;
}

// A figure without a skeleton counts as scale 1, which leaves the widths multiplied by it
// unchanged.
float skeletonScale(Character* figure) {
  SpineAnimation* s = figure ? figure->GetSpineAnimation() : nullptr;
  return s ? s->getScale() : 1.f;
}

engine::Point skeletonPos(Character* figure) {
  SpineAnimation* s = figure ? figure->GetSpineAnimation() : nullptr;
  return s ? s->getPosition() : engine::Point(0, 0);
}

// An exact comparison is enough: awayPoint is set to a literal (0, 0) when a figure is sent home,
// and that value means it stands at its own place.
bool isZero(const engine::Point& p) { return p.x == 0 && p.y == 0; }

}  // namespace

// A zero, negative or NaN speed gives 0 instead of a division. Otherwise distance over speed:
// (300, 400) at speed 1000 takes 500 / 1000 = 0.5 s.
float FightLayer::getTimeMovePos(const engine::Point& d, float speed) {
  if (!(speed > 0)) return 0;
  return std::sqrt(d.x * d.x + d.y * d.y) / speed;
}

// The inner max lets the lower limit win when the two are crossed: with a minimum of 0.5 and a
// maximum of 0.3 the result is 0.5. A speed of 0 ends at minMoveTime.
float FightLayer::getTimeMovePosWithMinMax(const engine::Point& d, float speed) const {
  const float t = getTimeMovePos(d, speed);
  return std::max(minMoveTime, std::min(t, std::max(minMoveTime, maxMoveTime)));
}

// Setting 0 allows the effect at any fight speed, 1 only at normal speed, and other values switch
// it off.
bool FightLayer::screenEffectAllowed(int configId) const {
  const int gate = configInt(configId);
  return gate == 0 || (gate == 1 && fightSpeed() == 1.0f);
}

// Reads the death from the record, because the tree is built before its hits are played. All
// skills of the action are searched, so a figure that acts first and is killed by a later skill
// counts as dead and gets no way home.
bool FightLayer::isOperaCharDead(const DataContract::Action& action, Character* figure) const {
  if (!figure) return false;
  for (const auto& skill : action.skills())
    for (const auto& op : skill.op())
      for (const auto& r : op.result())
        if (r.optype() == DataContract::DIE && static_cast<int>(op.targetid()) == figure->position) return true;
  return false;
}

// Collects the skill's own effect and the special effects of its SpecEffect row and plays them
// side by side, each after its own delay. Returns null when there is no row, no caster or nothing
// to show, and buildActionTree passes that null on into its sequence.
engine::FiniteTimeAction* FightLayer::createSkillBegin(Character* caster, int skillId) {
  const tables::SkillTableRecord* row = skillRow(skillId);
  if (!row || !caster) return nullptr;
  Global* g = Global::sharedGlobal();
  std::vector<engine::FiniteTimeAction*> effects;
  if (row->SkillEffect != -1) effects.push_back(createSkillEffect(caster, caster, row->SkillEffect, -1, -1));
  const auto* spec = (row->SpecEffect != -1 && g->m_pSpecEffectTable)
                         ? tables::FindRecord(*g->m_pSpecEffectTable, row->SpecEffect)
                         : nullptr;
  if (spec) {
    // The wait is added only when there is an effect to follow it; a lone wait would lengthen the
    // tree for nothing.
    auto delayed = [&effects](float delay, engine::FiniteTimeAction* effect) {
      if (effect) effects.push_back(seqOf({wait(delay), effect}));
    };
    // Shake, colour change, masks, zoom and slow motion each need both their type in the row and
    // their own setting to agree. The two effects at the end have no such setting and take their
    // delay as an argument.
    if (spec->ShakeType == 1 && screenEffectAllowed(4017))
      delayed(spec->ShakeDelay,
              createShakeEffect(spec->ShakeTime, spec->ShakeRange, spec->ShakeCount, spec->ShakePre, false));
    if (spec->ChgCol[0].Type == 1 && screenEffectAllowed(4018))
      delayed(spec->ChgCol[0].Delay, createCharColkEffect(spec->ChgCol[0].ChgTime, spec->ChgCol[0].RcoTime,
                                                          spec->ChgCol[0].Color, spec->ChgCol[0].Count, caster));
    if (spec->FrtType == 1 && screenEffectAllowed(4021))
      delayed(spec->FrtDelay,
              createFrontMaskEffect(spec->FrtInTime, spec->FrtOutTime, spec->FrtClo, spec->FrtCount, spec->FrtOpacity));
    if (spec->BckType == 1 && screenEffectAllowed(4022))
      delayed(spec->BckDelay, createBackMaskEffect(spec->BckInTime, spec->BckOutTime, spec->BckClo, spec->BckKeepTime,
                                                   spec->BckOpacity));
    if (spec->ZmType == 1 && screenEffectAllowed(4020))
      delayed(spec->ZmDelay, createZoomEffect(spec->ZmInTime, spec->ZmKepTime, spec->ZmOutTime, spec->ZmScale, caster));
    if (spec->SlowType == 1 && screenEffectAllowed(4023))
      delayed(spec->SlowDelay, createSlowMovEffect(spec->SlowKepTime, spec->SlowRate, caster));
    if (spec->InvisType == 1) effects.push_back(createInvisibleEffect(spec->InvisiDelay, spec->InvisiKepTime, caster));
    if (spec->ImgrevType == 1)
      effects.push_back(createImgReverseEffect(spec->ImgrevDelay, spec->ImgrevKepTime, caster));
  }
  engine::FiniteTimeAction* all = spawnOf(effects);
  if (!all) return nullptr;
  const auto* effectRow = (row->SkillEffect != -1 && g->m_pEffectTable)
                              ? tables::FindRecord(*g->m_pEffectTable, row->SkillEffect)
                              : nullptr;
  // DelayTime is in milliseconds and holds back the whole group, not just the skill's own effect:
  // with DelayTime 200 and a ShakeDelay of 0.1 the shake starts after 0.3 s.
  if (effectRow && effectRow->DelayTime > 0) return seqOf({wait(effectRow->DelayTime / 1000.f), all});
  return all;
}

// Builds the run to the target or the centre, or returns null when there is nothing to run. It
// changes the caster's awayPoint while building, so that a later skill of the same action is
// planned from where this run will end. With an animation name the move is a jump of fixed timing,
// otherwise a run timed by distance.
engine::FiniteTimeAction* FightLayer::createCharMove(Character* caster, const DataContract::Skill& skill,
                                                     engine::Point& destination, const char* animation) {
  const tables::SkillTableRecord* row = skillRow(static_cast<int>(skill.id()));
  if (!row || !caster) return nullptr;
  // The lowest position in the target list decides where to run: targets 5, 3 and 7 give 3. An
  // empty list leaves -1.
  int target = -1;
  for (uint32_t t : skill.targetlist())
    if (target < 0 || static_cast<int>(t) < target) target = static_cast<int>(t);
  Character* targetFigure = GetFighterByPos(target);
  engine::Point goal(0, 0);
  if (row->NeedMove == 1) {
    if (target < 0) return nullptr;
    goal = calculateFightPosition(target);
    const auto* own = characterRow(caster);
    const auto* other = characterRow(targetFigure);
    // The caster stops beside the target, not on it: both widths count at their drawn scale, and
    // MoveFix adjusts the caster's share. A target 40 wide and a caster 50 wide with MoveFix 10,
    // both at scale 1, stand 40 + 60 = 100 apart.
    const float gap = (other ? other->Width * skeletonScale(targetFigure) : 0.f) +
                      skeletonScale(caster) * (own ? own->Width + own->MoveFix : 0.f);
    // Clamped first because converting a float beyond the range of int is undefined. The fraction
    // is cut off, so 87.6 becomes 87.
    const int g = static_cast<int>(std::clamp(gap, -1e6f, 1e6f));
    // Odd positions are approached from the side of smaller x, even ones from the side of larger
    // x. With a gap of 100, target 3 gives x - 100 and target 2 gives x + 100.
    goal.x += (target % 2 == 1) ? -g : g;
    destination = goal;
  } else if (row->NeedMove == 2) {
    goal = calculateCenterPosition();
    destination = goal;
  }
  const engine::Point from = caster->awayPoint;
  // An earlier skill already takes the caster to this very point, so no second run is needed.
  if (from.x == goal.x && from.y == goal.y) return nullptr;
  // While the tree is built the skeleton has not moved yet, so a second run must be measured from
  // awayPoint. With home (100, 200) and a first goal of (500, 300), a second goal of (300, 300)
  // needs (-200, 0); the skeleton's position would give (200, 100).
  const engine::Point d = isZero(from) ? goal - skeletonPos(caster) : goal - from;
  caster->awayPoint = goal;
  // The target may leave the field before the run ends, so the step holds a handle and does
  // nothing once the figure is gone.
  engine::FiniteTimeAction* fix =
      targetFigure
          ? engine::CallFuncN::create([this, h = engine::NodeHandle<Character>(targetFigure)](engine::Node* n) {
              if (Character* f = h.alive()) fixFighterZo(n, f);
            })
          : nullptr;
  if (animation) {
    // The jump animation starts at once while the body waits, covers 30% of the way in 0.1 s and
    // the rest in 0.44 s, then stands for 0.4 s: 1.21 s whatever the distance.
    engine::FiniteTimeAction* dash =
        seqOf({play(animation, false), wait(0.27f), moveZ(0.1f, d * 0.3f), moveZ(0.44f, d * 0.7f), fix, wait(0.4f)});
    // buildActionTree makes no separate attack step for a jump, so the action's sound has to start
    // here.
    if (!row->ActionSound.empty()) {
      const std::string sound = row->ActionSound;
      return spawnOf({dash, engine::CallFunc::create([this, sound] { callBackePlaySound(sound); })});
    }
    return dash;
  }
  // The run animation loops until a later step plays another one. The easing starts slowly and
  // speeds up towards the target; wayHome uses the opposite curve.
  return seqOf({play("run", true),
                engine::EaseExponentialIn::create(
                    static_cast<engine::ActionInterval*>(moveZ(getTimeMovePosWithMinMax(d, moveSpeed), d))),
                fix});
}

// Moves by d while a parallel line restores the depth order and returns to the idle animation
// shortly before arrival. With t = 0.5 and setting 1036 at 0.1 that happens after 0.4 s; if the
// setting exceeds t, it happens at once.
engine::FiniteTimeAction* FightLayer::wayHome(Character* figure, const engine::Point& d) {
  const float t = getTimeMovePosWithMinMax(d, moveSpeed);
  return seqOf(
      {play("run", true),
       spawnOf({engine::EaseExponentialOut::create(static_cast<engine::ActionInterval*>(moveZ(t, d))),
                seqOf({wait(t - configFloat(1036)),
                       engine::CallFuncN::create([this, h = engine::NodeHandle<Character>(figure)](engine::Node* n) {
                         if (Character* f = h.alive()) resetFightZo(n, f);
                       }),
                       play("wait", true)})})});
}

// Runs when a hit scheduled by buildActionTree falls due. The step carries an index into
// bulletHits, and what it finds there is checked again, because the battle and its figures may
// have changed in between.
void FightLayer::callbackBulletHit(engine::Node*, int entry) {
  if (entry < 0 || entry >= static_cast<int>(bulletHits.size())) return;
  // A copy, so that the values stay valid even if the list grows while the effect is being
  // created.
  const BulletHit hit = bulletHits[entry];
  // A step left over from an earlier battle must not strike figures of the present one.
  if (hit.battleCounter != battleCounter()) return;
  // The figures may have left the field since the hit was scheduled.
  Character* target = hit.target.alive();
  Character* caster = hit.caster.alive();
  if (!target || !caster) return;
  if (engine::FiniteTimeAction* show = createBulletHitEffect(caster, target, hit.skillId, hit.dodged)) {
    // The effect runs on the action's actor; when that figure is gone, the layer runs it, so the
    // hit still shows.
    if (Character* runner = hit.runner.alive())
      runner->runAction(show);
    else
      runAction(show);
  }
}

// Turns each skill into one part and joins the parts one after another, or overlapping when the
// action contains a Chase. Building already changes state: awayPoint of the casters, entries in
// bulletHits and nodes added to the scene. moved reports on the last skill that was not skipped;
// null means no skill gave a part.
engine::FiniteTimeAction* FightLayer::buildActionTree(const DataContract::Action& action, Character* actor,
                                                      bool& moved) {
  bool chase = false;
  engine::Point home(0, 0);
  engine::Point goal(0, 0);
  std::vector<engine::FiniteTimeAction*> parts;
  const int skills = action.skills_size();
  for (int k = 0; k < skills; ++k) {
    const DataContract::Skill& skill = action.skills(k);
    const int skillId = static_cast<int>(skill.id());
    const tables::SkillTableRecord* row = skillRow(skillId);
    Character* caster = GetFighterByPos(static_cast<int>(skill.casterid()));
    if (!row || !caster) {
      engine::logMessage("FightLayer: skill %d of position %u skipped (no row or no caster)", skillId,
                         skill.casterid());
      continue;
    }
    // Stays set for the rest of the action: it stops the dust of this and later runs and changes
    // how the parts are joined at the end.
    if (skill.type() == DataContract::Chase) chase = true;
    // Taken before any step has played, so this is where the caster stands when the action begins.
    const engine::Point m = skeletonPos(caster);
    // In a jump the move and the attack are one animation, so it gets no attack step and its hit
    // time counts from the start of the move.
    const bool dash = row->ActionName.find("jump") != std::string::npos;
    engine::FiniteTimeAction* begin = createSkillBegin(caster, skillId);
    // Called while the tree is being built, before any step of the skill plays.
    if (skillId == 92104) Guide_NextAction();
    const std::string anim = row->ActionName;

    engine::FiniteTimeAction* run = nullptr;
    // A Strike is carried out on the spot even if its row asks for a move.
    if (row->NeedMove == 0 || skill.type() == DataContract::Strike) {
      moved = false;
    } else {
      moved = true;
      if (dash) {
        run = createCharMove(caster, skill, goal, anim.c_str());
      } else {
        run = createCharMove(caster, skill, goal, nullptr);
        SpineAnimation* skeleton = caster->GetSpineAnimation();
        // No run, no decoration: when the caster already stands at the goal, neither the copy nor
        // the dust is made.
        if (run && skeleton) {
          // With setting 4250 at "0" each run gets the shrinking copy, otherwise only skills whose
          // SkillType is not 0.
          if (GameTables::current().configText(4250) == "0" || row->SkillType != 0) {
            if (SpineAnimation* copy = skeleton->clone()) {
              copy->setVisible(false);
              // The copy is a child of the skeleton, so it travels with it and its scale is
              // relative. It starts at 2.5 and shrinks by a factor of 0.4 to 2.5 * 0.4 = 1, the
              // figure's own size, while fading in for 0.36 s; then it is hidden.
              copy->setScale(2.5f);
              copy->setOpacity(0);
              skeleton->addChild(copy, skeleton->getZOrder() + 1);
              run =
                  seqOf({engine::TargetedAction::create(copy, engine::Show::create()),
                         spawnOf({engine::TargetedAction::create(
                                      copy, seqOf({engine::EaseIn::create(static_cast<engine::ActionInterval*>(spawnOf(
                                                                              {engine::FadeIn::create(0.36f),
                                                                               engine::ScaleBy::create(0.36f, 0.4f)})),
                                                                          4),
                                                   engine::Hide::create()})),
                                  run})});
            }
          }
          if (!chase) {
            if (SpineAnimation* dust = SpineAnimation::create("yanchen.json", "effect/yanchen.atlas", nullptr)) {
              dust->setVisible(false);
              // The dust belongs to the layer, not the figure, so it stays at the starting point
              // while the caster runs off.
              dust->setPosition(m);
              dust->setFlipx(caster->position % 2 == 1 ? 1 : 0);
              dust->setScale(configFloat(1038, 1.f));
              addChild(dust, skeleton->getZOrder() + 1);
              const float length = dust->getAnimationLength("animation");
              run =
                  seqOf({engine::TargetedAction::create(dust, engine::Show::create()),
                         spawnOf({engine::TargetedAction::create(dust, seqOf({play("animation", false), wait(length)})),
                                  run})});
            }
          }
        }
      }
      // A Combo keeps the home of the earlier skill, since it carries on from there.
      if (skill.type() != DataContract::Combo) home = m;
    }

    SpineAnimation* skeleton = caster->GetSpineAnimation();
    const float hitTime = Global::sharedGlobal()->getSkillDelay(caster->name, anim);
    const float length = skeleton ? skeleton->getAnimationLength(anim) : 0.f;
    engine::FiniteTimeAction* attack = nullptr;
    if (!dash && skeleton) {
      // Starting an animation takes no time, so the wait holds the place for its length; without
      // it the way home or the idle animation would replace the attack at once.
      attack = engine::TargetedAction::create(skeleton, seqOf({play(anim, false), wait(length)}));
      if (!row->ActionSound.empty()) {
        const std::string sound = row->ActionSound;
        attack = spawnOf({attack, engine::CallFunc::create([this, sound] { callBackePlaySound(sound); })});
      }
    }

    std::vector<engine::FiniteTimeAction*> flights, hits, displays;
    for (uint32_t t : skill.targetlist()) {
      Character* target = GetFighterByPos(static_cast<int>(t));
      if (!target) continue;
      for (int bullet : row->BulletToTarget) {
        // -1 marks an unused bullet slot. A target without a flying bullet still gets its hit step
        // below.
        if (bullet == -1) continue;
        const auto& bullets = Global::sharedGlobal()->m_pBulletTable;
        const auto* b = bullets ? tables::FindRecord(*bullets, bullet) : nullptr;
        if (b && b->FlyEffect != -1) flights.push_back(createBulletFlyEffect(caster, target, bullet));
      }
      bool dodges = false;
      for (const auto& op : skill.op())
        for (const auto& r : op.result()) dodges = dodges || (r.optype() == DataContract::DODGE && op.targetid() == t);
      // The step remembers the entry's index, not its address, because the list may move in memory
      // as it grows.
      bulletHits.push_back({dodges, skillId, target, caster, actor, battleCounter()});
      const int entry = static_cast<int>(bulletHits.size()) - 1;
      engine::FiniteTimeAction* step =
          engine::CallFuncN::create([this, entry](engine::Node* n) { callbackBulletHit(n, entry); });
      if (dodges) {
        SpineAnimation* ts = target->GetSpineAnimation();
        // Odd positions sidestep 15 to the right, even ones 15 to the left, and the second move
        // takes back the first, so the target ends where it stood after 0.4 s.
        const float aside = (t % 2 == 1) ? 15.f : -15.f;
        hits.push_back(spawnOf({step, ts ? engine::TargetedAction::create(
                                               ts, seqOf({engine::MoveBy::create(0.2f, engine::Point(aside, 0)),
                                                          engine::MoveBy::create(0.2f, engine::Point(-aside, 0))}))
                                         : nullptr}));
      } else {
        hits.push_back(step);
      }
      // The gold monster of the coin stage throws coins when it is hit alone.
      if (Global::sharedGlobal()->m_nCurStageId == kCoinStage && skill.targetlist_size() == 1 &&
          target->m_creatureInfo.typeid_() == kCoinMonster && target->m_creatureInfo.creaturetype() == 2) {
        engine::NodeHandle<Character> thrower(target);
        hits.back() = seqOf({hits.back(), engine::CallFunc::create([this, thrower] {
                               if (Character* f = thrower.get()) coinJump(f);
                             })});
      }
    }
    // Goes by the operations, not the target list, so an effect on a figure that is not a target,
    // such as the caster, is shown too.
    for (const auto& op : skill.op()) {
      Character* figure = GetFighterByPos(static_cast<int>(op.targetid()));
      if (!figure) continue;
      engine::FiniteTimeAction* show = createOperationEffect(op, row->SpecEffect, true, false, &skill);
      if (!show) continue;
      SpineAnimation* fs = figure->GetSpineAnimation();
      displays.push_back(fs ? engine::TargetedAction::create(fs, show) : engine::TargetedAction::create(figure, show));
    }

    engine::FiniteTimeAction* back = nullptr;
    std::vector<engine::FiniteTimeAction*> others;
    // Figures go home only in the last skill, so that they stay in place while the others act.
    if (k == skills - 1) {
      for (int j = 0; j < k; ++j) {
        const DataContract::Skill& earlier = action.skills(j);
        Character* xj = GetFighterByPos(static_cast<int>(earlier.casterid()));
        const tables::SkillTableRecord* rj = skillRow(static_cast<int>(earlier.id()));
        // Left out here: the last caster, who has a way home of its own below, skills that need no
        // move, and figures that die in this action.
        if (!xj || xj == caster || !rj || rj->NeedMove == 0 || isOperaCharDead(action, xj)) continue;
        SpineAnimation* sj = xj->GetSpineAnimation();
        if (!sj) continue;
        const engine::Point d = calculateFightPosition(static_cast<int>(earlier.casterid())) - xj->awayPoint;
        // Marks the figure as back at its place, so the next run planned for it is measured from
        // its skeleton's position.
        xj->awayPoint = engine::Point(0, 0);
        others.push_back(engine::TargetedAction::create(sj, wayHome(xj, d)));
      }
      if (moved && !isOperaCharDead(action, caster)) {
        caster->awayPoint = engine::Point(0, 0);
        // From the goal back to the start: home (100, 200) and goal (500, 300) give (-400, -100).
        back = wayHome(caster, home - goal);
      }
    }
    // Without a way home the caster only returns to its idle animation, tagged like a way home so
    // that both are treated alike when the overlap is measured.
    if (!back) back = play("wait", true);
    battle::tagLeafSteps(back, battle::kWayHomeStepTag);
    engine::FiniteTimeAction* othersHome = spawnOf(others);
    battle::tagLeafSteps(othersHome, battle::kWayHomeStepTag);

    engine::FiniteTimeAction* hitsAndShows = spawnOf({spawnOf(hits), spawnOf(displays)});
    // Hits and displays wait for the longest flight: with a hit time of 0.4 s and a flight of 0.3
    // s they start after 0.7 s.
    engine::FiniteTimeAction* hitLine = seqOf({wait(hitTime), spawnOf(flights), hitsAndShows});
    engine::FiniteTimeAction* tail = seqOf({attack, back, othersHome});
    // A jump's hits are timed from its take-off, so the hit line runs beside the move. After an
    // ordinary run, effects, attack and hits start together on arrival.
    if (dash)
      parts.push_back(spawnOf({begin, hitLine, seqOf({run, tail})}));
    else
      parts.push_back(seqOf({run, spawnOf({begin, tail, hitLine})}));
  }
  parts.erase(std::remove(parts.begin(), parts.end(), nullptr), parts.end());
  if (parts.empty()) return nullptr;
  if (!chase) return seqOf(parts);
  engine::FiniteTimeAction* joined = parts[0];
  for (size_t j = 1; j < parts.size(); ++j) {
    // In a chase each part starts before the joined ones have ended: with 3 s joined and an
    // overlap of 0.8 s it starts after 2.2 s. An overlap longer than the joined parts starts it at
    // once.
    const float start = std::max(joined->getDuration() - getNextActionOverlap(actionIndex, moved, joined), 0.f);
    joined = spawnOf({joined, seqOf({wait(start), parts[j]})});
  }
  return joined;
}

// Measures the tree twice, in full and without the steps that need not be waited for; the
// difference, in seconds, is how early the next action may begin. An index outside the record
// gives 0.
float FightLayer::getNextActionOverlap(int index, bool, engine::FiniteTimeAction* tree) const {
  const DataContract::BattleMsg& rec = record();
  if (roundIndex < 0 || roundIndex >= rec.rounds_size()) return 0;
  const DataContract::Round& round = rec.rounds(roundIndex);
  if (index < 0 || index >= round.actions_size()) return 0;
  const DataContract::Action& current = round.actions(index);
  const DataContract::Action* next = nullptr;
  // Looks on into later rounds and passes over actions without skills, as these have nothing to
  // play.
  for (int r = roundIndex; r < rec.rounds_size() && !next; ++r) {
    const DataContract::Round& in = rec.rounds(r);
    for (int a = (r == roundIndex ? index + 1 : 0); a < in.actions_size(); ++a)
      if (in.actions(a).skills_size() > 0) {
        next = &in.actions(a);
        break;
      }
  }
  bool other = false, hit = false;
  // Only another figure may start during the way home; if the same one acts again, it has to
  // arrive first.
  if (next && next->playerid() != current.playerid()) {
    other = true;
    for (const auto& skill : current.skills())
      for (const auto& op : skill.op()) hit = hit || op.targetid() == next->playerid();
  }
  const int full = battle::timelineLength(tree, 0);
  int steps = 0;
  const int part = battle::timelineLength(tree, battle::kIgnoreDeath | (other ? battle::kIgnoreWayHome : 0u), &steps);
  if (steps == 0) engine::logMessage("%s function:%s line:%d", "FightLayer", __func__, __LINE__);
  // Lengths are in milliseconds: 2400 in full and 1900 without the tail give 0.5 s.
  float overlap = part < full ? (full - part) / 1000.f : 0.f;
  if (hit) {
    Character* nextFigure = GetFighterByPos(static_cast<int>(next->playerid()));
    SpineAnimation* s = nextFigure ? nextFigure->GetSpineAnimation() : nullptr;
    // The next actor is struck by this action and needs time for its own hit animation. An overlap
    // of 0.5 s, less 0.4 s of animation at a factor of 1, leaves 0.1 s; a longer animation leaves
    // 0.
    if (s) overlap = std::max(overlap - s->getAnimationLength("be hit") * configFloat(1031), 0.f);
  }
  return overlap;
}
