// The auction rows' rules: the state table of taps and selections, the bid
// cost of a leading player, the held-button acceleration with its
// saturation, and the time-left figures.
#include "AuctionRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace auction;

// Equal prices must win over leading, hence the first case with `leads` true.
TEST(AuctionRules, RowsStartSettledLeadingOrNormal) {
  EXPECT_EQ(initialState(500, 500, true), kSettled);
  EXPECT_EQ(initialState(500, 500, false), kSettled);
  EXPECT_EQ(initialState(400, 500, true), kLeading);
  EXPECT_EQ(initialState(400, 500, false), kNormal);
}

// The open states appear with both values of `leads`, since only they depend on it. The number 42
// stands for a state outside the enum.
TEST(AuctionRules, TapsOpenRowsAtRestAndCloseOpenOnes) {
  const struct {
    int state;
    bool leads;
    std::optional<State> next;
  } cases[] = {
      {kNormal, false, kOpening},         {kClosing, false, kOpening},        {kLeading, true, kOpening},
      {kBecomingLeading, true, kOpening}, {kBidding, false, kClosing},        {kBidding, true, kBecomingLeading},
      {kOpening, false, kClosing},        {kOpening, true, kBecomingLeading}, {kSettled, true, std::nullopt},
      {kNone, false, std::nullopt},       {42, false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(afterTap(c.state, c.leads), c.next) << c.state << " leads " << c.leads;
  EXPECT_EQ(afterUnselect(true), kBecomingLeading);
  EXPECT_EQ(afterUnselect(false), kClosing);
}

TEST(AuctionRules, ALeaderPaysOnlyTheRaise) {
  EXPECT_EQ(bidCost(600, 500, true), 100);
  EXPECT_EQ(bidCost(600, 500, false), 600);
}

TEST(AuctionRules, HoldingDoublesTheStepEachSecondWithinTheLimits) {
  // Step 10 from 100 to at most 1000, a tick every 0.1 s while held.
  int price = 100;
  // Adds up in float like a running timer, so the sum is only close to a multiple of 0.1.
  float held = 0;
  std::vector<int> moves;
  for (int tick = 0; tick < 40; ++tick) {
    held += 0.1f;
    const int before = price;
    price = steppedPrice(price, heldStep(10, held), 100, 1000);
    // Ticks without effect are left out: those of the first second and those after the ceiling is
    // reached.
    if (price != before) moves.push_back(price - before);
  }
  ASSERT_GE(moves.size(), 20u);
  EXPECT_EQ(moves.front(), 20) << "from the first second on";
  EXPECT_EQ(moves[9], 20);
  // Ten moves of 20 took the price from 100 to 300 before the step doubled.
  EXPECT_EQ(moves[10], 40) << "after two seconds";
  EXPECT_EQ(price, 1000) << "stopped at the ceiling";

  EXPECT_EQ(heldStep(10, 0.95f), 0);
  EXPECT_EQ(heldStep(10, 3.5f), 80);
  EXPECT_EQ(heldStep(-10, 2.0f), -40);
  // About 2^31 times 2^40 is 2^71, far beyond 63 bits.
  EXPECT_EQ(heldStep(INT_MAX, 40.0f), INT64_MAX) << "saturates";
  // The time alone forces saturation here, however small the step.
  EXPECT_EQ(heldStep(7, 1e9f), INT64_MAX);
  EXPECT_EQ(steppedPrice(100, heldStep(INT_MAX, 40.0f), 110, INT_MAX), INT_MAX);
  EXPECT_EQ(steppedPrice(INT_MAX - 1, INT64_MAX, 0, INT_MAX), INT_MAX);
  // The saturated value can be negated without overflow, and the price then stops at the minimum.
  EXPECT_EQ(steppedPrice(500, -heldStep(INT_MAX, 63.0f), 110, 1000), 110);
}

TEST(AuctionRules, TimeLeftIsWholeHoursAndTheMinutesOfTheHour) {
  // 3725 s is 1 h, 2 min and 5 s; the seconds are dropped.
  const TimeLeft t = timeLeft(1000 + 3725, 1000);
  EXPECT_EQ(t.hours, 1);
  EXPECT_EQ(t.minutes, 2);
  // 2^40 seconds needs more than 32 bits, so the whole calculation has to stay in 64.
  const TimeLeft far = timeLeft(INT64_C(1) << 40, 0);
  EXPECT_EQ(far.hours, (INT64_C(1) << 40) / 3600);
}

}  // namespace
