/*
 * Builds layouts from small files and checks how their lists register, show cells and follow a
 * changed data source. Some tests pass in their own default source to read its settings, others
 * use the one the layout node supplies. Touches are simulated by calling the source directly with
 * the list's name and a shown cell, and the result is read back from the captions of the cells in
 * the view.
 */
#include "ConfigurableDataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "GridView.h"
#include "LayoutTestSupport.h"
#include "text/Label.h"

using engine::Point;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;

namespace {

class DataSourceTest : public LayoutFileTest {
protected:
  // The caption of the cell showing `idx`: "#cell", "#selected" or "" when
  // the cell is not shown.
  static std::string Caption(TableView* view, unsigned int idx) {
    // A cell must hold exactly one child, so a rebuild that left the old node behind also gives
    // "". The template has to contain a label named "caption", because the lookup result is used
    // unchecked.
    TableViewCell* cell = view->cellAtIndex(idx);
    if (!cell || cell->getChildrenCount() != 1) return "";
    auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildren()[0]);
    return node ? node->getByName<engine::LabelTTF>("caption")->string() : "";
  }
};

TEST_F(DataSourceTest, ListsRegisterTheirFileSettings) {
  // Created here and passed in, so that the test can read the stored settings through
  // getConfigData.
  auto* source = DefaultConfigurableDataSource::create();
  ConfigurableNode* ui = ConfigurableNode::create(
      Size(),
      Write("<TableView name='t' template='cell.xml' cell_size='10,20' size='50,50'/>"
            "<GridView name='g' template='cell.xml' cell_size='5,5' size='50,50' columns='4' count='10'/>"),
      source);
  ASSERT_NE(ui, nullptr);
  const ConfigData* table = source->getConfigData("t");
  ASSERT_NE(table, nullptr);
  // The table names no columns, rows or count in its file, so these are the values a table gets by
  // default.
  EXPECT_EQ(table->columns, 3);
  EXPECT_EQ(table->rows, 3);
  EXPECT_EQ(table->count, 0);
  EXPECT_EQ(table->selectedIndex, -1);
  EXPECT_EQ(table->cellSize, Size(10, 20));
  const ConfigData* grid = source->getConfigData("g");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columns, 4);
  // Unlike the table, a grid without rows in its file is registered with 0 of them.
  EXPECT_EQ(grid->rows, 0);
  // Both shapes of a file's grid come from its "columns".
  auto* view = ui->getByName<GridView>("g");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getDataSource()->rowsInGridView(view), 4u);
  EXPECT_EQ(view->getDataSource()->columnsInGridView(view), 4u);
  // Cleaning the layout clears the source's lists too, so the table and grid pointers read above
  // must not be used after this.
  ui->clean();
  EXPECT_EQ(source->getConfigData("t"), nullptr);
}

TEST_F(DataSourceTest, AGridFromAFileHasItsShape) {
  ConfigurableNode* ui =
      Build("<GridView name='g' template='cell.xml' cell_size='100,110' size='400,330' columns='4' count='10'/>");
  auto* grid = ui->getByName<GridView>("g");
  ASSERT_NE(grid, nullptr);
  // Ten cells in 4 columns need 3 rows: 4 * 100 wide and 3 * 110 high.
  EXPECT_EQ(grid->getContentSize(), Size(400, 330));
  // Index 5 is 1 * 4 + 1, the second column of the second row.
  EXPECT_EQ(grid->__offsetFromIndex(5), Point(100, 110));
  grid->setDirection(engine::kScrollViewDirectionHorizontal);
  grid->reloadData();
  // Scrolling sideways, 4 cells are stacked in each column: 4 * 110 high, and 3 columns of 100 for
  // the ten cells.
  EXPECT_EQ(grid->getContentSize(), Size(300, 440));
}

TEST_F(DataSourceTest, DuplicateListNamesStopTheBuild) {
  WriteAs("list_import.xml", "<TableView name='t' template='cell.xml' cell_size='1,1' size='1,1'/>");
  // The outer list comes before the import and so holds the name "t" first; the node after the
  // import shows whether the outer build went on.
  const std::string file = Write(
      "<TableView name='t' template='cell.xml' cell_size='1,1' size='1,1'/>"
      "<Import name='i' template='list_import.xml'/>"
      "<Node name='after'/>");
  ConfigurableNode* ui = ConfigurableNode::create(Size(), file);
  // The import shares the data source, so its list "t" conflicts there;
  // the import's own build stops, the outer one goes on.
  EXPECT_EQ(ui->getContext().count("after"), 1u);
  const std::vector<std::string> lines = LogLinesWith("TableView/GridView name conflicted: t");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("list_import.xml"), std::string::npos);
}

