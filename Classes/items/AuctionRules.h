// The rules of the auction rows: the state a row starts in, where a tap or
// another row's selection takes it, what a bid costs, the price chosen
// with the add and subtract buttons (tapped or held) and the time left.
//
// Free functions without state; any thread.
#pragma once

#include <cstdint>
#include <optional>

namespace auction {

// The row states (ShopAuctionCell::STATE).
enum State {
  kNone = -1,
  kNormal = 0,
  kClosing = 1,
  kBidding = 2,
  kOpening = 3,
  kLeading = 4,
  kBecomingLeading = 5,
  kSettled = 6,
};

// Settled when the price reached the ceiling, else leading when the player
// is the highest bidder, else normal.
State initialState(std::uint32_t currentPrice, std::uint32_t maxPrice, bool leads);
// A tap: rows at rest open, open rows close (towards leading when the
// player leads); settled rows and rows without a state ignore it.
std::optional<State> afterTap(int state, bool leads);
// Another row was chosen.
State afterUnselect(bool leads);

// The diamonds a bid of `chosen` takes: the whole, or only the raise over
// the current price when the player already leads.
std::int64_t bidCost(std::int64_t chosen, std::uint32_t currentPrice, bool leads);

// The price after one step of `delta` (negative lowers), kept within
// [minimum, maximum] (the maximum wins when they cross).
int steppedPrice(int price, std::int64_t delta, int minimum, int maximum);
// What one tick of a button held `heldSeconds` moves the price: nothing
// before the first second, then the step times 2 to the power of the
// whole seconds held, saturating instead of overflowing.
std::int64_t heldStep(int step, float heldSeconds);

// The time-left figures of an auction ending at `expiry`: hours and the
// minutes of the hour.
struct TimeLeft {
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
};
TimeLeft timeLeft(std::int64_t expiry, std::int64_t now);

}  // namespace auction
