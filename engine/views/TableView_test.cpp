/*
 * Drives a TableView with simulated touches and frames and checks its layout, cell reuse,
 * selection and glide. Rows serves as data source and delegate at once: it hands out cells, counts
 * how they were obtained and logs callbacks as text, which tests drain and compare. The fixture
 * starts a scene first, and tables are added to it so that driver input can reach them. The view
 * is 100 points high and rows are 40, so a partly visible row is a regular case. The last test
 * swaps in a subclass whose overridden index and offset operations lay out a grid.
 */
#include "views/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// Rows of 100 x 40 (or 40 x 100 horizontally); records what the table asks.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
  unsigned int count = 10;
  int made = 0, reused = 0;
  std::vector<std::string> events;

  Size cellSizeForTable(TableView* t) override {
    return t->getDirection() == kScrollViewDirectionHorizontal ? Size(40, 100) : Size(100, 40);
  }
  // Asks the table's queue first and creates a cell when it yields null, so made plus reused
  // equals the number of requests. The index is ignored; log() reads it back from the cell.
  TableViewCell* tableCellAtIndex(TableView* t, unsigned int) override {
    TableViewCell* c = t->dequeueCell();
    if (c) {
      ++reused;
    } else {
      c = TableViewCell::create();
      ++made;
    }
    return c;
  }
  unsigned int numberOfCellsInTableView(TableView*) override { return count; }
  void tableCellTouched(TableView*, TableViewCell* c) override { log("touched", c); }
  void tableCellHighlight(TableView*, TableViewCell* c) override { log("highlight", c); }
  void tableCellUnhighlight(TableView*, TableViewCell* c) override { log("unhighlight", c); }
  void tableCellUnSelected(TableView*, TableViewCell* c) override { log("unselected", c); }
  void tableCellWillRecycle(TableView*, TableViewCell* c) override { log("recycle", c); }
  void log(const char* what, TableViewCell* c) {
    events.push_back(std::string(what) + " " + std::to_string(c->getIdx()));
  }
  // Returns the events that start with prefix, in arrival order, but clears the whole log, so
  // events that did not match are lost too. The empty default matches everything.
  std::vector<std::string> take(const char* prefix = "") {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    events.clear();
    return out;
  }
};

// Keeps the order of getUsedCells(), so the comparisons below also check that order.
std::vector<int> indices(TableView* t) {
  std::vector<int> out;
  for (TableViewCell* c : t->getUsedCells()) out.push_back(c->getIdx());
  return out;
}

