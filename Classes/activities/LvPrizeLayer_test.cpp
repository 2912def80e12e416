// The level prizes: where the grid scrolls, and the small panel's claim,
// which writes into its caller's list only while the panel lives; the small
// panel as the map opens it through the navigator, taken by a finger.
#include "LvPrizeLayer.h"

#include "ActivitiesArea.h"
#include "Navigator.h"
#include "base/NotificationCenter.h"
#include "menu/MenuItem.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "CGameCue.h"
#include "ConfigurableNode.h"
#include "GuideManager.h"
#include "ObjectRules.h"
#include "views/TableView.h"

namespace {

using acttest::trace;
using acttest::traceList;

TEST(LvPrizeScroll, TheGridScrollsToTheFirstClaimableOrOneRowAboveTheFirstOpen) {
  const struct {
    const char* name;
    std::vector<DataContract::AchTraceItem> prizes;
    int row, target;
  } cases[] = {
      {"all taken", {trace(1, 5, 5, true), trace(2, 5, 5, true)}, -1, -1},
      {"claimable in the last row",
       {trace(1, 5, 5, true), trace(2, 5, 5, true), trace(3, 5, 5, true), trace(4, 5, 5, true), trace(5, 5, 5, true),
        trace(6, 5, 5, true), trace(7, 5, 5)},
       1,
       6},
      {"first open at 0, nothing claimable", {trace(1, 1, 5), trace(2, 0, 5)}, 0, 0},
      {"claimable in the middle",
       {trace(1, 5, 5, true), trace(2, 5, 5, true), trace(3, 5, 5, true), trace(4, 7, 5), trace(5, 0, 5),
        trace(6, 0, 5), trace(7, 0, 5), trace(8, 0, 5), trace(9, 0, 5), trace(10, 0, 5)},
       1,
       3},
  };
  for (const auto& c : cases) {
    int target = -2;
    EXPECT_EQ(LvPrizeLayer::scrollRow(traceList(c.prizes), 3, &target), c.row) << c.name;
    EXPECT_EQ(target, c.target) << c.name;
  }
}

class LitePrizeTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  LitePrizeTest() {
    achievements({acttest::achievementRow(1, 6, 10, {{1, 300}})});
    heroAttr(DataContract::Gold, 0);
    game().Answer("GetAchReward", [] { return DataContract::ERR_OK; });
  }
  DataContract::AchievementTraceList list = traceList({trace(1, 10, 10)});
};

TEST_F(LitePrizeTest, TheClaimMarksTheCallersListWhileThePanelLives) {
  LvPrizeLayerLite* panel = LvPrizeLayerLite::create(list, 0);
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel);
  driver.frame();
  ASSERT_TRUE(panel->takeButton()->isEnabled());
  panel->OnBtnTakeAward(nullptr);
  ASSERT_TRUE(answered(1));
  EXPECT_TRUE(list.achlist(0).groupfinished());
  EXPECT_FALSE(panel->takeButton()->isEnabled());
  EXPECT_EQ(getItemCount(1), 300);
  EXPECT_EQ(LvPrizeLayerLite::create(list, 1), nullptr) << "no prize 1";
}

// Counts the map's refresh notices.
struct RefreshProbe : engine::Object {
  void heard(engine::Object*) { ++count; }
  int count = 0;
};

TEST_F(LitePrizeTest, TheMapsLinkOpensThePanelOverItsListAndAFingerTakesThePrize) {
  registerActivitiesArea(screens.nav);
  RefreshProbe probe;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      &probe, static_cast<engine::SEL_CallFuncO>(&RefreshProbe::heard), "refresh_level_prize_on_maplayer", nullptr);
  list = traceList({trace(1, 10, 10, true), trace(1, 10, 10)});
  EXPECT_EQ(navigator().open(ScreenId::LevelPrizeLite, ScreenArgs{5}.withPrizes(list)), nullptr) << "no prize 5";
  EXPECT_EQ(navigator().open(ScreenId::LevelPrizeLite, ScreenArgs{1}), nullptr) << "no list";
  auto* panel =
      dynamic_cast<LvPrizeLayerLite*>(navigator().open(ScreenId::LevelPrizeLite, ScreenArgs{1}.withPrizes(list)));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(navigator().calls().back(), "LvPrizeLayerLite::create 1");
  scene->addChild(panel);
  driver.frame();
  ASSERT_TRUE(onWindow(panel->takeButton()));
  ASSERT_TRUE(tapOn(panel->takeButton()));
  ASSERT_TRUE(answered(1)) << "the tap reached the take button";
  EXPECT_TRUE(list.achlist(1).groupfinished()) << "the caller's list, prize 1";
  EXPECT_FALSE(panel->takeButton()->isEnabled());
  EXPECT_EQ(probe.count, 1) << "the map is told to redraw its prize";
  engine::NotificationCenter::sharedNotificationCenter()->removeAllObservers(&probe);
}

TEST_F(LitePrizeTest, AReplyAfterThePanelClosedLeavesTheListAlone) {
  LvPrizeLayerLite* panel = LvPrizeLayerLite::create(list, 0);
  scene->addChild(panel);
  driver.frame();
  panel->OnBtnTakeAward(nullptr);
  panel->OnBtnClose(nullptr);
  driver.frame();
  ASSERT_TRUE(answered(1));
  EXPECT_FALSE(list.achlist(0).groupfinished());
  EXPECT_EQ(getItemCount(1), 300) << "the prize itself was granted";
}

