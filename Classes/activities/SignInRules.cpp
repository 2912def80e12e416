/*
 * Computes what the sign-in screens show and allow, from plain values and table rows. For the
 * month, signedDays turns the day counter into a zero-based index, monthEntries compares each day
 * with that index to give it a state, and monthScrollRows looks through those states for the first
 * one to act on. parseAward decides which days count, both for the entries and for awardDays, so
 * the two agree on the number.
 */
#include "SignInRules.h"

#include <cmath>
#include <cstdlib>

#include "ConfigTexts.h"
#include "StringUtil.h"

namespace signin {

namespace {
constexpr float kCellWidth = 154;
constexpr float kCellHeight = 236;
// The grid's rows are counted five entries to a row.
constexpr int kEntriesPerRow = 5;
}  // namespace

bool canSignToday(int day, bool canSign) { return day >= 0 && day < kWeekDays && canSign; }

// The day is not range-checked here: 7 stamps the whole week and -1 stamps nothing, whatever
// canSign says.
bool dayStamped(int d, int day, bool canSign) { return canSign ? d < day : d <= day; }

int todayIndex(int day) { return day >= 0 && day < kWeekDays ? day : -1; }

// Places three cells in the upper row and four in the lower. On a 1111 x 612 window a is 50 and b
// is 20, so day 0 lies at (239, 404), day 3 at (157, 158) and day 6 at (769, 158).
engine::Point dayCellCentre(int d, const engine::Size& win) {
  const float a = (win.width - 275 - 20 - 4 * kCellWidth) / 4;
  const float b = (win.height - 40 - 2 * kCellHeight) / 5;
  if (d <= 2) {
    const float k = static_cast<float>(d + 1);
    return engine::Point(20 + a * k + kCellWidth * k + 0.5f * a - 10, 3 * b + 1.5f * kCellHeight + 20 - 30);
  }
  if (d <= 5) {
    const float k = static_cast<float>(d);
    return engine::Point(20 + a * (k - 2) + kCellWidth * (k - 2.5f) + 10, 2 * b + 0.5f * kCellHeight);
  }
  // Equals the formula above with k = 6, so day 6 continues the lower row at the same spacing of a
  // + kCellWidth.
  return engine::Point(20 + 4 * a + 3.5f * kCellWidth + 10, 2 * b + 0.5f * kCellHeight);
}

// "G1001:x:5" loses its first character and gives id 1001 and count 5; the middle part is ignored.
// On false, both outputs keep their old values.
bool parseAward(const std::string& text, int& objectId, int& count) {
  if (text.size() <= 1) return false;
  const std::vector<std::string> parts = split(text.substr(1), ':');
  if (parts.size() < 3) return false;
  objectId = std::atoi(parts[0].c_str());
  count = std::atoi(parts[2].c_str());
  return true;
}

const tables::MonthSignTableRecord* monthRow(const tables::MonthSignTable* table, int year, int month) {
  if (!table) return nullptr;
  for (const auto& [id, row] : table->records) {
    struct tm when {};
    if (!ConvertStrToTm(row->MonthTime, when)) continue;
    // struct tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and
    // 11. The returned pointer belongs to the table and must not outlive it.
    if (when.tm_year + 1900 == year && when.tm_mon + 1 == month) return row.get();
  }
  return nullptr;
}

// Day 5 already signed gives 4, the index of today's entry; day 3 not yet signed gives 3, the
// entry to sign next.
int signedDays(int day, bool signedToday) { return signedToday ? day - 1 : day; }

std::vector<MonthAward> monthEntries(const tables::MonthSignTableRecord& row, int signedDays, bool signedToday,
                                     int heroVip, const std::vector<int>& vipAwardFlags) {
  std::vector<MonthAward> entries;
  for (int i = 0; i < static_cast<int>(row.Award.size()); ++i) {
    MonthAward e;
    if (!parseAward(row.Award[static_cast<size_t>(i)].AwardItems, e.objectId, e.count)) continue;
    e.day = i;
    e.vipLevel = row.Award[static_cast<size_t>(i)].VIPLevel;
    if (signedDays < i)
      e.state = kFuture;
    else if (i == signedDays)
      e.state = signedToday ? kSignedToday : kSignToday;
    else
      e.state = kSignedEarlier;
    const bool signedDay = e.state == kSignedToday || e.state == kSignedEarlier;
    // The flags are indexed by calendar day, not by position in the result, and a day beyond the
    // end of the list gets no VIP award. Days still to be signed keep their state whatever the VIP
    // level.
    if (signedDay && e.vipLevel > 0 && heroVip >= e.vipLevel && i < static_cast<int>(vipAwardFlags.size()) &&
        vipAwardFlags[static_cast<size_t>(i)] == 0)
      e.state = kVipAward;
    entries.push_back(e);
  }
  return entries;
}

int awardDays(const tables::MonthSignTableRecord& row) {
  int days = 0;
  int id = 0, count = 0;
  for (const auto& award : row.Award)
    if (parseAward(award.AwardItems, id, count)) ++days;
  return days;
}

int monthScrollRows(const std::vector<MonthAward>& entries, int columns, float gridHeight, float cellHeight) {
  int first = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].state == kSignToday || entries[i].state == kVipAward) {
      first = static_cast<int>(i);
      break;
    }
  }
  if (first < 0 || columns <= 0 || cellHeight <= 0) return 0;
  // Rows are rounded up, and so is the visible count, so a partly shown row counts as shown. With
  // 30 entries, a grid 200 high and cells 100 high, that is 6 rows, 2 visible and m = 4; entry 27
  // in 5 columns is in row 5, past 4, so the result is 4.
  const int rows = (static_cast<int>(entries.size()) + kEntriesPerRow - 1) / kEntriesPerRow;
  const int visible = static_cast<int>(std::ceil(gridHeight / cellHeight));
  if (rows <= visible) return 0;
  const int m = rows - visible;
  return first / columns > m ? m : 0;
}

bool canBuyFund(int diamonds, int boundDiamonds, int price) {
  // Widened before adding, because two large int balances could overflow an int sum.
  return static_cast<long long>(diamonds) + boundDiamonds >= price;
}

}  // namespace signin
