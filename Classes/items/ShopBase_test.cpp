// The exchange shops against the loopback server: the general shop lists
// the offers the hero reaches first, a cell shows the day's next price and
// what is left of the daily limit with the VIP bonus, an exchange charges
// and mirrors that next price (the server's own), an exhausted offer or a
// lacking price sends nothing, a pet received is left to the next pet read,
// the couple shop refuses an unmarried hero.
#include "ShopBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "ExchangeItemsNode.h"
#include "FixtureItem.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemsArea.h"
#include "LinearLayout.h"
#include "Navigator.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "ShopCellTestSupport.h"
#include "ShopRules.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

// An exchange row as the loopback server's offers: object, count, the
// slot's object and prices, daily limit, VIP type, lowest level.
Row exchangeRow(int id, int object, int count, int costObject, const std::string& prices, int day, int vipType,
                int level) {
  Row row{{0, std::to_string(id)},
          {1, "offer " + std::to_string(id)},
          {3, std::to_string(object)},
          {4, std::to_string(count)},
          {10, std::to_string(level)}};
  for (int s = 0; s < 5; ++s) {
    row[12 + 3 * s] = s == 0 ? std::to_string(costObject) : "-1";
    row[13 + 3 * s] = s == 0 ? prices : "0";
    row[14 + 3 * s] = "1";
  }
  row[27] = std::to_string(day);
  row[28] = std::to_string(vipType);
  row[29] = "0";
  row[30] = "-1";
  return row;
}

class ShopTest : public ::testing::Test {
protected:
  ShopTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.tables.exchanges = LoadRows<tables::ExchangeTable>({
        exchangeRow(1, 10, 1, 2, "20;40;80", 2, 11, 1),
        exchangeRow(2, 9, 1, 2, "10", 5, -1, 1),
        exchangeRow(3, 201, 5, 1, "5000", -1, -1, 10),
    });
    w.tables.items = LoadRows<tables::ItemTable>({{{0, "10"}, {1, "sweep ticket"}},
                                                  {{0, "9"}, {1, "horn"}},
                                                  {{0, "201"}, {1, "stone"}},
                                                  {{0, "2"}, {1, "diamond"}}});
    // VIP 1 raises limit type 11 by 1; the server's limits agree.
    Row vip{{0, "1"}};
    for (int k = 0; k < 32; ++k) {
      vip[17 + 2 * k] = k == 0 ? "11" : "-1";
      vip[18 + 2 * k] = k == 0 ? "1" : "0";
    }
    w.tables.vip = LoadRows<tables::VipTable>({vip});
    w.dictionary = {{2243, "%d left today"}, {1022, "needs level %d"}, {6083, "sold out"}, {7101, "not married"}};
    FixtureWorld& world = w.server.GetFixture();
    world.user.mutable_heroinfo()->set_level(5);
    world.user.mutable_heroinfo()->set_vip(1);
    world.items.shops.vipDayBonus = 1;
    world.SetHeroValue(DataContract::Diamond, 300);
    world.SetHeroValue(DataContract::BindedDiamond, 0);
    w.play.initUseInfo(world.user);
    HintBox::destroySelf();
  }
  ~ShopTest() override { HintBox::destroySelf(); }

  template <class Shop>
  Shop* open(Shop* shop) {
    EXPECT_NE(shop, nullptr);
    w.scene->addChild(shop);
    EXPECT_TRUE(w.settled());
    w.driver.frame();
    return shop;
  }
  ConfigurableNode* cell(ShopBase* shop, unsigned idx) {
    engine::TableViewCell* c = shop->grid() ? shop->grid()->cellAtIndex(idx) : nullptr;
    return c ? dynamic_cast<ConfigurableNode*>(c->getChildByTag(ShopBase::kCellNodeTag)) : nullptr;
  }
  std::string label(ConfigurableNode* node, const char* name) {
    auto* l = node ? node->findControl<engine::LabelTTF>(name) : nullptr;
    return l ? l->getString() : std::string("<none>");
  }
  std::string tip(ConfigurableNode* node) {
    auto* line = node ? node->findControl<LinearLayout>("tip") : nullptr;
    std::string text;
    if (line)
      for (engine::Node* child : line->getChildren())
        if (auto* l = dynamic_cast<engine::LabelTTF*>(child)) text += l->getString();
    return text;
  }
  // A finger on the offer's exchange button.
  void tapExchange(ShopBase* shop, unsigned idx) {
    auto* button = cell(shop, idx)->findControl<engine::MenuItem>("donateItem");
    ASSERT_NE(button, nullptr);
    const engine::Rect box = screenBox(button);
    w.driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(w.settled());
  }
  int serverDiamonds() { return static_cast<int>(w.server.GetFixture().HeroValue(DataContract::Diamond)); }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }

  PlayServer w;
};

