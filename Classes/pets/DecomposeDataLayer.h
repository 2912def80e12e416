// The decomposition screen: the player selects listed pets (or pieces of
// equipment), sees on the left what the selection is expected to return,
// and confirms; DismemberPet or DismemberEquip goes with the ids, the burst
// animation plays, a banner comes up per object received, the result is
// mirrored into the cached data and the list is rebuilt.
//
// DecomposeDataLayer is the page of kind decompose::kPets (the pet screen's
// tab), kEquipment (the equipment screen's tab) or kStandAlone (inside
// PetDecomposeLayer, whose side menu PetDecomposeMenuLayer confirms and
// warns before valuable pets go). DecomposeLayerDataSource lists the
// entries; the rules are DecomposeRules.h's.
//
// Lifetime: engine layers alive while their host shows them; the data
// source lives inside the layer. Replies act on the layer only while it is
// alive. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "PetSortLayer.h"
#include "node/Layer.h"
#include "views/TableView.h"

class PetDecomposeLeftRegion;
namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class DecomposeLayerDataSource : public engine::TableViewDataSource {
public:
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  // Whether entry `index` of the source (the cached pets, or the equipment
  // list) is listed.
  bool canBeDecompose(int index) const;
  // The listed indexes anew, sorted; the selection is kept.
  void reloadData();
  bool selected(int index) const;

  std::vector<int> m_list;       // listed indexes, in display order
  std::vector<int> m_selection;  // selected indexes, in the order selected
  int m_nKind = 1;               // 1 pets, 2 equipment
};

class DecomposeDataLayer : public engine::Layer, public engine::TableViewDelegate, public PetSortDelegate {
public:
  static constexpr int kLockedText = 2118;
  static constexpr int kSelectPurpleText = 22001;
  // The menu of the select-all item and the confirm button, and their tags
  // in it.
  static constexpr int kMenuTag = 3001, kSelectAllTag = 1, kConfirmTag = 2;

  // The page of kind `decomposeType` (decompose::Kind); null when it cannot
  // be built.
  static DecomposeDataLayer* create(int decomposeType);
  void onEnter() override;
  void onExit() override;

  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}
  std::vector<int>& getVector() override { return m_source.m_list; }
  engine::TableView* getTableView() override { return m_pTable; }
  void handleSortEvent(PetSortType) override {}

  void PetTableCellTouched(engine::TableViewCell* cell);
  void EquipTableCellTouched(engine::TableViewCell* cell);
  void onSelectAllPurpleItem(engine::Object* sender);
  void onBtnDecompose(engine::Object* sender);
  // The end of the burst animation: banners, cached data, a fresh list.
  void DecomposeSuccess();
  void petLockUnLockEvent(engine::Object* object);
  void refreshLeftRegion();
  void refreshBagSizeInfo();
  // True when a selected pet's type asks for a warning before it goes.
  bool needConfirm() const;
  // Selects the pet with this id as a tap on its row would, and scrolls its
  // row to the top (pets only).
  void SetSelection(int id);

  DecomposeLayerDataSource& source() { return m_source; }
  PetDecomposeLeftRegion* leftRegion() const { return m_pLeft; }
  engine::MenuItemImage* confirmButton() const { return m_pConfirm; }
  engine::LabelTTF* countLabel() const { return m_pCount; }
  engine::Sprite* checkMark() const { return m_pCheck; }
  bool selectAllState() const { return m_bSelectAll; }
  const DataContract::ItemRecievedMsg& lastReply() const { return m_reply; }
  int kind() const { return m_nKind; }

private:
  bool init(int decomposeType);
  bool forPets() const { return m_nKind != 2; }
  // After a change of the selection: the panel, the count, the confirm.
  void selectionChanged();
  void rebuildList();
  void guideFromInit();
  void guideFromTouch();
  void guideFromDecompose();

  engine::TableView* m_pTable = nullptr;
  engine::LabelTTF* m_pCapacity = nullptr;
  PetDecomposeLeftRegion* m_pLeft = nullptr;
  DecomposeLayerDataSource m_source;
  DataContract::ItemRecievedMsg m_reply;
  engine::LabelTTF* m_pCount = nullptr;
  int m_nKind = 1;
  engine::LabelTTF* m_pCaption = nullptr;
  engine::Sprite* m_pBox = nullptr;
  engine::MenuItem* m_pSelectAll = nullptr;
  engine::Sprite* m_pCheck = nullptr;
  bool m_bSelectAll = false;
  engine::MenuItemImage* m_pConfirm = nullptr;
  // The Ids the last request named: the pieces that leave the cached list.
  std::vector<uint64_t> m_sentIds;
  bool m_bAnimating = false;
};

// The stand-alone decomposition of pets with its side menu.
class PetDecomposeLayer : public engine::Layer {
public:
  static PetDecomposeLayer* create();
  bool init() override;
  bool needConfirm() const;
  void onBtnDecompose(engine::Object* sender);
  void SetSelection(int id);
  DecomposeDataLayer* dataLayer() const { return m_pData; }

private:
  DecomposeDataLayer* m_pData = nullptr;  // a child
};

class PetDecomposeMenuLayer : public engine::Layer {
public:
  static constexpr int kWarningText = 7040;
  static PetDecomposeMenuLayer* create();
  bool init() override;
  void keyBackClicked() override;
  // The confirm item: warns first when valuable pets are selected.
  void onMenu(engine::Object* sender);
  void DoDecompose(engine::Object* sender);
  engine::MenuItemImage* confirmItem() const { return m_pConfirm; }

private:
  PetDecomposeLayer* host() const;

  engine::Node* m_pPanel = nullptr;  // a child
  engine::MenuItemImage* m_pConfirm = nullptr;
};
