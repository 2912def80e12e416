// Where the twelve battle positions stand on the screen: the point of a
// position (a slanted formation per side, the enemy's mirrored on the right,
// pushed outwards on wide screens), the centre between the teams, the
// z-order and depth scale of a position's row, and the z-order of any node
// standing at a height among the figures.
//
// Positions 0 to 11: even ones are the player's side, odd ones the enemy's;
// p / 2 is the slot of its side; 0 to 5 the front line, 6 to 11 the back
// line; the row (p mod 6) / 2 is 0 at the top of the screen. The measures
// come from configuration 1011 (angle in degrees), 1012 (origin "x;y"), 1013
// (front-line offset), 1014 (row distance) and 1015 (share of the extra
// width of a wide screen), read on each call. Pure functions of the window
// size and the configuration; game thread only.
#pragma once

#include "base/Geometry.h"

namespace fightpos {

constexpr int kPositions = 12;

inline bool isPlayerSide(int position) { return position % 2 == 0; }
// 0 (highest on the screen) to 2.
inline int rowOf(int position) { return ((position % 6) + 6) % 6 / 2; }
// The index into the twelve fighter slots (the player's six first); -1
// outside 0 to 11.
inline int slotIndexOf(int position) {
  if (position < 0 || position >= kPositions) return -1;
  return isPlayerSide(position) ? position / 2 : 6 + position / 2;
}
// 2000 + 10 x row, + 1 on the front line: lower rows over higher ones, the
// front over the back.
inline int zOrderOf(int position) { return 2000 + 10 * rowOf(position) + (position < 6 ? 1 : 0); }
// 1 + 0.03 x row: the pseudo depth of a row (times the figure's base scale).
inline float depthFactorOf(int position) { return 1.0f + 0.03f * static_cast<float>(rowOf(position)); }

// The screen point of a position on a window of `window` points; (0, 0)
// scaled and mirrored like the others for a position outside 0 to 11.
engine::Point pointOf(int position, const engine::Size& window);
// Half the window's width, at the height of the middle row.
engine::Point centerPoint(const engine::Size& window);
// The z-order of a node whose y is `y`, in the band of the three rows'
// z-orders 2000, 2010 and 2020: higher up, lower z-order; cut to an int.
int minionZorderOf(float y, const engine::Size& window);

}  // namespace fightpos
