// The loopback server's slot machine over the default world: the first
// pull is free and opens the turn; kept reels stay, the others take the
// next symbols; re-pulls past the free one and locks cost diamonds, bound
// ones first; the prize pays and closes the turn; the day's limit, a fourth
// lock and a prize without a turn are refused and change nothing.
#include "FixtureSlotMachine.h"

#include <gtest/gtest.h>

#include "FixtureItem.h"
#include "FixtureWorld.h"

namespace {

using namespace DataContract;

CShakeCoinMsg Pull(std::initializer_list<std::int32_t> values) {
  CShakeCoinMsg pull;
  std::int32_t reel = 0;
  for (std::int32_t v : values) {
    KeyValue* e = pull.add_shakedata();
    e->set_id(reel++);
    e->set_value(v);
  }
  return pull;
}

std::vector<std::int32_t> Shown(const SShakeCoinMsg& reply) {
  std::vector<std::int32_t> values;
  for (const KeyValue& e : reply.shakedata()) values.push_back(e.value());
  return values;
}

class FixtureSlotMachineTest : public ::testing::Test {
protected:
  FixtureSlotMachineTest() {
    world.SetHeroValue(Diamond, 30);
    world.SetHeroValue(BindedDiamond, 8);
    world.SetHeroValue(Gold, 0);
  }
  FixtureWorld world;
};

TEST_F(FixtureSlotMachineTest, PullsLocksAndThePrize) {
  EXPECT_EQ(ShakeData(world).status().isrecive(), 1) << "no turn open";
  SShakeCoinMsg first = ShakeCoin(world, Pull({-1, -1, -1, -1}));
  ASSERT_EQ(first.error(), ERR_OK);
  EXPECT_EQ(Shown(first), (std::vector<std::int32_t>{2, 2, 0, 1}));
  EXPECT_FLOAT_EQ(world.HeroValue(Diamond) + world.HeroValue(BindedDiamond), 38) << "the first pull is free";
  const CShakeDataMsg open = ShakeData(world);
  EXPECT_EQ(open.status().isrecive(), 0);
  ASSERT_EQ(open.status().resultstatus_size(), 4);
  EXPECT_EQ(open.status().resultstatus(3).count(), 1u);

  // The free re-pull with two locks: 10 diamonds, the 8 bound ones first.
  SShakeCoinMsg second = ShakeCoin(world, Pull({2, 2, -1, -1}));
  ASSERT_EQ(second.error(), ERR_OK);
  EXPECT_EQ(Shown(second), (std::vector<std::int32_t>{2, 2, 2, 5}));
  EXPECT_FLOAT_EQ(world.HeroValue(BindedDiamond), 0);
  EXPECT_FLOAT_EQ(world.HeroValue(Diamond), 28);
  EXPECT_EQ(ShakeData(world).pullnum(), 1);
  EXPECT_EQ(ShakeCoin(world, Pull({2, 2, 2, 5})).error(), ERR_ARGUMNET_ERROR) << "a fourth lock";
  // The free re-pull used: 10 more and 5 a lock.
  world.SetHeroValue(Diamond, 14);
  EXPECT_EQ(ShakeCoin(world, Pull({2, -1, -1, -1})).error(), ERR_NOT_ENOUGH_DIAMOND);
  EXPECT_FLOAT_EQ(world.HeroValue(Diamond), 14);

  const ItemRecievedMsg prize = ShakeAward(world);
  ASSERT_EQ(prize.error(), 0);
  ASSERT_EQ(prize.items_size(), 1);
  EXPECT_EQ(prize.items(0).count(), (3 + 3 + 3 + 6) * kSlotGoldPerSymbol);
  EXPECT_FLOAT_EQ(world.HeroValue(Gold), 1500);
  EXPECT_EQ(ShakeData(world).drawnum(), 1);
  EXPECT_EQ(ShakeAward(world).error(), ERR_ARGUMNET_ERROR) << "no turn open";
}

TEST_F(FixtureSlotMachineTest, TheDaysLimitRefusesANewTurn) {
  world.items.slotMachine.drawNum = world.items.slotMachine.prizesPerDay;
  EXPECT_EQ(ShakeCoin(world, Pull({-1, -1, -1, -1})).error(), ERR_CAN_DO_IT_TODAY);
  EXPECT_FALSE(world.items.slotMachine.turnOpen);
  EXPECT_EQ(ShakeCoin(world, Pull({-1, -1, -1, 9})).error(), ERR_CAN_DO_IT_TODAY);
  world.items.slotMachine.drawNum = 0;
  CShakeCoinMsg outside = Pull({-1, -1, -1, -1});
  outside.mutable_shakedata(0)->set_id(4);
  EXPECT_EQ(ShakeCoin(world, outside).error(), ERR_ARGUMNET_ERROR);
}

TEST_F(FixtureSlotMachineTest, HeldCountsOfCurrenciesAndBagItems) {
  world.Give(301, 4);
  EXPECT_EQ(ObjectCount(world, 2), 30);
  EXPECT_EQ(ObjectCount(world, 5), 8);
  EXPECT_EQ(ObjectCount(world, 301), 4);
  EXPECT_EQ(ObjectCount(world, 9999), 0);
}

}  // namespace
