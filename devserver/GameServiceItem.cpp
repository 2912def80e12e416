// The loopback server's answers for the bag, the equipment and its gems,
// what the lack-of-resource pop-ups buy in place, the lottery and the
// exchange shops (FixtureItem.h).
#include "GameService.h"

#include "FixtureItem.h"
#include "FixtureBattle.h"
#include "GameQuonType.pb.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace DataContract;

void GameService::FileItemAnswers() {
  Answer("UpdateActionPointsInfo", [this](const __RPC_Game_UpdateActionPointsInfo_ARG_int32_placeholders__& arg) {
    return PurchaseInfo(m_world, arg.placeholders());
  });
  Answer("BuyActionPoints", [this] { return BuyActionPointsToday(m_world); });
  Answer("BuyPvPPoints", [this] { return BuyPvPPoints(m_world); });
  Answer("BuyStagePlayedCountPerDay",
         [this](const __RPC_Game_BuyStagePlayedCountPerDay_ARG_uint32_dungeonId_uint32_stageId_uint32_groupId__& arg) {
           return BuyStageRun(m_world, arg.dungeonid(), arg.stageid());
         });
  Answer("UseObjectByTypeId", [this](const __RPC_Game_UseObjectByTypeId_ARG_uint32_type__& arg) {
    return UseObjectByTypeId(m_world, arg.type());
  });
  Answer("GetBagInfo", [this] { return m_world.BagReply(); });
  Answer("GetEquipmentList", [this] { return m_world.EquipmentReply(); });
  Answer("StudDiamond", [this](const __RPC_Game_StudDiamond_ARG_uint64_equipId_int32_objId_uint32_slot__& arg) {
    return StudDiamond(m_world, arg.equipid(), arg.objid(), arg.slot());
  });
  Answer("UpgradeEquip", [this](const __RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__& arg) {
    return UpgradeEquip(m_world, arg.equipid(), arg.allinone());
  });
  Answer("EvolveEquip", [this](const __RPC_Game_EvolveEquip_ARG_uint64_equipId__& arg) {
    return EvolveEquip(m_world, arg.equipid());
  });

  FileLotteryAndShopAnswers();
}

// -- The lottery and the exchange shops. ExchangeList and ExchangeItem of
// the task screen's star boxes (type 1) stay the activities'; they hand
// every other type to ShopList and ShopExchange.
void GameService::FileLotteryAndShopAnswers() {
  Answer("GetNextFreeDrawTime", [this] { return FreeDrawTimes(m_world); });
  Answer("FreeDraw", [this](const __RPC_Game_FreeDraw_ARG_uint32_index__& arg) {
    ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
    const std::int64_t now = proxy ? proxy->GetManager().Now() / 1000000000 : 0;
    return Draw(m_world, arg.index(), now);
  });
  Answer("RefreshExchangeList",
         [this](const __RPC_Game_RefreshExchangeList_ARG_int32_excgType_int32_refreshType__& arg) {
           return RefreshShop(m_world, arg.excgtype(), arg.refreshtype());
         });
  // The arena's challenges stay counted as the battle's answer did.
  Answer("GetObjectCount", [this](const __RPC_Game_GetObjectCount_ARG_uint32_type__& arg) -> std::int32_t {
    if (arg.type() == FixtureBattle::kChallengeObject) return static_cast<std::int32_t>(m_world.arena.challengesLeft);
    return ObjectCount(m_world, arg.type());
  });
}
