// Grid views: a table view that lays its cells out in rows of "columns"
// cells (vertical) or columns of "rows" cells (horizontal), fed by a
// GridViewDataSource. The engine's table view does the scrolling, cell
// recycling and touches; the grid replaces the index and offset arithmetic,
// the content size and the lookup of the cell under a touch, and swallows
// the touches it claims. Game thread only; the data source is not owned.
#pragma once

#include "views/TableView.h"

// The table data source extended by the grid's shape and the touchable part
// of a cell.
class GridViewDataSource : public engine::TableViewDataSource {
public:
  // The part of a cell that takes touches, in the cell's space; the zero
  // rectangle makes the whole cell touchable. By default the whole cell.
  virtual engine::Rect cellViewRectForTable(engine::TableView* table);
  virtual unsigned int rowsInGridView(engine::TableView* table) = 0;
  virtual unsigned int columnsInGridView(engine::TableView* table) = 0;
};

class GridView : public engine::TableView {
public:
  // A grid of that visible size with its content size computed at once;
  // null when the view cannot be initialised.
  static GridView* create(GridViewDataSource* dataSource, const engine::Size& size, engine::Node* container = nullptr);

  GridViewDataSource* getDataSource() override;

  // -1 when the point is outside the touchable part of its cell.
  int _indexFromOffsetOnViewRect(const engine::Point& point) override;
  int __indexFromOffset(engine::Point offset) override;
  engine::Point __offsetFromIndex(unsigned int idx) override;
  void _updateContentSize() override;

  void registerWithTouchDispatcher() override;

private:
  // The grid's shape now: cell size, count, and the cells per row
  // (vertical) or per column (horizontal), at least 1.
  struct Shape {
    engine::Size cell;
    unsigned int count = 0;
    unsigned int perLine = 1;
    bool horizontal = false;
  };
  Shape shape();
};
