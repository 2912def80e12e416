/*
 * Pins the results of the config text parsers, the random splits, the clock helpers, the world
 * boss rotation, the team skills and the count-down timer. Pure functions are fed literals and
 * compared directly. Those that read tables, the server clock or the player need a CoreWorld
 * first: it installs empty holders, and the test then sets the clock or loads rows before calling.
 * TeamSkillTest also builds the skill indexes in its set-up, so its tests start from ready
 * lookups.
 */
#include "ConfigTexts.h"

#include <gtest/gtest.h>

#include <numeric>

#include "CoreTestSupport.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;

TEST(ConfigTexts, Positions) {
  // A closing ";" counts as a third piece, so "120;45;" falls back to (0, 0). With two pieces, an
  // empty or non-numeric one reads as 0 and the other is kept.
  const std::tuple<const char*, float, float> cases[] = {
      {"120;45", 120, 45}, {"120;45;", 0, 0}, {"120", 0, 0}, {"", 0, 0}, {";7.5", 0, 7.5f}, {"-3e1;x", -30, 0},
  };
  for (const auto& [text, x, y] : cases) {
    engine::Point p = parsePosition(text);
    EXPECT_EQ(p.x, x) << text;
    EXPECT_EQ(p.y, y) << text;
  }
  EXPECT_EQ(parsePosition(nullptr).x, 0);
}

TEST(ConfigTexts, PrizeTextsMergeByObject) {
  auto prize = [](std::vector<ObjectData> list, const std::string& text) {
    GetPrizeFromConfig(list, text);
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& o : list) out.emplace_back(o.objectId, o.count);
    return out;
  };
  using V = std::vector<std::pair<int64_t, int64_t>>;
  // G1 and P1 both name object 1, so 500 + 300 = 800; a bare "20001" counts as one.
  EXPECT_EQ(prize({}, "G1:0:500;P1:0:300;20001"), (V{{20001, 1}, {1, 800}}));
  EXPECT_EQ(prize({{5, 2}}, "L5:0:3;-1:0:9"), (V{{5, 5}}));     // earlier entries merge; id -1 dropped
  EXPECT_EQ(prize({{5, 2}, {7, 1}}, ""), (V{{5, 2}, {7, 1}}));  // empty text: untouched
  // The second entry "::6" takes id 3 over from the first, giving 4 + 6 = 10.
  EXPECT_EQ(prize({}, "3:0:4;::6"), (V{{3, 10}}));              // empty fields keep the values before
}

TEST(ConfigTexts, RankedRewards) {
  std::vector<RankingObjectData> list(3);
  // With a total of 10, "0.5:0.8" becomes ranks 5 to 8, while the whole numbers "1:2" give rank 1
  // alone. The empty piece between ";;" adds no entry.
  GetDropOrFromPercent(list, "J1:2:20001,1;0.5:0.8:1,100;;30:99", 10);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].from, 1);
  EXPECT_EQ(list[0].to, 1);
  ASSERT_EQ(list[0].objects.size(), 1u);
  EXPECT_EQ(list[0].objects[0].objectId, 20001);
  EXPECT_EQ(list[1].from, 5);
  EXPECT_EQ(list[1].to, 8);
  EXPECT_EQ(list[1].objects[0].count, 100);
  EXPECT_EQ(list[2].from, 10);  // at most the total
  EXPECT_EQ(list[2].to, 10);
  // Without the leading J the text yields nothing, and the three earlier entries are still
  // cleared.
  GetDropOrFromPercent(list, "1:2:3,4", 10);
  EXPECT_TRUE(list.empty());
}

