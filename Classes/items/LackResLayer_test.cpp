// The lack-of-resource pop-ups against the loopback server: one layer at a
// time and each kind's look, the three purchases made in place (action
// points after their price came, arena challenges within the diamonds held,
// stage runs at the stage's price) with the purchases used up today turned
// into their redirects, an empty price list that names no price, the
// potion, and the redirect dialog: its panel height, the ids it redirects
// or refuses, the source level check and the screens its jumps open.
#include "LackResLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "HintBox.h"
#include "LackResRules.h"
#include "Navigator.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

// A redirect row with `sources` sources (the first linking to 1019 from
// level 10) and the sources' frame shown or not.
Row lackRow(int id, int sources, int showFrame) {
  // Columns 0, 1 and 5 hold the id, the object's name and the frame flag; the sources follow from
  // column 7.
  Row row{{0, std::to_string(id)}, {1, "thing"}, {4, "2"}, {5, std::to_string(showFrame)}};
  // Each source takes three columns: its text, the screen id of its jump and the level it asks
  // for. Source 0 fills columns 7, 8 and 9, source 1 fills 10, 11 and 12. A screen id of 0 marks a
  // source without a jump, so with two or more sources a row holds both sorts.
  for (int s = 0; s < sources; ++s) {
    row[7 + 3 * s] = "source " + std::to_string(s);
    row[8 + 3 * s] = s == 0 ? "1019" : "0";
    row[9 + 3 * s] = s == 0 ? "10" : "0";
  }
  return row;
}

// One player on a loopback server per test, with the texts, prices and table rows the pop-ups
// read. The hint box, the recorded screen calls and the area links are shared by the whole
// process, so the fixture resets or restores them around each test.
class LackResTest : public ::testing::Test {
protected:
  // The links are copied before the body runs, so a test may put its own functions into the slots
  // and the destructor can bring back what was there.
  LackResTest() : m_links(areaLinks()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    // The texts are short stand-alone strings, so an expected label can be written out in full.
    // Those with %d or %s show that the numbers and names were filled in: 3504 with two potions
    // held reads "held 2".
    w.dictionary = {{3010, "buy diamonds"},    {3012, "buy points"},    {3009, "sorry"},
                    {3017, "bought"},          {7200, "no more runs"},  {6007, "refused"},
                    {11040, "restore for %d"}, {2245, "%d for run %d"}, {5318, "%d diamonds for %s"},
                    {3502, "from level %d"},   {3504, "held %d"},       {5066, "no %s"}};
    // 2040 is the price list of action points and 6112 that of arena challenges, one entry per
    // purchase made today, counted from 0. 6111 is how many challenges one purchase gives, and
    // 3411 the item type of the potion.
    w.setConfig({{2040, "10;20;30"}, {6112, "5;8"}, {6111, "3"}, {3411, "8001"}});
    // A hint left by an earlier test would otherwise be read by hintText() as this test's own.
    HintBox::destroySelf();
    screenCalls().clear();
  }
  ~LackResTest() override {
    HintBox::destroySelf();
    // The slots may still hold lambdas that captured a test's local counters by reference; those
    // locals are gone by now, so the saved links must come back before anything calls a slot
    // again.
    areaLinks() = m_links;
  }

  // Null when no child has the tag or when the child is of another type, so a test can use it to
  // check that the layer is gone.
  LackResLayer* layer() const { return dynamic_cast<LackResLayer*>(w.scene->getChildByTag(LackResLayer::kTag)); }
  LackResDialog* dialog() const { return dynamic_cast<LackResDialog*>(w.scene->getChildByTag(LackResDialog::kTag)); }
  // Counts by type and not by tag: a lookup by tag gives a single child and would hide a second
  // layer under the same tag.
  int layers() const {
    int n = 0;
    for (engine::Node* child : w.scene->getChildren()) n += dynamic_cast<LackResLayer*>(child) != nullptr;
    return n;
  }
  // Gives an empty string when no hint is up, so comparing with "" means that nothing was hinted.
  std::string hintText() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }
  // The price query answers `count` purchases made today.
  void priceAnswer(uint32_t count, DataContract::ErrorCodes error = DataContract::ERR_OK) {
    // The handler runs after this method has returned, so count and error are captured by value.
    // Calling the method again sets the answer for the next query, which the tests that loop over
    // cases depend on.
    w.server.GamePeer(0)->Answer(
        "UpdateActionPointsInfo",
        [this, count, error](const DataContract::__RPC_Game_UpdateActionPointsInfo_ARG_int32_placeholders__& a) {
          // Keeps the argument of each query, so a test can check how many were sent and with
          // what.
          queries.push_back(a.placeholders());
          DataContract::BuyAPMsg reply;
          reply.set_error(error);
          reply.set_diamond(0);
          reply.set_binddiamond(0);
          reply.set_actionpoint(0);
          reply.set_count(count);
          return reply;
        });
  }
  int hero(DataContract::AttributeCodes code) const { return w.play.getuseInfoAttribute(code); }

  PlayServer w;
  std::vector<int> queries;