TEST_F(ShopTest, TheGeneralShopListsReachableOffersFirstAndAnOfferAboveTheHeroShowsItsLevel) {
  GeneralShop* shop = open(GeneralShop::create());
  ASSERT_EQ(shop->offers().size(), 3u);
  EXPECT_EQ(shop->offers()[0].id(), 1);
  EXPECT_EQ(shop->offers()[2].id(), 3);
  ConfigurableNode* high = cell(shop, 2);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(label(high, "levelRequired"), "needs level 10");
  EXPECT_FALSE(high->findControl("donateItem")->isVisible());
  EXPECT_FALSE(high->findControl("tip")->isVisible());
  EXPECT_FALSE(cell(shop, 0)->findControl("levelRequired")->isVisible());
}

// Two offers a row, each cell's name, limit line, level line and price
// inside its own frame and apart from its icon and button, long names too.
TEST_F(ShopTest, TheShopsCellsLieApartAndEveryTextCanBeRead) {
  Row longName = exchangeRow(4, 9, 1, 2, "10;20", 5, -1, 1);
  longName[1] = "a bundle of five polished moonstones";
  Row twoPrices = exchangeRow(5, 10, 12, 2, "1250", -1, -1, 1);
  twoPrices[15] = "201";
  twoPrices[16] = "36";
  w.tables.exchanges = LoadRows<tables::ExchangeTable>({
      exchangeRow(1, 10, 1, 2, "20;40;80", 2, 11, 1),
      exchangeRow(2, 9, 1, 2, "10", 5, -1, 1),
      exchangeRow(3, 201, 5, 1, "5000", -1, -1, 10),
      longName,
      twoPrices,
  });
  auto& lists = w.server.GetFixture().items.shops.lists;
  FixtureShopOffer more = lists[4].back();
  for (int id : {4, 5}) {
    more.id = id;
    lists[4].push_back(more);
  }
  lists[3] = lists[4];
  w.dictionary[2243] = "Left today: %d";
  for (int type : {4, 3}) {
    ShopBase* shop = type == 4 ? static_cast<ShopBase*>(GeneralShop::create()) : CoupleShop::create();
    open(shop);
    ASSERT_EQ(shop->offers().size(), 5u);
    EXPECT_EQ(shoptest::offerCellFaults(shop->grid(), 5, ShopBase::kCellNodeTag), std::vector<std::string>{})
        << shop->layout()->getLayoutFile();
    shop->removeFromParent();
  }
}

TEST_F(ShopTest, EachExchangeChargesTheDaysNextPriceAsTheServerDoesUntilTheLimitWithItsVipBonus) {
  GeneralShop* shop = open(GeneralShop::create());
  ConfigurableNode* first = cell(shop, 0);
  EXPECT_EQ(label(first, "costCount"), "20");
  EXPECT_EQ(tip(first), "3 left today");
  const int prices[] = {20, 40, 80};
  int held = 300;
  for (int price : prices) {
    tapExchange(shop, 0);
    held -= price;
    EXPECT_EQ(getItemCount(2), held);
    EXPECT_EQ(serverDiamonds(), held);
  }
  EXPECT_EQ(getItemCount(10), 3);
  EXPECT_EQ(shop->offers()[0].dayhasbuynum(), 3u);
  EXPECT_EQ(tip(cell(shop, 0)), "0 left today");
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_BAG_INFO));
  // Spent for the day: nothing is sent.
  tapExchange(shop, 0);
  EXPECT_EQ(w.server.GetFixture().items.shops.exchanges, 3u);
  EXPECT_EQ(hint(), "sold out");
}