class TableViewTest : public ::testing::Test {
protected:
  TableViewTest() {
    scene = Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  TableView* make(ScrollViewDirection dir, TableViewVerticalFillOrder order) {
    TableView* t = TableView::create(&rows, Size(100, 100));
    t->setDirection(dir);
    t->setVerticalFillOrder(order);
    t->setDelegate(&rows);
    // Comes after direction, fill order and delegate are set, so the layout under test reflects
    // them.
    t->reloadData();
    scene->addChild(t);
    return t;
  }
  TestDriver driver;
  Scene* scene = nullptr;
  Rows rows;
};

TEST_F(TableViewTest, FillOrderDecidesWhichCellsShowAndWhere) {
  TableView* down = make(kScrollViewDirectionVertical, kTableViewFillTopDown);
  EXPECT_EQ(down->getContainer()->getContentSize(), Size(100, 400));
  EXPECT_EQ(down->getContentOffset(), Point(0, -300));  // the top of the list shows
  // The view covers container y 300 to 400. Row 2 spans 280 to 320, so it is half visible and
  // still needs a cell.
  EXPECT_EQ(indices(down), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(down->cellAtIndex(0)->getPosition(), Point(0, 360));
  // The single-underscore form gives the container position, 400 - 360 - 40 = 0; the
  // double-underscore form measures from the start of the list, 9 * 40 = 360.
  EXPECT_EQ(down->_offsetFromIndex(9), Point(0, 0));
  EXPECT_EQ(down->__offsetFromIndex(9), Point(0, 360));
  EXPECT_EQ(down->_indexFromOffset(Point(50, 399)), 0);
  EXPECT_EQ(down->_indexFromOffset(Point(50, 1)), 9);
  EXPECT_EQ(down->_indexFromOffset(Point(50, 0)), -1);  // the far edge is past the last row
  EXPECT_EQ(down->__indexFromOffset(Point(50, 400)), -1);

  TableView* up = make(kScrollViewDirectionVertical, kTableViewFillBottomUp);
  // Bottom-up puts row 0 at y 0, so the same top window now holds the last rows.
  EXPECT_EQ(indices(up), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(up->cellAtIndex(9)->getPosition(), Point(0, 360));

  TableView* across = make(kScrollViewDirectionHorizontal, kTableViewFillTopDown);
  EXPECT_EQ(across->getContainer()->getContentSize(), Size(400, 100));
  EXPECT_EQ(across->getContentOffset(), Point(0, 0));
  EXPECT_EQ(indices(across), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(across->cellAtIndex(2)->getPosition(), Point(80, 0));
}

TEST_F(TableViewTest, ScrollingRecyclesCellsAndCreatesOnlyTheVisibleRange) {
  TableView* t = make(kScrollViewDirectionVertical, kTableViewFillTopDown);
  // Drops what make() caused, so the counts below cover the scroll alone.
  rows.take();
  rows.made = rows.reused = 0;
  t->setContentOffset(Point(0, -200));  // rows 2.5 to 5 show
  // The window is y 200 to 300. Row 5 spans 160 to 200 and merely touches its edge, yet is
  // included.
  EXPECT_EQ(indices(t), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(rows.take("recycle"), (std::vector<std::string>{"recycle 0", "recycle 1"}));
  // Row 2 keeps its cell. Rows 3, 4 and 5 need one: two come from recycled rows 0 and 1, the third
  // is new.
  EXPECT_EQ(rows.reused, 2);
  EXPECT_EQ(rows.made, 1);
  EXPECT_EQ(t->getContainer()->getChildrenCount(), 4u);
  EXPECT_EQ(t->freeCellCount(), 0u);

  t->setContentOffset(Point(0, 0));  // the bottom: rows 7 to 9
  EXPECT_EQ(indices(t), (std::vector<int>{7, 8, 9}));
  // Four cells were recycled and three taken back, leaving one.
  EXPECT_EQ(t->freeCellCount(), 1u);

  // Insert and remove after the data source changed.
  rows.count = 11;
  // The count is raised beforehand because the new height comes from it: 11 * 40 = 440.
  t->insertCellAtIndex(8);
  EXPECT_EQ(t->getContainer()->getContentSize(), Size(100, 440));
  EXPECT_EQ(indices(t), (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(t->cellAtIndex(10)->getPosition(), Point(0, 0));
  rows.count = 10;
  t->removeCellAtIndex(9);
  EXPECT_EQ(t->getContainer()->getContentSize(), Size(100, 400));
  // Cells that stay in use must have moved to match the new height.
  for (TableViewCell* c : t->getUsedCells()) EXPECT_EQ(c->getPosition(), t->_offsetFromIndex(unsigned(c->getIdx())));

  rows.count = 0;
  t->reloadData();
  EXPECT_TRUE(t->getUsedCells().empty());
  EXPECT_EQ(t->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, TapsSelectCellsAndDragsDoNot) {
  TableView* t = make(kScrollViewDirectionVertical, kTableViewFillTopDown);
  rows.take();
  driver.tap(Point(50, 90));  // row 0 (the top 40 points)
  EXPECT_EQ(rows.take(), (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
  driver.tap(Point(50, 50));  // row 1
  // The earlier selection is reported as dropped before the new touch; the first tap had none to
  // drop.
  EXPECT_EQ(rows.take(), (std::vector<std::string>{"highlight 1", "unhighlight 1", "unselected 0", "touched 1"}));
  EXPECT_EQ(t->getSelectedIndex(), 1);
  driver.tap(Point(150, 50));  // outside the view
  EXPECT_TRUE(rows.take().empty());

  // A drag unhighlights and touches nothing, then glides.
  int id = driver.touchBegin(Point(50, 50));
  driver.touchMove(id, Point(50, 60));  // starts the drag
  driver.touchMove(id, Point(50, 80));  // 20 points up
  driver.touchEnd(id);
  EXPECT_EQ(rows.take("touched").size(), 0u);
  EXPECT_TRUE(t->isDecelerating());
  Point before = t->getContentOffset();
  driver.frame();
  // The first frame moves by the last drag step, the next by 0.95 of it: 20 + 19 = 39.
  EXPECT_FLOAT_EQ(t->getContentOffset().y - before.y, 20);
  driver.frame();
  EXPECT_NEAR(t->getContentOffset().y - before.y, 20 + 20 * 0.95f, 1e-3);
}

TEST_F(TableViewTest, DecelerationAdjustmentChangesTheGlide) {
  TableView* t = make(kScrollViewDirectionVertical, kTableViewFillTopDown);
  t->setDecelerationAdjust(0.03f);
  t->setContentOffset(Point(0, -250));
  int id = driver.touchBegin(Point(50, 50));
  driver.touchMove(id, Point(50, 60));
  driver.touchMove(id, Point(50, 70));  // 10 points
  driver.touchEnd(id);
  Point start = t->getContentOffset();
  driver.frames(2);
  // The adjustment adds to the default factor, 0.95 + 0.03 = 0.98, giving 10 + 9.8 = 19.8.
  EXPECT_NEAR(t->getContentOffset().y - start.y, 10 + 10 * 0.98f, 1e-3);
  // Unbounded, this glide would cover nearly 500 points, more than the room left, so it must meet
  // the limit.
  driver.frames(200);
  EXPECT_FALSE(t->isDecelerating());
  // Settled within bounds.
  EXPECT_GE(t->getContentOffset().y, t->minContainerOffset().y - 1e-3);
  EXPECT_LE(t->getContentOffset().y, 1e-3);
}

// A grid of 2 columns replacing the offset and index operations.
class Grid : public TableView {
public:
  static Grid* create(TableViewDataSource* ds, const Size& size) {
    auto* g = new Grid;
    g->m_dataSource = ds;
    g->initWithViewSize(size);
    g->autorelease();
    g->reloadData();
    return g;
  }
  Point __offsetFromIndex(unsigned int i) override { return Point((i % 2) * 50.f, (i / 2) * 40.f); }
  // Flips the top-based offset, so the content size must be set first.
  Point _offsetFromIndex(unsigned int i) override {
    Point p = __offsetFromIndex(i);
    p.y = m_container->getContentSize().height - p.y - 40;
    return p;
  }
  int __indexFromOffset(Point o) override {
    int i = 2 * int(o.y / 40) + int(o.x / 50);
    // The sign test is needed because int() truncates toward zero: y = -10 would otherwise land in
    // row 0.
    return o.y < 0 || i >= int(getDataSource()->numberOfCellsInTableView(this)) ? -1 : i;
  }
  int _indexFromOffset(Point o) override {
    o.y = m_container->getContentSize().height - o.y;
    return __indexFromOffset(o);
  }
  void _updateContentSize() override {
    unsigned int n = getDataSource()->numberOfCellsInTableView(this);
    // Rounds up so an odd last cell gets its own row: 5 or 6 cells make 3 rows, 120 points.
    setContentSize(Size(100, ((n + 1) / 2) * 40.f));
    setContentOffset(Point(0, minContainerOffset().y));
  }
  int _indexFromOffsetOnViewRect(const Point& p) override { return p.x < 10 ? -1 : _indexFromOffset(p); }
};

TEST_F(TableViewTest, OverriddenOperationsLayOutAGridAndFindTheCellUnderATouch) {
  // Set before create(), which already reloads the data.
  rows.count = 6;
  Grid* g = Grid::create(&rows, Size(100, 80));
  g->setVerticalFillOrder(kTableViewFillTopDown);
  g->setDelegate(&rows);
  scene->addChild(g);
  EXPECT_EQ(g->getContainer()->getContentSize(), Size(100, 120));
  // An assertion that stops the test, since the next line dereferences the cell.
  ASSERT_NE(g->cellAtIndex(1), nullptr);
  EXPECT_EQ(g->cellAtIndex(1)->getPosition(), Point(50, 80));
  rows.take();
  // With the content offset at 80 - 120 = -40, y 70 is container y 110, or 10 from the top: row 0,
  // column int(75 / 50) = 1, index 1.
  driver.tap(Point(75, 70));  // second column, first row
  EXPECT_EQ(rows.take("touched"), (std::vector<std::string>{"touched 1"}));
  driver.tap(Point(5, 70));  // the margin the grid excludes
  EXPECT_TRUE(rows.take("touched").empty());
}

}  // namespace
}  // namespace engine
