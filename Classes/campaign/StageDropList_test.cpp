#include "StageDropList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DataContract1.pb.h"

namespace {

using coretest::LoadRows;
using coretest::Row;

// Stage 10101: three regular drops (one excluded), first drops for groups 0
// and 1, two waves (battles 501 and 502; 502 has no row) and groups 0 and 1
// enabled, group 1 moving its battles by 100 (group 2's move is not used:
// it is not enabled).
class StageDropsTest : public ::testing::Test, protected coretest::CoreWorld {
protected:
  StageDropsTest() {
    setConfig({{5028, "30001;20005"}});
    Row stage{{0, "10101"},       {11, "G20001:0:2"}, {12, "P30001:0:1"}, {13, "L50003"}, {43, "G20005:0:3"},
              {44, "G20001:0:1"}, {46, "60001"},      {54, "501"},        {55, "502"},    {56, "-1"},
              {57, "-1"},         {58, "-1"},         {72, "1"},          {77, "1"},      {78, "100"},
              {82, "0"},          {83, "100"}};
    tables.stages = LoadRows<tables::StageTable>({stage});
    tables.battles = LoadRows<tables::BattleTable>({
        {{0, "501"}, {43, "G20002:0:1"}, {44, "G20005:0:1"}},
        {{0, "601"}, {43, "G40001:0:1"}, {44, "G20001:0:1"}},
        {{0, "602"}, {43, "G40002"}},
    });
    FillDroplist(10101, regular, first, battle);
  }

  static std::vector<int64_t> ids(const std::vector<ObjectData>& list) {
    std::vector<int64_t> out;
    for (const ObjectData& o : list) out.push_back(o.objectId);
    return out;
  }

  std::vector<ObjectData> regular;
  std::vector<std::vector<ObjectData>> first, battle;
};

TEST_F(StageDropsTest, ListsComeFromTheStageAndItsBattlesLessTheExcludedIds) {
  // 30001 is excluded; the kind letter of each text is dropped.
  EXPECT_EQ(ids(regular), (std::vector<int64_t>{50003, 20001}));
  EXPECT_EQ(regular[1].count, 2);
  ASSERT_EQ(first.size(), 3u);
  // An excluded id given as a first drop still shows; two texts of one id add up.
  EXPECT_EQ(ids(first[0]), (std::vector<int64_t>{20005, 20001}));
  EXPECT_EQ(first[0][0].count, 3);
  EXPECT_EQ(ids(first[1]), (std::vector<int64_t>{60001}));
  EXPECT_TRUE(first[2].empty());
  ASSERT_EQ(battle.size(), 3u);
  // Group 1 fights battles 601 and 602 (moved by 100); groups 0 and 2 the
  // table's own 501 and 502; 502 has no row and gives nothing.
  EXPECT_EQ(ids(battle[0]), (std::vector<int64_t>{20002}));
  EXPECT_EQ(ids(battle[1]), (std::vector<int64_t>{40002, 40001, 20001}));
  EXPECT_EQ(ids(battle[2]), (std::vector<int64_t>{20002}));
}

TEST_F(StageDropsTest, AMissingStageGivesEmptyLists) {
  FillDroplist(99999, regular, first, battle);
  EXPECT_TRUE(regular.empty());
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(battle.size(), 3u);
  EXPECT_TRUE(first[0].empty() && battle[1].empty());
}

TEST_F(StageDropsTest, TheRowShowsFirstDropsUntilTheGroupIsClearedThenTheOthersHighestFirst) {
  struct Case {
    const char* name;
    bool hasRecord;
    int totalPlayed, stars, group, maxCount;
    std::vector<int64_t> icons;
    int certain;  // leading first drops
  } cases[] = {
      {"never played: first drops, then the rest without repeats", true, 0, 0, 0, 9, {20005, 20001, 50003, 20002}, 2},
      {"no record reads as never played", false, 0, 0, 0, 9, {20005, 20001, 50003, 20002}, 2},
      {"played but the group not cleared", true, 4, 0, 0, 9, {20005, 20001, 50003, 20002}, 2},
      {"group cleared: no first drops, a first-only drop goes", true, 4, 1, 0, 9, {50003, 20002, 20001}, 0},
      {"stars but never played still shows them", true, 0, 2, 0, 9, {20005, 20001, 50003, 20002}, 2},
      {"the cap counts the first drops", true, 0, 0, 0, 3, {20005, 20001, 50003}, 2},
      {"group 1 with its own battles", true, 4, 1, 1, 9, {60001, 50003, 40002, 40001, 20001}, 1},
      {"group 2 has no first drops", true, 0, 0, 2, 9, {50003, 20002, 20001}, 0},
      {"no room at all", true, 0, 0, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    DataContract::StageInfo record;
    record.set_totalplayed(static_cast<uint32_t>(c.totalPlayed));
    record.set_starcnt(static_cast<uint32_t>(c.stars));
    const auto icons = chooseDropIcons(c.hasRecord ? &record : nullptr, c.group, c.maxCount, regular, first, battle);
    std::vector<int64_t> got;
    int certain = 0;
    for (const DropIcon& icon : icons) {
      got.push_back(icon.id);
      if (icon.certain) ++certain;
    }
    EXPECT_EQ(got, c.icons) << c.name;
    EXPECT_EQ(certain, c.certain) << c.name;
    if (!icons.empty() && icons[0].certain) {
      EXPECT_EQ(icons[0].count, c.group == 0 ? 3 : 1) << c.name;
    }
  }
}

}  // namespace
