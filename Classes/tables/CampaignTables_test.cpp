/*
 * Checks how the six campaign tables turn CSV cells into record fields, and that the demo files
 * refer only to rows that exist. The column tests load rows in which a cell without a given value
 * holds 1000 plus its column number, so an expected value such as 1133 names the column it came
 * from. Other tests cover short rows, flag parsing, predecessor cycles and the copying and moving
 * of world-boss records. The demo test loads the real files and follows ids from one table into
 * another. Malformed input comes last.
 */
#include "CampaignTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BattleTables.h"
#include "ConfigTables.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "TableTestUtil.h"

namespace tables {
namespace {

using test::DemoFiles;
using test::ExpectEachListed;
using test::ExpectMalformedReported;
using test::LoadRows;
using test::NoneOrHas;
using test::Numbered;
using test::RecordOf;
using test::Row;

TEST(CampaignTables, DungeonColumns) {
  // 157 columns, none skipped: 128 stages from 5, the map fields from 133,
  // three star tiers of four cells from 145, the last drop at 156.
  auto t = LoadRows<DungeonTable>({Numbered(157, {{0, "1001"}, {1, "幽暗森林"}, {3, "-1"}})});
  // The row is found under 1001, the Id given in column 0, not under the 1000 a numbered cell
  // would hold there.
  const auto& r = RecordOf(*t, 1001);
  EXPECT_EQ(r.Name, "幽暗森林");
  EXPECT_EQ(r.Desc, "1002");
  EXPECT_EQ(r.PreDungeon, -1);
  EXPECT_EQ(r.Level, 1004);
  // Stages[k] is column 5 + k: k = 127 gives column 132, so the map fields start right behind it
  // at 133.
  EXPECT_EQ(r.Stages[0], 1005);
  EXPECT_EQ(r.Stages[127], 1132);
  EXPECT_EQ(r.Postion_X, 1133);
  EXPECT_EQ(r.Postion_Y, 1134);
  EXPECT_EQ(r.NameImage, "1135");
  EXPECT_EQ(r.NamePostion_X, 1136);
  EXPECT_EQ(r.NamePostion_Y, 1137);
  EXPECT_EQ(r.BGImages[0], "1138");
  EXPECT_EQ(r.BGImages[3], "1141");
  EXPECT_EQ(r.RouteImage, "1142");
  EXPECT_EQ(r.RouteImageX, 1143);
  EXPECT_EQ(r.RouteImageY, 1144);
  // Tier t starts at column 145 + 4t with its star count, then three drops. Tier 2 therefore
  // starts at 153 and its last drop is column 156.
  EXPECT_EQ(r.StarConfig[0].StarId, 1145);
  EXPECT_EQ(r.StarConfig[0].Drops[0], "1146");
  EXPECT_EQ(r.StarConfig[0].Drops[2], "1148");
  EXPECT_EQ(r.StarConfig[1].StarId, 1149);
  EXPECT_EQ(r.StarConfig[2].StarId, 1153);
  EXPECT_EQ(r.StarConfig[2].Drops[2], "1156");
}

// Code that walks Stages has to stop at the first -1. The entries behind it read 0, which is not
// an end mark and would be taken for a stage id.
TEST(CampaignTables, DungeonStageListEndsAtMinusOneOrTheRowsEnd) {
  // Three stages and the -1 after them; the row ends at column 9, so the
  // other stage entries are missing and read 0, as do the fields after them.
  auto t = LoadRows<DungeonTable>({{{0, "1"}, {5, "101"}, {6, "102"}, {7, "103"}, {8, "-1"}}}, 10);
  const auto& r = RecordOf(*t, 1);
  EXPECT_EQ(r.Stages[2], 103);
  EXPECT_EQ(r.Stages[3], -1);
  // Stages[4] belongs to column 9 and Stages[127] to column 132, beyond the row's end; both give
  // 0.
  EXPECT_EQ(r.Stages[4], 0);
  EXPECT_EQ(r.Stages[127], 0);
  EXPECT_EQ(r.StarConfig[2].StarId, 0);
  EXPECT_EQ(r.StarConfig[2].Drops[2], "");
}

TEST(CampaignTables, PredecessorWalkStopsOnACycle) {
  // 3 follows 2 follows 1, and a faulty file makes 1 follow 3 again.
  auto t = LoadRows<DungeonTable>({
      {{0, "1"}, {3, "3"}},
      {{0, "2"}, {3, "1"}},
      {{0, "3"}, {3, "2"}},
      {{0, "4"}, {3, "-1"}},
  });
  // From 3 the walk visits 2 and 1, whose predecessor 3 is already in the list, so it ends there
  // instead of circling. The starting id is part of the result, which is why 4, with no
  // predecessor, still yields one entry.
  EXPECT_EQ(WalkChain(*t, 3, &DungeonTableRecord::PreDungeon), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(WalkChain(*t, 4, &DungeonTableRecord::PreDungeon), (std::vector<int>{4}));
}

// Column 0 keeps its numbered value, so the record is found under 1000. Column 59 holds quotes and
// a comma: if the cell were split, the later columns would shift and DecDifficult would no longer
// read 1060.
TEST(CampaignTables, StageColumns) {
  // Columns 0 to 86 except 59, which may hold anything.
  auto t = LoadRows<StageTable>(
      {Numbered(87, {{1, "01.林间小道"}, {4, "1"}, {5, "1"}, {8, "10;20;50"}, {59, "\"any, thing\""}, {70, "1"}})});
  const auto& r = RecordOf(*t, 1000);
  EXPECT_EQ(r.Name, "01.林间小道");
  EXPECT_EQ(r.BossPortrait, "1002");
  EXPECT_EQ(r.Quality, 1003);
  EXPECT_TRUE(r.isNamedBoss);
  EXPECT_TRUE(r.isAuto);
  EXPECT_EQ(r.MaxRunPerDay, 1006);
  EXPECT_EQ(r.MaxBuyPerDay, 1007);
  EXPECT_EQ(r.MaxBuyPerDayPrice, "10;20;50");
  EXPECT_EQ(r.ActionPoints, 1009);
  EXPECT_EQ(r.CanFightWithFriends, 1010);
  EXPECT_EQ(r.DropExp[0], "1011");
  EXPECT_EQ(r.DropExp[31], "1042");
  EXPECT_EQ(r.FirstDropExp[0], "1043");
  EXPECT_EQ(r.FirstDropExp[8], "1051");
  EXPECT_EQ(r.LimitDrop[0], "1052");
  EXPECT_EQ(r.LimitDrop[1], "1053");
  EXPECT_EQ(r.Battles[0], 1054);
  EXPECT_EQ(r.Battles[4], 1058);
  EXPECT_EQ(r.DecDifficult, 1060);
  EXPECT_EQ(r.BuffId[0], 1061);
  EXPECT_EQ(r.BuffId[4], 1065);
  EXPECT_EQ(r.BGImages[0], "1066");
  EXPECT_EQ(r.BGImages[3], "1069");
  EXPECT_TRUE(r.DoesMinionHaveGold);
  EXPECT_FALSE(r.DoesMinionShowHint);  // 1071 is not 1
  // Group g starts at column 72 + 5g, so group 2 covers columns 82 to 86 and ends the row.
  EXPECT_EQ(r.StageGroup[0].Enable, 1072);
  EXPECT_EQ(r.StageGroup[0].ConstraintArg1, 1076);
  EXPECT_EQ(r.StageGroup[1].Enable, 1077);
  EXPECT_EQ(r.StageGroup[2].BattleIdAdjust, 1083);
  EXPECT_EQ(r.StageGroup[2].Constraint, 1084);
  EXPECT_EQ(r.StageGroup[2].ConstraintArg0, 1085);
  EXPECT_EQ(r.StageGroup[2].ConstraintArg1, 1086);
}

// The expected values fit a cell read as a leading integer and compared with 1: " 1", "1x" and
// "01" give 1, "11" gives 11, and "yes" or an empty cell gives 0.
TEST(CampaignTables, StageFlagsAreTrueOnlyForOne) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"1", true},    {" 1", true}, {"1x", true}, {"2", false},  {"-1", false},
      {"yes", false}, {"", false},  {"01", true}, {"11", false},
  };
  std::vector<Row> rows;
  // The case's index serves as the row's Id, so the loop below can find its record again. The same
  // cell goes into the first and the last flag column, 4 and 71.
  for (size_t i = 0; i < cases.size(); ++i)
    rows.push_back({{0, std::to_string(i)}, {4, cases[i].first}, {71, cases[i].first}});
  auto t = LoadRows<StageTable>(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("cell '" + cases[i].first + "'");
    EXPECT_EQ(RecordOf(*t, static_cast<int>(i)).isNamedBoss, cases[i].second);
    EXPECT_EQ(RecordOf(*t, static_cast<int>(i)).DoesMinionShowHint, cases[i].second);
  }
}

