// The loopback server's answers for the dungeons, the star prizes, the tower's and the world boss's fights.
#include "GameService.h"

#include "GameQuonType.pb.h"

using namespace DataContract;

void GameService::FileCampaignAnswers() {
  Answer("Towerchallange", [this](const __RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__& arg) {
    return AcceptFight(BT_QIBAOTOWER, arg.info(), 0);
  });
  Answer("KillWorldBoss",
         [this](const __RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__& arg) {
           return AcceptFight(BT_BOSS, arg.info(), 0);
         });
  Answer("GetDungeonInfo", [this] { return m_world.DungeonInfoReply(); });

  // The star-prize claim, from the dungeon list the fights keep.
  Answer("GetAllStarAward", [this](const __RPC_Game_GetAllStarAward_ARG_uint32_dungeonId_int32_index__& arg) {
    return m_world.ClaimStarPrize(arg.dungeonid(), arg.index());
  });
}
