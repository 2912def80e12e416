/*
 * Checks which CSV column each tested field comes from, then whether the demo files agree with one
 * another. The column tests build a row in memory in which cell c holds 1000 + c unless the
 * override list replaces it, so an expected 1017 means column 17. Numbered takes the count of
 * columns, which puts the last cell one lower: Numbered(40) ends at column 39. The demo test loads
 * the real tables and follows ids from one to another, and the last test feeds malformed input to
 * the same eight tables.
 */
#include "ActivityTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CampaignTables.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "TableTestUtil.h"

namespace tables {
namespace {

using test::DemoFiles;
using test::DemoObjects;
using test::ExpectMalformedReported;
using test::LoadRows;
using test::Numbered;
using test::RecordOf;
using test::Row;

// Runs one set of expectations over two tables, one from a clean row and one with text in the
// unread columns. The row's Id is 1000 because column 0 is not overridden.
TEST(ActivityTables, AchievementColumns) {
  // Columns 5 to 16 are not read: whatever they hold, the record is the same.
  Row row = Numbered(40, {{1, "初出茅庐"}, {20, "12"}, {21, "30"}});
  Row junk = row;
  for (int c = 5; c <= 16; ++c) junk[c] = "junk " + std::to_string(c);
  auto plain = LoadRows<AchievementTable>({row});
  auto noisy = LoadRows<AchievementTable>({junk});
  // A field wrongly taken from columns 5 to 16 would pass or fail differently for the second
  // table, since its cells there no longer hold their numbers.
  for (const auto* t : {plain.get(), noisy.get()}) {
    const auto& r = RecordOf(*t, 1000);
    EXPECT_EQ(r.achName, "初出茅庐");
    EXPECT_EQ(r.groupId, 1002);
    EXPECT_EQ(r.groupHead, 1003);
    EXPECT_EQ(r.nextAchId, 1004);
    EXPECT_EQ(r.reachNum, 1017);
    EXPECT_EQ(r.achType, 1018);
    EXPECT_EQ(r.AwardAcquireType, 1019);
    // Rewards are Id and num pairs from column 20: slot k reads 20 + 2k and 21 + 2k. Slot 7
    // therefore takes 34 and 35, and describe follows at 36.
    EXPECT_EQ(r.RewardItem[0].Id, 12);
    EXPECT_EQ(r.RewardItem[0].num, 30);
    EXPECT_EQ(r.RewardItem[1].Id, 1022);
    EXPECT_EQ(r.RewardItem[7].Id, 1034);
    EXPECT_EQ(r.RewardItem[7].num, 1035);
    EXPECT_EQ(r.describe, "1036");
    EXPECT_EQ(r.achIcon, "1037");
    EXPECT_EQ(r.delayEffect, 1038);
    EXPECT_EQ(r.prizeQuality, 1039);
  }
}

// The walk lists the start id, follows nextAchId and stops before an id it has already listed.
// From 10 it gives 10, 11, 12 and drops the 10 that row 12 points to; without that stop a looping
// file would keep it running forever. A next id of -1 ends the chain, so 20 stands alone.
TEST(ActivityTables, AchievementChainWalkStopsOnACycle) {
  auto t = LoadRows<AchievementTable>({
      {{0, "10"}, {4, "11"}},
      {{0, "11"}, {4, "12"}},
      {{0, "12"}, {4, "10"}},  // a faulty file points back to the start
      {{0, "20"}, {4, "-1"}},
  });
  EXPECT_EQ(WalkChain(*t, 10, &AchievementTableRecord::nextAchId), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(WalkChain(*t, 20, &AchievementTableRecord::nextAchId), (std::vector<int>{20}));
}

// Column 0 is overridden, so the record is looked up under 1009 and not 1000. Days must come back
// as the whole list text, not split at the semicolons.
TEST(ActivityTables, ActivityColumns) {
  // 71 columns: three sets of eight param/remark pairs from 11, 27 and 43,
  // then four awards of three cells from 59; the last remark is column 70.
  auto t = LoadRows<ActivityTable>({Numbered(71, {{0, "1009"}, {2, "探索"}, {7, "1;3;5"}})});
  const auto& r = RecordOf(*t, 1009);
  EXPECT_EQ(r.ActiveRemark, "1001");
  EXPECT_EQ(r.Name, "探索");
  EXPECT_EQ(r.IconPath, "1003");
  EXPECT_EQ(r.DescriptionID, 1004);
  EXPECT_EQ(r.HintBoxID, 1005);
  EXPECT_EQ(r.ItemsId, "1006");
  EXPECT_EQ(r.Days, "1;3;5");
  EXPECT_EQ(r.OpenTimeHour, 1008);
  // This 1009 is column 9 and equals the record's Id by coincidence.
  EXPECT_EQ(r.DurationSec, 1009);
  EXPECT_EQ(r.DungeonID, 1010);
  // Within a set that starts at column s, pair k has its param at s + 2k and its remark one
  // further. Pair 7 of the first set is 25 and 26, so the next set can begin at 27.
  EXPECT_EQ(r.ActiveData[0].param, "1011");
  EXPECT_EQ(r.ActiveData[0].remark, "1012");
  EXPECT_EQ(r.ActiveData[7].param, "1025");
  EXPECT_EQ(r.ActiveData[7].remark, "1026");
  EXPECT_EQ(r.ActiveDataF[0].param, "1027");
  EXPECT_EQ(r.ActiveDataF[7].param, "1041");
  EXPECT_EQ(r.ActiveDataF[7].remark, "1042");
  EXPECT_EQ(r.ActiveDataS[0].param, "1043");
  EXPECT_EQ(r.ActiveDataS[7].remark, "1058");
  // Award k starts at 59 + 3k: award 3 takes 68, 69 and 70, which is the end of the row.
  EXPECT_EQ(r.Awards[0].Award, "1059");
  EXPECT_EQ(r.Awards[0].title, "1060");
  EXPECT_EQ(r.Awards[0].remark, "1061");
  EXPECT_EQ(r.Awards[3].Award, "1068");
  EXPECT_EQ(r.Awards[3].remark, "1070");
}

// Covers the two forms a real number may take in a cell, plain "0.25" and exponent "1.5e-1", and
// an empty cell, which must read as zero.
TEST(ActivityTables, TaskColumnsAndRealCells) {
  // Column 15 is not read; the task icon is column 16.
  auto t = LoadRows<TaskTable>({Numbered(17, {{1, "每日挑战"}, {3, "0.25"}, {4, ""}, {9, "1.5e-1"}, {15, "x"}})});
  const auto& r = RecordOf(*t, 1000);
  EXPECT_EQ(r.Name, "每日挑战");
  EXPECT_EQ(r.Describe, "1002");
  EXPECT_FLOAT_EQ(r.RollingRatio, 0.25f);
  EXPECT_FLOAT_EQ(r.StarAward, 0.0f);  // empty cell
  EXPECT_EQ(r.AchId, 1005);
  EXPECT_EQ(r.ReqType, 1006);
  EXPECT_EQ(r.ReqPercent, 1007);
  EXPECT_EQ(r.Ids, "1008");
  EXPECT_FLOAT_EQ(r.DropRate, 0.15f);
  EXPECT_EQ(r.MinCount, 1010);
  EXPECT_EQ(r.MaxCount, 1011);
  EXPECT_EQ(r.StarPercent[0], 1012);
  EXPECT_EQ(r.StarPercent[2], 1014);
  EXPECT_EQ(r.TaskIcon, "1016");
}

// Day d, counted from 0, takes columns 4 + 3d to 6 + 3d, so Award[1] starts at 7 and Award[29] at
// 91. The overrides fill the first day with a real award text, an empty VIP text that must stay
// empty, and level 0.
TEST(ActivityTables, MonthSignColumns) {
  // 94 columns: thirty days of three cells from column 4; the last VIP level
  // is column 93.
  auto t = LoadRows<MonthSignTable>({Numbered(94, {{1, "2026/12/01 00:00:00"}, {4, "I3001:0:2"}, {5, ""}, {6, "0"}})});
  const auto& r = RecordOf(*t, 1000);
  EXPECT_EQ(r.MonthTime, "2026/12/01 00:00:00");
  EXPECT_EQ(r.SaturdayAward, "1002");
  EXPECT_EQ(r.SundayAward, "1003");
  EXPECT_EQ(r.Award[0].AwardItems, "I3001:0:2");
  EXPECT_EQ(r.Award[0].VIPAwardItems, "");
  EXPECT_EQ(r.Award[0].VIPLevel, 0);
  EXPECT_EQ(r.Award[1].AwardItems, "1007");
  EXPECT_EQ(r.Award[29].AwardItems, "1091");
  EXPECT_EQ(r.Award[29].VIPAwardItems, "1092");
  EXPECT_EQ(r.Award[29].VIPLevel, 1093);
}

// Four short tables share this test; each is loaded on its own, and the rows that need a
// particular key override column 0.
TEST(ActivityTables, SmallTablesColumns) {
  auto tasks = LoadRows<MainTaskTable>({Numbered(9, {{1, "击败山贼"}})});
  const auto& m = RecordOf(*tasks, 1000);
  EXPECT_EQ(m.Name, "击败山贼");
  EXPECT_EQ(m.Description, "1002");
  EXPECT_EQ(m.Icon, "1003");
  EXPECT_EQ(m.DungeonId, 1004);
  EXPECT_EQ(m.StageId, 1005);
  EXPECT_EQ(m.Gold, 1006);
  EXPECT_EQ(m.Exp, 1007);
  EXPECT_EQ(m.Star, 1008);

  // Columns 2 to 10 are not read; Count stays exactly as written.
  auto awards = LoadRows<SpecialAward>({Numbered(15, {{0, "0"}, {1, "首日礼包"}, {12, "x10 金币"}})});
  // Id 0 is an ordinary key here. The demo test below relies on that when it looks up days 0 to 6.
  const auto& s = RecordOf(*awards, 0);
  EXPECT_EQ(s.Name, "首日礼包");
  EXPECT_EQ(s.Ico, "1011");
  EXPECT_EQ(s.Count, "x10 金币");
  EXPECT_EQ(s.Tips, "1013");
  EXPECT_EQ(s.SpecialFlag, 1014);

  auto presents = LoadRows<InvitePresentTable>({Numbered(6, {{0, "24"}})});
  const auto& p = RecordOf(*presents, 24);
  EXPECT_EQ(p.Note, "1001");
  EXPECT_EQ(p.InviteCount, 1002);
  EXPECT_EQ(p.Level, 1003);
  EXPECT_EQ(p.addId, 1004);
  EXPECT_EQ(p.Mark, 1005);

  auto events = LoadRows<TimedEventTable>({Numbered(3, {{1, "双倍经验"}})});
  EXPECT_EQ(RecordOf(*events, 1000).Name, "双倍经验");
}

// Follows references between the demo tables, so that an edit to one file which leaves an id
// dangling in another fails here. The ids written out in the test must stay in the files.
TEST(ActivityTables, DemoDataHangsTogether) {
  DemoFiles files;
  auto achievements = files.Load<AchievementTable>();
  auto activities = files.Load<ActivityTable>();
  auto mainTasks = files.Load<MainTaskTable>();
  auto months = files.Load<MonthSignTable>();
  auto awards = files.Load<SpecialAward>();
  // Loaded without keeping the result, as none of the links checked below involves this table.
  files.Load<TaskTable>();
  auto presents = files.Load<InvitePresentTable>();
  auto dungeons = LoadTable<DungeonTable>();

  for (const auto& [id, achievement] : achievements->records) {
    SCOPED_TRACE(id);
    // A chain ends at -1, not at a missing row.
    auto chain = WalkChain(*achievements, id, &AchievementTableRecord::nextAchId);
    // This also catches a loop: a walk 10, 11, 12 whose last row points back to 10 ends on a
    // record with next id 10, not -1.
    EXPECT_EQ(RecordOf(*achievements, chain.back()).nextAchId, -1);
    EXPECT_NE(FindRecord(*achievements, achievement->groupHead), nullptr);
  }
  EXPECT_EQ(RecordOf(*achievements, 70000).achType, 2);  // the first charge
  for (int id : {1000, 1001}) EXPECT_NE(FindRecord(*dungeons, RecordOf(*activities, id).DungeonID), nullptr) << id;
  for (int id : {1004, 1005, 1009}) EXPECT_NE(FindRecord(*activities, id), nullptr) << id;
  for (const auto& [id, task] : mainTasks->records) {
    SCOPED_TRACE(id);
    // It is not enough that the stage is named somewhere; it must be in the list of the very
    // dungeon the task names.
    const auto& stages = RecordOf(*dungeons, task->DungeonId).Stages;
    EXPECT_NE(std::find(stages.begin(), stages.end(), task->StageId), stages.end());
  }
  for (const auto& [id, month] : months->records) {
    for (const auto& day : month->Award) {
      // A day may have no award. Its empty text has no colons and would fail the count of two,
      // which "I3001:0:2" meets.
      if (day.AwardItems.empty()) continue;
      // A kind character, then object id, an unused number and the count.
      EXPECT_EQ(std::count(day.AwardItems.begin(), day.AwardItems.end(), ':'), 2) << day.AwardItems;
    }
  }
  DemoObjects objects;
  for (const auto& [id, achievement] : achievements->records) {
    for (const auto& reward : achievement->RewardItem) {
      // The first -1 ends the reward list, so later slots are not looked up.
      if (reward.Id == -1) break;
      EXPECT_TRUE(objects.Has(reward.Id)) << id << " rewards " << reward.Id;
    }
  }
  for (const auto& [id, present] : presents->records) EXPECT_TRUE(objects.Has(present->addId)) << id;
  // The server-opening goals name achievements.
  const auto& opening = RecordOf(*activities, 1004);
  for (const auto& goal : opening.ActiveData) {
    // An empty param is an unused goal slot, and std::stoi would throw on it.
    if (!goal.param.empty()) {
      EXPECT_NE(FindRecord(*achievements, std::stoi(goal.param)), nullptr) << goal.param;
    }
  }
  for (int day = 0; day <= 6; ++day) EXPECT_NE(FindRecord(*awards, day), nullptr) << day;
}

// The type picks the table to build and the text is the file name expected for it. A new table of
// this group needs its own line here.
TEST(ActivityTables, MalformedFilesNameTheTable) {
  ExpectMalformedReported<AchievementTable>("AchievementTable.csv");
  ExpectMalformedReported<ActivityTable>("ActivityTable.csv");
  ExpectMalformedReported<TaskTable>("TaskTable.csv");
  ExpectMalformedReported<MainTaskTable>("MainTaskTable.csv");
  ExpectMalformedReported<MonthSignTable>("MonthSignTable.csv");
  ExpectMalformedReported<SpecialAward>("SpecialAward.csv");
  ExpectMalformedReported<InvitePresentTable>("InvitePresentTable.csv");
  ExpectMalformedReported<TimedEventTable>("TimedEventTable.csv");
}

}  // namespace
}  // namespace tables
