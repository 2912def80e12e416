// Table views: a scroll view showing one row (or column) of cells that a
// data source makes on demand. Only the cells in the visible range exist in
// the container; cells that scroll out are handed to the delegate's
// will-recycle, reset and kept for dequeueCell(). Cells fill top-down or
// bottom-up (vertical) or left to right (horizontal).
//
// insertCellAtIndex and removeCellAtIndex are called after the data source
// has changed (its count already includes, or no longer includes, the
// item). The index, offset, content-size and data-source operations and the
// lookup of the cell under a touch are virtual so that grids can replace them.
// Game thread only.
#pragma once

#include <vector>

#include "views/ScrollView.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
  static TableViewCell* create();
  // -1 when the cell shows no index.
  int getIdx() const { return m_idx; }
  void setIdx(int idx) { m_idx = idx; }
  // Back to a fresh cell (index -1); called when it is recycled.
  virtual void reset() { m_idx = -1; }
  void setObjectID(unsigned int id) { m_objectID = id; }
  unsigned int getObjectID() const { return m_objectID; }

private:
  int m_idx = -1;
  unsigned int m_objectID = 0;
};

class TableViewDataSource {
public:
  virtual ~TableViewDataSource() = default;
  // The size of the cell at an index; by default the common cell size.
  virtual Size tableCellSizeForIndex(TableView* table, unsigned int idx) {
    (void)idx;
    return cellSizeForTable(table);
  }
  virtual Size cellSizeForTable(TableView* table) {
    (void)table;
    return SizeZero;
  }
  virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
  virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
  // The cell touched before is no longer the selected one (another was).
  virtual void tableCellUnSelected(TableView* table, TableViewCell* cell) {
    (void)table;
    (void)cell;
  }
  void scrollViewDidScroll(ScrollView* view) override { (void)view; }
  void scrollViewDidZoom(ScrollView* view) override { (void)view; }
};

enum TableViewVerticalFillOrder { kTableViewFillTopDown = 0, kTableViewFillBottomUp = 1 };

class TableView : public ScrollView, public ScrollViewDelegate {
public:
  // The data source is not owned.
  static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);
  ~TableView() override;
  bool initWithViewSize(const Size& size, Node* container = nullptr);

  virtual TableViewDataSource* getDataSource() { return m_dataSource; }
  virtual void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
  TableViewDelegate* getDelegate() const { return m_tableDelegate; }
  void setDelegate(TableViewDelegate* d) { m_tableDelegate = d; }
  void setVerticalFillOrder(TableViewVerticalFillOrder order);
  TableViewVerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

  void reloadData();
  // The cell at an index is made again from the data source.
  void updateCellAtIndex(unsigned int idx);
  void insertCellAtIndex(unsigned int idx);
  void removeCellAtIndex(unsigned int idx);
  // A recycled cell, or null; the caller takes it over (it is autoreleased).
  TableViewCell* dequeueCell();
  // The live cell showing an index, or null.
  TableViewCell* cellAtIndex(unsigned int idx);
  // Live cells by index.
  std::vector<TableViewCell*> getUsedCells() const { return m_cellsUsed; }
  size_t freeCellCount() const { return m_cellsFreed.size(); }
  // The index selected by the last touch, -1 for none.
  int getSelectedIndex() const { return m_selectedIdx; }

  // Offsets are in the container's space. The double-underscore forms ignore
  // the fill order; the single ones apply it.
  virtual Point _offsetFromIndex(unsigned int idx);
  virtual Point __offsetFromIndex(unsigned int idx);
  // -1 when the offset lies past the last cell.
  virtual int _indexFromOffset(Point offset);
  virtual int __indexFromOffset(Point offset);
  virtual void _updateContentSize();
  // The index of the cell under a point of the container, -1 for none.
  virtual int _indexFromOffsetOnViewRect(const Point& point);

  void scrollViewDidScroll(ScrollView* view) override;
  void scrollViewDidZoom(ScrollView* view) override;

  bool ccTouchBegan(Touch* touch, Event* event) override;
  void ccTouchMoved(Touch* touch, Event* event) override;
  void ccTouchEnded(Touch* touch, Event* event) override;
  void ccTouchCancelled(Touch* touch, Event* event) override;

protected:
  void didScroll() override;
  void _updateCellPositions();
  void _moveCellOutOfSight(TableViewCell* cell);
  void _setIndexForCell(unsigned int idx, TableViewCell* cell);
  void _addCellIfNecessary(TableViewCell* cell);
  Size cellSize(unsigned int idx);
  void insertUsed(TableViewCell* cell);

  TableViewDataSource* m_dataSource = nullptr;
  TableViewDelegate* m_tableDelegate = nullptr;
  TableViewVerticalFillOrder m_fillOrder = kTableViewFillBottomUp;
  ScrollViewDirection m_oldDirection = kScrollViewDirectionNone;
  std::vector<float> m_cellsPositions;       // count + 1 entries
  std::vector<TableViewCell*> m_cellsUsed;   // children of the container, sorted by index
  std::vector<TableViewCell*> m_cellsFreed;  // retained
  TableViewCell* m_touchedCell = nullptr;    // highlighted during a touch
  int m_selectedIdx = -1;
};

}  // namespace engine
