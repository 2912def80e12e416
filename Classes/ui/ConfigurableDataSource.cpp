/*
 * Connects the engine's table views to the data source of a layout node, and supplies a default
 * source that works from stored settings. The adapter keeps just its owner and list name; each
 * forwarded callback fetches the owner's source anew and passes the name along, so one source can
 * serve many lists. The default source keeps a ConfigData per name: initData must have filled it
 * before the other calls find anything, and a touch changes its selectedIndex, which later cell
 * requests read to choose the template.
 */
#include "ConfigurableDataSource.h"

#include "ConfigurableNode.h"
#include "GameException.h"

using engine::ScrollView;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;

namespace {

// The tag of a cell's layout node, which screens look their controls up in.
constexpr int kCellNodeTag = 100;

// Builds the content of one cell. The null passed as data source means that a list inside a cell
// template has nothing to register with. May return null, so callers check before adding it.
ConfigurableNode* CellNode(const ConfigData& list, const std::string& file) {
  ConfigurableNode* node = ConfigurableNode::create(list.cellSize, file, nullptr);
  if (node) {
    node->setAnchorPoint(engine::Point(0, 0));
    node->setPosition(engine::Point(0, 0));
  }
  return node;
}

}  // namespace

// -- adapter

ConfigurableDataSource::ConfigurableDataSource(ConfigurableNode* owner, const std::string& name,
                                               const std::string& templateFile, const std::string& selectedTemplate,
                                               const Size& cellSize, int count, int columns, int rows)
    : m_owner(owner), m_name(name) {
  // Registration happens once, with the source the owner has at this moment; a source set on the
  // owner later has to get its own initData for this name. An exception from initData leaves the
  // constructor, so no adapter comes into being for a conflicting name.
  if (IConfigurableDataSource* s = source())
    s->initData(name, templateFile, selectedTemplate, cellSize, count, columns, rows);
}

// Asked for on each call and not stored, since the owner's source can be replaced or set to null
// while the table lives. The callbacks therefore check for null and answer with an empty size, no
// cell or 0.
IConfigurableDataSource* ConfigurableDataSource::source() const { return m_owner->getDataSource(); }

Size ConfigurableDataSource::cellSizeForTable(TableView* table) {
  IConfigurableDataSource* s = source();
  return s ? s->cellSizeForTable(m_name, table) : Size();
}

TableViewCell* ConfigurableDataSource::tableCellAtIndex(TableView* table, unsigned int idx) {
  IConfigurableDataSource* s = source();
  return s ? s->tableCellAtIndex(m_name, table, idx) : nullptr;
}

unsigned int ConfigurableDataSource::numberOfCellsInTableView(TableView* table) {
  IConfigurableDataSource* s = source();
  return s ? s->numberOfCellsInTableView(m_name, table) : 0;
}

unsigned int ConfigurableDataSource::rowsInGridView(TableView* table) {
  IConfigurableDataSource* s = source();
  return s ? s->rowsInGridView(m_name, table) : 0;
}

unsigned int ConfigurableDataSource::columnsInGridView(TableView* table) {
  // Forwarded to rowsInGridView, as the screens' grids are written for.
  IConfigurableDataSource* s = source();
  return s ? s->rowsInGridView(m_name, table) : 0;
}

void ConfigurableDataSource::tableCellTouched(TableView* table, TableViewCell* cell) {
  if (IConfigurableDataSource* s = source()) s->tableCellTouched(m_name, table, cell);
}

void ConfigurableDataSource::tableCellHighlight(TableView* table, TableViewCell* cell) {
  if (IConfigurableDataSource* s = source()) s->tableCellHighlight(m_name, table, cell);
}

void ConfigurableDataSource::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
  if (IConfigurableDataSource* s = source()) s->tableCellUnhighlight(m_name, table, cell);
}

void ConfigurableDataSource::tableCellUnSelected(TableView* table, TableViewCell* cell) {
  if (IConfigurableDataSource* s = source()) s->tableCellUnSelected(m_name, table, cell);
}

void ConfigurableDataSource::scrollViewDidScroll(ScrollView* view) {
  if (IConfigurableDataSource* s = source()) s->scrollViewDidScroll(m_name, view);
}

void ConfigurableDataSource::scrollViewDidZoom(ScrollView* view) {
  if (IConfigurableDataSource* s = source()) s->scrollViewDidZoom(m_name, view);
}

// Handled without the source, so it works even when the owner has none.
void ConfigurableDataSource::tableCellWillRecycle(TableView*, TableViewCell* cell) { cell->setTag(-1); }

// -- default data source

DefaultConfigurableDataSource* DefaultConfigurableDataSource::create() {
  return engine::createAutoreleased<DefaultConfigurableDataSource>();
}

bool DefaultConfigurableDataSource::init() { return engine::Layer::init(); }

