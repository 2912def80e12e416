// The achievement rules: the order of the progress cache, the reached test
// for progress past the goal, the one-line banner text and what a claimed
// award hands over.
#include "AchievementRules.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"

namespace {

using acttest::achievementRow;
using acttest::trace;
using acttest::traceList;

// Reduces items to their ids so that a failed check shows the order directly.
std::vector<uint32_t> ids(const std::vector<DataContract::AchTraceItem>& items) {
  std::vector<uint32_t> out;
  for (const auto& item : items) out.push_back(item.achid());
  return out;
}

// The cases cover progress below, at and past the goal, a reward already taken, and 0/0, which
// counts as reached because the test is greater or equal.
TEST(AchievementRules, ReachedCountsProgressAtOrPastTheGoal) {
  const struct {
    uint32_t rate, reach;
    bool taken, reached, claimable;
  } cases[] = {
      {2, 3, false, false, false}, {3, 3, false, true, true}, {5, 3, false, true, true},
      {3, 3, true, true, false},   {0, 0, false, true, true},
  };
  for (const auto& c : cases) {
    const auto item = trace(1, c.rate, c.reach, c.taken);
    EXPECT_EQ(ach::isReached(item), c.reached) << c.rate << "/" << c.reach;
    EXPECT_EQ(ach::isClaimable(item), c.claimable) << c.rate << "/" << c.reach << " taken " << c.taken;
  }
}

// The reply mixes groups and types on purpose, so the expected order can only come from the
// sorting.
TEST(AchievementRules, CacheHoldsReachedThenOpenThenClaimedAndDropsClaimedItemAwards) {
  auto table = acttest::LoadRows<tables::AchievementTable>({
      achievementRow(1, 2, 5),
      achievementRow(2, 2, 5),
      achievementRow(3, 2, 5),
      achievementRow(4, 2, 5),
      achievementRow(11, 1, 5),
      achievementRow(12, 1, 5),
      achievementRow(13, 1, 5),
      achievementRow(50, 5, 5),
  });
  const auto list = traceList({
      trace(11, 5, 5, true),  // claimed, type 1: stays, last
      trace(1, 1, 5),         // open
      trace(2, 5, 5, true),   // claimed, type 2: dropped
      trace(12, 2, 5),        // open
      trace(3, 6, 5),         // past the goal: reached
      trace(99, 5, 5),        // no row: left out
      trace(13, 5, 5),        // reached
      trace(4, 5, 5),         // reached
      trace(50, 1, 5),        // another type is kept too
  });
  const ach::AchCache cache = ach::sortAchievements(list, table.get());
  // Types 1, 2 and 5 remain; item 99 has no row and so adds no type of its own.
  ASSERT_EQ(cache.size(), 3u);
  // 3 and 4 are reached and keep their reply order, the open 1 follows although it came earlier,
  // and the claimed 2 is gone.
  EXPECT_EQ(ids(cache.at(2)), (std::vector<uint32_t>{3, 4, 1}));
  EXPECT_EQ(ids(cache.at(1)), (std::vector<uint32_t>{13, 12, 11}));
  EXPECT_EQ(ids(cache.at(5)), (std::vector<uint32_t>{50}));
  EXPECT_TRUE(ach::sortAchievements(list, nullptr).empty()) << "no table: nothing can be shown";
}

TEST(AchievementRules, BannerTextIsOneLineCutOnACharacterBoundary) {
  std::string longText;
  // Every 50th round adds a line break instead of a letter, which leaves 196 letters, more than
  // the limit of 127.
  for (int i = 0; i < 200; ++i) longText += (i % 50 == 49) ? "\r\n" : "a";
  const std::string line = ach::oneLine(longText);
  EXPECT_EQ(line.size(), 127u);
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);

  // Three-byte characters: 127 bytes would end inside the 43rd.
  std::string wide;
  // 60 characters make 180 bytes; the cut keeps 42 whole ones, 42 * 3 = 126.
  for (int i = 0; i < 60; ++i) wide += "\xE6\x88\x90";
  EXPECT_EQ(ach::oneLine(wide).size(), 126u);
  // Byte 3 is the last byte of the wide character, so the cut moves back to byte 1 and only the
  // letter stays.
  EXPECT_EQ(ach::oneLine("a\xE6\x88\x90", 3), "a") << "a cut inside the only wide character";
  EXPECT_EQ(ach::oneLine("short\n"), "short");
}

TEST(AchievementRules, AClaimHandsOverEveryFilledSlotAndNoEmptyOne) {
  auto table = acttest::LoadRows<tables::AchievementTable>(
      {achievementRow(1, 2, 5, {{1, 500}, {-1, 0}, {12, 10}, {50003, 1}, {12, 4}})});
  const tables::AchievementTableRecord& row = *tables::FindRecord(*table, 1);
  const std::vector<ach::Grant> grants = ach::awardGrants(row);
  // Five slots give four grants: the empty one leaves no gap, which is why the pet is found at
  // index 2.
  ASSERT_EQ(grants.size(), 4u);
  EXPECT_EQ(grants[0].objectId, 1);
  EXPECT_EQ(grants[0].count, 500);
  EXPECT_FALSE(grants[0].pet);
  EXPECT_EQ(grants[2].objectId, 50003);
  EXPECT_TRUE(grants[2].pet);
  // Two slots of object 12 stay separate, 10 and 4, and are not added up to 14.
  EXPECT_EQ(ach::achievementPoints(row), (std::vector<int>{10, 4}));
}

}  // namespace
