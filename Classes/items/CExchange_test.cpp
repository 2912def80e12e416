// The gold market against the loopback server: the buy page's first sale
// with the offers kept by their whole 64-bit index, a purchase mirrored and
// a purchase the diamonds cannot pay, the refresh chain on its own timer
// (one chain however often it is armed, updating only listed sales, and
// stopping once the player left); the sell page's totals and price note, a
// sale posted and cancelled, the refusals before sending, and a sale whose
// time ran out leaving the list without a server call.
#include "CExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CExchangeSellLayer.h"
#include "CMenuStepper.h"
#include "CScrollViewAct.h"
#include "ConfigurableNode.h"
#include "FixtureShop.h"
#include "GainItemEffect.h"
#include "ObjectRules.h"
#include "HintBox.h"
#include "LackResLayer.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "text/Label.h"

namespace {

// Server time in seconds. The sales posted by the tests are dated relative to it, so their time
// left follows by plain subtraction.
constexpr int64_t kNow = 1000000;

// Each test starts with a client and a loopback server that agree on the hero's 30 diamonds and
// 3000 gold. The market and the hint box are singletons that outlive a test, so the constructor
// and the destructor between them clear what one test could hand to the next.
class MarketTest : public ::testing::Test, protected playtest::PlayServer {
protected:
  MarketTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    dictionary = {{8203, "20"},         {8202, "too low"}, {8105, "no gold"},
                  {8106, "not enough"}, {8102, "on sale"}, {8103, "cancelled"}};
    // The tests rely on two of these values by number: 6100 is the gold unit (1000) by which a
    // price is multiplied up, and 6109 is a sale's lifetime in seconds (86400, one day).
    setConfig(
        {{6100, "1000"}, {6101, "200"}, {6102, "1"}, {6103, "1"}, {6104, "30"}, {6106, "100000"}, {6109, "86400"}});
    // The network's clock starts at the real time and then stands still until later() moves it. A
    // timer therefore fires because a test advanced the clock, not because the test ran slowly.
    clockNow = engine::Clock::nowNanoseconds();
    network.SetClock([this] { return clockNow.load(); });
    global.m_nServerTime = kNow;
    // The same amounts go into the client's user info and into the server's fixture. The client
    // checks its own copy before sending and the server changes its own, so a value set on one
    // side alone would make the two disagree.
    heroAttr(DataContract::Diamond, 30);
    heroAttr(DataContract::Gold, 3000);
    server.GetFixture().SetHeroValue(DataContract::Diamond, 30);
    server.GetFixture().SetHeroValue(DataContract::Gold, 3000);
    HintBox::destroySelf();
  }
  ~MarketTest() override {
    // The refresh timer and the market's lists belong to the singleton, not to the scene. Left in
    // place, a timer armed here could read the list in the middle of the next test and spoil its
    // call counts.
    network.ClearTimedEvent(CExchange::kRefreshTimer);
    CExchange::GetSingletonPtr()->ExchangeReset();
    HintBox::destroySelf();
  }

  // The market as the running scene.
  CExchangeScene* market() {
    // The scene is replaced and two frames are run before it is returned, so that the tests work
    // on a market that is already the running scene. No page is chosen yet; a test does that with
    // OnBuyShow or OnSellShow.
    auto* scene = dynamic_cast<CExchangeScene*>(CExchange::ExchangeInit());
    driver.director()->replaceScene(scene);
    driver.frame();
    driver.frame();
    return scene;
  }
  // Counts exact matches in the server's log of calls. The names used below are "Game 1071" to
  // post a sale, "Game 1072" to cancel one, "Game 1074" to read the offers and "Game 1075" to buy.
  int calls(const std::string& call) const {
    int n = 0;
    for (const std::string& c : server.Calls()) n += c == call;
    return n;
  }
  // Runs client and server together until `done` holds. Replies arrive only while this or
  // settled() runs, so a test has to pump before it looks at anything a reply changes.
  bool pump(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  // Moves the network's clock, in nanoseconds. The cast comes before the multiplication because
  // the product leaves the int range from 3 seconds on: 3 * 1000000000 is more than 2147483647.
  void later(int seconds) { clockNow += static_cast<int64_t>(seconds) * 1000000000; }
  // An empty string means that no hint is up, so comparing with a text also proves that a hint was
  // shown.
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }
  CExchangeBuyLayer* buyPage(CExchangeScene* scene) {
    return dynamic_cast<CExchangeBuyLayer*>(scene->GetSceneLayer(CExchange::kBuyPage));
  }
  CExchangeSellLayer* sellPage(CExchangeScene* scene) {
    return dynamic_cast<CExchangeSellLayer*>(scene->GetSceneLayer(CExchange::kSellPage));
  }
  // A label missing from the layout reads as an empty string. Expect a real text from it, as the
  // tests do; an expected empty text would also pass with the label gone.
  std::string text(CExchangeBuyLayer* page, const char* name) {
    auto* label = page->layout()->findControl<engine::LabelTTF>(name);
    return label ? label->getString() : "";
  }

