// The loopback server's item calls over the default world: gems into and
// out of sockets with the wearer's copy following, enhancement once and
// automatically as far as the gold goes, evolution with what it takes, the
// in-place purchases with their daily limits, and the refusal codes, which
// change nothing.
#include "FixtureItem.h"

#include <gtest/gtest.h>

#include "FixtureWorld.h"

namespace {

using namespace DataContract;

// The hero's copy of this piece is equip(0) and the owned one is equipment[0]; the tests read
// both.
constexpr std::uint64_t kSword = FixtureWorld::kFirstEquipId;  // 20001, worn by the hero
constexpr std::int32_t kGem = 101;

// Gives -1 for an attribute the hero lacks, so a missing entry cannot pass for an empty purse.
float Hero(const FixtureWorld& world, AttributeCodes code) {
  for (const auto& a : world.user.heroinfo().attributes())
    if (a.key() == code) return a.value();
  return -1;
}

// Changes only an entry that is already there; a missing attribute is not added, and Hero would go
// on reading -1.
void SetHero(FixtureWorld& world, AttributeCodes code, float value) {
  for (auto& a : *world.user.mutable_heroinfo()->mutable_attributes())
    if (a.key() == code) a.set_value(value);
}

// Reads the first stack of the type without a uuid. A stack emptied to zero and no stack at all
// both read 0.
std::uint32_t Held(const FixtureWorld& world, std::uint32_t type) {
  for (const auto& item : world.bag.items())
    if (item.typeid_() == type && !item.has_uuid()) return item.count();
  return 0;
}

class FixtureItemTest : public ::testing::Test {
protected:
  // The two zero entries give the owned sword sockets 0 and 1. The worn copy is not touched here,
  // so the first test also shows a stud bringing it up to date.
  FixtureItemTest() {
    world.equipment[0].add_diamonds(0);
    world.equipment[0].add_diamonds(0);
    world.Give(kGem, 2);
    // The evolution test reaches this stack as the bag's last entry, so it has to be given after
    // the gems.
    world.Give(201, 2);
  }
  FixtureWorld world;
};

TEST_F(FixtureItemTest, AGemGoesIntoAnEmptySocketAndBackIntoTheBag) {
  EXPECT_EQ(StudDiamond(world, kSword, kGem, 1), ERR_OK);
  EXPECT_EQ(world.equipment[0].diamonds(1), 101u);
  EXPECT_EQ(world.user.heroinfo().equip(0).diamonds(1), 101u);  // the worn copy
  EXPECT_EQ(Held(world, kGem), 1u);

  // Each row is a call that must fail: an unknown piece, a slot past the two sockets, a full
  // socket, an empty one to take from, and a gem the bag does not hold. An object of -1 asks for
  // the gem to be taken out.
  struct Case {
    std::uint64_t piece;
    std::int32_t object;
    std::uint32_t slot;
    ErrorCodes error;
  } refused[] = {
      {9999, kGem, 0, ERR_ITEM_DO_NOT_EXIST}, {kSword, kGem, 2, ERR_ARGUMNET_ERROR},
      {kSword, kGem, 1, ERR_ARGUMNET_ERROR},  // full
      {kSword, -1, 0, ERR_ARGUMNET_ERROR},    // nothing to take out
      {kSword, 103, 0, ERR_ITEM_NOT_ENOUGH},
  };
  // The sockets and the bag are read again after every row, so a refusal that still did half its
  // work shows at the row that caused it.
  for (const Case& c : refused) {
    EXPECT_EQ(StudDiamond(world, c.piece, c.object, c.slot), c.error) << c.object << " " << c.slot;
    EXPECT_EQ(world.equipment[0].diamonds(0), 0u);
    EXPECT_EQ(world.equipment[0].diamonds(1), 101u);
    EXPECT_EQ(Held(world, kGem), 1u);
  }

  EXPECT_EQ(StudDiamond(world, kSword, -1, 1), ERR_OK);
  EXPECT_EQ(world.equipment[0].diamonds(1), kEmptySocket);
  EXPECT_EQ(world.user.heroinfo().equip(0).diamonds(1), kEmptySocket);
  EXPECT_EQ(Held(world, kGem), 2u);
}

// The price grows with the level, 200, then 400, then 600. The reply holds one entry for each
// level gained, so its size tells how far a run got.
TEST_F(FixtureItemTest, EnhancementChargesEachLevelAndAnAutomaticRunStopsWhereTheGoldDoes) {
  SetHero(world, Gold, 1000);
  EquipmentInfoMsg once = UpgradeEquip(world, kSword, false);
  ASSERT_EQ(once.error(), ERR_OK);
  ASSERT_EQ(once.equips_size(), 1);
  EXPECT_EQ(once.equips(0).level(), 2u);
  EXPECT_EQ(Hero(world, Gold), 800);  // level 1 costs 200

  // From 800 gold the step to level 3 takes 400, and the 400 left cannot pay 600. The run still
  // counts as a success because it gained a level.
  EquipmentInfoMsg run = UpgradeEquip(world, kSword, true);  // 400, then 600 is short
  ASSERT_EQ(run.error(), ERR_OK);
  ASSERT_EQ(run.equips_size(), 1);
  EXPECT_EQ(run.equips(0).level(), 3u);
  EXPECT_EQ(Hero(world, Gold), 400);
  EXPECT_EQ(world.user.heroinfo().equip(0).level(), 3u);

  // The same 400 against 600, but now not even the first step can be paid, so the call is refused.
  EXPECT_EQ(UpgradeEquip(world, kSword, true).error(), ERR_NOT_ENOUGH_MONEY);
  SetHero(world, Gold, 1000000);
  // With gold to spare the step limit ends the run: five steps from level 3 reach level 8, which
  // is the last entry.
  EquipmentInfoMsg five = UpgradeEquip(world, kSword, true);
  EXPECT_EQ(five.equips_size(), static_cast<int>(kAutoEnhanceSteps));
  EXPECT_EQ(five.equips(4).level(), 8u);

  world.equipment[0].set_level(24);  // twice the hero's level 12
  EXPECT_EQ(UpgradeEquip(world, kSword, false).error(), ERR_NOT_ENOUGH_LEVEL);
  EXPECT_EQ(UpgradeEquip(world, 9999, false).error(), ERR_ITEM_DO_NOT_EXIST);
}

TEST_F(FixtureItemTest, EvolutionTakesGoldAndMaterialsAndKeepsLevelAndGems) {
  world.equipment[0].set_level(5);
  // The gem is set on the piece directly, so the bag keeps its own gems.
  world.equipment[0].set_diamonds(0, kGem);
  EXPECT_EQ(EvolveEquip(world, kSword).error(), ERR_NOT_ENOUGH_MONEY);
  SetHero(world, Gold, 2500);
  // Leaves gold enough and the material short, so the refusal can only come from the material.
  world.bag.mutable_items(world.bag.items_size() - 1)->set_count(1);  // one stone of two
  EXPECT_EQ(EvolveEquip(world, kSword).error(), ERR_ITEM_NOT_ENOUGH);
  world.Give(201, 1);
  EquipmentInfoMsg evolved = EvolveEquip(world, kSword);
  ASSERT_EQ(evolved.error(), ERR_OK);
  ASSERT_EQ(evolved.equips_size(), 1);
  EXPECT_EQ(evolved.equips(0).typeid_(), 20002u);
  EXPECT_EQ(evolved.equips(0).level(), 5u);
  EXPECT_EQ(evolved.equips(0).diamonds(0), 101u);
  EXPECT_EQ(world.user.heroinfo().equip(0).typeid_(), 20002u);
  // The step takes 2000 of the 2500 gold. The refused call before it took nothing, or this one
  // could not have been paid.
  EXPECT_EQ(Hero(world, Gold), 500);
  EXPECT_EQ(Held(world, 201), 0u);
  EXPECT_EQ(EvolveEquip(world, kSword).error(), ERR_ARGUMNET_ERROR);  // the last form
}

TEST_F(FixtureItemTest, PurchasesInPlaceStopAtTheirDailyLimits) {
  // Arena challenges: 20 then 40 diamonds, bound ones first (20 bound, 30 free).
  EXPECT_EQ(PurchaseInfo(world, 2).count(), 0u);
  // The first purchase costs 20 and uses up the bound diamonds, leaving the 30 free ones for the
  // next price of 40.
  EXPECT_EQ(BuyPvPPoints(world), ERR_OK);
  EXPECT_EQ(Hero(world, BindedDiamond), 0);
  EXPECT_EQ(world.userAttributes[34], 10u);
  EXPECT_EQ(PurchaseInfo(world, 2).count(), 1u);
  EXPECT_EQ(BuyPvPPoints(world), ERR_NOT_ENOUGH_DIAMOND);  // 30 of 40
  EXPECT_EQ(Hero(world, Diamond), 30);
  // Now the 40 can be paid, and the call after it meets the limit of two a day.
  SetHero(world, Diamond, 100);
  EXPECT_EQ(BuyPvPPoints(world), ERR_OK);
  EXPECT_EQ(BuyPvPPoints(world), ERR_CAN_NOT_BUY_PVP_TODAY);
  // The second paid purchase moves this from 10 to 15; the two refused calls add nothing.
  EXPECT_EQ(world.userAttributes[34], 15u);

  // A limit of one lets the second call reach it.
  world.items.actionPointBuysPerDay = 1;
  EXPECT_EQ(BuyActionPointsToday(world).error(), ERR_OK);
  EXPECT_EQ(BuyActionPointsToday(world).error(), ERR_CAN_NOT_BUY_AP_TODAY);
  EXPECT_EQ(PurchaseInfo(world, 1).count(), 1u);

  SetHero(world, BindedDiamond, 15);
  EXPECT_EQ(BuyStageRun(world, FixtureWorld::kDungeonId, 999), ERR_STAGE_ID_NOT_EXIST);
  EXPECT_EQ(BuyStageRun(world, FixtureWorld::kDungeonId, FixtureWorld::kWonStage), ERR_OK);
  // The run costs 10 of the 15 bound diamonds, so the unknown stage before it was refused without
  // a charge.
  EXPECT_EQ(Hero(world, BindedDiamond), 5);
  EXPECT_EQ(BuyStageRun(world, FixtureWorld::kDungeonId, FixtureWorld::kWonStage), ERR_CAN_DO_IT_TODAY);
}

TEST_F(FixtureItemTest, APotionGivesActionPointsWhileOneIsHeld) {
  EXPECT_EQ(UseObjectByTypeId(world, world.items.potionId).error(), ERR_ITEM_NOT_ENOUGH);
  // The fixture gave two of 201, so this refusal is about the type, which is not one to be used,
  // and not about the count.
  EXPECT_EQ(UseObjectByTypeId(world, 201).error(), ERR_ITEM_DO_NOT_EXIST);
  world.Give(static_cast<std::int32_t>(world.items.potionId), 1);
  const float before = Hero(world, ActionPoints);
  ItemRecievedMsg used = UseObjectByTypeId(world, world.items.potionId);
  ASSERT_EQ(used.error(), ERR_OK);
  ASSERT_EQ(used.items_size(), 1);
  EXPECT_EQ(used.items(0).objectid(), 6);
  EXPECT_EQ(Hero(world, ActionPoints), before + 60);
  EXPECT_EQ(Held(world, world.items.potionId), 0u);
}

}  // namespace

