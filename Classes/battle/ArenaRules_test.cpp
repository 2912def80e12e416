// The arena's rules: rank texts at the 5000 edge, the challenge rule table
// of a tap on a head and of the VS button, the opponents offered beyond
// the heads, the tap slop and map bounds, the storehouse's gather button and
// its count-up, the spirit-stone ranking's rows and reward icons, the result's
// rank marks and the battle-video link that only a decimal record id makes.
#include "ArenaRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using arena::HeadTap;

// Ranks are counted from 0 and shown from 1, so rank 0 reads No.1. Rank 5000 is the last one
// written out exactly, and 5001 is the first to collapse into the open-ended text.
TEST(ArenaRules, RankTextTurnsAt5000) {
  EXPECT_EQ(arena::rankText(0), "No.1");
  EXPECT_EQ(arena::rankText(5000), "No.5001");
  EXPECT_EQ(arena::rankText(5001), "5000+");
}

TEST(ArenaRules, ChallengeRuleTable) {
  // A smaller rank is a better place. `left` is the number of challenges remaining, and `mine` and
  // `theirs` are the two ranks compared.
  struct Case {
    const char* what;
    bool own;
    int left, mine, theirs;
    HeadTap expected;
  };
  // Asking to buy challenges takes three things at once: none left, a good enough rank of one's
  // own and a better-ranked target. Ranks 15 and 19 qualify and 25 does not, while target 17 seen
  // from rank 15 fails the last condition. The own head is decided first, even with challenges
  // left.
  const Case cases[] = {
      {"own head", true, 5, 3, 3, HeadTap::kOwnHead},
      {"ranked 15, none left, taps place 3", false, 0, 15, 2, HeadTap::kBuyChallenges},
      {"ranked 19, none left, taps a better one", false, 0, 19, 4, HeadTap::kBuyChallenges},
      {"ranked 25, none left: the preparation decides", false, 0, 25, 2, HeadTap::kPrepare},
      {"ranked 15, none left, taps a worse one", false, 0, 15, 17, HeadTap::kPrepare},
      {"ranked 15, challenges left", false, 1, 15, 2, HeadTap::kPrepare},
      {"negative count counts as none", false, -2, 5, 1, HeadTap::kBuyChallenges},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(arena::tapHead(c.own, c.left, c.mine, c.theirs), c.expected);
  }
  // The VS button looks at the remaining count alone, and a single challenge is enough.
  EXPECT_FALSE(arena::vsOpens(0));
  EXPECT_TRUE(arena::vsOpens(1));
}

// Rank 2 is big beside 40 and rank 3 is not, yet 6 beside 6 is big, so a match of the two numbers
// makes a head big outside the leading places too.
TEST(ArenaRules, HeadsAndFrames) {
  EXPECT_TRUE(arena::bigHead(2, 40));
  EXPECT_FALSE(arena::bigHead(3, 40));
  EXPECT_TRUE(arena::bigHead(6, 6));
  // The leading places keep their own frame whatever the flag says, as index 2 shows with the flag
  // set. Further down the flag picks the frame: index 5 takes picture 4 with it and picture 3
  // without.
  EXPECT_EQ(arena::headFrame(0, false), "FightRank/head_bg_0.png");
  EXPECT_EQ(arena::headFrame(2, true), "FightRank/head_bg_2.png");
  EXPECT_EQ(arena::headFrame(5, true), "FightRank/head_bg_4.png");
  EXPECT_EQ(arena::headFrame(5, false), "FightRank/head_bg_3.png");
}

TEST(ArenaRules, SevenEntriesGiveSevenHeadsAndNoOpponents) {
  DataContract::FriendListMsg reply;
  reply.set_error(DataContract::ERR_OK);
  // Each of the first seven entries has its index as its ranking.
  for (int i = 0; i < 7; ++i) reply.add_info()->mutable_heroinfo()->set_ranking(static_cast<uint32_t>(i));
  EXPECT_EQ(arena::headCount(reply.info_size()), 7);
  EXPECT_TRUE(arena::offeredOpponents(reply).empty());
  // Entries 7 to 12 get rankings 70 to 120. Ten of the thirteen become heads, so the offered ones
  // start at entry 10, whose ranking is 100.
  for (int i = 7; i < 13; ++i) reply.add_info()->mutable_heroinfo()->set_ranking(static_cast<uint32_t>(i * 10));
  EXPECT_EQ(arena::headCount(reply.info_size()), 10);
  const auto offered = arena::offeredOpponents(reply);
  // This must stop the test on a wrong size, because the next line reads the first element.
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].heroinfo().ranking(), 100u);
}

