// One lineup slot of the battle preparation (PrepareFightUnit: background,
// the plain frame and the placed creature's quality frame) and its overlay
// (PrepareFightUnitInfo: friend mark, role icon, level, team-skill tip,
// evolution count). Both are children of the preparation's slot panel and
// live as long as the screen; the figure on a slot is not owned by it (the
// slot panel holds figures and their animations). Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "node/Node.h"

class Character;

namespace engine {
class LabelTTF;
class Scale9Sprite;
class Sprite;
}  // namespace engine

class PrepareFightUnit : public engine::Node {
public:
  static PrepareFightUnit* create(const engine::Size& size);

  // Frame 2: the quality frame of a pet (PetTable Quality of `typeId`) or
  // the plain frame for any other unit type.
  void UpdateUnit(int unitType, int typeId);
  // False hides frame 2; true rebuilds and shows it.
  void setCharSel(bool selected, int unitType = -1, int typeId = 0);
  // When the slot holds the friend fighter, its position becomes Global's
  // friend fighter position.
  void saveFightPos(int position);
  // The touch is inside the slot (its content size times its scale, in its
  // own space).
  bool containsWorldPoint(const engine::Point& world) const;

  Character* m_character = nullptr;  // not retained
  int m_friendMarker = -1;
  std::string m_frameImage;  // of frame 2, for tests

private:
  engine::Scale9Sprite* m_frame2 = nullptr;
};

class PrepareFightUnitInfo : public engine::Node {
public:
  static PrepareFightUnitInfo* create(const engine::Size& size);

  // The overlay of a placed figure: unit type 0 hero (own or a friend's;
  // `own` for the player's), 1 pet, 3 a friend's stuntman.
  void refresh(const DataContract::CreatureBaseInfo& creature, int unitType, bool own, int heroLevel);
  void setUnitType(int profession);
  void setLv(int level);
  void refreshTeamSkill(const DataContract::CreatureBaseInfo& creature, int unitType);
  // The drag and a removal take the overlay down: marks hidden, level and
  // role icon removed.
  void clear();

  engine::Sprite* friendMark() const { return m_friendMark; }
  engine::Sprite* skillTip() const { return m_skillTip; }
  engine::LabelTTF* evolutionLabel() const { return m_evolution; }
  engine::LabelTTF* levelLabel() const { return m_level; }
  engine::Sprite* roleIcon() const { return m_roleIcon; }

private:
  engine::Sprite* m_friendMark = nullptr;
  engine::Sprite* m_skillTip = nullptr;
  engine::Sprite* m_roleIcon = nullptr;  // made at the first setUnitType
  engine::LabelTTF* m_level = nullptr;   // made at the first setLv
  engine::LabelTTF* m_evolution = nullptr;
};
