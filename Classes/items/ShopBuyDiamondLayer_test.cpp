// The diamond top-up against the loopback server on real sockets: the whole
// purchase (order, pushed serial, the channel's payment of the rounded
// amount, the pushed completion, the fresh user info and mailbox) with the
// screen gone before the push and a second serial ignored; refused orders,
// unfit serials and malformed completions that pay or fetch nothing; the
// product list's channel rule and first-charge marks; the pages and the
// VIP bar at the top level.
#include "ShopBuyDiamondLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "AndroidInterface.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "FixtureShop.h"
#include "GameQuonType.pb.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "ShopTables.h"
#include "VipContentLayer.h"
#include "base/FileUtils.h"
#include "menu/Menu.h"
#include "sprite/ProgressTimer.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace {

using tables::test::LoadRows;
using Pay = std::tuple<std::string, std::string, int>;

// Searches depth first for a label whose text equals `text` exactly; a part of the text is no
// match and a null node holds nothing. Visibility is not looked at, so a label on a hidden page is
// found too.
bool hasLabel(engine::Node* node, const std::string& text) {
  if (!node) return false;
  if (auto* label = dynamic_cast<engine::LabelTTF*>(node); label && text == label->getString()) return true;
  for (engine::Node* child : node->getChildren())
    if (hasLabel(child, text)) return true;
  return false;
}

// Fixture for one player on the loopback server, with small tables and a recorded payment in place
// of the channel's. The tests act on the client through the screen or the proxy, and read the
// effects from `pays`, the server's call log and the client's own player.
class TopUpTest : public ::testing::Test, protected playtest::PlayServer {
protected:
  TopUpTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    // The expected texts below are these formats filled in: "%d bought, %d held" with 120 and 30
    // must give a label reading "120 bought, 30 held".
    dictionary = {{3039, "Diamonds"}, {6152, "%d bought, %d held"}, {6156, "%d yuan"}, {2248, "VIP %d: %d more"}};
    // The text of 3205 is what the VIP bar shows at the top level. 3217 holds the channel codes
    // that shorten the product list; it is empty here, so all four products show.
    setConfig({{3204, "3"}, {3205, "top"}, {3217, ""}});
    // Column 0 is the product id and column 1 the price in yuan. Product 1 has a broken price on
    // purpose: 6.5 must reach the channel as the whole number 650.
    global.m_pDefrayalTable = LoadRows<tables::DefrayalTable>({{{0, "1"}, {1, "6.5"}, {3, "60"}, {4, "2"}, {5, "0"}},
                                                               {{0, "2"}, {1, "30"}, {3, "300"}, {4, "2"}, {5, "30"}},
                                                               {{0, "3"}, {1, "98"}, {3, "980"}, {4, "0"}, {5, "120"}},
                                                               {{0, "4"}, {1, "328"}, {3, "3280"}}});
    // Column 3 is the number of bought diamonds a level asks for. The bar measures against the
    // next level's row, so a hero at level 1 is measured against 300.
    tables.vip = LoadRows<tables::VipTable>({{{0, "1"}, {3, "60"}}, {{0, "2"}, {3, "300"}}, {{0, "3"}, {3, "1000"}}});
    play.initUseInfo(server.GetFixture().user);
    // The callback captures the fixture, so the destructor has to take it out again before `pays`
    // is gone.
    SorviHelper::setFakePay([this](const std::string& serial, const std::string& product, int amount) {
      pays.emplace_back(serial, product, amount);
    });
    // The current hint is shared by the whole program. It is cleared before and after each test,
    // so that a hint found by a test was raised by that test.
    HintBox::destroySelf();
  }
  ~TopUpTest() override {
    SorviHelper::setFakePay(nullptr);
    HintBox::destroySelf();
  }

  // Adds a new layer to the running scene and draws a frame, so the tests can measure and tap its
  // controls. The result is null when the layout cannot be built, hence the check after opening;
  // the scene owns the layer, and the pointer is good only until the layer is removed.
  ShopBuyDiamondLayer* open() {
    ShopBuyDiamondLayer* layer = ShopBuyDiamondLayer::create();
    if (layer) scene->addChild(layer);
    driver.frame();
    return layer;
  }
  bool pump(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  // Counts the log entries equal to `call`, such as "Game 1000" for the user info and "Game 1035"
  // for the mailbox. The count runs from the start of the test, so a test that repeats a flow must
  // compare it with an earlier reading.
  int calls(const std::string& call) const {
    int n = 0;
    for (const std::string& c : server.Calls()) n += c == call;
    return n;
  }
  // Sends the serial over the socket, so it takes effect only once the test pumps the network.
  // Tests that need the handler to run at once call the proxy directly instead.
  void pushSerial(const std::string& serial) {
    DataContract::__RPC_Game_SendOrderSerial_ARG_string_serial__ push;
    push.set_serial(serial);
    server.PushGame("SendOrderSerial", push);
  }
  // `text` is the diamonds bought and the diamonds held, parted by a comma.
  void pushCompletion(const std::string& text) {
    DataContract::__RPC_Game_OrderCompleted_ARG_string_msg__ push;
    push.set_msg(text);
    server.PushGame("OrderCompleted", push);
  }
  // The client's own count, not the server fixture's, so a credit made too early on the client
  // would show here.
  float diamonds() { return play.getuseInfoAttribute(DataContract::Diamond); }

  // Serial, product name and amount in hundredths of a yuan, in the order the payments were made.
  std::vector<Pay> pays;
};

