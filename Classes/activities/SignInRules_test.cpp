// The calendars' rules: the seven-day stamping table, the month's states
// with the VIP awards, the award texts, the month's row, the grid's scroll
// and the fund bought at the exact price.
#include "SignInRules.h"

#include <gtest/gtest.h>

#include <string>

#include "TableTestUtil.h"

namespace {

using signin::MonthAward;

// Writes the week as seven characters, 'x' for a stamped day, so a failed comparison shows the
// whole pattern at once.
std::string stamps(int day, bool canSign) {
  std::string out;
  for (int d = 0; d < signin::kWeekDays; ++d) out += signin::dayStamped(d, day, canSign) ? 'x' : '.';
  return out;
}

TEST(SignInRules, TheWeekStampsTheDaysSignedAndMarksToday) {
  const struct {
    int day;
    bool canSign;
    const char* stamped;
    int today;
    bool signButton;
  } cases[] = {
      {0, true, ".......", 0, true},                                      // the first day, not yet signed
      {3, true, "xxx....", 3, true},    {3, false, "xxxx...", 3, false},  // today already signed
      {6, false, "xxxxxxx", 6, false},  {7, true, "xxxxxxx", -1, false},  // past the cycle: leave button, no highlight
      {7, false, "xxxxxxx", -1, false}, {-1, true, ".......", -1, false}, {-1, false, ".......", -1, false},
  };
  // Day 7 with canSign true shows that the flag alone is not enough: the range check still refuses
  // the sign button and the highlight, while every day is stamped.
  for (const auto& c : cases) {
    EXPECT_EQ(stamps(c.day, c.canSign), c.stamped) << c.day << " " << c.canSign;
    EXPECT_EQ(signin::todayIndex(c.day), c.today) << c.day;
    EXPECT_EQ(signin::canSignToday(c.day, c.canSign), c.signButton) << c.day << " " << c.canSign;
  }
}

// Builds awards such as "G1000:x:1" for day 0 and "G1001:x:2" for day 1. Every vipEvery-th day,
// starting with day 0, needs VIP 2; a vipEvery of 0 means no VIP days and is tested first to keep
// the modulo from dividing by zero.
tables::MonthSignTableRecord month(int days, int vipEvery) {
  tables::MonthSignTableRecord row;
  for (int i = 0; i < days; ++i) {
    row.Award[static_cast<size_t>(i)].AwardItems = "G" + std::to_string(1000 + i) + ":x:" + std::to_string(i + 1);
    row.Award[static_cast<size_t>(i)].VIPLevel = vipEvery && i % vipEvery == 0 ? 2 : 0;
  }
  return row;
}

// One digit per entry, the MonthState value: 0 future, 1 signed today, 2 to sign today, 3 signed
// earlier, 4 VIP award. This works as long as the states stay below 10.
std::string states(const std::vector<MonthAward>& entries) {
  std::string out;
  for (const MonthAward& e : entries) out += static_cast<char>('0' + e.state);
  return out;
}

TEST(SignInRules, TheMonthsStatesFollowTheDaysSignedAndTheVipAwardsTaken) {
  const tables::MonthSignTableRecord row = month(8, 2);  // VIP awards on days 0, 2, 4, 6
  const struct {
    const char* name;
    int error63Day, plainDay;  // one of them is used
    bool signedToday;
    int vip;
    std::vector<int> flags;
    const char* states;
  } cases[] = {
      {"Day 5 already signed, no VIP", 5, 0, true, 0, {}, "33331000"},
      {"Day 5 already signed, VIP 2, nothing taken", 5, 0, true, 2, {0, 0, 0, 0, 0, 0, 0, 0}, "43434000"},
      {"VIP award of day 0 taken", 5, 0, true, 2, {1, 0, 0, 0, 0}, "33434000"},
      {"flag list shorter than the day", 5, 0, true, 2, {0, 0}, "43331000"},
      {"VIP level too low", 5, 0, true, 1, {0, 0, 0, 0, 0}, "33331000"},
      {"Day 3 still to sign", 0, 3, false, 2, {0, 0, 0, 0, 0}, "43420000"},
  };
  // Day 5 already signed becomes index 4, so days 0 to 3 are signed earlier, day 4 is today's and
  // days 5 to 7 are future. With VIP 2 and no flag taken, days 0, 2 and 4 turn into 4, while day 6
  // stays 0 because it is not signed yet.
  for (const auto& c : cases) {
    const int n = c.signedToday ? signin::signedDays(c.error63Day, true) : signin::signedDays(c.plainDay, false);
    EXPECT_EQ(states(signin::monthEntries(row, n, c.signedToday, c.vip, c.flags)), c.states) << c.name;
  }
}

TEST(SignInRules, AwardTextsNeedThreePartsAndDaysWithoutOneAreLeftOut) {
  int id = 0, count = 0;
  EXPECT_TRUE(signin::parseAward("G1001:x:5", id, count));
  EXPECT_EQ(id, 1001);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(signin::parseAward("G1:2:3:4", id, count));
  EXPECT_FALSE(signin::parseAward("G1001:5", id, count)) << "two parts";
  EXPECT_FALSE(signin::parseAward("G", id, count));
  EXPECT_FALSE(signin::parseAward("", id, count));

  tables::MonthSignTableRecord row = month(4, 0);
  row.Award[1].AwardItems = "";
  // Day 1 has no award text, so the entries are days 0, 2 and 3. Position 1 then holds day 2,
  // which shows that the day field keeps the calendar index when the list closes up.
  const auto entries = signin::monthEntries(row, 2, false, 0, {});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].day, 2);
  EXPECT_EQ(signin::awardDays(row), 3);
}

