// The top-up's rules: the channel list, the bonus badge with its guarded
// first-charge bit, the price shown and paid, the VIP bar, and what the
// server's serial and completion texts must look like to be used.
#include "TopUpRules.h"

#include <gtest/gtest.h>

#include "ShopTables.h"

namespace {

// The cases cover an empty list, the code alone, last, and before a trailing separator, and longer
// codes that merely contain it, which must not match.
TEST(TopUpRules, OnlyThisChannelsCodeHidesTheLastProducts) {
  const struct {
    const char* codes;
    bool hides;
  } cases[] = {{"", false},      {"sorvi", true},          {"uc;sorvi", true}, {"sorvi;", true},
               {"uc;mi", false}, {"sorvi2;xsorvi", false}, {";;", false}};
  for (const auto& c : cases) EXPECT_EQ(topup::hidesLastProducts(c.codes), c.hides) << c.codes;
}

// Each row pairs a product with a used set, so the cases show both which bit counts and what is
// offered once that bit is set. Ids 31, 32 and -1 sit at and beyond the edges of the 32-bit set.
TEST(TopUpRules, TheBadgeFollowsTheProductsOwnFirstChargeBit) {
  auto row = [](int id, int dest, int ratio, int extra) {
    tables::DefrayalTableRecord r;
    r.Id = id;
    r.DestMoney = dest;
    r.FirstChargeRatio = ratio;
    r.ExDestMoney = extra;
    return r;
  };
  using topup::Badge;
  const struct {
    tables::DefrayalTableRecord row;
    uint32_t used;
    Badge badge;
    int amount;
  } cases[] = {
      {row(1, 60, 2, 0), 0, Badge::kFirstCharge, 120},
      {row(1, 60, 2, 0), 1u << 0, Badge::kFirstCharge, 120},  // bit 0 is another product's
      {row(1, 60, 2, 6), 1u << 1, Badge::kExtra, 6},          // its own bit: used
      {row(1, 60, 2, 0), 1u << 1, Badge::kNone, 0},
      {row(3, 980, 0, 120), 0, Badge::kExtra, 120},
      {row(2, 0, 2, 30), 0, Badge::kNone, 0},  // nothing sold: no first-charge badge
      {row(31, 10, 3, 0), 0x7fffffffu, Badge::kFirstCharge, 30},
      {row(31, 10, 3, 0), 0x80000000u, Badge::kNone, 0},
      {row(32, 10, 3, 5), 0, Badge::kExtra, 5},  // no bit of its own: no first charge
      {row(-1, 10, 3, 5), 0, Badge::kExtra, 5},
      {row(1, 2000000000, 2, 7), 0, Badge::kNone, 0},  // a bonus beyond an int
  };
  for (const auto& c : cases) {
    // Both checks below share this trace, so a failure names the product and the set it came from.
    SCOPED_TRACE(::testing::Message() << "id " << c.row.Id << " used " << c.used);
    const topup::BadgeLook look = topup::badgeFor(c.row, c.used);
    EXPECT_EQ(look.badge, c.badge);
    EXPECT_EQ(look.amount, c.amount);
  }
}

// Shown text and paid amount stand side by side in one table, so a change to the rounding of
// either one breaks a case. Prices such as 0.29f and 19.99f are stored slightly below their
// decimal value and would lose a hundredth if cut off.
TEST(TopUpRules, ThePriceShownIsThePriceCharged) {
  const struct {
    float price;
    const char* shown;
    int paid;
  } cases[] = {{6.5f, "6.50", 650},     {6.0f, "6", 600},     {0.29f, "0.29", 29},
               {19.99f, "19.99", 1999}, {1.05f, "1.05", 105}, {0.0f, "0", 0},
               {-3.0f, "0", 0},         {3e9f, "0", 0},       {328.0f, "328", 32800}};
  for (const auto& c : cases) {
    EXPECT_EQ(topup::priceFigure(c.price), c.shown) << c.price;
    // The zero, negative and too large prices must all pay 0, matching the "0" shown for them.
    EXPECT_EQ(topup::paymentAmount(c.price), c.paid) << c.price;
  }
  // The figure stands where the price text's one integer conversion is; any
  // other text shows as it stands with the figure after it.
  const struct {
    // The non-ASCII prefix must pass through unchanged. Its expected text is split into two
    // literals because a hex escape would otherwise take in the digit 6 that follows.
    const char* format;
    const char* shown;
  } texts[] = {{"%d yuan", "6.50 yuan"},
               {"\xef\xbf\xa5%d",
                "\xef\xbf\xa5"
                "6.50"},
               {"%5d!", "6.50!"},
               {"%ld%%", "6.50%"},
               {"price", "price 6.50"},
               {"%d or %d", "%d or %d 6.50"},
               {"%s yuan", "6.50 yuan"},
               {"at %", "at % 6.50"}};
  for (const auto& t : texts) EXPECT_EQ(topup::shownPrice(t.format, 6.5f), t.shown) << t.format;
  // A whole price loses its decimals in the full text too.
  EXPECT_EQ(topup::shownPrice("%d yuan", 30.0f), "30 yuan");
}

TEST(TopUpRules, TheVipBarIsFullAtTheTopLevelAndGuardsAMissingNextLevel) {
  // 150 of the 600 needed is a quarter of the bar.
  topup::VipProgress p = topup::vipProgress(2, 150, 12, 600);
  EXPECT_FLOAT_EQ(p.percent, 25);
  EXPECT_FALSE(p.top);
  // The threshold of 0 must not matter here, because the top level is decided first.
  p = topup::vipProgress(12, 99999, 12, 0);
  EXPECT_FLOAT_EQ(p.percent, 100);
  EXPECT_TRUE(p.top);
  // Without a threshold the bar is full to avoid a division by zero, but the player is not
  // reported as being at the top.
  p = topup::vipProgress(5, 10, 12, 0);
  EXPECT_FLOAT_EQ(p.percent, 100);
  EXPECT_FALSE(p.top);
}

TEST(TopUpRules, OnlyAShortPrintableSerialCrossesToTheChannel) {
  EXPECT_TRUE(topup::validSerial("SV1"));
  // Exactly the maximum length is still accepted; one more byte, tested below, is not.
  EXPECT_TRUE(topup::validSerial(std::string(topup::kMaxSerialLength, 'a')));
  EXPECT_TRUE(topup::validSerial("order 7-a/b"));
  EXPECT_FALSE(topup::validSerial(""));
  EXPECT_FALSE(topup::validSerial(std::string(topup::kMaxSerialLength + 1, 'a')));
  // The explicit length of 4 keeps the NUL inside the string; without it the text would end at
  // "SV" and be valid. The literal is split so that the 1 does not become part of the octal
  // escape.
  EXPECT_FALSE(
      topup::validSerial(std::string("SV\0"
                                     "1",
                                     4)));
  // A newline is below the space character, so a trailing one is enough to refuse the serial.
  EXPECT_FALSE(topup::validSerial("SV1\n"));
  EXPECT_FALSE(topup::validSerial("SV\xe4\xb8\x80"));
}

TEST(TopUpRules, ACompletionNeedsACommaAfterItsFirstCharacter) {
  EXPECT_EQ(topup::parseCompletion("120,30"), std::make_pair(120, 30));
  EXPECT_EQ(topup::parseCompletion("7,"), std::make_pair(7, 0));
  // Text without digits before the comma still counts as a completion, with 0 as its number.
  EXPECT_EQ(topup::parseCompletion("x,9"), std::make_pair(0, 9));
  // Both numbers lie outside int, one on each side, and are held at its limits.
  EXPECT_EQ(topup::parseCompletion("99999999999,-99999999999"),
            std::make_pair(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
  EXPECT_FALSE(topup::parseCompletion("12030"));
  EXPECT_FALSE(topup::parseCompletion(",30"));
  EXPECT_FALSE(topup::parseCompletion(""));
}

}  // namespace
