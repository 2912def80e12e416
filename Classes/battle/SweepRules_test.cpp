// The sweep's rules: the buttons for the runs left, the gates before a
// series, the action-point price list and the summary's totals and level.
#include "SweepRules.h"

#include <gtest/gtest.h>

namespace {

TEST(SweepRules, ButtonsFollowTheRunsLeft) {
  struct Case {
    int left;
    bool reset;
    bool moreEnabled, moreShown;
    int once, more;
    bool offerReset, noneLeft;
  };
  const Case cases[] = {
      {3, false, true, true, 1, 3, false, false},  // one and three
      {2, true, true, true, 1, 2, false, false},
      {1, true, false, false, 1, 0, false, false},  // the once button alone
      {0, true, false, false, 0, 0, true, false},   // runs may be bought back
      {0, false, false, false, 0, 0, false, true},  // nothing left at all
      {-2, false, false, false, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << " reset " << c.reset);
    const sweep::Buttons b = sweep::buttonsFor(c.left, c.reset);
    EXPECT_EQ(b.moreEnabled, c.moreEnabled);
    EXPECT_EQ(b.moreShown, c.moreShown);
    EXPECT_EQ(b.onceCount, c.once);
    EXPECT_EQ(b.moreCount, c.more);
    EXPECT_EQ(b.offerReset, c.offerReset);
    EXPECT_EQ(b.noneLeft, c.noneLeft);
  }
}

TEST(SweepRules, RunsLeftAndWanted) {
  EXPECT_EQ(sweep::runsLeft(3, 0), 3);
  EXPECT_EQ(sweep::runsLeft(3, 1), 2);
  EXPECT_EQ(sweep::runsLeft(3, -4), 3);  // a negative count is none played
  EXPECT_EQ(sweep::runsWanted(true, 3), 1);
  EXPECT_EQ(sweep::runsWanted(true, 0), 0);
  EXPECT_EQ(sweep::runsWanted(false, 3), 3);
}

TEST(SweepRules, ActionPointsAndTicketsGateASeries) {
  // Two runs at 6 each need 12.
  EXPECT_FALSE(sweep::enoughActionPoints(11, 2, 6));
  EXPECT_TRUE(sweep::enoughActionPoints(12, 2, 6));
  EXPECT_TRUE(sweep::enoughActionPoints(6, 1, 6));
  // Below the VIP level that needs none, one ticket per run.
  EXPECT_FALSE(sweep::enoughTickets(2, 5, 1, 2));
  EXPECT_TRUE(sweep::enoughTickets(2, 5, 2, 2));
  EXPECT_TRUE(sweep::enoughTickets(5, 5, 0, 3));
}

TEST(SweepRules, ActionPointPriceTakesTheLastPriceWhenTheListIsUsedUp) {
  EXPECT_EQ(sweep::actionPointPrice("50;100;200", 0), 50);
  EXPECT_EQ(sweep::actionPointPrice("50;100;200", 2), 200);
  EXPECT_EQ(sweep::actionPointPrice("50;100;200", 9), 200);
  EXPECT_EQ(sweep::actionPointPrice("", 1), 0);
}

DataContract::Award award(int exp, int money, int items, int pets) {
  DataContract::Award a;
  a.set_exp(exp);
  a.set_money(money);
  for (int i = 0; i < items; ++i) {
    auto* p = a.add_items();
    p->set_objectid(10);
    p->set_count(1);
  }
  for (int i = 0; i < pets; ++i) {
    auto* p = a.add_pets();
    p->set_objectid(50001);
    p->set_count(1);
  }
  return a;
}

TEST(SweepRules, SummaryTotalsAndPredictsTheLevel) {
  // Level l needs 100 x l experience.
  const auto expAt = [](int level) { return 100 * level; };
  sweep::Summary s;
  s.levelBefore = s.levelAfter = 2;
  // 150 of the 200 level 2 needs: no level yet.
  sweep::addToSummary(s, award(150, 30, 2, 1), {2, 0}, 10, expAt);
  EXPECT_EQ(s.levelAfter, 2);
  // 50 more reaches level 3, and 300 after it level 4.
  sweep::addToSummary(s, award(360, 30, 0, 0), {2, 150}, 10, expAt);
  EXPECT_EQ(s.levelAfter, 4);
  EXPECT_EQ(s.totalExp, 510);
  EXPECT_EQ(s.totalGold, 60);
  EXPECT_EQ(s.totalItems, 2);
  EXPECT_EQ(s.totalPets, 1);
}

TEST(SweepRules, SummaryStopsAtTheLevelCap) {
  sweep::Summary s;
  s.levelBefore = s.levelAfter = 9;
  sweep::addToSummary(s, award(5000, 0, 0, 0), {9, 0}, 10, [](int level) { return 100 * level; });
  EXPECT_EQ(s.levelAfter, 10);
  // At the cap the experience no longer counts, and a table that needs
  // nothing cannot run the level past it.
  sweep::Summary capped;
  capped.levelBefore = capped.levelAfter = 10;
  sweep::addToSummary(capped, award(5000, 5, 0, 0), {10, 0}, 10, [](int) { return 0; });
  EXPECT_EQ(capped.totalExp, 0);
  EXPECT_EQ(capped.levelAfter, 10);
  EXPECT_EQ(capped.totalGold, 5);
}

}  // namespace
