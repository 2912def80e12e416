// The fragment exchange: whole pets (exchange type 5) or equipment pieces
// (type 6) for the fragments the player collected. ShopExchange is the page
// (status bar, panel, grid) that the pet and equipment screens show as
// their third tab; ExchangeItemsNode is its grid of offers, two a row: the
// offers the fragments pay for first, a separator row, then the rest. An
// exchange asks the server; on success the costs are deducted from the
// cached holdings, the gain is shown and the page redraws.
//
// Game thread only. The page and its grid live while their tab is shown;
// the grid is the table view's data source and delegate and outlives it
// (the view is its child). The offer lists are Global's, rebuilt by
// calculateShopExchangeAvailable; ShopExchange::m_eType names the type
// last opened for the whole process.
#pragma once

#include <vector>

#include "IRefreshable.h"
#include "node/Layer.h"
#include "views/TableView.h"

class ConfigurableNode;
struct ExchangeableItem;

// The grid's rows for a list of `entries` offers (the filler after an odd
// number of affordable offers counted) of which `affordable` can be paid:
// the affordable rows, the separator row, the other rows. An empty list
// has one row, the empty notice.
namespace fragmentgrid {
constexpr float kSeparatorHeight = 46;
constexpr float kOfferRowHeight = 195;
int rowCount(int entries, int affordable);
int separatorRow(int affordable);
// The list index of the row's left offer (the right one follows it); -1
// for the separator row.
int firstEntry(int row, int affordable);
}  // namespace fragmentgrid

class ExchangeItemsNode;

class ShopExchange : public engine::Layer, public IRefreshable {
public:
  static constexpr int kPetExchange = 5;
  static constexpr int kEquipExchange = 6;
  // The exchange type shown, for the whole process: the last one opened.
  static int m_eType;

  static ShopExchange* create(int exchangeType);
  bool init(int exchangeType);

  // Reloads the grid keeping its scroll position, and the status bar.
  void refresh() override;
  // Another type: the lists are rebuilt and the page redraws.
  void setExchangeType(int exchangeType);

  ExchangeItemsNode* grid() const { return m_pGrid; }

private:
  ExchangeItemsNode* m_pGrid = nullptr;  // children
  engine::Node* m_pStatusBar = nullptr;
};

// The grid's reading of the type shown.
class ShopExchangeNode {
public:
  static int getType() { return ShopExchange::m_eType; }
};

class ExchangeItemsNode : public engine::Node,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate,
                          public IRefreshable {
public:
  // Tags of an offer row's node and, in it, of the left and right offers.
  static constexpr int kLeftOffer = 1;
  static constexpr int kRightOffer = 2;
  // The table view's tag in the grid.
  static constexpr int kTableTag = 1;

  static ExchangeItemsNode* createWithSize(const engine::Size& size);
  bool initWithSize(const engine::Size& size);

  // Reloads from the top.
  void refresh() override;
  // Reloads keeping the scroll position.
  void reloadGrid();
  // An offer's exchange button; its tag is the exchange id.
  void onBtnExchange(engine::Object* sender);

  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void tableCellUnSelected(engine::TableView*, engine::TableViewCell*) override {}
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  void CreateCellAtIndex(engine::TableViewCell* cell, unsigned int idx);
  // One offer's node from its layout, added to `row`; null for the filler
  // (-1), an offer without a row and one whose fragment is not held.
  ConfigurableNode* createPetExchangeNode(engine::Node* row, int exchangeId);
  ConfigurableNode* createEquipExchangeNode(engine::Node* row, int exchangeId);

  void Guide_InitWithSize();
  void Guide_OnBtnExchange();

  engine::TableView* table() const { return m_pTable; }

private:
  const std::vector<ExchangeableItem>* entries() const;
  int affordable() const;
  // The layout and the controls both offer kinds share.
  ConfigurableNode* createOfferNode(engine::Node* row, int exchangeId, const char* layout);

  engine::TableView* m_pTable = nullptr;  // a child
  int m_nSelected = -1;
};
