// The pet upgrade screen (screen 1025): the player picks the target pet (or
// arrives with it chosen, SetSelection), ticks material pets in the list or
// lets the auto-select tick the white and green ones up to the level cap,
// watches the left panel preview the level and the gold it costs, and
// confirms; UpgradePet goes to the server, the level-up animation plays,
// and at its end the result is mirrored into the cached data (gold taken,
// the target's card replaced, the eaten pets removed by Id).
//
// The numbers and walks are UpgradeRules.h's; the screen is the view over
// them. PetUpGradeLayer is the child with tag 2 of its scene (with the
// notice strip); PetUpGradeLayerDataSource, held by value in it, is its
// table's source; PetUpgradeMenuLayer its side menu with the back button.
//
// Lifetime: engine layers alive while their scene is; the data source lives
// inside the layer. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "PetSortLayer.h"
#include "UpgradeRules.h"
#include "node/Layer.h"
#include "views/TableView.h"

class CPetUpGradeWaitLayer;
class PetUpGradeLayer;
class PetUpgradeMenuLayer;
namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class PetUpGradeLayerDataSource : public engine::TableViewDataSource {
public:
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;

  // Every cached pet while no target is chosen, else the ones canBeEaten
  // allows, in index order.
  void reloadData();
  // Not the target, not of a type that can never be eaten, not a lineup
  // pet. Locked pets and companions pass (a touch refuses them).
  bool canBeEaten(int index) const;
  void setUpTargetIdx(int index);
  // Finds the target again by its Id after the cached list changed.
  void correctTargeIdx();
  bool isChosen(int index) const;

  std::vector<int> m_order;   // pet indexes shown, in display order
  std::vector<int> m_chosen;  // pet indexes chosen, in the order chosen
  int m_nTarget = -1;
  uint64_t m_nTargetId = static_cast<uint64_t>(-1);
  PetUpGradeLayer* m_pOwner = nullptr;  // the layer holding this source
  bool m_bCapped = false;               // the target with the chosen pets reaches its cap
};

class PetUpGradeLayer : public engine::Layer, public engine::TableViewDelegate, public PetSortDelegate {
public:
  static constexpr int kScreenNumber = 1025;
  static constexpr int kTableTag = 3000;
  static constexpr int kConfirmPriority = -129;
  // The menu of the auto-select item and the confirm button, and their
  // tags in it.
  static constexpr int kConfirmMenuTag = 3001, kAutoSelectTag = 1, kConfirmTag = 2;

  static PetUpGradeLayer* create();
  ~PetUpGradeLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}
  std::vector<int>& getVector() override { return m_source.m_order; }
  engine::TableView* getTableView() override { return m_pTable; }
  void handleSortEvent(PetSortType) override {}

  // Makes the pet with that Id the target, as a touch on its row would.
  void SetSelection(uint64_t petId);
  // Applies a successful upgrade (the animation calls it once).
  void petUpgradeSuccess();
  int getNeededExp() const;
  int getFeedExp() const;
  int getCostGold() const;

  // The auto-select box and the confirm button.
  void onSelection(engine::Object* sender);
  void onMenu(engine::Object* sender);
  void petLockUnLockEvent(engine::Object* object);

  PetUpGradeLayerDataSource& source() { return m_source; }
  CPetUpGradeWaitLayer* leftPanel() const { return m_pWait; }
  engine::LabelTTF* costLabel() const { return m_pCost; }
  engine::LabelTTF* countLabel() const { return m_pCount; }
  engine::MenuItem* autoSelectItem() const { return m_pAutoItem; }
  engine::Sprite* autoSelectMark() const { return m_pAutoMark; }
  int summedExp() const { return m_nSummedExp; }
  int previewLevel() const { return m_nPreviewLevel; }
  bool autoSelect() const { return m_bAuto; }

private:
  void createTarget(int index);
  // The target pet and its row's numbers.
  const DataContract::CreatureBaseInfo* target() const;
  int cap() const;
  float targetExp() const;
  petupgrade::NeedAt needAt() const;
  petupgrade::Walk touchWalk() const;
  void setCapped(bool capped);
  void showPreview(const petupgrade::Walk& walk, bool statusBar);
  void refreshBagSizeInfo();
  void reloadKeepingOffset();
  std::vector<petupgrade::Material> materials() const;
  // Guide 1030's steps here: the material row of its pet type (32 to 33),
  // the confirm button (33 to 34), the wait for the answer (34) and the
  // closing dialog (34 to 35).
  void Guide_Init();
  void Guide_TableCellTouched();
  void guideAfterConfirm();
  void guideAfterUpgrade();

  PetUpGradeLayerDataSource m_source;
  engine::TableView* m_pTable = nullptr;
  engine::LabelTTF* m_pCapacity = nullptr;
  PetUpgradeMenuLayer* m_pMenu = nullptr;
  engine::Node* m_pStatusBar = nullptr;    // a child
  DataContract::CreatureBaseInfo m_reply;  // the last reply's card
  int m_nSummedExp = 0;
  int m_nPreviewLevel = 0;
  CPetUpGradeWaitLayer* m_pWait = nullptr;
  bool m_bAuto = false;
  engine::MenuItemImage* m_pConfirm = nullptr;
  engine::LabelTTF* m_pCost = nullptr;
  engine::Sprite* m_pAutoMark = nullptr;
  engine::Node* m_pFilter = nullptr;
  engine::LabelTTF* m_pCount = nullptr;
  engine::LabelTTF* m_pAutoCaption = nullptr;
  engine::Node* m_pAutoBox = nullptr;
  engine::MenuItem* m_pAutoItem = nullptr;
  std::vector<uint64_t> m_sentIds;  // the pets the last request eats
  int m_nSentCost = 0;              // and its gold
};

class PetUpgradeMenuLayer : public engine::Layer {
public:
  static PetUpgradeMenuLayer* create();
  ~PetUpgradeMenuLayer() override;
  bool init() override;
  void keyBackClicked() override;

  engine::Node* panel() const { return m_pPanel; }

private:
  engine::Node* m_pPanel = nullptr;  // a child
};
