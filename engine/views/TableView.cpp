/*
 * Lays out a data source's cells in a scrolling container and keeps just the visible range live.
 * Cell sizes become running positions, the last position gives the content size, and any offset
 * change reaches scrollViewDidScroll, which turns the window into an index range, recycles cells
 * outside it and requests missing ones. Positions therefore have to be rebuilt before the content
 * size, and the content size before cells are placed. Live cells sit in m_cellsUsed, ordered by
 * index, and recycled ones wait in m_cellsFreed for dequeueCell. Touches go through the scroll
 * view's handling, with highlight and selection added around it.
 */
#include "views/TableView.h"

#include <algorithm>

namespace engine {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
  auto* t = new TableView;
  t->m_dataSource = dataSource;
  if (!t->initWithViewSize(size, container)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  t->_updateCellPositions();
  // The old direction still differs here, so this also sets the starting offset, which scrolls and
  // thereby requests the first cells before create returns.
  t->_updateContentSize();
  return t;
}

TableView::~TableView() {
  // Recycled cells carry a reference taken by the table. Live cells are held by the container as
  // its children.
  for (TableViewCell* c : m_cellsFreed) c->release();
}

bool TableView::initWithViewSize(const Size& size, Node* container) {
  if (!ScrollView::initWithViewSize(size, container)) return false;
  m_direction = kScrollViewDirectionVertical;
  // The base setter is named because TableView::setDelegate stores the table delegate instead.
  ScrollView::setDelegate(this);
  return true;
}

void TableView::setVerticalFillOrder(TableViewVerticalFillOrder order) {
  if (order == m_fillOrder) return;
  m_fillOrder = order;
  if (!m_cellsUsed.empty()) reloadData();
}

Size TableView::cellSize(unsigned int idx) {
  TableViewDataSource* ds = getDataSource();
  return ds ? ds->tableCellSizeForIndex(this, idx) : SizeZero;
}

void TableView::_updateCellPositions() {
  TableViewDataSource* ds = getDataSource();
  unsigned int n = ds ? ds->numberOfCellsInTableView(this) : 0;
  // Heights 40, 60 and 50 give 0, 40, 100, 150: entry i is where cell i starts, and the extra last
  // entry is the total length.
  m_cellsPositions.assign(n + 1, 0);
  float pos = 0;
  for (unsigned int i = 0; i < n; ++i) {
    m_cellsPositions[i] = pos;
    Size s = cellSize(i);
    pos += m_direction == kScrollViewDirectionHorizontal ? s.width : s.height;
  }
  m_cellsPositions[n] = pos;
}

void TableView::_updateContentSize() {
  float total = m_cellsPositions.empty() ? 0 : m_cellsPositions.back();
  Size size =
      m_direction == kScrollViewDirectionHorizontal ? Size(total, m_viewSize.height) : Size(m_viewSize.width, total);
  setContentSize(size);
  // The offset is reset when the direction changed, not on each size update, so inserting or
  // removing a cell keeps the scroll position. A vertical table starts at its far end, the top of
  // the content: view 200 and content 500 give y = -300.
  if (m_oldDirection != m_direction) {
    if (m_direction == kScrollViewDirectionHorizontal)
      setContentOffset(PointZero);
    else
      setContentOffset(Point(0, minContainerOffset().y));
    m_oldDirection = m_direction;
  }
}

Point TableView::__offsetFromIndex(unsigned int idx) {
  if (idx >= m_cellsPositions.size()) return PointZero;
  float p = m_cellsPositions[idx];
  return m_direction == kScrollViewDirectionHorizontal ? Point(p, 0) : Point(0, p);
}

Point TableView::_offsetFromIndex(unsigned int idx) {
  Point offset = __offsetFromIndex(idx);
  // y grows upward, so top-down order mirrors the position and subtracts the cell's height to
  // reach its lower edge. With content 150 and heights 40, 60, 50, cell 0 sits at 110 and cell 1
  // at 50.
  if (m_fillOrder == kTableViewFillTopDown && m_direction != kScrollViewDirectionHorizontal)
    offset.y = m_container->getContentSize().height - offset.y - cellSize(idx).height;
  return offset;
}

int TableView::__indexFromOffset(Point offset) {
  // A single entry is just the total of an empty table.
  if (m_cellsPositions.size() < 2) return -1;
  float search = m_direction == kScrollViewDirectionHorizontal ? offset.x : offset.y;
  int last = static_cast<int>(m_cellsPositions.size()) - 2;  // last cell index
  if (search < m_cellsPositions[0]) return 0;
  if (search >= m_cellsPositions.back()) return -1;
  // The cell i with positions[i] <= search < positions[i + 1].
  auto it = std::upper_bound(m_cellsPositions.begin(), m_cellsPositions.end(), search);
  // A boundary belongs to the later cell: with positions 0, 40, 100, 150, searching 40 finds the
  // entry 100 at index 2, and one less gives cell 1.
  int idx = static_cast<int>(it - m_cellsPositions.begin()) - 1;
  return std::min(std::max(idx, 0), last);
}

int TableView::_indexFromOffset(Point offset) {
  TableViewDataSource* ds = getDataSource();
  int maxIdx = ds ? static_cast<int>(ds->numberOfCellsInTableView(this)) - 1 : -1;
  if (maxIdx < 0) return -1;
  // Mirrors a point, so no cell height is subtracted: y 120 in content of 150 becomes 30, which is
  // in cell 0 when that is 40 high.
  if (m_fillOrder == kTableViewFillTopDown && m_direction != kScrollViewDirectionHorizontal)
    offset.y = m_container->getContentSize().height - offset.y;
  int idx = __indexFromOffset(offset);
  // The positions may be older than the data source's count, so the result is held to indices it
  // has now.
  if (idx != -1) idx = std::max(0, std::min(idx, maxIdx));
  return idx;
}

int TableView::_indexFromOffsetOnViewRect(const Point& point) { return _indexFromOffset(point); }

void TableView::insertUsed(TableViewCell* cell) {
  // The binary search needs the cell's index already set, which is why callers run
  // _setIndexForCell before _addCellIfNecessary.
  auto it = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), cell,
                             [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
  m_cellsUsed.insert(it, cell);
}

TableViewCell* TableView::cellAtIndex(unsigned int idx) {
  for (TableViewCell* c : m_cellsUsed)
    if (c->getIdx() == static_cast<int>(idx)) return c;
  return nullptr;
}

TableViewCell* TableView::dequeueCell() {
  if (m_cellsFreed.empty()) return nullptr;
  TableViewCell* c = m_cellsFreed.front();
  m_cellsFreed.erase(m_cellsFreed.begin());
  // The cell outlives this call only until the pool drains unless the caller adds it to a parent
  // or retains it.
  c->autorelease();  // the free list's reference goes to the pool
  return c;
}

void TableView::_moveCellOutOfSight(TableViewCell* cell) {
  // The delegate is told first, while the cell still has its index and its place in the container.
  if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell);
  if (cell == m_touchedCell) m_touchedCell = nullptr;
  // Retained before removeChild drops the container's reference, which may be the last one.
  cell->retain();
  m_cellsFreed.push_back(cell);
  m_cellsUsed.erase(std::remove(m_cellsUsed.begin(), m_cellsUsed.end(), cell), m_cellsUsed.end());
  cell->reset();
  if (cell->getParent() == m_container) m_container->removeChild(cell, true);
}

