// Helpers over the client's copies of the server's records of the player:
// the cached dungeon list with its stages (kept in step after a won stage),
// star summaries, pet lookups and evolution checks, display records for pets
// and equipment, and a few lookups (random stage, stage to dungeon, activity
// time window, blacklist, main task).
//
// Game thread only. The dungeon list is the process-wide
// dezi::dungeonInfoCache; the rest comes from CGamePlay::getInstance(),
// GameState::current() and GameTables::current(). Lookups that find nothing
// give null, false or -1, never a fault.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

// Global::enterWorldBossLayer and Global::ShowTopMenu are defined with these
// helpers (RecordHelpers.cpp).

namespace dezi {
// The player's dungeon list and whether it has been filled; the flag is set
// by every change here and by the full replacements of the login flow, the
// world map and the activity screens, and never cleared.
struct DungeonInfoCache {
  DataContract::DungeonInfoMsg info;
  bool filled = false;
};
extern DungeonInfoCache dungeonInfoCache;
}  // namespace dezi

// Dungeon = (stage / 100) mod 100 + ((stage / 100000) mod 10) x 1000.
int getDungeonIDByStageID(int stageId);

const DataContract::DungeonInfo* findDungeonInfo(int dungeonId);
const DataContract::StageInfo* findStageInfo(int dungeonId, int stageId);
// For the current dungeon and stage of the game state.
const DataContract::StageInfo* findStageInfo();
DataContract::StageInfo* findStageMutableInfo(int stageId);

// Updates the list after the current stage was won with `stars`, then
// correctDungeonInfo for the current dungeon.
void refreshDungeonInfoOnStageComplete();
// Makes sure the next stage of `dungeonId` is open; asks the server for the
// full list when it cannot tell.
void correctDungeonInfo(int dungeonId);
// The server request of the full dungeon list; start-up points it at the
// game service. Its reply goes to applyDungeonListReply.
void setDungeonListRequester(std::function<void()> requester);
// A reply of the full list: replaces the list when its error is 0 and
// returns whether it did (the caller then posts "refresh_stage_count").
bool applyDungeonListReply(const DataContract::DungeonInfoMsg& reply);

void getAllStarInfo(int dungeonId, int& stageCount, int& threeStarStages, int& starSum, int& starMax, bool& awardTaken);
// As getAllStarInfo, but the award flag is false while an earned award is
// not taken.
void getAllStarInfoEx(int dungeonId, int& stageCount, int& threeStarStages, int& starSum, int& starMax,
                      bool& awardTaken);
int unTakenAllStarAward(int difficulty);
// A random stage id of configuration 6314 (lrand48); -1 when it holds none.
int getRandomStage();

// Pets. getPetInfo gives null when the list lacks the pet.
const DataContract::CreatureBaseInfo* getPetInfo(
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets, uint64_t id);
const DataContract::CreatureBaseInfo* getStuntmanInfo(const DataContract::UserInfo& user);
DataContract::CreatureBaseInfo* getMutablePetInfo(
    google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* pets, uint64_t id);
void UpdateGamePlayPetInfo(const DataContract::CreatureBaseInfo* pet);
void syncMyPetInfo(const DataContract::CreatureBaseInfo& pet);
void updatePetListEquips(int petId, DataContract::CreatureBaseInfo& pet);
// 0 can evolve, 6 no requirement, 3 an item lacking, 4 too few pets to give
// up; -1 for an index outside the pet list.
int checkPetEvo(int index);
void stuffCreatureBaseInfo(DataContract::CreatureBaseInfo& target, int petTypeId, int level);
void stuffCreatureBaseInfo(DataContract::CreatureBaseInfo& target, const DataContract::CreatureBaseInfo& source);
bool isPetCanBeEaten(const DataContract::CreatureBaseInfo& pet);

// Making a pet the stuntman (0: none) is a server call: start-up points the
// requester at the game service, which calls `reply` with the result code.
// A failed call shows its message through the error hint, which start-up
// points at the hint box, and changes nothing.
using StuntmanRequester = std::function<void(uint64_t petId, std::function<void(int error)> reply)>;
void setStuntmanRequester(StuntmanRequester requester);
void setErrorHint(std::function<void(const std::string& message)> hint);
// Nothing happens (and `done` is not called) when the pet already is the
// stuntman; otherwise `done` runs after a successful reply.
void setStuntman(uint64_t petId, std::function<void()> done);
// By index into the all-pets list; a negative index means none, one past
// the list does nothing.
void setStuntman(int index, std::function<void()> done);

// Copies the active formation of the shared formation into the user info:
// the hero's and the lineup pets' positions, and the lineup ids into the
// formation and the all-pets list. Entries past the end of a list are left
// out; a formation without its active lists changes nothing.
void refreshCurrentPets();
// A formation reply: an error is shown and changes nothing; otherwise the
// reply becomes the shared formation and Global's formation marker its
// sixth position (-1 when the active list has at most five). Returns
// whether it was taken.
bool applyFormationReply(const DataContract::FormationMsg& reply);

// Equipment. A creature without an Equip entry for the slot wears nothing
// there.
bool isEquiped(const DataContract::UserInfo& user, uint64_t equipmentId, int slot);
bool isEquiped(uint64_t equipmentId, int slot);
void stuffEquipmentInfo(DataContract::EquipmentInfo& target, const DataContract::EquipmentInfo& source);
// A new record owned by the caller; null when the type has no row.
DataContract::EquipmentInfo* stuffEquipInfo(int equipTypeId);
void updataEquipListInfo(int equipmentId, const DataContract::EquipmentInfo& info);

class Character;
// Dresses `model` as the creature's type (through the battle area);
// nothing without a model.
void updateSuitGroup(Character* model, const DataContract::CreatureBaseInfo& creature, bool showWeapons);

bool filterBlacklist(const std::string& playerName);
// Whether the server time lies within the activity's "start-end" window.
bool ActivityAvailable(int activityId);

// The current main task: the stored id when computed, else computed now.
int getMainTaskId();
void calculateMainTaskId();
