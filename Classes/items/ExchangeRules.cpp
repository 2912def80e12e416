/*
 * Works out what a gold sale asks for, where its unit price lies against the recent price, and how
 * long it still runs.
 */
#include "ExchangeRules.h"

#include <algorithm>
#include <cstdio>

namespace market {

namespace {
constexpr std::int64_t kMaxHours = 99;
}

std::int64_t saleTotal(std::int64_t gold, int unit, int pricePerUnit) {
  if (unit <= 0) return 0;
  // Dividing first drops the incomplete unit: 2500 gold in units of 1000 at 30 asks for 2 * 30 =
  // 60, not 75.
  return gold / unit * pricePerUnit;
}

Note priceNote(int recentPrice, int bandPercent, int pricePerUnit, std::int64_t total) {
  // Widened before multiplying so large prices cannot overflow; 50 at 20 percent gives 10, and
  // both edges, 40 and 60, count as fair.
  const std::int64_t half = static_cast<std::int64_t>(recentPrice) * bandPercent / 100;
  const std::int64_t price = pricePerUnit;
  if (total <= 0 || (price >= recentPrice - half && price <= recentPrice + half)) return Note::kClear;
  if (price < recentPrice - half) return Note::kTooLow;
  return Note::kKeep;
}

std::int64_t remainingSeconds(std::int64_t now, std::int64_t posted, int duration) {
  const std::int64_t elapsed = now - posted;
  return elapsed < duration ? duration - elapsed : 0;
}

std::string countdownText(std::int64_t remaining) {
  if (remaining < 0) remaining = 0;
  const std::int64_t hours = std::min(remaining / 3600, kMaxHours);
  // Taken from the uncapped time, so 360061 seconds read 99 : 01 : 01.
  const std::int64_t minutes = remaining % 3600 / 60;
  const std::int64_t seconds = remaining % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%d%d : %d%d : %d%d", static_cast<int>(hours / 10), static_cast<int>(hours % 10),
                static_cast<int>(minutes / 10), static_cast<int>(minutes % 10), static_cast<int>(seconds / 10),
                static_cast<int>(seconds % 10));
  return text;
}

}  // namespace market
