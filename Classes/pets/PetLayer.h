// The pet screen (screen 1051): three tabs (the pet list, decomposition,
// the pet fragment exchange), the encyclopedia button, the fragment tab's
// red point and the side menu panel; and its list page ListPetOrEquipLayer,
// which also lists the equipment for the equipment screen.
//
// The list's orders are the free functions of PetListRules.h; its rows are
// PetCell (pets) and the items area's equipment cells (AreaLinks.h).
//
// Lifetime: the pet screen lives while its scene runs, as the scene's child
// with tag 102; switching tabs destroys the previous page. The list page
// that exists last is ListPetOrEquipLayer::m_pPetOrEquipList, cleared by
// that page when it goes. Game thread only.
#pragma once

#include <vector>

#include "ConfigurableDataSource.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace engine {
class LabelTTF;
class MenuItemImage;
class TableView;
}  // namespace engine

enum PetMenu_Type { kPetMenuList = 0, kPetMenuDecompose = 1, kPetMenuFragment = 2 };

class PetLayer : public engine::Layer {
public:
  static constexpr int kScreenNumber = 1051;
  static constexpr int kSceneTag = 102;
  static constexpr int kContentTag = 1;
  static constexpr int kFragmentCue = 1008;
  static constexpr int kFragmentExchange = 5;

  // Screen 1051 on tab `tab` for the caller to run (replace or push).
  static engine::Scene* scene(int tab);
  static PetLayer* create(int tab);
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  void OnMenuItem(engine::Object* sender);
  void onEncyclopedia(engine::Object* sender);
  // The fragment tab's red point: cue 1008 while some fragment exchange is
  // affordable.
  void refreshRedPoint();
  // Guides 1017 (the decompose tab) and 1034 (the fragment tab).
  void PetLayerGuideFromInit();

  int currentTab() const { return m_nTab; }
  engine::MenuItemImage* tabItem(int tab) const;
  engine::Node* content() const { return getChildByTag(kContentTag); }

private:
  void AddMenu();
  void MenuItemRefresh();
  void AddChildLayer();

  engine::Node* m_pMenuPanel = nullptr;       // a child
  ConfigurableNode* m_pBackground = nullptr;  // a child
  engine::MenuItemImage* m_pListTab = nullptr;
  engine::MenuItemImage* m_pDecomposeTab = nullptr;
  engine::MenuItemImage* m_pFragmentTab = nullptr;
  int m_nTab = kPetMenuList;
};

class ListPetOrEquipLayer : public DefaultConfigurableDataSource {
public:
  enum List_Type { kPets = 0, kEquipment = 1 };
  static constexpr float kRowHeight = 130;
  static constexpr float kRowGap = 5;  // a cell is this much lower than its row

  static ListPetOrEquipLayer* create(int kind);
  ListPetOrEquipLayer();
  ~ListPetOrEquipLayer() override;
  virtual bool init(int kind);

  engine::Size cellSizeForTable(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  void tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) override {}

  // Pets: the order is built again; equipment keeps it. Then the table
  // reloads and the guide hook runs. Nothing without the table view.
  void reloadData();
  // Builds the equipment order for types 2 to 5; another keeps it.
  void EquipListInit(int type);
  void EquipTypeList(engine::Object* sender);

  // The list page that exists, if any.
  static ListPetOrEquipLayer* m_pPetOrEquipList;

  const std::vector<int>& petOrder() const { return m_petOrder; }
  const std::vector<int>& equipOrder() const { return m_equipOrder; }
  engine::TableView* tableView() const { return m_pTableView; }
  engine::LabelTTF* countLabel() const { return m_pCount; }

private:
  // Builds the pet order from the cached pets; an error keeps the order.
  void PetSort();
  // Guides 1019 (the hero's foster button) and 1016 (the first pet above
  // quality 1).
  void ListPetOrEquipLayerGuideFromReloadData();

  engine::TableView* m_pTableView = nullptr;  // in the layout
  engine::LabelTTF* m_pCount = nullptr;       // in the layout
  std::vector<int> m_petOrder;                // indexes of the cached pets; -1 the hero
  int m_nKind = kPets;
  std::vector<int> m_equipOrder;  // indexes of CGamePlay's equipment list
  bool m_bReloading = false;      // inside reloadData, which reloads the table itself
};
