// The data sources of the lists and grids of layout files.
//
// IConfigurableDataSource is what a screen implements to feed every list of
// its layout file: each operation takes the list's name first. The engine's
// table view talks to one ConfigurableDataSource per list, an adapter that
// forwards each callback with the list's name to the data source its layout
// node has at that moment. DefaultConfigurableDataSource serves the lists
// from the settings written in the file (cell templates, cell size, count)
// and keeps each list's selected cell; screens derive from it and override
// what they fill in, usually tableCellAtIndex.
//
// Ownership: an adapter's node part is a hidden child of its layout node,
// which so owns it; the layout node does not own its data source (a default
// one it made itself is its child). Cells are rebuilt on every request from
// the cached template document, never reused. Game thread only.
#pragma once

#include <map>
#include <string>

#include "GridView.h"
#include "node/Layer.h"
#include "views/TableView.h"

class ConfigurableNode;

class IConfigurableDataSource {
public:
  virtual ~IConfigurableDataSource() = default;

  // Registers a list of the layout file.
  virtual void initData(std::string name, const std::string& templateFile, const std::string& selectedTemplate,
                        const engine::Size& cellSize, int count, int columns, int rows) = 0;
  // Forgets every list.
  virtual void clean() = 0;
  virtual engine::Size cellSizeForTable(const std::string& name, engine::TableView* view) = 0;
  virtual engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                  unsigned int idx) = 0;
  virtual unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) = 0;
  virtual unsigned int rowsInGridView(const std::string& name, engine::TableView* view) = 0;
  virtual unsigned int columnsInGridView(const std::string& name, engine::TableView* view) = 0;
  virtual void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) = 0;
  virtual void tableCellHighlight(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) = 0;
  virtual void tableCellUnhighlight(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) = 0;
  virtual void tableCellUnSelected(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) = 0;
  virtual void scrollViewDidScroll(const std::string& name, engine::ScrollView* view) = 0;
  virtual void scrollViewDidZoom(const std::string& name, engine::ScrollView* view) = 0;
};

// One list's settings from its layout file.
struct ConfigData {
  std::string templateFile;
  std::string selectedTemplate;
  int selectedIndex = -1;  // -1: none
  int count = 0;
  int rows = 0;
  int columns = 0;
  engine::Size cellSize;
};

// The per-list adapter the engine's table view uses as its data source and
// delegate.
class ConfigurableDataSource : public GridViewDataSource, public engine::TableViewDelegate, public engine::Node {
public:
  // Registers the list with the owner's data source (initData), which may
  // raise GameException for a name already in use.
  ConfigurableDataSource(ConfigurableNode* owner, const std::string& name, const std::string& templateFile,
                         const std::string& selectedTemplate, const engine::Size& cellSize, int count, int columns,
                         int rows);

  const std::string& getListName() const { return m_name; }

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  unsigned int rowsInGridView(engine::TableView* table) override;
  unsigned int columnsInGridView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnSelected(engine::TableView* table, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(engine::ScrollView* view) override;
  void scrollViewDidZoom(engine::ScrollView* view) override;
  // Not forwarded: the cell's tag becomes -1.
  void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;

private:
  IConfigurableDataSource* source() const;
  ConfigurableNode* m_owner;  // owns this adapter through its children
  std::string m_name;
};

class DefaultConfigurableDataSource : public engine::Layer, public IConfigurableDataSource {
public:
  // Null when the layer cannot be initialised.
  static DefaultConfigurableDataSource* create();
  bool init() override;

  // Raises "TableView/GridView name conflicted: <name>" for a name already
  // registered.
  void initData(std::string name, const std::string& templateFile, const std::string& selectedTemplate,
                const engine::Size& cellSize, int count, int columns, int rows) override;
  void clean() override;
  engine::Size cellSizeForTable(const std::string& name, engine::TableView* view) override;
  // A new cell holding, under tag 100, a layout node of the cell size built
  // from the selected template (the selected index) or the template.
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  // The list's columns (sic: both shapes of a grid come from "columns").
  unsigned int rowsInGridView(const std::string& name, engine::TableView* view) override;
  unsigned int columnsInGridView(const std::string& name, engine::TableView* view) override;
  // Rebuilds the previously selected cell (when shown) from the template
  // and the touched one from the selected template; it becomes selected.
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void tableCellHighlight(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void tableCellUnSelected(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(const std::string& name, engine::ScrollView* view) override;
  void scrollViewDidZoom(const std::string& name, engine::ScrollView* view) override;

  // The list's settings; null for a name not registered.
  const ConfigData* getConfigData(const std::string& name) const;

protected:
  std::map<std::string, ConfigData> m_lists;

private:
  // A registered list, or settings with nothing in them.
  const ConfigData& list(const std::string& name) const;
};