private:
  AreaLinks m_links;
};

TEST_F(LackResTest, ShowTwiceLeavesOneLayerOfTheSecondKindWithItsLook) {
  LackResLayer::show(lackres::kGoldMarket, true, engine::Point(0, 0));
  LackResLayer::show(lackres::kRecharge, false, engine::Point(0, 0));
  w.driver.frame();
  EXPECT_TRUE(LackResLayer::alive());
  EXPECT_EQ(layers(), 1);
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->getType(), lackres::kRecharge);
  EXPECT_EQ(layer()->getZOrder(), LackResLayer::kZOrder);
  // Showing without a title only hides the label; its text is still set for the kind.
  EXPECT_STREQ(layer()->titleLabel()->getString(), "buy diamonds");
  EXPECT_FALSE(layer()->titleLabel()->isVisible());
  // The scene's blocker stays while a layer is up and goes with the last.
  EXPECT_NE(w.scene->getTemporaryBlockingLayer(), nullptr);
  layer()->onBtnClose(nullptr);
  EXPECT_FALSE(LackResLayer::alive());
  EXPECT_EQ(w.scene->getTemporaryBlockingLayer(), nullptr);

  // Goes round show() to set the kind and the cost by hand. Both must be set before addChild,
  // because the running scene makes the layer enter at once and its texts are filled from these
  // values: 40 goes into "restore for %d".
  LackResLayer* restore = LackResLayer::create();
  restore->setType(lackres::kRestorePet);
  restore->setDiamondCost(40);
  w.scene->addChild(restore);
  EXPECT_STREQ(restore->bodyLabel()->getString(), "restore for 40");
  EXPECT_STREQ(restore->titleLabel()->getString(), "");
}

// The action-point layer asks for its price when shown and ignores its buy button until the reply
// is in. A press after that closes the layer at once, so the purchase reply has to take effect
// without it.
TEST_F(LackResTest, ActionPointsAreBoughtOnlyAfterTheirPriceCame) {
  // One purchase made today picks entry 1 of "10;20;30", so the button must show 20.
  priceAnswer(1);
  int purchases = 0;
  w.server.GamePeer(0)->Answer("BuyActionPoints",
                               [&](const DataContract::__RPC_Game_BuyActionPoints_ARG_int32_diamond__&) {
                                 ++purchases;
                                 DataContract::BuyAPMsg reply;
                                 reply.set_error(DataContract::ERR_OK);
                                 // The three values differ from one another, so a mix-up between
                                 // diamonds, bound diamonds and action points in the mirrored
                                 // values would show.
                                 reply.set_diamond(7);
                                 reply.set_binddiamond(3);
                                 reply.set_actionpoint(90);
                                 reply.set_count(2);
                                 return reply;
                               });
  int stageLists = 0;
  // The slot counts how often the stage list is asked to redraw; one purchase must ask once.
  areaLinks().refreshStageList = [&] { ++stageLists; };
  LackResLayer::show(lackres::kActionPoints, true, engine::Point(0, 0));
  LackResLayer* points = layer();
  ASSERT_NE(points, nullptr);
  // The query is on its way but unanswered, so the layer is still busy here.
  EXPECT_TRUE(points->busy());
  points->onBtnGo(nullptr);  // before the price: nothing
  EXPECT_TRUE(LackResLayer::alive());
  ASSERT_TRUE(w.answered(1));
  // Exactly one price query went out, with the argument 1; the ignored press added none.
  EXPECT_EQ(queries, (std::vector<int>{1}));
  EXPECT_FALSE(points->busy());
  EXPECT_STREQ(points->priceLabel()->getString(), "20");

  points->onBtnGo(nullptr);
  // The layer is gone before the server has answered, unlike the stage-run layer, which stays
  // until its reply.
  EXPECT_FALSE(LackResLayer::alive());
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(hero(DataContract::ActionPoints), 90);
  EXPECT_EQ(hero(DataContract::Diamond), 7);
  EXPECT_EQ(hero(DataContract::BindedDiamond), 3);
  EXPECT_EQ(hintText(), "bought");
  EXPECT_EQ(stageLists, 1) << "the running stage list shows the points bought";
}

