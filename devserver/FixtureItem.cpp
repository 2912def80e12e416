/*
 * Carries out item, purchase, lottery and shop calls directly on a FixtureWorld the caller passes
 * in; counters, limits and prices live in world.items, balances in the hero's values and the bag.
 * The calls that charge follow one pattern: find the target, test limits and holdings, take the
 * price, then record and hand out the result. That order lets a refusal return before anything has
 * been written. The shop and lottery calls share Held, Lacking and Take, which treat gold,
 * diamonds and bag objects alike, and changes to a piece of equipment end in SyncWorn so that worn
 * copies match.
 */
#include "FixtureItem.h"

#include <algorithm>

#include "FixtureWorld.h"

using namespace DataContract;

namespace {

constexpr std::int32_t kGoldObject = 1;

// Object ids the purchases move.
constexpr std::int32_t kActionPointsObject = 6;
// User attribute 34: the arena challenges left.
constexpr std::int32_t kPvPChallenges = 34;
// StudDiamond receives a signed id but compares it unsigned, so -1 arrives here as 4294967295.
constexpr std::uint32_t kStudRemove = static_cast<std::uint32_t>(-1);

// The pointer leads into the world's own list, so writing through it changes the stored piece;
// null means no piece has that id.
EquipmentInfo* FindPiece(FixtureWorld& world, std::uint64_t id) {
  for (EquipmentInfo& piece : world.equipment)
    if (piece.id() == id) return &piece;
  return nullptr;
}

// The wearer's copies of `piece` (the hero's, a pet's and its team card).
void SyncWorn(FixtureWorld& world, const EquipmentInfo& piece) {
  // Worn pieces are separate messages, matched by id and overwritten whole. A caller therefore
  // finishes its changes to the piece first; a later change would leave the copies behind.
  auto sync = [&piece](CreatureBaseInfo& creature) {
    for (EquipmentInfo& worn : *creature.mutable_equip())
      if (worn.id() == piece.id()) worn = piece;
  };
  sync(*world.user.mutable_heroinfo());
  for (CreatureBaseInfo& card : *world.user.mutable_petinfo()) sync(card);
  for (CreatureBaseInfo& pet : world.pets) sync(pet);
}

// Entries with a uuid are passed over, so only the plain counted entry of a type matches. Spending
// lowers the count and leaves the entry in place, which is why callers test for a count of 0 as
// well as for null.
ItemInfo* BagItem(FixtureWorld& world, std::int32_t objectId) {
  for (ItemInfo& held : *world.bag.mutable_items())
    if (held.typeid_() == static_cast<std::uint32_t>(objectId) && !held.has_uuid()) return &held;
  return nullptr;
}

// A stored value that is negative when read as signed counts as empty too, for example 4294967295,
// which reads as -1.
bool EmptySocket(std::uint32_t value) { return value == kEmptySocket || static_cast<std::int32_t>(value) < 0; }

EquipmentInfoMsg EquipReply(ErrorCodes error) {
  EquipmentInfoMsg reply;
  reply.set_error(error);
  return reply;
}

// Pays `price` diamonds, bound ones first; false when both together fall
// short (nothing is paid then).
bool PayDiamonds(FixtureWorld& world, std::uint32_t price) {
  const float bound = world.HeroValue(BindedDiamond);
  const float free = world.HeroValue(Diamond);
  if (bound + free < static_cast<float>(price)) return false;
  // With a price of 30, 20 bound and 15 free diamonds, 20 come from the bound ones and 10 from the
  // free ones, leaving 0 and 5. When the bound ones cover the price, the free balance is written
  // back unchanged.
  const float fromBound = std::min(bound, static_cast<float>(price));
  world.SetHeroValue(BindedDiamond, bound - fromBound);
  world.SetHeroValue(Diamond, free - (static_cast<float>(price) - fromBound));
  return true;
}

}  // namespace

const std::vector<FixtureEquipEvolution>& FixtureEquipEvolutions() {
  // Built once on the first call and kept for the life of the program, so EvolveEquip can hold a
  // pointer to a step.
  static const std::vector<FixtureEquipEvolution> steps = {{20001, 20002, 2000, {{201, 2}}}};
  return steps;
}

