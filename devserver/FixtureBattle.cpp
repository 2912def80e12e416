/*
 * Holds the ranked players, the hero's place and points, and the battle records, and answers calls
 * from them. The constructor fills this state and the reply methods copy from it. Settle decides a
 * fight, may move the hero's place and keeps the battle as the last fight; Save then copies that
 * battle into a record slot, so what it stores depends on the latest Settle.
 */
#include "FixtureBattle.h"

#include <string>

using namespace DataContract;

namespace {

// The common ranking type of spirit stones (configuration 7010).
constexpr std::int32_t kStoneRanking = 1;
constexpr std::uint32_t kSpiritStones = 7;

// Places count from 0, the best. The level drops by one every five places through integer
// division: places 0 to 4 give 30, places 5 to 9 give 29.
UserInfo Player(std::uint64_t id, const std::string& name, std::int32_t place) {
  UserInfo info;
  CreatureBaseInfo& hero = *info.mutable_heroinfo();
  hero.set_id(id);
  hero.set_name(name);
  hero.set_avatarid(1);
  hero.set_typeid_(1);
  hero.set_level(static_cast<std::uint32_t>(30 - place / 5));
  hero.set_position(0);
  hero.set_ranking(static_cast<std::uint32_t>(place));
  info.set_online(1);
  info.mutable_pvpstorehouse()->set_unrobpoint(100);
  info.mutable_pvpstorehouse()->set_robpoint(static_cast<std::uint32_t>(40 + place));
  return info;
}

BattleRecord Record(std::uint64_t id, const std::string& name, std::uint64_t time) {
  BattleRecord record;
  record.set_id(id);
  record.set_name(name);
  record.set_time(time);
  return record;
}

}  // namespace

// Each player's id is kFirstPlayerId plus the place, for the two added after the first ten as
// well, so an id can be worked out from a place.
FixtureBattle::FixtureBattle(std::uint64_t hero) : heroId(hero) {
  players.set_error(ERR_OK);
  for (std::int32_t place = 0; place < 10; ++place)
    *players.add_info() =
        Player(kFirstPlayerId + static_cast<std::uint64_t>(place), "Champion" + std::to_string(place + 1), place);
  *players.add_info() = Player(kFirstPlayerId + kBeatenPlace, "Reed", kBeatenPlace);
  *players.add_info() = Player(kFirstPlayerId + kWinnerPlace, "Ironwall", kWinnerPlace);
  storehouse.set_unrobpoint(30);
  storehouse.set_robpoint(20);
  records.push_back(Record(kFirstRecord, "Duel", 1700000000));
  // Id 0 marks an empty slot, which still takes up its index in the list.
  records.push_back(Record(0, "", 0));
  records.push_back(Record(kFirstRecord + 2, "Bout", 1700003600));
}

SelfRankingMsg FixtureBattle::SelfRankingReply() const {
  SelfRankingMsg reply;
  reply.set_error(ERR_OK);
  reply.mutable_rankdata()->set_id(heroId);
  reply.mutable_rankdata()->set_ranking(heroPlace);
  reply.mutable_rankdata()->set_value(0);
  return reply;
}

FriendListMsg FixtureBattle::RankingReply() const { return players; }

// Only the low 32 bits of the ids are compared, so players who differ only in the high bits would
// match alike.
bool FixtureBattle::Lists(std::uint32_t playerIdLow) const {
  for (const UserInfo& player : players.info())
    if (static_cast<std::uint32_t>(player.heroinfo().id() & 0xffffffffu) == playerIdLow) return true;
  return false;
}

PvPPointStorehouseMsg FixtureBattle::StorehouseReply(std::uint32_t playerIdLow) const {
  PvPPointStorehouseMsg reply;
  reply.set_error(ERR_OK);
  PvPPointStorehouse& shown = *reply.mutable_pvppointsh();
  // 0 asks for the hero's own points. An id that matches no player still gets ERR_OK, with the
  // points left unset.
  if (playerIdLow == 0) {
    shown = storehouse;
    return reply;
  }
  for (const UserInfo& player : players.info())
    if (static_cast<std::uint32_t>(player.heroinfo().id() & 0xffffffffu) == playerIdLow) shown = player.pvpstorehouse();
  return reply;
}

