// The growth fund against the loopback server: the purchase at the exact
// price, the lack of diamonds and the VIP refusal, a short milestone list
// that shows nothing past its end, a reward taken once, and the screen's
// controls on the window under a finger.
#include "GrowFundLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "ConfigurableNode.h"
#include "GameCues.h"
#include "ObjectRules.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using acttest::LoadRows;
using acttest::trace;
using acttest::traceList;

class FundTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  FundTest() {
    setConfig({{4080, "1000"}, {7514, "77"}});
    heroAttr(DataContract::Diamond, 600);
    heroAttr(DataContract::BindedDiamond, 400);
    heroAttr(DataContract::Gold, 0);
    std::vector<acttest::Row> rows;
    for (int id = 1; id <= 5; ++id) rows.push_back(acttest::achievementRow(id, 5, 10, {{1, 100 * id}}));
    achievements(rows);
    // The fund's cue, counted, under the hub's activity button.
    global.m_pGameCueTable = LoadRows<tables::GameCueTable>(
        {{{0, "522"}, {3, "522"}, {4, "1"}, {5, "2"}, {6, "1001"}}, {{0, "1001"}, {3, "1001"}, {4, "0"}}});
    game().Answer("BuyGrowthFund", [this] {
      ++buys;
      return buyError;
    });
    game().Answer("GetAchKeyParam", [this](const DataContract::__RPC_Game_GetAchKeyParam_ARG_int32_keyId__& a) {
      keys.push_back(a.keyid());
      return int32_t{0};
    });
    game().Answer("RequestAchievementListFromType", [this] { return milestones; });
    game().Answer("GetAchReward", [this](const DataContract::__RPC_Game_GetAchReward_ARG_uint32_achId__& a) {
      claims.push_back(a.achid());
      return DataContract::ERR_OK;
    });
  }
  // Opens the fund and waits for its own two replies (the key and the
  // milestones), not for replies counted before it opened.
  GrowFundLayer* open() {
    const size_t before = replies.size();
    GrowFundLayer* fund = GrowFundLayer::create();
    if (fund) scene->addChild(fund, 0, 2);
    driver.frame();
    EXPECT_TRUE(answered(before + 2));
    return fund;
  }
  DataContract::AchievementTraceList milestones =
      traceList({trace(1, 10, 10, true), trace(2, 10, 10), trace(3, 12, 10), trace(4, 3, 10), trace(5, 0, 10)});
  DataContract::ErrorCodes buyError = DataContract::ERR_OK;
  int buys = 0;
  std::vector<int> keys;
  std::vector<uint32_t> claims;
};

TEST_F(FundTest, BuyingNeedsThePriceInBothDiamondsTogether) {
  GrowFundLayer* fund = open();
  ASSERT_NE(fund, nullptr);
  EXPECT_EQ(keys, std::vector<int>{77});
  fund->OnBtnBuy(nullptr);
  ASSERT_TRUE(answered(3));
  EXPECT_EQ(buys, 1) << "600 + 400 is exactly the price";
  EXPECT_FLOAT_EQ(heroValue(DataContract::BindedDiamond) + heroValue(DataContract::Diamond), 0);

  fund->OnBtnBuy(nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(buys, 1) << "nothing left: the lack-of-diamonds panel";
  EXPECT_TRUE(screens.wasOpened(ScreenId::LackRes));

  heroAttr(DataContract::Diamond, 5000);
  buyError = DataContract::ERR_VIP_LEVEL_NOT_ENOUGH;
  fund->applyBuy(buyError);
  ASSERT_FALSE(screens.opened.empty());
  EXPECT_EQ(screens.opened.back().first, ScreenId::LackResDialog);
  EXPECT_EQ(screens.opened.back().second.number, 100005);
}

TEST_F(FundTest, AShortListShowsNothingPastItsEndAndTheCueCountsEveryClaimable) {
  GrowFundLayer* fund = open();
  auto* table = fund->layout()->findControl<engine::TableView>("fundTableView");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(fund->numberOfCellsInTableView("fundTableView", table), 2u) << "five milestones: two rows";
  engine::TableViewCell* second = fund->tableCellAtIndex("fundTableView", table, 1);
  auto* node = dynamic_cast<ConfigurableNode*>(second->getChildByTag(100));
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->findControl("cellRight")->isVisible()) << "milestone 5 would be past the list";
  EXPECT_EQ(gameCues().CensusCueNum(522, -1), 2) << "2 and 3 (past the goal) are claimable";
}

