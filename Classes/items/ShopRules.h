// The exchange shops' rules, apart from their screens: the price of an
// offer's next purchase, the daily limit with its VIP bonus, the limit line
// a cell shows, whether an offer is exhausted or lacks a price, the order in
// which offers are listed, the prices the client mirrors after an exchange,
// and the mysterious shop's countdown and refresh costs.
//
// A cost slot's Count is one price, or the prices of the day's first,
// second, third ... purchase separated by ';' (the last one for every later
// purchase). The server charges the next purchase's price; the client shows,
// checks and mirrors that same price.
//
// Free functions over the tables in use (GameTables) and the player state
// (CGamePlay); game thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "Navigator.h"

namespace tables {
struct ExchangeTableRecord;
}

// The VIP bonus to offer `exchangeId`'s daily limit at the hero's VIP level:
// 0 without a row, without a VIP type, or when the level's VIP row has no
// modification of that type.
int VIPModification(int exchangeId);

namespace shop {

// Exchange types of the shops.
constexpr int kPvPShop = 2;
constexpr int kCoupleShop = 3;
constexpr int kGeneralShop = 4;
constexpr int kMysteriousShop = 101;
constexpr int kMysteriousGuideShop = 102;
// A cost slot's object of -1 ends the slots; a shop shows at most four.
constexpr int kNoCost = -1;
constexpr int kShownSlots = 4;
// The lack-of-resource redirect of an offer whose limit is reached.
constexpr int kLimitRedirectBase = 200000;

// The status bar a shop makes when none is shown: the hearts and the count
// of object 9022 with the bar's level, diamonds and settings button.
inline StatusBarItems statusItems() {
  return StatusBarItems{}
      .show(StatusItem::Heart, true)
      .show(StatusItem::Item9022, true)
      .show(StatusItem::Ap, false)
      .show(StatusItem::Gold, false)
      .show(StatusItem::AchPoint, false);
}

// The price of the next purchase of a slot's `count` text after `dayBought`
// purchases today: element dayBought, or the last one; 0 for an empty text.
int nextPrice(const std::string& count, uint32_t dayBought);

// The limit line of a cell.
struct Limit {
  enum Kind { kNone, kDaily, kTotal } kind = kNone;
  int left = 0;  // purchases left (daily: at least 0)
};
Limit offerLimit(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry);
// No purchase left today (daily limit) or at all (total limit).
bool offerExhausted(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry);

// One price the client mirrors: what the next purchase costs.
struct Price {
  int objectId = 0;
  int count = 0;
};
// Every slot in use (object 0 or more) with its next purchase's price.
std::vector<Price> nextPrices(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry);
// The slots a cell shows: up to the first empty one, at most four.
std::vector<Price> shownPrices(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry);
// The first object of a slot (object other than -1) the player holds less
// of than its next price; 0 when every price is covered.
int lackingObject(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry);

// The offers in list order: those the hero's level reaches first, then by
// their lowest level; the server's order otherwise. Offers without an
// exchange row go last.
std::vector<DataContract::ExchangeItemData> sortedOffers(const DataContract::ExchangeItemListMsg& list,
                                                         uint32_t heroLevel);

// The mysterious shop's countdown.
struct Countdown {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  // A reply's rest time read: below 1 the shop waits 5 seconds (and arms no
  // timer); the hours wrap at a day.
  static Countdown from(int64_t restSeconds);
  // One second less; false (and nothing changed) when it had run out.
  bool tick();
};
// The seconds a reply's rest time arms the shared timer with; 0 when it
// arms none.
int64_t timerSeconds(int64_t restSeconds);

// An object and a count read from "id;count"; false for another text.
bool readCost(const std::string& text, int& objectId, int& count);

}  // namespace shop
