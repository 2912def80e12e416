// The loopback server's answers for the bag, the equipment and its gems,
// and what the lack-of-resource pop-ups buy in place (FixtureItem.h).
#include "GameService.h"

#include "FixtureBag.h"
#include "FixtureItem.h"
#include "FixtureSlotMachine.h"
#include "GameQuonType.pb.h"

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

  // -- the bag: sales and gem compositions (FixtureBag.h)
  Answer("SellObject",
         [this](const __RPC_Game_SellObject_ARG_ItemList_ids__& arg) { return SellObject(m_world, arg.ids()); });
  Answer("CompositeDiamond", [this](const __RPC_Game_CompositeDiamond_ARG_uint32_objId__& arg) {
    return CompositeDiamond(m_world, arg.objid());
  });

  // -- the slot machine (FixtureSlotMachine.h)
  Answer("GetShakeData", [this] { return ShakeData(m_world); });
  Answer("ShakeCoinResult", [this](const __RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__& arg) {
    return ShakeCoin(m_world, arg.shakedata());
  });
  Answer("GetShakeAward", [this] { return ShakeAward(m_world); });
}