TEST(ArenaRules, TapSlopAndMapBounds) {
  // Both axes move by 14 here, about 19.8 in a straight line, and it still counts as a tap. The
  // slop is therefore measured on each axis separately, and 15 on either one ends it.
  EXPECT_TRUE(arena::isTap(engine::Point(100, 100), engine::Point(114, 86)));
  EXPECT_FALSE(arena::isTap(engine::Point(100, 100), engine::Point(115, 100)));
  EXPECT_FALSE(arena::isTap(engine::Point(100, 100), engine::Point(100, 85)));
  const engine::Size window(1136, 640);
  const engine::Point far = arena::clampMap(engine::Point(-5000, -5000), window, 1);
  EXPECT_FLOAT_EQ(far.x, 0);  // the map is as wide as the window
  // The lowest y is the window height less the map height, 640 - 2400 = -1760, where the far edge
  // of the map meets the edge of the window.
  EXPECT_FLOAT_EQ(far.y, 640 - 2400);
  // A positive offset would open a gap beside the map, so both axes are pulled back to 0.
  const engine::Point past = arena::clampMap(engine::Point(30, 30), window, 1);
  EXPECT_FLOAT_EQ(past.x, 0);
  EXPECT_FLOAT_EQ(past.y, 0);
}

TEST(ArenaRules, GatherButtonNeedsCapacityStonesAndTheOwnMark) {
  struct Case {
    int total, capacity;
    bool mark;
    bool shown, full;
    float fill;
  };
  // Half full gives 54 and full gives 94. A straight line through these would give 14.8 at 1 of
  // 100, so the expected 25 is a minimum that keeps a nearly empty store visible. The INT_MAX row
  // also catches arithmetic that multiplies the total in plain int, which would overflow.
  const Case cases[] = {
      {10, 0, true, false, false, 0},
      {0, 100, true, false, false, 0},
      {10, 100, false, false, false, 0},
      {100, 100, true, true, true, 94},
      {50, 100, true, true, false, 54},
      {1, 100, true, true, false, 25},
      // More than the capacity (a server's overfull store): drawn full, the
      // fill no taller than at capacity.
      {150, 100, true, true, true, 94},
      {INT_MAX, 100, true, true, true, 94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << "/" << c.capacity);
    const arena::GatherButton b = arena::gatherButton(c.total, c.capacity, c.mark);
    EXPECT_EQ(b.shown, c.shown);
    EXPECT_EQ(b.full, c.full);
    EXPECT_FLOAT_EQ(b.fillHeight, c.fill);
  }
}

// The storehouse's two unsigned 32-bit counters: read in their own width,
// summed wide, each held at the largest int, never negative.
TEST(ArenaRules, StorehouseCountersAreReadUnsignedAndHeldAtTheLargestInt) {
  struct Case {
    uint32_t unrob, rob;
    int unrobbable, total;
  };
  // The first pair of maxima would wrap to 4294967294 if added in 32 bits. 2147483646 + 1 reaches
  // INT_MAX exactly, while 2147483647 + 1 is the first sum that has to be held. A large robbable
  // part leaves the unrobbable count at 0.
  const Case cases[] = {
      {30, 20, 30, 50},
      {0, 0, 0, 0},
      {4294967295u, 4294967295u, INT_MAX, INT_MAX},
      {4294967295u, 0, INT_MAX, INT_MAX},
      {0, 4294967295u, 0, INT_MAX},
      {2147483647u, 1, INT_MAX, INT_MAX},
      {2147483646u, 1, 2147483646, INT_MAX},
      {2147483648u, 0, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unrob << " + " << c.rob);
    DataContract::PvPPointStorehouse store;
    store.set_unrobpoint(c.unrob);
    store.set_robpoint(c.rob);
    const arena::StorehouseCounts counts = arena::storehouseCounts(store);
    EXPECT_EQ(counts.unrobbable, c.unrobbable);
    EXPECT_EQ(counts.total, c.total);
  }
}

TEST(ArenaRules, GatherOf120CountsUpInStepsOf2) {
  // With 120 gathered and 1120 as the final balance, the count starts at 1120 - 120 = 1000. Sixty
  // steps of 2 make the last value collected 1118, because the tick that returns false ends the
  // loop before its value is stored.
  arena::StoneCountUp count = arena::startCountUp(120);
  std::vector<int> shown;
  int value = 0;
  while (arena::countUpTick(count, 1120, value)) shown.push_back(value);
  // An empty vector would make front() undefined, so a wrong size ends the test here.
  ASSERT_EQ(shown.size(), 60u);
  EXPECT_EQ(shown.front(), 1000);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 2) << i;
  // With nothing gathered the very first tick already reports the end.
  arena::StoneCountUp none = arena::startCountUp(0);
  EXPECT_FALSE(arena::countUpTick(none, 5, value));
}

