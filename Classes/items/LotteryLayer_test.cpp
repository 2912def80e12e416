// The lottery screen against the loopback server: the free-draw countdowns
// follow the server's times on the engine's clock, a free draw keeps the
// price and restarts its cool-down while a paid one pays and leaves a
// running cool-down alone, the hwao draw is sent in the perfect draw's
// place, only a free draw asks the free-draw cues again, a draw the player
// cannot pay sends nothing, a ten-draw deals its
// cards to their places and cannot be skipped, a single draw skips to its
// summary, "again" draws without waits, a refused draw changes nothing, a
// draw answered after the screen left is booked all the same.
#include "LotteryLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "HintBox.h"
#include "LackResLayer.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;

constexpr int64_t kNow = 1700000000;

class LotteryLayerTest : public ::testing::Test {
protected:
  LotteryLayerTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    w.setConfig({{2020, "8212;1"},
                 {6600, "11;90"},
                 {3005, "2;280"},
                 {6603, "2;250"},
                 {6601, "70"},
                 {6602, "10"},
                 {4060, "24"},
                 {4061, "48"},
                 {4062, "72"},
                 {2041, "800"}});
    w.dictionary = {{2232, "%d:%02d:%02d"}, {2231, " left"}, {2249, "tickets %d"}, {6007, "refused"}};
    w.global.m_nServerTime = kNow;
    HintBox::destroySelf();
    // Each draw answers `next` and remembers its index.
    w.server.GamePeer(0)->Answer("FreeDraw", [this](const DataContract::__RPC_Game_FreeDraw_ARG_uint32_index__& a) {
      indexes.push_back(static_cast<int>(a.index()));
      return next;
    });
    w.server.GamePeer(0)->Answer("GetNextFreeDrawTime", [this] {
      DataContract::NextFreeDrawTimeMsg reply;
      reply.set_error(timesError);
      for (int64_t t : times) reply.add_time(t);
      return reply;
    });
    w.server.GamePeer(0)->Answer("GetObjectCount",
                                 [this](const DataContract::__RPC_Game_GetObjectCount_ARG_uint32_type__& a) {
                                   counted.push_back(static_cast<int>(a.type()));
                                   return serverHwao;
                                 });
    next.set_error(DataContract::ERR_OK);
  }
  ~LotteryLayerTest() override { HintBox::destroySelf(); }

  LotteryLayer* open() {
    LotteryLayer* layer = LotteryLayer::create();
    w.scene->addChild(layer, 0, LotteryLayer::kSceneTag);
    EXPECT_TRUE(w.answered(w.replies.size() + 1));
    w.driver.frame();
    return layer;
  }
  // One draw of `kind` by its button, answered.
  void tapButton(LotteryLayer* layer, int kind) {
    ConfigurableNode* b = layer->buttons()->button(kind);
    ASSERT_NE(b, nullptr);
    auto* bg = dynamic_cast<engine::MenuItem*>(findControlIn(b, "bg"));
    ASSERT_NE(bg, nullptr);
    w.driver.tapMiddleOf(bg);
    EXPECT_TRUE(w.settled());
  }
  void items(int object, int count, int cards) {
    next.clear_items();
    for (int i = 0; i < cards; ++i) {
      auto* pair = next.add_items();
      pair->set_objectid(object);
      pair->set_count(static_cast<uint32_t>(count));
    }
  }
  std::string timerText(LotteryLayer* layer, int button) {
    auto* label = dynamic_cast<engine::LabelTTF*>(findControlIn(layer->buttons()->button(button), "timer_text"));
    return label ? label->getString() : std::string();
  }
  bool visible(ConfigurableNode* layout, const char* name) {
    engine::Node* node = findControlIn(layout, name);
    return node && node->isVisible();
  }

  PlayServer w;
  DataContract::PetListMsg next;
  std::vector<int> indexes;
  std::vector<int> counted;
  std::vector<int64_t> times{kNow + 25 * 3600 + 62, 0, kNow - 10};
  DataContract::ErrorCodes timesError = DataContract::ERR_OK;
  int serverHwao = 33;
};

// The bar counts tickets and hwao points in place of the level, action
// points and gold.
TEST_F(LotteryLayerTest, TheStatusBarShowsTicketsAndHwaoPoints) {
  navtest::StandInScreens stands;
  open();
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  for (StatusItem off : {StatusItem::Level, StatusItem::Ap, StatusItem::Gold})
    EXPECT_FALSE(bar->statusItems.shown(off, true)) << static_cast<int>(off);
  for (StatusItem on : {StatusItem::Item8212, StatusItem::Item14})
    EXPECT_TRUE(bar->statusItems.shown(on, false)) << static_cast<int>(on);
  EXPECT_TRUE(bar->statusItems.shown(StatusItem::AllDiamond, true));
}