TEST_F(TopUpTest, TheStatusBarLeavesOutTheLevel) {
  // Must exist before the screen opens, since it is what records the opening of the status bar.
  navtest::StandInScreens stands;
  ASSERT_NE(open(), nullptr);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->statusItems.shown(StatusItem::Level, true));
  EXPECT_TRUE(bar->statusItems.shown(StatusItem::AllDiamond, true));
}

// Follows one purchase from the finger to the confirmation. The screen is removed right after the
// order call, so all that follows has to be carried by the proxy's handlers.
TEST_F(TopUpTest, APurchaseIsPaidOnceThroughTheChannelAndCreditedByTheServerAlone) {
  server.GetFixture().social.mails.resize(2);
  uint64_t id = 7;
  // Two mails with ids 7 and 8, so that a fetched mailbox can be told by its size.
  for (auto& mail : server.GetFixture().social.mails) mail.set_id(id++), mail.set_title("paid");
  const float before = diamonds();
  ShopBuyDiamondLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // A finger on the first product.
  const engine::Rect product = screenBox(layer->layout()->findControl("product1"));
  driver.tap(engine::Point(product.getMidX(), product.getMidY()));
  EXPECT_EQ(layer->lastProduct(), 1);
  // The conversation does not need the screen.
  layer->removeFromParent();
  // Waits for the payment itself, which comes only after the order was answered and the serial
  // pushed.
  ASSERT_TRUE(pump([&] { return !pays.empty(); }));
  ASSERT_EQ(server.GetFixture().shop.openOrders.size(), 1u);
  const std::string serial = server.GetFixture().shop.openOrders[0];
  EXPECT_EQ(pays, std::vector<Pay>{Pay(serial, "Diamonds", 650)}) << "6.5 is paid as 650 hundredths";
  EXPECT_FLOAT_EQ(diamonds(), before) << "nothing credited before the server says so";

  // A second serial after the order was paid for is not paid again.
  pushSerial("SV99");
  // Books the payment on the server's side and gives the completion text for it. SV99 was pushed
  // first on the same connection, so it has been handled by the time the completion's effects
  // show, and the single payment checked below proves it was ignored.
  const std::optional<std::string> done = ConfirmPayment(server.GetFixture(), serial, 650);
  ASSERT_TRUE(done);
  pushCompletion(*done);
  // The call is logged when the server gets it, before the client has the reply, so the mailbox
  // size is awaited as well.
  ASSERT_TRUE(pump([&] { return calls("Game 1035") == 1 && global.m_mailBox.mails_size() == 2; }));
  EXPECT_EQ(pays.size(), 1u);
  EXPECT_EQ(calls("Game 1000"), 1) << "one fresh user info";
  EXPECT_FLOAT_EQ(diamonds(), before + 60) << "the server's own count";
  EXPECT_EQ(play.m_userInfo.heroinfo().diamondpurchase(), server.GetFixture().user.heroinfo().diamondpurchase());
  const std::string text = "60 bought, " + std::to_string(static_cast<int>(before + 60)) + " held";
  EXPECT_TRUE(hasLabel(scene, text)) << "the confirmation shows the server's two numbers";
}

