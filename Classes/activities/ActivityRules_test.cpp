// The activity rules: entry opening levels, the attempt decision of the
// timed events with the price of the next purchase, the peach status and
// the fund list's two columns.
#include "ActivityRules.h"

#include <gtest/gtest.h>

namespace {

using actrules::Attempt;

TEST(ActivityRules, AnEntryOpensAtItsLevel) {
  EXPECT_EQ(actrules::blockingLevel(19, 20), 20);
  EXPECT_EQ(actrules::blockingLevel(20, 20), 0) << "the test is strictly below";
  EXPECT_EQ(actrules::blockingLevel(30, 0), 0);
}

TEST(ActivityRules, AttemptsUseFreeOnesFirstThenSellUpToTheMaximum) {
  constexpr uint32_t kTop = UINT32_MAX;
  const struct {
    int free;
    uint32_t bought, max;
    Attempt attempt;
  } cases[] = {
      {2, 5, 5, Attempt::Start},  // free ones first, though the purchases are used up
      {1, 0, 0, Attempt::Start},
      {0, 5, 5, Attempt::Redirect},  // used up
      {0, 6, 5, Attempt::Redirect},
      {0, 0, 0, Attempt::Redirect},  // before the counts arrive
      {0, 2, 5, Attempt::Confirm},
      // Counters past INT_MAX keep their unsigned reading: an unbounded
      // maximum still sells, a used-up one does not.
      {0, 0, kTop, Attempt::Confirm},
      {0, 0x80000000u, kTop, Attempt::Confirm},
      {0, kTop, kTop, Attempt::Redirect},
      {0, kTop, 5, Attempt::Redirect},
  };
  for (const auto& c : cases)
    EXPECT_EQ(actrules::attemptDecision(c.free, c.bought, c.max), c.attempt)
        << c.free << " " << c.bought << "/" << c.max;
  EXPECT_EQ(actrules::attemptPrice("10;20;50", 0), "10");
  EXPECT_EQ(actrules::attemptPrice("10;20;50", 2), "50");
  EXPECT_EQ(actrules::attemptPrice("10;20;50", 7), "50") << "past the list: the last price";
  EXPECT_EQ(actrules::attemptPrice("10;20;50", UINT32_MAX), "50");
  EXPECT_EQ(actrules::attemptPrice("", 1), "");
}

TEST(ActivityRules, PeachMealsWhileTheStatusIsBelowTheSetting) {
  EXPECT_EQ(actrules::peachStats(0, 2), 1);
  EXPECT_EQ(actrules::peachStats(1, 2), 1);
  EXPECT_EQ(actrules::peachStats(2, 2), 0);
}

TEST(ActivityRules, FundRowsReadNothingPastTheList) {
  EXPECT_EQ(actrules::fundRows(8), 4);
  EXPECT_EQ(actrules::fundSecondCell(3, 8), 7);
  // Five milestones: two rows; the second row's right cell would be 5, past
  // the list's end only for a list of five.
  EXPECT_EQ(actrules::fundRows(5), 2);
  EXPECT_EQ(actrules::fundSecondCell(0, 5), 4);
  EXPECT_EQ(actrules::fundSecondCell(1, 5), -1);
  EXPECT_EQ(actrules::fundRows(1), 0);
  EXPECT_EQ(actrules::fundRows(0), 0);
}

}  // namespace
