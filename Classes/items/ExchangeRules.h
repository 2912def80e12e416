// The rules of the gold market: the diamonds a sale asks for, the note
// under a price far below the recent market price, and the countdown of a
// posted sale.
//
// Free functions without state; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace market {

// The diamonds asked for `gold`: whole units of `unit` gold times the price
// per unit, in 64 bits (no overflow for any int inputs). A unit of 0 or
// less (a broken configuration) asks for nothing: such a market has no
// price.
std::int64_t saleTotal(std::int64_t gold, int unit, int pricePerUnit);

// What the price note shows for a price per unit against the recent
// market price and the width of the fair band in percent of it.
enum class Note { kClear, kTooLow, kKeep };
Note priceNote(int recentPrice, int bandPercent, int pricePerUnit, std::int64_t total);

// The seconds a sale posted at `posted` has left at `now` when sales stay
// `duration` seconds; 0 once it is up.
std::int64_t remainingSeconds(std::int64_t now, std::int64_t posted, int duration);
// "HH : MM : SS" of `remaining` seconds, the hours capped at 99.
std::string countdownText(std::int64_t remaining);

}  // namespace market
