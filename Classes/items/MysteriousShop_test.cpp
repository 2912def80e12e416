// The mysterious shop against the loopback server: the list's countdown
// reads in hours of the day and ticks on the engine's clock; a list with no
// time left waits five seconds and then asks for a free refresh, which
// costs nothing; a paid refresh uses a refresh item while one is held and
// otherwise the fallback diamonds, read back from the server; an offer is
// bought once per list.
#include "MysteriousShop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "ShopCellTestSupport.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

Row offerRow(int id, int object, int costObject, const std::string& price) {
  Row row{{0, std::to_string(id)}, {1, "goods"}, {3, std::to_string(object)}, {4, "1"}, {10, "1"}};
  for (int s = 0; s < 5; ++s) {
    row[12 + 3 * s] = s == 0 ? std::to_string(costObject) : "-1";
    row[13 + 3 * s] = s == 0 ? price : "0";
  }
  row[27] = "1";
  row[28] = "-1";
  row[29] = "0";
  return row;
}

class MysteriousShopTest : public ::testing::Test {
protected:
  MysteriousShopTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.tables.exchanges = LoadRows<tables::ExchangeTable>(
        {offerRow(101, 10, 1, "8000"), offerRow(102, 201, 2, "30"), offerRow(103, 301, 2, "50")});
    w.tables.items = LoadRows<tables::ItemTable>({{{0, "10"}, {1, "rune"}}});
    w.global.m_pShopTable = LoadRows<tables::ShopTable>({{{0, "101"}, {5, "10;1"}, {6, "2;20"}}});
    w.dictionary = {{7077, "%d:%02d:%02d"}, {2241, "%s x%d"}};
    FixtureWorld& world = w.server.GetFixture();
    world.SetHeroValue(DataContract::Diamond, 100);
    world.SetHeroValue(DataContract::BindedDiamond, 0);
    world.SetHeroValue(DataContract::Gold, 10000);
    w.play.initUseInfo(world.user);
    HintBox::destroySelf();
  }
  ~MysteriousShopTest() override {
    w.global.network().ClearTimedEvent("SteriousEvent");
    HintBox::destroySelf();
  }
  MysteriousShop* open() {
    MysteriousShop* shop = MysteriousShop::create();
    w.scene->addChild(shop);
    EXPECT_TRUE(w.settled());
    return shop;
  }
  std::string countdown(MysteriousShop* shop) {
    auto* label = shop->layout()->findControl<engine::LabelTTF>("timeCountDownLabel");
    return label && label->isVisible() ? label->getString() : std::string("<hidden>");
  }
  // A finger on the refresh button.
  void refresh(MysteriousShop* shop) {
    const engine::Rect box = screenBox(shop->layout()->findControl("refreshItem"));
    w.driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(w.settled());
  }
  void tapExchange(MysteriousShop* shop, unsigned idx) {
    engine::TableViewCell* cell = shop->grid()->cellAtIndex(idx);
    auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
    const engine::Rect box = screenBox(node->findControl("exchangeItem"));
    w.driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(w.settled());
  }
  const FixtureShops& shops() { return w.server.GetFixture().items.shops; }

  PlayServer w;
};

// Its own bar: hearts and soul dust with the level, diamonds and settings,
// without the action points, gold and achievement points.
TEST_F(MysteriousShopTest, TheStatusBarShowsHeartsAndSoulDust) {
  navtest::StandInScreens stands;
  open();
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  for (StatusItem on : {StatusItem::Heart, StatusItem::Item9022})
    EXPECT_TRUE(bar->statusItems.shown(on, false)) << static_cast<int>(on);
  for (StatusItem off : {StatusItem::Ap, StatusItem::Gold, StatusItem::AchPoint})
    EXPECT_FALSE(bar->statusItems.shown(off, true)) << static_cast<int>(off);
  for (StatusItem kept : {StatusItem::Level, StatusItem::AllDiamond, StatusItem::Setting})
    EXPECT_TRUE(bar->statusItems.shown(kept, true)) << static_cast<int>(kept);
}

