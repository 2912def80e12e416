/*
 * Checks the grid's arithmetic against a fake data source whose public fields set its shape. Tests
 * change those fields after the grid exists and expect the next call to follow, because the grid
 * asks its source again each time.
 */
#include "GridView.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/TestDriver.h"

using engine::Point;
using engine::Rect;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;

namespace {

// A grid of `count` cells of `cell` size, `perLine` to a line.
class FakeGridSource : public GridViewDataSource {
public:
  Size cell{100, 110};
  unsigned int count = 10, perLine = 4;
  Rect touchable{0, 0, 100, 110};
  Size cellSizeForTable(TableView*) override { return cell; }
  TableViewCell* tableCellAtIndex(TableView*, unsigned int) override { return TableViewCell::create(); }
  unsigned int numberOfCellsInTableView(TableView*) override { return count; }
  // Rows and columns return the same number, so turning the grid changes its orientation but not
  // the cells per line.
  unsigned int rowsInGridView(TableView*) override { return perLine; }
  unsigned int columnsInGridView(TableView*) override { return perLine; }
  Rect cellViewRectForTable(TableView*) override { return touchable; }
};

class GridViewTest : public ::testing::Test {
protected:
  engine::TestDriver driver;
  FakeGridSource source;
};

TEST_F(GridViewTest, ArrangesCellsInRowsOrColumns) {
  GridView* grid = GridView::create(&source, Size(400, 220));
  ASSERT_NE(grid, nullptr);
  // Ten cells at 4 per line need 3 lines of 110.
  EXPECT_EQ(grid->getContentSize(), Size(400, 330));
  // Cell 5: second row, second column.
  EXPECT_EQ(grid->__offsetFromIndex(5), Point(100, 110));
  EXPECT_EQ(grid->__indexFromOffset(Point(150, 120)), 5);
  EXPECT_EQ(grid->__indexFromOffset(Point(399, 0)), 3);
  // Top-down filling puts row 0 at the top of the 330-high content.
  grid->setVerticalFillOrder(engine::kTableViewFillTopDown);
  // Row 1 is the middle of three, so its offset is 110 whichever end filling starts from; row 0
  // below shows the flip.
  EXPECT_EQ(grid->_offsetFromIndex(5), Point(100, 110));
  EXPECT_EQ(grid->_offsetFromIndex(0), Point(0, 220));
  EXPECT_EQ(grid->_indexFromOffset(Point(150, 200)), 5);

  grid->setDirection(engine::kScrollViewDirectionHorizontal);
  grid->reloadData();
  // The 3 lines are now columns 100 wide, each holding 4 cells of 110.
  EXPECT_EQ(grid->getContentSize(), Size(300, 440));
  EXPECT_EQ(grid->getContentOffset(), Point(0, 0));
  EXPECT_EQ(grid->__offsetFromIndex(5), Point(100, 110));
  EXPECT_EQ(grid->__indexFromOffset(Point(150, 120)), 5);
}

TEST_F(GridViewTest, OddShapesDoNotDivideByZero) {
  source.perLine = 0;
  GridView* grid = GridView::create(&source, Size(100, 100));
  // Zero per line is raised to 1, so ten cells make ten lines: 10*110=1100.
  EXPECT_EQ(grid->getContentSize(), Size(100, 1100));  // one cell per line
  source.cell = Size(0, 0);
  // A cell without size returns 0 before any division.
  EXPECT_EQ(grid->__indexFromOffset(Point(50, 50)), 0);
  source.cell = Size(10, 10);
  EXPECT_EQ(grid->__indexFromOffset(Point(-1e30f, -5)), 0);
  // The value is capped at the cell count, 10, which is one past the last index, 9.
  EXPECT_EQ(grid->__indexFromOffset(Point(1e30f, 1e30f)), 10);  // the table view clamps further
}

TEST_F(GridViewTest, TouchesOutsideACellsTouchablePartSelectNothing) {
  source.cell = Size(100, 100);
  source.touchable = Rect(10, 10, 80, 80);
  GridView* grid = GridView::create(&source, Size(400, 300));
  // Cell 1 starts at x 100, so its touchable part runs from 110 to 190 across and 10 to 90 along
  // y.
  EXPECT_EQ(grid->_indexFromOffsetOnViewRect(Point(150, 50)), 1);
  EXPECT_EQ(grid->_indexFromOffsetOnViewRect(Point(105, 50)), -1);  // 5 points inside the border
  // This point lies in cell 5, whose touchable part ends at y 190.
  EXPECT_EQ(grid->_indexFromOffsetOnViewRect(Point(150, 195)), -1);
  source.touchable = Rect();  // the zero rectangle: the whole cell
  EXPECT_EQ(grid->_indexFromOffsetOnViewRect(Point(105, 50)), 1);
}

}  // namespace
