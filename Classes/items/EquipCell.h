// The table cells of one piece of equipment: EquipCell, the row of the
// equipment screen's list (kind 0: the piece with its gem, evolution and
// enhancement buttons) and of the lineup's equipment pick list (kind 1 puts
// the piece on an empty slot, kind 2 changes to it, and sends the change to
// the server); EquipDecomposeCell, the selectable row of the equipment
// decomposition list (the piece, its name, what decomposing it yields, a
// check box).
//
// A cell is owned by its table and keeps its own copy of the piece and of
// the creature it dresses, so a change mirrors into the cell and the cached
// lists, never into the table's source. A reply that comes after the cell
// went finds it through a weak handle and changes nothing. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "views/TableView.h"

class ConfigurableNode;
namespace engine {
class MenuItemImage;
class Sprite;
}  // namespace engine

class EquipCell : public engine::TableViewCell {
public:
  enum EquipCell_Type { kEquipListCell = 0, kPutOnCell = 1, kChangeCell = 2 };
  // The tags of a list cell's buttons (onMenuEquipList).
  static constexpr int kGemButton = 0;
  static constexpr int kEvolutionButton = 1;
  static constexpr int kEnhanceButton = 2;
  // The equipment information panel on the running scene.
  static constexpr int kEquipInfoTag = 47329485;

  // A cell of `size` for `slot` (0 to 3) of `creature` (null: none, kind 0).
  // Null when the layout cannot be built.
  static EquipCell* create(const DataContract::EquipmentInfo& equipment, const engine::Size& size,
                           const DataContract::CreatureBaseInfo* creature, uint64_t slot, int type);
  static EquipCell* create(const DataContract::EquipmentInfo& equipment, const engine::Size& size, uint64_t slot,
                           int type);

  // The icon of a list cell: the piece's information panel, once.
  void onClicked(engine::Object* sender);
  // A list cell's buttons by tag: gem mounting, evolution, enhancement.
  void onMenuEquipList(engine::Object* sender);
  // A pick cell's button: puts the piece into the slot on the server.
  void onMenuEquipHaveOrChange(engine::Object* sender);
  // Mirrors a successful change (CGamePlay's user info holds the answer).
  void ChangeEquip();

  const DataContract::EquipmentInfo& equipment() const { return info; }
  int type() const { return m_nType; }
  int slot() const { return m_nSlot; }
  ConfigurableNode* layout() const { return m_pLayout; }

  DataContract::EquipmentInfo info;  // the cell's own copy

private:
  bool initLayer(const DataContract::EquipmentInfo& equipment, const engine::Size& size,
                 const DataContract::CreatureBaseInfo* creature, uint64_t slot, int type);

  int m_nType = kEquipListCell;
  int m_nSlot = 0;
  bool m_bHasCreature = false;
  DataContract::CreatureBaseInfo m_creature;  // a copy of the creature dressed
  ConfigurableNode* m_pLayout = nullptr;      // a child
};

class EquipDecomposeCell : public engine::TableViewCell {
public:
  // The standard height of a cell created with a zero size.
  static constexpr float kStandardHeight = 132;

  // A zero `size` means (content region width - 2 x margin, 132). Null when
  // the cell cannot be built.
  static EquipDecomposeCell* createEquipDecomposeCell(const DataContract::EquipmentInfo& equipment,
                                                      const engine::Size& size, bool selected);
  // Flips the selected flag and shows or hides the check mark.
  void touched();

  bool selected() const { return m_bSelected; }
  const DataContract::EquipmentInfo& equipment() const { return m_equipment; }
  engine::Sprite* checkMark() const { return m_pCheck; }
  // The yield lines under the name, in order (children of the background).
  const std::vector<engine::Node*>& yieldLabels() const { return m_yields; }

private:
  bool init(const DataContract::EquipmentInfo& equipment, const engine::Size& size, bool selected);

  DataContract::EquipmentInfo m_equipment;
  engine::Node* m_pBackground = nullptr;  // a child
  engine::Node* m_pCheckBox = nullptr;    // in the background's menu
  engine::Sprite* m_pCheck = nullptr;     // in the background
  std::vector<engine::Node*> m_yields;    // in the background
  bool m_bSelected = false;
};
