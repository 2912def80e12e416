// The animated figure of a hero, pet or monster: a node that owns one
// skeletal animation and what the battle hangs on the figure (its creature
// and fighter records, hit points and rage, the effects on its bones, weapon
// and hat attachments, the buff-driven idle pose). The battle, the
// preparation screen, the hub and the other screens that show figures make
// them through the two factory functions.
//
// Ownership: the figure retains its skeletal animation, which is NOT its
// child: the battle adds the animation to its own layer beside the figure
// node (the figure node itself draws nothing), other screens add it where
// they show the figure. The effect maps retain their nodes; the nodes'
// parents are the battle layer or the animation. Game thread only; a figure
// lives as long as its parent (or a holder's reference) keeps it.
#pragma once

#include <map>
#include <string>

#include "DataContract1.pb.h"
#include "SpineAnimation.h"
#include "base/Geometry.h"
#include "node/Node.h"

class RageBar;

namespace engine {
class Action;
}

class Character : public engine::Node, public SpineAnimationProtocol {
public:
  // Tags of the weapon-effect children of the skeletal animation.
  static constexpr int kWeaponEffectTag = 20001;
  static constexpr int kWeaponEffectTag2 = 20002;

  // The figure of a character-table row; null when the row is missing or its
  // animation cannot be made.
  static Character* create(int characterId);
  // A figure from file names, scaled by `scale` x the global figure scale.
  static Character* create(const char* skeletonFile, const char* atlasFile, const char* skin, float scale);
  ~Character() override;

  SpineAnimation* GetSpineAnimation() override { return m_pAnimation; }
  // Runs the action on the skeletal animation (on the figure node while it
  // has none). The node's own runAction, reached through a Node*, moves only
  // the figure node.
  virtual engine::Action* runAction(engine::Action* action);

  void update(float dt) override;
  // A box at the figure node's position with the size of the animation's box.
  engine::Rect boundingBox() const override;

  // Weapon effects' mounts, then the suit of the own type with weapons shown.
  void initAppearance();
  // Dresses the model from a hero type's row (-1: the figure's own TypeId).
  void updateSuitGroup(int heroTypeId, bool showWeapons);
  // Moves (or adds) the weapon-effect bones of the own type's mount row.
  void updateWeaponEffectMount();

  // The bone's position on the animation times the animation's scale, plus
  // the animation's position unless `offsetOnly`; "body" falls back to
  // "body01"; another missing bone gives the animation's position (zero for
  // the offset).
  static engine::Point getBonePosition(SpineAnimation* animation, const std::string& bone, bool offsetOnly);
  // Moves `node` to the bone of the own animation, animation position included.
  void bindTargetToBone(engine::Node* node, const std::string& bone);
  // Shows `node` and puts it at the mount of its effect-table row.
  void setStartPocEx(engine::Node* node, int effectId);
  // The attack animation of a skill is the skill's own name.
  static const char* getAttackAni(const char* name) { return name; }

  void setEffectVisible(bool visible);
  // Removes every buff effect; with `withWeaponEffect` also the animation's
  // child 20001.
  void cleanBuffEffect(bool withWeaponEffect);
  void callBackRemoveEffect(engine::Node* node, engine::Node* effect);
  void callBackRemoeveInsEffect(engine::Node* node, int effectId);
  void callBackRemoveBuff(engine::Node* node, int buffKey);
  // The effect maps retain what they hold; an entry already there is
  // replaced (and its node released, not removed from its parent).
  void addBuffEffect(int buffKey, engine::Node* effect);
  void addInstantEffect(int effectId, engine::Node* effect);

  // Back to the buff pose or "wait", unless hp is below 1 or `name` is given
  // and is not the current animation.
  void callBackResetAnimation(engine::Node* node, const char* name);
  void updateAnimationByCurrentBuffs();

  void UpdateRageWithUnitInfo(const DataContract::FightUnitInfo& unit);
  // rage += delta; the rage bar of `node` (a figure) takes the new value.
  void callbackChangeRage(engine::Node* node, int delta);

  int getCharacterId() const { return characterId; }

  DataContract::CreatureBaseInfo m_creatureInfo;  // TypeId: suit; AvatarId: effect scale; Id: the player's hero
  RageBar* rageBar = nullptr;                     // not retained; a descendant of the hit-point bar, or null
  DataContract::FightUnitInfo unitInfo;
  int unitType = 0;                             // DataContract::UnitType
  int profession = -1;                          // 0 to 5 in battle
  std::map<int, engine::Node*> buffEffects;     // buff key -> effect node (retained)
  std::map<int, int> buffs;                     // buff key -> buff id, buffs that change the pose
  std::map<int, engine::Node*> instantEffects;  // effect id -> effect node (retained)
  int maxHp = 0;
  int hp = 0;
  bool isDead = false;
  engine::Point awayPoint{0, 0};
  int characterId = -1;  // -1 for figures made from files
  int maxRage = 0;
  int rage = 0;
  int position = -1;  // battle position 0 to 11; odd ones are mirrored
  int height = 0;
  float baseScale = 1;
  std::string name;  // skeleton file

private:
  bool initFigure(SpineAnimation* animation);
  // The pose a buff asks for: 1 "default", 2 "vertigo", 0 none.
  int buffPose() const;
  void placeOnMount(engine::Node* node, int effectId, bool withAnimationPosition);
  SpineAnimation* m_pAnimation = nullptr;  // retained
};
