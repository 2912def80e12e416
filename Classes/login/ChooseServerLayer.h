// The server list panel over the login screens: Global's server list as a
// two-column grid of buttons (name and a coloured state text). A tap chooses
// the server, loads the account data remembered for it and, for a device
// account without a device number, asks the directory for one. A touch that
// ends outside the panel closes it without a choice.
//
// Made once per screen by showServerList (tag and z order 10000 on the
// screen layer), then hidden and shown again; it lives as long as that
// layer. While shown its swallowing touch handler (priority -129) keeps
// touches from the screen below; the grid sits above it (-130). The
// device-number reply keeps no reference to the panel. Game thread only.
#pragma once

#include <string>

#include "GridView.h"
#include "base/Geometry.h"
#include "node/Layer.h"

class ChooseServerLayer : public engine::Layer, public engine::TableViewDelegate, public GridViewDataSource {
public:
  static constexpr int kTag = 10000;
  static constexpr int kTouchPriority = -129;
  static constexpr int kGridPriority = -130;
  static constexpr int kButtonTag = 100;
  // The labels on a cell's button (the item's own pictures take 1 to 3).
  static constexpr int kNameTag = 10;
  static constexpr int kStateTag = 11;
  static constexpr int kTitleText = 2022;
  static constexpr float kPanelWidth = 522;
  static constexpr float kPanelHeight = 497;

  // Shows the parent's panel again, or makes one (funnel step 410).
  static void showServerList(engine::Node* parent);
  static ChooseServerLayer* create();
  bool init() override;

  // The state text (dictionary id) and its colour for a server state.
  struct StateLook {
    int textId;
    engine::Color3B colour;
  };
  static StateLook stateLook(int state);

  // Chooses server `index` of Global's list (what a tap on its cell does).
  void chooseServer(int index);

  engine::Node* getPanel() const { return m_pPanel; }
  GridView* getGrid() const { return m_pGrid; }

  // -- grid data source
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  unsigned int rowsInGridView(engine::TableView* table) override;
  unsigned int columnsInGridView(engine::TableView* table) override;
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  engine::Rect cellViewRectForTable(engine::TableView* table) override;

  // -- grid delegate
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;

  // -- its own touch handler: claims every touch; one ending outside the
  // panel closes the list.
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch*, engine::Event*) override {}
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void ccTouchCancelled(engine::Touch*, engine::Event*) override {}

private:
  void open();
  void close();

  int m_nServerCount = 0;
  engine::Node* m_pPanel = nullptr;  // a child
  GridView* m_pGrid = nullptr;       // a child of the panel
  engine::Rect m_cellViewRect;       // of the last button built, in its cell
};
