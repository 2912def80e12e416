// The analytics mission of a fight: its label, when it is reported, and what
// the battle's end reports for each way out.
#include "FightMission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DungeonRowsTestSupport.h"
#include "CoreTestSupport.h"
#include "GameState.h"
#include "VendorSdk.h"

namespace {

using fightend::Branch;

// The cases sit on the edges of each rule: three against four characters, a letter or a missing
// dot in the number, and dungeons 1000 apart from the range's ends, with 3000 still inside and
// 3001 outside.
TEST(FightMissionLabel, EliteHellAndTheSpecialStageUseTheDungeonNameAlone) {
  const struct {
    int dungeon, stage;
    const char* stageName;
    const char* label;
  } cases[] = {
      {1, 101, "01.Forest Gate", "Woods01"}, {1, 101, "Forest Gate", "WoodsForest Gate"},
      {1, 101, "01.", "Woods01."},  // not longer than three
      {1, 101, "0a.Gate", "Woods0a.Gate"},   {1, 101, "012Gate", "Woods012Gate"},
      {1001, 1101, "01.Gate", "Woods"},      {3000, 3101, "01.Gate", "Woods"},
      {3001, 3201, "01.Gate", "Woods01"},    {5, 69901, "01.Gate", "Woods"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fightmission::missionLabel(c.dungeon, c.stage, "Woods", c.stageName), c.label)
        << c.dungeon << " " << c.stageName;
}

// A world in which the fight is reportable from the start: one dungeon, stage 101 with a name,
// stage 102 with an empty one, and the switch on. Each test then takes away one condition at a
// time.
class FightMissionTest : public ::testing::Test, protected coretest::CoreWorld {
protected:
  FightMissionTest() {
    tables.dungeons = coretest::LoadRows<tables::DungeonTable>({campaigntest::dungeonRow(1, 1, {101, 102}, 0, 0)});
    tables.stages = coretest::LoadRows<tables::StageTable>(
        {campaigntest::stageRow(101, "01.Gate", 6, 5, 0, {true}), campaigntest::stageRow(102, "", 6, 5, 0, {true})});
    setConfig({{fightmission::kMissionSwitchConfig, "1"}});
    state.curDungeonId = 1;
    state.curStageId = 101;
    // The recorded SDK calls outlive a single test, so they are cleared before it and again in the
    // destructor; otherwise the exact list comparisons would see another test's reports.
    clearVendorSdkCalls();
  }
  ~FightMissionTest() override { clearVendorSdkCalls(); }
};

TEST_F(FightMissionTest, TheOpeningReportsTheMissionBegunOnlyWhenItIsOnAndNamed) {
  using namespace DataContract;
  fightmission::reportBegun(BT_NORMAL);
  EXPECT_EQ(vendorSdkCalls(), std::vector<std::string>{"TDCCMission::onBegin stage-Dungeon 101"});
  for (BattleType type : {BT_BOSS, BT_ACTIVITY, BT_QIBAOTOWER})
    EXPECT_EQ(fightmission::missionName(type), "stage-Dungeon 101") << type;
  // An arena fight and a replay stay unnamed although the switch is on and both rows have names.
  for (BattleType type : {BT_PVP, BT_RECORD}) EXPECT_EQ(fightmission::missionName(type), "") << type;

  // Off, or a stage or dungeon without a name: no mission.
  state.curStageId = 102;
  EXPECT_EQ(fightmission::missionName(BT_NORMAL), "");
  state.curStageId = 103;  // no such row
  EXPECT_EQ(fightmission::missionName(BT_NORMAL), "");
  state.curStageId = 101;
  // The value " 1" shows that the switch is compared as exact text, without trimming.
  for (const char* off : {"0", "", " 1"}) {
    setConfig({{fightmission::kMissionSwitchConfig, off}});
    EXPECT_EQ(fightmission::missionName(BT_NORMAL), "") << "[" << off << "]";
  }
  // The switch still holds " 1" from the loop, so the begin report below must record nothing.
  clearVendorSdkCalls();
  fightmission::reportBegun(BT_NORMAL);
  EXPECT_EQ(vendorSdkCalls(), std::vector<std::string>{});
}

TEST_F(FightMissionTest, TheEndReportsAWonStageCompletedAndEveryLossFailed) {
  using namespace DataContract;
  const struct {
    BattleResult result;
    BattleType type;
    const char* report;  // "" none
  } cases[] = {
      {BR_STAGE_WIN, BT_NORMAL, "TDCCMission::onCompleted stage-Dungeon 101"},
      {BR_STAGE_WIN, BT_BOSS, "TDCCMission::onCompleted stage-Dungeon 101"},
      {BR_STAGE_WIN, BT_ACTIVITY, "TDCCMission::onCompleted stage-Dungeon 101"},
      {BR_BATTLE_LOSE, BT_NORMAL, "TDCCMission::onFailed stage-Dungeon 101,Unknown"},
      {BR_BATTLE_DRAW, BT_QIBAOTOWER, "TDCCMission::onFailed stage-Dungeon 101,Unknown"},
      {BR_BATTLE_LOSE, BT_BOSS, "TDCCMission::onFailed stage-Dungeon 101,Unknown"},
      {BR_BATTLE_LOSE, BT_ACTIVITY, "TDCCMission::onFailed stage-Dungeon 101,Unknown"},
      {BR_BATTLE_WIN, BT_NORMAL, ""},  // a won wave: the fight goes on
      {BR_BATTLE_LOSE, BT_PVP, ""},
      {BR_STAGE_WIN, BT_PVP, ""},
      {BR_BATTLE_WIN, BT_RECORD, ""},
  };
  // Each case goes through fightend::endBranch, so the table checks the choice of the branch
  // together with its report. A draw counts as a loss, and the lost arena fight stays silent
  // because its type has no mission name.
  for (const auto& c : cases) {
    clearVendorSdkCalls();
    fightmission::reportEnd(fightend::endBranch(c.result, c.type), c.type);
    const std::vector<std::string> expected =
        *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{};
    EXPECT_EQ(vendorSdkCalls(), expected) << c.result << " " << c.type;
  }
}

}  // namespace