void TableView::_setIndexForCell(unsigned int idx, TableViewCell* cell) {
  cell->setAnchorPoint(PointZero);
  cell->setPosition(_offsetFromIndex(idx));
  cell->setIdx(static_cast<int>(idx));
}

void TableView::_addCellIfNecessary(TableViewCell* cell) {
  if (cell->getParent() != m_container) {
    // Detaching without cleanup leaves the cell's running actions and schedules in place for its
    // new parent.
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    m_container->addChild(cell);
  }
  if (std::find(m_cellsUsed.begin(), m_cellsUsed.end(), cell) == m_cellsUsed.end()) insertUsed(cell);
}

void TableView::updateCellAtIndex(unsigned int idx) {
  TableViewDataSource* ds = getDataSource();
  if (!ds || idx >= ds->numberOfCellsInTableView(this)) return;
  // The old cell is recycled before the data source is asked, so a dequeueCell call there can
  // reuse it.
  if (TableViewCell* old = cellAtIndex(idx)) _moveCellOutOfSight(old);
  TableViewCell* cell = ds->tableCellAtIndex(this, idx);
  // The index then has no live cell, and the next scroll pass asks for it again.
  if (!cell) return;
  _setIndexForCell(idx, cell);
  _addCellIfNecessary(cell);
}

