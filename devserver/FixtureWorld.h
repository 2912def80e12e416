// The player the loopback server's Game service plays with: one user with a
// hero, three pets, equipment, bag items, a formation, progress in two
// dungeons, two friends, one blacklisted player and the extra-data lists; and
// the battle record it hands out for a fight. Type ids are those of the demo
// tables in Resources/ (hero type 1, pets 50001, 50003 and 50004, equipment
// 20001, 21001 and 22001, dungeon 1 with stages 101 to 103 open, dungeon 2
// with stage 201 open and 202 after it, monster 100).
//
// A plain value, changed only by the service's calls (extra data, a rename,
// settled fights, claimed star prizes); one per server, shared by every
// connection of it and used on the server's thread only. The Reply
// functions build complete messages: every required field is set at every
// depth, so they can always be sent.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "DataContract3.pb.h"
#include "FixtureActivity.h"
#include "FixtureBattle.h"
#include "FixtureCampaign.h"
#include "FixtureItem.h"
#include "FixtureShop.h"
#include "FixtureSocial.h"

struct FixtureWorld {
  // Ids of the fixture's own objects (not type ids).
  static constexpr std::uint64_t kHeroId = 1001;
  static constexpr std::uint64_t kFirstPetId = 2001;    // then 2002, 2003
  static constexpr std::uint64_t kFirstEquipId = 3001;  // then 3002, 3003
  static constexpr std::uint32_t kDungeonId = 1;
  static constexpr std::uint32_t kMonsterTypeId = 100;
  // The stages' battles: 101 won in one wave, 102 won in two waves, 103
  // lost, 201 (dungeon 2) won with an award that levels the hero up.
  static constexpr std::uint32_t kWonStage = 101;
  static constexpr std::uint32_t kTwoWaveStage = 102;
  static constexpr std::uint32_t kLostStage = 103;
  static constexpr std::uint32_t kSecondDungeonId = 2;
  static constexpr std::uint32_t kLevelUpStage = 201;
  // The scripted first fight of a new player: while no guide of its
  // "guidArchive" is finished, the first fighter strikes on the won stage
  // with the tutorial's skill, at which the client's first guide goes on.
  static constexpr std::uint32_t kTutorialSkill = 92104;
  static constexpr std::uint32_t kStrikeSkill = 1001;

  FixtureWorld();

  DataContract::UserInfo user;                       // the hero and the battle team's four places
  std::vector<DataContract::CreatureBaseInfo> pets;  // every pet owned, team or not
  std::vector<DataContract::EquipmentInfo> equipment;
  DataContract::ItemList bag;
  DataContract::FormationInfo formation;
  std::vector<DataContract::DungeonInfo> dungeons;
  // The challenges (FixtureCampaign.h): the tower, the world boss, exploration.
  FixtureTower tower = DefaultFixtureTower();
  FixtureWorldBoss worldBoss = DefaultFixtureWorldBoss(kHeroId, "");
  FixtureExploration exploration;
  std::vector<DataContract::UserInfo> friends;
  std::vector<DataContract::UserInfo> blacklist;
  // The friend requests other players sent the player; none by default.
  std::vector<DataContract::UserInfo> incomingRequests;
  // The arena's enemies who robbed the player, in the server's order.
  std::vector<DataContract::RevengeInfo> revenges;
  // The mail box, the love tree, the players nearby and the invitations.
  FixtureSocial social;
  // The star boxes, sign-ins, timed events, peach feast and growth fund.
  FixtureActivity activity;
  // The arena's ranking, the hero's storehouse and the battle records.
  FixtureBattle arena{kHeroId};
  // The extra-data lists by key ("interludeArchive", "guidArchive" ...).
  std::map<std::string, std::vector<std::int64_t>> exData;

  // A hero attribute's value, 0 when the hero has none; setting one the
  // hero lacks adds it.
  float HeroValue(DataContract::AttributeCodes code) const;
  void SetHeroValue(DataContract::AttributeCodes code, float value);

