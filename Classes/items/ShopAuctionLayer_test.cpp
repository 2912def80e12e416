// The auction against the loopback server: rows start normal, leading or
// settled (a settled row ignores taps), a tap opens the price chooser, a bid
// within both diamonds is sent, mirrored from the bound diamonds first and
// reported, and the fetched list shows the player leading; a leader pays
// only the raise; a bid the diamonds cannot pay opens the top-up pop-up and
// sends nothing; a held add button speeds up.
#include "ShopAuctionLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "CGamePlay.h"
#include "FixtureShop.h"
#include "HintBox.h"
#include "ItemTables.h"
#include "LackResLayer.h"
#include "MenuPanel.h"
#include "PlayTestSupport.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

// The fixture's auction end is counted from this server time, so the time-left text doesn't depend
// on the clock of the machine.
constexpr int64_t kNow = 5000000;

class AuctionTest : public ::testing::Test, protected playtest::PlayServer {
protected:
  // The dictionary, item table, server time and balances must all be in place before open() builds
  // a layer, since rows take their texts and prices from them.
  AuctionTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    dictionary = {{2005, "%d h %d min"}, {2007, "left "}, {2008, "at %u"}, {2009, "leading"}, {2010, "settled"}};
    tables.items = tables::test::LoadRows<tables::ItemTable>({{{0, "101"}, {1, "ruby"}}});
    global.m_nServerTime = kNow;
    // 3725 seconds are 1 h 2 min 5 s. Shown in hours and minutes they read "1 h 2 min", the text
    // the first row test expects.
    server.GetFixture().shop.auctionEnd = kNow + 3725;
    // The hero and the server fixture get the same balances, 30 diamonds and 100 bound ones. A bid
    // is judged and mirrored on one side and charged on the other, and the tests compare both.
    heroAttr(DataContract::Diamond, 30);
    heroAttr(DataContract::BindedDiamond, 100);
    server.GetFixture().SetHeroValue(DataContract::Diamond, 30);
    server.GetFixture().SetHeroValue(DataContract::BindedDiamond, 100);
    play.m_userInfo.mutable_heroinfo()->set_id(server.GetFixture().user.heroinfo().id());
    clearVendorSdkCalls();
    HintBox::destroySelf();
  }
  ~AuctionTest() override { HintBox::destroySelf(); }

  // Returns once the two fixture auctions have been listed. The extra frame lets the table build
  // its cells, without which row() could find none. A list that doesn't arrive fails the test but
  // still returns the layer.
  ShopAuctionLayer* open() {
    ShopAuctionLayer* layer = ShopAuctionLayer::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    EXPECT_TRUE(pump([&] { return layer->numberOfCellsInTableView(layer->table()) == 2; }));
    driver.frame();
    return layer;
  }
  // Null when the table has no such cell at the moment. Fetch the pointer again after a list
  // reload, because the table may have recycled or refilled the old cell.
  ShopAuctionCell* row(ShopAuctionLayer* layer, unsigned int index) {
    return dynamic_cast<ShopAuctionCell*>(layer->table()->cellAtIndex(index));
  }
  bool pump(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  // Counts since the server was set up, not since the last check. "Game 1039" is the list request
  // and "Game 1040" the bid.
  int calls(const std::string& call) const {
    return static_cast<int>(std::count(server.Calls().begin(), server.Calls().end(), call));
  }
  // Lets the row's transition finish.
  void settle() { driver.frames(20, 1.0f / 30); }
};

// Opened over the shop hub, the auction's menu bar has the back button
// that returns there.
TEST_F(AuctionTest, TheMenuBarsBackButtonReturnsToTheScreenBelow) {
  driver.director()->pushScene(ShopAuctionLayer::scene());
  driver.frame();
  ASSERT_NE(driver.director()->getRunningScene(), scene);
  // A std::function rather than a plain lambda, since the depth-first search has to call itself by
  // name. It returns the first menu item with the back tag, or null.
  std::function<engine::MenuItem*(engine::Node*)> back = [&](engine::Node* node) -> engine::MenuItem* {
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (item && item->getTag() == kMenuPaneBack) return item;
    for (engine::Node* child : node->getChildren())
      if (engine::MenuItem* found = back(child)) return found;
    return nullptr;
  };
  engine::MenuItem* button = back(driver.director()->getRunningScene());
  ASSERT_NE(button, nullptr);
  button->activate();
  // The frame lets the scene change take effect before the running scene is compared.
  driver.frame();
  EXPECT_EQ(driver.director()->getRunningScene(), scene);
}

