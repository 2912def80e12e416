// The exchange shops' rules: the day's price of a "5;10;20" slot, the
// daily limit with the VIP bonus, the total limit, the prices a cell shows
// and the client mirrors, the order of the offers, the mysterious shop's
// countdown and refresh costs.
#include "ShopRules.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

using namespace shop;
using tables::test::LoadRows;
using tables::test::Row;

// An exchange row: id, lowest level, its cost slots (object, prices text),
// daily limit, VIP type, total limit.
Row exchangeRow(int id, int level, std::vector<std::pair<int, std::string>> costs, int day, int vipType, int total) {
  Row row{{0, std::to_string(id)}, {1, "offer"}, {3, "10"}, {4, "1"}, {10, std::to_string(level)}};
  for (int s = 0; s < 5; ++s) {
    const bool used = s < static_cast<int>(costs.size());
    row[12 + 3 * s] = used ? std::to_string(costs[static_cast<size_t>(s)].first) : "-1";
    row[13 + 3 * s] = used ? costs[static_cast<size_t>(s)].second : "0";
    row[14 + 3 * s] = "1";
  }
  row[27] = std::to_string(day);
  row[28] = std::to_string(vipType);
  row[29] = std::to_string(total);
  row[30] = "-1";
  return row;
}

DataContract::ExchangeItemData bought(int id, uint32_t today, uint32_t total) {
  DataContract::ExchangeItemData e;
  e.set_id(id);
  e.set_dayhasbuynum(today);
  e.set_totalhasbuynum(total);
  return e;
}

class ShopRulesTest : public ::testing::Test {
protected:
  ShopRulesTest() {
    w.tables.exchanges = LoadRows<tables::ExchangeTable>({
        exchangeRow(1, 1, {{2, "5;10;20"}, {1, "100"}}, 3, 11, 0),
        exchangeRow(2, 30, {{2, "7"}}, -1, -1, 2),
        exchangeRow(3, 10, {{2, "7"}, {-1, "0"}, {1, "9"}}, -1, -1, 0),
        exchangeRow(4, 20, {{2, "1"}}, -1, -1, 0),
    });
    // VIP 2 raises limit type 11 by 2.
    Row vip{{0, "2"}};
    for (int k = 0; k < 32; ++k) {
      vip[17 + 2 * k] = k == 1 ? "11" : "-1";
      vip[18 + 2 * k] = k == 1 ? "2" : "0";
    }
    w.tables.vip = LoadRows<tables::VipTable>({vip});
    w.play.m_userInfo.mutable_heroinfo()->set_vip(2);
  }
  const tables::ExchangeTableRecord& row(int id) { return *findRow(w.tables.exchanges, id); }
  coretest::CoreWorld w;
};

TEST_F(ShopRulesTest, ASlotOfSeveralPricesCostsTheDaysNextOneAndTheLastOnceUsedUp) {
  const struct {
    std::string text;
    uint32_t bought;
    int price;
  } cases[] = {{"5;10;20", 0, 5}, {"5;10;20", 1, 10}, {"5;10;20", 2, 20}, {"5;10;20", 7, 20},
               {"40", 3, 40},     {"", 0, 0},         {"12abc", 0, 12}};
  for (const auto& c : cases) EXPECT_EQ(nextPrice(c.text, c.bought), c.price) << c.text << " " << c.bought;
  // What a cell shows, what the player must hold and what is mirrored are
  // that one price.
  const auto prices = nextPrices(row(1), bought(1, 1, 1));
  ASSERT_EQ(prices.size(), 2u);
  EXPECT_EQ(prices[0].objectId, 2);
  EXPECT_EQ(prices[0].count, 10);
  EXPECT_EQ(prices[1].count, 100);
  w.heroAttr(DataContract::Diamond, 9);
  w.heroAttr(DataContract::Gold, 500);
  EXPECT_EQ(lackingObject(row(1), bought(1, 1, 1)), 2);
  EXPECT_EQ(lackingObject(row(1), bought(1, 0, 0)), 0);
}

