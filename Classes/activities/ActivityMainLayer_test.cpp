// The activity hub on the stand-in screens: entries greyed by level and,
// for the timed events, by the server clock's weekday; the closed-today and
// locked hints; the close entry; the panels it opens over itself, used
// and closed by a finger; the announcement, invitation and gift-code
// entries.
#include "ActivityMainLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ActivitiesTestSupport.h"
#include "ActivityTaskLayer.h"
#include "ConfigurableNode.h"
#include "ContinuousLoginReward.h"
#include "EatPeachLayer.h"
#include "LvPrizeLayer.h"
#include "SignUpLayer.h"
#include "views/TableView.h"
#include "menu/MenuItem.h"

namespace {

// 2023-11-14 22:13:20 UTC, a Tuesday (2) in UTC.
constexpr int64_t kTuesday = 1700000000;

// Each test starts from a closed hub, a hero at level 20 and a server clock fixed on a Tuesday.
// The hub's statics are process-wide, so they are reset both before and after a test; otherwise a
// hub opened in one test would still count as open in the next.
class ActivityHubTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  ActivityHubTest() {
    // The weekday must not depend on the machine's zone: at 22:13 UTC a zone two hours east is
    // already on Wednesday, when the picking event ("2;4") is closed. tzset makes the C library
    // take up the new TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    // Of these opening levels only the 30 lies above the hero's level 20, so exactly one level can
    // lock an entry and the tens leave theirs open.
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
  // The event index is reset as well, because opening a timed event through the hub stores it in a
  // static that outlives the screen.
  ~ActivityHubTest() override {
    ActivityMainLayer::s_bIsOpening = false;
    ActivityMainLayer::m_sActivityType = -1;
    ActivityTaskLayer::s_nActivityIndex = -1;
  }
  // Places the hub with its real z order and tag, so a test can look it up with getChildByTag as
  // well as through the pointer. A failed create is returned as null after the frame, so callers
  // assert on it.
  ActivityMainLayer* open() {
    ActivityMainLayer* hub = ActivityMainLayer::create();
    if (hub) scene->addChild(hub, ActivityMainLayer::kZOrder, ActivityMainLayer::kTag);
    driver.frame();
    return hub;
  }
  // Reads the shader of the entry's normal image, which is how greying shows. An item that is no
  // sprite item or has no image gives "", which a comparison with "ShaderGray" reads as not grey.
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
  // One entry for each reason: level 10 reached, level 30 not reached, a timed event on its day,
  // one off its day, and the growth fund, which has no opening level at all.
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
  // The level is read again at each call, so the same hub needs no rebuilding when the hero rises
  // from 20 to 30.
  play.m_userInfo.mutable_heroinfo()->set_level(30);
  EXPECT_EQ(ActivityMainLayer::getActivityOpenLevel(ActivityMainLayer::kActivityTower), 0) << "open at the level";
  // A day later (Wednesday) the picking event is closed, on Sunday the loot event opens.
  global.m_nServerTime = kTuesday + 86400;
  EXPECT_FALSE(ActivityMainLayer::isOpenToday(ActivityMainLayer::kActivityPickingEvent));
  // Five days on is Sunday 22:13:20, and 22 hours less is 00:13:20 of the same Sunday. So close to
  // midnight, a weekday taken in a zone west of UTC would come out as Saturday.
  global.m_nServerTime = kTuesday + 5 * 86400 - 22 * 3600;  // Sunday 00:13
  EXPECT_TRUE(ActivityMainLayer::isOpenToday(ActivityMainLayer::kActivityLootEvent));
  EXPECT_TRUE(ActivityMainLayer::isOpenToday(ActivityMainLayer::kActivityTower)) << "only 9 and 10 have days";
}

TEST_F(ActivityHubTest, EntriesOpenTheirActivitiesOrSayWhyNot) {
  ActivityMainLayer* hub = open();
  ASSERT_NE(hub, nullptr);
  // The handler is called directly with the menu item as sender, since the item's tag tells it
  // which entry was pressed. No touch is involved here; the finger tests below cover that path.
  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityTower));
  EXPECT_EQ(hint(), "#3502 30") << "locked below level 30";
  EXPECT_FALSE(screens.wasOpened(ScreenId::QibaoTower));

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityLootEvent));
  EXPECT_EQ(hint(), "#7179") << "not a loot day";
  EXPECT_TRUE(onScene<ActivityTaskLayer>().empty());

  // The event screen is looked for on the scene, not among the hub's children, because showEvent
  // adds it to the running scene. Building it also sets the activity type to 9.
  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityPickingEvent));
  auto events = onScene<ActivityTaskLayer>();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->eventIndex(), 1001);
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, ActivityMainLayer::kActivityPickingEvent);
  // The event screen is closed before the next entry is pressed, so the calendar is checked on a
  // hub with nothing above it.
  events[0]->onClose(nullptr);

  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityMonthlySignIn));
  const auto& children = hub->getChildren();
  EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                          [](engine::Node* n) { return dynamic_cast<CContinuousLoginReward*>(n) != nullptr; }));
  EXPECT_FALSE(hub->panel()->isVisible()) << "the calendar shows instead of the panel";

  // The panel is still hidden behind the calendar at this point; that does not matter to a direct
  // call of the handler.
  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivitySlotMachine));
  EXPECT_TRUE(screens.wasOpened(ScreenId::SlotMachine));

  // Closing takes the hub out of the scene, so `hub` must not be used after this call; the checks
  // read only the statics and the scene.
  hub->OnBtnMenuSelector(hub->entry(ActivityMainLayer::kActivityClose));
  EXPECT_FALSE(ActivityMainLayer::s_bIsOpening);
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, -1);
  EXPECT_EQ(scene->getChildByTag(ActivityMainLayer::kTag), nullptr);
}