TEST_F(TopUpTest, NoOrderOrAnUnfitSerialPaysNothingAndARefusedOrderArmsNoPayment) {
  ShopBuyDiamondLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  MyServerProxy* proxy = global.m_pServerProxy.get();
  // Nothing has been ordered yet, so a serial the server sends on its own must find no product to
  // pay for.
  pushSerial("SV1");
  ASSERT_TRUE(settled());
  EXPECT_TRUE(pays.empty()) << "no order outstanding";

  GameService* game = server.GamePeer(0);
  ASSERT_NE(game, nullptr);
  // Replaces the service's own answer to the order call until the next `Answer` for the same call.
  game->Answer("GetOrderSerial2", [] { return DataContract::ERR_NOT_ENOUGH_DIAMOND; });
  layer->doBuyDiamond(2, true);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(proxy->m_SendOrderSerial) << "a refused order arms no payment";

  // This answer accepts the order but brings no serial with it, as the empty `pays` below shows.
  // The handler therefore stays armed for the serials the test hands it.
  game->Answer("GetOrderSerial2", [] { return DataContract::ERR_OK; });
  layer->doBuyDiamond(2, true);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(proxy->m_SendOrderSerial);
  // An empty serial, one of 65 characters, and two with control characters inside. None of them
  // may use up the handler's one payment, since SV-2 must still be paid afterwards.
  for (const std::string& bad : {std::string(), std::string(65, 'a'), std::string("SV\n1"), std::string("SV\x01")})
    proxy->SendOrderSerial(bad);
  EXPECT_TRUE(pays.empty()) << "unfit serials do not cross to the channel";
  // The first fit serial pays product 2, 30 yuan as 3000 hundredths, and spends the handler; SV-3
  // then finds the order already paid.
  proxy->SendOrderSerial("SV-2");
  proxy->SendOrderSerial("SV-3");
  EXPECT_EQ(pays, std::vector<Pay>{Pay("SV-2", "Diamonds", 3000)});

  // An order for a product the table lacks pays nothing.
  layer->doBuyDiamond(77, true);
  // The server still accepts every order here, so it is the client that has to stop a product
  // without a row. The count stays at the one payment for SV-2.
  ASSERT_TRUE(settled());
  proxy->SendOrderSerial("SV-4");
  EXPECT_EQ(pays.size(), 1u);
}

TEST_F(TopUpTest, AMalformedCompletionFetchesNothing) {
  open();
  MyServerProxy* proxy = global.m_pServerProxy.get();
  ASSERT_TRUE(proxy->m_OrderCompleted) << "installed by the screen";
  // No comma, no first number, and no text at all. The text is checked before anything is sent, so
  // none of them leads to a user info call.
  for (const char* bad : {"12030", ",30", ""}) proxy->OrderCompleted(bad);
  ASSERT_TRUE(settled());
  EXPECT_EQ(calls("Game 1000"), 0);

  GameService* game = server.GamePeer(0);
  ASSERT_NE(game, nullptr);
  game->Answer("GetUserInfo", [] {
    DataContract::UserInfoMsg refused;
    refused.set_error(DataContract::ERR_USR_NOT_EXIST);
    return refused;
  });
  // Well formed, so the user info is asked for once. The refusal then has to stop both the mailbox
  // call and the confirmation.
  proxy->OrderCompleted("120,30");
  ASSERT_TRUE(settled());
  EXPECT_EQ(calls("Game 1000"), 1);
  EXPECT_EQ(calls("Game 1035"), 0) << "a refused user info ends the flow";
  EXPECT_FALSE(hasLabel(scene, "120 bought, 30 held"));
}

