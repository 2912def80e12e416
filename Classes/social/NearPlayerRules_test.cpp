// The nearby-players rows' distance and last-seen texts.
#include "NearPlayerRules.h"

#include <gtest/gtest.h>

namespace {

// Checks both texts with tables that stand on either side of the unit changes, such as 999 and
// 1000 metres or 59 and 60 minutes, and compares the number as well as the text id.
TEST(NearPlayerRules, DistancesFromOneThousandMetresAreWholeKilometres) {
  struct Case {
    uint64_t dis;
    int64_t value;
    int unit;
  } cases[] = {
      {0, 0, 3037},    {999, 999, 3037},    {1000, 1, 3036},
      {2999, 2, 3036}, {123456, 123, 3036}, {(1ULL << 32) + 5, 5, 3037},  // only the low 32 bits count
  };
  for (const Case& c : cases) {
    const NumberWithUnit t = distanceText(c.dis);
    EXPECT_EQ(t.value, c.value) << c.dis;
    EXPECT_EQ(t.unitText, c.unit) << c.dis;
  }
}

TEST(NearPlayerRules, LastSeenTakesDaysHoursOrMinutesAndNeverGoesBelowZero) {
  const int64_t now = 1800000000;
  struct Case {
    int64_t minutesAgo;
    int64_t value;
    int unit;
  } cases[] = {
      {0, 0, 3002},    {59, 59, 3002},  {60, 1, 3001},  {1439, 23, 3001},
      {1440, 1, 3000}, {4320, 3, 3000}, {-10, 0, 3002},  // a time ahead of the server's
  };
  for (const Case& c : cases) {
    // Minutes become seconds before now. The row with -10 gives a last time 600 seconds ahead,
    // whose negative span must come out as 0 minutes.
    const NumberWithUnit t = lastSeenText(now, now - c.minutesAgo * 60);
    EXPECT_EQ(t.value, c.value) << c.minutesAgo;
    EXPECT_EQ(t.unitText, c.unit) << c.minutesAgo;
  }
}

}  // namespace
