/*
 * Answers the hub's and panels' small decisions from the passed numbers and texts alone, so they
 * can be tested without a screen or server.
 */
#include "ActivityRules.h"

#include <algorithm>
#include <vector>

#include "StringUtil.h"

namespace actrules {

namespace {
// The fund's list shows two columns: milestones r and r + this.
constexpr int kFundColumnStep = 4;
}  // namespace

int blockingLevel(int heroLevel, int configured) { return heroLevel < configured ? configured : 0; }

Attempt attemptDecision(int freeLeft, uint32_t bought, uint32_t maximum) {
  if (freeLeft > 0) return Attempt::Start;
  if (bought >= maximum) return Attempt::Redirect;
  return Attempt::Confirm;
}

std::string attemptPrice(const std::string& prices, uint32_t bought) {
  const std::vector<std::string> parts = split(prices, ';');
  if (parts.empty()) return std::string();
  // The empty check above must come first, since size() - 1 would wrap for no parts. The clamp is
  // unsigned: with "10;20;50", 7 bought gives index 2, price 50.
  const size_t index = std::min(static_cast<size_t>(bought), parts.size() - 1);
  return parts[index];
}

int peachStats(int status, int noMealFrom) { return status < noMealFrom ? 1 : 0; }

int fundRows(int entries) { return std::max(entries, 0) / 2; }

int fundSecondCell(int row, int entries) {
  const int index = row + kFundColumnStep;
  return index < entries ? index : -1;
}

}  // namespace actrules