// The price replies of the two purchases made in place, their whole
// effect: taken, the price of today's next purchase (the list's last entry
// once the purchases pass it) on the action button or in the body, and the
// action button free; refused, no price shown and the action-point button
// still waiting for its price.
TEST_F(LackResTest, ThePriceRepliesInAndTheirEffectsOut) {
  // The rows cover a refusal, the first price and counts at or past the end of the list. With
  // "10;20;30", count 2 gives 30 and count 3 gives 30 as well; with "5;8", counts 1 and 2 both
  // give 8.
  const struct {
    int kind;
    DataContract::ErrorCodes error;
    uint32_t count;
    bool busy;
    const char* price;  // on the action button (points) or in the body (arena)
  } cases[] = {
      {lackres::kActionPoints, static_cast<DataContract::ErrorCodes>(7), 0, true, ""},
      {lackres::kActionPoints, DataContract::ERR_OK, 0, false, "10"},
      {lackres::kActionPoints, DataContract::ERR_OK, 2, false, "30"},
      {lackres::kActionPoints, DataContract::ERR_OK, 3, false, "30"},
      {lackres::kPvPCount, static_cast<DataContract::ErrorCodes>(7), 0, false, ""},
      {lackres::kPvPCount, DataContract::ERR_OK, 0, false, "5 diamonds for 3"},
      {lackres::kPvPCount, DataContract::ERR_OK, 1, false, "8 diamonds for 3"},
      {lackres::kPvPCount, DataContract::ERR_OK, 2, false, "8 diamonds for 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.error << " " << c.count);
    // Must come before show(), which sends the query that this answers.
    priceAnswer(c.count, c.error);
    HintBox::destroySelf();
    LackResLayer::show(c.kind, true, engine::Point(0, 0));
    ASSERT_TRUE(w.settled());
    LackResLayer* shown = layer();
    ASSERT_NE(shown, nullptr);
    // Only the refused action-point price leaves the layer busy; the arena layer is free after a
    // refusal too.
    EXPECT_EQ(shown->busy(), c.busy);
    // The two kinds show the price in different places: action points on a label of the button,
    // the arena inside the body text.
    engine::LabelTTF* price = c.kind == lackres::kActionPoints ? shown->priceLabel() : shown->bodyLabel();
    ASSERT_NE(price, nullptr);
    EXPECT_STREQ(price->getString(), c.price);
    shown->onBtnClose(nullptr);
  }
}

TEST_F(LackResTest, PurchasesUsedUpTodayTurnIntoTheirRedirectsAndOtherErrorsIntoHints) {
  // Rows exist for just the two situations that redirect, used-up action points (100001) and
  // used-up arena challenges (100004). Used-up stage runs have no dialog and answer with a hint.
  w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({lackRow(100001, 1, 1), lackRow(100004, 1, 1)});
  struct Case {
    int kind;
    DataContract::ErrorCodes error;
    int dialog;        // the redirect shown, 0 none
    const char* hint;  // the hint shown, empty none
  } cases[] = {
      {lackres::kActionPoints, DataContract::ERR_CAN_NOT_BUY_AP_TODAY, 100001, ""},
      {lackres::kActionPoints, static_cast<DataContract::ErrorCodes>(7), 0, "refused"},
      {lackres::kPvPCount, DataContract::ERR_CAN_NOT_BUY_PVP_TODAY, 100004, ""},
      {lackres::kPvPCount, static_cast<DataContract::ErrorCodes>(7), 0, "refused"},
      {lackres::kStageCount, DataContract::ERR_CAN_DO_IT_TODAY, 0, "no more runs"},
      {lackres::kStageCount, static_cast<DataContract::ErrorCodes>(7), 0, "refused"},
  };
  // No purchases today, so the prices are 10 for points and 5 for the arena. The hero must hold at
  // least 5 diamonds, bound ones included, or the arena cases would end in the diamond layer
  // before the server is asked.
  priceAnswer(0);
  // The three purchase handlers hold this variable by reference, so setting it at the top of the
  // loop changes what all of them answer in that round.
  DataContract::ErrorCodes error = DataContract::ERR_OK;
  w.server.GamePeer(0)->Answer("BuyActionPoints",
                               [&](const DataContract::__RPC_Game_BuyActionPoints_ARG_int32_diamond__&) {
                                 DataContract::BuyAPMsg reply;
                                 reply.set_error(error);
                                 reply.set_diamond(0);
                                 reply.set_binddiamond(0);
                                 reply.set_actionpoint(0);
                                 reply.set_count(0);
                                 return reply;
                               });
  w.server.GamePeer(0)->Answer(
      "BuyPvPPoints", [&](const DataContract::__RPC_Game_BuyPvPPoints_ARG_int32_placeholder__&) { return error; });
  w.server.GamePeer(0)->Answer(
      "BuyStagePlayedCountPerDay",
      [&](const DataContract::
              __RPC_Game_BuyStagePlayedCountPerDay_ARG_uint32_dungeonId_uint32_stageId_uint32_groupId__&) {
        return error;
      });
  for (const Case& c : cases) {
    error = c.error;
    HintBox::destroySelf();
    // A dialog left by the case before would be taken for this case's redirect.
    if (dialog()) dialog()->onMenuClose(nullptr);
    const int before = hero(DataContract::Diamond);
    w.replies.clear();
    LackResLayer::show(c.kind, true, engine::Point(0, 0));
    // The price reply has to be in before the press, since the action-point layer ignores its
    // button while busy.
    ASSERT_TRUE(w.settled());
    ASSERT_NE(layer(), nullptr);
    layer()->onBtnGo(nullptr);
    ASSERT_TRUE(w.settled()) << c.kind;
    EXPECT_EQ(dialog() ? dialog()->getItemType() : 0, c.dialog) << c.kind << " " << c.error;
    EXPECT_EQ(hintText(), c.hint) << c.kind << " " << c.error;
    // A refused purchase must not charge: the mirrored diamonds stay as they were before the layer
    // was shown.
    EXPECT_EQ(hero(DataContract::Diamond), before);
    // The layer may already be gone, as the action-point layer closes on the press; one that
    // stayed is closed so that the next case starts without it.
    if (LackResLayer* left = layer()) left->onBtnClose(nullptr);
  }
}

// The arena purchase compares the price with diamonds and bound diamonds together before it asks
// the server. Too few turn the layer into the diamond one; enough send the purchase, whose reply
// raises the challenge count.
TEST_F(LackResTest, ArenaChallengesAreBoughtWithinTheDiamondsHeld) {
  priceAnswer(1);  // the price is 8
  int purchases = 0;
  w.server.GamePeer(0)->Answer("BuyPvPPoints",
                               [&](const DataContract::__RPC_Game_BuyPvPPoints_ARG_int32_placeholder__&) {
                                 ++purchases;
                                 return DataContract::ERR_OK;
                               });
  // 4 diamonds and 3 bound ones make 7, one short of the price of 8.
  w.play.setuseInfoAttribute(DataContract::Diamond, 4);
  w.play.setuseInfoAttribute(DataContract::BindedDiamond, 3);
  // Starts at 2; one purchase adds the 3 of config 6111 and gives the 5 expected below, in the
  // value and in its cue.
  w.play.m_nPvPMedal = 2;
  coretest::CueCounts cues;
  int marks = 0;
  areaLinks().refreshArenaChallengeMark = [&] { ++marks; };
  LackResLayer::show(lackres::kPvPCount, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  EXPECT_STREQ(layer()->bodyLabel()->getString(), "8 diamonds for 3");
  layer()->onBtnGo(nullptr);
  ASSERT_TRUE(w.settled());
  // The shortage is noticed on the client, so no purchase reaches the server and the challenge
  // mark is not redrawn.
  EXPECT_EQ(purchases, 0);
  EXPECT_EQ(marks, 0);
  ASSERT_NE(layer(), nullptr);  // the diamond layer instead
  EXPECT_EQ(layer()->getType(), lackres::kRecharge);
  layer()->onBtnClose(nullptr);

  w.play.setuseInfoAttribute(DataContract::Diamond, 5);  // 5 + 3 = 8: enough
  LackResLayer::show(lackres::kPvPCount, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  layer()->onBtnGo(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(hero(DataContract::Diamond), -3);
  EXPECT_EQ(w.play.m_nPvPMedal, 5);
  EXPECT_EQ(cues.counts[537], 5) << "the challenges' cue holds the new count";
  EXPECT_EQ(marks, 1) << "the arena map's challenge mark is drawn again";
}

// Counts the notifications of one name while it lives.
using playtest::NotificationCount;

// The stage-run price comes from the stage's own table row, not from the config, and is taken from
// the player's values when the server accepts.
TEST_F(LackResTest, StageRunsAreChargedAtTheStagesPriceAndTheDungeonsAskedAgain) {
  // Starts counting before the layer is shown, so that the notification sent on the purchase reply
  // is caught.
  NotificationCount refreshed("refresh_stage_count");
  // Column 8 holds the stage's price list, one entry per run bought today.
  w.tables.stages = LoadRows<tables::StageTable>({{{0, "101"}, {8, "15;25"}}});
  // The layer takes the dungeon and the stage from these two values; they must come back as the
  // first two arguments of the request.
  w.global.m_nCurDungeonId = 1;
  w.global.m_nCurStageId = 101;
  std::vector<uint32_t> sent;
  w.server.GamePeer(0)->Answer(
      "BuyStagePlayedCountPerDay",
      [&](const DataContract::__RPC_Game_BuyStagePlayedCountPerDay_ARG_uint32_dungeonId_uint32_stageId_uint32_groupId__&
              a) {
        sent = {a.dungeonid(), a.stageid(), a.groupid()};
        return DataContract::ERR_OK;
      });
  // Covers the price of 15 from bound diamonds alone: 40 - 15 leaves the 25 expected below.
  w.play.setuseInfoAttribute(DataContract::BindedDiamond, 40);
  LackResLayer::show(lackres::kStageCount, true, engine::Point(0, 0));
  // Nothing was bought today, so the first price, 15, is shown together with the count 0. Stage
  // runs need no price query, so the text is there right after show().
  EXPECT_STREQ(layer()->bodyLabel()->getString(), "15 for run 0");
  layer()->onBtnGo(nullptr);
  EXPECT_TRUE(LackResLayer::alive());  // until the answer
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(sent, (std::vector<uint32_t>{1, 101, 0}));
  EXPECT_EQ(hero(DataContract::BindedDiamond), 25);
  EXPECT_FALSE(LackResLayer::alive());
  EXPECT_EQ(hintText(), "bought");
  EXPECT_EQ(refreshed.count, 1) << "the dungeons read again and the stage screens told";
}

// A missing price is kept apart from a price of 0: the labels stay empty and nothing is deducted,
// yet the button is freed and the purchase can still be sent.
TEST_F(LackResTest, AnEmptyPriceListNamesNoPriceAndChargesNothing) {
  w.setConfig({{2040, ""}, {6112, ""}, {6111, "3"}, {3411, "8001"}});
  priceAnswer(1);
  int purchases = 0;
  w.server.GamePeer(0)->Answer("BuyPvPPoints",
                               [&](const DataContract::__RPC_Game_BuyPvPPoints_ARG_int32_placeholder__&) {
                                 ++purchases;
                                 return DataContract::ERR_OK;
                               });
  LackResLayer::show(lackres::kActionPoints, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  // The reply itself frees the button, even when the list has no price to show.
  EXPECT_FALSE(layer()->busy());
  EXPECT_STREQ(layer()->priceLabel()->getString(), "");

  const int diamonds = hero(DataContract::Diamond);
  LackResLayer::show(lackres::kPvPCount, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  layer()->onBtnGo(nullptr);
  ASSERT_TRUE(w.settled());
  // Without a price there is nothing to compare with the diamonds held, so the request goes out
  // and the diamonds stay as they are.
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(hero(DataContract::Diamond), diamonds);

  w.global.m_nCurStageId = 999;  // no stage row: no price list
  LackResLayer::show(lackres::kStageCount, true, engine::Point(0, 0));
  EXPECT_STREQ(layer()->bodyLabel()->getString(), "");
  EXPECT_EQ(lackres::priceOf("", 0), std::nullopt);
  EXPECT_EQ(lackres::priceOf("4;6", 9), 6);  // more purchases than prices: the last
  EXPECT_EQ(lackres::priceOf("4;6", 0), 4);
}

// The potion button works on the count the layer holds: with none it hints and sends nothing on,
// with some it uses one and the layer stays open for the next.
TEST_F(LackResTest, APotionIsUsedWhileOneIsHeldAndAForcedHintSaysWhenNone) {
  // The row gives the potion its name, which the hint "no %s" needs to read "no tonic".
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "8001"}, {1, "tonic"}}});
  priceAnswer(0);
  w.server.GamePeer(0)->Answer("UseObjectByTypeId",
                               [](const DataContract::__RPC_Game_UseObjectByTypeId_ARG_uint32_type__& a) {
                                 DataContract::ItemRecievedMsg reply;
                                 // Accepts only type 8001, so the use succeeds only if the layer
                                 // sent the item type named in config 3411.
                                 reply.set_error(a.type() == 8001 ? 0 : 7);
                                 auto* gain = reply.add_items();
                                 gain->set_objectid(6);
                                 gain->set_count(30);
                                 return reply;
                               });
  LackResLayer::show(lackres::kActionPoints, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  LackResLayer* points = layer();
  EXPECT_EQ(points->potionCount(), 0);
  points->onBtnUsePotion(nullptr);
  EXPECT_EQ(hintText(), "no tonic");
  EXPECT_TRUE(LackResLayer::alive());

  // The first layer is taken down before the bag is filled, so the next show() builds one that
  // reads the two potions.
  points->removeFromParent();
  w.bagItem(8001, 2);
  LackResLayer::show(lackres::kActionPoints, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  points = layer();
  EXPECT_STREQ(points->potionLabel()->getString(), "held 2");
  // The gain is checked against the amount held before, because the fixture's player may already
  // own some of object 6.
  const int before = getItemCount(6);
  int stageLists = 0;
  areaLinks().refreshStageList = [&] { ++stageLists; };
  points->onBtnUsePotion(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(stageLists, 1);
  EXPECT_EQ(points->potionCount(), 1);
  EXPECT_STREQ(points->potionLabel()->getString(), "held 1");
  EXPECT_EQ(getItemCount(8001), 1);
  EXPECT_EQ(getItemCount(6), before + 30);
  EXPECT_TRUE(LackResLayer::alive());
}

// The potion's use reply, its whole effect: taken, one potion goes, the
// gains are added, the bag is marked stale (with or without gains), the label and the stage list
// are redrawn and the layer stays; refused, a hint and nothing else.
TEST_F(LackResTest, ThePotionsUseReplyInAndItsEffectsOut) {
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "8001"}, {1, "tonic"}}});
  const struct {
    const char* name;
    int error;
    bool taken;
    uint32_t gain;  // of a bag item, 0 none (a gain's banner marks the bag stale by itself)
  } cases[] = {{"taken with a gain", 0, true, 30},
               {"taken without gains", 0, true, 0},
               {"taken with a gain beyond the int range", 0, true, 4294967295u},
               {"refused", DataContract::ERR_ARGUMNET_ERROR, false, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    priceAnswer(0);
    // The handler holds the case by reference; the array outlives each round, so the reply can
    // still read it when the request arrives.
    w.server.GamePeer(0)->Answer("UseObjectByTypeId",
                                 [&c](const DataContract::__RPC_Game_UseObjectByTypeId_ARG_uint32_type__&) {
                                   DataContract::ItemRecievedMsg reply;
                                   reply.set_error(c.error);
                                   if (c.gain) {
                                     auto* gain = reply.add_items();
                                     gain->set_objectid(8002);
                                     gain->set_count(c.gain);
                                   }
                                   return reply;
                                 });
    // Each round starts again from two potions and no gains; otherwise the potion used and the
    // items gained in one case would count in the next.
    w.play.m_bag.Clear();
    w.bagItem(8001, 2);
    w.global.m_state.netMask = 0;  // the cached bag is read as it is
    LackResLayer::show(lackres::kActionPoints, true, engine::Point(0, 0));
    ASSERT_TRUE(w.settled());
    // Clears the box after the layer is up, so that a hint found later can only come from using
    // the potion.
    HintBox::destroySelf();
    int stageLists = 0;
    areaLinks().refreshStageList = [&] { ++stageLists; };
    layer()->onBtnUsePotion(nullptr);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(getItemCount(8001), c.taken ? 1 : 2);
    EXPECT_EQ(layer()->potionCount(), c.taken ? 1 : 2);
    EXPECT_STREQ(layer()->potionLabel()->getString(), c.taken ? "held 1" : "held 2");
    // The reply's count is unsigned, the held count an int: 4294967295 is held as 2147483647,
    // while 30 stays 30.
    EXPECT_EQ(getItemCount(8002), c.taken ? static_cast<int>(std::min<uint32_t>(c.gain, INT32_MAX)) : 0)
        << "a gain of 2^31 or more is held clamped";
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_BAG_INFO), c.taken);
    EXPECT_EQ(stageLists, c.taken ? 1 : 0);
    EXPECT_EQ(HintBox::current() != nullptr, !c.taken);
    EXPECT_TRUE(LackResLayer::alive());
    layer()->removeFromParent();
    // The slot refers to this round's counter, which ends with the loop body, so an empty function
    // takes its place first.
    areaLinks().refreshStageList = [] {};
  }
}

