// The loopback server's answers for the fight requests of the stages and the arena, the arena's storehouse check,
// sweeps, the fight friends and the minions' gold.
#include "GameService.h"

#include "GameQuonType.pb.h"

using namespace DataContract;

void GameService::FileBattleAnswers() {
  Answer("GetPvPPointSH", [this](const __RPC_Game_GetPvPPointSH_ARG_uint32_placeholders__& arg) {
    return m_world.StorehouseReply(arg.placeholders());
  });
  Answer(
      "FightRequest",
      [this](const __RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__&
                 arg) { return FightRequest(arg.dungeonid(), arg.stageid(), arg.stagegroup(), arg.info()); });
  Answer(
      "WhosSwardMaster",
      [this](
          const __RPC_Game_WhosSwardMaster_ARG_int32_myRanking_int64_uuid_int32_ranking_FightUnitInfoMsg_info_int32_t__&
              arg) { return AcceptFight(BT_PVP, arg.info(), arg.ranking()); });
  Answer("Revenge", [this](const __RPC_Game_Revenge_ARG_int64_uuid_int32_index_FightUnitInfoMsg_info__& arg) {
    return AcceptFight(BT_PVP, arg.info(), 0);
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
