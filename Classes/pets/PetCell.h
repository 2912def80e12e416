// A row of the pet screen's list (kind 0: portrait, name, aptitude, lineup
// or companion label, lock, and the foster, evolution and upgrade buttons)
// and of the lineup's pick lists (kinds 1 to 3: the same row with one
// change button, or the "select" mark on the creature being changed).
//
// The cell is a table-view cell owned by its table; it keeps a copy of the
// creature it shows. Its buttons open the pets area's screens; a change
// button reaches the lineup among its ancestors and does nothing without
// one. Game thread only.
#pragma once

#include <cstdint>

#include "DataContract1.pb.h"
#include "views/TableView.h"

class ConfigurableNode;
namespace engine {
class MenuItemImage;
}

class PetCell : public engine::TableViewCell {
public:
  enum PetCellType {
    kPetScreenRow = 0,
    kChangePetBattle = 1,  // changes a lineup pet; the battle images
    kChangePet = 2,        // changes a lineup pet; the change images
    kChangeCompanion = 3,
  };
  // Inside the lineup, the pick list of pets is its child with this tag.
  static constexpr int kPickListTag = 45;
  static constexpr int kDetailZ = 10001;

  static PetCell* create(const DataContract::CreatureBaseInfo& creature, const engine::Size& size, int kind);
  virtual bool init(const DataContract::CreatureBaseInfo& creature, const engine::Size& size, int kind);

  void onMenuShowInfo(engine::Object* sender);
  void onMenuFoster(engine::Object* sender);
  void onMenuEvolution(engine::Object* sender);
  void onMenuUpgrade(engine::Object* sender);
  void onMenuChangePet(engine::Object* sender);
  void onMenuChangeCompanion(engine::Object* sender);

  // The ids of the creatures whose lineup place (0) and companion place (1)
  // the pick lists change, each marked in its own list's rows; -1 for none
  // (an empty place, and after logout).
  static int64_t s_uCurPetId[2];
  using ChangePetFunc = void (*)(int64_t petId);
  static ChangePetFunc s_pChangePetFunc;  // null after logout

  const DataContract::CreatureBaseInfo& creature() const { return m_creature; }
  int kind() const { return m_nKind; }
  ConfigurableNode* layout() const { return m_pLayout; }

private:
  DataContract::CreatureBaseInfo m_creature;  // the copy shown
  int m_nKind = kPetScreenRow;
  engine::MenuItemImage* m_pIcon = nullptr;     // in the layout
  engine::MenuItemImage* m_pButton1 = nullptr;  // in the layout
  ConfigurableNode* m_pLayout = nullptr;        // a child
};