// Opens the screen once for each case, as the list is fitted to the channel codes and the used
// first charges while it is built.
TEST_F(TopUpTest, TheChannelListHidesTheLastTwoProductsAndOpenFirstChargesPulse) {
  // `codes` is the text of 3217, parted by semicolons. `used` has bit n set once the first charge
  // of product n is spent: 1u << 1 takes the mark off product 1 and leaves product 2's.
  struct Case {
    const char* codes;
    uint32_t used;
    bool lastShown;
    bool firstMarked;
    bool secondMarked;
  } cases[] = {{"", 0, true, true, true},
               {"uc;sorvi", 0, false, true, true},
               {"uc", 1u << 1, true, false, true},
               {"", (1u << 1) | (1u << 2), true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes + std::string(" used ") + std::to_string(c.used));
    setConfig({{3204, "3"}, {3205, "top"}, {3217, c.codes}});
    play.m_userInfo.mutable_heroinfo()->set_purchaseperpackage(c.used);
    ShopBuyDiamondLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    auto* menu = layer->layout()->findControl<engine::Menu>("chargeMenu");
    ASSERT_NE(menu, nullptr);
    // Hidden products stay in the menu, so the count is four in every case and only their
    // visibility differs.
    ASSERT_EQ(menu->getChildrenCount(), 4u);
    EXPECT_TRUE(layer->layout()->findControl("product2")->isVisible());
    EXPECT_EQ(layer->layout()->findControl("product3")->isVisible(), c.lastShown);
    EXPECT_EQ(layer->layout()->findControl("product4")->isVisible(), c.lastShown);
    // With only two products left there is nothing to scroll, so the shortened list takes no
    // touches.
    EXPECT_EQ(layer->productList()->isTouchEnabled(), c.lastShown);
    EXPECT_EQ(layer->layout()->findControl("first1")->isVisible(), c.firstMarked);
    EXPECT_EQ(layer->layout()->findControl("first2")->isVisible(), c.secondMarked);
    // A price with a fraction shows two decimals, a whole one none: 6.50 and 30.
    EXPECT_TRUE(hasLabel(layer, "6.50 yuan")) << "6.5 shows as the 650 hundredths it is charged";
    EXPECT_TRUE(hasLabel(layer, "30 yuan"));
    layer->removeFromParent();
  }
}

// The page tabs, as a finger finds them: side by side on the window, each
// taking the touches at its middle; a touch switches the page and the
// tabs' pictures.
TEST_F(TopUpTest, AFingerOnATabSwitchesThePageAndItsPictures) {
  ShopBuyDiamondLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  engine::Node* charge = layer->layout()->findControl("chargebutton");
  engine::Node* vip = layer->layout()->findControl("vipbutton");
  ASSERT_TRUE(charge && vip);
  const engine::Size win = driver.director()->getWinSize();
  for (engine::Node* tab : {charge, vip}) {
    EXPECT_TRUE(boxWithin(screenBox(tab), engine::Rect(0, 0, win.width, win.height)));
    EXPECT_FLOAT_EQ(screenBox(tab).size.height, 105);
  }
  EXPECT_FALSE(boxesOverlap(screenBox(charge), screenBox(vip)));
  // Taps where the node is drawn on the screen rather than calling its handler, so a tab covered
  // by something else would fail the test. The frame lets the switch be drawn before the next
  // reading.
  auto tapMiddle = [&](engine::Node* node) {
    const engine::Rect box = screenBox(node);
    driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    driver.frame();
  };
  // The file name without its folders. When there is no slash, npos + 1 is 0 and the whole name is
  // kept; a missing sprite or texture gives an empty name, which fails the comparison instead of
  // crashing.
  auto picture = [&](const char* name) -> std::string {
    auto* sprite = layer->layout()->findControl<engine::Sprite>(name);
    const std::string file = sprite && sprite->getTexture() ? sprite->getTexture()->getFile() : "";
    return file.substr(file.find_last_of('/') + 1);
  };
  EXPECT_EQ(picture("chargeSp"), "charge_front.png");
  EXPECT_EQ(picture("vipSp"), "vip_back.png");

  tapMiddle(vip);
  EXPECT_EQ(layer->getPage(), TablePageStats::kVip);
  EXPECT_TRUE(layer->vipPage()->isVisible());
  EXPECT_FALSE(layer->productList()->isVisible());
  EXPECT_EQ(picture("chargeSp"), "charge_back.png");
  EXPECT_EQ(picture("vipSp"), "vip_front.png");
  // Measured again because both tabs have changed their pictures since the first check.
  EXPECT_FALSE(boxesOverlap(screenBox(charge), screenBox(vip)));

  tapMiddle(charge);
  EXPECT_EQ(layer->getPage(), TablePageStats::kCharge);
  EXPECT_FALSE(layer->vipPage()->isVisible());
  EXPECT_TRUE(layer->productList()->isVisible());
  EXPECT_EQ(picture("chargeSp"), "charge_front.png");
  EXPECT_EQ(picture("vipSp"), "vip_back.png");
}

