// The equipment and in-place purchase calls of the loopback server's Game
// service, as rules over its world (FixtureWorld): gems put into and taken
// out of a piece's sockets (StudDiamond), enhancement once or as far as the
// gold goes (UpgradeEquip), evolution along the demo tables' line
// (EvolveEquip), and what the lack-of-resource pop-ups buy in place: arena
// challenges (UpdateActionPointsInfo with placeholders 2, BuyPvPPoints),
// runs of a stage (BuyStagePlayedCountPerDay) and the action-point potion
// (UseObjectByTypeId).
//
// The world's own rules, not the game's: a level costs
// kEnhanceGoldPerLevel x the level, up to twice the hero's level; an
// automatic enhancement takes at most kAutoEnhanceSteps levels, one step
// each; the evolutions are FixtureEquipEvolutions(); arena challenges cost
// the day's next price of pvpPrices (the last once used up) in diamonds,
// bound ones first, and give pvpPerBuy; a stage run costs stageRunPrice
// bound diamonds (object 11); the potion gives potionActionPoints. Daily
// limits answer 61, 85 and 95 once reached. A refused call changes nothing.
//
// Free functions over a world the caller owns, on the server's thread (the
// world's rule). Every reply is complete (every required field set).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "FixtureSlotMachine.h"

struct FixtureWorld;

// -- The lottery and the exchange shops (the world's own rules):
//
// The lottery's draw kinds 0-4 (ticket, excellent, perfect, perfect ten,
// hwao) cost `prices` (the demo configuration's: gold, diamonds); a FreeDraw
// index of kind + 10 is the free draw of kinds 0-2, allowed once its time
// has come and then not again for that kind's cool-down. Each card of a
// draw gives `prize`; a ten-draw deals ten cards. Each card of a perfect
// draw (kinds 2 and 3) earns hwaoPerCard hwao points (object 14, the demo
// configuration's 6602); the hwao draw spends hwaoFull of them.
struct FixtureLottery {
  std::array<std::int64_t, 3> freeAt{{0, 0, 0}};  // server seconds
  std::array<std::int64_t, 3> cooldown{{24 * 3600, 48 * 3600, 72 * 3600}};
  std::array<std::pair<std::int32_t, std::uint32_t>, 5> prices{{{1, 10000}, {1, 90000}, {2, 280}, {2, 2500}, {2, 280}}};
  std::uint32_t hwaoFull = 100;
  std::uint32_t hwaoPerCard = 10;
  std::pair<std::int32_t, std::uint32_t> prize{201, 1};
  std::uint32_t draws = 0;  // draws answered
};

// One offer of an exchange list: what it gives, its price slots (object
// and the day's prices, the last one once used up), its limits (dayLimit
// below 0: none; totalLimit 0: none) and what was bought.
struct FixtureShopOffer {
  std::int32_t id = 0;
  std::int32_t objectId = 0;
  std::uint32_t objectCount = 1;
  std::vector<std::pair<std::int32_t, std::vector<std::uint32_t>>> costs;
  std::int32_t dayLimit = -1;
  std::int32_t totalLimit = 0;
  std::uint32_t lowestLevel = 0;
  std::uint32_t dayBought = 0;
  std::uint32_t totalBought = 0;
};

// The exchange shops by exchange type (4 general, 3 couple, 2 PvP, 101 the
// mysterious shop, whose guide asks for 102 and is served 101's list). A
// daily limit is raised by vipDayBonus. The mysterious shop renews its list
// after mysteryRestTime; a paid refresh takes one refresh item (10) or else
// refreshDiamonds diamonds, at most refreshesPerDay a day.
struct FixtureShops {
  std::map<std::int32_t, std::vector<FixtureShopOffer>> lists;
  std::uint32_t vipDayBonus = 0;
  std::uint32_t mysteryRestTime = 7200;
  std::pair<std::int32_t, std::uint32_t> refreshItem{10, 1};
  std::uint32_t refreshDiamonds = 20;
  std::uint32_t refreshesPerDay = 5;
  std::uint32_t refreshesToday = 0;
  std::uint32_t freeRefreshes = 0;
  std::uint32_t exchanges = 0;  // exchanges done
};
// The demo exchange table's offers: general shop 1, 2 and 3, mysterious
// shop 101, 102 and 103; the couple and PvP shops are empty.
FixtureShops DefaultFixtureShops();

// What the world keeps of the item calls: today's purchases and their
// limits.
struct FixtureItems {
  std::uint32_t actionPointBuysPerDay = 10;
  std::vector<std::uint32_t> pvpPrices{20, 40};
  std::uint32_t pvpPerBuy = 5;
  std::uint32_t pvpBought = 0;
  std::uint32_t pvpBuysPerDay = 2;
  std::uint32_t stageRunPrice = 10;
  std::uint32_t stageRunBuysPerDay = 1;
  std::uint32_t potionId = 8301;
  std::uint32_t potionActionPoints = 60;
  FixtureLottery lottery;
  FixtureShops shops = DefaultFixtureShops();
  FixtureSlotMachine slotMachine;
};

// One equipment evolution: the type it turns a piece into, the gold and
// the objects (id, count) it takes.
struct FixtureEquipEvolution {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t gold = 0;
  std::vector<std::pair<std::int32_t, std::uint32_t>> objects;
};
// Equipment type 20001 into 20002: 2000 gold and two of object 201.
const std::vector<FixtureEquipEvolution>& FixtureEquipEvolutions();