// The panel is 250 high, plus 70 for each source and 50 for the frame: five sources with the frame
// give 250 + 350 + 50 = 650, and two without it 250 + 140 = 390.
TEST_F(LackResTest, DialogPanelIsTallerForEachSourceAndShorterWithoutTheFrame) {
  struct Case {
    int sources, frame;
    float height;
  } cases[] = {{0, 0, 250}, {0, 1, 300}, {1, 1, 370}, {5, 1, 650}, {5, 0, 600}, {2, 0, 390}};
  for (const Case& c : cases) {
    w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({lackRow(8212, c.sources, c.frame)});
    ASSERT_TRUE(LackResDialog::Show(8212, false));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->panel()->getContentSize().width, 510);
    EXPECT_EQ(dialog()->panel()->getContentSize().height, c.height) << c.sources << " " << c.frame;
    // There is one entry per source even though only the first has a screen; the others are null,
    // which keeps the index equal to the source's number.
    EXPECT_EQ(dialog()->jumps().size(), static_cast<size_t>(c.sources));
    // The frame's control stays in the panel when it is not wanted and is only made invisible, so
    // it can be looked up either way.
    EXPECT_EQ(findControlIn(dialog()->panel(), "fromSprite")->isVisible(), c.frame != 0);
  }
  // Each Show replaced the dialog before.
  int dialogs = 0;
  for (engine::Node* child : w.scene->getChildren()) dialogs += dynamic_cast<LackResDialog*>(child) != nullptr;
  EXPECT_EQ(dialogs, 1);
}