TEST(CampaignTables, ExplorePvPRankAndRankingColumns) {
  auto explore = LoadRows<ExploreTable>({Numbered(6, {{1, "3001;3002"}, {2, "你发现了一个宝箱"}})});
  const auto& e = RecordOf(*explore, 1000);
  EXPECT_EQ(e.ItemGroup, "3001;3002");
  EXPECT_EQ(e.Story, "你发现了一个宝箱");
  EXPECT_EQ(e.Character, "1003");
  EXPECT_EQ(e.CharacterIconType, 1004);
  EXPECT_EQ(e.ActionName, "1005");

  auto ranks = LoadRows<PvPRankTable>({Numbered(14, {{0, "0"}, {3, "120;340"}})});
  // Bracket 0 is an ordinary key and must be found like any other.
  const auto& p = RecordOf(*ranks, 0);
  EXPECT_EQ(p.Location, "120;340");
  EXPECT_EQ(p.Flipx, 1004);
  EXPECT_EQ(p.Yield0, 1005);
  EXPECT_EQ(p.Yield1, 1006);
  EXPECT_EQ(p.RouteImage, "1007");
  EXPECT_EQ(p.NameImage, "1012");
  EXPECT_EQ(p.NameLoc, "1013");

  auto rankings = LoadRows<ComRankingTable>({Numbered(15)});
  const auto& c = RecordOf(*rankings, 1000);
  EXPECT_EQ(c.Active, 1001);
  EXPECT_EQ(c.Note, "1002");
  EXPECT_EQ(c.TimeStart, "1003");
  EXPECT_EQ(c.Interver, 1006);
  EXPECT_EQ(c.RankNum, 1007);
  EXPECT_EQ(c.IsLastRank, 1011);
  EXPECT_EQ(c.AwardConfig, "1012");
  EXPECT_EQ(c.AwardRemark, "1014");
}

