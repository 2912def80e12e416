// The diamond top-up and the gold market of the loopback server's Game
// service, as rules over its world (FixtureWorld):
// - a top-up order (GetOrderSerial2) gets a fresh serial, which the server
//   pushes as SendOrderSerial after the reply; the channel's confirmation of
//   a payment (ConfirmPayment, made by the stand-in channel SDK of a test or
//   of the desktop host) credits kDiamondsPerUnit diamonds per currency unit
//   paid, once per serial, counts them into the hero's DiamondPurchase and
//   answers the OrderCompleted text "<diamonds credited>,<diamonds held>";
// - the market keeps other sellers' gold on offer and the player's own
//   sales: buying an offer takes its price in diamonds and gives its gold,
//   posting a sale takes the gold and answers the player's sales, and
//   cancelling one gives its gold back. The recent price is the world's;
// - the auction answers its items with the end time (auctionEnd, or
//   kAuctionSeconds after the request while it is 0); a bid of at least the
//   current price plus the step and at most the ceiling takes its diamonds
//   (bound ones first; only the raise when the player leads already) and
//   makes the player the highest bidder.
//
// Free functions over a world the caller owns, on the server's thread (the
// world's rule). A refused call changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

struct FixtureWorld;

// One sale of the market: its gold, its price in diamonds for the whole,
// its posting time (server seconds).
struct FixtureSale {
  std::uint32_t count = 0;
  std::uint32_t price = 0;
  std::uint64_t time = 0;
};

struct FixtureShop {
  // Serials issued and not yet paid.
  std::vector<std::string> openOrders;
  std::uint32_t nextOrder = 1;
  // The other sellers' offers and the player's own sales by their index on
  // the server (64-bit: the client must keep the whole index).
  std::map<std::uint64_t, FixtureSale> offers{{7, {2000, 25, 0}}, {0x100000005ull, {5000, 40, 0}}};
  std::map<std::uint64_t, FixtureSale> mySales;
  std::uint64_t nextSale = 0x200000001ull;
  std::uint32_t recentGoldPrice = 50;
  std::vector<DataContract::AuctionItem> auctionItems = DefaultAuctionItems();
  std::int64_t auctionEnd = 0;

  static std::vector<DataContract::AuctionItem> DefaultAuctionItems();
};

constexpr std::int64_t kAuctionSeconds = 3725;

constexpr std::uint32_t kDiamondsPerUnit = 10;
// The market's object: gold.
constexpr std::uint32_t kMarketGold = 1;

// A fresh order serial, now open.
std::string IssueOrder(FixtureWorld& world);
// The completion text for a paid open order, which is then closed; nothing
// for an unknown or already paid serial. `amount` is in hundredths of the
// currency unit.
std::optional<std::string> ConfirmPayment(FixtureWorld& world, const std::string& serial, std::uint32_t amount);

DataContract::GoodsListMsg MarketOffers(const FixtureWorld& world);
DataContract::GoodsListMsg MySales(const FixtureWorld& world);
// The call names an offer by the low 32 bits of its index: the first offer
// (in index order) they match is bought. ERR_EXCHANGE_NOT_EXIST for none,
// ERR_NOT_ENOUGH_DIAMOND when the diamonds held are below the price.
DataContract::ErrorCodes BuyOffer(FixtureWorld& world, std::uint32_t index);
// ERR_ARGUMNET_ERROR for another object or no gold, ERR_NOT_ENOUGH_MONEY
// for more gold than held.
DataContract::GoodsListMsg PostSale(FixtureWorld& world, std::uint32_t objectId, std::uint32_t count,
                                    std::uint32_t price, std::uint64_t now);
DataContract::ErrorCodes CancelSale(FixtureWorld& world, std::uint64_t index);

DataContract::AuctionInfoMsg AuctionReply(const FixtureWorld& world, std::int64_t now);
// ERR_ARGUMNET_ERROR for another index or a bid outside the limits,
// ERR_NOT_ENOUGH_DIAMOND when both diamonds together do not pay it.
DataContract::ErrorCodes PlaceBid(FixtureWorld& world, std::int32_t index, std::uint32_t bid);