// Each draw picture stands on its own button inside the window, and a
// finger's tap at its middle draws that button's kind.
TEST_F(LotteryLayerTest, EachDrawPictureStandsOnItsButtonAndATapThereDrawsItsKind) {
  setItemCount(2, 3000);
  items(201, 1, 1);
  times = {0, 0, 0};
  LotteryLayer* layer = open();
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  for (int kind = 0; kind < 4; ++kind) {
    ConfigurableNode* b = layer->buttons()->button(kind);
    ASSERT_NE(b, nullptr) << kind;
    auto* bg = dynamic_cast<engine::MenuItem*>(findControlIn(b, "bg"));
    ASSERT_NE(bg, nullptr) << kind;
    const engine::Rect picture = bg->boundingBoxInWorld();
    const engine::Point mid(picture.getMidX(), picture.getMidY());
    const engine::Point corner = b->convertToWorldSpace(engine::Point(0, 0));
    const engine::Point far =
        b->convertToWorldSpace(engine::Point(b->getContentSize().width, b->getContentSize().height));
    EXPECT_TRUE(mid.x > corner.x && mid.x < far.x && mid.y > corner.y && mid.y < far.y)
        << "button " << kind << ": picture middle (" << mid.x << ", " << mid.y << ") outside (" << corner.x << ", "
        << corner.y << ") - (" << far.x << ", " << far.y << ")";
    EXPECT_TRUE(picture.getMinX() >= 0 && picture.getMaxX() <= win.width) << "button " << kind;
    w.driver.tapMiddleOf(bg);
    EXPECT_TRUE(w.settled());
    layer->onContinue(nullptr);
  }
  EXPECT_EQ(indexes, std::vector<int>({10, 11, 12, 3}));
}

// A won count of 2^31 or more (the server's unsigned counter) is a gain:
// the holdings take it clamped to 2^31 - 1 instead of losing it.
TEST_F(LotteryLayerTest, AWonCountBeyondTheIntRangeIsHeldClamped) {
  const struct {
    uint32_t won;
    int held;
  } cases[] = {{5, 5}, {2147483647u, 2147483647}, {2147483648u, 2147483647}, {4294967295u, 2147483647}};
  times = {0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.won);
    w.play.m_bag.Clear();
    next.clear_items();
    auto* pair = next.add_items();
    pair->set_objectid(201);
    pair->set_count(c.won);
    LotteryLayer* layer = open();
    tapButton(layer, 1);  // free
    EXPECT_EQ(getItemCount(201), c.held);
    layer->removeFromParent();
  }
}

TEST_F(LotteryLayerTest, FreeDrawCountdownsFollowTheServersTimesSecondBySecond) {
  LotteryLayer* layer = open();
  // The first tick runs at once.
  EXPECT_EQ(layer->buttons()->countdowns()[0], 25 * 3600 + 61);
  EXPECT_EQ(layer->buttons()->countdowns()[1], 0);
  EXPECT_EQ(layer->buttons()->countdowns()[2], 0);
  EXPECT_EQ(timerText(layer, 0), "25:01:01 left");
  ConfigurableNode* b0 = layer->buttons()->button(0);
  EXPECT_TRUE(visible(b0, "timer"));
  EXPECT_FALSE(visible(b0, "freeLottery"));
  EXPECT_TRUE(visible(layer->buttons()->button(1), "freeLottery"));
  EXPECT_FALSE(visible(layer->buttons()->button(3), "freeNode"));
  w.driver.runFor(2.05f);
  EXPECT_EQ(layer->buttons()->countdowns()[0], 25 * 3600 + 59);
  EXPECT_EQ(timerText(layer, 0), "25:00:59 left");
}

TEST_F(LotteryLayerTest, AFailedTimeQueryShowsItsErrorAndBuildsNoButtons) {
  timesError = DataContract::ERR_ARGUMNET_ERROR;
  LotteryLayer* layer = open();
  EXPECT_EQ(layer->buttons()->layout(), nullptr);
  ASSERT_NE(HintBox::current(), nullptr);
}

TEST_F(LotteryLayerTest, AFreeDrawKeepsThePriceAndRestartsItsCooldownAPaidOneLeavesARunningOneAlone) {
  w.bagItem(8212, 3);
  setItemCount(2, 0);
  setItemCount(11, 100);
  items(201, 1, 1);
  coretest::CueCounts cues;
  LotteryLayer* layer = open();
  tapButton(layer, 1);  // free
  ASSERT_EQ(indexes, std::vector<int>({11}));
  EXPECT_EQ(cues.polls, std::vector<std::string>{"PushAllLotteryCue true"});
  EXPECT_EQ(getItemCount(11), 100);
  EXPECT_EQ(layer->buttons()->countdowns()[1], 48 * 3600);
  EXPECT_EQ(getItemCount(201), 1);

  layer->onContinue(nullptr);
  const int running = layer->buttons()->countdowns()[0];
  tapButton(layer, 0);  // still cooling down: paid with a ticket
  ASSERT_EQ(indexes, std::vector<int>({11, 0}));
  EXPECT_EQ(getItemCount(8212), 2);
  EXPECT_EQ(layer->buttons()->countdowns()[0], running);
  EXPECT_EQ(cues.polls.size(), 1u) << "a paid draw leaves the free-draw cues alone";
}

