// The compiled helpers behind some script bindings: the table-view data
// source whose operations are script functions, the table view that keeps
// such a data source alive, the sequence and spawn builders of one to five
// actions, the cell maker and the two skeletal-animation action builders.
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "actions/ActionComposite.h"
#include "base/Object.h"
#include "views/TableView.h"

namespace chai {
class Engine;
}

// What a script may make the host do for it, beyond its own steps: data
// sources whose operations run while another's runs (a cell that builds a
// table view of the same source) nest at most this deep, and each table
// view, cell and data-source call made for a running script counts as that
// many steps of its budget, so a script that makes the host build without
// end runs out of budget as a loop does.
struct ScriptHostBounds {
  static constexpr int kMaxDataSourceNesting = 8;
  static constexpr std::uint64_t kStepsPerDataSourceCall = 100;
  static constexpr std::uint64_t kStepsPerTableView = 1000;
  static constexpr std::uint64_t kStepsPerCell = 100;
  static constexpr std::size_t kBytesPerTableView = 4096;
};

// A data source whose four operations call four callables, each possibly
// empty. An engine object like the others a script makes: handed to the
// end-of-frame pool at creation and kept alive by the table views made by
// CreateScriptTableView and by the script values that hold it. Whatever a
// callable raises is logged and the operation answers as if it were empty,
// except a bound of the script host (its budget, its depth, the nesting of
// data sources) reached while a script runs: that ends the script's
// evaluation, as it would inside the script itself.
class CCTableViewCreateHelper : public engine::TableViewDataSource, public engine::Object {
public:
  using CellSizeAtIndex = std::function<engine::Size(engine::TableView*, unsigned int)>;
  using CellSize = std::function<engine::Size(engine::TableView*)>;
  using CellAtIndex = std::function<engine::TableViewCell*(engine::TableView*, unsigned int)>;
  using CellCount = std::function<unsigned int(engine::TableView*)>;

  // Logs "New CCTableViewCreateHelper".
  // `engine`, when given, is the interpreter the callables run in (it
  // must outlive the data source): the calls are charged to its budget.
  static engine::TableViewDataSource* create(CellSizeAtIndex sizeAtIndex, CellSize cellSize, CellAtIndex cellAtIndex,
                                             CellCount count, chai::Engine* engine = nullptr);

  // (0, 0) when the first callable is empty, whatever the second does.
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::Size cellSizeForTable(engine::TableView* table) override;
  // Null when empty.
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  // 0 when empty.
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;

private:
  CCTableViewCreateHelper(CellSizeAtIndex a, CellSize b, CellAtIndex c, CellCount d, chai::Engine* engine);
  template <class R, class F, class... A>
  R guarded(const F& f, R fallback, A... a);
  chai::Engine* m_engine;
  CellSizeAtIndex m_sizeAtIndex;
  CellSize m_cellSize;
  CellAtIndex m_cellAtIndex;
  CellCount m_count;
};

// The engine's table view over `dataSource`; when the data source is an
// engine object (one made by CCTableViewCreateHelper::create) the table
// view holds a reference to it until the view is destroyed.
engine::TableView* CreateScriptTableView(engine::TableViewDataSource* dataSource, const engine::Size& size);

struct CCSequenceCreateHelper {
  static engine::Sequence* create(engine::FiniteTimeAction* a);
  static engine::Sequence* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b);
  static engine::Sequence* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b,
                                  engine::FiniteTimeAction* c);
  static engine::Sequence* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b, engine::FiniteTimeAction* c,
                                  engine::FiniteTimeAction* d);
  static engine::Sequence* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b, engine::FiniteTimeAction* c,
                                  engine::FiniteTimeAction* d, engine::FiniteTimeAction* e);
};

struct CCSpawnCreateHelper {
  static engine::Spawn* create(engine::FiniteTimeAction* a);
  static engine::Spawn* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b);
  static engine::Spawn* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b, engine::FiniteTimeAction* c);
  static engine::Spawn* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b, engine::FiniteTimeAction* c,
                               engine::FiniteTimeAction* d);
  static engine::Spawn* create(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b, engine::FiniteTimeAction* c,
                               engine::FiniteTimeAction* d, engine::FiniteTimeAction* e);
};

// A new, empty cell handed to the end-of-frame pool.
engine::TableViewCell* CreateCCTableViewCell();

// The shared skeletal-animation operator's actions.
engine::FiniteTimeAction* CreateAnimationAction(const char* name, float duration, bool loop);
engine::FiniteTimeAction* CreateAnimationActionNOReset(const char* name, float duration, bool loop);
