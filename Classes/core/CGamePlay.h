// The player state: the player's data as last received from the server (user
// info with the hero and the team, bag, equipment, tasks, battle record) and
// the few values derived from it. Screens read and change the members
// directly; the operations answer questions about hero attributes and the
// bag by bag section, add experience, and map the hero's actions to
// animation names.
//
// getInstance is a thin accessor: it creates one object on first use unless
// a test (or start-up) installed its own with install(). Game thread only.
// Tables are read through GameTables::current(), the pets and the campaign
// position through GameState::current(); the server calls, the cached reads
// and the formation marker are those of Global::sharedGlobal().
//
// The hero model is retained while it is the hero model; the units given to
// sendNewFormation are only read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

class Character;

class CGamePlay {
public:
  CGamePlay();
  ~CGamePlay();

  static CGamePlay* getInstance();
  // Makes `play` the instance getInstance returns (null: back to the one
  // made on first use). The caller keeps ownership.
  static void install(CGamePlay* play);

  // Hero attributes: the first item with the code, truncated; -1 when the
  // hero has none.
  int getuseInfoAttribute(DataContract::AttributeCodes code) const;
  // Stores `value` in every hero attribute with the code; adds none.
  void setuseInfoAttribute(DataContract::AttributeCodes code, int value);

  // Bag. The lookups by type id search the whole bag (the section is not
  // used); the by-index ones count the visible entries of the section:
  // entries with a non-zero Count whose item-table row is of that section.
  DataContract::ItemInfo* getItemInfoByTypeId(int typeId, int section);
  int64_t getItemCountByDataIndex(int typeId, int section) const;  // -1: none
  void setItemCountByDataIndex(int typeId, int count, int section);
  int getItemCount(int section) const;
  DataContract::ItemInfo* getItemInfoByIndex(int n, int section);  // null: none
  int getDataIndexByIdx(int n, int section) const;                 // -1: none
  int64_t getItemCountByIdx(int n, int section) const;             // 0: none
  int64_t getItemUUidByIdx(int n, int section) const;              // -1: none
  void setItemCountByIdx(int n, int count, int section);
  // The visible entries of the section in order, found in one pass of the
  // bag (entry n is what getItemInfoByIndex(n, section) finds, which walks
  // the bag again for each n). The pointers are into m_bag: valid until it
  // changes.
  std::vector<const DataContract::ItemInfo*> getItemsInSection(int section) const;

  // The daily run limit of a stage: the base plus the VIP bonus of type 6
  // for stage ids 10000-19999, of type 7 for 20000-29999.
  int getMaxRunPerDay(int stageId, int baseCount) const;
  bool isShowDailyTask() const;
  int getCompletTaskNum() const;

  // The animation name of a hero action for the hero's weapon type; null
  // for an unknown action or weapon type.
  const char* getAttackAni(const std::string& action) const;

  // Adds experience to the hero and returns the number of levels gained
  // (see the source for the steps). A gained level is shown through the
  // level-up seam, and the new level comes from the server.
  int modifyExp(int amount, bool flag);
  using LevelUpHandler = std::function<void(int level, int levelsGained)>;
  LevelUpHandler onLevelUp;
  // Called when the status bar should show the hero's new values.
  std::function<void()> onStatusChanged;

  // Marks the user info's stuntman pet locked in the all-pets list and
  // remembers the lock it had before it became the stuntman.
  void updateStuntmanLockState();
  // Copies the lineup's pets over the same pets of the all-pets list.
  void syncPetListWithUserPetInfo();

  // The friend whose hero Id is `uuid`; null when none.
  const DataContract::UserInfo* getFriendInfoByUUID(int64_t uuid) const;

  // Takes a user-info reply: the user info, the VIP bonus 2.
  void initUseInfo(const DataContract::UserInfo& info);
  // Builds the hero model from the hero's AvatarId (adding an empty
  // character row when the table lacks one), waiting.
  void initUseInfo();
  // Dresses the hero model (weapons and suit); nothing without a model.
  void initSuitGroup();
  // Kept for the pets cache, which calls it after every pet-list reply.
  void syncUserPetInfoWithPetList() {}
  void swapSuitGroupManually() {}
  void swapSkillManually() {}

  // Writes the lineup's battle positions from the six units of the battle
  // preparation (each may be null; a unit counts while it is placed on
  // the field, i.e. has a parent, and its record's Position is its battle
  // position) into the shared formation, saves it on the server and
  // copies it into the user info at once. Positions and ids past the end
  // of the formation's lists are not written; a formation without its
  // active lists is not sent.
  void sendNewFormation(Character* const units[6]);
  // Counts the pets each collect-pets task has seen (after the pets cache
  // answers) and puts the complete tasks first.
  void sortCompleteTask();
  // Applies a drop text "G<object>[:x:<count>]" (gold, experience, or
  // marks the bag or the pets stale).
  void updateInfoByDrop(const std::string& drop);
  // Starts the battle of the stage the current main task asks for, or
  // says why it cannot.
  void enterTaskPreFight();
  // One network pass; a fault inside it ends the session as a kick-off
  // does. The frame pump is used instead; kept for callers of the class.
  void tick(float dt);

  Character* getHeroModel() const { return m_pHeroModel; }

  // Members, read and written by screens and reply handlers.
  DataContract::ItemList m_bag;
  int m_nBattleSeq = 0;
  DataContract::BattleMsg m_currentBattle;
  DataContract::EquipmentInfoMsg m_equipments;
  DataContract::ComRankingDataListMsg m_rankingData;
  std::vector<DataContract::TaskInfo> m_tasks;
  int m_nCurrentSuit = -1;
  bool m_bSuitChanged = false;
  DataContract::UserInfo m_userInfo;
  uint64_t m_nStuntman = 0;           // the Stuntman id last seen; 0 none
  int m_nStuntmanLock = 0;            // that pet's Locked before it was locked
  Character* m_pHeroModel = nullptr;  // retained; built by initUseInfo()
  bool m_bFriendListLoaded = false;
  int m_nUnlockedPartners = 0;
  int m_nVipBonus2 = 0;
  int m_nTaskMedal = -1;
  int m_nPvPMedal = -1;
  int m_nPvPCount = -1;
  DataContract::FriendListTimeMsg m_friends;
  DataContract::FriendListMsg m_opponents;
  DataContract::WorldBossInfoMsg m_worldBoss;
  DataContract::AchievementTraceList m_achievements;
  DataContract::AchievementTraceList m_specialActivities;
  int m_nSelectedOpponent = -1;
  int m_nLastFightPower = -1;
  bool m_bAllTasksDone = false;
  bool m_bArenaRequest = true;
  // The arena fight being requested changes no ranking (practise, revenge).
  bool m_bPvpWithoutRanking = false;
};