  // In nanoseconds; the network reads it through the function given to SetClock.
  std::atomic<int64_t> clockNow{0};
  CExchange* exchange = CExchange::GetSingletonPtr();
};

// Both pages show the settings button, gold without its add button and the
// two diamond counts apart, and nothing else.
TEST_F(MarketTest, BothPagesBarsShowGoldAndTheTwoDiamondsApart) {
  // Has to exist before market() builds the pages, since it records the screens they open and
  // their arguments.
  navtest::StandInScreens stands;
  market();
  int bars = 0;
  for (const auto& [id, args] : stands.opened) {
    if (id != ScreenId::StatusBar) continue;
    ++bars;
    // The second argument is the opposite of the expected answer, here and in the loop below. A
    // result that merely handed it back would fail both loops.
    for (StatusItem on : {StatusItem::Setting, StatusItem::Gold, StatusItem::Diamond, StatusItem::BindDiamond})
      EXPECT_TRUE(args.statusItems.shown(on, false)) << static_cast<int>(on);
    for (StatusItem off : {StatusItem::GoldAdd, StatusItem::Level, StatusItem::Ap, StatusItem::AllDiamond})
      EXPECT_FALSE(args.statusItems.shown(off, true)) << static_cast<int>(off);
  }
  // One bar for each page. Without this count the test would pass with no status bar opened at
  // all, as the loop would then check nothing.
  EXPECT_EQ(bars, 2);
}

TEST_F(MarketTest, TheFirstOfferIsBoughtWithinTheDiamondsAndOffersKeepTheirWholeIndex) {
  // Two offers whose indexes share their low 32 bits are both kept.
  server.GetFixture().shop.offers[0x100000007ull] = {900, 99, 0};
  // The fixture has two offers of its own, so the one added above makes three. Were the index cut
  // to 32 bits, 0x100000007 would become 7, the two would share one entry and the list would stop
  // at 2.
  CExchangeScene* scene = market();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->shownPage(), 0) << "no page until one is chosen";
  exchange->OnBuyShow(scene);
  EXPECT_EQ(scene->shownPage(), CExchange::kBuyPage);
  EXPECT_TRUE(buyPage(scene)->isVisible());
  EXPECT_FALSE(sellPage(scene)->isVisible());
  ASSERT_TRUE(pump([&] { return exchange->buyList().size() == 3; }));
  EXPECT_EQ(exchange->buyList().begin()->first, 7u);
  CExchangeBuyLayer* page = buyPage(scene);
  EXPECT_EQ(text(page, "gNum"), "2000");
  EXPECT_EQ(text(page, "prizeNumLb"), "25");

  // The first offer is index 7: 2000 gold for 25 diamonds. The purchase leaves 30 - 25 = 5
  // diamonds and 3000 + 2000 = 5000 gold. Two list reads are expected, one from showing the page
  // and one that follows the purchase.
  page->OnBuy(nullptr);
  ASSERT_TRUE(pump([&] { return calls("Game 1074") == 2; })) << "bought, then the list again";
  ASSERT_TRUE(settled());
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Diamond), 5);
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Gold), 5000);
  EXPECT_EQ(server.GetFixture().shop.offers.count(7), 0u);

  // The refusal happens on the client: the count of buy calls stays at 1 and the layer about
  // lacking resources comes up instead.
  page->OnBuy(nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(calls("Game 1075"), 1) << "5 diamonds do not pay 25";
  EXPECT_TRUE(LackResLayer::alive());
}