TEST_F(ShopTest, APriceThePlayerLacksSendsNothing) {
  w.server.GetFixture().SetHeroValue(DataContract::Diamond, 5);
  setItemCount(2, 5);
  GeneralShop* shop = open(GeneralShop::create());
  tapExchange(shop, 1);
  EXPECT_EQ(w.server.GetFixture().items.shops.exchanges, 0u);
  EXPECT_EQ(getItemCount(9), 0);
}

TEST_F(ShopTest, ARefusedExchangeShowsItsErrorAndMirrorsNothing) {
  // The client's limit is stale: the server has sold out already.
  w.server.GetFixture().items.shops.lists[4][1].dayLimit = 0;
  w.server.GetFixture().items.shops.vipDayBonus = 0;
  GeneralShop* shop = open(GeneralShop::create());
  tapExchange(shop, 1);
  EXPECT_EQ(getItemCount(2), 300);
  EXPECT_EQ(getItemCount(9), 0);
  EXPECT_EQ(shop->offers()[1].dayhasbuynum(), 0u);
  EXPECT_NE(HintBox::current(), nullptr);
}

// A received count of 2^31 or more (the server's unsigned counter) is a
// gain: the holdings take it clamped to 2^31 - 1 instead of losing it.
TEST_F(ShopTest, AReceivedCountBeyondTheIntRangeIsHeldClamped) {
  const struct {
    uint32_t received;
    int held;
  } cases[] = {{5, 5}, {2147483648u, 2147483647}, {4294967295u, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.received);
    w.server.GamePeer(0)->Answer("ExchangeItem", [&c] { return shoptest::oneObjectReceived(8100, c.received); });
    setItemCount(8100, 0);
    GeneralShop* shop = open(GeneralShop::create());
    tapExchange(shop, 1);
    EXPECT_EQ(getItemCount(8100), c.held);
    shop->removeFromParent();
  }
}

TEST_F(ShopTest, APetFromTheShopIsLeftToTheNextPetRead) {
  w.server.GamePeer(0)->Answer("ExchangeItem", [] {
    DataContract::ItemRecievedMsg reply;
    reply.set_error(DataContract::ERR_OK);
    auto* pair = reply.add_items();
    pair->set_objectid(50001);
    pair->set_count(1);
    return reply;
  });
  const int pets = w.global.m_allPets.pets_size();
  w.global.m_state.netMask = 0;
  GeneralShop* shop = open(GeneralShop::create());
  tapExchange(shop, 1);
  EXPECT_EQ(w.global.m_allPets.pets_size(), pets);
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO));
  EXPECT_EQ(getItemCount(2), 290);
}

