#include "StageRecords.h"

#include <gtest/gtest.h>

#include "CampaignTestSupport.h"

namespace {

using campaigntest::CampaignScene;

class StageRecordsTest : public ::testing::Test, protected CampaignScene {};

// Dungeon 1's row holds stages 101, 102 and 103.
TEST_F(StageRecordsTest, OpenStagesCountFromLastStageAgainstTheRow) {
  struct Case {
    const char* name;
    bool listed;
    int lastStage, open;
  } cases[] = {
      {"first stage only", true, 0, 1},
      {"the newest stage at index 1", true, 1, 2},
      {"the last stage of the row", true, 2, 3},
      {"every stage open: LastStage is the count", true, 3, 3},
      {"a damaged LastStage below 0", true, -2, 0},
      {"not listed", false, 0, 0},
  };
  for (const Case& c : cases) {
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    if (c.listed) listDungeon(1, c.lastStage, {});
    EXPECT_EQ(openStageCount(1), c.open) << c.name;
  }
}

TEST_F(StageRecordsTest, PlacesOutsideTheRowOrTheListFindNothing) {
  listDungeon(1, 1, {{101, 1, 1, 1}, {102, 0, 0, 0}});
  EXPECT_EQ(stageIdAt(1, 0), 101);
  EXPECT_EQ(stageIdAt(1, 3), -1) << "the row ends with -1";
  for (int index : {-1, 128, 1000}) EXPECT_EQ(stageIdAt(1, index), -1) << index;
  EXPECT_EQ(stageIdAt(77, 0), -1) << "a dungeon the table lacks";

  ASSERT_NE(stageRecordAt(1, 1), nullptr);
  EXPECT_EQ(stageRecordAt(1, 1)->id(), 102u);
  // The server lists fewer records than the row has stages: the third reads
  // as not played, and so does every place of a dungeon not listed.
  EXPECT_EQ(stageRecordAt(1, 2), nullptr);
  EXPECT_EQ(stageRecordAt(1, -1), nullptr);
  EXPECT_EQ(stageRecordAt(2, 0), nullptr);
}

}  // namespace
