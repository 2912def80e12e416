/*
 * Works out what a VIP page shows and where. levelGifts evaluates a row's action texts with a "Do"
 * function that passes its string argument to doGifts and collects the result. giftGrid then fixes
 * columns, rows and cell size for a panel, and giftTopLeft turns a running gift number into an
 * offset within that grid.
 */
#include "VipRules.h"

#include <algorithm>
#include <cstdlib>

#include "ExprEval.h"
#include "GameException.h"
#include "ShopTables.h"
#include "StringUtil.h"
#include "VisualHelpers.h"

namespace vip {

namespace {

constexpr size_t kOneGift = 7;
constexpr size_t kTwoGifts = 9;
// A player at this level sees only its own row: there is no next one.
constexpr int kTopCouponLevel = 10;
constexpr float kGiftInset = 10;

}  // namespace

// Gifts are id and count pairs from the sixth field on: "0,0,0,0,0,101,2" gives two of object 101.
// Any field count other than 7 or 9 gives no gifts.
std::vector<Gift> doGifts(const std::string& values) {
  const std::vector<std::string> parts = split(values, ',');
  std::vector<Gift> gifts;
  auto at = [&](size_t i) { return std::atoi(parts[i].c_str()); };
  if (parts.size() == kOneGift) {
    gifts.push_back({at(5), at(6)});
  } else if (parts.size() == kTwoGifts) {
    gifts.push_back({at(5), at(6)});
    gifts.push_back({at(7), at(8)});
  }
  return gifts;
}

std::vector<Gift> levelGifts(const tables::VipTableRecord& row) {
  std::vector<Gift> gifts;
  ExprEval eval;
  // Both functions read the evaluator of this call only.
  ExprEval::RegisterFunction("Do", [&eval, &gifts](const std::vector<double>&) {
    if (eval.mStringArgs && !eval.mStringArgs->empty())
      for (const Gift& g : doGifts(eval.mStringArgs->front())) gifts.push_back(g);
    return 0.0;
  });
  // Registered so that a text calling it can evaluate; it adds no gift.
  ExprEval::RegisterFunction("More", [](const std::vector<double>&) { return 0.0; });
  for (const std::string& action : row.Action) {
    // The first empty action ends the list, so actions after a gap are not read.
    if (action.empty()) break;
    try {
      eval.Evaluate(action);
    } catch (const GameException&) {
      // A text that does not evaluate grants nothing; the next one still may.
    }
  }
  // No evaluator outlives this call: the functions must not reach it.
  ExprEval::RegisterFunction("Do", [](const std::vector<double>&) { return 0.0; });
  return gifts;
}

Grid giftGrid(const engine::Size& panel) {
  Grid grid;
  const bool wide = panel.width > panel.height;
  grid.columns = wide ? 3 : 2;
  grid.rows = wide ? 2 : 3;
  // The smaller quotient keeps cells square and inside the panel both ways. With margins of 10, a
  // 400 by 300 panel allows 130 by height and 120 by width, so the side is 120.
  grid.side = std::min((panel.height - 4 * kGlobalMargin.y) / static_cast<float>(grid.rows),
                       (panel.width - 4 * kGlobalMargin.x) / static_cast<float>(grid.columns));
  return grid;
}

engine::Point giftTopLeft(int n, const Grid& grid, const engine::Size& panel) {
  const float gapX =
      (panel.width - static_cast<float>(grid.columns) * grid.side) / static_cast<float>(grid.columns + 1);
  const float gapY = (panel.height - static_cast<float>(grid.rows) * grid.side) / static_cast<float>(grid.rows + 1);
  // Places fill row by row. In that 400 by 300 panel the gaps are 10 and 20, so n = 4 is column 1,
  // row 1, at (130, 150).
  return engine::Point(gapX + static_cast<float>(n % grid.columns) * (grid.side + gapX) - kGiftInset,
                       gapY + static_cast<float>(n / grid.columns) * (grid.side + gapY) - kGiftInset);
}

// Levels 0 and 1 both start on page 0.
int firstPage(int vipLevel) { return std::max(0, vipLevel - 1); }

std::vector<int> couponLevels(int vipLevel) {
  // Without a VIP level only the first level's row is listed; level 3 lists 3 and 4.
  if (vipLevel <= 0) return {1};
  if (vipLevel >= kTopCouponLevel) return {vipLevel};
  return {vipLevel, vipLevel + 1};
}

}  // namespace vip
