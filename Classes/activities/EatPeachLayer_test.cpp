// The peach feast against the loopback server: the eat button by the kept
// status, a meal that pays the action points and disables the button until
// the gain effect's refresh, and a refused meal.
#include "EatPeachLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "CGameCue.h"
#include "menu/MenuItem.h"

namespace {

class PeachTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  PeachTest() {
    setConfig({{3201, "2"}, {3202, "30"}, {3207, "6"}});
    heroAttr(DataContract::ActionPoints, 10);
    game().Answer("EatPeach", [this] { return mealError; });
    game().Answer("GetPeachState", [this] {
      DataContract::EatPeachStatus reply;
      reply.set_error(DataContract::ERR_OK);
      reply.set_peachstatus(statusAfter);
      return reply;
    });
  }
  ~PeachTest() override { eatPeachData::GetSingletonPtr()->setEatTime(0); }
  EatPeachLayer* open(int status) {
    eatPeachData::GetSingletonPtr()->setEatTime(status);
    EatPeachLayer* panel = EatPeachLayer::create();
    if (panel) scene->addChild(panel);
    driver.frame();
    return panel;
  }
  DataContract::ErrorCodes mealError = DataContract::ERR_OK;
  int statusAfter = 1;
};

TEST_F(PeachTest, TheStatusAtTheSettingGreysTheFeast) {
  EatPeachLayer* panel = open(2);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->canEat(), 0);
  EXPECT_FALSE(panel->eatButton()->isEnabled());
  EXPECT_TRUE(panel->eatButton()->isVisible());
  EXPECT_EQ(panel->layout()->findControl("spineAni")->shaderKey(), "ShaderGray");
  EXPECT_EQ(open(1)->canEat(), 1);
}

TEST_F(PeachTest, AMealPaysAndTheButtonWaitsForTheRefresh) {
  EatPeachLayer* panel = open(0);
  ASSERT_TRUE(panel && panel->eatButton()->isEnabled());
  panel->onBtnEat(panel->eatButton());
  ASSERT_TRUE(answered(1));
  EXPECT_FLOAT_EQ(heroValue(DataContract::ActionPoints), 40);
  EXPECT_FALSE(panel->eatButton()->isEnabled()) << "disabled though another meal remains";
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(eatPeachData::GetSingletonPtr()->status(), 1);
  driver.runFor(3);  // the five frames, then the gain effect and the refresh
  EXPECT_TRUE(panel->eatButton()->isEnabled()) << "status 1 still allows a meal";
}

TEST_F(PeachTest, ARefusedMealKeepsTheButton) {
  mealError = DataContract::ERR_ACTIVITY_AWARD_ACQUIRED;
  EatPeachLayer* panel = open(0);
  panel->onBtnEat(panel->eatButton());
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_ACTIVITY_AWARD_ACQUIRED});
  EXPECT_TRUE(panel->eatButton()->isEnabled());
  EXPECT_FLOAT_EQ(heroValue(DataContract::ActionPoints), 10);
}

// After a meal the state asked again decides cue 501: still below the
// setting (3201 = 2) the feast stays marked, at it the mark is cleared.
TEST_F(PeachTest, TheStateAfterAMealKeepsOrClearsTheFeastsCue) {
  global.m_pGameCueTable = acttest::LoadRows<tables::GameCueTable>({{{0, "501"}, {3, "501"}, {4, "1"}}});
  for (int after : {1, 2}) {
    SCOPED_TRACE(after);
    statusAfter = after;
    CGameCue::GetSingletonPtr()->PushCue(false, 501, 1, -1, true);
    replies.clear();
    EatPeachLayer* panel = open(0);
    ASSERT_TRUE(panel && panel->eatButton()->isEnabled());
    ASSERT_TRUE(tapOn(panel->eatButton()));
    ASSERT_TRUE(answered(2)) << "the meal, then the state";
    EXPECT_EQ(eatPeachData::GetSingletonPtr()->status(), after);
    EXPECT_EQ(CGameCue::GetSingletonPtr()->pendingCount(501) > 0, after < 2);
    panel->removeFromParentAndCleanup(true);
    CGameCue::GetSingletonPtr()->ClearCue(false, 501);
  }
}

}  // namespace