  DataContract::UserInfoMsg UserInfoReply() const;
  DataContract::FriendListMsg FriendListReply() const;
  DataContract::FriendListMsg BlackListReply() const;
  DataContract::FriendListMsg FriendRequestReply() const;
  // A request answered: it leaves the list, and an accepted one joins the
  // friends (a gift may be sent to him); ERR_INVALID_MESSAGE when no such
  // request waits.
  DataContract::ErrorCodes AnswerFriendRequest(std::uint64_t id, bool accept);
  // The daily gifts (PresentInfo halves, see the social screen): receiving
  // a friend's waiting gift adds 5 action points; sending needs sends left
  // and a friend who may still be sent one. ERR_AWARD_HAS_TAKEN otherwise.
  DataContract::ErrorCodes ReceiveGift(std::uint64_t friendId);
  DataContract::ErrorCodes SendGift(std::uint64_t friendId);
  // A friend deleted, a player blacklisted by name (a friend leaves the
  // friends for the blacklist; ERR_CHAR_NOT_EXIST for a name the world
  // does not know), a blacklisted player let go. ERR_INVALID_MESSAGE when
  // the id is on no such list.
  DataContract::ErrorCodes DeleteFriend(std::uint64_t id);
  DataContract::ErrorCodes MoveToBlackListByName(const std::string& name);
  DataContract::ErrorCodes RemoveFromBlackList(std::uint64_t id);
  DataContract::RevengeListMsg RevengeListReply() const;
  // The storehouse of the enemy whose player id has these low 32 bits
  // (zeros for one the world does not hold).
  DataContract::PvPPointStorehouseMsg StorehouseReply(std::uint32_t enemyIdLow) const;
  DataContract::DungeonInfoMsg DungeonInfoReply() const;
  DataContract::FormationMsg FormationReply() const;
  // Keeps `record` as the formation when it has the lists of its active
  // formation (ERR_OK); otherwise ERR_INVALID_MESSAGE and the formation
  // stays.
  DataContract::ErrorCodes SaveFormation(const DataContract::FormationInfo& record);
  // The whole bag, whatever kinds a caller asks for.
  DataContract::BagMsg BagReply() const;
  DataContract::PetListMsg PetListReply() const;
  DataContract::EquipmentInfoMsg EquipmentReply() const;
  // One list per key, in the order asked; an unknown key gets an empty list.
  DataContract::ExDataMsg ExDataReply(const std::vector<std::string>& keys) const;

  // What entering the game asks for after a login: today's tasks (two,
  // none completed, of five a day), one activity running, and the user
  // names that have an extra award waiting (event type 1; none at first).
  std::vector<DataContract::TaskInfo> tasks;
  std::uint32_t completedTasks = 0;
  std::uint32_t maxTaskCount = 5;
  std::vector<DataContract::ActivityData> activities;
  std::set<std::string> extraAwardUsers;

  DataContract::TaskListMsg TaskListReply() const;
  DataContract::ActivityInfoMsg ActivityInfoReply() const;
  // ERR_OK when event type 1 names a user of extraAwardUsers, else
  // ERR_ITEM_DO_NOT_EXIST.
  DataContract::ErrorCodes ExtraAwardInfo(std::int32_t eventType, const std::vector<std::string>& args) const;

  // Hands an object to the player: one the client holds as a hero
  // attribute (1 gold, 2 diamonds, 3 experience, 4 hearts, 5 and 11 bound
  // diamonds, 6 action points, 7 spirit stones, 8 arena points, 12
  // achievement points) to that attribute, anything else to the bag.
  void Give(std::int32_t objectId, std::uint32_t count);
  // The star-prize claim (GetAllStarAward), answered from `dungeons` by
  // FixtureCampaign's rule; on ERR_OK the prize's items are given.
  DataContract::ItemRecievedMsg ClaimStarPrize(std::uint32_t dungeonId, std::int32_t index);

  // What the hub asks on entry: the attribute counts it caches (33 PvP
  // medals, 34 PvP challenges left, 35 task medals), the open-service time
  // in seconds (-1: none), the achievement lists by type, and the sign-in
  // state. With signInTaken the day's sign-in award is already taken, so
  // the daily screen does not replace the hub; otherwise it opens on
  // signInDay. The month's state is activity's (taken today at first).
  std::map<std::int32_t, std::uint32_t> userAttributes{{33, 0}, {34, 5}, {35, 0}};
  // The default: two days before the default clock's start (2023-11-12
  // 00:00 UTC), so the server-opening week is running.
  static constexpr std::int64_t kDefaultOpenServiceTime = 1699747200;
  std::int64_t openServiceTime = kDefaultOpenServiceTime;
  std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>> achievements;
  bool signInTaken = true;
  std::int32_t signInDay = 0;

  // Only the codes asked for that the world has.
  DataContract::AttributeMsg UserAttrReply(const std::vector<std::int32_t>& codes) const;
  DataContract::AchievementTraceList AchievementReply(std::uint32_t type) const;
  DataContract::SignInInfoMsg SignInReply() const;
  DataContract::MonthSignInInfoMsg MonthSignInReply() const;

