// The VIP pages' rules, apart from their screens: the gifts a VIP level's
// action texts grant, the shape of the gift grid and where each gift
// stands, the page shown first and the levels the privilege list shows.
//
// A level's actions Action0 to Action9 (up to the first empty one) are
// expressions in which "Do" grants gifts and "More" grants nothing: Do's
// one quoted argument is a list of values separated by ','; seven values
// end in one gift (object id, count), nine in two; any other number grants
// none. A text that does not evaluate grants nothing.
//
// Free functions; game thread (the evaluator's function table is
// process-wide).
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace tables {
struct VipTableRecord;
}

namespace vip {

struct Gift {
  int objectId = 0;
  int count = 0;
};

// The gifts of one Do argument.
std::vector<Gift> doGifts(const std::string& values);
// Every gift of a level's actions, in order.
std::vector<Gift> levelGifts(const tables::VipTableRecord& row);

// The gift grid of a panel: 3 columns by 2 rows when it is wider than high,
// else 2 by 3, with square gifts that fit it inside the margins.
struct Grid {
  int columns = 0;
  int rows = 0;
  float side = 0;
};
Grid giftGrid(const engine::Size& panel);
// The top-left corner of gift `n` (counted from 0), measured inward from the
// grid's top-left corner.
engine::Point giftTopLeft(int n, const Grid& grid, const engine::Size& panel);

// The page shown first: the player's level's (level 1's below level 2).
int firstPage(int vipLevel);
// The levels the privilege list shows for a player at `vipLevel`.
std::vector<int> couponLevels(int vipLevel);

}  // namespace vip
