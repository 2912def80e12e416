#include "ScriptHelpers.h"

#include "Script.h"
#include "SpineAnimation.h"
#include "base/Log.h"
#include "chai/Engine.h"

using namespace engine;

namespace {

// The data-source operations running now, outermost first. Game thread.
int g_dataSourceNesting = 0;

struct Nesting {
  Nesting() { ++g_dataSourceNesting; }
  ~Nesting() { --g_dataSourceNesting; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
};

// A failure that is a bound of the host, not a fault of one script call.
bool IsHostBound(const chai::EvalError& e) {
  return e.kind() == chai::EvalError::Kind::OverBudget || e.kind() == chai::EvalError::Kind::TooDeep;
}

// A table view that holds a reference to its data source's engine object.
class ScriptTableView : public TableView {
public:
  static TableView* create(TableViewDataSource* dataSource, const Size& size) {
    auto* t = new ScriptTableView;
    t->m_dataSource = dataSource;
    t->m_owned = dynamic_cast<Object*>(dataSource);
    if (t->m_owned) t->m_owned->retain();
    // Pooled first: a data source that raises (a script's bound reached)
    // while the view lays out leaves it to the pool, not leaked.
    t->autorelease();
    if (!t->initWithViewSize(size)) return nullptr;
    t->_updateCellPositions();
    t->_updateContentSize();
    return t;
  }
  ~ScriptTableView() override {
    m_dataSource = nullptr;
    if (m_owned) m_owned->release();
  }

private:
  Object* m_owned = nullptr;
};

}  // namespace

CCTableViewCreateHelper::CCTableViewCreateHelper(CellSizeAtIndex a, CellSize b, CellAtIndex c, CellCount d,
                                                 chai::Engine* engine)
    : m_engine(engine),
      m_sizeAtIndex(std::move(a)),
      m_cellSize(std::move(b)),
      m_cellAtIndex(std::move(c)),
      m_count(std::move(d)) {}

TableViewDataSource* CCTableViewCreateHelper::create(CellSizeAtIndex sizeAtIndex, CellSize cellSize,
                                                     CellAtIndex cellAtIndex, CellCount count, chai::Engine* engine) {
  logMessage("New CCTableViewCreateHelper");
  auto* helper = new CCTableViewCreateHelper(std::move(sizeAtIndex), std::move(cellSize), std::move(cellAtIndex),
                                             std::move(count), engine);
  helper->autorelease();
  return helper;
}

// Calls a data-source callable; what it raises is logged and `fallback` is
// the answer, unless a host bound is reached while a script runs: that goes
// on to end the script's evaluation. Past the nesting bound the callable is
// not called at all.
template <class R, class F, class... A>
R CCTableViewCreateHelper::guarded(const F& f, R fallback, A... a) {
  if (!f) return fallback;
  const bool inScript = m_engine && m_engine->evaluating();
  Nesting nesting;
  try {
    if (g_dataSourceNesting > ScriptHostBounds::kMaxDataSourceNesting)
      throw chai::EvalError(
          chai::EvalError::Kind::TooDeep,
          "data sources nested more than " + std::to_string(ScriptHostBounds::kMaxDataSourceNesting) + " deep");
    if (m_engine) m_engine->spend(ScriptHostBounds::kStepsPerDataSourceCall);
    return f(a...);
  } catch (const chai::EvalError& e) {
    if (inScript && IsHostBound(e)) throw;
    LogScriptFailure("a data source");
    return fallback;
  } catch (...) {
    LogScriptFailure("a data source");
    return fallback;
  }
}

Size CCTableViewCreateHelper::tableCellSizeForIndex(TableView* table, unsigned int idx) {
  return guarded(m_sizeAtIndex, SizeZero, table, idx);
}

Size CCTableViewCreateHelper::cellSizeForTable(TableView* table) { return guarded(m_cellSize, SizeZero, table); }

TableViewCell* CCTableViewCreateHelper::tableCellAtIndex(TableView* table, unsigned int idx) {
  return guarded(m_cellAtIndex, static_cast<TableViewCell*>(nullptr), table, idx);
}

unsigned int CCTableViewCreateHelper::numberOfCellsInTableView(TableView* table) { return guarded(m_count, 0u, table); }

TableView* CreateScriptTableView(TableViewDataSource* dataSource, const Size& size) {
  return ScriptTableView::create(dataSource, size);
}

Sequence* CCSequenceCreateHelper::create(FiniteTimeAction* a) { return Sequence::create(a, nullptr); }
Sequence* CCSequenceCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b) {
  return Sequence::create(a, b, nullptr);
}
Sequence* CCSequenceCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) {
  return Sequence::create(a, b, c, nullptr);
}
Sequence* CCSequenceCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c,
                                         FiniteTimeAction* d) {
  return Sequence::create(a, b, c, d, nullptr);
}
Sequence* CCSequenceCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c,
                                         FiniteTimeAction* d, FiniteTimeAction* e) {
  return Sequence::create(a, b, c, d, e, nullptr);
}

Spawn* CCSpawnCreateHelper::create(FiniteTimeAction* a) { return Spawn::create(a, nullptr); }
Spawn* CCSpawnCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b) { return Spawn::create(a, b, nullptr); }
Spawn* CCSpawnCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) {
  return Spawn::create(a, b, c, nullptr);
}
Spawn* CCSpawnCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c, FiniteTimeAction* d) {
  return Spawn::create(a, b, c, d, nullptr);
}
Spawn* CCSpawnCreateHelper::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c, FiniteTimeAction* d,
                                   FiniteTimeAction* e) {
  return Spawn::create(a, b, c, d, e, nullptr);
}

TableViewCell* CreateCCTableViewCell() { return TableViewCell::create(); }

FiniteTimeAction* CreateAnimationAction(const char* name, float duration, bool loop) {
  return SpineAnimationOperator::sharedOperator()->CreateAnimationAction(name, duration, loop);
}

FiniteTimeAction* CreateAnimationActionNOReset(const char* name, float duration, bool loop) {
  return SpineAnimationOperator::sharedOperator()->CreateAnimationActionNOReset(name, duration, loop);
}