// The buy reply, its whole effect: taken, the price leaves the diamonds,
// the gold bought arrives and the list is read again; refused, a hint and
// nothing else.
TEST_F(MarketTest, TheBuyReplyInAndItsEffectsOut) {
  // The refused case has to run first. Nothing is restored between the cases, and a taken purchase
  // leaves 5 diamonds, which would stop the next one before it reached the server.
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    bool taken;
  } cases[] = {{"refused", DataContract::ERR_ARGUMNET_ERROR, false}, {"taken", DataContract::ERR_OK, true}};
  CExchangeScene* scene = market();
  ASSERT_NE(scene, nullptr);
  exchange->OnBuyShow(scene);
  ASSERT_TRUE(pump([&] { return !exchange->buyList().empty(); }));
  ASSERT_TRUE(settled());
  CExchangeBuyLayer* page = buyPage(scene);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.taken)
      server.GamePeer(0)->Answer(
          "BuyObjectInBourse",
          [&c](const DataContract::__RPC_Game_BuyObjectInBourse_ARG_uint32_index__&) { return c.error; });
    else
      server.GamePeer(0)->Answer("BuyObjectInBourse",
                                 [this](const DataContract::__RPC_Game_BuyObjectInBourse_ARG_uint32_index__& a) {
                                   // This answer removes the offer but leaves the fixture's
                                   // diamonds and gold alone. The 5 and 5000 expected below are
                                   // therefore what the client works out itself from the accepted
                                   // purchase.
                                   server.GetFixture().shop.offers.erase(a.index());
                                   return DataContract::ERR_OK;
                                 });
    HintBox::destroySelf();
    // The counts are taken just before the tap and compared as differences, as the calls of the
    // earlier case stay in the server's log.
    const int lists = calls("Game 1074");
    const int bought = calls("Game 1075");
    page->OnBuy(nullptr);
    ASSERT_TRUE(pump([&] { return calls("Game 1075") == bought + 1; }));
    // The pump ends as soon as the buy call is logged, which can be before its reply has taken
    // effect. Settling first lets a list read that follows the reply be counted, and makes its
    // absence in the refused case mean something.
    ASSERT_TRUE(settled());
    EXPECT_EQ(play.getuseInfoAttribute(DataContract::Diamond), c.taken ? 5 : 30);
    EXPECT_EQ(play.getuseInfoAttribute(DataContract::Gold), c.taken ? 5000 : 3000);
    EXPECT_EQ(calls("Game 1074"), lists + (c.taken ? 1 : 0));
    EXPECT_EQ(HintBox::current() != nullptr, !c.taken);
  }
}