TEST_F(LackResTest, ShowRedirectsGoldAndDiamondsToTheLayerAndRefusesAnUnknownId) {
  // Both ids have a row, so whether the dialog or the layer appears depends on the redirect flag
  // alone.
  w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({lackRow(1, 1, 1), lackRow(11, 1, 1)});
  EXPECT_TRUE(LackResDialog::Show(1, false));
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->getItemType(), 1);
  EXPECT_FALSE(LackResLayer::alive());
  // The redirect shows the layer beside the open dialog without closing it, which is why the
  // dialog has to be closed by hand further down.
  EXPECT_TRUE(LackResDialog::Show(1, true));
  EXPECT_EQ(layer()->getType(), lackres::kGoldMarket);
  // The diamond layer replaces the gold layer, as both sit under the same tag.
  EXPECT_TRUE(LackResDialog::Show(11, true));
  EXPECT_EQ(layer()->getType(), lackres::kRecharge);
  layer()->onBtnClose(nullptr);
  dialog()->onMenuClose(nullptr);
  EXPECT_FALSE(LackResDialog::Show(999, false));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_FALSE(LackResLayer::alive());
}

// The layer's buttons over its own touch blocker (both at -9002), by
// finger: the notice's confirm closes it; the action-point layer's potion
// button answers that none is held and its buy button buys.
TEST_F(LackResTest, AFingerReachesTheLayersButtons) {
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "8001"}, {1, "tonic"}}});
  // Taps the middle of a node by turning its local centre into a world position. A failed check
  // inside the lambda leaves only the lambda, not the whole test.
  auto tapOn = [&](engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    w.driver.tap(node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2)));
    w.driver.frame();
  };
  LackResLayer::show(lackres::kNotice, true, engine::Point(0, 0));
  w.driver.runFor(1);
  ASSERT_NE(layer(), nullptr);
  tapOn(layer()->actionButton());
  EXPECT_FALSE(LackResLayer::alive());

  priceAnswer(0);
  int purchases = 0;
  w.server.GamePeer(0)->Answer("BuyActionPoints",
                               [&](const DataContract::__RPC_Game_BuyActionPoints_ARG_int32_diamond__&) {
                                 ++purchases;
                                 DataContract::BuyAPMsg reply;
                                 reply.set_error(DataContract::ERR_OK);
                                 return reply;
                               });
  LackResLayer::show(lackres::kActionPoints, true, engine::Point(0, 0));
  ASSERT_TRUE(w.settled());
  w.driver.runFor(1);
  // With no potion in the bag the tap only hints, so the layer is still there for the buy button.
  tapOn(layer()->potionButton());
  EXPECT_EQ(hintText(), "no tonic");
  tapOn(layer()->actionButton());
  // The layer closes on the tap itself; the purchase is counted only once the server has been
  // heard.
  EXPECT_FALSE(LackResLayer::alive());
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(purchases, 1);
}

