// The slot machine's rules: what the lever asks before a pull in each
// state of the turn, the cost of the next pull, the results a server reply
// may set (reels outside 0 to 3 ignored, symbols clamped), the state once
// the reels stopped, the spin timing read from the configuration, and the
// text of the lamp script's call.
#include "SlotMachineRules.h"

#include <gtest/gtest.h>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

namespace {

SlotNumbers numbers() {
  SlotNumbers n;
  n.prizesPerDay = 3;
  n.freePulls = 1;
  n.repullCost = 10;
  n.lockCost = 5;
  return n;
}

TEST(SlotPullTest, WhatTheLeverAsksBeforeAPull) {
  struct Case {
    const char* name;
    int locked;
    bool open;
    int pulls, draws;
    bool refused;
    int lockCost;
    bool repull;
  } cases[] = {
      {"first pull of the day", 0, false, 0, 0, false, 0, false},
      {"turn closed, prizes used up", 0, false, 0, 3, true, 0, false},
      {"turn closed, prizes used up, reels locked", 2, false, 0, 3, true, 10, false},
      {"open turn, free re-pull left", 0, true, 0, 3, false, 0, false},
      {"open turn, free re-pulls used", 0, true, 1, 0, false, 0, true},
      {"open turn, a lock, free re-pull left", 1, true, 0, 0, false, 5, false},
      {"open turn, a lock, free re-pulls used", 1, true, 1, 0, false, 5, true},
      {"closed turn, three locks", 3, false, 0, 2, false, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PullPlan plan = planPull(c.locked, c.open, c.pulls, c.draws, numbers());
    EXPECT_EQ(plan.refused, c.refused);
    if (c.refused) continue;
    EXPECT_EQ(plan.lockCost, c.lockCost);
    EXPECT_EQ(plan.repullStep, c.repull);
  }
}

TEST(SlotPullTest, NextPullCost) {
  EXPECT_EQ(nextPullCost(0, 0, numbers()), 0);
  EXPECT_EQ(nextPullCost(1, 0, numbers()), 10);
  EXPECT_EQ(nextPullCost(0, 2, numbers()), 10);
  EXPECT_EQ(nextPullCost(3, 3, numbers()), 25);
}

TEST(SlotResultsTest, ServerReelsOutsideTheMachineAreIgnoredAndSymbolsClamped) {
  DataContract::SShakeCoinMsg reply;
  for (auto [id, value] : {std::pair{0, 2}, {1, 9}, {2, -4}, {4, 1}, {-1, 3}, {3, 5}}) {
    DataContract::KeyValue* e = reply.add_shakedata();
    e->set_id(id);
    e->set_value(value);
  }
  std::array<int, kSlotReels> results{{kNoResult, kNoResult, kNoResult, kNoResult}};
  applyPullResults(reply.shakedata(), results);
  EXPECT_EQ(results, (std::array<int, kSlotReels>{{2, 5, 0, 5}}));

  DataContract::ShakeCoinStatus status;
  for (auto [reel, symbol, lock] : {std::tuple{3, 1u, 1u}, {7, 2u, 1u}, {0, 40u, 0u}, {1, 4u, 1u}, {2, 3u, 1u}}) {
    DataContract::KeyCountPair* e = status.add_resultstatus();
    e->set_objectid(reel);
    e->set_count(symbol);
    e->set_exdata(lock);
  }
  std::array<int, kSlotReels> saved{{kNoResult, kNoResult, kNoResult, kNoResult}};
  std::array<bool, kSlotReels> locks{};
  EXPECT_TRUE(applySavedResults(status.resultstatus(), saved, locks));
  // The first four entries only; reel 7 is none of the machine's.
  EXPECT_EQ(saved, (std::array<int, kSlotReels>{{5, 4, kNoResult, 1}}));
  EXPECT_EQ(locks, (std::array<bool, kSlotReels>{{false, true, false, true}}));
  DataContract::ShakeCoinStatus none;
  EXPECT_FALSE(applySavedResults(none.resultstatus(), saved, locks));
}

TEST(SlotResultsTest, FourEqualSymbolsEndInStateFour) {
  EXPECT_EQ(stoppedState({{2, 2, 2, 2}}), kSlotAllEqual);
  EXPECT_EQ(stoppedState({{0, 0, 1, 1}}), kSlotShown);
  EXPECT_EQ(stoppedState({{3, 3, 0, 0}}), kSlotShown);
}

TEST(SlotTimingTest, LoopTablesPerUnlockedReel) {
  const std::vector<LoopTime> base = parseLoopTimes("1:0.4;x:2;3:0.25;4");
  ASSERT_EQ(base.size(), 2u) << "malformed pairs are skipped";
  EXPECT_EQ(base[1].loop, 3);
  EXPECT_FLOAT_EQ(base[1].seconds, 0.25f);
  // The second unlocked reel with 2 extra loops: its entries are 3 and 5.
  const std::vector<LoopTime> second = reelLoopTimes(base, 1, 2);
  EXPECT_FLOAT_EQ(loopSeconds(second, 1), 0.4f);
  EXPECT_FLOAT_EQ(loopSeconds(second, 4), 0.25f);
  EXPECT_FLOAT_EQ(loopSeconds(second, 6), 1.0f) << "past the table";
  EXPECT_TRUE(parseLoopTimes("").empty());
  EXPECT_EQ(parseTickDelays("0.15;0.3;bad;0.45"), (std::vector<float>{0.15f, 0.3f, 0.45f}));
  EXPECT_TRUE(parseTickDelays("").empty()) << "no final-loop ticks";
}

TEST(SlotLampTest, TheScriptCallText) {
  EXPECT_EQ(lampCall(0, kSlotIdle, 0, 0, 0), "getLampState(0,0,0.000000,0.000000,0)");
  EXPECT_EQ(lampCall(17, kSlotStopping, 4, 2.5f, 31), "getLampState(17,1,4.000000,2.500000,31)");
}

}  // namespace
