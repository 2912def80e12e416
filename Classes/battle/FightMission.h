// The analytics mission of a fight: begun when the battle scene opens,
// completed or failed when its last round has been played. A mission is
// reported only when configuration 5039 is "1", for campaign, boss, activity
// and tower fights whose current dungeon and stage both have a name; its name
// is "stage-" and the label of the current stage.
//
// Free functions over the game state's current stage, the tables and the record's
// type; the reports go to the analytics SDK (TDCCMission). Game thread only.
#pragma once

#include <string>

#include "DataContract2.pb.h"
#include "FightEnd.h"

namespace fightmission {

// Configuration that switches the mission reports on with the text "1".
constexpr int kMissionSwitchConfig = 5039;
// The reason every failed mission carries.
constexpr const char* kFailureReason = "Unknown";

// The label of a stage: the dungeon's name alone for elite and hell dungeons
// (1001 to 3000) and the special stage 69901; the dungeon's name and the
// stage's two-digit number when the stage's name is longer than three and
// starts "dd."; else the dungeon's name and the stage's.
std::string missionLabel(int dungeonId, int stageId, const std::string& dungeonName, const std::string& stageName);

// "stage-<label>" of the current dungeon and stage, or "" when no
// mission is reported for a fight of `type` (see above).
std::string missionName(DataContract::BattleType type);

// TDCCMission::onBegin with the mission of the opening fight, if any.
void reportBegun(DataContract::BattleType type);
// What the end branch reports: completed for a won stage (boss included),
// failed with kFailureReason for every loss, nothing for a won wave, the
// arena's victory or a replay's end.
void reportEnd(fightend::Branch branch, DataContract::BattleType type);

}  // namespace fightmission