TEST(ArenaRules, ProductionRestsBetweenTheTwoHours) {
  std::tm noon{};
  noon.tm_year = 126;
  noon.tm_mon = 5;
  noon.tm_mday = 3;
  noon.tm_hour = 12;
  // A negative value lets mktime work out daylight saving itself. The 0 left by the initialiser
  // would claim standard time and could move the stamp to 13 o'clock in a zone on summer time.
  noon.tm_isdst = -1;
  // mktime reads the fields as local time, so the stamp means noon in whatever zone the test runs.
  const std::int64_t t = static_cast<std::int64_t>(std::mktime(&noon));
  EXPECT_TRUE(arena::productionPaused(t, "11;13"));
  EXPECT_FALSE(arena::productionPaused(t, "12;13"));  // the start itself produces
  EXPECT_FALSE(arena::productionPaused(t, "13;14"));
  EXPECT_FALSE(arena::productionPaused(t, ""));
}

TEST(ArenaRules, RankingRowsAwardsAndIcons) {
  // The list is cut at 50 rows, and a shorter one keeps its length.
  EXPECT_EQ(arena::rankingRows(80), 50);
  EXPECT_EQ(arena::rankingRows(12), 12);
  // A range whose two ends are equal is written as one number.
  EXPECT_EQ(arena::awardRankText(1, 1), "1");
  EXPECT_EQ(arena::awardRankText(4, 10), "4 - 10");
  // 50000 is the first value to earn the effigy and 49999 falls to equipment. The flag overrides
  // the value, so even 7 gets the effigy with it.
  EXPECT_EQ(arena::rewardIcon(50000, false), arena::RewardIcon::kPetEffigy);
  EXPECT_EQ(arena::rewardIcon(7, true), arena::RewardIcon::kPetEffigy);
  EXPECT_EQ(arena::rewardIcon(49999, false), arena::RewardIcon::kEquipment);
  EXPECT_EQ(arena::rewardIcon(19999, false), arena::RewardIcon::kItem);
}

TEST(ArenaRules, ResultRankMarks) {
  // Picture marks are for the leading ranks only. The file number is the rank plus one, so rank 7
  // uses picture 8.
  EXPECT_FALSE(arena::rankMarkIsPicture(12));
  EXPECT_TRUE(arena::rankMarkIsPicture(7));
  EXPECT_EQ(arena::rankPicture(7), "FightRank/no.8.png");
  // Improvement means a strictly smaller rank, so an unchanged one, including -1 on both sides,
  // does not count.
  EXPECT_TRUE(arena::rankImproved(12, 7));
  EXPECT_FALSE(arena::rankImproved(7, 7));
  EXPECT_FALSE(arena::rankImproved(-1, -1));
}

TEST(ArenaRules, VideoLinkTakesOnlyADecimalRecordId) {
  struct Case {
    const char* text;
    bool link;
    const char* name;
    std::int64_t id;
  };
  // The name may be empty, but a second colon is refused. The largest signed 64-bit id passes and
  // the next number up fails instead of wrapping.
  const Case cases[] = {
      {"Duel:42", true, "Duel", 42},
      {"Duel", false, "", 0},                      // no ":"
      {"Duel:", false, "", 0},                     // no id
      {"Duel:-4", false, "", 0},                   // a sign
      {"Duel:0x2A", false, "", 0},                 // hex
      {"Duel:42abc", false, "", 0},                // trailing text
      {"Duel: 42", false, "", 0},                  // a space
      {"Duel:0", false, "", 0},                    // no record
      {"Duel:9223372036854775808", false, "", 0},  // past 64 bits signed
      {"Duel:9223372036854775807", true, "Duel", LLONG_MAX},
      {":7", true, "", 7},
      {"a:1:2", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string name = "unchanged";
    std::int64_t id = -1;
    EXPECT_EQ(arena::parseVideoLink(c.text, name, id), c.link);
    // Name and id are compared only for accepted links, so nothing is promised here about what a
    // refused text leaves in them.
    if (!c.link) continue;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(id, c.id);
  }
  EXPECT_EQ(arena::shareToken("Duel", 42), "%%{vDuel:42}");
}

}  // namespace
