#include "FightPositions.h"

#include <gtest/gtest.h>

#include <vector>

#include "FigureTestSupport.h"

namespace {

using figuretest::FigureWorld;

class FightPositionsTest : public ::testing::Test, public FigureWorld {};

struct Spot {
  int position;
  float x, y;
};

// The demo configuration: columns at 60 degrees (the front line at 65),
// origin (150, 100), front offset 120, rows 90 apart, wide screens push
// each side outwards by half the extra width.
TEST_F(FightPositionsTest, PointsOnTheTwoWindowShapes) {
  struct Window {
    engine::Size size;
    std::vector<Spot> spots;
  } windows[] = {
      // 3:2 exactly: neither wide-screen shift.
      {{960, 640},
       {{0, 294.95f, 233.33f},
        {1, 665.05f, 233.33f},
        {2, 259.97f, 158.33f},
        {3, 700.03f, 158.33f},
        {4, 225.00f, 83.33f},
        {5, 735.00f, 83.33f},
        {6, 211.60f, 233.33f},
        {7, 748.40f, 233.33f},
        {8, 168.30f, 158.33f},
        {9, 791.70f, 158.33f},
        {10, 125.00f, 83.33f},
        {11, 835.00f, 83.33f},
        {12, 0, 0},
        {-1, 960, 0}}},
      // Wider: the front line shifts by 176 x 0.08 design points, every x
      // moves outwards by 176 x 0.5.
      {{1136, 640},
       {{0, 394.68f, 233.33f},
        {1, 741.32f, 233.33f},
        {2, 359.71f, 158.33f},
        {3, 776.29f, 158.33f},
        {4, 324.73f, 83.33f},
        {5, 811.27f, 83.33f},
        {6, 299.60f, 233.33f},
        {7, 836.40f, 233.33f},
        {8, 256.30f, 158.33f},
        {9, 879.70f, 158.33f},
        {10, 213.00f, 83.33f},
        {11, 923.00f, 83.33f},
        {12, 88, 0}}},
  };
  for (const Window& w : windows)
    for (const Spot& s : w.spots) {
      const engine::Point p = fightpos::pointOf(s.position, w.size);
      EXPECT_NEAR(p.x, s.x, 0.01) << w.size.width << " position " << s.position;
      EXPECT_NEAR(p.y, s.y, 0.01) << w.size.width << " position " << s.position;
    }
  EXPECT_EQ(fightpos::centerPoint({960, 640}), engine::Point(480, 190 * 640.f / 768));
}

// The origin is read as every configured point is: exactly two numbers,
// else (0, 0), so the back row's last position stands in the corner.
TEST_F(FightPositionsTest, TheOriginIsExactlyTwoNumbers) {
  const struct {
    const char* text;
    float x, y;  // the origin in design points
  } cases[] = {
      {"120;45", 120, 45}, {"120;45;", 0, 0}, {"120;45;9", 0, 0}, {"120", 0, 0}, {"", 0, 0}, {";45", 0, 45},
  };
  auto* origin = tables::FindRecord(*global.m_pConfigTable, 1012);
  ASSERT_NE(origin, nullptr);
  const engine::Size window(960, 768);  // one design point per point
  for (const auto& c : cases) {
    origin->Data = c.text;
    EXPECT_EQ(fightpos::pointOf(10, window), engine::Point(c.x, c.y)) << c.text;
    EXPECT_EQ(fightpos::pointOf(11, window), engine::Point(960 - c.x, c.y)) << c.text;
  }
}

TEST_F(FightPositionsTest, RowsSlotsZOrdersAndDepth) {
  struct Row {
    int position, slot, zOrder;
    float depth;
  } rows[] = {
      {0, 0, 2001, 1.00f}, {1, 6, 2001, 1.00f},  {2, 1, 2011, 1.03f},  {3, 7, 2011, 1.03f},
      {4, 2, 2021, 1.06f}, {5, 8, 2021, 1.06f},  {6, 3, 2000, 1.00f},  {7, 9, 2000, 1.00f},
      {8, 4, 2010, 1.03f}, {9, 10, 2010, 1.03f}, {10, 5, 2020, 1.06f}, {11, 11, 2020, 1.06f},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(fightpos::slotIndexOf(r.position), r.slot) << r.position;
    EXPECT_EQ(fightpos::zOrderOf(r.position), r.zOrder) << r.position;
    EXPECT_FLOAT_EQ(fightpos::depthFactorOf(r.position), r.depth) << r.position;
  }
  EXPECT_EQ(fightpos::slotIndexOf(12), -1);
  EXPECT_EQ(fightpos::slotIndexOf(-1), -1);
}

// One z step is 12.5 points on a 640-high window; the rows stand at 233.33,
// 158.33 and 83.33.
TEST_F(FightPositionsTest, ZOrderOfAHeightAtTheRowEdges) {
  const engine::Size window(960, 640);
  const float y0 = fightpos::pointOf(0, window).y, y2 = fightpos::pointOf(2, window).y,
              y4 = fightpos::pointOf(4, window).y;
  struct Case {
    float y;
    int zOrder;
  } cases[] = {
      {y0 + 0.01f, 1999},                        // just above the highest row: cut towards zero
      {y0 + 124, 1990},                          // almost ten steps above
      {y0 - 40, 2003},                           // between the top and the middle row
      {y2, 2014},                                // exactly on a row: the last case, 2020 + (y4 - y2) / d
      {y2 - 26, 2012},                           // between the middle and the bottom row
      {y4 - 0.01f, 2020},                        // just below the lowest row
      {y4 - 51, 2024},    {1e30f, -1000000000},  // far off: held inside the int range
  };
  for (const Case& c : cases) EXPECT_EQ(fightpos::minionZorderOf(c.y, window), c.zOrder) << c.y;
  EXPECT_EQ(fightpos::minionZorderOf(100, engine::Size(0, 0)), 2000);  // no window: no step
}

}  // namespace