TEST(ConfigTexts, RandomParts) {
  // A fixed seed makes the draws repeat from run to run.
  srand48(7);
  for (int total : {1, 2, 10, 1000}) {
    std::vector<int> v = GenRandamValue(total, 5);
    ASSERT_FALSE(v.empty());
    EXPECT_LE(v.size(), 5u);
    // The parts may sum to less than the total, so only the upper bound is checked.
    EXPECT_LE(std::accumulate(v.begin(), v.end(), 0), total);
    for (int x : v) EXPECT_GE(x, 1);
  }
  EXPECT_TRUE(GenRandamValue(0, 5).empty());
  EXPECT_TRUE(GenRandamValue(-4, 5).empty());
  EXPECT_EQ(GenRandamValue(1, 5), std::vector<int>{1});

  std::vector<float> f = GenRandamFloatValue(0.005f, 3);  // nothing to draw: 0.1 each
  // A count of 3 gives four values here; the float version may return one more than asked.
  EXPECT_EQ(f, (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f}));
  f = GenRandamFloatValue(50, 4);
  EXPECT_LE(f.size(), 5u);
  EXPECT_GE(f.size(), 4u);
}

TEST(ConfigTexts, DatesAndTimes) {
  struct tm t = {};
  EXPECT_TRUE(ConvertStrToTm("2013/7/1 8:00:00", t));
  EXPECT_EQ(t.tm_year, 113);
  EXPECT_EQ(t.tm_mon, 6);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 8);
  for (const char* bad : {"2013-7-1 8:00:00", "2013/7/1  8:00:00", "2013/7/1", "2013/7/1 8:00", "2013/7/x 8:00:00", ""})
    EXPECT_FALSE(ConvertStrToTm(bad, t)) << bad;

  CoreWorld w;
  time_t base = 0;
  // The arguments use struct tm units, so this is 1 July 2013, 15:00. The parsed times below must
  // take the date from it but not the hour.
  ASSERT_TRUE(makeTime_t(base, 113, 6, 1, 15, 0, 0));
  w.state.serverTime = base;
  struct tm today = {};
  EXPECT_TRUE(ConvertStrToTodayTm("20:30", today));
  EXPECT_EQ(today.tm_hour, 20);
  EXPECT_EQ(today.tm_min, 30);
  EXPECT_EQ(today.tm_sec, 0);
  EXPECT_EQ(today.tm_mday, 1);
  EXPECT_EQ(today.tm_mon, 6);
  // -1 leaves it to mktime to work out daylight saving for that date.
  EXPECT_EQ(today.tm_isdst, -1);
  EXPECT_TRUE(ConvertStrToTodayTm("20:30:15", today));
  EXPECT_EQ(today.tm_sec, 15);
  EXPECT_FALSE(ConvertStrToTodayTm("20", today));
  EXPECT_FALSE(ConvertStrToTodayTm("1:2:3:4", today));
}

TEST(ConfigTexts, MakeTimeReportsFailureInsteadOfThrowing) {
  time_t out = 12345;
  EXPECT_EQ(makeTime_t(out, 2147483647, 2147483647, 1, 0, 0, 0), 0);  // the year overflows
  EXPECT_EQ(out, 12345);
  EXPECT_NE(makeTime_t(out, 112, 0, 1, 0, 0, 0), 0);
}

TEST(ConfigTexts, WorldBossOfTheDay) {
  CoreWorld w;
  EXPECT_EQ(GetTodayWorldBossId(), -1);
  w.tables.worldBosses = LoadRows<tables::WorldBossTable>({{{0, "7"}}, {{0, "3"}}});
  time_t day0 = 0;
  ASSERT_TRUE(makeTime_t(day0, 112, 0, 1, 0, 0, 0));
  // Two rows alternate by day: 0 and 2 give 3, 1 gives 7. A clock set before the start date still
  // gets a row.
  const std::pair<int, int> cases[] = {{0, 3}, {1, 7}, {2, 3}, {-2, 7}};  // day from 1 Jan 2012 -> id
  for (const auto& [day, id] : cases) {
    // One hour past midnight keeps the clock off the day boundary.
    w.state.serverTime = day0 + day * 86400LL + 3600;
    EXPECT_EQ(GetTodayWorldBossId(), id) << day;
  }
}