void TableView::insertCellAtIndex(unsigned int idx) {
  TableViewDataSource* ds = getDataSource();
  unsigned int n = ds ? ds->numberOfCellsInTableView(this) : 0;
  // The count already includes the new item, so the highest valid index is n - 1.
  if (n == 0 || idx >= n) return;
  // Later cells move one index up.
  for (auto it = m_cellsUsed.rbegin(); it != m_cellsUsed.rend(); ++it)
    if ((*it)->getIdx() >= static_cast<int>(idx)) (*it)->setIdx((*it)->getIdx() + 1);
  _updateCellPositions();
  _updateContentSize();
  // Every live cell is placed again, not just the later ones: in top-down order a taller content
  // also shifts the cells before the new one.
  for (TableViewCell* c : m_cellsUsed) _setIndexForCell(static_cast<unsigned int>(c->getIdx()), c);
  // The selection stays with its item, whose index has grown by one.
  if (m_selectedIdx >= static_cast<int>(idx)) ++m_selectedIdx;
  TableViewCell* cell = ds->tableCellAtIndex(this, idx);
  if (cell) {
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
  }
  // Recycles the new cell if it lies outside the window, along with cells pushed out by it.
  scrollViewDidScroll(this);
}

void TableView::removeCellAtIndex(unsigned int idx) {
  TableViewCell* cell = cellAtIndex(idx);
  // Recycled before the renumbering, so the removed cell and its successor never share an index.
  // An off-screen item has no cell, but later ones still shift.
  if (cell) _moveCellOutOfSight(cell);
  for (TableViewCell* c : m_cellsUsed)
    if (c->getIdx() > static_cast<int>(idx)) c->setIdx(c->getIdx() - 1);
  // With 3 selected, removing 3 clears the selection, while removing 1 makes it 2.
  if (m_selectedIdx == static_cast<int>(idx)) {
    m_selectedIdx = -1;
  } else if (m_selectedIdx > static_cast<int>(idx)) {
    --m_selectedIdx;
  }
  _updateCellPositions();
  _updateContentSize();
  for (TableViewCell* c : m_cellsUsed) _setIndexForCell(static_cast<unsigned int>(c->getIdx()), c);
  scrollViewDidScroll(this);
}

void TableView::reloadData() {
  // Makes _updateContentSize see a changed direction and return to the starting offset. The
  // selected index is kept.
  m_oldDirection = kScrollViewDirectionNone;
  // A copy is walked because _moveCellOutOfSight erases from m_cellsUsed.
  std::vector<TableViewCell*> used = m_cellsUsed;
  for (TableViewCell* c : used) _moveCellOutOfSight(c);
  m_cellsUsed.clear();
  m_touchedCell = nullptr;
  _updateCellPositions();
  _updateContentSize();
  TableViewDataSource* ds = getDataSource();
  if (ds && ds->numberOfCellsInTableView(this) > 0) scrollViewDidScroll(this);
}

void TableView::didScroll() { scrollViewDidScroll(this); }