constexpr std::uint32_t kEnhanceGoldPerLevel = 200;
constexpr std::uint32_t kAutoEnhanceSteps = 5;
// A socket without a gem as the world stores it.
constexpr std::uint32_t kEmptySocket = 0;

// objId -1 takes the gem of `slot` back into the bag; any other id puts one
// of that bag object into the empty `slot`. ERR_ITEM_DO_NOT_EXIST for a
// piece the world lacks, ERR_ARGUMNET_ERROR for a slot outside the piece's
// sockets or not in the state asked (full for a mount, empty for a
// removal), ERR_ITEM_NOT_ENOUGH for a gem not held. The wearer's copy of
// the piece follows.
DataContract::ErrorCodes StudDiamond(FixtureWorld& world, std::uint64_t equipId, std::int32_t objId,
                                     std::uint32_t slot);
// One level, or with `allinone` up to kAutoEnhanceSteps levels while the
// gold lasts, each step the piece after it: ERR_ITEM_DO_NOT_EXIST,
// ERR_NOT_ENOUGH_LEVEL at twice the hero's level, ERR_NOT_ENOUGH_MONEY
// before the first step.
DataContract::EquipmentInfoMsg UpgradeEquip(FixtureWorld& world, std::uint64_t equipId, bool allinone);
// The piece's evolution, paid with gold and objects: ERR_ITEM_DO_NOT_EXIST,
// ERR_ARGUMNET_ERROR without an evolution, ERR_NOT_ENOUGH_MONEY,
// ERR_ITEM_NOT_ENOUGH. The piece keeps its level and gems.
DataContract::EquipmentInfoMsg EvolveEquip(FixtureWorld& world, std::uint64_t equipId);

// Takes a cost of objects (id, count: 1 the hero's gold, 2 diamonds, bound
// ones first, any other a bag item) when the account holds every one of
// them; else nothing is taken and the answer is the first one short
// (ERR_NOT_ENOUGH_MONEY, ERR_NOT_ENOUGH_DIAMOND, ERR_ITEM_NOT_ENOUGH).
DataContract::ErrorCodes PayObjects(FixtureWorld& world,
                                    const std::vector<std::pair<std::int32_t, std::uint32_t>>& objects);

// The price query of the pop-ups: placeholders 2 counts the arena
// purchases of today, anything else the action-point purchases.
DataContract::BuyAPMsg PurchaseInfo(const FixtureWorld& world, std::int32_t placeholders);
// An action-point purchase within the day's limit (else
// ERR_CAN_NOT_BUY_AP_TODAY), then FixtureWorld::BuyActionPoints.
DataContract::BuyAPMsg BuyActionPointsToday(FixtureWorld& world);
// pvpPerBuy challenges (user attribute 34): ERR_CAN_NOT_BUY_PVP_TODAY
// beyond the day's limit, ERR_NOT_ENOUGH_DIAMOND.
DataContract::ErrorCodes BuyPvPPoints(FixtureWorld& world);
// One more run of the stage today: ERR_STAGE_ID_NOT_EXIST, ERR_CAN_DO_IT_TODAY
// beyond the day's limit, ERR_NOT_ENOUGH_DIAMOND; the stage's ChargeCount
// grows by one.
DataContract::ErrorCodes BuyStageRun(FixtureWorld& world, std::uint32_t dungeonId, std::uint32_t stageId);
// One held object of the type used: the potion gives action points (in the
// reply's items as object 6); ERR_ITEM_NOT_ENOUGH when none is held,
// ERR_ITEM_DO_NOT_EXIST for another object.
DataContract::ItemRecievedMsg UseObjectByTypeId(FixtureWorld& world, std::uint32_t type);

// -- The lottery and the exchange shops.

// The free draws' times, one per free kind.
DataContract::NextFreeDrawTimeMsg FreeDrawTimes(const FixtureWorld& world);
// A draw: ERR_ARGUMNET_ERROR for an unknown index, ERR_CAN_DO_IT_TODAY for
// a free draw before its time, ERR_NOT_ENOUGH_MONEY / ERR_NOT_ENOUGH_DIAMOND
// / ERR_ITEM_NOT_ENOUGH for a price not held. The reply's items are given.
DataContract::PetListMsg Draw(FixtureWorld& world, std::uint32_t index, std::int64_t now);
// An exchange type's list (ERR_ARGUMNET_ERROR for a type without one).
DataContract::ExchangeItemListMsg ShopList(const FixtureWorld& world, std::int32_t exchangeType);
// One purchase of offer `id`: ERR_ITEM_DO_NOT_EXIST, ERR_NOT_ENOUGH_LEVEL,
// ERR_CAN_DO_IT_TODAY for a limit reached, a price not held as in Draw.
// The price paid is each slot's price of the day's next purchase.
DataContract::ItemRecievedMsg ExchangeInShop(FixtureWorld& world, std::int32_t id, std::int32_t exchangeType);
// The mysterious shop's list renewed: refreshType 0 free (at the end of the
// countdown), 1 paid (ERR_CAN_DO_IT_TODAY beyond the day's refreshes,
// 1000011 without the diamonds); the day's purchases start again.
DataContract::ExchangeItemListMsg RefreshShop(FixtureWorld& world, std::int32_t exchangeType, std::int32_t refreshType);
// What GetObjectCount answers: 1 gold, 2 diamonds and 5 bound diamonds from
// the hero, any other a bag object's count; 0 when not held.
std::int32_t ObjectCount(const FixtureWorld& world, std::uint32_t type);