ErrorCodes StudDiamond(FixtureWorld& world, std::uint64_t equipId, std::int32_t objId, std::uint32_t slot) {
  EquipmentInfo* piece = FindPiece(world, equipId);
  if (!piece) return ERR_ITEM_DO_NOT_EXIST;
  // This check must come before the read below, because a protobuf repeated field does not accept
  // an index outside its size.
  if (slot >= static_cast<std::uint32_t>(piece->diamonds_size())) return ERR_ARGUMNET_ERROR;
  const std::uint32_t held = piece->diamonds(static_cast<int>(slot));
  if (static_cast<std::uint32_t>(objId) == kStudRemove) {
    if (EmptySocket(held)) return ERR_ARGUMNET_ERROR;
    // The gem's id exists only in the socket, so it is handed back from the value read earlier,
    // before or regardless of the socket being cleared.
    world.Give(static_cast<std::int32_t>(held), 1);
    piece->set_diamonds(static_cast<int>(slot), kEmptySocket);
  } else {
    // Mounting never swaps gems: a filled socket is refused and has to be emptied by a removal
    // first. Ids of 0 or below are refused as well, since they would read back as an empty socket.
    if (!EmptySocket(held) || objId <= 0) return ERR_ARGUMNET_ERROR;
    ItemInfo* gem = BagItem(world, objId);
    if (!gem || gem->count() == 0) return ERR_ITEM_NOT_ENOUGH;
    gem->set_count(gem->count() - 1);
    piece->set_diamonds(static_cast<int>(slot), static_cast<std::uint32_t>(objId));
  }
  SyncWorn(world, *piece);
  return ERR_OK;
}

EquipmentInfoMsg UpgradeEquip(FixtureWorld& world, std::uint64_t equipId, bool allinone) {
  EquipmentInfo* piece = FindPiece(world, equipId);
  if (!piece) return EquipReply(ERR_ITEM_DO_NOT_EXIST);
  const std::uint32_t cap = 2 * world.user.heroinfo().level();
  if (piece->level() >= cap) return EquipReply(ERR_NOT_ENOUGH_LEVEL);
  EquipmentInfoMsg reply = EquipReply(ERR_OK);
  const std::uint32_t steps = allinone ? kAutoEnhanceSteps : 1;
  // The cost is worked out anew for each level. At level 3 with 1500 gold, an automatic
  // enhancement pays 600 and then 800, and stops at level 5 because the next step costs 1000 and
  // 100 is left. The reply then holds two snapshots, at levels 4 and 5. The cap is tested before
  // each step, so a run ends there even with steps to spare.
  for (std::uint32_t i = 0; i < steps && piece->level() < cap; ++i) {
    const float cost = static_cast<float>(kEnhanceGoldPerLevel * piece->level());
    const float gold = world.HeroValue(Gold);
    if (gold < cost) break;
    world.SetHeroValue(Gold, gold - cost);
    piece->set_level(piece->level() + 1);
    *reply.add_equips() = *piece;
  }
  // An empty list can only mean that the gold failed at the first step, as the level cap was ruled
  // out above.
  if (reply.equips_size() == 0) return EquipReply(ERR_NOT_ENOUGH_MONEY);
  SyncWorn(world, *piece);
  return reply;
}

EquipmentInfoMsg EvolveEquip(FixtureWorld& world, std::uint64_t equipId) {
  EquipmentInfo* piece = FindPiece(world, equipId);
  if (!piece) return EquipReply(ERR_ITEM_DO_NOT_EXIST);
  const FixtureEquipEvolution* step = nullptr;
  for (const FixtureEquipEvolution& s : FixtureEquipEvolutions())
    if (s.from == piece->typeid_()) step = &s;
  if (!step) return EquipReply(ERR_ARGUMNET_ERROR);
  // Gold goes first because PayObjects reports the first shortage in list order: an account short
  // of both gold and stones is told about the gold.
  std::vector<std::pair<std::int32_t, std::uint32_t>> cost = {{kGoldObject, step->gold}};
  cost.insert(cost.end(), step->objects.begin(), step->objects.end());
  const ErrorCodes paid = PayObjects(world, cost);
  if (paid != ERR_OK) return EquipReply(paid);
  // Only the type changes, and only after payment succeeded; the rest of the message stays as it
  // was. A piece already of type 20002 has no step in the table and is refused before this.
  piece->set_typeid_(step->to);
  SyncWorn(world, *piece);
  EquipmentInfoMsg reply = EquipReply(ERR_OK);
  *reply.add_equips() = *piece;
  return reply;
}

BuyAPMsg PurchaseInfo(const FixtureWorld& world, std::int32_t placeholders) {
  BuyAPMsg reply = world.ActionPointsReply();
  // Only the count is replaced; the other fields keep what ActionPointsReply filled in.
  if (placeholders == 2) reply.set_count(world.items.pvpBought);
  return reply;
}

