// The pick list popup over the pet lineup: the pets that can take a team
// member's place (type 0) or become a companion (type 1), or the pieces of
// equipment that fit slot type - 2 of a creature (types 2 to 5), each in the
// fixed order of EquipListRules.h, over a blurred snapshot of the scene.
//
// The list is a layer its opener adds (the lineup, or the lineup through the
// equipment panel); it keeps its own copy of the creature and its rows as
// indexes into the cached lists (Global's pets, CGamePlay's equipment), read
// again whenever a row is drawn. An equipment list asks for the cached
// equipment and builds its rows in the answer, which finds a list that went
// meanwhile through a weak handle. `instance` names the list on the stage.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"

class ConfigurableNode;
namespace engine {
class TableView;
}

class TemplateListView : public DefaultConfigurableDataSource {
public:
  enum TemplateListView_Type {
    kChangePet = 0,
    kChangeCompanion = 1,
    kEquipSlot0 = 2,  // slot = type - 2, up to slot 3 (type 5)
    kEquipSlot3 = 5,
  };
  static constexpr float kRowHeight = 130;

  // The equipment pick list of slot type - 2 of `creature`. Null for a type
  // outside 2 to 5, a null creature or a layout that cannot be built.
  static TemplateListView* create(const DataContract::CreatureBaseInfo* creature, int type, bool flag);
  // A pet pick list (type 0 or 1) changing pet `petId` (type 0) or
  // companion place `petId` (type 1).
  static TemplateListView* create(int type, uint64_t petId, bool flag);

  void onEnter() override;
  void onExit() override;

  engine::Size cellSizeForTable(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  // Rows handle their own taps.
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  // The close button: the list leaves its parent.
  void CloseCallFuntion(engine::Object* sender);
  // Reloads the table and keeps its scroll offset.
  void reloadAtOffset();

  int type() const { return m_nType; }
  const std::vector<int>& rows() const { return m_rows; }
  engine::TableView* tableView() const { return m_pTableView; }
  ConfigurableNode* listNode() const { return m_pListNode; }

  // The list on the stage; null when none.
  static TemplateListView* instance;

private:
  bool initList(const DataContract::CreatureBaseInfo* creature, int type, uint64_t petId, bool flag);
  void buildPetRows();
  void buildEquipRows();
  void showRows();
  // Guides 1001 and 1011 continue on the equipment rows: the arrow at the
  // first row of the guide's piece type, else the guide ends.
  void guideAfterEquipRows();
  int slot() const { return m_nType - kEquipSlot0; }

  ConfigurableNode* m_pListNode = nullptr;    // a child
  engine::TableView* m_pTableView = nullptr;  // in the list node
  DataContract::CreatureBaseInfo m_creature;  // a copy (equipment lists)
  int m_nType = kChangePet;
  uint64_t m_uPetId = 0;
  bool m_bFlag = false;
  std::vector<int> m_rows;
};