TEST_F(ShopRulesTest, TheDailyLimitTakesTheVipBonus) {
  EXPECT_EQ(VIPModification(1), 2);
  EXPECT_EQ(VIPModification(2), 0);  // no VIP type
  EXPECT_EQ(VIPModification(99), 0);
  const struct {
    uint32_t today;
    int left;
    bool exhausted;
  } cases[] = {{0, 5, false}, {4, 1, false}, {5, 0, true}, {9, 0, true}};
  for (const auto& c : cases) {
    const Limit limit = offerLimit(row(1), bought(1, c.today, c.today));
    EXPECT_EQ(limit.kind, Limit::kDaily);
    EXPECT_EQ(limit.left, c.left) << c.today;
    EXPECT_EQ(offerExhausted(row(1), bought(1, c.today, c.today)), c.exhausted) << c.today;
  }
  // A VIP level without a row gives no bonus.
  w.play.m_userInfo.mutable_heroinfo()->set_vip(7);
  EXPECT_EQ(offerLimit(row(1), bought(1, 3, 3)).left, 0);
}

TEST_F(ShopRulesTest, WithoutADailyLimitTheTotalLimitCountsAndWithNeitherNothingDoes) {
  EXPECT_EQ(offerLimit(row(2), bought(2, 0, 1)).kind, Limit::kTotal);
  EXPECT_EQ(offerLimit(row(2), bought(2, 0, 1)).left, 1);
  EXPECT_TRUE(offerExhausted(row(2), bought(2, 0, 2)));
  EXPECT_EQ(offerLimit(row(3), bought(3, 40, 40)).kind, Limit::kNone);
  EXPECT_FALSE(offerExhausted(row(3), bought(3, 40, 40)));
}

TEST_F(ShopRulesTest, ACellShowsItsSlotsUpToTheFirstEmptyOneButEveryUsedSlotIsPaid) {
  EXPECT_EQ(shownPrices(row(3), bought(3, 0, 0)).size(), 1u);
  const auto paid = nextPrices(row(3), bought(3, 0, 0));
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[1].objectId, 1);
  EXPECT_EQ(paid[1].count, 9);
}

TEST_F(ShopRulesTest, OffersTheHeroReachesComeFirstByLevelInTheServersOrderOtherwise) {
  DataContract::ExchangeItemListMsg list;
  for (int id : {2, 4, 99, 3, 1}) *list.add_itemlist() = bought(id, 0, 0);
  std::vector<int> order;
  for (const auto& e : sortedOffers(list, 20)) order.push_back(e.id());
  EXPECT_EQ(order, std::vector<int>({1, 3, 4, 2, 99}));
}

TEST(ShopCountdown, TheRestTimeReadsInHoursOfTheDayAndAnEmptyOneWaitsFiveSeconds) {
  Countdown c = Countdown::from(25 * 3600 + 61);
  EXPECT_EQ(c.hours, 1);
  EXPECT_EQ(c.minutes, 1);
  EXPECT_EQ(c.seconds, 1);
  EXPECT_EQ(timerSeconds(25 * 3600 + 61), 25 * 3600 + 61);
  Countdown wait = Countdown::from(0);
  EXPECT_EQ(wait.seconds, 5);
  EXPECT_EQ(timerSeconds(0), 0);
  // Ticking borrows from the minutes and the hours and stops at zero.
  Countdown t = Countdown::from(3600);
  ASSERT_TRUE(t.tick());
  EXPECT_EQ(t.hours, 0);
  EXPECT_EQ(t.minutes, 59);
  EXPECT_EQ(t.seconds, 59);
  int ticks = 0;
  while (t.tick()) ++ticks;
  EXPECT_EQ(ticks, 3599);
  EXPECT_FALSE(t.tick());
}

TEST(ShopCosts, ARefreshCostIsAnObjectAndACount) {
  int id = 0, count = 0;
  EXPECT_TRUE(readCost("10;1", id, count));
  EXPECT_EQ(id, 10);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(readCost("10", id, count));
  EXPECT_FALSE(readCost("", id, count));
}

}  // namespace
