/*
 * Copies and resets guide steps and works out where a step's arrow stands. guideArrowStep copies a
 * step and asks ComputeArrowPos for the point, which in turn takes the target's size from
 * guideTargetSize. The result is a snapshot of the node's place at the call and does not follow
 * the node afterwards.
 */
#include "GuideDate.h"

#include "node/Node.h"
#include "views/TableView.h"

namespace {

// The arrow stands this far off its target's edge, in points.
constexpr float kArrowGap = 66;

}  // namespace

GuideDate& GuideDate::operator=(const GuideDate& o) {
  guideType = o.guideType;
  showKind = o.showKind;
  arrowPos = o.arrowPos;
  arrowDir = o.arrowDir;
  swing = o.swing;
  dialogIndex = o.dialogIndex;
  dialogAlign = kGuideStoredDialogAlign;
  dialogTrigger = o.dialogTrigger;
  step = o.step;
  return *this;
}

void GuideDate::clean() {
  const GuideDate fresh;
  *this = fresh;
  // The assignment above has just set dialogAlign to 4, so the default 3 has to be put back
  // separately.
  dialogAlign = fresh.dialogAlign;
}

engine::Size guideTargetSize(engine::Node* node) {
  if (!node) return engine::Size();
  const engine::Size own = node->getContentSize();
  auto* cell = dynamic_cast<engine::TableViewCell*>(node);
  // One positive dimension is enough to keep the node's own size; a cell with a negative index has
  // no row to ask about.
  if (!cell || own.width > 0 || own.height > 0 || cell->getIdx() < 0) return own;
  // A cell's parent is its table's container.
  engine::Node* container = cell->getParent();
  auto* table = container ? dynamic_cast<engine::TableView*>(container->getParent()) : nullptr;
  if (!table || !table->getDataSource()) return own;
  return table->getDataSource()->tableCellSizeForIndex(table, static_cast<unsigned int>(cell->getIdx()));
}

engine::Point ComputeArrowPos(engine::Node* node, const engine::Point& dir) {
  if (!node) return engine::Point(0, 0);
  const engine::Size size = guideTargetSize(node);
  engine::Point p = node->convertToWorldSpace(engine::Point(0, 0));
  p.x += size.width / 2;
  p.y += size.height / 2;
  // With dir.x = 1 and a width of 100 the point moves left of the centre by 66 + 50 = 116; a zero
  // component leaves that axis centred.
  if (dir.x < 0) p.x += kArrowGap + size.width / 2;
  if (dir.x > 0) p.x -= kArrowGap + size.width / 2;
  if (dir.y < 0) p.y += kArrowGap + size.height / 2;
  if (dir.y > 0) p.y -= kArrowGap + size.height / 2;
  return p;
}

GuideDate guideArrowStep(const GuideDate& from, engine::Node* target, const engine::Point& dir, float scale) {
  // Copy construction, unlike assignment, keeps the dialogAlign of `from`.
  GuideDate date(from);
  date.showKind = kGuideShowArrow;
  date.arrowDir = dir;
  const engine::Point at = ComputeArrowPos(target, dir);
  date.arrowPos = engine::Point(at.x * scale, at.y * scale);
  return date;
}