TEST_F(MarketTest, TheRefreshRunsOneChainOnItsOwnTimerAndStopsOffTheMarket) {
  CExchangeScene* scene = market();
  int othersFired = 0;
  // A timer of the test's own, due at 30 seconds like the refresh. It shows that rearming the
  // market's timer does not clear the timers of others.
  network.RegisterTimedEvent(
      std::chrono::seconds(30), [&] { ++othersFired; }, "");
  exchange->OnBuyShow(scene);
  ASSERT_TRUE(pump([&] { return exchange->buyList().size() == 2; }));
  // Shown again: a second list reply arms the refresh again.
  exchange->OnBuyShow(scene);
  ASSERT_TRUE(pump([&] { return calls("Game 1074") == 2 && exchange->buyList().size() == 2; }));
  ASSERT_TRUE(settled());

  FixtureShop& shop = server.GetFixture().shop;
  // One listed sale changes its price and one new sale appears, so a single refresh shows both
  // that it updates and that it does not add.
  shop.offers[7].price = 21;
  shop.offers[11] = {100, 1, 0};
  // One second past the 30, so that each timer armed so far is due. The two list replies would
  // give two refreshes if each had started its own chain, and the count would be 4 instead of 3.
  later(31);
  ASSERT_TRUE(pump([&] { return calls("Game 1074") == 3 && exchange->buyList().at(7).Price == 21; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(calls("Game 1074"), 3) << "one chain, not one per arming";
  EXPECT_EQ(othersFired, 1) << "the market leaves other timers alone";
  EXPECT_EQ(exchange->buyList().count(11), 0u) << "a refresh adds no sales";
  EXPECT_EQ(text(buyPage(scene), "prizeNumLb"), "21");

  // An empty scene takes the market's place while the next refresh is still armed.
  driver.director()->replaceScene(engine::Scene::create());
  driver.frame();
  driver.frame();
  // Two rounds, because one would not tell whether the armed timer, on finding the market gone,
  // had merely skipped a read and armed itself again.
  for (int round = 0; round < 2; ++round) {
    later(31);
    ASSERT_TRUE(settled());
  }
  EXPECT_EQ(calls("Game 1074"), 3) << "off the market the chain stops";
}

// The buy page's refreshes, their whole effect. A timed one taken updates
// the listed sales only (a new sale is not added, a sale missing from the
// reply stays), redraws and arms the next; refused, it hints, keeps the
// sales and ends the chain. The one after a purchase arms nothing: the
// next timed refresh keeps the time armed by the list.
TEST_F(MarketTest, TheRefreshRepliesInAndTheirEffectsOut) {
  // The index of the fixture's second offer, above 32 bits. The replies made below leave it out,
  // to show that a refresh does not remove it.
  const uint64_t kSecond = 0x100000005ull;
  // `updated` tells whether the reply reaches the list and the labels, `rearmed` whether another
  // timed refresh follows. The purchase comes last because it takes offer 7 out of the fixture,
  // and the timed cases need that offer in their starting list.
  const struct {
    const char* name;
    bool afterPurchase;
    DataContract::ErrorCodes error;
    bool updated;
    bool rearmed;
  } cases[] = {{"timed, taken", false, DataContract::ERR_OK, true, true},
               {"timed, refused", false, DataContract::ERR_ARGUMNET_ERROR, false, false},
               {"after a purchase", true, DataContract::ERR_OK, true, false}};
  CExchangeScene* scene = market();
  ASSERT_NE(scene, nullptr);
  CExchangeBuyLayer* page = buyPage(scene);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the timer left armed by the case before; otherwise it could fire during this one and
    // add a read to the counts.
    network.ClearTimedEvent(CExchange::kRefreshTimer);
    // Puts back the answer built from the fixture, since the case before replaced it. Showing the
    // page then resets the list to 2000 gold for 25 diamonds at index 7.
    server.GamePeer(0)->Answer("GetGoodsListInBourse", [this] { return MarketOffers(server.GetFixture()); });
    exchange->OnBuyShow(scene);
    ASSERT_TRUE(pump([&] { return exchange->buyList().size() == 2; }));
    ASSERT_TRUE(settled());
    // The server's next list: sale 7 changed, sale 11 new, the second gone.
    server.GamePeer(0)->Answer("GetGoodsListInBourse", [&c] {
      DataContract::GoodsListMsg reply;
      // The refused reply carries the same items as the taken one. The old price and count
      // expected after it thus prove that the error is looked at before the items.
      reply.set_error(c.error);
      for (const auto& [index, count, price] : {std::tuple<uint64_t, uint32_t, uint32_t>{7, 1500, 21}, {11, 100, 1}}) {
        DataContract::SellItem* item = reply.add_items();
        item->set_objectid(1);
        item->set_index(index);
        item->set_count(count);
        item->set_price(price);
        item->set_time(0);
      }
      return reply;
    });
    HintBox::destroySelf();
    const int lists = calls("Game 1074");
    if (c.afterPurchase) {
      // The list was read at second 0 and its timer is due at 30. The purchase and its own read
      // come at 20, and 11 seconds more lead to 31. If that read armed the timer anew, the next
      // refresh would wait until 50 and only one read, not two, would be counted.
      later(20);
      ASSERT_TRUE(settled());
      page->OnBuy(nullptr);
      ASSERT_TRUE(pump([&] { return calls("Game 1074") == lists + 1; }));
      ASSERT_TRUE(settled());
      later(11);  // 31 seconds after the list
    } else {
      later(31);
    }
    ASSERT_TRUE(pump([&] { return calls("Game 1074") >= lists + 1; }));
    ASSERT_TRUE(settled());
    const int afterFirst = calls("Game 1074");
    EXPECT_EQ(HintBox::current() != nullptr, !c.updated);
    EXPECT_EQ(exchange->buyList().at(7).Price, c.updated ? 21 : 25);
    EXPECT_EQ(exchange->buyList().at(7).Count, c.updated ? 1500 : 2000);
    EXPECT_EQ(exchange->buyList().count(11), 0u) << "a refresh adds no sales";
    EXPECT_EQ(exchange->buyList().count(kSecond), 1u) << "nor removes one";
    EXPECT_EQ(text(page, "gNum"), c.updated ? "1500" : "2000");
    EXPECT_EQ(text(page, "prizeNumLb"), c.updated ? "21" : "25");
    if (c.afterPurchase) {
      EXPECT_EQ(afterFirst, lists + 2) << "the list's own timer fired on time";
    } else {
      // Another 31 seconds show whether the refresh armed a next one: one more read after a taken
      // reply, none after a refused one.
      later(31);
      ASSERT_TRUE(settled());
      EXPECT_EQ(calls("Game 1074"), afterFirst + (c.rearmed ? 1 : 0));
    }
  }
}

// Gold amounts and prices are the server's unsigned 32-bit numbers: a sale
// beyond the int range is listed, shown and bought whole, on both pages.
TEST_F(MarketTest, SalesBeyondTheIntRangeAreShownAndBoughtWhole) {
  FixtureShop& shop = server.GetFixture().shop;
  shop.offers.clear();
  shop.offers[7] = {3000000000u, 25, 0};
  // 4294967295 is the largest unsigned 32-bit number and 2147483648 is one more than the largest
  // int, so a signed conversion at any step would show a negative number. Posted at kNow, the sale
  // has its full time left and stays on the page.
  shop.mySales[5] = {4294967295u, 2147483648u, static_cast<uint64_t>(kNow)};
  CExchangeScene* scene = market();
  ASSERT_NE(scene, nullptr);
  exchange->OnBuyShow(scene);
  ASSERT_TRUE(pump([&] { return exchange->buyList().size() == 1; }));
  ASSERT_TRUE(settled());
  CExchangeBuyLayer* page = buyPage(scene);
  EXPECT_EQ(exchange->buyList().at(7).Count, 3000000000);
  EXPECT_EQ(text(page, "gNum"), "3000000000");
  page->OnBuy(nullptr);
  ASSERT_TRUE(pump([&] { return calls("Game 1075") == 1; }));
  ASSERT_TRUE(settled());
  // The effect that announces the gain is found among the scene's children by its z order, and the
  // texts of its labels are collected. Exactly one text is expected: the whole amount.
  std::vector<std::string> announced;
  for (engine::Node* child : engine::Director::sharedDirector()->getRunningScene()->getChildren())
    if (child->getZOrder() == GainItemEffect::kZOrder)
      for (engine::Node* piece : child->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(piece)) announced.push_back(label->getString());
  EXPECT_EQ(announced, std::vector<std::string>{"3000000000"});
  // Compared as floats, which at this size lie 256 apart. The comparison allows 4 such steps, 1024
  // in all, so it still notices if the 3000 gold owned before were lost.
  EXPECT_FLOAT_EQ(getAttribute(play.m_userInfo.heroinfo().attributes(), DataContract::Gold), 3000003000.0f);

  exchange->OnSellShow(scene);
  CExchangeSellLayer* sell = sellPage(scene);
  // The scroll list is waited for as well as the data, since the rows are read from it below.
  ASSERT_TRUE(pump([&] { return exchange->sellList().size() == 1 && sell->list(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(exchange->sellList().at(0).Count, 4294967295);
  EXPECT_EQ(exchange->sellList().at(0).Price, 2147483648);
  std::vector<std::string> row;
  for (engine::Node* r : sell->list()->getContainer()->getChildren())
    for (engine::Node* piece : r->getChildren())
      if (auto* label = dynamic_cast<engine::LabelTTF*>(piece)) row.push_back(label->getString());
  EXPECT_NE(std::find(row.begin(), row.end(), "4294967295"), row.end());
  EXPECT_NE(std::find(row.begin(), row.end(), "2147483648"), row.end());
}

TEST_F(MarketTest, TotalsAndThePriceNoteFollowTheSteppers) {
  CExchangeScene* scene = market();
  exchange->OnSellShow(scene);
  CExchangeSellLayer* page = sellPage(scene);
  // The page's recent price comes from the server. The starting total of 50 and the limits of the
  // note depend on it, so nothing is checked before it has arrived.
  ASSERT_TRUE(pump([&] { return page->recentPrice() == 50; }));
  ASSERT_TRUE(settled());
  EXPECT_STREQ(page->goldLabel()->getString(), "1000") << "the gold starts at one unit";
  EXPECT_STREQ(page->totalLabel()->getString(), "50");

  // Setting a stepper's value is followed by a call of its handler throughout these tests, because
  // the handler is what recomputes the labels. 2500 gold hold two whole units of 1000, so a price
  // of 30 makes a total of 60.
  page->goldStepper()->setValue(2500);
  page->OnSellGoldChanged(nullptr);
  // The order of the steps matters. With a recent price of 50, a price below 40 sets the note and
  // one from 40 to 60 clears it, while a price above 60 leaves it as it was. That is why 61
  // appears twice: without a note after 40, with one after 39.
  const struct {
    int price;
    const char* total;
    const char* note;
  } steps[] = {{30, "60", "too low"}, {40, "80", ""},         {61, "122", ""},
               {39, "78", "too low"}, {61, "122", "too low"}, {60, "120", ""}};
  for (const auto& s : steps) {
    page->priceStepper()->setValue(s.price);
    page->OnSellDimaondChanged(nullptr);
    EXPECT_STREQ(page->totalLabel()->getString(), s.total) << s.price;
    EXPECT_STREQ(page->noteLabel()->getString(), s.note) << s.price;
  }

  // With no gold there is no unit to put a price on, so the price stepper is switched off.
  page->goldStepper()->setValue(0);
  page->OnSellGoldChanged(nullptr);
  EXPECT_FALSE(page->priceStepper()->isEnabled());
  // The unit becomes 0 while the page is up. The total must then read 0 rather than come from a
  // division by zero.
  setConfig({{6100, "0"}, {6109, "86400"}});
  page->goldStepper()->setValue(2500);
  page->OnSellGoldChanged(nullptr);
  EXPECT_STREQ(page->totalLabel()->getString(), "0") << "a unit of 0 prices nothing";
}

TEST_F(MarketTest, ASaleIsPostedAndCancelledAndRefusedOnesAreNotSent) {
  CExchangeScene* scene = market();
  exchange->OnSellShow(scene);
  CExchangeSellLayer* page = sellPage(scene);
  ASSERT_TRUE(pump([&] { return page->recentPrice() == 50; }));
  ASSERT_TRUE(settled());

  // Zero gold and more than the 3000 owned. Each has its own hint, and neither may reach the
  // server, as the count of post calls shows.
  const struct {
    int gold;
    const char* hint;
  } refused[] = {{0, "no gold"}, {4000, "not enough"}};
  for (const auto& r : refused) {
    HintBox::destroySelf();
    page->goldStepper()->setValue(r.gold);
    page->OnSellGoldChanged(nullptr);
    page->OnConfirmdSell(nullptr);
    EXPECT_EQ(hint(), r.hint);
  }
  ASSERT_TRUE(settled());
  EXPECT_EQ(calls("Game 1071"), 0);

  page->goldStepper()->setValue(2500);
  page->OnSellGoldChanged(nullptr);
  page->priceStepper()->setValue(30);
  page->OnSellDimaondChanged(nullptr);
  page->OnConfirmdSell(nullptr);
  ASSERT_TRUE(pump([&] { return exchange->sellList().size() == 1; }));
  // Refers to the entry inside the market's own list, so it must not be read after the
  // cancellation below empties that list. The count is the full 2500 although the price covers
  // only two whole units: 2 * 30 = 60.
  const CExchange::GoldSellTable& sale = exchange->sellList().at(0);
  EXPECT_EQ(sale.Count, 2500);
  EXPECT_EQ(sale.Price, 60);
  EXPECT_EQ(sale.Index, 0x200000001ull);
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Gold), 500);
  ASSERT_NE(page->list(), nullptr);
  EXPECT_EQ(page->list()->getContainer()->getChildrenCount(), 1u);

  // Stands in for the cancel button. Its tag is the sale's key in sellList(), here 0 for the one
  // sale; the 64-bit index would not fit into a tag.
  engine::Node* cancel = engine::Node::create();
  cancel->setTag(0);
  page->OnCancelSell(cancel);
  ASSERT_TRUE(pump([&] { return exchange->sellList().empty(); }));
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Gold), 3000);
  EXPECT_TRUE(server.GetFixture().shop.mySales.empty()) << "the whole index reached the server";
  EXPECT_EQ(hint(), "cancelled");
}

// The sale and the cancellation refused by the server: the error's hint,
// and the gold and the own sales stay as they were.
TEST_F(MarketTest, ASaleOrACancellationTheServerRefusesChangesNothing) {
  CExchangeScene* scene = market();
  exchange->OnSellShow(scene);
  CExchangeSellLayer* page = sellPage(scene);
  ASSERT_TRUE(pump([&] { return page->recentPrice() == 50; }));
  ASSERT_TRUE(settled());
  page->goldStepper()->setValue(2500);
  page->OnSellGoldChanged(nullptr);
  // This first sale goes through with the server's usual answer and gives both refused cases
  // something to lose: 500 gold left and one sale in the list.
  page->OnConfirmdSell(nullptr);
  ASSERT_TRUE(pump([&] { return exchange->sellList().size() == 1; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Gold), 500);

  server.GamePeer(0)->Answer(
      "SellObjectInBourse",
      [](const DataContract::__RPC_Game_SellObjectInBourse_ARG_uint32_objectId_uint32_amont_uint32_diamond__&) {
        // The refusal carries no items. Taking it for a list would empty the page, which the check
        // for one remaining sale would catch.
        DataContract::GoodsListMsg reply;
        reply.set_error(DataContract::ERR_ARGUMNET_ERROR);
        return reply;
      });
  server.GamePeer(0)->Answer("CancelSellInBourse",
                             [](const DataContract::__RPC_Game_CancelSellInBourse_ARG_uint64_index__&) {
                               return DataContract::ERR_ARGUMNET_ERROR;
                             });
  const struct {
    const char* name;
    std::function<void()> act;
    const char* call;
  } cases[] = {{"sale",
                [&] {
                  // 400 is within the 500 gold left, so the page lets the sale through and the
                  // refusal comes from the server, not from the page's own check.
                  page->goldStepper()->setValue(400);
                  page->OnSellGoldChanged(nullptr);
                  page->OnConfirmdSell(nullptr);
                },
                "Game 1071"},
               {"cancellation",
                [&] {
                  engine::Node* cancel = engine::Node::create();
                  cancel->setTag(0);
                  page->OnCancelSell(cancel);
                },
                "Game 1072"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HintBox::destroySelf();
    const int sent = calls(c.call);
    c.act();
    ASSERT_TRUE(pump([&] { return calls(c.call) == sent + 1; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(play.getuseInfoAttribute(DataContract::Gold), 500);
    ASSERT_EQ(exchange->sellList().size(), 1u);
    EXPECT_EQ(exchange->sellList().at(0).Count, 2500);
    EXPECT_EQ(page->list()->getContainer()->getChildrenCount(), 1u);
    EXPECT_NE(HintBox::current(), nullptr);
  }
}

TEST_F(MarketTest, ASaleWhoseTimeIsUpLeavesTheListWithoutAsking) {
  FixtureShop& shop = server.GetFixture().shop;
  // With a lifetime of 86400 seconds, sale 5 was posted 100 seconds ago and has 86300 left, while
  // sale 6 has exactly 2 left.
  shop.mySales[5] = {1000, 50, static_cast<uint64_t>(kNow - 100)};
  shop.mySales[6] = {2000, 90, static_cast<uint64_t>(kNow - 86400 + 2)};
  CExchangeScene* scene = market();
  exchange->OnSellShow(scene);
  CExchangeSellLayer* page = sellPage(scene);
  ASSERT_TRUE(pump([&] { return exchange->sellList().size() == 2 && page->list(); }));
  ASSERT_TRUE(settled());
  // Calls of every kind are counted, so the test also fails if the page read its list again to
  // drop the row.
  const size_t callsBefore = server.Calls().size();
  EXPECT_EQ(page->list()->getContainer()->getChildrenCount(), 2u);

  // Server time is moved to the very second at which sale 6 ends. The 90 frames of 1/30 second
  // then add up to 3 seconds, enough for a countdown that looks once a second to notice.
  global.m_nServerTime = kNow + 2;
  for (int frame = 0; frame < 90; ++frame) driver.frame(1.0f / 30);
  EXPECT_EQ(exchange->sellList().size(), 1u);
  EXPECT_EQ(exchange->sellList().count(0), 1u) << "the sale with time left stays";
  EXPECT_EQ(server.Calls().size(), callsBefore);
}

}  // namespace
