// The peach feast against the loopback server: the eat button by the kept
// status, a meal that pays the action points and disables the button until
// the gain effect's refresh, and a refused meal.
#include "EatPeachLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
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

}  // namespace
