// The evolution screen (screen 1021, "break-through"): a pet chosen from the
// list, or the hero, shows its old and new attributes on the left and its
// requirements on the right (objects and material pets, with what the player
// holds); confirm checks them, picks the material pets, sends EvolvePet or
// Evolve, plays the break-through animation and mirrors the gold, objects
// and eaten pets into the cached data. After a pet's evolution the screen is
// rebuilt on the evolved pet.
//
// The requirements, lack codes and picks are EvolutionRules.h's. The layer
// is the child with tag 2 of its scene (PetEvolutionLayer::scene);
// PetEvolutionLayerDataSource lists the pets, EvoCostDataSource the
// requirements, PetEvolutionMenuLayer is the side menu.
//
// Lifetime: engine layers alive while their scene is; the data sources live
// inside the layer. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "EvolutionRules.h"
#include "PetSortLayer.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/TableView.h"

class PetEvolutionLeftRegion;
class PetEvolutionMenuLayer;
namespace engine {
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

class PetEvolutionLayerDataSource : public engine::TableViewDataSource {
public:
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  // Every cached pet, sorted (unlocked first, then those ready to evolve).
  void reloadData();
  // On: the pets that cannot evolve now move to the hidden list; off: they
  // come back.
  void SetEvolutionSelectAll(bool on);

  std::vector<int> m_list;
  std::vector<int> m_hidden;
};

class EvoCostDataSource : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) override;

  void setPetListId(int index);
  void setupEvoCostForHero();

  int m_nTarget = -1;
  petevo::Requirements m_req;
  std::vector<int> m_picks;
  engine::Node* m_pOwner = nullptr;  // the screen, for the pets' detail buttons
};

class PetEvolutionLayer : public engine::Layer, public PetSortDelegate, public engine::TableViewDelegate {
public:
  static constexpr int kScreenNumber = 1021;
  static constexpr int kSceneTag = 2;
  static constexpr int kMenuPriority = -129;
  // The menu of the filter, the evolvable-only box and the confirm button,
  // and the confirm button's tag in it.
  static constexpr int kConfirmMenuTag = 3001, kConfirmTag = 2;

  // A new scene holding a new layer under tag 2 and the notice strip.
  static engine::Scene* scene();
  static PetEvolutionLayer* create();
  ~PetEvolutionLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  std::vector<int>& getVector() override { return m_petSource.m_list; }
  engine::TableView* getTableView() override { return m_pTable; }
  void handleSortEvent(PetSortType) override {}
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;

  // The pet (by its Id) or the hero the screen shows.
  void setSelection(uint64_t petId);
  void setEvoHero();
  void onMenu(engine::Object* sender);
  void onMenuOk();
  void petEvolutionSuccess();
  void heroEvolutionSuccess();
  // The screen anew (a new layer in the running scene under tag 2).
  void onMenuReset();
  void SetSelecEvolutionAll(bool on);
  void onSelectEvolutionAll(engine::Object* sender);
  void refreshBagSizeInfo();
  void petLockUnLockEvent(engine::Object* object);
  void setChaVisible(bool visible);
  void showPetInfo(engine::Object* sender);

  EvoCostDataSource& costSource() { return m_costSource; }
  PetEvolutionLayerDataSource& petSource() { return m_petSource; }
  PetEvolutionLeftRegion* leftRegion() const { return m_pLeft; }
  engine::MenuItemImage* confirmButton() const { return m_pConfirm; }
  engine::LabelTTF* costLabel() const { return m_pCost; }
  int cost() const { return m_nCost; }
  bool showsHero() const { return m_bHero; }

private:
  // Guide 5 after the hero evolved: step 6 to 7, the arrow at the side
  // menu's home button.
  void guideAfterHeroEvolution();
  void showLeftView(engine::TableViewCell* cell);
  void showCostRow();

  engine::TableView* m_pTable = nullptr;
  engine::Sprite* m_pTip = nullptr;
  PetEvolutionMenuLayer* m_pMenu = nullptr;
  engine::LabelTTF* m_pCapacity = nullptr;
  PetEvolutionLeftRegion* m_pLeft = nullptr;
  engine::Node* m_pFilter = nullptr;
  engine::LabelTTF* m_pCount = nullptr;
  engine::Sprite* m_pCheck = nullptr;
  engine::Node* m_pBoxNode = nullptr;
  engine::Node* m_pCostNode = nullptr;
  engine::LabelTTF* m_pCost = nullptr;
  engine::MenuItemImage* m_pConfirm = nullptr;
  PetEvolutionLayerDataSource m_petSource;
  EvoCostDataSource m_costSource;
  DataContract::CreatureBaseInfo m_newCard;
  int m_nCost = 0;
  bool m_bHero = false;
  std::vector<uint64_t> m_sentIds;  // the pets the last request eats
};

class PetEvolutionMenuLayer : public engine::Layer {
public:
  static PetEvolutionMenuLayer* create();
  bool init() override;
  void keyBackClicked() override;
  engine::Node* panel() const { return m_pPanel; }

private:
  engine::Node* m_pPanel = nullptr;  // a child
};
