/*
 * Exercises the trial panel's static checks and tap handlers against prepared tables, a set hero
 * level and a set server time. The fixture fills the world first; tests that need a panel then
 * open one, hand a button found by name to OnBtnTrial, and read the hint, the opened screens or
 * reOpen. Starting on a Sunday leaves activity 1000 open and 1001 closed.
 */
#include "TrialLayer.h"

#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "ConfigurableNode.h"
#include "NavigatorTestSupport.h"
#include "menu/MenuItem.h"

namespace {

using campaigntest::LoadRows;

// Sunday 12 November 2023, noon (UTC).
constexpr int64_t kSunday = 1699790400;
constexpr int64_t kDay = 86400;

class TrialLayerTest : public ::testing::Test, protected campaigntest::CampaignScene {
protected:
  TrialLayerTest() {
    // The four open levels differ, so an entry that reads another entry's configuration id fails
    // the expectations.
    world.setConfig({{3211, "20"}, {3212, "25"}, {3213, "30"}, {3214, "35"}, {4031, "1"}});
    // Column 0 is the row id and column 7 the Days text.
    world.tables.activities = LoadRows<tables::ActivityTable>({{{0, "1000"}, {7, "0;6"}}, {{0, "1001"}, {7, ""}}});
    world.dictionary[3502] = "text3502 %d";
    for (int id : {7178, 7179, 5305}) world.dictionary[id] = "text" + std::to_string(id);
    world.state.serverTime = kSunday;
    // reOpen is static and would carry over from one test to the next, so it is reset here and
    // again in the destructor.
    TrialLayer::reOpen = false;
  }
  ~TrialLayerTest() override { TrialLayer::reOpen = false; }

