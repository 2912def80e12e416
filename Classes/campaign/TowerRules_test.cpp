#include "TowerRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DataContract1.pb.h"

namespace {

using coretest::LoadRows;

DataContract::TowerData towerData(int current, int maxFloor) {
  DataContract::TowerData d;
  d.set_currentfloor(current);
  d.set_challangemaxfloor(maxFloor);
  d.set_challangefailnum(0);
  d.set_buffnumap(0);
  d.set_buffnumhp(0);
  return d;
}

// The drop text of the sweep's power: ranges of floors (1-based, the upper
// bound exclusive as written), each naming its power as the first pair's id.
TEST(TowerRules, APowerRangeCoversItsFloorsAndNothingElse) {
  const std::string ranges = "J1:11:1500,1;11:51:4000,1:9,9;51:101:9000,1";
  struct Case {
    const char* name;
    std::string text;
    int floor, power;
  } cases[] = {
      {"first floor", ranges, 0, 1500},
      {"last floor of the first range", ranges, 9, 1500},
      {"first floor of the next range", ranges, 10, 4000},
      {"top floor", ranges, 99, 9000},
      {"past the top", ranges, 100, 0},
      {"a range without a pair", "J1:50", 5, 0},
      {"no range holds the floor", "J1:5:100,1", 20, 0},
      {"shares of the hundred floors", "J0.5:0.9:700,1", 60, 700},
      {"no leading J", "1:11:1500,1", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tower::floorPower(c.text, c.floor), c.power) << c.name;
}

TEST(TowerRules, AFloorsDropsMergeByIdInTheOrderFirstSeenAndTheMoneyIsTheFirstEntry) {
  coretest::CoreWorld world;
  world.tables.stages = LoadRows<tables::StageTable>({
      {{0, "3000101"}, {11, "G1:0:2500"}, {12, "G20001:0:2"}, {13, "P30001:0:1"}, {14, "20001:0:3"}},
      {{0, "3000102"}, {12, "G20005:0:1"}},
  });
  const auto* stage = tables::FindRecord(*world.tables.stages, 3000101);
  ASSERT_NE(stage, nullptr);
  const tower::FloorDrops drops = tower::floorDrops(*stage);
  EXPECT_EQ(drops.prizeMoney, 2500);
  ASSERT_EQ(drops.drops.size(), 2u);
  EXPECT_EQ(drops.drops[0].objectId, 20001);
  EXPECT_EQ(drops.drops[0].count, 5) << "a leading digit is kept: 20001 twice adds up";
  EXPECT_EQ(drops.drops[1].objectId, 30001);

  const tower::FloorDrops noMoney = tower::floorDrops(*tables::FindRecord(*world.tables.stages, 3000102));
  EXPECT_EQ(noMoney.prizeMoney, -1);
  ASSERT_EQ(noMoney.drops.size(), 1u);
}

// The button after each tower-data reply, and the sweep chain's state.
TEST(TowerRules, TheButtonFollowsTheClimbThePowerAndTheSweepChain) {
  struct Case {
    const char* name;
    int current, maxFloor, power, required;
    bool sweeping;
    tower::ButtonState state;
  } cases[] = {
      {"top reached", 100, 100, 9999, 0, false, tower::kFinished},
      {"top reached while sweeping", 100, 100, 9999, 0, true, tower::kFinished},
      {"beaten floor, enough power", 3, 10, 500, 500, false, tower::kSweep},
      {"beaten floor, too little power", 3, 10, 499, 500, false, tower::kChallenge},
      {"the highest floor reached", 10, 10, 9999, 0, false, tower::kChallenge},
      {"sweep chain goes on", 4, 10, 500, 100, true, tower::kSweeping},
      {"sweep chain reaches the highest floor", 10, 10, 500, 100, true, tower::kChallenge},
      {"sweep chain out of power", 4, 10, 50, 100, true, tower::kChallenge},
      {"no floor offered: nothing to sweep", -1, 10, 500, 0, false, tower::kChallenge},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tower::buttonStateFor(towerData(c.current, c.maxFloor), c.power, c.required, c.sweeping), c.state)
        << c.name;
}

TEST(TowerRules, ABuffsDiamondPriceRepeatsTheLastEntryAndNeverAsksPartZero) {
  const std::string text = "15:30;0:10:20:40";
  struct Case {
    int bought;
    int diamonds;
  } cases[] = {{0, 10}, {1, 20}, {2, 40}, {3, 40}, {50, 40}};
  for (const Case& c : cases) {
    const tower::BuffCost cost = tower::buffCost(text, c.bought);
    EXPECT_EQ(cost.itemId, 15);
    EXPECT_EQ(cost.itemCount, 30);
    EXPECT_EQ(cost.diamonds, c.diamonds) << c.bought << " bought";
  }
  EXPECT_EQ(tower::buffCost("15:30;0", 0).diamonds, -1) << "only part 0: no price";
  EXPECT_EQ(tower::buffCost("15:30", 0).diamonds, -1);
  const tower::BuffCost empty = tower::buffCost("", 0);
  EXPECT_EQ(empty.itemId, -1);
  EXPECT_EQ(empty.itemCount, -1);
}

TEST(TowerRules, BattlePowerAddsHeroAndPetsTruncatingEachStep) {
  DataContract::UserInfo user;
  auto power = [](DataContract::CreatureBaseInfo* c, float v) {
    auto* a = c->add_attributes();
    a->set_key(DataContract::Power);
    a->set_value(v);
  };
  power(user.mutable_heroinfo(), 100.9f);
  power(user.add_petinfo(), 10.6f);
  power(user.add_petinfo(), 10.6f);
  EXPECT_EQ(tower::battlePower(user), 120) << "100 + 10.6 -> 110, + 10.6 -> 120";
  user.add_petinfo();  // no Power: counts -1
  EXPECT_EQ(tower::battlePower(user), 119);
}

TEST(TowerRules, TheRoadScrollsToItsTopPastFloor95OrPast96AfterASweep) {
  EXPECT_FALSE(tower::roadShowsTop(95, false));
  EXPECT_TRUE(tower::roadShowsTop(96, false));
  EXPECT_FALSE(tower::roadShowsTop(96, true));
  EXPECT_TRUE(tower::roadShowsTop(97, true));
}

// The tower record's int32 counters at their extremes, as the screen shows
// them: counts never below 0, the floor number within the climb, the buff
// bonus within an int, the road row within the road; nothing overflows.
TEST(TowerRules, ExtremeCountersAreHeldWhereTheScreenShowsThem) {
  struct Case {
    int value;
    int shown, floorNumber, hpPercent, roadRow;
  } cases[] = {
      // value: count, floor number (value + 1), 5 % per buff, row of the floor
      {0, 0, 1, 0, 99},
      {7, 7, 8, 35, 92},
      {99, 99, 100, 495, 0},
      {100, 100, 101, 500, 0},
      {-1, 0, 0, 0, 99},
      {-2, 0, 0, 0, 99},
      {INT_MAX, INT_MAX, 101, INT_MAX, 0},
      {INT_MIN, 0, 0, 0, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(tower::shownCount(c.value), c.shown);
    EXPECT_EQ(tower::shownFloorNumber(c.value), c.floorNumber);
    EXPECT_EQ(tower::buffPercent(5, c.value), c.hpPercent);
    EXPECT_EQ(tower::roadRowHeld(c.value), c.roadRow);
  }
  // The row after a sweep, one floor down, from the lowest floor.
  EXPECT_EQ(tower::roadRowHeld(static_cast<long long>(INT_MIN) - 1), 99);
  // A negative bonus per buff (a package value) keeps its sign, held too.
  EXPECT_EQ(tower::buffPercent(-5, INT_MAX), INT_MIN);
  EXPECT_EQ(tower::buffPercent(-5, 2), -10);
  // The buff price past the end of the list, for any count bought.
  EXPECT_EQ(tower::buffCost("15:5;0:30:60:90", INT_MAX).diamonds, 90);
  EXPECT_EQ(tower::buffCost("15:5;0:30:60:90", INT_MIN).diamonds, 30);
  // No floor power past the top or below the ground.
  EXPECT_EQ(tower::floorPower("J1:101:100,1", INT_MAX), 0);
  EXPECT_EQ(tower::floorPower("J1:101:100,1", INT_MIN), 0);
}

}  // namespace