// The grid's claim reply, whole: the prize taken and its cell redrawn, each
// reward slot granted by its kind (an object into the bag, from 50000 a pet:
// the pet cache marked stale, an empty slot nothing), then the level-prize
// list asked again, whose answer pushes or clears cue 515; a refused claim
// changes nothing and asks nothing.
TEST(LvPrizeGrid, TheClaimReplyGrantsBySlotKindAndRefreshesTheCue) {
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    int rewardId, rewardCount;
    int bagDelta;  // of rewardId
    bool petsStale;
    bool stillClaimable;  // in the list asked after the claim
  } cases[] = {
      {"an object", DataContract::ERR_OK, 1001, 3, 3, false, false},
      {"the last object id", DataContract::ERR_OK, 49999, 2, 2, false, true},
      {"the first pet id", DataContract::ERR_OK, 50000, 1, 0, true, false},
      {"an empty slot", DataContract::ERR_OK, -1, 5, 0, false, false},
      {"refused", DataContract::ERR_AWARD_HAS_TAKEN, 1001, 3, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    acttest::ActivityServer world;
    world.achievements({acttest::achievementRow(7, 6, 10, {{c.rewardId, c.rewardCount}})});
    int lists = 0;
    world.game().Answer("RequestAchievementListFromType", [&] {
      ++lists;
      // Asked first by the grid, then by the cue after a claim.
      return traceList({trace(7, 10, 10, lists > 1 && !c.stillClaimable)});
    });
    world.game().Answer("GetAchReward", [&] { return c.error; });
    CGameCue::GetSingletonPtr()->ClearCue(false, 515);
    LvPrizeLayer* grid = LvPrizeLayer::create();
    ASSERT_NE(grid, nullptr);
    const engine::Size win = world.driver.director()->getWinSize();
    grid->setPosition(engine::Point(win.width / 2, win.height / 2));  // as its callers centre it
    world.scene->addChild(grid);
    ASSERT_TRUE(world.settled());
    world.driver.runFor(2);  // the panel's fly-in
    ASSERT_EQ(lists, 1);
    world.global.m_state.netMask = 0;
    const int before = c.rewardId > 0 ? getItemCount(c.rewardId) : 0;
    auto* view = grid->layout()->findControl<engine::TableView>("itemGridView");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.tapOn(view->cellAtIndex(0)));
    ASSERT_TRUE(world.settled());
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(grid->prizes().achlist(0).groupfinished(), ok);
    EXPECT_EQ(world.hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    if (c.rewardId > 0) {
      EXPECT_EQ(getItemCount(c.rewardId) - before, c.bagDelta);
    }
    EXPECT_EQ(world.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.petsStale);
    EXPECT_EQ(lists, ok ? 2 : 1) << "the cue asks the list again after a claim";
    EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(515) > 0, ok && c.stillClaimable);
    CGameCue::GetSingletonPtr()->ClearCue(false, 515);
  }
}

// The level-prize guide's step on the grid: the arrow moves from the hub's
// button (step 31) to the cell of the first prize to take, in the grid's
// rows of three, and the finger on that cell takes the prize, ends the
// guide and marks it done. With nothing left to take or reach, the guide
// stays where it was.
TEST(LvPrizeGrid, TheLevelPrizeGuideLeadsToTheFirstPrizeToTakeAndEndsOnIt) {
  const struct {
    const char* name;
    std::vector<bool> taken;  // one prize each, all reached
    int arrowAt;              // -1: the guide does not move
  } cases[] = {
      {"the first prize", {false, false}, 0},
      {"on the second row", {true, true, true, true, false, false, false}, 4},
      {"all taken", {true, true}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    acttest::ActivityServer world;
    world.achievements({acttest::achievementRow(7, 6, 10, {{1001, 1}})});
    std::vector<DataContract::AchTraceItem> prizes;
    for (bool taken : c.taken) prizes.push_back(acttest::trace(7, 10, 10, taken));
    world.game().Answer("RequestAchievementListFromType", [&] { return acttest::traceList(prizes); });
    int claims = 0;
    world.game().Answer("GetAchReward", [&] {
      ++claims;
      return DataContract::ERR_OK;
    });
    GuideManager* guide = GuideManager::GetSingletonPtr();
    guide->resetForTest();
    guide->startDialog = [](engine::Node*, int, int, int) -> engine::Layer* { return nullptr; };
    engine::Node* button = engine::Node::create();
    world.scene->addChild(button);
    GuideDate first;
    first.guideType = 1032;
    first.showKind = kGuideShowDialogAndArrow;
    first.step = 31;
    guide->GuideStart(world.scene, button, first, true);

    LvPrizeLayer* grid = LvPrizeLayer::create();
    ASSERT_NE(grid, nullptr);
    const engine::Size win = world.driver.director()->getWinSize();
    grid->setPosition(engine::Point(win.width / 2, win.height / 2));
    world.scene->addChild(grid);
    ASSERT_TRUE(world.settled());
    auto* view = grid->layout()->findControl<engine::TableView>("itemGridView");
    ASSERT_NE(view, nullptr);
    if (c.arrowAt < 0) {
      EXPECT_EQ(guide->getCurGuideStep(), 31);
      EXPECT_EQ(guide->target(), button);
      guide->resetForTest();
      continue;
    }
    engine::TableViewCell* cell = view->cellAtIndex(static_cast<unsigned int>(c.arrowAt));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(guide->getCurGuideType(), 1032);
    EXPECT_EQ(guide->getCurGuideStep(), 32);
    EXPECT_EQ(guide->target(), cell);
    ASSERT_TRUE(world.tapOn(cell));
    ASSERT_TRUE(world.settled());
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(guide->getCurGuideType(), -1) << "the take ends the guide";
    EXPECT_TRUE(world.global.testArchive(kGuideArchive, 1032));
    EXPECT_TRUE(grid->prizes().achlist(c.arrowAt).groupfinished());
    guide->resetForTest();
  }
}

}  // namespace