  // Hangs the panel on the running scene and runs a frame before any tap. A failed create comes
  // back as null for the caller's ASSERT_NE.
  TrialLayer* open() {
    TrialLayer* layer = TrialLayer::create();
    if (layer) driver.runningScene()->addChild(layer, 0, 6);
    driver.frame();
    return layer;
  }
  static engine::MenuItem* button(TrialLayer* layer, const char* name) {
    return layer->layout()->findControl<engine::MenuItem>(name);
  }
};

// The open levels of configurations 3211 to 3214 against the hero's level:
// a hero exactly at the level is let in.
TEST_F(TrialLayerTest, AnEntryIsLockedOnlyBelowItsOpenLevel) {
  // The expected numbers are return values: the open level while locked, 0 once let in. At hero
  // level 20 only renshenguo, which needs exactly 20, has turned to 0.
  struct Case {
    int heroLevel;
    int tower, huangmeiguai, renshenguo, worldBoss;
  } cases[] = {
      {19, 30, 25, 20, 35},
      {20, 30, 25, 0, 35},
      {30, 0, 0, 0, 35},
      {35, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    setHero(DataContract::Level, static_cast<float>(c.heroLevel));
    EXPECT_EQ(TrialLayer::getActivityOpenLevel(TrialLayer::kTower), c.tower) << c.heroLevel;
    EXPECT_EQ(TrialLayer::getActivityOpenLevel(TrialLayer::kHuangmeiguai), c.huangmeiguai) << c.heroLevel;
    EXPECT_EQ(TrialLayer::getActivityOpenLevel(TrialLayer::kRenshenguo), c.renshenguo) << c.heroLevel;
    EXPECT_EQ(TrialLayer::getActivityOpenLevel(TrialLayer::kWorldBoss), c.worldBoss) << c.heroLevel;
    EXPECT_EQ(TrialLayer::getActivityOpenLevel(5), 0);
  }
}

// Activity 1000 runs on Sundays and Saturdays; 1001 has no day at all.
TEST_F(TrialLayerTest, TheTimedActivitiesOpenOnTheirWeekdaysByTheServerDate) {
  struct Case {
    const char* day;
    int64_t time;
    bool huangmeiguai;
  } cases[] = {
      {"Sunday", kSunday, true},
      {"Monday", kSunday + kDay, false},
      {"Friday", kSunday + 5 * kDay, false},
      {"Saturday", kSunday + 6 * kDay, true},
  };
  // Five days after Sunday is Friday and six is Saturday. Starting at noon leaves about twelve
  // hours on either side before a time zone offset could change the weekday.
  for (const Case& c : cases) {
    world.state.serverTime = c.time;
    EXPECT_EQ(TrialLayer::activityAvailable(TrialLayer::kHuangmeiguai), c.huangmeiguai) << c.day;
    EXPECT_FALSE(TrialLayer::activityAvailable(TrialLayer::kRenshenguo)) << c.day << ": an empty list";
    EXPECT_FALSE(TrialLayer::activityAvailable(TrialLayer::kTower)) << c.day;
  }
  EXPECT_TRUE(trial::dayListed("1;3;5", 3));
  EXPECT_FALSE(trial::dayListed("1;3;5", 0));
  EXPECT_FALSE(trial::dayListed("", 0)) << "an empty list holds no Sunday";
}

TEST_F(TrialLayerTest, EntriesOpenTheirScreensOrSayWhyNot) {
  navtest::StandInScreens screens;
  // Level 40 is above all four open levels, so a refusal here can only come from the weekday.
  setHero(DataContract::Level, 40);
  TrialLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // The activity closed today, and the one without days.
  layer->OnBtnTrial(button(layer, "renshenguoBtn"));
  EXPECT_EQ(hint(), "text7178");
  // A refused tap must not mark a return, as no screen was opened.
  EXPECT_FALSE(TrialLayer::reOpen);
  EXPECT_FALSE(screens.wasOpened(ScreenId::ActivityTask));
  // Sunday: activity 1000 opens its task screen over the hub.
  screenCalls().clear();
  layer->OnBtnTrial(button(layer, "huangmeiguaiBtn"));
  EXPECT_TRUE(called("ActivityTaskLayer::create 1000"));
  ASSERT_EQ(screens.opened.size(), 1u);
  EXPECT_EQ(screens.opened[0].first, ScreenId::ActivityTask);
  EXPECT_EQ(screens.opened[0].second.number, 1000) << "the event the screen plays";
  EXPECT_TRUE(TrialLayer::reOpen);
  layer->OnBtnClose(nullptr);
  EXPECT_FALSE(TrialLayer::reOpen);
}

TEST_F(TrialLayerTest, ALockedEntryNamesItsLevelAndTheBossSwitchRefusesUnlocked) {
  setHero(DataContract::Level, 36);
  // The tower now needs 37 against a hero at 36, so its hint must carry 37. The boss needs 35 and
  // passes the level check, which leaves the switch set to 0 as the one reason to refuse.
  world.setConfig({{3211, "20"}, {3212, "25"}, {3213, "37"}, {3214, "35"}, {4031, "0"}});
  TrialLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  layer->OnBtnTrial(button(layer, "qibaoTowerBtn"));
  EXPECT_EQ(hint(), "text3502 37");
  EXPECT_FALSE(TrialLayer::reOpen);
  EXPECT_EQ(TrialLayer::getActivityOpenLevel(TrialLayer::kWorldBoss), 0) << "shown, not locked";
  layer->OnBtnTrial(button(layer, "worldbossBtn"));
  EXPECT_EQ(hint(), "text5305");
}

TEST_F(TrialLayerTest, TheTowerEntryOpensTheTowerAndMarksTheReturn) {
  setHero(DataContract::Level, 40);
  TrialLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  layer->OnBtnTrial(button(layer, "qibaoTowerBtn"));
  // Lets the scene handed to replaceScene take over before the checks.
  driver.frame();
  EXPECT_TRUE(TrialLayer::reOpen);
  EXPECT_EQ(global.m_nScreenId, 1037);
}

}  // namespace