// The back key closes the pop-up as its close button does, and takes its
// blocker with it.
TEST_F(LackResTest, TheBackKeyClosesTheLayer) {
  LackResLayer::show(lackres::kNotice, true, engine::Point(0, 0));
  w.driver.runFor(1);
  ASSERT_TRUE(LackResLayer::alive());
  EXPECT_TRUE(w.driver.pressBack());
  w.driver.frame();
  EXPECT_FALSE(LackResLayer::alive());
  EXPECT_EQ(w.scene->getTemporaryBlockingLayer(), nullptr);
}

// Finds the button by its name in the panel and taps it by screen position, so the touch has to
// get through the dialog's own touch handling.
TEST_F(LackResTest, AFingerOnTheDialogsCloseButtonClosesIt) {
  w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({lackRow(8212, 1, 1)});
  ASSERT_TRUE(LackResDialog::Show(8212, false));
  w.driver.runFor(1);
  auto* close = findControlIn(dialog()->panel(), "close");
  ASSERT_NE(close, nullptr);
  const engine::Size s = close->getContentSize();
  w.driver.tap(close->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2)));
  w.driver.frame();
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(LackResTest, AJumpBelowTheSourcesLevelHintsAndStaysElseOpensItsScreen) {
  // Two sources: the first jumps to 1019 from level 10, the second has screen id 0 and so no
  // button.
  w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({lackRow(8212, 2, 1)});
  // One level below what the first source asks for; the jump must hint that level and leave the
  // dialog open.
  w.play.m_userInfo.mutable_heroinfo()->set_level(9);
  ASSERT_TRUE(LackResDialog::Show(8212, false));
  w.driver.frame();
  ASSERT_NE(dialog()->jumps().front(), nullptr);
  EXPECT_EQ(dialog()->jumps()[1], nullptr);  // a source without a screen
  w.driver.tapMiddleOf(dialog()->jumps().front());
  EXPECT_EQ(hintText(), "from level 10");
  EXPECT_NE(dialog(), nullptr);
  screenCalls().clear();
  // The same dialog is tapped again, so the level has to be read at the press and not when the
  // dialog was built. Level 10 itself is enough.
  w.play.m_userInfo.mutable_heroinfo()->set_level(10);
  w.driver.tapMiddleOf(dialog()->jumps().front());
  w.driver.frame();
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"PacketLayer::scene"}));
  EXPECT_NE(w.driver.director()->getRunningScene(), w.scene);
}