namespace {

// The lottery and the exchange shops of the loopback server.
TEST(FixtureLottery, FreeDrawsWaitOutTheirCooldownAndPaidOnesPay) {
  FixtureWorld world;
  world.SetHeroValue(Gold, 20000);
  // The time is handed to each draw, so the cooldown can be tested without waiting.
  const std::int64_t now = 1000;
  const std::uint32_t before = Held(world, 201);
  // Kind 10 is the free form of kind 0 and starts the cooldown kept in entry 0.
  EXPECT_EQ(Draw(world, 10, now).error(), ERR_OK);  // free ticket draw
  EXPECT_EQ(world.items.lottery.freeAt[0], now + world.items.lottery.cooldown[0]);
  EXPECT_EQ(Draw(world, 10, now + 5).error(), ERR_CAN_DO_IT_TODAY);
  EXPECT_EQ(world.HeroValue(Gold), 20000);
  EXPECT_EQ(Draw(world, 0, now + 5).error(), ERR_OK);  // paid: 10000 gold
  EXPECT_EQ(world.HeroValue(Gold), 10000);
  // One from the free draw and one from the paid draw; the refused draw gave nothing.
  EXPECT_EQ(Held(world, 201), before + 2);
  EXPECT_EQ(Draw(world, 1, now).error(), ERR_NOT_ENOUGH_MONEY);
  EXPECT_EQ(Draw(world, 13, now).error(), ERR_ARGUMNET_ERROR);  // no free ten-draw
  world.SetHeroValue(Diamond, 3000);
  world.SetHeroValue(BindedDiamond, 0);
  EXPECT_EQ(Draw(world, 4, now).error(), ERR_ITEM_NOT_ENOUGH);  // no hwao points yet
  const PetListMsg ten = Draw(world, 3, now);
  EXPECT_EQ(ten.items_size(), 10);
  // The ten-draw costs 2500 of the 3000, so the refused kind 4 before it took no diamonds.
  EXPECT_EQ(world.HeroValue(Diamond), 500);
  EXPECT_EQ(Held(world, 14), 100u);  // ten perfect cards
  // The hwao draw spends them.
  EXPECT_EQ(Draw(world, 4, now).error(), ERR_OK);
  EXPECT_EQ(Held(world, 14), 0u);
  // This draw takes all 100 points and 280 of the 500 diamonds.
  EXPECT_EQ(world.HeroValue(Diamond), 220);
}

TEST(FixtureShops, AnExchangeChargesTheDaysNextPriceUpToTheLimitAndARefreshRenewsTheDay) {
  FixtureWorld world;
  // High enough for the first offers; the level is lowered further down to meet an offer's own
  // demand.
  world.user.mutable_heroinfo()->set_level(20);
  world.SetHeroValue(Diamond, 200);
  world.SetHeroValue(BindedDiamond, 0);
  EXPECT_EQ(ExchangeInShop(world, 1, 4).error(), ERR_OK);
  EXPECT_EQ(ExchangeInShop(world, 1, 4).error(), ERR_OK);
  EXPECT_EQ(world.HeroValue(Diamond), 140);  // 20, then 40
  EXPECT_EQ(ExchangeInShop(world, 1, 4).error(), ERR_CAN_DO_IT_TODAY);
  // Only the two paid exchanges are counted, not the refused third.
  EXPECT_EQ(ShopList(world, 4).itemlist(0).dayhasbuynum(), 2u);
  EXPECT_EQ(ExchangeInShop(world, 99, 4).error(), ERR_ITEM_DO_NOT_EXIST);
  world.user.mutable_heroinfo()->set_level(5);
  EXPECT_EQ(ExchangeInShop(world, 3, 4).error(), ERR_NOT_ENOUGH_LEVEL);
  // The mysterious shop: its guide's list is its own, one purchase a list.
  EXPECT_EQ(ShopList(world, 102).itemlist_size(), 3);
  // This offer costs 30 diamonds, which takes the 140 to the 110 read after the free refresh.
  EXPECT_EQ(ExchangeInShop(world, 102, 101).error(), ERR_OK);
  EXPECT_EQ(ExchangeInShop(world, 102, 101).error(), ERR_CAN_DO_IT_TODAY);
  EXPECT_EQ(RefreshShop(world, 101, 0).error(), 0);
  EXPECT_EQ(world.HeroValue(Diamond), 110);  // the free refresh costs nothing
  world.Give(10, 1);
  const std::uint32_t items = Held(world, 10);
  EXPECT_EQ(RefreshShop(world, 101, 1).error(), 0);
  EXPECT_EQ(Held(world, 10), items - 1);  // a refresh item first
  EXPECT_EQ(world.HeroValue(Diamond), 110);
  // The stacks stay in the bag with a count of zero, so the refresh has to go by the count and not
  // by finding an entry.
  for (auto& held : *world.bag.mutable_items())
    if (held.typeid_() == 10) held.set_count(0);
  EXPECT_EQ(RefreshShop(world, 101, 1).error(), 0);
  EXPECT_EQ(world.HeroValue(Diamond), 90);  // none left: 20 diamonds
  // The same offer was refused before the refreshes; a new list opens it again.
  EXPECT_EQ(ExchangeInShop(world, 102, 101).error(), ERR_OK);
  world.SetHeroValue(Diamond, 0);
  // Neither a refresh item nor a diamond is left, bound ones included, so the paid refresh is
  // refused.
  EXPECT_EQ(RefreshShop(world, 101, 1).error(), 1000011);
  EXPECT_EQ(ObjectCount(world, 2), 0);
}

TEST(FixtureShops, TheFragmentExchangeOfTypeZeroTakesEveryCostOfItsOffer) {
  FixtureWorld world;
  world.user.mutable_heroinfo()->set_level(20);
  EXPECT_EQ(ShopList(world, 0).error(), ERR_OK);
  EXPECT_EQ(ExchangeInShop(world, 12, 0).error(), ERR_ITEM_NOT_ENOUGH);  // no fragment yet
  // The offer takes 30 fragments and 10000 gold together, leaving 5 and 2000.
  world.Give(301, 35);
  world.SetHeroValue(Gold, 12000);
  const ItemRecievedMsg pet = ExchangeInShop(world, 12, 0);
  ASSERT_EQ(pet.error(), ERR_OK);
  EXPECT_EQ(pet.items(0).objectid(), 50001);
  EXPECT_EQ(Held(world, 301), 5u);
  EXPECT_EQ(world.HeroValue(Gold), 2000);
  // Neither the 5 fragments nor the 2000 gold would pay again, yet the limit is what the call
  // reports: it is checked before the costs.
  EXPECT_EQ(ExchangeInShop(world, 12, 0).error(), ERR_CAN_DO_IT_TODAY);  // one pet in all
  world.user.mutable_heroinfo()->set_level(5);
  EXPECT_EQ(ExchangeInShop(world, 21, 0).error(), ERR_NOT_ENOUGH_LEVEL);
}

}  // namespace