TEST_F(AuctionTest, RowsStartFromThePriceAndTheLeaderAndASettledRowIgnoresTaps) {
  ShopAuctionLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->timeLeftText(), "1 h 2 min");
  ShopAuctionCell* open = row(layer, 0);
  ShopAuctionCell* settled = row(layer, 1);
  ASSERT_TRUE(open && settled);
  EXPECT_EQ(open->state(), ShopAuctionCell::kNormal);
  EXPECT_STREQ(open->priceLabel()->getString(), "100");
  EXPECT_EQ(settled->state(), ShopAuctionCell::kSettled);
  EXPECT_STREQ(settled->statusLabel()->getString(), "settled");
  EXPECT_TRUE(settled->statusLabel()->isVisible());
  // The tap goes straight to the delegate method, so the row's own state must refuse it, not the
  // touch handling.
  layer->tableCellTouched(layer->table(), settled);
  EXPECT_EQ(settled->state(), ShopAuctionCell::kSettled);

  layer->tableCellTouched(layer->table(), open);
  EXPECT_EQ(open->state(), ShopAuctionCell::kOpening);
  settle();
  EXPECT_EQ(open->state(), ShopAuctionCell::kBidding);
  EXPECT_STREQ(open->priceBox()->getText(), "110") << "the least bid is the price plus the step";
  layer->tableCellUnSelected(layer->table(), open);
  EXPECT_EQ(open->state(), ShopAuctionCell::kClosing);
  settle();
  EXPECT_EQ(open->state(), ShopAuctionCell::kNormal);
}