// The list replies of the three shops. Refused: a hint, and no offers (the
// general and PvP shops ask once, so theirs is the empty list they had; the
// couple shop empties the list it had before asking again). Taken: the
// server's offers, those the hero reaches first.
TEST_F(ShopTest, TheListRepliesInAndTheirEffectsOut) {
  FixtureWorld& world = w.server.GetFixture();
  world.items.shops.lists[2] = world.items.shops.lists[4];
  world.items.shops.lists[3] = world.items.shops.lists[4];
  DataContract::ErrorCodes refusal = DataContract::ERR_OK;
  w.server.GamePeer(0)->Answer("ExchangeList",
                               [&](const DataContract::__RPC_Game_ExchangeList_ARG_int32_excgType__& a) {
                                 DataContract::ExchangeItemListMsg reply = ShopList(world, a.excgtype());
                                 if (refusal != DataContract::ERR_OK) {
                                   reply.Clear();
                                   reply.set_error(refusal);
                                 }
                                 return reply;
                               });
  const struct {
    const char* name;
    std::function<ShopBase*()> create;
    bool listedFirst;  // a taken list before the refused one
    DataContract::ErrorCodes error;
  } cases[] = {
      {"general, taken", [] { return GeneralShop::create(); }, false, DataContract::ERR_OK},
      {"general, refused", [] { return GeneralShop::create(); }, false, DataContract::ERR_ARGUMNET_ERROR},
      {"pvp, taken", [] { return PVPShop::create(); }, false, DataContract::ERR_OK},
      {"pvp, refused", [] { return PVPShop::create(); }, false, DataContract::ERR_ARGUMNET_ERROR},
      {"couple, taken", [] { return CoupleShop::create(); }, false, DataContract::ERR_OK},
      {"couple, refused on coming back", [] { return CoupleShop::create(); }, true, DataContract::ERR_ARGUMNET_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HintBox::destroySelf();
    refusal = c.listedFirst ? DataContract::ERR_OK : c.error;
    ShopBase* shop = open(c.create());
    ASSERT_NE(shop, nullptr);
    if (c.listedFirst) {
      ASSERT_EQ(shop->offers().size(), 3u);
      shop->retain();
      shop->removeFromParent();
      refusal = c.error;
      w.scene->addChild(shop);
      shop->release();
      ASSERT_TRUE(w.settled());
    }
    const bool taken = c.error == DataContract::ERR_OK;
    EXPECT_EQ(HintBox::current() != nullptr, !taken);
    ASSERT_EQ(shop->offers().size(), taken ? 3u : 0u);
    EXPECT_EQ(shop->numberOfCellsInTableView("itemGridView", shop->grid()), taken ? 3u : 0u);
    if (taken) {
      std::vector<int> ids;
      for (const auto& offer : shop->offers()) ids.push_back(offer.id());
      EXPECT_EQ(ids, (std::vector<int>{1, 2, 3})) << "offer 3 needs level 10";
    }
    shop->removeFromParent();
  }
}

TEST_F(ShopTest, AnUnmarriedHeroCannotDonateInTheCoupleShop) {
  w.server.GetFixture().items.shops.lists[3] = w.server.GetFixture().items.shops.lists[4];
  w.play.m_userInfo.mutable_heroinfo()->set_partner(0);
  CoupleShop* shop = open(CoupleShop::create());
  ASSERT_EQ(shop->offers().size(), 3u);
  tapExchange(shop, 0);
  EXPECT_EQ(hint(), "not married");
  EXPECT_EQ(w.server.GetFixture().items.shops.exchanges, 0u);
}

// The status bar of the screens: what a shop asks of a bar it makes, and
// what each shop then switches on the bar it shows.
class RecordingHub : public HubService {
public:
  engine::Node* statusBarIn(engine::Node* root) override { return root == scene ? shown : nullptr; }
  void setStatusBarItems(engine::Node* bar, const StatusBarItems& items) override { set.emplace_back(bar, items); }
  engine::Node* scene = nullptr;
  engine::Node* shown = nullptr;
  std::vector<std::pair<engine::Node*, StatusBarItems>> set;
};
struct HubInstalled {
  explicit HubInstalled(HubService* service) { installHubService(service); }
  ~HubInstalled() { installHubService(nullptr); }
};

TEST_F(ShopTest, AShopMakesItsBarOnlyWhenNoneIsShownAndSwitchesTheItemsItShows) {
  RecordingHub hub;
  HubInstalled installedHub(&hub);
  const StatusBarItems general = StatusBarItems::only({StatusItem::Setting, StatusItem::Level, StatusItem::AllDiamond});
  const StatusBarItems couple =
      StatusBarItems::only({StatusItem::Setting, StatusItem::Level, StatusItem::Diamond, StatusItem::BindDiamond});
  const struct {
    const char* name;
    std::function<ShopBase*()> create;
    std::optional<StatusBarItems> switched;
  } cases[] = {{"general", [] { return GeneralShop::create(); }, general},
               {"couple", [] { return CoupleShop::create(); }, couple},
               {"pvp", [] { return PVPShop::create(); }, std::nullopt}};
  for (const auto& c : cases) {
    navtest::StandInScreens stands;
    hub.set.clear();
    ShopBase* shop = open(c.create());
    const std::optional<ScreenArgs> made = stands.lastOpened(ScreenId::StatusBar);
    ASSERT_TRUE(made) << c.name;
    EXPECT_EQ(made->statusItems, shop::statusItems()) << c.name;
    if (c.switched) {
      ASSERT_EQ(hub.set.size(), 1u) << c.name;
      EXPECT_TRUE(navtest::standInId(hub.set[0].first)) << c.name;
      EXPECT_EQ(hub.set[0].second, *c.switched) << c.name;
    } else {
      EXPECT_TRUE(hub.set.empty()) << c.name;
    }
    shop->removeFromParent();
  }
  // The arena's bar is shown in its scene: the PvP shop keeps it as it is.
  navtest::StandInScreens stands;
  hub.set.clear();
  hub.scene = w.scene;
  hub.shown = engine::Node::create();
  open(PVPShop::create());
  EXPECT_FALSE(stands.wasOpened(ScreenId::StatusBar));
  EXPECT_TRUE(hub.set.empty());
}

// Outside the arena the PvP shop's back key is the usual back, to the hub,
// and asks no arena for its map.
TEST_F(ShopTest, ThePvPShopsBackKeyOutsideTheArenaIsTheUsualBack) {
  int maps = 0;
  const auto saved = areaLinks().showArenaMap;
  areaLinks().showArenaMap = [&maps](engine::Node*) { ++maps; };
  open(PVPShop::create())->keyBackClicked();
  w.driver.frame();
  EXPECT_EQ(navtest::StandInScreens::running(), ScreenId::Hub);
  EXPECT_EQ(maps, 0);
  areaLinks().showArenaMap = saved;
}

// The arena asks the navigator for its shop tab by exchange type 2; the
// fragment exchanges have their own types and the other shops are scenes.
TEST_F(ShopTest, TheNavigatorsExchangePageOfTypeTwoIsThePvPShopWithItsOwnList) {
  w.server.GetFixture().items.shops.lists[shop::kPvPShop] = w.server.GetFixture().items.shops.lists[4];
  struct Installed {
    Installed() : before(installNavigator(&nav)) { registerItemsArea(nav); }
    ~Installed() { installNavigator(before); }
    Navigator nav;
    Navigator* before;
  } installed;
  Navigator& nav = installed.nav;
  auto* pvp = dynamic_cast<PVPShop*>(nav.open(ScreenId::ShopExchange, ScreenArgs{shop::kPvPShop}));
  ASSERT_NE(pvp, nullptr);
  EXPECT_TRUE(nav.is(ScreenId::ShopExchange, pvp));
  open(pvp);
  EXPECT_EQ(pvp->offers().size(), 3u);
  tapExchange(pvp, 1);
  EXPECT_EQ(w.server.GetFixture().items.shops.exchanges, 1u);
  EXPECT_EQ(getItemCount(9), 1);
  EXPECT_NE(dynamic_cast<ShopExchange*>(nav.open(ScreenId::ShopExchange, ScreenArgs{ShopExchange::kPetExchange})),
            nullptr);
  EXPECT_EQ(nav.open(ScreenId::ShopExchange, ScreenArgs{shop::kGeneralShop}), nullptr);
}

// Inside the arena the PvP shop's back key asks the arena for its map tab.
TEST_F(ShopTest, ThePvPShopsBackKeyInTheArenaShowsTheArenaMap) {
  navtest::StandInScreens stands;
  std::vector<engine::Node*> shown;
  const auto before = areaLinks().showArenaMap;
  areaLinks().showArenaMap = [&](engine::Node* running) { shown.push_back(running); };
  engine::Scene* arena = stands.nav.scene(ScreenId::FightRank);
  ASSERT_NE(arena, nullptr);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  PVPShop* shop = PVPShop::create();
  ASSERT_NE(shop, nullptr);
  arena->addChild(shop);
  w.driver.frame();
  shop->keyBackClicked();
  EXPECT_EQ(shown, std::vector<engine::Node*>{arena});
  areaLinks().showArenaMap = before;
}

}  // namespace
