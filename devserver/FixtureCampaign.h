// The campaign as the loopback server knows it, and the server's rules over a
// player's dungeon list. The design is the demo tables' (Resources/
// DungeonTable.csv and StageTable.csv) cut down to what the rules need: each
// dungeon's stages in play order with their number of stage groups, the
// dungeon whose last stage opens it, and its star prizes. The rules: a won
// stage group raises the stage's stars and runs and opens what comes next,
// so the next GetDungeonInfo lists it; a star prize is claimed once, when the
// dungeon's star sum reaches it.
//
// Plain data and functions. The list is the caller's (FixtureWorld's
// dungeons), changed on the server's thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

struct FixtureStarPrize {
  std::uint32_t stars = 0;                                    // the dungeon's star sum it needs
  std::vector<std::pair<std::int32_t, std::uint32_t>> items;  // object id, count
};

struct FixtureDungeon {
  std::uint32_t id = 0;
  std::int32_t after = -1;                                      // the dungeon whose completion lists this one; -1 none
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stages;  // stage id, stage groups
  std::vector<FixtureStarPrize> prizes;                         // by prize index
};

// Dungeons 1 and 2 (normal, 2 follows 1) and 1001 (elite).
const std::vector<FixtureDungeon>& FixtureDungeons();
const FixtureDungeon* FindFixtureDungeon(std::uint32_t dungeonId);

// The stars a won run of stage group `group` gives the stage: group + 1 (the
// group taken as 0 to 2), never more than the stage's groups; 0 for a stage
// of no dungeon. A fight's record carries it as its Star.
std::uint32_t StarsOfWin(std::uint32_t stageId, std::int32_t group);

// A won run of stage group `group` (0 to 2) on the stage: one run more today
// and ever, and StarCnt at least StarsOfWin (groups are cleared in order). When the stage was the newest open one of
// its dungeon (at LastStage), the next stage opens: LastStage moves on and the stage gets its record. After the last
// stage LastStage becomes the stage count, the dungeon is completed and the dungeons that follow it are listed with
// their first stage. False, and nothing changed, for a stage no listed dungeon holds.
bool WinStageGroup(std::vector<DataContract::DungeonInfo>& list, std::uint32_t stageId, std::int32_t group);

// The claim of star prize `index` of the dungeon (GetAllStarAward): ERR_OK
// with the prize's items, its bit set in Taken; ERR_DUNGEON_DO_NOT_EXIST for a
// dungeon not listed, ERR_ARGUMNET_ERROR for a prize the dungeon lacks,
// ERR_AWARD_HAS_TAKEN when it was claimed before, ERR_STAGE_NOT_COMPLETED
// while the dungeon's star sum is below the prize's. Only ERR_OK changes the
// list; the caller hands the items to the player.
DataContract::ItemRecievedMsg ClaimStarPrize(std::vector<DataContract::DungeonInfo>& list, std::uint32_t dungeonId,
                                             std::int32_t index);