PvPPointStorehouseMsg FixtureBattle::Gather() {
  PvPPointStorehouseMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_pvppointsh() = storehouse;
  // The reply has its copy by now, so the first call returns 30 and 20 and a second one returns
  // zeros.
  storehouse.set_unrobpoint(0);
  storehouse.set_robpoint(0);
  return reply;
}

ComRankingDataListMsg FixtureBattle::ComRankingReply(std::int32_t id) const {
  ComRankingDataListMsg reply;
  reply.set_error(id == kStoneRanking ? ERR_OK : ERR_ARGUMNET_ERROR);
  if (id != kStoneRanking) return reply;
  for (const UserInfo& player : players.info()) {
    RankingDataForClient* row = reply.add_ranklist();
    row->set_id(player.heroinfo().id());
    row->set_name(player.heroinfo().name());
    row->set_typeid_(player.heroinfo().typeid_());
    row->set_level(player.heroinfo().level());
    // The value falls by 10 a place: 1000 for place 0, 910 for place 9.
    row->set_value(1000 - player.heroinfo().ranking() * 10);
  }
  // The hero's own rank here is fixed and does not follow heroPlace.
  reply.set_selfrank(-1);
  reply.set_selfscore(0);
  return reply;
}

void FixtureBattle::Settle(BattleMsg& battle, std::uint64_t opponentId, bool challenge) {
  const UserInfo* opponent = nullptr;
  for (const UserInfo& player : players.info())
    if (player.heroinfo().id() == opponentId) opponent = &player;
  // The opponent's place alone decides the fight: the player at kWinnerPlace beats the hero, and
  // any other id, even one not listed, is a win.
  const bool won = !opponent || static_cast<std::int32_t>(opponent->heroinfo().ranking()) != kWinnerPlace;
  battle.set_result(won ? BR_BATTLE_WIN : BR_BATTLE_LOSE);
  auto* award = battle.mutable_stageinfo()->mutable_award();
  KeyCountPair* stones = award->add_items();
  stones->set_objectid(static_cast<std::int32_t>(kSpiritStones));
  // A lost fight keeps the stones entry in the award, with a count of 0.
  stones->set_count(won ? kRobbed : 0);
  // Only a won challenge against a smaller place moves the hero: from 12, beating place 4 gives 4,
  // while beating 15 changes nothing. The beaten player's own ranking stays as it was.
  if (won && challenge && opponent && static_cast<std::int32_t>(opponent->heroinfo().ranking()) < heroPlace)
    heroPlace = static_cast<std::int32_t>(opponent->heroinfo().ranking());
  battle.set_newranking(static_cast<std::uint32_t>(heroPlace));
  // Copied last, so that a saved record carries the result, the award and the new ranking.
  lastFight = battle;
}

BattleRecordListMsg FixtureBattle::RecordListReply() const {
  BattleRecordListMsg reply;
  reply.set_error(ERR_OK);
  for (const BattleRecord& record : records) *reply.add_records() = record;
  return reply;
}

BattleRecordMsg FixtureBattle::RecordReply(std::uint64_t id) const {
  BattleRecordMsg reply;
  for (const BattleRecord& record : records) {
    // Id 0 is refused outright, since it would otherwise match an empty slot.
    if (id == 0 || record.id() != id) continue;
    reply.set_error(ERR_OK);
    *reply.mutable_record() = record;
    return reply;
  }
  reply.set_error(ERR_ARGUMNET_ERROR);
  return reply;
}

BattleRecordMsg FixtureBattle::Save(std::int32_t index) {
  BattleRecordMsg reply;
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  BattleRecord& slot = records[static_cast<std::size_t>(index)];
  // A filled slot keeps its id when overwritten; an empty one gets an id from its index,
  // kFirstRecord + 1 for index 1.
  if (slot.id() == 0) slot.set_id(kFirstRecord + static_cast<std::uint64_t>(index));
  slot.set_name("Kept");
  *slot.mutable_content() = lastFight;
  reply.set_error(ERR_OK);
  *reply.mutable_record() = slot;
  return reply;
}

ErrorCodes FixtureBattle::Delete(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return ERR_ARGUMNET_ERROR;
  // The slot is blanked, not erased, so later records keep their indexes and Save can fill it
  // again.
  records[static_cast<std::size_t>(index)] = Record(0, "", 0);
  return ERR_OK;
}
