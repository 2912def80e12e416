// A row of the pet lists of the upgrade, evolution and decomposition
// screens: a framed row with the pet's portrait (tapping it opens the pet's
// detail view), name, quality stars, lock icon, lineup label, an optional
// check box, and the information line the screen chooses by its tag.
//
// The cell is an engine node owned by its table; it copies the pet it shows
// from GameState's all-pets list. Game thread only.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "menu/MenuItem.h"
#include "views/TableView.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

// The information line of a cell.
enum PetLayerTag {
  kPetLayerTagNone = 1000,
  kPetLayerTagPowerNoLineup = 1001,  // attack and HP, no lineup label
  kPetLayerTagPower = 1002,          // attack and HP
  kPetLayerTagExp = 1003,            // 1003 and 1004: the experience the pet provides
  kPetLayerTagExp2 = 1004,
  kPetLayerTagEvolveReady = 1005,
  kPetLayerTagNotEvolvable = 1006,
  kPetLayerTagLevelTooLow = 1007,
  kPetLayerTagSkill = 1008,  // the second skill
  kPetLayerTagPrice = 1009,  // the sell price
};

// The check state of a cell.
enum CellType { kCellNoCheck = 0, kCellUnchecked = 1, kCellChecked = 2 };

namespace petcell {

// The kinds of information line.
enum class Line { None, Power, Exp, EvolveReady, NotEvolvable, LevelTooLow, Skill, Price };
Line lineOf(int tag);
// The lineup label shows for a pet of the lineup under every tag but 1001.
bool showsLineupLabel(int tag, bool inLineup);
// The portrait's flags: the evolve arrow (1005), the level in red (1007).
int portraitFlags(int tag);
// The check state after a tap: 1 and 2 swap, 0 stays.
int toggled(int cellType);

}  // namespace petcell

class PetListTableViewCell : public engine::TableViewCell {
public:
  // The cell of the pet at `index` of the cached pet list; a size of (0, 0)
  // is the region's width less the margins by 132. Null for an index outside
  // the list.
  static PetListTableViewCell* createWithPetListId(int index, int tag, int cellType, const engine::Size& size);

  void touched();
  void SetCheckShow(bool shown);
  void setEnabled(bool enabled);
  // The portrait's tap: the pet's detail view over the running scene.
  void onMenuPetInfo(engine::Object* sender);

  int index() const { return m_nIndex; }
  int tag() const { return m_nTag; }
  int cellType() const { return m_nCellType; }
  const DataContract::CreatureBaseInfo& pet() const { return m_pet; }
  engine::Node* background() const { return m_pBackground; }
  engine::Sprite* lockSprite() const { return m_pLock; }
  engine::LabelTTF* lineupLabel() const { return m_pLineup; }
  engine::Sprite* checkMark() const { return m_pCheckMark; }
  engine::MenuItemImage* checkBox() const { return m_pCheckBox; }
  // The information line's texts, top first (for tests and screens).
  const std::vector<std::string>& lineTexts() const { return m_lineTexts; }
  int stars() const { return m_nStars; }

private:
  bool initWithPetListId(int index, int tag, int cellType, const engine::Size& size);
  engine::LabelTTF* addText(const std::string& text, int size, engine::Node* below, engine::Node* parent);

  engine::MenuItemImage* m_pBackground = nullptr;  // a child
  engine::MenuItemImage* m_pCheckBox = nullptr;
  engine::LabelTTF* m_pName = nullptr;
  engine::LabelTTF* m_pLineup = nullptr;
  engine::Sprite* m_pLock = nullptr;
  engine::Sprite* m_pCheckMark = nullptr;
  engine::Node* m_pPortrait = nullptr;
  int m_nIndex = -1;
  int m_nTag = kPetLayerTagNone;
  int m_nCellType = kCellNoCheck;
  int m_nStars = 0;
  DataContract::CreatureBaseInfo m_pet;
  std::vector<std::string> m_lineTexts;
};