BuyAPMsg BuyActionPointsToday(FixtureWorld& world) {
  // The day's limit is enforced here, before the world's own purchase runs, so callers that need
  // the limit go through this function.
  if (world.actionPointsBought >= world.items.actionPointBuysPerDay) {
    BuyAPMsg refused = world.ActionPointsReply();
    refused.set_error(ERR_CAN_NOT_BUY_AP_TODAY);
    return refused;
  }
  return world.BuyActionPoints();
}

ErrorCodes BuyPvPPoints(FixtureWorld& world) {
  FixtureItems& items = world.items;
  if (items.pvpBought >= items.pvpBuysPerDay) return ERR_CAN_NOT_BUY_PVP_TODAY;
  // The price is picked by the purchases already made, so it must be read before the counter
  // grows. With prices 20 and 40 the first purchase costs 20 and the second 40; an empty list
  // makes it free.
  const std::uint32_t price =
      items.pvpPrices.empty() ? 0 : items.pvpPrices[std::min<std::size_t>(items.pvpBought, items.pvpPrices.size() - 1)];
  if (!PayDiamonds(world, price)) return ERR_NOT_ENOUGH_DIAMOND;
  ++items.pvpBought;
  world.userAttributes[kPvPChallenges] += items.pvpPerBuy;
  return ERR_OK;
}

ErrorCodes BuyStageRun(FixtureWorld& world, std::uint32_t dungeonId, std::uint32_t stageId) {
  StageInfo* stage = nullptr;
  for (DungeonInfo& d : world.dungeons) {
    if (d.id() != dungeonId) continue;
    for (StageInfo& s : *d.mutable_info())
      if (s.id() == stageId) stage = &s;
  }
  // Both ids have to match: a stage id found only in another dungeon is answered as not existing.
  if (!stage) return ERR_STAGE_ID_NOT_EXIST;
  if (stage->chargecount() >= world.items.stageRunBuysPerDay) return ERR_CAN_DO_IT_TODAY;
  // Stage runs are paid in bound diamonds (object 11), the hero's
  // BindedDiamond.
  const float bound = world.HeroValue(BindedDiamond);
  // Free diamonds do not help here, unlike in PayDiamonds, so an account with plenty of them can
  // still be refused.
  if (bound < static_cast<float>(world.items.stageRunPrice)) return ERR_NOT_ENOUGH_DIAMOND;
  world.SetHeroValue(BindedDiamond, bound - static_cast<float>(world.items.stageRunPrice));
  stage->set_chargecount(stage->chargecount() + 1);
  return ERR_OK;
}

ItemRecievedMsg UseObjectByTypeId(FixtureWorld& world, std::uint32_t type) {
  ItemRecievedMsg reply;
  if (type != world.items.potionId) {
    reply.set_error(ERR_ITEM_DO_NOT_EXIST);
    return reply;
  }
  ItemInfo* held = BagItem(world, static_cast<std::int32_t>(type));
  if (!held || held->count() == 0) {
    reply.set_error(ERR_ITEM_NOT_ENOUGH);
    return reply;
  }
  // The count was found to be above 0, so this unsigned subtraction cannot wrap.
  held->set_count(held->count() - 1);
  world.SetHeroValue(ActionPoints, world.HeroValue(ActionPoints) + static_cast<float>(world.items.potionActionPoints));
  reply.set_error(ERR_OK);
  KeyCountPair* gained = reply.add_items();
  gained->set_objectid(kActionPointsObject);
  gained->set_count(world.items.potionActionPoints);
  return reply;
}

// -- The lottery and the exchange shops.