void TableView::scrollViewDidScroll(ScrollView*) {
  TableViewDataSource* ds = getDataSource();
  unsigned int count = ds ? ds->numberOfCellsInTableView(this) : 0;
  // When the count no longer matches the positions, the data changed without a rebuild. Layout is
  // skipped, but the delegate still hears the scroll.
  if (count == 0 || m_cellsPositions.size() != count + 1) {
    if (m_tableDelegate) m_tableDelegate->scrollViewDidScroll(this);
    return;
  }
  int maxIdx = static_cast<int>(count) - 1;
  // The visible window in the container's space.
  Point offset = getContentOffset() * -1;
  // A scale of zero or less counts as 1, which keeps the divisions below defined.
  float sx = m_container->getScaleX() > 0 ? m_container->getScaleX() : 1;
  float sy = m_container->getScaleY() > 0 ? m_container->getScaleY() : 1;
  offset = Point(offset.x / sx, offset.y / sy);
  bool topDown = m_fillOrder == kTableViewFillTopDown && m_direction != kScrollViewDirectionHorizontal;
  // Index 0 is at the top, so the search starts from the window's upper edge. With content 500,
  // view 200, offset y -300 and cells of 50, the edges 500 and 300 mirror to 0 and 200, giving
  // cells 0 to 4.
  if (topDown) offset.y += m_viewSize.height / sy;
  int startIdx = _indexFromOffset(offset);
  // -1 means past the last cell, so an overshoot there uses the last index; before the first cell
  // the lookup already gives 0.
  if (startIdx == -1) startIdx = maxIdx;
  if (topDown)
    offset.y -= m_viewSize.height / sy;
  else
    offset.y += m_viewSize.height / sy;
  offset.x += m_viewSize.width / sx;
  int endIdx = _indexFromOffset(offset);
  if (endIdx == -1) endIdx = maxIdx;
  if (startIdx > endIdx) std::swap(startIdx, endIdx);

  // Recycling runs before creation, so cells that just left the window are available to
  // dequeueCell for those entering it.
  std::vector<TableViewCell*> used = m_cellsUsed;
  for (TableViewCell* c : used)
    if (c->getIdx() < startIdx || c->getIdx() > endIdx || c->getIdx() > maxIdx) _moveCellOutOfSight(c);
  for (int i = startIdx; i <= endIdx; ++i)
    if (!cellAtIndex(static_cast<unsigned int>(i))) updateCellAtIndex(static_cast<unsigned int>(i));
  // Told last, so the delegate finds the live cells matching the new offset.
  if (m_tableDelegate) m_tableDelegate->scrollViewDidScroll(this);
}

void TableView::scrollViewDidZoom(ScrollView*) {
  if (m_tableDelegate) m_tableDelegate->scrollViewDidZoom(this);
}

bool TableView::ccTouchBegan(Touch* touch, Event* event) {
  if (!isEffectivelyVisible()) return false;
  bool claimed = ScrollView::ccTouchBegan(touch, event);
  m_touchedCell = nullptr;
  if (claimed) {
    Point p = m_container->convertTouchToNodeSpace(touch);
    int idx = _indexFromOffsetOnViewRect(p);
    m_touchedCell = idx < 0 ? nullptr : cellAtIndex(static_cast<unsigned int>(idx));
    if (m_touchedCell && m_tableDelegate) m_tableDelegate->tableCellHighlight(this, m_touchedCell);
  }
  return claimed;
}

void TableView::ccTouchMoved(Touch* touch, Event* event) {
  ScrollView::ccTouchMoved(touch, event);
  // The base call has just updated m_touchMoved. Once a drag starts the cell is dropped, so
  // lifting the finger selects nothing.
  if (m_touchedCell && m_touchMoved) {
    if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, m_touchedCell);
    m_touchedCell = nullptr;
  }
}

void TableView::ccTouchEnded(Touch* touch, Event* event) {
  if (!isEffectivelyVisible()) return;
  if (m_touchedCell && touch == m_touch) {
    Rect bb = boundingBoxInWorld();
    TableViewCell* cell = m_touchedCell;
    // Cleared before the delegate is called; the local pointer serves the rest of the tap.
    m_touchedCell = nullptr;
    if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell);
    if (bb.containsPoint(touch->getLocation()) && m_tableDelegate) {
      if (m_selectedIdx != -1 && m_selectedIdx != cell->getIdx()) {
        // A previously selected cell that has scrolled away has no live cell, so no unselect call
        // is made for it.
        if (TableViewCell* prev = cellAtIndex(static_cast<unsigned int>(m_selectedIdx)))
          m_tableDelegate->tableCellUnSelected(this, prev);
      }
      // Stored before the callback, so getSelectedIndex already gives the new index inside
      // tableCellTouched.
      m_selectedIdx = cell->getIdx();
      m_tableDelegate->tableCellTouched(this, cell);
    }
  }
  // Runs last because it clears m_touch, which the test above compares with.
  ScrollView::ccTouchEnded(touch, event);
}

void TableView::ccTouchCancelled(Touch* touch, Event* event) {
  ScrollView::ccTouchCancelled(touch, event);
  // Checked after the base call, whose move back into bounds can recycle the touched cell and
  // clear this pointer.
  if (m_touchedCell) {
    if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, m_touchedCell);
    m_touchedCell = nullptr;
  }
}

}  // namespace engine
