// The loopback server's answers for the equipment and its gems, what the
// lack-of-resource pop-ups buy in place, the lottery and the exchange shops
// (FixtureItem.h); the bag's sales and compositions (FixtureBag.h); the slot
// machine (FixtureSlotMachine.h); the diamond top-up and the gold market
// (FixtureShop.h).
#include "GameService.h"

#include <memory>

#include "FixtureBag.h"
#include "FixtureBattle.h"
#include "FixtureItem.h"
#include "FixtureShop.h"
#include "FixtureSlotMachine.h"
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
  FileLotteryAndShopAnswers();
}

// -- The lottery and the exchange shops. ExchangeList and ExchangeItem of
// the task screen's star boxes (type 1) stay the activities'; they hand
// every other type to ShopList and ExchangeInShop.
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
  // The arena's challenges left (the battle's world) and any other object
  // held (FixtureItem.h).
  Answer("GetObjectCount", [this](const __RPC_Game_GetObjectCount_ARG_uint32_type__& arg) -> std::int32_t {
    if (arg.type() == FixtureBattle::kChallengeObject) return static_cast<std::int32_t>(m_world.arena.challengesLeft);
    return ObjectCount(m_world, arg.type());
  });
}

// The diamond top-up and the gold market (FixtureShop.h).
namespace {

std::int64_t ShopNowSeconds(GameService* service) {
  ProxyBase* proxy = dynamic_cast<ProxyBase*>(service);
  return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
}

}  // namespace

void GameService::FileShopAnswers() {
  // The order's serial follows the reply as the SendOrderSerial push at the
  // end of the pass; the channel's confirmation (ConfirmPayment) comes
  // later from outside.
  Answer("GetOrderSerial2", [this](const __RPC_Game_GetOrderSerial2_ARG_string_platform_string_channel_string_info__&) {
    ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
    if (!proxy) return ERR_ARGUMNET_ERROR;
    std::weak_ptr<int> alive = m_alive;
    const std::string serial = IssueOrder(m_world);
    proxy->GetManager().RegisterEndTickCallback([this, alive, serial] {
      if (alive.lock()) SendOrderSerial(serial);
    });
    return ERR_OK;
  });
  Answer("GetGoodsListInBourse", [this] { return MarketOffers(m_world); });
  Answer("GetMyGoodsList", [this] { return MySales(m_world); });
  Answer("BuyObjectInBourse",
         [this](const __RPC_Game_BuyObjectInBourse_ARG_uint32_index__& arg) { return BuyOffer(m_world, arg.index()); });
  Answer("SellObjectInBourse",
         [this](const __RPC_Game_SellObjectInBourse_ARG_uint32_objectId_uint32_amont_uint32_diamond__& arg) {
           return PostSale(m_world, arg.objectid(), arg.amont(), arg.diamond(),
                           static_cast<std::uint64_t>(ShopNowSeconds(this)));
         });
  Answer("CancelSellInBourse", [this](const __RPC_Game_CancelSellInBourse_ARG_uint64_index__& arg) {
    return CancelSale(m_world, arg.index());
  });
  Answer("GetRecentObjectPrice", [this] { return m_world.shop.recentGoldPrice; });
  Answer("GetAuctionInfo", [this] { return AuctionReply(m_world, ShopNowSeconds(this)); });
  Answer("AuctionBid", [this](const __RPC_Game_AuctionBid_ARG_int32_index_uint32_bid__& arg) {
    return PlaceBid(m_world, arg.index(), arg.bid());
  });
}