// Two offers a row, each cell's name and prices inside its own frame and
// apart from its icon and button, a long name and two prices too, and still
// so when a cell is drawn again after a purchase.
TEST_F(MysteriousShopTest, TheShopsCellsLieApartAndEveryTextCanBeRead) {
  Row twoPrices = offerRow(103, 301, 2, "1250");
  twoPrices[1] = "a bundle of five polished moonstones";
  twoPrices[15] = "10";
  twoPrices[16] = "36";
  w.tables.exchanges =
      LoadRows<tables::ExchangeTable>({offerRow(101, 10, 1, "8000"), offerRow(102, 201, 2, "30"), twoPrices});
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "10"}, {1, "rune"}}, {{0, "201"}, {1, "moonstone dust"}}});
  MysteriousShop* shop = open();
  ASSERT_EQ(shop->offers().size(), 3u);
  EXPECT_EQ(shoptest::offerCellFaults(shop->grid(), 3, 100), std::vector<std::string>{});
  shop->grid()->updateCellAtIndex(1);
  shop->grid()->updateCellAtIndex(1);
  EXPECT_EQ(shoptest::offerCellFaults(shop->grid(), 3, 100), std::vector<std::string>{});
}

TEST_F(MysteriousShopTest, TheCountdownReadsInHoursOfTheDayAndTicksEachSecond) {
  w.server.GetFixture().items.shops.mysteryRestTime = 25 * 3600 + 61;
  MysteriousShop* shop = open();
  ASSERT_EQ(shop->offers().size(), 3u);
  EXPECT_EQ(countdown(shop), "1:01:01");
  w.driver.runFor(2.05f);
  EXPECT_EQ(countdown(shop), "1:00:59");
  EXPECT_EQ(shop->refreshKind(), MysteriousShop::kPaidRefresh);
}

// The list's time arms the game's shared renewal timer, which lights the
// shop's cue when it runs out, shop or not; a list without time arms none.
TEST_F(MysteriousShopTest, TheListsTimeArmsTheSharedTimerThatLightsTheShopsCue) {
  coretest::CueCounts cues;
  int64_t now = w.network.Now();
  w.network.SetClock([&] { return now; });
  constexpr int64_t kSecond = 1000000000;
  w.server.GetFixture().items.shops.mysteryRestTime = 0;
  MysteriousShop* shop = open();
  now += 10 * kSecond;
  w.network.Run();
  EXPECT_EQ(cues.counts.count(525), 0u) << "no timer for a list without time";

  shop->removeFromParent();
  w.server.GetFixture().items.shops.mysteryRestTime = 100;
  open()->removeFromParent();
  now += 99 * kSecond;
  w.network.Run();
  EXPECT_EQ(cues.counts.count(525), 0u);
  now += 2 * kSecond;
  w.network.Run();
  EXPECT_EQ(cues.counts[525], 1) << "the shop went; its timer stays";
  w.network.SetClock({});
}

// The list reply, its whole effect: taken, the offers are the server's and
// the shop's pending cues are cleared; refused, a hint, no offers, and the
// cues stay.
TEST_F(MysteriousShopTest, TheListReplyInAndItsEffectsOut) {
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    bool taken;
  } cases[] = {{"taken", DataContract::ERR_OK, true}, {"refused", DataContract::ERR_ARGUMNET_ERROR, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.taken)
      w.server.GamePeer(0)->Answer("ExchangeList", [&c] {
        DataContract::ExchangeItemListMsg reply;
        reply.set_error(c.error);
        return reply;
      });
    coretest::CueCounts cues;
    cues.PushCue(false, 525, 1, -1, true);
    HintBox::destroySelf();
    MysteriousShop* shop = open();
    EXPECT_EQ(shop->offers().empty(), !c.taken);
    EXPECT_EQ(cues.counts.count(525), c.taken ? 0u : 1u);
    EXPECT_EQ(HintBox::current() != nullptr, !c.taken);
    shop->removeFromParent();
  }
}

TEST_F(MysteriousShopTest, AListWithNoTimeLeftWaitsFiveSecondsThenRefreshesForFree) {
  w.server.GetFixture().items.shops.mysteryRestTime = 0;
  setItemCount(10, 2);
  MysteriousShop* shop = open();
  EXPECT_EQ(countdown(shop), "0:00:05");
  w.server.GetFixture().items.shops.mysteryRestTime = 3600;
  w.driver.runFor(6.1f);
  EXPECT_TRUE(w.settled());
  EXPECT_EQ(shops().freeRefreshes, 1u);
  EXPECT_EQ(shops().refreshesToday, 0u);
  // Free: neither the refresh items nor the diamonds move.
  EXPECT_EQ(getItemCount(10), 2);
  EXPECT_EQ(getItemCount(2), 100);
  EXPECT_EQ(countdown(shop), "1:00:00");
  EXPECT_EQ(shop->refreshKind(), MysteriousShop::kPaidRefresh);
}