// The daily sign-in entry's info reply, whole: open (OK) or already taken
// today (63) replaces the scene by the seven-day screen on the reply's day,
// signing only when open; any other error is its text and no screen.
TEST_F(ActivityHubTest, TheSignInInfoReplyOpensTheWeekByItsKind) {
  const struct {
    DataContract::ErrorCodes error;
    int day;
    bool opens, canSign;
  } cases[] = {
      {DataContract::ERR_OK, 2, true, true},
      {DataContract::ERR_AWARD_HAS_TAKEN, 4, true, false},
      {DataContract::ERR_INVALID_MESSAGE, 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The answer reads `c` by reference, which holds because the reply is awaited inside the same
    // turn of the loop.
    game().Answer("GetSignInInfo", [&c] {
      DataContract::SignInInfoMsg reply;
      reply.set_error(c.error);
      reply.set_day(c.day);
      return reply;
    });
    hints.clear();
    // A case that opens the week has replaced the scene, so every case begins on a fresh one. The
    // fixture's `scene` must be pointed at it before open() adds the hub there.
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame();
    scene = driver.director()->getRunningScene();
    ActivityMainLayer* hub = open();
    ASSERT_NE(hub, nullptr);
    driver.runFor(1);  // the panel's fly-in
    replies.clear();
    ASSERT_TRUE(tapOn(hub->entry(ActivityMainLayer::kActivityDailySignIn)));
    ASSERT_TRUE(settled());
    driver.frame();
    engine::Scene* running = driver.director()->getRunningScene();
    auto* week = dynamic_cast<SignUpLayer*>(running->getChildByTag(SignUpLayer::kTag));
    EXPECT_EQ(week != nullptr, c.opens);
    if (week) {
      EXPECT_EQ(week->day(), c.day);
      EXPECT_EQ(week->canSign(), c.canSign);
    }
    // A reward already taken is no error to the player: the week opens without signing and no hint
    // appears. A refused reply leaves exactly one hint, its error code.
    EXPECT_EQ(hints, c.opens ? std::vector<int>{} : std::vector<int>{c.error});
  }
}

// The flag is read while the hub is built, hence a new hub for each value. The entry exists in
// both cases and only its visibility changes, so entry() is never null here.
TEST_F(ActivityHubTest, TheExtraAwardEntryShowsOnlyWithItsFlag) {
  for (bool flag : {false, true}) {
    global.m_bExtraAward = flag;
    ActivityMainLayer* hub = ActivityMainLayer::create();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->entry(ActivityMainLayer::kActivityExtraAward)->isVisible(), flag);
  }
}

TEST_F(ActivityHubTest, TheCalendarAndThePrizesOverTheHubAnswerAFingerAndGiveTheHubBack) {
  ActivityMainLayer* hub = open();
  ASSERT_NE(hub, nullptr);
  driver.runFor(0.2f);  // the first opening's blur
  ASSERT_TRUE(hub->panel()->isVisible());
  const struct {
    int entry;
    const char* close;
  } cases[] = {{ActivityMainLayer::kActivityMonthlySignIn, "closeItem"},
               {ActivityMainLayer::kActivityLevelPrize, "closeItem"}};
  // Real taps show that the panels opened over the hub receive touches ahead of it, which a direct
  // call of the handlers could not.
  for (const auto& c : cases) {
    ASSERT_TRUE(tapOn(hub->entry(c.entry))) << c.entry;
    ConfigurableNode* layout = nullptr;
    // The two panels are different classes, so the layout comes from whichever one the tap added;
    // it stays null when the tap opened nothing.
    for (engine::Node* child : hub->getChildren()) {
      if (auto* calendar = dynamic_cast<CContinuousLoginReward*>(child)) layout = calendar->layout();
      if (auto* prizes = dynamic_cast<LvPrizeLayer*>(child)) layout = prizes->layout();
    }
    ASSERT_NE(layout, nullptr) << c.entry << " opened by the tap";
    EXPECT_FALSE(hub->panel()->isVisible());
    driver.runFor(0.5f);  // the prizes fly in
    engine::Node* close = layout->findControl(c.close);
    ASSERT_TRUE(onWindow(close)) << c.entry;
    ASSERT_TRUE(tapOn(close)) << c.entry;
    // The panel is checked one frame after the close tap, once the closing has run its course.
    driver.frame();
    EXPECT_TRUE(hub->panel()->isVisible()) << c.entry << " closed by the tap";
  }
}