// Each id is checked by the screen functions it calls, in order, since some ids prepare a screen
// before showing a page of it. An id with no entry of its own, such as 4242, falls back to the
// main screen.
TEST_F(LackResTest, EachScreenIdOpensItsScreen) {
  struct Case {
    int id;
    std::vector<std::string> calls;
  } cases[] = {{1007, {"FightRankScene::create 1"}},
               {1019, {"PacketLayer::scene"}},
               {1031, {"CExchange::ExchangeInit", "CExchange::OnBuyShow"}},
               {1034, {"TaskLayer::scene"}},
               {1035, {"WorldMapScene::create"}},
               {1041, {"MysteriousShop::scene"}},
               {1047, {"GeneralShop::scene"}},
               {1051, {"PetLayer::scene 1"}},
               {1053, {"EquipLayer::scene 1", "DecomposeDataLayer::create 2"}},
               {1054, {"ShopBuyDiamondLayer::scene 0"}},
               {1055, {"TaskLayer::scene"}},
               {1056, {"ShopBuyDiamondLayer::scene 1"}},
               {1057, {"CExchange::ExchangeInit", "CExchange::OnSellShow"}},
               {1010, {"GameMainLayer::scene"}},
               {4242, {"GameMainLayer::scene"}}};
  for (const Case& c : cases) {
    screenCalls().clear();
    // Reset in each round because 1055 sets it. 1034 opens the same task screen but leaves the
    // value at 0, which is how the two ids differ.
    w.global.m_nReturnToTask = 0;
    lackres::getScene(c.id);
    EXPECT_EQ(screenCalls(), c.calls) << c.id;
    EXPECT_EQ(w.global.m_nReturnToTask, c.id == 1055 ? 1 : 0) << c.id;
  }
  // While the arena runs its own screen shows its map instead.
  int maps = 0;
  // The slot is kept so it can be put back at the end, after being replaced by a function that
  // counts into a local variable.
  const auto saved = areaLinks().showArenaMap;
  areaLinks().showArenaMap = [&](engine::Node*) { ++maps; };
  engine::Scene* arena = navigator().scene(ScreenId::FightRank, ScreenArgs{1});
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  // Building the arena scene may record calls of its own; they are dropped so that only the jump
  // is looked at.
  screenCalls().clear();
  // Null means there is no scene to go to: the arena is already running, so its map is shown
  // through the area link and no screen function is called.
  EXPECT_EQ(lackres::getScene(1007), nullptr);
  EXPECT_EQ(maps, 1);
  EXPECT_TRUE(screenCalls().empty());
  areaLinks().showArenaMap = saved;  // the slot must not outlive `maps`
}

}  // namespace