TEST(SignInRules, TheMonthsRowIsFoundByYearAndMonth) {
  // Each row is given as pairs of column index and text: column 0 is the id and column 1 the
  // month's time.
  auto table = tables::test::LoadRows<tables::MonthSignTable>(
      {{{0, "1"}, {1, "2026/11/1 0:00:00"}}, {{0, "2"}, {1, "2026/12/1 0:00:00"}}});
  const tables::MonthSignTableRecord* row = signin::monthRow(table.get(), 2026, 12);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Id, 2);
  EXPECT_EQ(signin::monthRow(table.get(), 2027, 1), nullptr);
  EXPECT_EQ(signin::monthRow(nullptr, 2026, 12), nullptr);
}

TEST(SignInRules, TheGridScrollsToALateActionableDay) {
  std::vector<MonthAward> entries(30);
  for (int i = 0; i < 30; ++i)
    entries[static_cast<size_t>(i)].state = i < 27 ? signin::kSignedEarlier : signin::kFuture;
  entries[27].state = signin::kSignToday;
  // 30 entries are 6 rows; 2 show: 4 rows may be scrolled; day 27 is row 5.
  EXPECT_EQ(signin::monthScrollRows(entries, 5, 200, 100), 4);
  // With day 27 back to future, the VIP award on day 3 is the first entry to act on. Its row is 0,
  // not past the limit of 4, so the grid stays at the top.
  entries[27].state = signin::kFuture;
  entries[3].state = signin::kVipAward;
  EXPECT_EQ(signin::monthScrollRows(entries, 5, 200, 100), 0) << "an early day needs no scroll";
  entries[3].state = signin::kSignedEarlier;
  EXPECT_EQ(signin::monthScrollRows(entries, 5, 200, 100), 0) << "nothing to act on";
  entries[27].state = signin::kSignToday;
  // A grid 1000 high shows 10 rows of 100, more than the 6 there are, so even day 27 causes no
  // scroll.
  EXPECT_EQ(signin::monthScrollRows(entries, 5, 1000, 100), 0) << "everything shows";
}

// Both balances count together: 600 + 400 just reaches 1000, bound diamonds alone are enough, and
// 599 + 400 = 999 falls one short.
TEST(SignInRules, TheFundIsBoughtAtTheExactPrice) {
  EXPECT_TRUE(signin::canBuyFund(600, 400, 1000));
  EXPECT_TRUE(signin::canBuyFund(0, 1000, 1000));
  EXPECT_FALSE(signin::canBuyFund(599, 400, 1000));
}

}  // namespace
