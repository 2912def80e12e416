// The battle screens and the animated figure, as far as the application core
// and the UI toolkit call them. Stand-ins until the battle screens are built:
// each scene is empty but for the children (and tags) the core looks up,
// sets the shown screen number where the real one does, and records the call
// (ScreenCalls.h). Game thread only.
#pragma once

#include <map>
#include <string>

#include "DataContract1.pb.h"
#include "SpineAnimation.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "text/Label.h"

class FightResultLayer;

// The rage gauge under a figure's hit-point bar: a freeze counter and the
// value shown. Stand-in until the figure is built: it draws nothing.
class RageBar : public engine::Node {
public:
  // Counter +1 or -1, never below 0.
  void freeze(bool on) { freezeCounter = on ? freezeCounter + 1 : (freezeCounter > 0 ? freezeCounter - 1 : 0); }
  void resetFreezeCounter() { freezeCounter = 0; }
  void setValue(int v) { value = v; }
  void setMaximum(int m) { maximum = m; }
  int freezeCounter = 0;
  int value = -1;
  int maximum = 0;
};

// The animated figure of a hero, pet or monster. The stand-in shows no
// skeleton: GetSpineAnimation is null until the battle screens build one.
class Character : public engine::Node, public SpineAnimationProtocol {
public:
  // A figure for a character-table id, with its own creature record.
  static Character* create(int characterId);
  SpineAnimation* GetSpineAnimation() override { return m_pAnimation; }
  // Runs the action on the skeletal animation (on the figure node while it
  // has none); the node's own runAction moves only the figure node.
  virtual engine::Action* runAction(engine::Action* action);
  // Back to the idle animation unless the figure has no hit points left or
  // `name` is given and is not the current animation.
  void callBackResetAnimation(engine::Node* node, const char* name);
  // rage += delta; the rage bar takes the new value.
  void callbackChangeRage(engine::Node* node, int delta);
  void UpdateRageWithUnitInfo(const DataContract::FightUnitInfo& unit);
  void setEffectVisible(bool visible);
  void cleanBuffEffect(bool withWeaponEffect);
  void updateAnimationByCurrentBuffs() {}

  // The battle's view of the figure (set from the fighter record).
  RageBar* rageBar = nullptr;  // a descendant of the hit-point bar, or null
  DataContract::FightUnitInfo unitInfo;
  int unitType = 0;
  int profession = -1;
  std::map<int, int> buffs;  // buff key -> buff id
  int maxHp = 0;
  int hp = 0;
  bool isDead = false;
  engine::Point awayPoint{0, 0};
  int maxRage = 0;
  int rage = 0;
  int position = -1;
  int height = 0;
  float baseScale = 1;
  std::string name;  // skeleton file
  // Applies weapons and suit.
  void initAppearance();
  // Dresses the model from a hero type's row (-1: the figure's own type).
  void updateSuitGroup(int heroTypeId, bool showWeapons);
  // The named bone's position: in the animation's own space with
  // `animationSpace` set, else in world space; (0, 0) without the bone.
  static engine::Point getBonePosition(SpineAnimation* animation, const std::string& bone, bool animationSpace);

  int getCharacterId() const { return m_characterId; }
  DataContract::CreatureBaseInfo m_creatureInfo;

private:
  int m_characterId = -1;
  SpineAnimation* m_pAnimation = nullptr;
};

#include "FightLayer.h"

#include "LevelUpLayer.h"

#include "PrepareFightLayer.h"

class FightRankScene : public engine::Scene {
public:
  // The arena ranking scene; keeps `flag` (the menu passes 1).
  static FightRankScene* create(int flag);
  int getFlag() const { return m_flag; }
  // The current layer kind: 0 arena, 2 enemies list; -1 after logout.
  static int m_eLayer;

private:
  int m_flag = 0;
};

class FightRankLayer : public engine::Layer {
public:
  static FightRankLayer* create();
  void scheduleInfo(float dt);
};

class FightRecordLayer : public engine::Layer {
public:
  // Screen 1008: the layer at tag 1 and the notice strip.
  static engine::Scene* scene();
};

// The "{v" token of rich text: "[" + link + "]" in the given font inside a
// tappable item. The stand-in's tap only records; null for an empty link.
class FightVideoNode : public engine::Node {
public:
  static FightVideoNode* create(const std::string& link, const engine::FontDefinition& font);
  const std::string& getLink() const { return m_link; }
  void onTap(engine::Object* sender);

private:
  std::string m_link;
};

// The friend result after a stage fought with friends.
class FightResultFriendLayer : public engine::Layer {
public:
  // Screen 1045: the layer at tag 1.
  static engine::Scene* scene();
};