TEST_F(MysteriousShopTest, APaidRefreshUsesARefreshItemWhileOneIsHeldThenTheDiamondsReadBack) {
  w.server.GetFixture().Give(10, 2);
  setItemCount(10, 2);
  MysteriousShop* shop = open();
  refresh(shop);
  EXPECT_EQ(getItemCount(10), 1);
  EXPECT_EQ(getItemCount(2), 100);
  refresh(shop);
  refresh(shop);  // no item left: 20 diamonds
  EXPECT_EQ(getItemCount(10), 0);
  EXPECT_EQ(shops().refreshesToday, 3u);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Diamond), 80);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Diamond),
            static_cast<int>(w.server.GetFixture().HeroValue(DataContract::Diamond)));
}

TEST_F(MysteriousShopTest, RefreshRefusalsGoToTheirRedirects) {
  w.server.GetFixture().items.shops.refreshesPerDay = 0;
  MysteriousShop* shop = open();
  refresh(shop);
  EXPECT_EQ(shop->refreshKind(), MysteriousShop::kPaidRefresh);
  EXPECT_EQ(shops().refreshesToday, 0u);
}

TEST_F(MysteriousShopTest, AnOfferIsBoughtOncePerList) {
  MysteriousShop* shop = open();
  tapExchange(shop, 1);
  EXPECT_EQ(getItemCount(201), 10);
  EXPECT_EQ(getItemCount(2), 70);
  EXPECT_EQ(static_cast<int>(w.server.GetFixture().HeroValue(DataContract::Diamond)), 70);
  engine::TableViewCell* cell = shop->grid()->cellAtIndex(1);
  auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
  EXPECT_FALSE(node->findControl<engine::MenuItem>("exchangeItem")->isEnabled());
  EXPECT_EQ(shops().exchanges, 1u);
}

// A received count of 2^31 or more (the server's unsigned counter) is a
// gain: the holdings take it clamped to 2^31 - 1 instead of losing it.
TEST_F(MysteriousShopTest, AReceivedCountBeyondTheIntRangeIsHeldClamped) {
  const struct {
    uint32_t received;
    int held;
  } cases[] = {{5, 5}, {2147483648u, 2147483647}, {4294967295u, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.received);
    w.server.GamePeer(0)->Answer("ExchangeItem", [&c] { return shoptest::oneObjectReceived(8100, c.received); });
    setItemCount(8100, 0);
    MysteriousShop* shop = open();
    tapExchange(shop, 1);
    EXPECT_EQ(getItemCount(8100), c.held);
    shop->removeFromParent();
  }
}

TEST_F(MysteriousShopTest, TheShopsGuidePointsAtTheOfferBoughtWithHeartsOrEnds) {
  w.tables.exchanges = LoadRows<tables::ExchangeTable>(
      {offerRow(101, 10, 1, "8000"), offerRow(102, 201, 2, "30"), offerRow(103, 301, 4, "5")});
  coretest::RecordingGuide guide;
  guide.run(1023, 32);
  MysteriousShop* shop = open();
  ASSERT_EQ(shop->offers().size(), 3u);
  ASSERT_FALSE(guide.resets.empty());
  engine::TableViewCell* cell = shop->grid()->cellAtIndex(2);
  ASSERT_NE(cell, nullptr);
  auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
  EXPECT_EQ(guide.resets.back().target, node->findControl("exchangeItem"));
  EXPECT_EQ(guide.resets.back().date.step, 33);
  EXPECT_EQ(guide.resets.back().date.showKind, kGuideShowArrow);
  // Without an offer bought with hearts the guide ends.
  w.tables.exchanges = LoadRows<tables::ExchangeTable>({offerRow(101, 10, 1, "8000")});
  guide.run(1023, 32);
  shop->updateShopItems();
  EXPECT_EQ(guide.ended, 1);
}

}  // namespace