TEST(CampaignTables, WorldBossColumnsAndValueSemantics) {
  auto t = LoadRows<WorldBossTable>({Numbered(29, {{1, "炎魔"}, {3, "20:00"}, {11, "X100:0;200:10"}, {12, "G1:2:3"}})});
  const auto& r = RecordOf(*t, 1000);
  EXPECT_EQ(r.Name, "炎魔");
  EXPECT_EQ(r.StartTime, "20:00");
  EXPECT_EQ(r.GroupId, 1004);
  EXPECT_EQ(r.StandardDuration, "1005");
  EXPECT_EQ(r.MaxDuration, 1006);
  EXPECT_EQ(r.MaxCount, 1009);
  EXPECT_EQ(r.StageId, "1010");
  EXPECT_EQ(r.ConsumConfig, "X100:0;200:10");
  EXPECT_EQ(r.CourageConfig, "G1:2:3");
  EXPECT_EQ(r.FailedConsolationPrize, "1018");
  EXPECT_EQ(r.MonsterId, 1019);
  EXPECT_EQ(r.BgImage[0], "1020");
  EXPECT_EQ(r.BgImage[4], "1024");
  EXPECT_EQ(r.BossDesc, "1025");
  EXPECT_EQ(r.BossIcon, "1028");

  // Copies keep every field; a move leaves the source's texts empty.
  std::vector<WorldBossTableRecord> bosses;
  // r refers to the table's own record, so this makes a copy; the move below empties the copy in
  // the vector, not the table.
  bosses.push_back(r);
  WorldBossTableRecord moved(std::move(bosses[0]));
  EXPECT_EQ(moved.Name, "炎魔");
  EXPECT_EQ(moved.BgImage[4], "1024");
  EXPECT_EQ(moved.MonsterId, 1019);
  // A moved-from std::string is only guaranteed to be valid, not empty. The record's own move
  // operations promise empty texts, so a plain text, an array element and the last field are
  // checked.
  EXPECT_EQ(bosses[0].Name, "");
  EXPECT_EQ(bosses[0].BgImage[4], "");
  EXPECT_EQ(bosses[0].BossIcon, "");
  EXPECT_EQ(r.Name, "炎魔");  // the table's record is untouched
  // Move assignment is separate code from the move constructor and must empty its source as well.
  WorldBossTableRecord assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.ConsumConfig, "X100:0;200:10");
  EXPECT_EQ(moved.ConsumConfig, "");
}