TEST_F(LotteryLayerTest, ADrawAnsweredAfterThePlayerLeftIsBookedAndLeavesTheScreenAlone) {
  w.bagItem(8212, 3);
  items(201, 1, 1);
  FillRequiredDefaults(*next.mutable_info());
  DataContract::CreatureBaseInfo* pet = next.mutable_info()->add_pets();
  FillRequiredDefaults(*pet);
  pet->set_id(7001);
  times = {kNow + 100, kNow + 100, kNow + 100};  // no free draw: paid with a ticket
  const int petsBefore = w.global.m_allPets.pets_size();
  LotteryLayer* layer = open();
  layer->retain();
  auto* bg = dynamic_cast<engine::MenuItem*>(findControlIn(layer->buttons()->button(0), "bg"));
  ASSERT_NE(bg, nullptr);
  w.driver.tapMiddleOf(bg);
  layer->removeFromParent();  // gone before the reply
  EXPECT_TRUE(w.settled());
  ASSERT_EQ(indexes, std::vector<int>({0}));
  EXPECT_EQ(getItemCount(8212), 2);
  EXPECT_EQ(getItemCount(201), 1);
  ASSERT_EQ(w.global.m_allPets.pets_size(), petsBefore + 1);
  EXPECT_EQ(w.global.m_allPets.pets(petsBefore).id(), 7001u);
  EXPECT_EQ(layer->lastDraw().items_size(), 0) << "no card dealt on the gone screen";
  EXPECT_FALSE(layer->resultMenu()->isVisible());
  layer->release();
}

TEST_F(LotteryLayerTest, HeldHwaoPointsTurnThePerfectDrawIntoTheHwaoDrawFreeOrPaid) {
  setItemCount(2, 1000);
  w.bagItem(14, 70);
  items(201, 1, 1);
  times = {kNow + 100, kNow + 100, kNow + 100};
  LotteryLayer* layer = open();
  tapButton(layer, 2);
  EXPECT_EQ(layer->currentKind(), lottery::kHwaoDraw);
  EXPECT_EQ(getItemCount(2), 720);  // the perfect draw's price
  // Another screen whose free perfect draw is due sends the free hwao draw.
  times = {0, 0, 0};
  LotteryLayer* second = open();
  tapButton(second, 2);
  EXPECT_EQ(indexes, std::vector<int>({4, 14}));
}

TEST_F(LotteryLayerTest, ADrawThePlayerCannotPaySendsNothing) {
  times = {kNow + 100, kNow + 100, kNow + 100};
  setItemCount(2, 0);
  setItemCount(11, 10);
  LotteryLayer* layer = open();
  tapButton(layer, 1);  // 90 bound diamonds: the top-up pop-up
  tapButton(layer, 0);  // no ticket: the ticket's redirect
  EXPECT_TRUE(indexes.empty());
  EXPECT_NE(w.scene->getChildByTag(LackResLayer::kTag), nullptr);
  EXPECT_EQ(getItemCount(11), 10);
}

// Tickets held beyond the int range (the bag's unsigned 32-bit counter) pay
// a ticket draw, and the draw takes its ticket from the whole count.
TEST_F(LotteryLayerTest, TicketsHeldBeyondTheIntRangePayADraw) {
  times = {kNow + 100, kNow + 100, kNow + 100};
  for (uint32_t held : {2147483648u, 4294967295u}) {
    SCOPED_TRACE(held);
    w.play.m_bag.Clear();
    w.bagItem(8212, held);
    indexes.clear();
    LotteryLayer* layer = open();
    tapButton(layer, 0);
    EXPECT_EQ(indexes, std::vector<int>{0});
    EXPECT_EQ(getItemCount(8212), static_cast<int64_t>(held) - 1);
    EXPECT_EQ(w.scene->getChildByTag(LackResLayer::kTag), nullptr);
    layer->removeFromParent();
  }
}

TEST_F(LotteryLayerTest, ARefusedDrawShowsItsErrorAndChangesNothing) {
  next.set_error(DataContract::ERR_NOT_ENOUGH_DIAMOND);
  items(201, 1, 1);
  coretest::CueCounts cues;
  LotteryLayer* layer = open();
  tapButton(layer, 1);
  ASSERT_EQ(indexes.size(), 1u);
  EXPECT_TRUE(cues.polls.empty());
  EXPECT_EQ(getItemCount(201), 0);
  EXPECT_EQ(layer->buttons()->countdowns()[1], 0);
  EXPECT_FALSE(layer->resultMenu()->isVisible());
  EXPECT_NE(HintBox::current(), nullptr);
}

