// The arena and the battle records as the loopback server knows them: ten
// ranked players at places 0 to 9 and two more the arena offers for a
// challenge (places 30 and 35), the hero at place 40, the hero's spirit-stone
// storehouse, the common ranking of spirit stones, and three record slots
// (the second empty). The rules: a challenge of the player at place 30 is
// won (the hero takes that place and robs stones), one of the player at
// place 35 is lost; a practise or a revenge changes no place. A gathering
// empties the storehouse; saving a record slot keeps the last fight in it,
// deleting empties it.
//
// Plain data and functions, changed on the server's thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

class FixtureBattle {
public:
  static constexpr std::int32_t kHeroPlace = 40;
  static constexpr std::int32_t kBeatenPlace = 30;  // a challenge here is won
  static constexpr std::uint32_t kRobbed = 25;      // spirit stones a won challenge robs
  static constexpr std::uint64_t kFirstRecord = 0x700000001ULL;
  // Player ids: this plus the player's place.
  static constexpr std::uint64_t kFirstPlayerId = 0x600000000ULL;
  static constexpr std::int32_t kWinnerPlace = 35;  // a challenge of him is lost

  explicit FixtureBattle(std::uint64_t heroId);

  DataContract::SelfRankingMsg SelfRankingReply() const;
  DataContract::FriendListMsg RankingReply() const;
  // True when the ranking lists a player of that low half of his id.
  bool Lists(std::uint32_t playerIdLow) const;
  // The own storehouse for placeholders 0; a listed player's (by the low
  // half of his id) as the ranking shows it, else an empty one.
  DataContract::PvPPointStorehouseMsg StorehouseReply(std::uint32_t playerIdLow) const;
  DataContract::PvPPointStorehouseMsg Gather();
  DataContract::ComRankingDataListMsg ComRankingReply(std::int32_t id) const;
  // An arena fight against `opponentId` played as `battle`: its result,
  // the place after it and the stones robbed. Only a won challenge
  // (`challenge`; not a practise or a revenge) of a better place moves the
  // hero there.
  void Settle(DataContract::BattleMsg& battle, std::uint64_t opponentId, bool challenge);

  // The record slots; a record by its id (not 0: an empty slot has none);
  // saving slot `index` keeps the last arena fight in it under a name,
  // deleting empties it. ERR_ARGUMNET_ERROR for a slot or id not there.
  DataContract::BattleRecordListMsg RecordListReply() const;
  DataContract::BattleRecordMsg RecordReply(std::uint64_t id) const;
  DataContract::BattleRecordMsg Save(std::int32_t index);
  DataContract::ErrorCodes Delete(std::int32_t index);

  // The PvP challenges left (object 8): a challenge or a revenge costs one,
  // a practise none.
  static constexpr std::uint32_t kChallengeObject = 8;
  std::int32_t challengesLeft = 5;

  std::uint64_t heroId = 0;
  std::int32_t heroPlace = kHeroPlace;
  DataContract::FriendListMsg players;  // by place: 0 to 9, then the offered two
  DataContract::PvPPointStorehouse storehouse;
  std::vector<DataContract::BattleRecord> records;
  DataContract::BattleMsg lastFight;
};
