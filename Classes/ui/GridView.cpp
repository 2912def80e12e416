/*
 * Turns cell indexes into positions and back for a grid, treating it as lines of perLine cells
 * stacked along the scroll direction. The content size, both conversions and the touch lookup read
 * the data source again on each call, mostly through shape(), so changes in the source take effect
 * without a cached copy here. The data source must therefore outlive its use by the grid.
 */
#include "GridView.h"

#include <algorithm>
#include <cmath>

#include "director/Director.h"
#include "touch/TouchDispatcher.h"

using engine::Point;
using engine::Rect;
using engine::Size;

Rect GridViewDataSource::cellViewRectForTable(engine::TableView* table) {
  const Size cell = cellSizeForTable(table);
  return Rect(0, 0, cell.width, cell.height);
}

GridView* GridView::create(GridViewDataSource* dataSource, const Size& size, engine::Node* container) {
  auto* grid = new GridView;
  grid->m_dataSource = dataSource;
  // The source is stored before this point because the layout calls below read it through shape().
  // On failure the grid is not yet autoreleased, so it is deleted directly.
  if (!grid->initWithViewSize(size, container)) {
    delete grid;
    return nullptr;
  }
  grid->autorelease();
  grid->_updateCellPositions();
  grid->_updateContentSize();
  return grid;
}

// The downcast holds because create takes a GridViewDataSource; storing another kind of source in
// m_dataSource would make it undefined.
GridViewDataSource* GridView::getDataSource() { return static_cast<GridViewDataSource*>(m_dataSource); }

// Without a source the defaults stand: no cells and one per line, so callers can still divide by
// perLine.
GridView::Shape GridView::shape() {
  Shape s;
  GridViewDataSource* ds = getDataSource();
  if (!ds) return s;
  s.cell = ds->cellSizeForTable(this);
  s.count = ds->numberOfCellsInTableView(this);
  s.horizontal = m_direction == engine::kScrollViewDirectionHorizontal;
  // A grid of 0 cells per line has no layout; it is shown as one cell per
  // line rather than dividing by zero.
  s.perLine = std::max(1u, s.horizontal ? ds->rowsInGridView(this) : ds->columnsInGridView(this));
  return s;
}

void GridView::_updateContentSize() {
  const Shape s = shape();
  // A partly filled last line takes full space: 10 cells at 4 per line give 2.5, rounded up to 3
  // lines.
  const float lines = std::ceil(static_cast<float>(s.count) / s.perLine);
  const Size size = s.horizontal ? Size(lines * s.cell.width, s.perLine * s.cell.height)
                                 : Size(s.perLine * s.cell.width, lines * s.cell.height);
  setContentSize(size);
  // The offset is reset only when the direction has changed since the last reset, so an update in
  // the same direction does not send the user back to the start.
  if (m_oldDirection != m_direction) {
    if (s.horizontal)
      setContentOffset(Point(0, 0));
    else
      setContentOffset(Point(0, minContainerOffset().y));
    m_oldDirection = m_direction;
  }
}

Point GridView::__offsetFromIndex(unsigned int idx) {
  const Shape s = shape();
  const unsigned int along = idx % s.perLine, line = idx / s.perLine;
  return s.horizontal ? Point(line * s.cell.width, along * s.cell.height)
                      : Point(along * s.cell.width, line * s.cell.height);
}

int GridView::__indexFromOffset(Point offset) {
  const Shape s = shape();
  if (!(s.cell.width > 0) || !(s.cell.height > 0)) return 0;
  // Only the line number is truncated before scaling; the final conversion drops the fraction
  // along the line. For 100 by 110 cells, 4 per line, (150, 120) gives 1*4+1.5=5.5, so cell 5.
  double index = s.horizontal
                     ? std::trunc(offset.x / s.cell.width) * s.perLine + offset.y / s.cell.height
                     : static_cast<double>(s.perLine) * std::trunc(offset.y / s.cell.height) + offset.x / s.cell.width;
  // The table view clamps to the cells that exist; hold the value in
  // range first so that converting it is defined.
  if (!(index > 0)) return 0;
  index = std::min(index, static_cast<double>(s.count));
  return static_cast<int>(index);
}

int GridView::_indexFromOffsetOnViewRect(const Point& point) {
  const int idx = _indexFromOffset(point);
  if (idx < 0) return idx;
  GridViewDataSource* ds = getDataSource();
  Rect touchable = ds ? ds->cellViewRectForTable(this) : Rect();
  if (touchable.equals(engine::RectZero)) return idx;
  // The rectangle is in the cell's space and the point in the container's, so it is moved to the
  // cell's position before the test.
  touchable.origin = touchable.origin + _offsetFromIndex(static_cast<unsigned int>(idx));
  return touchable.containsPoint(point) ? idx : -1;
}

void GridView::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}