// Added to the scene of a screen whose buttons lie under the tabs (the
// hub's first-charge button, a side menu panel at -129), the tabs still
// take the finger.
TEST_F(TopUpTest, TheTabsTakeTheFingerOverTheButtonsOfTheScreenBelow) {
  int belowTaps = 0;
  engine::MenuItem* below = engine::MenuItem::create();
  // As large as the window with its corner at the origin, so any touch the tabs let through lands
  // on this button and is counted.
  below->setContentSize(driver.director()->getWinSize());
  below->setAnchorPoint(engine::Point(0, 0));
  below->setCallback([&belowTaps](engine::Object*) { ++belowTaps; });
  engine::Menu* menu = engine::Menu::create();
  menu->setTouchPriority(-129);
  menu->addChild(below);
  scene->addChild(menu);
  driver.frame();
  ShopBuyDiamondLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  driver.tapMiddleOf(layer->layout()->findControl("vipbutton"));
  driver.frame();
  EXPECT_EQ(layer->getPage(), TablePageStats::kVip);
  driver.tapMiddleOf(layer->layout()->findControl("chargebutton"));
  driver.frame();
  EXPECT_EQ(layer->getPage(), TablePageStats::kCharge);
  EXPECT_EQ(belowTaps, 0);
}

// The completion's user-info reply, its whole effect: taken, the player is
// the server's, every cached dataset is stale, the mail is asked again and
// the confirmation shows; refused, nothing changes and nothing is sent.
TEST_F(TopUpTest, TheCompletionsUserInfoReplyInAndItsEffectsOut) {
  // Both cases push the same completion; only the error code of the user info reply differs.
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    bool taken;
  } cases[] = {{"taken", DataContract::ERR_OK, true}, {"refused", DataContract::ERR_ARGUMNET_ERROR, false}};
  ASSERT_NE(open(), nullptr);  // installs the completion handler, which outlives the screen
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.GamePeer(0)->Answer("GetUserInfo", [this, &c] {
      DataContract::UserInfoMsg reply;
      reply.set_error(c.error);
      *reply.mutable_info() = server.GetFixture().user;
      // The reply says VIP 7 while the client is set to VIP 1 below, so the level left at the end
      // tells whether the reply was taken.
      reply.mutable_info()->mutable_heroinfo()->set_vip(7);
      return reply;
    });
    play.m_userInfo.mutable_heroinfo()->set_vip(1);
    // Cleared before each case; a reply that is taken must set all sixteen bits.
    global.m_state.netMask = 0;
    const int mailsBefore = calls("Game 1035");
    const int usersBefore = calls("Game 1000");
    pushCompletion("120,30");
    ASSERT_TRUE(pump([&] { return calls("Game 1000") == usersBefore + 1; }));
    if (c.taken) {
      // Only a taken reply leads to a mailbox call, so only then is there one to wait for. The
      // refused case relies on `settled` to let a wrong call arrive before the counts are
      // compared.
      ASSERT_TRUE(pump([&] { return calls("Game 1035") == mailsBefore + 1; }));
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(play.m_userInfo.heroinfo().vip(), c.taken ? 7u : 1u);
    EXPECT_EQ(global.m_state.netMask, c.taken ? 0xffffu : 0u);
    EXPECT_EQ(calls("Game 1035"), mailsBefore + (c.taken ? 1 : 0));
    EXPECT_EQ(hasLabel(scene, "120 bought, 30 held"), c.taken);
    // Walks a copy, because removing a child changes the scene's own list. Clearing the scene
    // takes away the first case's confirmation, which the second case would otherwise find; the
    // second case also runs without the screen.
    for (engine::Node* child : std::vector<engine::Node*>(scene->getChildren().begin(), scene->getChildren().end()))
      child->removeFromParent();
  }
}

