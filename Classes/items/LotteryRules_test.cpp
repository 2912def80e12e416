// The lottery's rules: each kind's price, the hwao draw taking button 2's
// place, free draws and their cool-downs, the countdown's reading, where
// the cards land and which card is dealt next.
#include "LotteryRules.h"

#include <gtest/gtest.h>

#include <climits>

#include "CoreTestSupport.h"

namespace {

using namespace lottery;

class LotteryRulesTest : public ::testing::Test {
protected:
  LotteryRulesTest() {
    w.setConfig({{2020, "8212;1"},
                 {6600, "11;90"},
                 {3005, "2;280"},
                 {6603, "2;250"},
                 {6601, "100"},
                 {4060, "24"},
                 {4061, "48"},
                 {4062, "72"}});
  }
  coretest::CoreWorld w;
};

TEST_F(LotteryRulesTest, EachKindCostsItsConfiguredPriceAndTheTenDrawTenTimesIts) {
  const struct {
    int kind;
    int object;
    int count;
  } cases[] = {{0, 8212, 1}, {1, 11, 90}, {2, 2, 280}, {3, 2, 2500}, {4, 2, 280}, {5, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    const Cost cost = drawCost(c.kind);
    EXPECT_EQ(cost.objectId, c.object) << c.kind;
    EXPECT_EQ(cost.count, c.count) << c.kind;
  }
}

TEST_F(LotteryRulesTest, ThePerfectDrawBecomesTheHwaoDrawOnceThePointsReachTheFullMark) {
  EXPECT_EQ(effectiveKind(kPerfectDraw, 99), kPerfectDraw);
  EXPECT_EQ(effectiveKind(kPerfectDraw, 100), kHwaoDraw);
  EXPECT_EQ(effectiveKind(kExcellentDraw, 500), kExcellentDraw);
  EXPECT_EQ(effectiveKind(kPerfectTenDraw, 500), kPerfectTenDraw);
  EXPECT_EQ(drawIndex(kHwaoDraw, false), 4);
  EXPECT_EQ(drawIndex(kHwaoDraw, true), 14);
  EXPECT_EQ(hwaoPerBall(), 14);
  // Without a full mark configured the perfect draw never turns.
  w.setConfig({});
  EXPECT_EQ(effectiveKind(kPerfectDraw, 0), kPerfectDraw);
}

TEST_F(LotteryRulesTest, FreeDrawsWaitOutTheirCooldown) {
  const std::array<int, kFreeButtons> countdowns{{0, 5, -3}};
  EXPECT_TRUE(isFreeDraw(kTicketDraw, countdowns));
  EXPECT_FALSE(isFreeDraw(kExcellentDraw, countdowns));
  EXPECT_TRUE(isFreeDraw(kPerfectDraw, countdowns));
  EXPECT_FALSE(isFreeDraw(kPerfectTenDraw, countdowns));
  EXPECT_FALSE(isFreeDraw(kHwaoDraw, countdowns));

  EXPECT_EQ(cooldownSeconds(kTicketDraw), 24 * 3600);
  EXPECT_EQ(cooldownSeconds(kExcellentDraw), 48 * 3600);
  EXPECT_EQ(cooldownSeconds(kHwaoDraw), 72 * 3600);
  EXPECT_EQ(cooldownSeconds(kPerfectTenDraw), 0);

  EXPECT_EQ(countdownFrom(1100, 1000), 100);
  EXPECT_EQ(countdownFrom(900, 1000), 0);
  EXPECT_EQ(countdownFrom(INT64_MAX / 2, 0), INT_MAX);
}

TEST(LotteryClock, ACountdownReadsAsHoursMinutesAndSeconds) {
  const Clock c = splitCountdown(25 * 3600 + 61);
  EXPECT_EQ(c.hours, 25);
  EXPECT_EQ(c.minutes, 1);
  EXPECT_EQ(c.seconds, 1);
  EXPECT_EQ(splitCountdown(-5).seconds, 0);
}

TEST(LotteryCards, CardsLandInTwoArchedRowsAroundTheCentreAndTheEleventhInIt) {
  const engine::Point c(100, 200);
  const struct {
    int j, n;
    float x, y;
  } cases[] = {
      {0, 1, 100, 200},                       // a single card in the middle
      {0, 10, -220, 270},                     // first row, left end: low arch
      {2, 10, 100, 370},                      // first row, middle: top of the arch
      {4, 10, 420, 270},  {5, 10, 420, 130},  // second row runs the other way
      {7, 10, 100, 30},   {10, 11, 100, 200},
  };
  for (const auto& k : cases) {
    const engine::Point p = cardTarget(k.j, k.n, c);
    EXPECT_FLOAT_EQ(p.x, k.x) << k.j << "/" << k.n;
    EXPECT_FLOAT_EQ(p.y, k.y) << k.j << "/" << k.n;
  }
}

TEST(LotteryCards, PetsAreDealtOnEvenBitsWhileMoreThanOneIsLeftAndAfterTheLastItem) {
  const struct {
    bool even;
    int pets, petsDealt, items, itemsDealt;
    bool pet;
  } cases[] = {
      {true, 2, 0, 3, 0, true},    // even bit, two pets left
      {false, 2, 0, 3, 0, false},  // odd bit: an item
      {true, 2, 1, 3, 0, false},   // the last pet waits for the items
      {false, 2, 1, 3, 3, true},   // items all dealt: the pet
      {true, 0, 0, 3, 1, false},   // no pets
      {true, 1, 1, 1, 1, false},   // nothing left of either
  };
  for (const auto& k : cases)
    EXPECT_EQ(dealPetCard(k.even, k.pets, k.petsDealt, k.items, k.itemsDealt), k.pet)
        << k.even << k.pets << k.petsDealt << k.items << k.itemsDealt;
}

TEST(LotteryCosts, APaidDrawShortOfBoundDiamondsGoesToTheTopUpAndOfAnythingElseToTheTicket) {
  EXPECT_EQ(paidDrawShortage({11, 90}, 90), Shortage::kNone);
  EXPECT_EQ(paidDrawShortage({11, 90}, 89), Shortage::kDiamonds);
  EXPECT_EQ(paidDrawShortage({8212, 1}, 0), Shortage::kTickets);
  EXPECT_EQ(paidDrawShortage({2, 280}, 10), Shortage::kTickets);
}

}  // namespace
