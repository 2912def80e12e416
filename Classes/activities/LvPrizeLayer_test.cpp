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

}  // namespace
