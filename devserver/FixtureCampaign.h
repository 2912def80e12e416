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
#include <string>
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

// Lists a dungeon of the design that the player has not reached yet (an
// elite dungeon, which no normal stage opens here), open with its first
// stage never played. False, and nothing changed, for a dungeon the design
// lacks; true and nothing changed for one already listed.
bool OpenDungeon(std::vector<DataContract::DungeonInfo>& list, std::uint32_t dungeonId);

// The claim of star prize `index` of the dungeon (GetAllStarAward): ERR_OK
// with the prize's items, its bit set in Taken; ERR_DUNGEON_DO_NOT_EXIST for a
// dungeon not listed, ERR_ARGUMNET_ERROR for a prize the dungeon lacks,
// ERR_AWARD_HAS_TAKEN when it was claimed before, ERR_STAGE_NOT_COMPLETED
// while the dungeon's star sum is below the prize's. Only ERR_OK changes the
// list; the caller hands the items to the player.
DataContract::ItemRecievedMsg ClaimStarPrize(std::vector<DataContract::DungeonInfo>& list, std::uint32_t dungeonId,
                                             std::int32_t index);

// ---- The challenges: tower, world boss, exploration, rankings ------------
//
// The player's tower: a climb of 100 floors whose daily run starts on floor
// 97 (0-based) with the floors up to the top one reached before
// (ChallangeMaxFloor 99), so that floors 97 and 98 can be swept, one award
// each, and the top floor is challenged. A won challenge climbs one floor.
struct FixtureTower {
  DataContract::TowerData data;
  std::vector<DataContract::TowerFriendData> friends;  // the friends' floors
};
FixtureTower DefaultFixtureTower();
DataContract::TowerDataMsg TowerDataReply(const FixtureTower& tower);
// The sweep of `floor`: ERR_NEED_UPDATE_TOWER_DATA when it is not the
// current floor, ERR_ARGUMNET_ERROR when that floor was never reached; else
// one floor up and its award (an item and gold).
DataContract::TowerStoreyData SweepTowerFloor(FixtureTower& tower, std::int32_t floor);
// Sign 1 the attack buff, 2 the health buff; ERR_ARGUMNET_ERROR otherwise.
DataContract::TowerDataMsg BuyTowerBuff(FixtureTower& tower, std::int32_t sign);
// A won challenge of the current floor.
void WinTowerFloor(FixtureTower& tower);

// The world boss of the day: its hit points, the damage table, and the
// player's line (damage, fights, the cool-down's end on the server clock,
// the encouragements). Every fight deals kFixtureBossHit.
constexpr std::uint32_t kFixtureBossHit = 120000;
constexpr std::int64_t kFixtureBossCoolDown = 30;  // seconds after a fight
constexpr std::uint32_t kFixtureEncourageCap = 5;
struct FixtureWorldBoss {
  DataContract::WorldBoss boss;
};
FixtureWorldBoss DefaultFixtureWorldBoss(std::uint64_t playerId, const std::string& playerName);
DataContract::WorldBossInfoMsg WorldBossReply(const FixtureWorldBoss& boss);
// A fight at server time `now`: ERR_WROLDBOSS_DIED for a dead boss,
// ERR_ARGUMNET_ERROR while cooling down; else the hit is taken, the table
// sorted and the cool-down starts.
DataContract::ErrorCodes HitWorldBoss(FixtureWorldBoss& boss, std::int64_t now);
// One more encouragement (useMoney 1 gold, 0 diamonds), refused at the cap.
DataContract::EncourageMsg Encourage(FixtureWorldBoss& boss, std::uint32_t useMoney);
// The cool-down bought off.
DataContract::WorldBossInfoMsg BuyWorldBossCoolDown(FixtureWorldBoss& boss);

// Exploration points: at most five, one back every minute (the client counts
// the recovery); each exploration spends one and finds an item.
struct FixtureExploration {
  std::int32_t points = 5;
  std::int32_t recoverSeconds = 60;
  std::uint32_t found = 0;  // explorations so far
};
DataContract::BumpintoBogyDataMsg ExplorationReply(const FixtureExploration& exploration);
DataContract::BumpintoBogyBackMsg Explore(FixtureExploration& exploration);

// The rankings (GetComRankingList and its yesterday's form): a few players
// by their totals, the player ranked third; rank types the fixture does not
// keep answer an empty list, the player unranked.
DataContract::ComRankingDataListMsg RankingReply(std::int32_t rankType);
DataContract::SelfRankingMsg SelfRankingReply(std::int32_t rankType, std::uint64_t playerId);