TEST_F(FundTest, OnlyAFinishedUntakenMilestoneIsClaimed) {
  GrowFundLayer* fund = open();
  for (int index : {0, 3, 1}) {
    engine::Node* cell = engine::Node::create();
    cell->setTag(index);
    fund->btnAchieve(cell);
  }
  ASSERT_TRUE(answered(4));  // the claim, then the list again
  EXPECT_EQ(claims, std::vector<uint32_t>{2});
  EXPECT_EQ(getItemCount(1), 200);
}

TEST_F(FundTest, TheControlsLieOnTheWindowAndAnswerAFinger) {
  GrowFundLayer* fund = open();
  ASSERT_NE(fund, nullptr);
  for (const char* name : {"title_img", "btn_buy", "btn_charg", "text", "fundTableView", "guanyin"})
    EXPECT_TRUE(onWindow(fund->layout()->findControl(name))) << name;
  ASSERT_TRUE(tapOn(fund->layout()->findControl("btn_buy")));
  ASSERT_TRUE(answered(3));
  EXPECT_EQ(buys, 1) << "the tap reached the buy button";
  ASSERT_TRUE(answered(4)) << "the list again after buying";

  auto* table = fund->layout()->findControl<engine::TableView>("fundTableView");
  engine::TableViewCell* row = table ? table->cellAtIndex(1) : nullptr;
  auto* node = row ? dynamic_cast<ConfigurableNode*>(row->getChildByTag(100)) : nullptr;
  auto* left = node ? dynamic_cast<ConfigurableNode*>(node->findControl("cellLeft")) : nullptr;
  engine::Node* button = left ? left->findControl("touchedCell") : nullptr;
  ASSERT_TRUE(onWindow(button)) << "milestone 1's button";
  ASSERT_TRUE(tapOn(button));
  ASSERT_TRUE(answered(5));
  EXPECT_EQ(claims, std::vector<uint32_t>{2});

  ASSERT_TRUE(tapOn(fund->layout()->findControl("btn_charg")));
  EXPECT_TRUE(screens.wasOpened(ScreenId::ShopBuyDiamond));
}

