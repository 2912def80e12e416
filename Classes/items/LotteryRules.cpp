/*
 * Turns configuration values and plain counts into the lottery's decisions and keeps no state
 * between calls. The full mark and the cool-downs are read anew each time, while the countdown,
 * card and shortage functions work from their arguments alone.
 */
#include "LotteryRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "GameFormulas.h"
#include "GameTables.h"

namespace lottery {

namespace {

// Text that does not start with a number reads as 0, which leaves the hwao draw off.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

}  // namespace

Cost drawCost(int kind) {
  const std::vector<std::pair<int, int>> prices = getLotteryCost();
  if (kind < 0 || kind >= static_cast<int>(prices.size())) return {};
  return {prices[static_cast<size_t>(kind)].first, prices[static_cast<size_t>(kind)].second};
}

int hwaoFullMark() { return configInt(kHwaoFullConfig); }

int effectiveKind(int kind, int64_t hwaoHeld) {
  const int full = hwaoFullMark();
  if (kind == kPerfectDraw && full > 0 && hwaoHeld >= full) return kHwaoDraw;
  return kind;
}

bool isFreeDraw(int kind, const std::array<int, kFreeButtons>& countdowns) {
  return kind >= 0 && kind < kFreeButtons && countdowns[static_cast<size_t>(kind)] <= 0;
}

int cooldownSeconds(int kind) {
  if (kind == kHwaoDraw) kind = kPerfectDraw;
  if (kind < 0 || kind >= kFreeButtons) return 0;
  const long long hours = configInt(kCooldownConfig + kind);
  // Multiplied as long long: 600000 hours make 2160000000 seconds, past an int, and are cut to
  // INT_MAX.
  return static_cast<int>(std::clamp(hours * 3600, 0LL, static_cast<long long>(INT_MAX)));
}

int countdownFrom(int64_t freeAt, int64_t now) {
  const int64_t left = freeAt - now;
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
}

std::vector<int> buttonQualities(int kind) {
  switch (kind) {
    case kTicketDraw: return {0, 1, 2, 3};
    case kExcellentDraw: return {1, 2, 3};
    default: return {2, 3};
  }
}

int hwaoPerBall() { return hwaoFullMark() / kHwaoBalls; }

Clock splitCountdown(int seconds) {
  if (seconds < 0) seconds = 0;
  return {seconds / 3600, seconds / 60 % 60, seconds % 60};
}

// The sign h mirrors the second row in both axes, so it runs right to left: card 5 has g = -2, h =
// -1 and lands at x + 320, y - 70.
engine::Point cardTarget(int j, int n, const engine::Point& centre) {
  if (n == 1 || j == kCentreCard) return centre;
  const int g = j % kCardsPerRow - 2;
  const int h = j < kCardsPerRow ? 1 : -1;
  return engine::Point(centre.x + 160.0f * g * h, centre.y + ((2 - std::abs(g)) * 50.0f + 70.0f) * h);
}

// The last pet is held back until the items run out, so a deal with pets ends on one.
bool dealPetCard(bool evenBit, int pets, int petsDealt, int items, int itemsDealt) {
  if (petsDealt >= pets) return false;
  if (itemsDealt >= items) return true;
  return evenBit && petsDealt < pets - 1;
}

Shortage paidDrawShortage(const Cost& cost, int64_t held) {
  if (held >= cost.count) return Shortage::kNone;
  return cost.objectId == kBoundDiamondObject ? Shortage::kDiamonds : Shortage::kTickets;
}

}  // namespace lottery
