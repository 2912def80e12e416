// The loopback server's answers for the fight requests of the stages and the arena, the arena's ranking, storehouse
// and spirit-stone ranking, the battle records, sweeps, the fight friends and the minions' gold.
#include "GameService.h"

#include <algorithm>
#include <cstdint>

#include "GameQuonType.pb.h"

using namespace DataContract;

namespace {
constexpr std::int32_t kSpiritStoneObject = 7;
}  // namespace

void GameService::FileBattleAnswers() {
  // The hero's own storehouse (placeholders 0) and the arena's players';
  // the enemies of the revenge list are the social world's.
  Answer("GetPvPPointSH", [this](const __RPC_Game_GetPvPPointSH_ARG_uint32_placeholders__& arg) {
    if (arg.placeholders() == 0 || m_world.arena.Lists(arg.placeholders()))
      return m_world.arena.StorehouseReply(arg.placeholders());
    return m_world.StorehouseReply(arg.placeholders());
  });
  // The gathered stones go into the hero's purse, as the client books them.
  Answer("GatherPvPPoint", [this] {
    PvPPointStorehouseMsg reply = m_world.arena.Gather();
    if (reply.error() == ERR_OK) {
      const std::uint64_t total = reply.pvppointsh().unrobpoint() + reply.pvppointsh().robpoint();
      m_world.Give(kSpiritStoneObject, static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX)));
    }
    return reply;
  });
  Answer("GetSelfRanking", [this] { return m_world.arena.SelfRankingReply(); });
  Answer("GetRanking", [this] { return m_world.arena.RankingReply(); });
  Answer("GetComRankingList", [this](const __RPC_Game_GetComRankingList_ARG_int32_id__& arg) {
    return m_world.arena.ComRankingReply(arg.id());
  });
  Answer("GetBattleRecordList", [this] { return m_world.arena.RecordListReply(); });
  Answer("GetBattleRecord", [this](const __RPC_Game_GetBattleRecord_ARG_uint64_uuid__& arg) {
    BattleRecordMsg reply = m_world.arena.RecordReply(arg.uuid());
    // A record saved before any fight plays the fixture's first stage.
    if (reply.error() == ERR_OK && reply.record().content().info_size() == 0) {
      *reply.mutable_record()->mutable_content() =
          m_world.Battle(FixtureWorld::kDungeonId, FixtureWorld::kWonStage, FightUnitInfoMsg());
    }
    if (reply.error() == ERR_OK) reply.mutable_record()->mutable_content()->set_type(BT_RECORD);
    return reply;
  });
  Answer("SaveBattleRecord",
         [this](const __RPC_Game_SaveBattleRecord_ARG_int32_index__& arg) { return m_world.arena.Save(arg.index()); });
  Answer("DeleteBattleRecord", [this](const __RPC_Game_DeleteBattleRecord_ARG_int32_index__& arg) {
    return m_world.arena.Delete(arg.index());
  });
  Answer(
      "FightRequest",
      [this](const __RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__&
                 arg) { return FightRequest(arg.dungeonid(), arg.stageid(), arg.stagegroup(), arg.info()); });
  // Arena fights: the record of the fixture's first stage as a PvP fight,
  // settled by the arena's rules (t 0 a challenge, 1 a practise).
  auto arenaFight = [this](const FightUnitInfoMsg& info, std::uint64_t opponent, bool challenge, bool costs) {
    for (const FightUnitInfo& unit : info.info())
      if (unit.position() >= 12 || unit.position() % 2 != 0) return ERR_FIGHT_POS_ERROR;
    BattleMsg battle = m_world.Battle(FixtureWorld::kDungeonId, FixtureWorld::kWonStage, info);
    battle.set_type(BT_PVP);
    battle.clear_upgradeduserinfo();
    battle.mutable_stageinfo()->mutable_award()->Clear();
    m_world.arena.Settle(battle, opponent, challenge);
    if (costs && m_world.arena.challengesLeft > 0) --m_world.arena.challengesLeft;
    PushAtEndOfPass(battle);
    return ERR_OK;
  };
  Answer(
      "WhosSwardMaster",
      [arenaFight](
          const __RPC_Game_WhosSwardMaster_ARG_int32_myRanking_int64_uuid_int32_ranking_FightUnitInfoMsg_info_int32_t__&
              arg) {
        return arenaFight(arg.info(), static_cast<std::uint64_t>(arg.uuid()), arg.t() == 0, arg.t() == 0);
      });
  Answer("Revenge", [arenaFight](const __RPC_Game_Revenge_ARG_int64_uuid_int32_index_FightUnitInfoMsg_info__& arg) {
    return arenaFight(arg.info(), static_cast<std::uint64_t>(arg.uuid()), false, true);
  });
  Answer("Sweep", [this](const __RPC_Game_Sweep_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup__& arg) {
    return m_world.Sweep(arg.dungeonid(), arg.stageid());
  });
  Answer("GetFightFriendList", [this] { return m_world.FightFriendListReply(); });
  OnOneWay("LootMinions", [this](const __RPC_Game_LootMinions_ARG_uint32_dungeonId_uint32_stageId_uint32_money__& arg) {
    AppendRecord(m_oneWay,
                 "LootMinions " + std::to_string(arg.dungeonid()) + " " + std::to_string(arg.stageid()) + " " +
                     std::to_string(arg.money()),
                 m_limits);
  });
}
