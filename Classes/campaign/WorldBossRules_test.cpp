/*
 * Checks the world boss rules with literal texts and numbers, without a scene or a table. Two
 * tests loop over case tables and print the failing case; the others assert single values, mostly
 * at a limit: one entry past the list, 99999 against 100000, a cap just reached.
 */
#include "WorldBossRules.h"

#include <gtest/gtest.h>

namespace {

using namespace worldboss;

TEST(WorldBossRules, LevelAndStageOfALevelIndexAndMinusOneBeyondTheList) {
  const std::string ids = "30:900001;40:900002";
  EXPECT_EQ(bossLevel(ids, 0), 30);
  EXPECT_EQ(bossStageId(ids, 1), 900002);
  // The text has entries 0 and 1, so 2 is the first index beyond it.
  EXPECT_EQ(bossLevel(ids, 2), -1);
  EXPECT_EQ(bossStageId(ids, 2), -1);
  EXPECT_EQ(bossLevel(ids, -1), -1);
  EXPECT_EQ(bossLevel("", 0), -1);
  EXPECT_EQ(bossStageId("30", 0), -1) << "an entry without its stage";
}

TEST(WorldBossRules, TheFightPriceRepeatsTheLastEntry) {
  struct Case {
    const char* text;
    int fights, gold, diamonds;
  } cases[] = {
      {"X1000:10;2000:20;5000:50", 0, 1000, 10},
      {"X1000:10;2000:20;5000:50", 2, 5000, 50},
      {"X1000:10;2000:20;5000:50", 9, 5000, 50},
      {"X1000", 0, 1000, -1},  // no diamond part
      {"1000:10", 0, -1, -1},  // no leading X
      {"X", 0, -1, -1},        // no entry
      {"", 0, -1, -1},
  };
  // Each text is read for both kinds, so a missing diamond part shows beside a gold price that
  // still reads.
  for (const Case& c : cases) {
    EXPECT_EQ(fightPrice(c.text, c.fights, 0), c.gold) << c.text << " after " << c.fights;
    EXPECT_EQ(fightPrice(c.text, c.fights, 1), c.diamonds) << c.text << " after " << c.fights;
  }
}

// The screen's sub-layer by the clock, the boss's hit points and whether
// the player comes back from a boss fight.
TEST(WorldBossRules, TheSubLayerFollowsTheWindowTheHitPointsAndTheFight) {
  const int64_t end = 5000;
  struct Case {
    const char* name;
    int64_t now;
    uint32_t hp;
    bool fought;
    SubLayer layer;
  } cases[] = {
      {"before or in the window", 1000, 50, false, kPrepare},
      {"back from a fight", 4000, 50, true, kMain},
      {"boss dead", 4000, 0, false, kFinish},
      {"boss dead after a fight", 4000, 0, true, kFinish},
      {"exactly at the end", end, 50, true, kFinish},
      {"after the end", end + 1, 50, false, kFinish},
  };
  for (const Case& c : cases) EXPECT_EQ(openingSubLayer(c.now, end, c.hp, c.fought), c.layer) << c.name;
}

TEST(WorldBossRules, DamagesAbove99999ShowInTenThousands) {
  EXPECT_EQ(damageText(99999, "w"), "99999");
  EXPECT_EQ(damageText(100000, "w"), "10w");
  // 129999 / 10000 is cut to 12; rounding would show 13.
  EXPECT_EQ(damageText(129999, "w"), "12w");
  EXPECT_EQ(damageText(0, "w"), "0");
  // 250 x 100 / 1000.
  EXPECT_DOUBLE_EQ(damagePercent(250, 1000), 25.0);
  EXPECT_DOUBLE_EQ(damagePercent(250, 0), 0.0) << "a boss without hit points";
}

TEST(WorldBossRules, AnAutomaticFightsAwardIsCappedAndAZeroUnitGivesNothing) {
  const AwardRule rule = awardRule("1000;0;5;40");
  ASSERT_TRUE(rule.valid);
  // 999 holds no whole unit of 1000.
  EXPECT_EQ(fightAward(rule, 999), 0);
  EXPECT_EQ(fightAward(rule, 3500), 15);
  // 90 units x 5 would be 450, which the cap cuts to 40.
  EXPECT_EQ(fightAward(rule, 90000), 40) << "capped at e3";
  EXPECT_EQ(dayAward(rule, 90000), 450) << "the day's award has no cap";
  EXPECT_FALSE(awardRule("1000;0;5").valid);
  // With three entries the rule keeps its zero defaults and stays invalid, so the 5000 damage
  // earns nothing although e0 and e2 are given.
  EXPECT_EQ(fightAward(awardRule("1000;0;5"), 5000), 0);
  const AwardRule zero = awardRule("0;0;5;40");
  EXPECT_EQ(fightAward(zero, 5000), 0);
  EXPECT_EQ(dayAward(zero, 5000), 0);
}

TEST(WorldBossRules, EncouragementsStopAtTheCapAndAddTheirBonus) {
  EXPECT_TRUE(canEncourage(4, 5));
  EXPECT_FALSE(canEncourage(5, 5));
  EXPECT_FALSE(canEncourage(0, 0)) << "a cap of 0 allows none";
  // 3 x 10 + 2 x 20.
  EXPECT_EQ(damageBonus(3, 2), 70);
  // 600 seconds of a window of 30 x 60 = 1800 have passed.
  EXPECT_EQ(windowSecondsLeft(1000, 1600, 30), 1200);
}

}  // namespace
