/*
 * Works out what an exchange offer costs and how often it can still be bought, from the offer's
 * table row and its purchase counts. VIPModification feeds offerLimit, and offerExhausted reads
 * only offerLimit's answer, so the limit line and the check agree. nextPrice alone picks a price;
 * nextPrices, shownPrices and lackingObject differ in which slots they pass to it. No state is
 * kept between calls: rows and hero data are looked up afresh.
 */
#include "ShopRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CGamePlay.h"
#include "GameTables.h"
#include "ObjectRules.h"
#include "StringUtil.h"

namespace {

constexpr int kNoVipType = -1;
constexpr int kWaitWhenRunOut = 5;
constexpr int kHoursPerDay = 24;

// Reads the leading number and ignores what follows, so "12abc" gives 12 and a text without a
// number gives 0. Values beyond int are held at its ends.
int toInt(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

int VIPModification(int exchangeId) {
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.exchanges, exchangeId);
  if (!row || row->DayVipType == kNoVipType) return 0;
  const int vip = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().vip());
  const auto* level = findRow(t.vip, vip);
  if (!level) return 0;
  for (const auto& m : level->ModificationConfig)
    if (m.Type == row->DayVipType) return m.Value;
  return 0;
}

namespace shop {

int nextPrice(const std::string& count, uint32_t dayBought) {
  const std::vector<std::string> prices = split(count, ';');
  if (prices.empty()) return 0;
  // The index stops at the last element: with "5;10;20", 1 purchase picks 10 and 7 purchases pick
  // index 2, which is 20.
  const size_t i = std::min<size_t>(dayBought, prices.size() - 1);
  return toInt(prices[i]);
}

Limit offerLimit(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry) {
  Limit limit;
  if (row.DayLimitNum >= 0) {
    limit.kind = Limit::kDaily;
    // Summed in 64 bits so that neither the bonus nor a large count can wrap. A limit of 3 with a
    // bonus of 2 and 4 bought leaves 1; with 9 bought the -4 is raised to 0.
    const long long left = static_cast<long long>(row.DayLimitNum) + VIPModification(row.Id) - entry.dayhasbuynum();
    limit.left = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
  } else if (row.TotalLimitNum >= 1) {
    limit.kind = Limit::kTotal;
    const long long left = static_cast<long long>(row.TotalLimitNum) - entry.totalhasbuynum();
    limit.left = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
  }
  return limit;
}

bool offerExhausted(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry) {
  const Limit limit = offerLimit(row, entry);
  return limit.kind != Limit::kNone && limit.left < 1;
}

std::vector<Price> nextPrices(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry) {
  std::vector<Price> prices;
  for (const auto& slot : row.ExchangeConfig)
    if (slot.Id >= 0) prices.push_back({slot.Id, nextPrice(slot.Count, entry.dayhasbuynum())});
  return prices;
}

std::vector<Price> shownPrices(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry) {
  std::vector<Price> prices;
  for (const auto& slot : row.ExchangeConfig) {
    // The first empty slot ends the loop here, while nextPrices skips it and goes on, so a used
    // slot behind a gap is mirrored but not shown.
    if (slot.Id == kNoCost || static_cast<int>(prices.size()) >= kShownSlots) break;
    prices.push_back({slot.Id, nextPrice(slot.Count, entry.dayhasbuynum())});
  }
  return prices;
}

int lackingObject(const tables::ExchangeTableRecord& row, const DataContract::ExchangeItemData& entry) {
  for (const auto& slot : row.ExchangeConfig)
    if (slot.Id != kNoCost && getItemCount(slot.Id) < nextPrice(slot.Count, entry.dayhasbuynum())) return slot.Id;
  return 0;
}

std::vector<DataContract::ExchangeItemData> sortedOffers(const DataContract::ExchangeItemListMsg& list,
                                                         uint32_t heroLevel) {
  std::vector<DataContract::ExchangeItemData> offers(list.itemlist().begin(), list.itemlist().end());
  const GameTables& t = GameTables::current();
  // Pairs compare by group first, then by level. For a hero of level 20, offers of levels 10, 20
  // and 30 get (0,10), (0,20) and (1,30), and an offer without a row gets (2,0), behind them.
  // Equal keys keep their incoming order through the stable sort.
  auto key = [&](const DataContract::ExchangeItemData& e) {
    const auto* row = findRow(t.exchanges, e.id());
    if (!row) return std::make_pair(2, 0);
    const int reachable = static_cast<long long>(row->LowestLevel) <= static_cast<long long>(heroLevel) ? 0 : 1;
    return std::make_pair(reachable, row->LowestLevel);
  };
  std::stable_sort(offers.begin(), offers.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return offers;
}

Countdown Countdown::from(int64_t restSeconds) {
  if (restSeconds < 1) restSeconds = kWaitWhenRunOut;
  Countdown c;
  // Whole days are dropped: 90061 seconds, which is 25 hours, 1 minute and 1 second, reads as
  // 1:01:01.
  c.hours = static_cast<int>(restSeconds / 3600 % kHoursPerDay);
  c.minutes = static_cast<int>(restSeconds / 60 % 60);
  c.seconds = static_cast<int>(restSeconds % 60);
  return c;
}

bool Countdown::tick() {
  if (hours <= 0 && minutes <= 0 && seconds <= 0) return false;
  if (seconds > 0) {
    --seconds;
  } else if (minutes > 0) {
    --minutes;
    seconds = 59;
  } else {
    --hours;
    minutes = 59;
    seconds = 59;
  }
  return true;
}

int64_t timerSeconds(int64_t restSeconds) { return restSeconds < 1 ? 0 : restSeconds; }

bool readCost(const std::string& text, int& objectId, int& count) {
  const std::vector<std::string> parts = split(text, ';');
  if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return false;
  objectId = toInt(parts[0]);
  count = toInt(parts[1]);
  return true;
}

}  // namespace shop
