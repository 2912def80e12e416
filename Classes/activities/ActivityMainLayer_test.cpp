// The activity hub on the stand-in screens: entries greyed by level and,
// for the timed events, by the server clock's weekday; the closed-today and
// locked hints; the close entry; the panels it opens over itself.
#include "ActivityMainLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ActivitiesTestSupport.h"
#include "ActivityTaskLayer.h"
#include "ConfigurableNode.h"
#include "ContinuousLoginReward.h"
#include "EatPeachLayer.h"
#include "menu/MenuItem.h"

namespace {

// 2023-11-14 22:13:20 UTC, a Tuesday (2) in UTC.
constexpr int64_t kTuesday = 1700000000;

class ActivityHubTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  ActivityHubTest() {
    setenv("TZ", "UTC", 1);
    tzset();
    setConfig({{3209, "10"},
               {3210, "10"},
               {3211, "10"},
               {3212, "10"},
               {3213, "30"},
               {3214, "10"},
               {3218, "10"},
               {4031, "1"}});
    play.m_userInfo.mutable_heroinfo()->set_level(20);
    // The picking event runs on Tuesdays, the loot event on Sundays and Mondays.
    tables.activities =
        acttest::LoadRows<tables::ActivityTable>({{{0, "1001"}, {7, "2;4"}}, {{0, "1000"}, {7, "0;1"}}});
    global.m_nServerTime = kTuesday;
    ActivityMainLayer::s_bIsOpening = false;
    ActivityMainLayer::m_sActivityType = -1;
  }
  ~ActivityHubTest() override {
    ActivityMainLayer::s_bIsOpening = false;
    ActivityMainLayer::m_sActivityType = -1;
    ActivityTaskLayer::s_nActivityIndex = -1;
  }
  ActivityMainLayer* open() {
    ActivityMainLayer* hub = ActivityMainLayer::create();
    if (hub) scene->addChild(hub, ActivityMainLayer::kZOrder, ActivityMainLayer::kTag);
    driver.frame();
    return hub;
  }
  static std::string shader(engine::MenuItem* item) {
    auto* sprite = dynamic_cast<engine::MenuItemSprite*>(item);
    return sprite && sprite->getNormalImage() ? sprite->getNormalImage()->shaderKey() : "";
  }
};

TEST_F(ActivityHubTest, EntriesGreyByLevelAndTimedEventsByTheServersWeekday) {
  ActivityMainLayer* hub = open();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(ActivityMainLayer::s_bIsOpening);
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, 0);
  const struct {
    int entry;
    bool grey;
  } cases[] = {
      {ActivityMainLayer::kActivityMonthlySignIn, false}, {ActivityMainLayer::kActivityTower, true},  // level 30
      {ActivityMainLayer::kActivityPickingEvent, false},  {ActivityMainLayer::kActivityLootEvent, true},
      {ActivityMainLayer::kActivityGrowthFund, false},
  };
  for (const auto& c : cases) {
    engine::MenuItem* item = hub->entry(c.entry);
    ASSERT_NE(item, nullptr) << c.entry;
    EXPECT_EQ(shader(item) == "ShaderGray", c.grey) << c.entry;
  }
  EXPECT_EQ(ActivityMainLayer::getActivityOpenLevel(ActivityMainLayer::kActivityTower), 30);
  play.m_userInfo.mutable_heroinfo()->set_level(30);
  EXPECT_EQ(ActivityMainLayer::getActivityOpenLevel(ActivityMainLayer::kActivityTower), 0) << "open at the level";
  // A day later (Wednesday) the picking event is closed, on Sunday the loot event opens.
  global.m_nServerTime = kTuesday + 86400;
  EXPECT_FALSE(ActivityMainLayer::isOpenToday(ActivityMainLayer::kActivityPickingEvent));
  global.m_nServerTime = kTuesday + 5 * 86400 - 22 * 3600;  // Sunday 00:13
  EXPECT_TRUE(ActivityMainLayer::isOpenToday(ActivityMainLayer::kActivityLootEvent));
  EXPECT_TRUE(ActivityMainLayer::isOpenToday(ActivityMainLayer::kActivityTower)) << "only 9 and 10 have days";
}

TEST_F(ActivityHubTest, EntriesOpenTheirActivitiesOrSayWhyNot) {
  ActivityMainLayer* hub = open();
  ASSERT_NE(hub, nullptr);
  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityTower));
  EXPECT_EQ(hint(), "#3502 30") << "locked below level 30";
  EXPECT_FALSE(screens.wasOpened(ScreenId::QibaoTower));

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityLootEvent));
  EXPECT_EQ(hint(), "#7179") << "not a loot day";
  EXPECT_TRUE(onScene<ActivityTaskLayer>().empty());

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityPickingEvent));
  auto events = onScene<ActivityTaskLayer>();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->eventIndex(), 1001);
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, ActivityMainLayer::kActivityPickingEvent);
  events[0]->onClose(nullptr);

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityMonthlySignIn));
  const auto& children = hub->getChildren();
  EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                          [](engine::Node* n) { return dynamic_cast<CContinuousLoginReward*>(n) != nullptr; }));
  EXPECT_FALSE(hub->panel()->isVisible()) << "the calendar shows instead of the panel";

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivitySlotMachine));
  EXPECT_TRUE(screens.wasOpened(ScreenId::SlotMachine));

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityClose));
  EXPECT_FALSE(ActivityMainLayer::s_bIsOpening);
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, -1);
  EXPECT_EQ(scene->getChildByTag(ActivityMainLayer::kTag), nullptr);
}

TEST_F(ActivityHubTest, TheExtraAwardEntryShowsOnlyWithItsFlag) {
  for (bool flag : {false, true}) {
    global.m_bExtraAward = flag;
    ActivityMainLayer* hub = ActivityMainLayer::create();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->entry(ActivityMainLayer::kActivityExtraAward)->isVisible(), flag);
  }
}

}  // namespace
