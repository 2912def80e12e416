// The bag's rules: what a press of the sale button does in each sale
// state, and which groups the grid shows in which order.
#include "BagRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

constexpr int kRuby = 101;     // needs two of itself and 500 gold
constexpr int kBigRuby = 102;  // the next gem; the last of its line
constexpr int kOpal = 103;     // needs one stone 301
constexpr int kPotion = 8301;  // not a gem
constexpr int kStone = 301;

Row item(int id, int type, int group, int cost, int reqId, int reqCount, int next, int sellWarn = 0) {
  return {{0, std::to_string(id)},       {1, "item " + std::to_string(id)}, {2, std::to_string(type)},
          {6, std::to_string(sellWarn)}, {17, std::to_string(group)},       {20, std::to_string(cost)},
          {21, std::to_string(reqId)},   {22, std::to_string(reqCount)},    {24, std::to_string(next)}};
}

class BagRulesTest : public ::testing::Test {
protected:
  BagRulesTest() {
    w.tables.items = LoadRows<tables::ItemTable>(
        {item(kRuby, 256, 6, 500, kRuby, 2, kBigRuby), item(kBigRuby, 256, 6, 900, kBigRuby, 2, -1),
         item(kOpal, 256, 6, 0, kStone, 1, kBigRuby), item(kPotion, 1, 2, 0, -1, 0, kBigRuby, 1),
         item(kStone, 1, 0, 0, -1, 0, -1)});
    w.heroAttr(DataContract::Gold, 500);
  }
  void hold(int id, uint32_t count) {
    auto* held = w.play.m_bag.add_items();
    held->set_typeid_(static_cast<uint32_t>(id));
    held->set_count(count);
  }
  playtest::PlayWorld w;
};

TEST_F(BagRulesTest, SalePressByStateAndHeldCount) {
  struct Case {
    SaleState state;
    int held;
    SalePress press;
  } cases[] = {
      {kSaleAsk, 3, SalePress::kAsk},
      {kSaleAsking, 3, SalePress::kIgnore},
      {kSaleAtOnce, 3, SalePress::kSell},
      {kSaleAtOnce, 1, SalePress::kSell},
      {kSaleAtOnce, 0, SalePress::kNothingHeld},
      {kSaleAsk, 0, SalePress::kNothingHeld},
      {kSaleAsking, 0, SalePress::kNothingHeld},
  };
  for (const Case& c : cases)
    EXPECT_EQ(salePress(c.state, c.held), c.press) << "state " << c.state << " held " << c.held;
  EXPECT_EQ(initialSaleState(findRow(GameTables::current().items, kPotion)), kSaleAsk) << "warned before selling";
  EXPECT_EQ(initialSaleState(findRow(GameTables::current().items, kRuby)), kSaleAtOnce);
}

TEST_F(BagRulesTest, OnlyGroupsWithHeldItemsHighestFirst) {
  w.global.m_pPacketTable = LoadRows<tables::PacketTable>(
      {{{0, "0"}, {1, "stones"}}, {{0, "1"}, {1, "empty"}}, {{0, "2"}, {1, "potions"}}, {{0, "6"}, {1, "gems"}}});
  hold(kStone, 1);
  hold(kPotion, 0);  // a spent entry shows nothing
  hold(kRuby, 2);
  // Rows for groups 0, 1, 2 and 6: ids run up to the row count - 1, so the
  // gem group past that is not visited.
  EXPECT_EQ(bagGroupsBottomUp(), (std::vector<int>{0}));
  w.global.m_pPacketTable = LoadRows<tables::PacketTable>(
      {{{0, "0"}}, {{0, "1"}}, {{0, "2"}}, {{0, "3"}}, {{0, "4"}}, {{0, "5"}}, {{0, "6"}}});
  hold(kPotion, 4);
  EXPECT_EQ(bagGroupsBottomUp(), (std::vector<int>{6, 2, 0}));
}

// Bag counts change in their own width: never below 0 nor above 2^32 - 1,
// a gain without an entry adds one, a loss without one adds none.
TEST_F(BagRulesTest, BagCountsChangeWithinTheirUnsignedWidth) {
  constexpr int kFresh = 9001;
  const struct {
    int id;
    int64_t start;  // -1: no entry
    int64_t delta;
    int64_t after;
  } cases[] = {{kFresh, -1, 3, 3},
               {kFresh, -1, -3, 0},
               {kFresh, 2, -3, 0},
               {kFresh, 4294967295, 1, 4294967295},
               {kFresh, 4294967294, 5, 4294967295},
               {kFresh, 4294967295, -2, 4294967293},
               {kFresh, 2147483647, 1, 2147483648}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
    w.play.m_bag.Clear();
    if (c.start >= 0) {
      auto* entry = w.play.m_bag.add_items();
      entry->set_typeid_(static_cast<uint32_t>(c.id));
      entry->set_count(static_cast<uint32_t>(c.start));
    }
    EXPECT_EQ(bagHeld(c.id), c.start < 0 ? 0 : c.start);
    EXPECT_EQ(addToBag(c.id, c.delta), c.after);
    EXPECT_EQ(bagHeld(c.id), c.after);
    EXPECT_EQ(w.play.m_bag.items_size(), c.start < 0 && c.delta <= 0 ? 0 : 1);
  }
}

TEST(BagGridTest, ColumnsAndRows) {
  EXPECT_EQ(bagColumns(1084), 8);
  EXPECT_EQ(bagColumns(129), 1) << "at least one column";
  EXPECT_EQ(bagRows(0, 8), 0);
  EXPECT_EQ(bagRows(8, 8), 1);
  EXPECT_EQ(bagRows(9, 8), 2);
}

}  // namespace
