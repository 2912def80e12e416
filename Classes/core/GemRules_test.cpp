// When a gem can be composed: its row, type and next gem, the item the
// composition needs and the gold it costs.
#include "GemRules.h"

#include <gtest/gtest.h>

#include <string>

#include "PlayTestSupport.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

constexpr int kRuby = 101;     // needs two of itself and 500 gold
constexpr int kBigRuby = 102;  // the next gem; the last of its line
constexpr int kOpal = 103;     // needs one stone 301
constexpr int kPotion = 8301;  // not a gem
constexpr int kStone = 301;

Row item(int id, int type, int cost, int reqId, int reqCount, int next) {
  return {{0, std::to_string(id)},  {1, "item " + std::to_string(id)}, {2, std::to_string(type)},
          {20, std::to_string(cost)}, {21, std::to_string(reqId)},     {22, std::to_string(reqCount)},
          {24, std::to_string(next)}};
}

class GemRulesTest : public ::testing::Test {
protected:
  GemRulesTest() {
    w.tables.items = LoadRows<tables::ItemTable>(
        {item(kRuby, tables::kItemTypeGem, 500, kRuby, 2, kBigRuby),
         item(kBigRuby, tables::kItemTypeGem, 900, kBigRuby, 2, kNoNextGem),
         item(kOpal, tables::kItemTypeGem, 0, kStone, 1, kBigRuby), item(kPotion, 1, 0, kNoRequiredItem, 0, kBigRuby),
         item(kStone, 1, 0, kNoRequiredItem, 0, kNoNextGem)});
    w.heroAttr(DataContract::Gold, 500);
  }
  void hold(int id, uint32_t count) {
    auto* held = w.play.m_bag.add_items();
    held->set_typeid_(static_cast<uint32_t>(id));
    held->set_count(count);
  }
  playtest::PlayWorld w;
};

TEST_F(GemRulesTest, GemCanComposeNeedsItsRowTypeNextGemItemsAndGold) {
  hold(kRuby, 2);
  hold(kBigRuby, 5);
  EXPECT_TRUE(gemCanCompose(kRuby));
  EXPECT_FALSE(gemCanCompose(kBigRuby)) << "the last gem of its line";
  EXPECT_FALSE(gemCanCompose(kPotion)) << "not of the gem type, though it names a next id";
  EXPECT_FALSE(gemCanCompose(999)) << "no item row";
  EXPECT_FALSE(gemCanCompose(kOpal)) << "the stone it needs is not held";
  hold(kStone, 1);
  EXPECT_TRUE(gemCanCompose(kOpal));

  w.play.setuseInfoAttribute(DataContract::Gold, 499);
  EXPECT_FALSE(gemCanCompose(kRuby)) << "one gold short";
  w.play.setuseInfoAttribute(DataContract::Gold, 500);
  w.play.m_bag.mutable_items(0)->set_count(1);
  EXPECT_FALSE(gemCanCompose(kRuby)) << "one gem short";
}

}  // namespace
