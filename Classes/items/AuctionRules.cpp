/*
 * Pure calculations on the values passed in, with nothing remembered between calls. A held button
 * combines two of them: heldStep() turns the holding time into a signed change, and steppedPrice()
 * applies it within the limits. Either may meet huge numbers, so both check the range before using
 * integer arithmetic.
 */
#include "AuctionRules.h"

#include <cmath>
#include <limits>

namespace auction {

namespace {
constexpr std::int64_t kMaxStep = std::numeric_limits<std::int64_t>::max();
}

State initialState(std::uint32_t currentPrice, std::uint32_t maxPrice, bool leads) {
  if (currentPrice == maxPrice) return kSettled;
  return leads ? kLeading : kNormal;
}

// Takes an int, so a number outside the enum is possible and ends in the default branch.
std::optional<State> afterTap(int state, bool leads) {
  switch (state) {
    case kNormal:
    case kClosing:
    case kLeading:
    case kBecomingLeading: return kOpening;
    case kBidding:
    case kOpening: return leads ? kBecomingLeading : kClosing;
    default: return std::nullopt;
  }
}

State afterUnselect(bool leads) { return leads ? kBecomingLeading : kClosing; }

std::int64_t bidCost(std::int64_t chosen, std::uint32_t currentPrice, bool leads) {
  return leads ? chosen - currentPrice : chosen;
}

int steppedPrice(int price, std::int64_t delta, int minimum, int maximum) {
  // A delta beyond any int's range saturates the sum before it is clamped.
  const long double sum = static_cast<long double>(price) + static_cast<long double>(delta);
  // The integer sum is evaluated only when the result fits an int, so it cannot overflow.
  std::int64_t next = sum > static_cast<long double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                      : sum < static_cast<long double>(std::numeric_limits<int>::min())
                          ? std::numeric_limits<int>::min()
                          : price + delta;
  if (next < minimum) next = minimum;
  if (next > maximum) next = maximum;
  return static_cast<int>(next);
}

std::int64_t heldStep(int step, float heldSeconds) {
  // Written as a negation so that NaN also gives 0.
  if (!(heldSeconds >= 1.0f) || step == 0) return 0;
  const float whole = std::floor(heldSeconds);
  // Widened before negating, because -INT_MIN does not fit an int.
  const std::int64_t magnitude = step < 0 ? -static_cast<std::int64_t>(step) : step;
  // step x 2^whole within 63 bits.
  if (whole >= 62.0f || static_cast<long double>(magnitude) * std::ldexp(1.0L, static_cast<int>(whole)) >=
                            static_cast<long double>(kMaxStep))
    return step < 0 ? -kMaxStep : kMaxStep;
  // Step 10 held for 3.5 s: 10 << 3 = 80.
  const std::int64_t moved = magnitude << static_cast<int>(whole);
  return step < 0 ? -moved : moved;
}

TimeLeft timeLeft(std::int64_t expiry, std::int64_t now) {
  const std::int64_t seconds = expiry - now;
  return {seconds / 3600, (seconds / 60) % 60};
}

}  // namespace auction
