// The VIP privilege list: the player's VIP level's and the next level's
// privileges as text rows (a level's description split at '|'), each row
// as high as its lines. Row heights are measured once per level and kept in
// s_mCellHeight, which the application core empties at logout.
//
// An engine layer that owns its table view and is its data source and
// delegate. Game thread only.
#pragma once

#include <map>
#include <vector>

#include "node/Layer.h"
#include "views/TableView.h"

class ShopCouponLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static std::map<int, float> s_mCellHeight;  // VIP level -> row height; emptied at logout

  static ShopCouponLayer* createWithSize(const engine::Size& size);
  bool initWithSize(const engine::Size& size);

  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  const std::vector<int>& levels() const { return m_levels; }
  engine::TableView* table() const { return m_pTable; }

private:
  // The row of `level`, its height in `height`.
  engine::TableViewCell* buildRow(int level, float& height);

  std::vector<int> m_levels;
  engine::TableView* m_pTable = nullptr;  // a child
};