TEST_F(DataSourceTest, AListInACellTemplateHasNoSourceAndStops) {
  WriteAs("cell_with_list.xml",
          "<Label name='caption' text='#c'/><TableView name='inner' cell_size='1,1' size='1,1'/>");
  ConfigurableNode* ui =
      Build("<TableView name='t' template='cell_with_list.xml' cell_size='10,10' size='10,30' count='2'/>");
  auto* view = ui->getByName<TableView>("t");
  // The label stands before the inner list in the template, so it is already built when the list
  // stops the cell's build.
  EXPECT_EQ(Caption(view, 0), "#c");
  // Each cell builds the template for itself, so the message may come more than once; the test
  // asks just for its presence.
  EXPECT_FALSE(LogLinesWith("without a data source").empty());
}

TEST_F(DataSourceTest, TouchingCellsMovesTheSelection) {
  ConfigurableNode* ui = ConfigurableNode::create(Size(), "panel.xml");
  auto* view = ui->getByName<TableView>("list");
  ASSERT_NE(view, nullptr);
  // 5 cells of 20 in a view 60 high: cells 0-2 are shown, or 3 with a partial one.
  EXPECT_EQ(Caption(view, 0), "#cell");
  EXPECT_EQ(Caption(view, 2), "#cell");
  auto* cell0 = view->cellAtIndex(0);
  ASSERT_NE(cell0, nullptr);
  EXPECT_NE(cell0->getChildByTag(100), nullptr);

  IConfigurableDataSource* source = ui->getDataSource();
  // Nothing is selected yet, so only the touched cell is rebuilt.
  source->tableCellTouched("list", view, view->cellAtIndex(2));
  EXPECT_EQ(Caption(view, 2), "#selected");
  // Now there is a previous selection: cell 2 must go back to the plain template in the same call
  // that selects cell 1.
  source->tableCellTouched("list", view, view->cellAtIndex(1));
  EXPECT_EQ(Caption(view, 2), "#cell");
  EXPECT_EQ(Caption(view, 1), "#selected");
  // A cell rebuilt later follows the selection.
  view->reloadData();
  EXPECT_EQ(Caption(view, 1), "#selected");
  EXPECT_EQ(Caption(view, 0), "#cell");
}

TEST_F(DataSourceTest, WithoutASelectedTemplateATouchedCellIsEmpty) {
  ConfigurableNode* ui = Build("<TableView name='t' template='cell.xml' cell_size='10,10' size='10,30' count='3'/>");
  auto* view = ui->getByName<TableView>("t");
  ui->getDataSource()->tableCellTouched("t", view, view->cellAtIndex(0));
  // A node is still built and added without a selected template, but it has no content from a
  // file.
  auto* node = dynamic_cast<ConfigurableNode*>(view->cellAtIndex(0)->getChildren()[0]);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getContext().size(), 1u);  // only "root"
}

TEST_F(DataSourceTest, TheAdapterAsksTheCurrentSourceAndMarksRecycledCells) {
  ConfigurableNode* ui = ConfigurableNode::create(Size(), "panel.xml");
  auto* view = ui->getByName<TableView>("list");
  auto* adapter = dynamic_cast<ConfigurableDataSource*>(view->getDelegate());
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->getListName(), "list");
  TableViewCell* cell = TableViewCell::create();
  cell->setTag(7);
  adapter->tableCellWillRecycle(view, cell);
  EXPECT_EQ(cell->getTag(), -1);

  auto* other = DefaultConfigurableDataSource::create();
  // The new source is given the list by hand, since the adapter registered it only with the source
  // present at its construction. The count of 42 and the size 1 by 2 differ from the panel's, so
  // the answers show which source was asked.
  other->initData("list", "cell.xml", "", Size(1, 2), 42, 3, 3);
  ui->setDataSource(other);
  EXPECT_EQ(adapter->numberOfCellsInTableView(view), 42u);
  EXPECT_EQ(adapter->cellSizeForTable(view), Size(1, 2));
  ui->setDataSource(nullptr);
  // With no source the adapter itself answers, and the table simply has no cells.
  EXPECT_EQ(adapter->numberOfCellsInTableView(view), 0u);
}

}  // namespace