  // A new name for the hero, asked for while user.AbleModifyName is set
  // (after a server merge): ERR_UNABLE_RENAME when it is not,
  // ERR_INVALID_MESSAGE for an empty name, ERR_NAME_TOO_LONG beyond
  // maxBytes, ERR_NAME_IN_USE for a friend's or the blacklisted player's
  // name and for the hero's own (the merge left another player with it).
  // On ERR_OK the hero takes the name and the mark is cleared.
  DataContract::ErrorCodes Rename(const std::string& name, std::size_t maxBytes);

  bool HasStage(std::uint32_t dungeonId, std::uint32_t stageId) const;
  // The battle record of the stage's next wave: the fighters sent (or the
  // formation's when none were), one monster, one round. Won stages: the
  // first fighter strikes the monster dead; the lost stage (lostStage): the monster
  // strikes the first fighter dead. The first wave of the two-wave stage
  // ends BR_BATTLE_WIN with a chest (gold and experience); every other won
  // record ends BR_STAGE_WIN with its award (gold, experience, an item; on
  // the level-up stage enough experience for one level and the upgraded
  // user info) and the stars the fought stage group gives the stage
  // (StarsOfWin). Computed by nothing: fixture data.
  // True while "guidArchive" holds no finished guide (a new player).
  bool NoGuideFinished() const;
  DataContract::BattleMsg Battle(std::uint32_t dungeonId, std::uint32_t stageId,
                                 const DataContract::FightUnitInfoMsg& fighters, std::int32_t stageGroup = 0) const;
  // What the server keeps of a record it sent for a fight of `stageGroup`:
  // a won wave moves the stage to its next wave; a won stage adds its award
  // to the hero (Gold, Exp, the level of the upgraded user info) and its
  // items to the bag, and the campaign's rule (WinStageGroup) counts the
  // run, raises the stars and opens what comes next, once per won stage;
  // any other end starts the stage over.
  void Settle(std::uint32_t stageId, std::int32_t stageGroup, const DataContract::BattleMsg& battle);
  // The wave the stage's next record is for, from 1.
  std::map<std::uint32_t, int> stageWaves;
  // The purchase orders recorded; empty at first. Loaded from fixture files
  // (FixtureAccount.h). The mailbox is social.mails; the shops' offers are
  // items.shops.
  std::vector<DataContract::SingleOrder> orders;

  // A sweep run of a stage the player has starred: the award of the
  // stage's won record (gold and experience to the hero, items to the bag)
  // and one more run counted; ERR_STAGE_ID_NOT_EXIST for a stage the world
  // lacks or has no star on. No action points or tickets are checked.
  DataContract::SweepResultMsg Sweep(std::uint32_t dungeonId, std::uint32_t stageId);
  // The action points and the purchases of them today; a purchase adds
  // actionPointsPerBuy for the day's next price of actionPointPrices (the
  // last once they are used up), paid from the bound diamonds first, else
  // ERR_NOT_ENOUGH_DIAMOND.
  // The item calls' purchases today (FixtureItem.h).
  FixtureItems items;
  // The top-up orders and the gold market (FixtureShop.h).
  FixtureShop shop;
  std::vector<std::uint32_t> actionPointPrices{50, 100};
  std::uint32_t actionPointsPerBuy = 120;
  std::uint32_t actionPointsBought = 0;
  DataContract::BuyAPMsg ActionPointsReply() const;
  DataContract::BuyAPMsg BuyActionPoints();

  // Hearts a won stage brings with each friend fighter sent (a friend's
  // hero, or a stuntman pet).
  static constexpr std::int32_t kFriendHearts = 2;
  // The friends who may fight beside the player, none cooling down.
  DataContract::FriendListTimeMsg FightFriendListReply() const;
  // A friend request to a player by id, kept in friendRequests;
  // ERR_INVALID_MESSAGE for the player's own hero.
  DataContract::ErrorCodes FriendRequest(std::uint64_t uuid);
  std::vector<std::uint64_t> friendRequests;

  // Seconds after a fight request's reply at which its record is pushed:
  // 0 at the end of the same pass; negative, never (the client's battle
  // time-out then settles the request).
  double battlePushDelay = 0;
  // The stage whose fights are lost (its record's monster strikes the
  // first fighter dead); 0: every stage is won. A road that leads a new
  // player onto the newest stage of the first dungeon wins it.
  std::uint32_t lostStage = kLostStage;
};
