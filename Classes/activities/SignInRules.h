// The rules of the sign-in calendars and the fund without a node: which
// days of the seven-day calendar are stamped and which is today's, the
// monthly calendar's award entries and their states (with the VIP awards),
// its award texts and month row, where its grid scrolls to, and whether the
// growth fund can be bought.
//
// Free functions without state; they read only what they are given. Game
// thread (called from the screens and their reply handlers).
#pragma once

#include <string>
#include <vector>

#include "ActivityTables.h"
#include "base/Geometry.h"

namespace signin {

constexpr int kWeekDays = 7;
constexpr int kDayCellTag = 100;  // cells are tagged 100 + day index

// The seven-day calendar. The button signs in when the day is one of the
// cycle's and today is not yet signed; otherwise it leaves.
bool canSignToday(int day, bool canSign);
// Day index d is stamped as signed: before today, or today as well once
// signed.
bool dayStamped(int d, int day, bool canSign);
// Today's cell index, -1 when the day is outside the cycle.
int todayIndex(int day);
// The centre of day cell d on a window of `win`.
engine::Point dayCellCentre(int d, const engine::Size& win);

// The monthly calendar.
enum MonthState { kFuture = 0, kSignedToday = 1, kSignToday = 2, kSignedEarlier = 3, kVipAward = 4 };
struct MonthAward {
  int objectId = 0;
  int count = 0;
  int day = 0;       // 0 to 29
  int vipLevel = 0;  // the VIP award exists above 0
  int state = kFuture;
};
// An award text: a kind character, then at least three ':'-separated parts
// (object id first, count third). False for an empty or shorter text.
bool parseAward(const std::string& text, int& objectId, int& count);
// The row whose MonthTime falls in `year` and `month` (1 to 12), null when
// none does.
const tables::MonthSignTableRecord* monthRow(const tables::MonthSignTable* table, int year, int month);
// The days signed: Day, one less when today is already signed.
int signedDays(int day, bool signedToday);
// The month's entries in day order: days with a valid award only.
std::vector<MonthAward> monthEntries(const tables::MonthSignTableRecord& row, int signedDays, bool signedToday,
                                     int heroVip, const std::vector<int>& vipAwardFlags);
// The number of days of the row with a valid award.
int awardDays(const tables::MonthSignTableRecord& row);
// The rows the grid scrolls down: to the first entry to act on (sign or
// VIP award) when it lies past what the grid shows; 0 when none.
int monthScrollRows(const std::vector<MonthAward>& entries, int columns, float gridHeight, float cellHeight);

// The growth fund can be bought with diamonds and bound diamonds together.
bool canBuyFund(int diamonds, int boundDiamonds, int price);

}  // namespace signin
