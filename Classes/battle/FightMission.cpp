/*
 * Both reports first build the mission's name from the game state's current ids and the dungeon
 * and stage tables, and an empty name ends the call before the SDK is reached. Nothing is kept
 * between the begin and the end of a fight, so the two reports carry the same name only while the
 * current ids, their rows and the switch stay unchanged.
 */
#include "FightMission.h"

#include <cctype>

#include "GameState.h"
#include "GameTables.h"
#include "VendorSdk.h"

namespace fightmission {

namespace {

// The special stage whose label is its dungeon's name alone.
constexpr int kDungeonNamedStage = 69901;
constexpr int kFirstEliteDungeon = 1001, kLastHellDungeon = 3000;

// The cast keeps std::isdigit defined for bytes above 127, as in UTF-8 names, where a plain char
// may be negative.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool reportedType(DataContract::BattleType type) {
  return type == DataContract::BT_NORMAL || type == DataContract::BT_BOSS || type == DataContract::BT_ACTIVITY ||
         type == DataContract::BT_QIBAOTOWER;
}

}  // namespace

std::string missionLabel(int dungeonId, int stageId, const std::string& dungeonName, const std::string& stageName) {
  if ((dungeonId >= kFirstEliteDungeon && dungeonId <= kLastHellDungeon) || stageId == kDungeonNamedStage)
    return dungeonName;
  // The size test comes first, so the indexing stays in range. "01.Gate" in "Woods" gives
  // "Woods01"; "01." has just three characters and is appended whole.
  if (stageName.size() > 3 && isDigit(stageName[0]) && isDigit(stageName[1]) && stageName[2] == '.')
    return dungeonName + stageName.substr(0, 2);
  return dungeonName + stageName;
}

std::string missionName(DataContract::BattleType type) {
  const GameTables& tables = GameTables::current();
  if (tables.configText(kMissionSwitchConfig) != "1" || !reportedType(type)) return "";
  const GameState& state = GameState::current();
  const auto* dungeon = findRow(tables.dungeons, state.curDungeonId);
  const auto* stage = findRow(tables.stages, state.curStageId);
  if (!dungeon || !stage || dungeon->Name.empty() || stage->Name.empty()) return "";
  return "stage-" + missionLabel(state.curDungeonId, state.curStageId, dungeon->Name, stage->Name);
}

void reportBegun(DataContract::BattleType type) {
  const std::string mission = missionName(type);
  if (!mission.empty()) TDCCMission::onBegin(mission.c_str());
}

void reportEnd(fightend::Branch branch, DataContract::BattleType type) {
  using fightend::Branch;
  const bool completed = branch == Branch::kStageWin || branch == Branch::kBossWin;
  const bool failed = branch == Branch::kFailNormal || branch == Branch::kFailTower || branch == Branch::kFailPvP ||
                      branch == Branch::kFailBoss;
  // A way out that is neither a win nor a loss leaves before the tables are read.
  if (!completed && !failed) return;
  const std::string mission = missionName(type);
  if (mission.empty()) return;
  if (completed)
    TDCCMission::onCompleted(mission.c_str());
  else
    TDCCMission::onFailed(mission.c_str(), kFailureReason);
}

}  // namespace fightmission
