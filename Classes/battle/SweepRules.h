// The sweep screen's rules, apart from its nodes: what the two sweep
// buttons offer for the runs left today, whether a series of runs may
// start (tickets, action points), the price of the next action-point
// purchase, and the totals and predicted level of the summary after a
// series. Pure functions and a plain value; any thread.
#pragma once

#include <functional>
#include <string>

#include "DataContract1.pb.h"

namespace sweep {

// The two sweep buttons for `left` runs left today; `resetAvailable`: the
// stage's runs may still be bought back today.
struct Buttons {
  bool moreEnabled = false;
  // False: the once button stands alone under the right panel and the more
  // button is hidden.
  bool moreShown = false;
  int onceCount = 0;
  int moreCount = 0;
  // No run left: the once button buys the stage's runs back instead.
  bool offerReset = false;
  // No run left and none to buy: both buttons hidden, the notice shown.
  bool noneLeft = false;
};
Buttons buttonsFor(int left, bool resetAvailable);

// Runs left today: the day's limit less the runs played (a negative count
// is none).
int runsLeft(int maxRunPerDay, int playedCount);
// The runs one press asks for: the once button one (none when nothing is
// left), the more button every run left.
int runsWanted(bool onceButton, int left);

// Tickets suffice from the VIP level that needs none, or when the bag
// holds one per run.
bool enoughTickets(int vip, int vipWithoutTickets, int tickets, int runs);
bool enoughActionPoints(int actionPoints, int runs, int costPerRun);

// The diamond price of the action-point purchase after `bought` purchases
// today, from the ";"-separated price list: the last price once the list
// is used up; 0 for an empty list.
int actionPointPrice(const std::string& prices, int bought);

// The totals a series' summary shows.
struct Summary {
  int levelBefore = 0;
  int levelAfter = 0;
  int totalExp = 0;
  int totalGold = 0;
  int totalItems = 0;
  int totalPets = 0;
};
// The hero as the summary sees it before a run's award is applied.
struct Hero {
  int level = 0;
  int exp = 0;
};
// Adds one run's award: experience only below the level cap; the predicted
// level rises while the award covers what the next level needs (expAt
// gives the experience a level needs), up to the cap.
void addToSummary(Summary& summary, const DataContract::Award& award, const Hero& hero, int levelCap,
                  const std::function<int(int level)>& expAt);

}  // namespace sweep