TEST_F(ActivityHubTest, APrizeOverTheHubIsTakenByAFinger) {
  // The achievement and both answers are in place before the hub opens, because the prize panel
  // asks for its list as soon as it is tapped open.
  achievements({acttest::achievementRow(7, 6, 10, {{1, 50}})});
  game().Answer("RequestAchievementListFromType", [] { return acttest::traceList({acttest::trace(7, 10, 10)}); });
  game().Answer("GetAchReward", [] { return DataContract::ERR_OK; });
  ActivityMainLayer* hub = open();
  driver.runFor(0.2f);
  ASSERT_TRUE(tapOn(hub->entry(ActivityMainLayer::kActivityLevelPrize)));
  LvPrizeLayer* prizes = nullptr;
  for (engine::Node* child : hub->getChildren())
    if (auto* p = dynamic_cast<LvPrizeLayer*>(child)) prizes = p;
  ASSERT_NE(prizes, nullptr);
  // The list must have arrived before the grid has a cell to tap. The claim is then the second
  // reply, so answered(2) counts both.
  ASSERT_TRUE(answered(1));
  driver.frame();
  auto* grid = prizes->layout()->findControl<engine::TableView>("itemGridView");
  engine::TableViewCell* cell = grid ? grid->cellAtIndex(0) : nullptr;
  ASSERT_TRUE(onWindow(cell));
  ASSERT_TRUE(tapOn(cell));
  ASSERT_TRUE(answered(2)) << "the tap reached the prize";
  EXPECT_TRUE(prizes->prizes().achlist(0).groupfinished());
}

TEST_F(ActivityHubTest, TheAnnouncementInvitationAndGiftCodeEntriesOpenTheirScreens) {
  ActivityMainLayer* hub = open();
  driver.runFor(0.2f);
  ASSERT_TRUE(tapOn(hub->entry(ActivityMainLayer::kActivityAnnouncement)));
  EXPECT_TRUE(screens.wasOpened(ScreenId::Announcement));
  ASSERT_NE(hub->announcement(), nullptr);
  EXPECT_EQ(hub->announcement()->getParent(), hub);
  EXPECT_FALSE(hub->panel()->isVisible());
  // The announcement does not tell the hub that it closes. The hub watches for its disappearance,
  // so a frame has to pass before the panel is visible again.
  hub->announcement()->removeFromParent();  // its own close button
  driver.frame();
  EXPECT_TRUE(hub->panel()->isVisible()) << "the hub comes back once the announcement has gone";

  ASSERT_TRUE(tapOn(hub->entry(ActivityMainLayer::kActivityGiftExchange)));
  EXPECT_TRUE(screens.wasOpened(ScreenId::GiftPackageExchange));

  DataContract::InviteeInfoMsg invitee;
  invitee.set_error(DataContract::ERR_INVALID_MESSAGE);
  // `invitee` is captured by reference, so changing it below changes the next reply: the first tap
  // is refused with a hint, the second one opens the screen.
  game().Answer("GetInviteeInfo", [&invitee] { return invitee; });
  ASSERT_TRUE(tapOn(hub->entry(ActivityMainLayer::kActivityInvitation)));
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(hint(), "#6149");
  EXPECT_FALSE(screens.wasOpened(ScreenId::Invitation));
  invitee.set_error(DataContract::ERR_OK);
  invitee.mutable_invitee()->set_playerid(3);
  invitee.mutable_invitee()->set_state(0);
  ASSERT_TRUE(tapOn(hub->entry(ActivityMainLayer::kActivityInvitation)));
  ASSERT_TRUE(answered(2));
  EXPECT_TRUE(screens.wasOpened(ScreenId::Invitation));
  // The reply only asks for the new scene; it becomes the running one with the next frame.
  driver.frame();
  EXPECT_EQ(screens.running(), ScreenId::Invitation) << "a scene of its own";
}

}  // namespace