TEST_F(TopUpTest, PagesAndTheVipBar) {
  engine::Scene* vipScene = ShopBuyDiamondLayer::scene(TablePageStats::kVip);
  // Looked up before the scene runs, because the layer swaps this tag for `kTag` on entering.
  auto* onVip = dynamic_cast<ShopBuyDiamondLayer*>(vipScene->getChildByTag(ShopBuyDiamondLayer::kSceneTag));
  ASSERT_NE(onVip, nullptr);
  EXPECT_EQ(global.m_nScreenId, 1054);
  driver.director()->replaceScene(vipScene);
  driver.frame();
  driver.frame();
  EXPECT_EQ(onVip->getTag(), ShopBuyDiamondLayer::kTag);
  EXPECT_EQ(onVip->getPage(), TablePageStats::kVip);
  EXPECT_TRUE(onVip->vipPage()->isVisible());
  EXPECT_FALSE(onVip->productList()->isVisible());
  // The VIP page holds one privilege page per level up to the top one, the
  // first level's first for a hero below VIP 2.
  auto* privileges = dynamic_cast<VipContentLayer*>(onVip->vipPage());
  ASSERT_NE(privileges, nullptr);
  ASSERT_NE(privileges->pages(), nullptr);
  // One page for each of the three rows of the VIP table.
  EXPECT_EQ(privileges->pages()->getPageCount(), 3);
  EXPECT_EQ(privileges->pages()->getCurPage(), 0);
  EXPECT_NE(dynamic_cast<VipCommonUnit*>(privileges->pages()->getPage(0)), nullptr);
  onVip->onBtnCharge(nullptr);
  EXPECT_FALSE(onVip->vipPage()->isVisible());
  EXPECT_TRUE(onVip->productList()->isVisible());

  auto* hero = play.m_userInfo.mutable_heroinfo();
  hero->set_vip(1);
  // 150 bought at level 1 against the 300 of level 2: the bar stands at 150 / 300 = 50 percent and
  // the tip asks for 300 - 150 = 150 more.
  hero->set_diamondpurchase(150);
  ShopBuyDiamondLayer* layer = ShopBuyDiamondLayer::create();
  vipScene->addChild(layer);
  driver.frame();
  EXPECT_EQ(layer->getPage(), TablePageStats::kCharge);
  ASSERT_NE(layer->vipBar(), nullptr);
  EXPECT_FLOAT_EQ(layer->vipBar()->getPercentage(), 50);
  EXPECT_STREQ(layer->layout()->findControl<engine::LabelTTF>("progressLabel")->getString(), "150/300");
  layer->OnBtnEnabledTips(nullptr);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "VIP 2: 150 more");
  // Removed so that the null check at the end can only mean that the top level raised no hint.
  HintBox::destroySelf();

  // Level 3 has no row after it, so the bar is full and shows the text of 3205, although the hero
  // still has only 150 bought.
  hero->set_vip(3);
  layer = ShopBuyDiamondLayer::create();
  vipScene->addChild(layer);
  driver.frame();
  EXPECT_FLOAT_EQ(layer->vipBar()->getPercentage(), 100);
  EXPECT_STREQ(layer->layout()->findControl<engine::LabelTTF>("progressLabel")->getString(), "top");
  layer->OnBtnEnabledTips(nullptr);
  EXPECT_EQ(HintBox::current(), nullptr) << "no hint at the top level";
}

}  // namespace
