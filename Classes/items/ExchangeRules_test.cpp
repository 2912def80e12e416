// The gold market's rules: totals by whole units in 64 bits with a broken
// unit of 0, the price note around the fair band, and sale countdowns.
#include "ExchangeRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ExchangeRules, TotalsCountWholeUnitsInSixtyFourBits) {
  const struct {
    std::int64_t gold;
    int unit, price;
    std::int64_t total;
  } cases[] = {{2500, 1000, 30, 60}, {999, 1000, 30, 0},
               {3000, 1000, 0, 0},   {2500, 0, 30, 0},  // a unit of 0 has no price
               {2500, -5, 30, 0},    {INT_MAX, 1, INT_MAX, static_cast<std::int64_t>(INT_MAX) * INT_MAX}};
  for (const auto& c : cases)
    EXPECT_EQ(market::saleTotal(c.gold, c.unit, c.price), c.total) << c.gold << " / " << c.unit << " x " << c.price;
}

TEST(ExchangeRules, OnlyAPriceBelowTheFairBandIsNoted) {
  using market::Note;
  // Recent price 50, band 20 percent: 40 to 60 are fair.
  const struct {
    int price;
    std::int64_t total;
    Note note;
  } cases[] = {{40, 10, Note::kClear}, {50, 10, Note::kClear}, {60, 10, Note::kClear}, {39, 10, Note::kTooLow},
               {61, 10, Note::kKeep},  {1, 0, Note::kClear},   {1, -3, Note::kClear}};
  for (const auto& c : cases) EXPECT_EQ(market::priceNote(50, 20, c.price, c.total), c.note) << c.price;
  EXPECT_EQ(market::priceNote(INT_MAX, 100, 0, 1), Note::kClear) << "the band is computed without overflow";
}

TEST(ExchangeRules, ACountdownShowsHoursMinutesAndSecondsWithTheHoursCapped) {
  const std::int64_t left = market::remainingSeconds(1000100, 1000000, 86400);
  EXPECT_EQ(left, 86300);
  EXPECT_EQ(market::countdownText(left), "23 : 58 : 20");
  EXPECT_EQ(market::remainingSeconds(1000000 + 86400, 1000000, 86400), 0);
  EXPECT_EQ(market::remainingSeconds(2000000, 1000000, 86400), 0);
  EXPECT_EQ(market::countdownText(0), "00 : 00 : 00");
  EXPECT_EQ(market::countdownText(100 * 3600 + 61), "99 : 01 : 01");
  EXPECT_EQ(market::countdownText(-5), "00 : 00 : 00");
}

}  // namespace
