/*
 * Runs diamond orders, gold trading and bidding over the lists in world.shop; a call that can
 * refuse does so before it moves currency or changes a list. Serials go from IssueOrder through
 * openOrders to ConfirmPayment, which uses them up. Sales from PostSale wait in mySales until
 * CancelSale takes them out. The listing calls only copy state into reply messages.
 */
#include "FixtureShop.h"

#include <algorithm>

#include "FixtureWorld.h"

using namespace DataContract;

namespace {

// Walks the map in key order, so the reply lists sales by rising index; an empty map gives ERR_OK
// with no items.
GoodsListMsg ListOf(const std::map<std::uint64_t, FixtureSale>& sales) {
  GoodsListMsg reply;
  reply.set_error(ERR_OK);
  for (const auto& [index, sale] : sales) {
    SellItem* item = reply.add_items();
    item->set_objectid(kMarketGold);
    item->set_count(sale.count);
    item->set_time(sale.time);
    item->set_price(sale.price);
    item->set_index(index);
  }
  return reply;
}

GoodsListMsg Refused(ErrorCodes code) {
  GoodsListMsg reply;
  reply.set_error(code);
  return reply;
}

}  // namespace

std::string IssueOrder(FixtureWorld& world) {
  std::string serial = "SV" + std::to_string(world.shop.nextOrder++);
  world.shop.openOrders.push_back(serial);
  return serial;
}

std::optional<std::string> ConfirmPayment(FixtureWorld& world, const std::string& serial, std::uint32_t amount) {
  auto& open = world.shop.openOrders;
  const auto it = std::find(open.begin(), open.end(), serial);
  if (it == open.end()) return std::nullopt;
  // Removing the serial is what makes a second confirmation of the same order credit nothing.
  open.erase(it);
  // The integer division comes first, so only whole units count: 650 gives 6 units and 60
  // diamonds, not 65.
  const std::uint32_t diamonds = amount / 100 * kDiamondsPerUnit;
  world.SetHeroValue(Diamond, world.HeroValue(Diamond) + static_cast<float>(diamonds));
  CreatureBaseInfo& hero = *world.user.mutable_heroinfo();
  hero.set_diamondpurchase(hero.diamondpurchase() + diamonds);
  return std::to_string(diamonds) + "," + std::to_string(static_cast<std::uint32_t>(world.HeroValue(Diamond)));
}

GoodsListMsg MarketOffers(const FixtureWorld& world) { return ListOf(world.shop.offers); }

GoodsListMsg MySales(const FixtureWorld& world) { return ListOf(world.shop.mySales); }

ErrorCodes BuyOffer(FixtureWorld& world, std::uint32_t index) {
  // A map lookup would need the whole 64-bit key, so the search compares the low halves: index 5
  // finds the offer 0x100000005.
  auto it = world.shop.offers.begin();
  while (it != world.shop.offers.end() && static_cast<std::uint32_t>(it->first) != index) ++it;
  if (it == world.shop.offers.end()) return ERR_EXCHANGE_NOT_EXIST;
  const float diamonds = world.HeroValue(Diamond);
  if (diamonds < static_cast<float>(it->second.price)) return ERR_NOT_ENOUGH_DIAMOND;
  world.SetHeroValue(Diamond, diamonds - static_cast<float>(it->second.price));
  world.Give(static_cast<std::int32_t>(kMarketGold), it->second.count);
  // Erasing ends the iterator, so price and count have to be read through it before this.
  world.shop.offers.erase(it);
  return ERR_OK;
}

GoodsListMsg PostSale(FixtureWorld& world, std::uint32_t objectId, std::uint32_t count, std::uint32_t price,
                      std::uint64_t now) {
  if (objectId != kMarketGold || count == 0) return Refused(ERR_ARGUMNET_ERROR);
  const float gold = world.HeroValue(Gold);
  if (gold < static_cast<float>(count)) return Refused(ERR_NOT_ENOUGH_MONEY);
  // The gold leaves the hero at posting, so gold tied up in a sale cannot be spent or posted
  // again.
  world.SetHeroValue(Gold, gold - static_cast<float>(count));
  world.shop.mySales[world.shop.nextSale++] = {count, price, now};
  return MySales(world);
}

// Unlike BuyOffer, this needs the full 64-bit index; its low half alone finds nothing.
ErrorCodes CancelSale(FixtureWorld& world, std::uint64_t index) {
  const auto it = world.shop.mySales.find(index);
  if (it == world.shop.mySales.end()) return ERR_EXCHANGE_NOT_EXIST;
  world.Give(static_cast<std::int32_t>(kMarketGold), it->second.count);
  world.shop.mySales.erase(it);
  return ERR_OK;
}

std::vector<AuctionItem> FixtureShop::DefaultAuctionItems() {
  std::vector<AuctionItem> items(2);
  // Object, current price, ceiling and step. The second item starts at its ceiling: the least bid
  // would be 550 against 500, so PlaceBid refuses every bid on it.
  const std::uint32_t rows[2][4] = {{101, 100, 1000, 10}, {20001, 500, 500, 50}};
  for (int i = 0; i < 2; ++i) {
    items[i].set_objectid(rows[i][0]);
    items[i].set_currentprice(rows[i][1]);
    items[i].set_bindedgold(0);
    items[i].set_maxprice(rows[i][2]);
    items[i].set_step(rows[i][3]);
    items[i].set_playername("Rival");
    items[i].set_playerid(9);
  }
  return items;
}

AuctionInfoMsg AuctionReply(const FixtureWorld& world, std::int64_t now) {
  AuctionInfoMsg reply;
  reply.set_error(ERR_OK);
  AuctionInfo* info = reply.mutable_info();
  info->set_expiredtime(world.shop.auctionEnd != 0 ? world.shop.auctionEnd : now + kAuctionSeconds);
  for (const AuctionItem& item : world.shop.auctionItems) *info->add_items() = item;
  return reply;
}

ErrorCodes PlaceBid(FixtureWorld& world, std::int32_t index, std::uint32_t bid) {
  if (index < 0 || static_cast<std::size_t>(index) >= world.shop.auctionItems.size()) return ERR_ARGUMNET_ERROR;
  AuctionItem& item = world.shop.auctionItems[static_cast<std::size_t>(index)];
  // Summed in 64 bits so that a high price plus the step cannot wrap round to a small minimum.
  const std::uint64_t least = static_cast<std::uint64_t>(item.currentprice()) + item.step();
  if (bid < least || bid > item.maxprice()) return ERR_ARGUMNET_ERROR;
  const std::uint64_t hero = world.user.heroinfo().id();
  // A first bid of 110 costs 110; raising it to 150 while leading costs 40. The minimum check
  // above keeps the subtraction from going below zero.
  const float cost = static_cast<float>(item.playerid() == hero ? bid - item.currentprice() : bid);
  const float bound = world.HeroValue(BindedDiamond);
  const float diamonds = world.HeroValue(Diamond);
  if (bound + diamonds < cost) return ERR_NOT_ENOUGH_DIAMOND;
  const float fromBound = std::min(bound, cost);
  world.SetHeroValue(BindedDiamond, bound - fromBound);
  world.SetHeroValue(Diamond, diamonds - (cost - fromBound));
  item.set_currentprice(bid);
  item.set_playerid(hero);
  item.set_playername(world.user.heroinfo().name());
  return ERR_OK;
}
