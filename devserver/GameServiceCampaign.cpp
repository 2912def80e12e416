// The loopback server's answers for the dungeons, the star prizes, the tower
// (its data, fights, sweeps, buffs and friends), the world boss (its state,
// fights, encouragements and cool-down), exploration and the rankings, from
// the world's campaign state (FixtureCampaign.h) on the server's clock.
#include "GameService.h"

#include "GameQuonType.pb.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace DataContract;

namespace {

// Seconds since 1970 on the server manager's clock (the scenarios' stepped
// clock); 0 for a service without its proxy.
std::int64_t serverSeconds(GameService* service) {
  ProxyBase* proxy = dynamic_cast<ProxyBase*>(service);
  return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
}

}  // namespace

void GameService::FileCampaignAnswers() {
  // A tower fight is won: the climb goes one floor up.
  Answer("Towerchallange", [this](const __RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__& arg) {
    const ErrorCodes code = AcceptFight(BT_QIBAOTOWER, arg.info(), 0);
    if (code == ERR_OK) WinTowerFloor(m_world.tower);
    return code;
  });
  Answer("KillWorldBoss",
         [this](const __RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__& arg) {
           const ErrorCodes hit = HitWorldBoss(m_world.worldBoss, serverSeconds(this));
           return hit == ERR_OK ? AcceptFight(BT_BOSS, arg.info(), 0) : hit;
         });
  Answer("GetTowerData", [this] { return TowerDataReply(m_world.tower); });
  Answer("TowerSweep", [this](const __RPC_Game_TowerSweep_ARG_int32_floor__& arg) {
    return SweepTowerFloor(m_world.tower, arg.floor());
  });
  Answer("BuyTowerBuff", [this](const __RPC_Game_BuyTowerBuff_ARG_int32_sign__& arg) {
    return BuyTowerBuff(m_world.tower, arg.sign());
  });
  Answer("GetTowerFriendList", [this] {
    TowerFriendList reply;
    reply.set_error(ERR_OK);
    for (const TowerFriendData& f : m_world.tower.friends) *reply.add_flist() = f;
    return reply;
  });
  Answer("GetWorldBossInfo", [this] { return WorldBossReply(m_world.worldBoss); });
  Answer("EnterWorldBoss", [] { return ERR_OK; });
  Answer("AddEncourage", [this](const __RPC_Game_AddEncourage_ARG_uint32_useMoney__& arg) {
    return Encourage(m_world.worldBoss, arg.usemoney());
  });
  Answer("BuyWorldBossFightCD", [this] { return BuyWorldBossCoolDown(m_world.worldBoss); });
  Answer("GetBumpintoBogyData", [this] { return ExplorationReply(m_world.exploration); });
  Answer("BumpintoBogy", [this] { return Explore(m_world.exploration); });
  Answer("GetComRankingList",
         [](const __RPC_Game_GetComRankingList_ARG_int32_id__& arg) { return RankingReply(arg.id()); });
  Answer("GetLastComRankingList",
         [](const __RPC_Game_GetLastComRankingList_ARG_int32_id__& arg) { return RankingReply(arg.id()); });
  Answer("GetLastSelfRanking", [](const __RPC_Game_GetLastSelfRanking_ARG_int32_rankType__& arg) {
    return SelfRankingReply(arg.ranktype(), FixtureWorld::kHeroId);
  });
  Answer("GetDungeonInfo", [this] { return m_world.DungeonInfoReply(); });

  // The star-prize claim, from the dungeon list the fights keep.
  Answer("GetAllStarAward", [this](const __RPC_Game_GetAllStarAward_ARG_uint32_dungeonId_int32_index__& arg) {
    return m_world.ClaimStarPrize(arg.dungeonid(), arg.index());
  });
}
