// The loopback server's bag calls over the default world: a sale pays its
// gold and takes the pieces, all or nothing; kept objects, unheld counts and
// empty lists are refused; a composition takes its gems and gold for one
// next gem, or is refused and changes nothing.
#include "FixtureBag.h"

#include <gtest/gtest.h>

#include "FixtureWorld.h"

namespace {

using namespace DataContract;

std::uint32_t Held(const FixtureWorld& world, std::uint32_t type) {
  for (const auto& item : world.bag.items())
    if (item.typeid_() == type && !item.has_uuid()) return item.count();
  return 0;
}

ItemList Sale(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> items) {
  ItemList list;
  for (const auto& [type, count] : items) {
    ItemInfo* sold = list.add_items();
    sold->set_typeid_(type);
    sold->set_count(count);
  }
  return list;
}

class FixtureBagTest : public ::testing::Test {
protected:
  FixtureBagTest() {
    world.Give(101, 7);
    world.Give(201, 2);
    world.Give(301, 2);
    world.SetHeroValue(Gold, 1500);
  }
  FixtureWorld world;
};

TEST_F(FixtureBagTest, ASalePaysItsGoldAllOrNothing) {
  EXPECT_EQ(SellObject(world, Sale({{301, 1}, {101, 2}})), ERR_OK);
  EXPECT_EQ(Held(world, 301), 1u);
  EXPECT_EQ(Held(world, 101), 5u);
  EXPECT_FLOAT_EQ(world.HeroValue(Gold), 1500 + 3 * kBagSalePrice);

  struct Case {
    const char* name;
    ItemList list;
    ErrorCodes error;
  } refused[] = {
      {"empty list", Sale({}), ERR_ARGUMNET_ERROR},
      {"zero count", Sale({{301, 0}}), ERR_ARGUMNET_ERROR},
      {"kept stone", Sale({{301, 1}, {201, 1}}), ERR_ITEM_CAN_NOT_DELETE},
      {"more than held, over two lines", Sale({{301, 1}, {301, 1}}), ERR_ITEM_NOT_ENOUGH},
      {"not held", Sale({{8301, 1}}), ERR_ITEM_NOT_ENOUGH},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(SellObject(world, c.list), c.error) << c.name;
    EXPECT_EQ(Held(world, 301), 1u) << c.name;
    EXPECT_FLOAT_EQ(world.HeroValue(Gold), 1500 + 3 * kBagSalePrice) << c.name;
  }
}

TEST_F(FixtureBagTest, ACompositionTakesItsGemsAndGoldForOneNextGem) {
  EXPECT_EQ(CompositeDiamond(world, 101), ERR_OK);
  EXPECT_EQ(Held(world, 101), 4u);
  EXPECT_EQ(Held(world, 102), 1u);
  EXPECT_FLOAT_EQ(world.HeroValue(Gold), 500);

  EXPECT_EQ(CompositeDiamond(world, 101), ERR_NOT_ENOUGH_MONEY);
  EXPECT_EQ(CompositeDiamond(world, 102), ERR_ITEM_NOT_ENOUGH);
  EXPECT_EQ(CompositeDiamond(world, 103), ERR_ITEM_CAN_NOT_UPGRADE) << "the last gem of its line";
  EXPECT_EQ(Held(world, 101), 4u);
  EXPECT_EQ(Held(world, 102), 1u);
  EXPECT_FLOAT_EQ(world.HeroValue(Gold), 500);
}

}  // namespace
