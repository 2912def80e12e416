// The rules of the activity hub and its panels without a node: the opening
// level of a hub entry, the weekday gate of the timed events, the decision
// of a loot or picking attempt and its price text, the peach status, and
// the eight-milestone layout of the growth fund.
//
// Free functions without state; they read only what they are given. Game
// thread (called from the screens and their reply handlers).
#pragma once

#include <cstdint>
#include <string>

namespace actrules {

// The opening level that still blocks an entry: `configured` when the
// hero's level is below it, else 0.
int blockingLevel(int heroLevel, int configured);

// What pressing a timed event's battle button does.
enum class Attempt {
  Start,     // a free attempt is left: the battle starts
  Redirect,  // the day's purchases are used up: the lack-of-resource redirect
  Confirm,   // an attempt can be bought: the price dialog
};
// `bought` and `maximum` are the server's counters in their own width.
Attempt attemptDecision(int freeLeft, uint32_t bought, uint32_t maximum);
// The price of the next purchase: of the ';'-separated `prices`, the part
// at index min(bought, parts - 1); "" when there is none.
std::string attemptPrice(const std::string& prices, uint32_t bought);

// The peach feast offers a meal while the status is below the configured
// one (1), else 0.
int peachStats(int status, int noMealFrom);

// The growth fund: rows of the fund list (entries / 2) and the milestone
// shown in a row's second cell (r + 4), -1 when the list has no such entry.
int fundRows(int entries);
int fundSecondCell(int row, int entries);

}  // namespace actrules
