// The end of a played battle record and the ways out of the battle, as the
// battle layer runs them: which outcome follows a record's Result and Type,
// the victory display's stars and wait, the result hand-over's gold from
// the decorations (LootMinions), the arena's result routing, the world
// boss's real-time award, the next wave's and the fight-again requests with
// their replies and pushed records.
//
// Free functions over CGamePlay's record and Global's current stage; the
// pushed-record handlers reach their scene only through weak node handles,
// so a record after the scene was left touches nothing. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "base/Geometry.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"

class Character;

namespace fightend {

// What follows the last round.
enum class Branch {
  kNextWave,      // halt, fightEnd (chest, treasure, next button or automatic next)
  kArenaVictory,  // the arena's win animation, then its result routing
  kReplayEnd,     // pvpFailed: the end screen of a replay
  kStageWin,      // mission completed; interlude 3 or the victory display
  kBossWin,       // mission completed; worldbossWin
  kFailNormal,    // mission failed; the fail menu (fightFailNormal)
  kFailTower,     // mission failed; qibaoTowerFailed
  kFailPvP,       // mission failed; pvpFailed
  kFailBoss,      // mission failed; worldbossFail
};

// The outcome of a record's Result and Type. An activity battle ends as a
// campaign stage does (a won wave: the next wave; a loss: the fail menu),
// so the player is never left in the battle scene.
Branch endBranch(DataContract::BattleResult result, DataContract::BattleType type);

// One star of the victory display: position relative to the win picture,
// scale and rotation in degrees.
struct StarPlacement {
  engine::Point position;
  float scale;
  float rotation;
};
// The placements for 0 to 3 stars (more are taken as 3).
std::vector<StarPlacement> winStarPlacements(int stars);
// The wait after the win-end step: 1.2 + (1.2 - stars) x 0.4 seconds.
float winEndWait(int stars);
// The treasure entries that fly to the HUD: not experience (object 3), at
// most nine, in order.
std::vector<DataContract::KeyCountPair> flyingTreasure(const DataContract::StageCompleteInfo& stage);
// The flight time of a treasure icon: distance / configuration 1016
// (pixels per second); 0 when that is not above 0 (it arrives at once).
float treasureFlightTime(float distance);

// The result hand-over's money (showFightResult, before the result
// screen): the gold taken from decorations goes into the record's award
// and the upgraded user info's Gold, and LootMinions tells the server.
void applyMinionGold(DataContract::BattleMsg& record, int minionGold);

// The arena's result after the fight (callBackReplaceRank). The spirit
// stones robbed are the award's object 7.
struct ArenaRoute {
  enum Kind { kArena, kResult } kind = kArena;
  int won = 0;  // for the result screen: 1 a won challenge
  int robbed = 0;
  int oldRanking = -1;
  int newRanking = -1;
};
// Practise and revenge add the robbed stones and go back to the arena; a
// challenge goes to the result screen, a won one with the ranks (the cached
// hero takes the new one).
ArenaRoute routeArenaResult(const DataContract::BattleMsg& record);

// The world boss's real-time award text's numbers: "p1;p2;p3;p4", award =
// (damage / p1) x p3, at most p4; -1 with fewer than four numbers or p1 not
// above 0.
int worldBossRealTimeAward(const std::string& config, uint32_t damage);

// The next wave's unit list from the own figures in slot order, and the
// request (FightRequest, or JoinActivity during activities 9 and 10). The
// reply arms the battle time-out and installs `onRecord` as the pushed
// record's handler; an error shows its hint (and lifts the blocker after
// FightRequest).
DataContract::FightUnitInfoMsg ownUnits(Character* const slots[6], const int unitTypes[6]);
void requestNextWave(const DataContract::FightUnitInfoMsg& units,
                     std::function<void(const DataContract::BattleMsg&)> onRecord);

// Fight again after a loss: the request under the temporary blocker; its
// reply opens the loading scene, whose pushed record this module takes.
// The next round against the world boss (KillWorldBoss with `money` 1 for
// gold, 0 for diamonds): a refusal shows its hint (no redirect) and runs
// `onRefused`; on success the time-out is armed and `onRecord` takes the
// pushed record.
void requestBossRound(int bossId, const DataContract::FightUnitInfoMsg& units, int money,
                      std::function<void()> onRefused, std::function<void(const DataContract::BattleMsg&)> onRecord);
void requestFightAgain(const DataContract::FightUnitInfoMsg& units);
// The fight-again record: settles once with the time-out, and sets the
// loading layer's loadFailed (through the handle) for a record with an
// error.
void onFightAgainRecord(const engine::NodeHandle<engine::Scene>& loading, const DataContract::BattleMsg& record);

}  // namespace fightend