// Four pets in groups 3, 4 and 5, with 50003 and 50013 sharing group 3. Skill 1 needs groups 3 and
// 4, skill 2 needs 5, skill 3 needs 3.
class TeamSkillTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto pet = [](int id, int group) { return Row{{0, std::to_string(id)}, {6, std::to_string(group)}}; };
    w.tables.pets = LoadRows<tables::PetTable>({pet(50003, 3), pet(50004, 4), pet(50005, 5), pet(50013, 3)});
    auto skill = [](int id, std::vector<int> groups) {
      Row r{{0, std::to_string(id)}};
      // All twelve group columns start at -1, the mark of an unused one; skill(1, {3, 4}) then
      // overwrites columns 3 and 4.
      for (int g = 0; g < 12; ++g) r[3 + g] = "-1";
      for (size_t g = 0; g < groups.size(); ++g) r[3 + static_cast<int>(g)] = std::to_string(groups[g]);
      return r;
    };
    w.tables.teamSkills = LoadRows<tables::TeamSkillTable>({skill(1, {3, 4}), skill(2, {5}), skill(3, {3})});
    // Must follow both table loads, since the indexes are built from their rows.
    loadPetTeamSkill();
  }
  CoreWorld w;
};

TEST_F(TeamSkillTest, IndexesAndActiveSkills) {
  EXPECT_EQ(w.state.groupFirstPet.at(3), 50003);
  // 50013 is not the first pet of group 3, yet it finds the same skills through the group.
  EXPECT_EQ(getTeamSkillsFromPetId(50013), (std::vector<int>{1, 3}));
  EXPECT_TRUE(getTeamSkillsFromPetId(99999).empty());
  EXPECT_EQ(calculateActiveComposition({3, 4}, {}), (std::vector<int>{1, 3}));
  // The arguments are group ids, not pet ids. Group 3 makes skill 1 a candidate and the second
  // list supplies the missing group 4.
  EXPECT_EQ(calculateActiveComposition({3}, {4}), (std::vector<int>{1, 3}));
  EXPECT_EQ(calculateActiveComposition({3}, {5}), (std::vector<int>{3}));  // only the lineup picks candidates
  EXPECT_TRUE(calculateActiveComposition({4}, {}).empty());
}

TEST_F(TeamSkillTest, PlayerLineupAndCompanions) {
  auto lineup = [&](uint64_t id, int type) {
    auto* p = w.play.m_userInfo.add_petinfo();
    p->set_id(id);
    p->set_typeid_(static_cast<uint32_t>(type));
  };
  lineup(11, 50005);
  lineup(12, 50003);
  w.addPet(13, 50004);
  w.play.m_userInfo.add_companion(13);
  w.play.m_userInfo.add_companion(0);
  // Lineup groups 5 and 3 satisfy skills 2 and 3; skill 1 also needs group 4, which comes from
  // companion 13. The companion id 0 adds nothing.
  EXPECT_EQ(calculateActiveComposition(), (std::vector<int>{1, 2, 3}));
  // Companion 13 helps skill 1 but is left out, because the set holds lineup pets only.
  EXPECT_EQ(w.state.teamSkillPets, (std::set<uint64_t>{11, 12}));
}

TEST(ConfigTexts, Timer) {
  CGameTimer t;
  t.BeginTime(1000, 60);
  EXPECT_TRUE(t.IsBeginTime());
  EXPECT_EQ(t.GetRemainTime(1000), 60);
  // 1000 + 60 - 1061 = -1: an overdue timer is not clamped to 0.
  EXPECT_EQ(t.GetRemainTime(1061), -1);
  t.EndTime();
  EXPECT_FALSE(t.IsBeginTime());

  CGameTimer c;
  EXPECT_FALSE(c.ContinualTimer(5));  // not started
  c.BeginTime(100, 10);
  // Firing at 110 restarts the count there, so the next hit is at 120.
  const std::pair<int, bool> steps[] = {{105, false}, {109, false}, {110, true},
                                        {115, false}, {119, false}, {120, true}};
  for (const auto& [now, fires] : steps) EXPECT_EQ(c.ContinualTimer(now), fires) << now;
  EXPECT_EQ(c.GetRemainTime(0), 10);  // from the last time seen
}

}  // namespace
