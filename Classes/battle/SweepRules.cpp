/*
 * Works out what a sweep may offer, cost and yield, by value alone. runsLeft gives the count that
 * buttonsFor and runsWanted take, and the two gates test a number of runs. State passes between
 * calls only in the Summary the caller hands to addToSummary, once per award.
 */
#include "SweepRules.h"

#include <algorithm>
#include <cstdlib>

#include "SplitFields.h"

namespace sweep {

Buttons buttonsFor(int left, bool resetAvailable) {
  Buttons b;
  if (left >= 2) {
    b.moreEnabled = true;
    b.moreShown = true;
    b.onceCount = 1;
    b.moreCount = left;
  } else if (left == 1) {
    b.onceCount = 1;
  } else {
    b.offerReset = resetAvailable;
    b.noneLeft = !resetAvailable;
  }
  return b;
}

// Negative when more was played than the limit allows; buttonsFor treats that like zero.
int runsLeft(int maxRunPerDay, int playedCount) { return maxRunPerDay - std::max(playedCount, 0); }

int runsWanted(bool onceButton, int left) {
  if (onceButton) return left > 0 ? 1 : 0;
  return left;
}

bool enoughTickets(int vip, int vipWithoutTickets, int tickets, int runs) {
  return vip >= vipWithoutTickets || tickets >= runs;
}

bool enoughActionPoints(int actionPoints, int runs, int costPerRun) {
  // Widened before multiplying, so the product cannot overflow int.
  return static_cast<long long>(actionPoints) >= static_cast<long long>(runs) * costPerRun;
}

int actionPointPrice(const std::string& prices, int bought) {
  const std::vector<std::string> entries = SplitFields(prices, ';');
  if (entries.empty()) return 0;
  // A negative count is caught before the cast, which would turn it into a huge index.
  const size_t at = bought < 0 ? 0 : std::min(static_cast<size_t>(bought), entries.size() - 1);
  return std::atoi(entries[at].c_str());
}

void addToSummary(Summary& summary, const DataContract::Award& award, const Hero& hero, int levelCap,
                  const std::function<int(int level)>& expAt) {
  const int exp = static_cast<int>(award.exp());
  if (hero.level < levelCap) summary.totalExp += exp;
  summary.totalGold += static_cast<int>(award.money());
  summary.totalItems += award.items_size();
  summary.totalPets += award.pets_size();
  // Each step raises the level, so the cap bounds the walk whatever the
  // experience table holds.
  int level = hero.level;
  long long gained = exp;
  long long need = static_cast<long long>(expAt(level)) - hero.exp;
  // From level 2 with 150 experience, needing 200 then 300, an award of 360 pays 50 and 300,
  // reaching level 4 with 10 over.
  while (gained >= need && level < levelCap) {
    ++summary.levelAfter;
    ++level;
    gained -= need;
    need = expAt(level);
  }
}

}  // namespace sweep
