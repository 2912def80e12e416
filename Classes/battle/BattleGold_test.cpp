/*
 * Checks the gold rules with fixed draws in place of random ones, so each expected number can be
 * worked out by hand. The tap and depth tests call plain functions, while the coin test writes
 * configuration texts, loads them into the shared record and reads the results back.
 */
#include "BattleGold.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "DataContract1.pb.h"

TEST(BattleGold, ATapGivesAnEvenShareVariedAndCutToWhatRemains) {
  struct Case {
    const char* name;
    int total, shares;
    float spread, r;
    int sign, remaining, gold;
  };
  // The even share is 100 / 5 = 20, and half of a 0.2 spread moves it by a tenth, to 22 or 18.
  // With 4 gold over 5 shares the integer division already gives 0, before any variation.
  const Case cases[] = {
      {"even share", 100, 5, 0.2f, 0, 1, 100, 20},
      {"more", 100, 5, 0.2f, 0.5f, 1, 100, 22},
      {"less", 100, 5, 0.2f, 0.5f, -1, 100, 18},
      {"cut to what remains", 100, 5, 0.2f, 0.5f, 1, 7, 7},
      {"nothing remains", 100, 5, 0.2f, 0.5f, 1, 0, 0},
      {"too little for a share", 4, 5, 0.2f, 0.5f, 1, 4, 0},
      // A table without shares gives nothing instead of dividing by zero.
      {"no shares", 100, 0, 0.2f, 0.5f, 1, 100, 0},
      {"negative shares", 100, -3, 0.2f, 0.5f, 1, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(battlegold::tapGold(c.total, c.shares, c.spread, c.r, c.sign, c.remaining), c.gold) << c.name;
}

TEST(BattleGold, OnlyCampaignActivityAndTowerBattlesPay) {
  using namespace DataContract;
  EXPECT_TRUE(battlegold::battlePaysTaps(BT_NORMAL));
  EXPECT_TRUE(battlegold::battlePaysTaps(BT_ACTIVITY));
  EXPECT_TRUE(battlegold::battlePaysTaps(BT_QIBAOTOWER));
  EXPECT_FALSE(battlegold::battlePaysTaps(BT_PVP));
  EXPECT_FALSE(battlegold::battlePaysTaps(BT_RECORD));
  EXPECT_FALSE(battlegold::battlePaysTaps(BT_BOSS));
}

TEST(BattleGold, CoinCountAndHeightFromTheConfiguration) {
  coretest::CoreWorld w;
  w.setConfig({{battlegold::kCoinCount, "3;7"},
               {battlegold::kCoinHeight, "40;40"},
               {battlegold::kCoinScale, "0.5"},
               {battlegold::kBounceDecay, "0.6"}});
  DroppedGoldParams::load();
  const DroppedGoldParams& p = DroppedGoldParams::shared();
  EXPECT_EQ(p.countMin, 3);
  EXPECT_EQ(p.countRange, 4);
  EXPECT_FLOAT_EQ(p.coinScale, 0.5f);
  EXPECT_FLOAT_EQ(p.bounceDecay, 0.6f);
  // The draw picks 0 to range - 1 more coins.
  EXPECT_EQ(p.coinCount(0), 3);
  // 6 % 4 is 2, giving 3 + 2 = 5, and 7 % 4 is 3, giving 6, the most this setting can throw.
  EXPECT_EQ(p.coinCount(6), 5);
  EXPECT_EQ(p.coinCount(7), 6);
  // Without a range every draw gives the minimum.
  EXPECT_EQ(p.coinHeight(12345), 40);
  w.setConfig({{battlegold::kCoinCount, "4;4"}});
  // The record keeps its old numbers until load runs again, so each configuration change needs its
  // own call.
  DroppedGoldParams::load();
  EXPECT_EQ(DroppedGoldParams::shared().coinCount(99), 4);
  // The range becomes -3, which coinCount treats like no range at all.
  w.setConfig({{battlegold::kCoinCount, "5;2"}});  // a maximum below the minimum
  DroppedGoldParams::load();
  EXPECT_EQ(DroppedGoldParams::shared().coinCount(99), 5);
}

TEST(BattleGold, ACoinStandsInFrontOfTheRowsItIsBelow) {
  // Positions 4, 2 and 0 at heights 100, 150 and 200.
  const struct {
    float y;
    int z;
  } cases[] = {{90, 2022}, {100, 2022}, {120, 2012}, {150, 2012}, {199, 2002}, {200, 2002}, {201, 2000}};
  // A coin exactly level with a row counts as in front of it, so 100 gives 2022, and only a height
  // above all three rows, such as 201, falls to 2000.
  for (const auto& c : cases) EXPECT_EQ(battlegold::coinZorder(c.y, 100, 150, 200), c.z) << c.y;
}
