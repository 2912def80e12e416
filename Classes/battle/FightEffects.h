// The effect builders of the battle: the skeletal effects of skills and
// buffs, bullets in flight and their hits, the screen effects of a special
// effect row (colour flash, front and back masks, zoom, slow motion,
// invisibility, hit float, image reverse; the shake is the scene's own),
// death, buff removal and the suit swap. Each builder returns an engine
// action (or null) and never runs it; the caller places it in its own
// sequence and runs it on any node: the parts that act on a figure, an
// effect or the battle layer are aimed at them. Nothing is added to the
// scene graph before the action runs.
//
// A row that is missing (effect, bullet, skill, special effect, skeleton
// file) is logged and its part left out; the rest plays.
//
// Ownership: the builders hold a reference to their host (the battle
// scene), which outlives them. Built actions retain the nodes they will
// place; figures are reached through weak handles, so an effect never
// touches a figure that has gone. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "node/NodeHandle.h"

class Character;

namespace tables {
struct SpecEffectTableRecord;
}  // namespace tables

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// What the builders need of the battle scene.
class EffectHost {
public:
  virtual ~EffectHost() = default;
  // The battle layer: effects, masks and bubbles join it; zoom and shake move it.
  virtual engine::Node* effectLayer() = 0;
  virtual Character* fighterAt(int position) = 0;
  virtual float fightSpeed() = 0;
  // Configuration switches 4017 to 4023: 0 always, 1 only at fight speed 1.0.
  virtual bool screenEffectAllowed(int configId) = 0;
  virtual engine::FiniteTimeAction* shakeEffect(float stepTime, float range, int count, float decay, bool noLock) = 0;
  // 1 front mask, 2 back mask: held while such a mask runs.
  virtual bool& effectLock(int which) = 0;
  // A sound effect, de-duplicated by the scene.
  virtual void playEffectSound(const std::string& file) = 0;
  // Hides the figure's hit-point bar once its death fades.
  virtual void hideHpBar(Character* figure) = 0;
};

// The listener of an effect's skeletal animation: an event named
// tag "#" action "_" who makes the named figures act ("behit": play "be hit"
// and return to their pose).
class EffectContext {
public:
  EffectContext(EffectHost& host, Character* target, Character* self) : m_host(host), m_target(target), m_self(self) {}
  // Kind 3 (a named event) with its name; other kinds and names do nothing.
  void callBackAnimationStateEvent(engine::Node* animation, int kind, const std::string& eventName);
  // The figures `who` names: "target", "self", "all" (the enemy side's six
  // positions) or a position 0 to 11.
  std::vector<Character*> getAnimationTarget(const std::string& who);
  void doTargetAnimation(engine::Node* animation, const std::string& action, const std::vector<Character*>& figures);

private:
  EffectHost& m_host;
  engine::NodeHandle<Character> m_target, m_self;
};

class FightEffects {
public:
  explicit FightEffects(EffectHost& host) : m_host(host) {}

  engine::FiniteTimeAction* createSkillEffect(Character* figure, Character* other, int effectId, int buffKey,
                                              int buffId);
  engine::FiniteTimeAction* createBulletFlyEffect(Character* caster, Character* target, int bulletId);
  engine::FiniteTimeAction* createBulletHitEffect(Character* caster, Character* target, int skillId, bool dodged);
  // The row's groups whose type is `moment`: shake, colour flash, front and
  // back mask, zoom, slow motion, each after its own delay.
  engine::FiniteTimeAction* createSpeciEffect(Character* figure, int specEffectId, int moment, bool noLock);

  engine::FiniteTimeAction* createFrontMaskEffect(float showTime, float hideTime, const std::string& colour, int count,
                                                  int opacity);
  engine::FiniteTimeAction* createBackMaskEffect(float fadeIn, float fadeOut, const std::string& colour, float keep,
                                                 int opacity);
  engine::FiniteTimeAction* createZoomEffect(float inTime, float keepTime, float outTime, float scale,
                                             Character* figure);
  engine::FiniteTimeAction* createSlowMovEffect(float keepTime, float rate, Character* figure);
  engine::FiniteTimeAction* createCharColkEffect(float colourTime, float recoverTime, const std::string& colour,
                                                 int count, Character* figure);
  engine::FiniteTimeAction* createInvisibleEffect(float delay, float keepTime, Character* figure);
  engine::FiniteTimeAction* createHitFloatEffect(float delay, float upTime, float downTime, float height,
                                                 float keepTime, Character* figure);
  engine::FiniteTimeAction* createImgReverseEffect(float delay, float keepTime, Character* figure);

  engine::FiniteTimeAction* createDeadEffect(Character* figure, int specEffectId);
  engine::FiniteTimeAction* createRemoveEffect(Character* figure, int buffKey);
  // Re-mounts the weapon effects and re-dresses the three weapon slots from
  // the figure's hero row; skin and hat stay.
  static void callBackChangeWeapon(Character* figure);

  // Mask colours: RRGGBB hex; 0 or unreadable gives (1, 1, 1).
  static void maskColour(const std::string& hex, int* r, int* g, int* b);

private:
  // A special-effect part after its delay, or null.
  static engine::FiniteTimeAction* delayed(float delay, engine::FiniteTimeAction* action);
  // The screen parts of a special effect played at `moment` on `figure`:
  // shake, the colour flash of `flash` (none when `withFlash` is false),
  // front and back masks, zoom and slow motion, each behind its switch.
  void addScreenParts(const tables::SpecEffectTableRecord& spec, int moment, int flash, bool withFlash, bool noLock,
                      Character* figure, std::vector<engine::FiniteTimeAction*>& parts);
  EffectHost& m_host;
};