// The purchase reply, whole: on success the price comes off the bound
// diamonds first and the rest off the diamonds, the bought look and its
// text, the success hint and the milestones asked again; a VIP refusal is
// the redirect 100005 and any other refusal its error text, neither
// spending nor asking anything.
TEST_F(FundTest, ThePurchaseReplySpendsBoundDiamondsFirstOrRedirects) {
  const struct {
    DataContract::ErrorCodes error;
    float diamond, bound;  // after, from 2000 and 400
    bool redirect;
  } cases[] = {
      {DataContract::ERR_OK, 1400, 0, false},
      {DataContract::ERR_VIP_LEVEL_NOT_ENOUGH, 2000, 400, true},
      {DataContract::ERR_INVALID_MESSAGE, 2000, 400, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    play.m_userInfo.mutable_heroinfo()->clear_attributes();
    heroAttr(DataContract::Diamond, 2000);
    heroAttr(DataContract::BindedDiamond, 400);
    int lists = 0;
    game().Answer("RequestAchievementListFromType", [&] {
      ++lists;
      return milestones;
    });
    buyError = c.error;
    hints.clear();
    screens.opened.clear();
    GrowFundLayer* fund = open();
    ASSERT_NE(fund, nullptr);
    ASSERT_EQ(lists, 1);
    ASSERT_TRUE(tapOn(fund->layout()->findControl("btn_buy")));
    ASSERT_TRUE(settled());
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_FLOAT_EQ(heroValue(DataContract::Diamond), c.diamond);
    EXPECT_FLOAT_EQ(heroValue(DataContract::BindedDiamond), c.bound);
    EXPECT_EQ(lists, ok ? 2 : 1) << "the milestones asked again";
    EXPECT_EQ(fund->layout()->findControl("title_img2")->isVisible(), ok) << "the bought look";
    EXPECT_EQ(hint() == "#5328", ok);
    EXPECT_EQ(screens.wasOpened(ScreenId::LackResDialog), c.redirect);
    if (c.redirect) {
      EXPECT_EQ(screens.lastOpened(ScreenId::LackResDialog)->number, 100005);
    }
    EXPECT_EQ(hints, ok || c.redirect ? std::vector<int>{} : std::vector<int>{c.error});
    fund->removeFromParentAndCleanup(true);
    HintBox::destroySelf();
  }
}

// The fund state reply: only a value above 0 means bought, which gives the
// buy button's bought look, the second title and the bought text.
TEST_F(FundTest, TheFundStateReplyGivesTheBoughtLookAboveZeroOnly) {
  dictionary[5326] = "bought";
  dictionary[5336] = "not bought";
  for (int32_t value : {-1, 0, 1}) {
    SCOPED_TRACE(value);
    game().Answer("GetAchKeyParam", [value] { return value; });
    GrowFundLayer* fund = open();
    ASSERT_NE(fund, nullptr);
    ASSERT_TRUE(settled());
    const bool bought = value > 0;
    EXPECT_EQ(fund->layout()->findControl("title_img2")->isVisible(), bought);
    EXPECT_EQ(fund->layout()->findControl("title_img")->isVisible(), !bought);
    auto* text = fund->layout()->findControl<engine::LabelTTF>("text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(std::string(text->getString()), bought ? "bought" : "not bought");
    fund->removeFromParentAndCleanup(true);
  }
}

// The claim reply, whole: each filled slot by its kind (an object below
// 50000 into the bag, a pet marks the pets stale, an empty slot nothing),
// the milestones asked again and the fund's cue counted from them; a
// refused claim is its error text and books nothing.
TEST_F(FundTest, TheClaimReplyGrantsEachSlotByItsKindAndRecountsTheCue) {
  achievements({acttest::achievementRow(2, 5, 10, {{1001, 3}, {49999, 2}, {50000, 1}, {-1, 5}})});
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
  } cases[] = {{"granted", DataContract::ERR_OK}, {"refused", DataContract::ERR_AWARD_HAS_TAKEN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ok = c.error == DataContract::ERR_OK;
    int lists = 0;
    game().Answer("RequestAchievementListFromType", [&] {
      ++lists;
      // After a granted claim the milestone is taken; two others are claimable.
      return lists > 1 ? traceList({trace(2, 10, 10, true), trace(3, 4, 4), trace(4, 1, 1)})
                       : traceList({trace(2, 10, 10)});
    });
    game().Answer("GetAchReward", [&c] { return c.error; });
    hints.clear();
    GrowFundLayer* fund = open();
    ASSERT_NE(fund, nullptr);
    ASSERT_TRUE(settled());
    ASSERT_EQ(gameCues().CensusCueNum(522, -1), 1);
    global.m_state.netMask = 0;
    const int objects = getItemCount(1001), last = getItemCount(49999), pets = getItemCount(50000);
    engine::Node* cell = engine::Node::create();
    cell->setTag(0);
    fund->btnAchieve(cell);
    ASSERT_TRUE(settled());
    EXPECT_EQ(getItemCount(1001) - objects, ok ? 3 : 0);
    EXPECT_EQ(getItemCount(49999) - last, ok ? 2 : 0);
    EXPECT_EQ(getItemCount(50000), pets) << "a pet is no bag item";
    EXPECT_EQ(global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), ok);
    EXPECT_EQ(lists, ok ? 2 : 1) << "the milestones asked again";
    EXPECT_EQ(gameCues().CensusCueNum(522, -1), ok ? 2 : 1) << "counted from the list asked again";
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    fund->removeFromParentAndCleanup(true);
  }
}

}  // namespace