TEST(CampaignTables, DemoDataHangsTogether) {
  DemoFiles files;
  auto dungeons = files.Load<DungeonTable>();
  auto stages = files.Load<StageTable>();
  auto bosses = files.Load<WorldBossTable>();
  auto ranks = files.Load<PvPRankTable>();
  auto explore = files.Load<ExploreTable>();
  files.Load<ComRankingTable>();

  for (const auto& [id, dungeon] : dungeons->records) {
    SCOPED_TRACE(id);
    // A list starting with -1 would leave the loop below without a single stage to check.
    EXPECT_NE(dungeon->Stages[0], -1);
    for (int stage : dungeon->Stages) {
      // Without this stop, the zeros behind the end mark would be looked up as stage 0.
      if (stage == -1) break;
      EXPECT_NE(FindRecord(*stages, stage), nullptr) << stage;
    }
    EXPECT_TRUE(NoneOrHas(*dungeons, dungeon->PreDungeon));
  }
  for (const auto& [id, boss] : bosses->records) {
    // Splits at ';' and takes the number behind ':', so "30:501;40:502" checks stages 501 and 502.
    std::stringstream pairs(boss->StageId);
    std::string pair;
    while (std::getline(pairs, pair, ';')) {
      // The assertion has to come first: without a ':', npos + 1 wraps to 0 and the whole piece
      // would be read as the stage id.
      ASSERT_NE(pair.find(':'), std::string::npos) << pair;
      EXPECT_NE(FindRecord(*stages, std::stoi(pair.substr(pair.find(':') + 1))), nullptr) << pair;
    }
    // rfind with position 0 can match only at the start, so 0 means the text begins with "X"; an
    // empty text gives npos and fails.
    EXPECT_EQ(boss->ConsumConfig.rfind("X", 0), 0u);
  }
  auto battles = files.Load<BattleTable>();
  auto monsters = files.Load<MonsterTable>();
  auto items = files.Load<ItemTable>();
  auto pets = files.Load<PetTable>();
  for (const auto& [id, stage] : stages->records) {
    SCOPED_TRACE(id);
    EXPECT_NE(stage->Battles[0], -1);
    // All five waves are checked, with no stop at the first -1, so a wrong id behind an unused
    // wave is found too.
    for (int battle : stage->Battles) {
      EXPECT_TRUE(NoneOrHas(*battles, battle)) << battle;
    }
  }
  for (const auto& [id, boss] : bosses->records) EXPECT_NE(FindRecord(*monsters, boss->MonsterId), nullptr) << id;
  for (const auto& [id, event] : explore->records) {
    ExpectEachListed(*items, event->ItemGroup);
    // Character is a pet id only when the icon type is not 0. Otherwise it is a picture file name,
    // on which std::stoi can throw.
    if (event->CharacterIconType != 0) {
      EXPECT_NE(FindRecord(*pets, std::stoi(event->Character)), nullptr) << id;
    }
  }
  // The brackets must run from 0 to 22 without a gap.
  for (int bracket = 0; bracket <= 22; ++bracket) EXPECT_NE(FindRecord(*ranks, bracket), nullptr) << bracket;

  // The world map's panels are sized by configuration 1029 (the stage
  // list's width at the design width) and 1000 (the height kept above them):
  // without them the stage list is 0 wide and takes no tap. Both must leave
  // the dungeon panel room in a 960 x 640 window.
  auto config = files.Load<ConfigTable>();
  const ConfigTableRecord* width = FindRecord(*config, 1029);
  const ConfigTableRecord* top = FindRecord(*config, 1000);
  ASSERT_NE(width, nullptr);
  ASSERT_NE(top, nullptr);
  // std::stoi reads the leading integer of the text. The limits work out to a width of 1 to 593
  // and a height of 1 to 339.
  EXPECT_GT(std::stoi(width->Data), 0);
  EXPECT_LT(std::stoi(width->Data), 960 - 136 - 30 - 200);
  EXPECT_GT(std::stoi(top->Data), 0);
  EXPECT_LT(std::stoi(top->Data), 640 - 300);
}

// Each type is paired with the file name its error must carry, so that a bad file can be told from
// the message alone.
TEST(CampaignTables, MalformedFilesNameTheTable) {
  ExpectMalformedReported<DungeonTable>("DungeonTable.csv");
  ExpectMalformedReported<StageTable>("StageTable.csv");
  ExpectMalformedReported<ExploreTable>("ExploreTable.csv");
  ExpectMalformedReported<WorldBossTable>("WorldBossTable.csv");
  ExpectMalformedReported<PvPRankTable>("PvPRankTable.csv");
  ExpectMalformedReported<ComRankingTable>("ComRankingTable.csv");
}

}  // namespace
}  // namespace tables