namespace {

constexpr std::int32_t kDiamondObject = 2;
constexpr std::int32_t kBoundDiamondCount = 5;
constexpr std::int32_t kHwaoObject = 14;
constexpr std::int32_t kHeartObject = 4;
constexpr std::int32_t kStoneObject = 201;
constexpr std::int32_t kFragmentObject = 301;
constexpr std::uint32_t kFreeDrawOffset = 10;
constexpr std::uint32_t kTenDraw = 3;
constexpr std::uint32_t kHwaoDraw = 4;
constexpr std::int32_t kMysteriousShop = 101;
constexpr std::int32_t kMysteriousGuideShop = 102;
// The lack code of diamonds for a paid refresh.
constexpr std::int32_t kLackDiamonds = 1000011;

// Counts what can be spent of an object, in the same pools Take draws from; the two must agree, or
// a checked price could not be taken. Balances are floats: the clamp to 0 is needed because
// converting a negative float to an unsigned type is undefined in C++, and a fraction is cut off,
// so 99.9 counts as 99.
std::uint32_t Held(const FixtureWorld& world, std::int32_t objectId) {
  if (objectId == kGoldObject) return static_cast<std::uint32_t>(std::max(0.0f, world.HeroValue(Gold)));
  if (objectId == kDiamondObject)
    return static_cast<std::uint32_t>(std::max(0.0f, world.HeroValue(Diamond) + world.HeroValue(BindedDiamond)));
  for (const ItemInfo& held : world.bag.items())
    if (held.typeid_() == static_cast<std::uint32_t>(objectId) && !held.has_uuid()) return held.count();
  return 0;
}

ErrorCodes Lacking(std::int32_t objectId) {
  if (objectId == kGoldObject) return ERR_NOT_ENOUGH_MONEY;
  if (objectId == kDiamondObject) return ERR_NOT_ENOUGH_DIAMOND;
  return ERR_ITEM_NOT_ENOUGH;
}

// Takes a price the caller checked.
void Take(FixtureWorld& world, std::int32_t objectId, std::uint32_t count) {
  if (objectId == kGoldObject) {
    world.SetHeroValue(Gold, world.HeroValue(Gold) - static_cast<float>(count));
  } else if (objectId == kDiamondObject) {
    // The result is ignored because the caller has already compared Held with the price.
    PayDiamonds(world, count);
  } else if (ItemInfo* held = BagItem(world, objectId)) {
    // The smaller of the two counts is subtracted, so the unsigned count ends at 0 instead of
    // wrapping.
    held->set_count(held->count() - std::min(held->count(), count));
  }
}

void AddPair(ItemRecievedMsg& reply, std::int32_t objectId, std::uint32_t count) {
  KeyCountPair* pair = reply.add_items();
  pair->set_objectid(objectId);
  pair->set_count(count);
}

std::int32_t ListType(std::int32_t exchangeType) {
  return exchangeType == kMysteriousGuideShop ? kMysteriousShop : exchangeType;
}

// With prices 20, 40 and 80, purchases 0, 1 and 2 pick them in turn, and 5 earlier purchases still
// give 80. The empty case has to leave early, since size() - 1 would wrap around there.
std::uint32_t NextPrice(const std::vector<std::uint32_t>& prices, std::uint32_t bought) {
  if (prices.empty()) return 0;
  return prices[std::min<std::size_t>(bought, prices.size() - 1)];
}

// Builds an offer with a single cost and no total limit; further costs and a total limit are added
// to the result afterwards.
FixtureShopOffer Offer(std::int32_t id, std::int32_t objectId, std::uint32_t count, std::int32_t costObject,
                       std::vector<std::uint32_t> prices, std::int32_t dayLimit, std::uint32_t lowestLevel) {
  FixtureShopOffer offer;
  offer.id = id;
  offer.objectId = objectId;
  offer.objectCount = count;
  offer.costs.push_back({costObject, std::move(prices)});
  offer.dayLimit = dayLimit;
  offer.lowestLevel = lowestLevel;
  return offer;
}

}  // namespace

ErrorCodes PayObjects(FixtureWorld& world, const std::vector<std::pair<std::int32_t, std::uint32_t>>& objects) {
  // Two passes: the first only compares, the second only takes, so a shortage late in the list
  // costs nothing. Each entry is compared with the full holding, so a list should name an object
  // once.
  for (const auto& [object, count] : objects)
    if (Held(world, object) < count) return Lacking(object);
  for (const auto& [object, count] : objects) Take(world, object, count);
  return ERR_OK;
}