TEST_F(LotteryLayerTest, ATenDrawDealsEveryCardToItsPlaceCannotBeSkippedAndThenShowsTheShareButton) {
  setItemCount(2, 3000);
  items(201, 1, 10);
  LotteryLayer* layer = open();
  tapButton(layer, 3);
  EXPECT_EQ(indexes, std::vector<int>({3}));
  EXPECT_EQ(getItemCount(2), 500);
  EXPECT_EQ(getItemCount(201), 10);
  EXPECT_FALSE(layer->animating());
  // A touch now does not skip.
  const int touch = w.driver.touchBegin(engine::Point(10, 10));
  w.driver.touchEnd(touch);
  w.driver.runFor(2.0f);
  ASSERT_EQ(layer->resultMenu()->getChildrenCount(), 10u);
  w.driver.runFor(6.0f);
  EXPECT_EQ(layer->pendingCards(), 0);
  const engine::Point c(0, 0);
  for (engine::Node* card : layer->resultMenu()->getChildren()) {
    const int j = -card->getZOrder();
    const engine::Point at = lottery::cardTarget(j, 10, c);
    EXPECT_NEAR(card->getPositionX(), at.x, 0.5f) << j;
    EXPECT_NEAR(card->getPositionY(), at.y, 0.5f) << j;
  }
  ASSERT_NE(layer->menuLayer()->shareButton(), nullptr);
  EXPECT_TRUE(layer->menuLayer()->shareButton()->isVisible());
  // Ten cards of a perfect draw each earned hwao points.
  EXPECT_EQ(getItemCount(14), 100);
}

TEST_F(LotteryLayerTest, ElevenResultsPutTheEleventhCardInTheMiddle) {
  setItemCount(2, 3000);
  items(201, 1, 11);
  LotteryLayer* layer = open();
  tapButton(layer, 3);
  w.driver.runFor(8.0f);
  bool centred = false;
  for (engine::Node* card : layer->resultMenu()->getChildren())
    if (card->getZOrder() == -10) centred = card->getPosition().x == 0 && card->getPosition().y == 0;
  EXPECT_TRUE(centred);
}

TEST_F(LotteryLayerTest, ATouchSkipsASingleDrawToItsSummaryAndReadsTheHwaoPointsBack) {
  setItemCount(11, 100);
  items(201, 3, 1);
  times = {kNow + 100, kNow + 100, kNow + 100};
  LotteryLayer* layer = open();
  tapButton(layer, 1);
  EXPECT_TRUE(layer->animating());
  const int touch = w.driver.touchBegin(engine::Point(10, 10));
  w.driver.touchEnd(touch);
  EXPECT_TRUE(w.answered(w.replies.size() + 1));
  EXPECT_FALSE(layer->animating());
  EXPECT_EQ(counted, std::vector<int>({14}));
  EXPECT_EQ(getItemCount(14), 33);
  EXPECT_EQ(layer->resultMenu()->getChildrenCount(), 1u);
  EXPECT_TRUE(layer->oncePanel()->isVisible());
  EXPECT_FALSE(layer->ticketPanel()->isVisible());
  layer->onContinue(nullptr);
  EXPECT_FALSE(layer->oncePanel()->isVisible());
  EXPECT_TRUE(layer->buttons()->isVisible());
}

TEST_F(LotteryLayerTest, AgainOnTheTicketPanelDrawsOnceMoreWithoutWaits) {
  w.bagItem(8212, 5);
  items(201, 1, 1);
  times = {kNow + 100, kNow + 100, kNow + 100};
  LotteryLayer* layer = open();
  tapButton(layer, 0);
  w.driver.runFor(6.0f);
  ASSERT_TRUE(layer->ticketPanel()->isVisible());
  auto* again = dynamic_cast<engine::MenuItem*>(findControlIn(layer->ticketPanel(), "btn_again"));
  ASSERT_NE(again, nullptr);
  const size_t before = w.replies.size();
  w.driver.tapMiddleOf(again);
  ASSERT_TRUE(w.answered(before + 1));
  EXPECT_EQ(indexes, std::vector<int>({0, 0}));
  EXPECT_EQ(getItemCount(8212), 3);
  w.driver.frames(5);
  // No waits: the card is turned and the panel back at once.
  EXPECT_TRUE(layer->ticketPanel()->isVisible());
  EXPECT_EQ(layer->pendingCards(), 0);
  auto* count = dynamic_cast<engine::LabelTTF*>(findControlIn(layer->ticketPanel(), "count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(std::string(count->getString()), "tickets 3");
}

}  // namespace