// Worked through: a bid of 120 uses up the 100 bound diamonds and 20 of the 30 others, leaving 0
// and 10. The raise to 130 then costs 10 and leaves 0.
TEST_F(AuctionTest, ABidIsPaidFromTheBoundDiamondsFirstAndALeaderPaysTheRaise) {
  ShopAuctionLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ShopAuctionCell* cell = row(layer, 0);
  layer->tableCellTouched(layer->table(), cell);
  settle();
  cell->onBtnAdd(nullptr);
  EXPECT_STREQ(cell->priceBox()->getText(), "120");
  cell->onBtnBid(nullptr);
  ASSERT_TRUE(pump([&] { return calls("Game 1039") == 2; })) << "the list again after the bid";
  ASSERT_TRUE(settled());
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::BindedDiamond), 0);
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Diamond), 10);
  const auto& sdk = vendorSdkCalls();
  EXPECT_NE(std::find(sdk.begin(), sdk.end(), "TDCCTalkingDataGA::onEvent blackmarket,name=ruby,price=120"), sdk.end());
  driver.frame();
  // The list was fetched again, so the row is looked up anew instead of using the pointer from
  // before the bid.
  cell = row(layer, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->state(), ShopAuctionCell::kLeading) << "the fetched list shows the player leading";

  // Leading at 120, a bid of 130 takes the 10 of the raise.
  layer->tableCellTouched(layer->table(), cell);
  settle();
  EXPECT_STREQ(cell->priceBox()->getText(), "130");
  cell->onBtnBid(nullptr);
  ASSERT_TRUE(pump([&] { return calls("Game 1039") == 3; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(play.getuseInfoAttribute(DataContract::Diamond), 0);
  EXPECT_FLOAT_EQ(server.GetFixture().HeroValue(DataContract::Diamond), 0);
  EXPECT_EQ(server.GetFixture().shop.auctionItems[0].currentprice(), 130u);
}

TEST_F(AuctionTest, ABidBeyondBothDiamondsSendsNothingAndAHeldButtonSpeedsUp) {
  // Only the client's balances change here. With 50 diamonds against a least bid of 110, the
  // refusal must come from the client, which is why no bid call may be counted.
  play.setuseInfoAttribute(DataContract::BindedDiamond, 0);
  play.setuseInfoAttribute(DataContract::Diamond, 50);
  ShopAuctionLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ShopAuctionCell* cell = row(layer, 0);
  layer->tableCellTouched(layer->table(), cell);
  settle();
  cell->onBtnBid(nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(calls("Game 1040"), 0);
  EXPECT_TRUE(LackResLayer::alive());

  // Held for a second and a half: the ticks from the first second add 20.
  cell->addButton()->selected();
  for (int tick = 0; tick < 15; ++tick) cell->updateBtnResponse(0.1f);
  cell->addButton()->unselected();
  // The chooser starts at 110, the price of 100 plus the step of 10. Five or six fast ticks of 20
  // give 100 to 120; both are accepted because fifteen float steps of 0.1 needn't reach the
  // one-second mark on an exact tick.
  const int moved = cell->chosenPrice() - 110;
  EXPECT_GE(moved, 100);
  EXPECT_LE(moved, 120);
  EXPECT_EQ(moved % 20, 0);
}

// The bid reply, its whole effect. Taken: the cost leaves the bound
// diamonds first, the row becomes leading, the list is fetched again and
// the bid is reported. Refused: the error's hint and nothing else.
TEST_F(AuctionTest, TheBidReplyInAndItsEffectsOut) {
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    bool taken;
  } cases[] = {{"taken", DataContract::ERR_OK, true}, {"refused", DataContract::ERR_ARGUMNET_ERROR, false}};
  // The refused case must stay last: its Answer replaces the server's bid handling and isn't
  // undone within the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.taken)
      server.GamePeer(0)->Answer(
          "AuctionBid",
          [&c](const DataContract::__RPC_Game_AuctionBid_ARG_int32_index_uint32_bid__&) { return c.error; });
    play.setuseInfoAttribute(DataContract::Diamond, 30);
    play.setuseInfoAttribute(DataContract::BindedDiamond, 100);
    clearVendorSdkCalls();
    HintBox::destroySelf();
    ShopAuctionLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ShopAuctionCell* cell = row(layer, 0);
    layer->tableCellTouched(layer->table(), cell);
    settle();
    // Calls pile up over both cases and open() adds a list request itself, so the checks compare
    // with counts taken just before the bid.
    const int lists = calls("Game 1039");
    const int bids = calls("Game 1040");
    cell->onBtnBid(nullptr);  // 110, the lowest raise
    ASSERT_TRUE(pump([&] { return calls("Game 1040") == bids + 1; }));
    ASSERT_TRUE(settled());
    // A taken bid of 110 empties the 100 bound diamonds and takes 10 of the 30 others, leaving 20.
    // A refused one leaves 100 and 30.
    EXPECT_EQ(play.getuseInfoAttribute(DataContract::BindedDiamond), c.taken ? 0 : 100);
    EXPECT_EQ(play.getuseInfoAttribute(DataContract::Diamond), c.taken ? 20 : 30);
    EXPECT_EQ(calls("Game 1039"), lists + (c.taken ? 1 : 0));
    const auto& sdk = vendorSdkCalls();
    EXPECT_EQ(
        std::find(sdk.begin(), sdk.end(), "TDCCTalkingDataGA::onEvent blackmarket,name=ruby,price=110") != sdk.end(),
        c.taken);
    EXPECT_EQ(HintBox::current() != nullptr, !c.taken);
    if (c.taken) {
      driver.frame();
      ASSERT_NE(row(layer, 0), nullptr);
      EXPECT_EQ(row(layer, 0)->state(), ShopAuctionCell::kLeading);
    }
    // The old layer leaves the scene before the next case opens its own, so that only one auction
    // is there to react to replies.
    layer->removeFromParent();
  }
}

}  // namespace