FixtureShops DefaultFixtureShops() {
  FixtureShops shops;
  shops.lists[4] = {Offer(1, 10, 1, kDiamondObject, {20, 40, 80}, 2, 1), Offer(2, 9, 1, kDiamondObject, {10}, 5, 1),
                    Offer(3, 201, 5, kGoldObject, {5000}, -1, 10)};
  // The empty entries matter: ShopList answers a known type with an empty list, but a type without
  // an entry with an error.
  shops.lists[3] = {};
  shops.lists[2] = {};
  // Type 0: the fragment exchange of the pet and equipment screens and the
  // sweep screen's ticket purchase, priced as the package's exchange rows
  // (1 tickets, 11 fragments for hearts, 12 the pet from its fragments, 21
  // the sword from evolution stones).
  FixtureShopOffer pet = Offer(12, 50001, 1, kFragmentObject, {30}, -1, 15);
  pet.costs.push_back({kGoldObject, {10000}});
  // This limit takes effect because the offer has no day limit; ExchangeInShop looks at the total
  // only in that case.
  pet.totalLimit = 1;
  FixtureShopOffer sword = Offer(21, 20001, 1, kStoneObject, {20}, -1, 10);
  sword.costs.push_back({kGoldObject, {20000}});
  FixtureShopOffer fragments = Offer(11, kFragmentObject, 1, kHeartObject, {30}, -1, 1);
  fragments.totalLimit = 10;
  // Offers are stored by value, so offer 1 here and offer 1 of list 4 count their purchases
  // separately. Ids need to be unique only within a list.
  shops.lists[0] = {Offer(1, 10, 1, kDiamondObject, {20, 40, 80}, 2, 1), fragments, pet, sword};
  shops.lists[kMysteriousShop] = {Offer(101, 10, 2, kGoldObject, {8000}, 1, 1),
                                  Offer(102, 201, 10, kDiamondObject, {30}, 1, 1),
                                  Offer(103, 301, 5, kDiamondObject, {50}, 1, 1)};
  return shops;
}

NextFreeDrawTimeMsg FreeDrawTimes(const FixtureWorld& world) {
  NextFreeDrawTimeMsg reply;
  reply.set_error(ERR_OK);
  for (std::int64_t at : world.items.lottery.freeAt) reply.add_time(at);
  return reply;
}

PetListMsg Draw(FixtureWorld& world, std::uint32_t index, std::int64_t now) {
  FixtureLottery& lottery = world.items.lottery;
  PetListMsg reply;
  // Indexes 0 to 4 are paid draws. From 10 on, the offset is taken off: 12 becomes a free draw of
  // kind 2, while 13 is refused as a free ten-draw. Indexes 5 to 9, and 15 upwards, end in a kind
  // above 4 and are refused too.
  const bool free = index >= kFreeDrawOffset;
  const std::uint32_t kind = free ? index - kFreeDrawOffset : index;
  if (kind > kHwaoDraw || (free && kind == kTenDraw)) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  // Only free draws use the slot. Kind 4 is folded onto slot 2, which keeps it inside the three
  // timers and makes it share the one of kind 2.
  const std::size_t slot = kind == kHwaoDraw ? 2 : kind;
  const auto& price = lottery.prices[kind];
  if (free) {
    if (lottery.freeAt[slot] > now) {
      reply.set_error(ERR_CAN_DO_IT_TODAY);
      return reply;
    }
  } else if (Held(world, price.first) < price.second) {
    reply.set_error(Lacking(price.first));
    return reply;
  }
  // Applies to free and paid draws of this kind alike, and stands before any taking so that a lack
  // of points costs neither the price nor the free draw.
  if (kind == kHwaoDraw && Held(world, kHwaoObject) < lottery.hwaoFull) {
    reply.set_error(ERR_ITEM_NOT_ENOUGH);
    return reply;
  }
  // The next time counts from now, not from the time that had come due, so waiting longer does not
  // save up free draws.
  if (free)
    lottery.freeAt[slot] = now + lottery.cooldown[slot];
  else
    Take(world, price.first, price.second);
  if (kind == kHwaoDraw) Take(world, kHwaoObject, lottery.hwaoFull);
  reply.set_error(ERR_OK);
  const int cards = kind == kTenDraw ? 10 : 1;
  for (int c = 0; c < cards; ++c) {
    KeyCountPair* item = reply.add_items();
    item->set_objectid(lottery.prize.first);
    item->set_count(lottery.prize.second);
    world.Give(lottery.prize.first, lottery.prize.second);
    // A ten-draw earns 10 times 10 points with the default values, exactly the 100 that one draw
    // of kind 4 spends; a single draw of kind 2 earns 10.
    if (kind == 2 || kind == kTenDraw) world.Give(kHwaoObject, lottery.hwaoPerCard);
  }
  ++lottery.draws;
  return reply;
}

ExchangeItemListMsg ShopList(const FixtureWorld& world, std::int32_t exchangeType) {
  ExchangeItemListMsg reply;
  const auto list = world.items.shops.lists.find(ListType(exchangeType));
  if (list == world.items.shops.lists.end()) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  reply.set_error(ERR_OK);
  // Tests the key that was found, not the type asked for, so a request for 102 gets the rest time
  // as well.
  if (list->first == kMysteriousShop) reply.set_resttime(world.items.shops.mysteryRestTime);
  for (const FixtureShopOffer& offer : list->second) {
    ExchangeItemData* entry = reply.add_itemlist();
    entry->set_id(offer.id);
    entry->set_dayhasbuynum(offer.dayBought);
    entry->set_totalhasbuynum(offer.totalBought);
  }
  return reply;
}