const ConfigData& DefaultConfigurableDataSource::list(const std::string& name) const {
  // Static, so the returned reference stays valid after the call. An unknown name thus reads as a
  // list with no cells and no selection.
  static const ConfigData kNone;
  auto it = m_lists.find(name);
  return it == m_lists.end() ? kNone : it->second;
}

// The pointer stays valid while other lists are registered, because a std::map does not move its
// elements, but clean() ends its life.
const ConfigData* DefaultConfigurableDataSource::getConfigData(const std::string& name) const {
  auto it = m_lists.find(name);
  return it == m_lists.end() ? nullptr : &it->second;
}

void DefaultConfigurableDataSource::initData(std::string name, const std::string& templateFile,
                                             const std::string& selectedTemplate, const Size& cellSize, int count,
                                             int columns, int rows) {
  // Checked before operator[], which would create the entry itself. On a conflict the first
  // registration keeps its settings; after clean() the name is free again.
  if (m_lists.count(name)) throw GameException("TableView/GridView name conflicted: " + name);
  ConfigData& list = m_lists[name];
  list.templateFile = templateFile;
  list.selectedTemplate = selectedTemplate;
  list.selectedIndex = -1;
  list.count = count;
  list.rows = rows;
  list.columns = columns;
  list.cellSize = cellSize;
}

void DefaultConfigurableDataSource::clean() { m_lists.clear(); }

Size DefaultConfigurableDataSource::cellSizeForTable(const std::string& name, TableView*) {
  return list(name).cellSize;
}

unsigned int DefaultConfigurableDataSource::numberOfCellsInTableView(const std::string& name, TableView*) {
  // A negative count in a file is no cells.
  const int count = list(name).count;
  // The sign is tested before the cast, since -1 cast to a 32-bit unsigned would ask for
  // 4294967295 cells.
  return count > 0 ? static_cast<unsigned int>(count) : 0;
}

unsigned int DefaultConfigurableDataSource::rowsInGridView(const std::string& name, TableView*) {
  const int columns = list(name).columns;
  return columns > 0 ? static_cast<unsigned int>(columns) : 0;
}

unsigned int DefaultConfigurableDataSource::columnsInGridView(const std::string& name, TableView*) {
  const int rows = list(name).rows;
  return rows > 0 ? static_cast<unsigned int>(rows) : 0;
}

TableViewCell* DefaultConfigurableDataSource::tableCellAtIndex(const std::string& name, TableView* view,
                                                               unsigned int idx) {
  // A cell waiting for reuse is dropped: cells are always built anew.
  if (TableViewCell* old = view->dequeueCell()) old->removeFromParent();
  const ConfigData& settings = list(name);
  TableViewCell* cell = TableViewCell::create();
  // The index is tested for -1 first, because the cast would turn it into the largest unsigned
  // value instead of "none".
  const bool selected = settings.selectedIndex >= 0 && idx == static_cast<unsigned int>(settings.selectedIndex);
  // When no node could be built the cell is still returned, just empty.
  if (ConfigurableNode* node = CellNode(settings, selected ? settings.selectedTemplate : settings.templateFile)) {
    node->setTag(kCellNodeTag);
    cell->addChild(node);
  }
  return cell;
}

// Moves the selection by rebuilding at most two cells. With cell 2 selected and cell 1 touched,
// cell 2 gets the plain template, cell 1 the selected one, and the index becomes 1. Touching the
// selected cell again builds it plain and then selected, so it ends selected. An unregistered name
// leaves the cell untouched.
void DefaultConfigurableDataSource::tableCellTouched(const std::string& name, TableView* view, TableViewCell* cell) {
  auto it = m_lists.find(name);
  if (it == m_lists.end()) return;
  ConfigData& settings = it->second;
  if (settings.selectedIndex >= 0) {
    // Null when the previous cell is not shown now; it then gets the plain template when it is
    // next requested, as the index has moved on by then.
    if (TableViewCell* previous = view->cellAtIndex(static_cast<unsigned int>(settings.selectedIndex))) {
      previous->removeAllChildren();
      if (ConfigurableNode* node = CellNode(settings, settings.templateFile)) previous->addChild(node);
    }
  }
  cell->removeAllChildren();
  if (ConfigurableNode* node = CellNode(settings, settings.selectedTemplate)) cell->addChild(node);
  // Set last, because the steps above still need the old index to find the previous cell.
  settings.selectedIndex = cell->getIdx();
}

// These callbacks do nothing by default, so a derived screen overrides just those it reacts to.
void DefaultConfigurableDataSource::tableCellHighlight(const std::string&, TableView*, TableViewCell*) {}
void DefaultConfigurableDataSource::tableCellUnhighlight(const std::string&, TableView*, TableViewCell*) {}
void DefaultConfigurableDataSource::tableCellUnSelected(const std::string&, TableView*, TableViewCell*) {}
void DefaultConfigurableDataSource::scrollViewDidScroll(const std::string&, ScrollView*) {}
void DefaultConfigurableDataSource::scrollViewDidZoom(const std::string&, ScrollView*) {}
