// Test support: a finger that drags a table view through the touch
// dispatcher, as a player scrolls a list to reach a row that lies off its
// view. The finger lands on a point of the view that no shown menu item
// covers and that the table itself takes (a handler above it that swallows
// the touch leaves the row out of reach, as it would for a player), moves
// without a glide and lifts; the frames after it let the view settle.
// Header-only; tests only; game thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "ScreenCheck.h"
#include "base/Geometry.h"
#include "menu/MenuItem.h"
#include "testing/TestDriver.h"
#include "views/TableView.h"

namespace uitest {

namespace detail {

inline bool shownInWorld(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

inline void shownItems(engine::Node* root, std::vector<engine::Rect>* boxes) {
  if (!root || !root->isVisible()) return;
  if (dynamic_cast<engine::MenuItem*>(root)) boxes->push_back(screenBox(root));
  for (engine::Node* child : root->getChildren()) shownItems(child, boxes);
}

// The row's box in world coordinates, whether or not its cell exists.
inline engine::Rect rowBox(engine::TableView* table, unsigned idx) {
  const engine::Size size = table->getDataSource()->tableCellSizeForIndex(table, idx);
  const engine::Point origin = table->_offsetFromIndex(idx);
  const engine::Point a = table->getContainer()->convertToWorldSpace(origin);
  const engine::Point b =
      table->getContainer()->convertToWorldSpace(engine::Point(origin.x + size.width, origin.y + size.height));
  return engine::Rect(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// One drag of the finger by `by` (world points) starting at a point of the
// view the table takes; false when no point of the view does.
inline bool dragOnce(engine::TestDriver& driver, engine::TableView* table, const engine::Point& by) {
  const engine::Rect view = table->getViewRect();
  std::vector<engine::Rect> items;
  shownItems(table->getContainer(), &items);
  // The finger starts on the side the rows move away from, so the whole
  // stroke stays over the view.
  const float lead = 2 * engine::kScrollMoveThreshold;
  const float margin = 4;
  for (float fy : {0.5f, 0.1f, 0.9f, 0.3f, 0.7f})
    for (float fx : {0.5f, 0.1f, 0.9f, 0.3f, 0.7f, 0.02f, 0.98f}) {
      engine::Point start(view.getMinX() + fx * view.size.width, view.getMinY() + fy * view.size.height);
      if (by.y > 0) start.y = std::min(start.y, view.getMaxY() - margin - lead - by.y);
      if (by.y < 0) start.y = std::max(start.y, view.getMinY() + margin + lead - by.y);
      if (by.x > 0) start.x = std::min(start.x, view.getMaxX() - margin - lead - by.x);
      if (by.x < 0) start.x = std::max(start.x, view.getMinX() + margin + lead - by.x);
      if (!view.containsPoint(start)) continue;
      if (std::any_of(items.begin(), items.end(), [&](const engine::Rect& r) { return r.containsPoint(start); }))
        continue;
      const int finger = driver.touchBegin(start);
      if (!table->isDragging()) {
        driver.touchCancel(finger);
        continue;
      }
      const float length = std::sqrt(by.x * by.x + by.y * by.y);
      const engine::Point unit = length > 0 ? engine::Point(by.x / length, by.y / length) : engine::Point(0, 1);
      // The first step past the threshold only starts the drag; the last,
      // a still one, leaves no glide.
      const engine::Point started = start + unit * lead;
      driver.touchMove(finger, started);
      driver.touchMove(finger, started + by);
      driver.touchMove(finger, started + by);
      driver.touchEnd(finger);
      driver.frames(30);
      return true;
    }
  return false;
}

}  // namespace detail

// Drags the table with a finger until the row at `idx` lies wholly in its
// view (a row taller than the view: its top at the view's top) and returns
// the cell the table shows there; null when the finger cannot bring it in
// (no point of the view takes a touch, or the list ends first). A row in
// view already is returned without a touch.
inline engine::TableViewCell* dragIntoView(engine::TestDriver& driver, engine::TableView* table, unsigned idx) {
  if (!table || !table->getDataSource() || idx >= table->getDataSource()->numberOfCellsInTableView(table) ||
      !detail::shownInWorld(table))
    return nullptr;
  constexpr int kMaxDrags = 40;
  for (int drag = 0; drag <= kMaxDrags; ++drag) {
    const engine::Rect view = table->getViewRect();
    const engine::Rect row = detail::rowBox(table, idx);
    engine::Point by(0, 0);
    // Half a point of rounding is in view.
    if (row.size.height > view.size.height || row.getMaxY() > view.getMaxY() + 0.5f)
      by.y = view.getMaxY() - row.getMaxY();
    else if (row.getMinY() < view.getMinY() - 0.5f)
      by.y = view.getMinY() - row.getMinY();
    if (row.size.width > view.size.width || row.getMinX() < view.getMinX() - 0.5f)
      by.x = view.getMinX() - row.getMinX();
    else if (row.getMaxX() > view.getMaxX() + 0.5f)
      by.x = view.getMaxX() - row.getMaxX();
    // A row sticking out across the way the table scrolls is no fault of
    // the finger's.
    if (table->getDirection() == engine::kScrollViewDirectionVertical) by.x = 0;
    if (table->getDirection() == engine::kScrollViewDirectionHorizontal) by.y = 0;
    if (std::fabs(by.x) <= 0.5f && std::fabs(by.y) <= 0.5f) return table->cellAtIndex(idx);
    if (drag == kMaxDrags) break;
    // At most half the view a stroke, as a thumb moves.
    const float reachY = view.size.height / 2, reachX = view.size.width / 2;
    by.y = std::max(-reachY, std::min(reachY, by.y));
    by.x = std::max(-reachX, std::min(reachX, by.x));
    const engine::Point before = table->getContentOffset();
    if (!detail::dragOnce(driver, table, by)) return nullptr;
    const engine::Point after = table->getContentOffset();
    if (std::fabs(after.x - before.x) < 0.5f && std::fabs(after.y - before.y) < 0.5f) return nullptr;
  }
  return nullptr;
}

}  // namespace uitest