ItemRecievedMsg ExchangeInShop(FixtureWorld& world, std::int32_t id, std::int32_t exchangeType) {
  ItemRecievedMsg reply;
  FixtureShops& shops = world.items.shops;
  const auto list = shops.lists.find(ListType(exchangeType));
  FixtureShopOffer* offer = nullptr;
  if (list != shops.lists.end())
    for (FixtureShopOffer& o : list->second)
      if (o.id == id) offer = &o;
  if (!offer) {
    reply.set_error(ERR_ITEM_DO_NOT_EXIST);
    return reply;
  }
  if (world.user.heroinfo().level() < offer->lowestLevel) {
    reply.set_error(ERR_NOT_ENOUGH_LEVEL);
    return reply;
  }
  // A day limit of 2 with a bonus of 1 allows three purchases and refuses the fourth. A negative
  // limit must be ruled out before the cast, which would turn it into a huge unsigned number.
  const bool dayFull =
      offer->dayLimit >= 0 && offer->dayBought >= static_cast<std::uint32_t>(offer->dayLimit) + shops.vipDayBonus;
  const bool totalFull = offer->dayLimit < 0 && offer->totalLimit > 0 &&
                         offer->totalBought >= static_cast<std::uint32_t>(offer->totalLimit);
  if (dayFull || totalFull) {
    reply.set_error(ERR_CAN_DO_IT_TODAY);
    return reply;
  }
  // All costs are checked before the first is taken, so an offer priced in fragments and gold
  // never takes one without the other.
  for (const auto& [object, prices] : offer->costs)
    if (Held(world, object) < NextPrice(prices, offer->dayBought)) {
      reply.set_error(Lacking(object));
      return reply;
    }
  // Must run before dayBought grows, so that the price taken is the one just checked.
  for (const auto& [object, prices] : offer->costs) Take(world, object, NextPrice(prices, offer->dayBought));
  ++offer->dayBought;
  ++offer->totalBought;
  ++shops.exchanges;
  world.Give(offer->objectId, offer->objectCount);
  reply.set_error(ERR_OK);
  AddPair(reply, offer->objectId, offer->objectCount);
  return reply;
}

ExchangeItemListMsg RefreshShop(FixtureWorld& world, std::int32_t exchangeType, std::int32_t refreshType) {
  FixtureShops& shops = world.items.shops;
  ExchangeItemListMsg reply;
  if (ListType(exchangeType) != kMysteriousShop) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  // Any value other than 0 is treated as paid. The day's limit is tested before payment, and the
  // refresh item is used ahead of diamonds, even when there are plenty of both.
  if (refreshType != 0) {
    if (shops.refreshesToday >= shops.refreshesPerDay) {
      reply.set_error(ERR_CAN_DO_IT_TODAY);
      return reply;
    }
    if (Held(world, shops.refreshItem.first) >= shops.refreshItem.second) {
      Take(world, shops.refreshItem.first, shops.refreshItem.second);
    } else if (Held(world, kDiamondObject) >= shops.refreshDiamonds) {
      Take(world, kDiamondObject, shops.refreshDiamonds);
    } else {
      reply.set_error(kLackDiamonds);
      return reply;
    }
    ++shops.refreshesToday;
  } else {
    ++shops.freeRefreshes;
  }
  // Resetting the day's count also brings the price back to the first of its list; totalBought is
  // left alone.
  for (FixtureShopOffer& offer : shops.lists[kMysteriousShop]) offer.dayBought = 0;
  return ShopList(world, kMysteriousShop);
}

std::int32_t ObjectCount(const FixtureWorld& world, std::uint32_t type) {
  // Reports free diamonds alone, whereas Held adds the bound ones for the same id, so this number
  // can be lower than what a purchase may spend.
  if (type == kDiamondObject) return static_cast<std::int32_t>(world.HeroValue(Diamond));
  if (type == static_cast<std::uint32_t>(kBoundDiamondCount))
    return static_cast<std::int32_t>(world.HeroValue(BindedDiamond));
  return static_cast<std::int32_t>(Held(world, static_cast<std::int32_t>(type)));
}
