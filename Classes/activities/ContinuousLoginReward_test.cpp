// The monthly calendar against the loopback server: the month's entries
// from the info reply, touches past the entries, a Sunday sign-in that
// turns the Sunday slot, a VIP award taken, and a finger's taps on a cell,
// the close button and the back key.
#include "ContinuousLoginReward.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "BlockingLayer.h"
#include "menu/MenuItem.h"
#include "touch/KeypadDispatcher.h"
#include "views/TableView.h"

namespace {

// 2023-11-19 12:00 UTC, a Sunday.
constexpr int64_t kSunday = 1700395200;

// Answers the calendar's two calls from members. A test can change info before open(), and signs
// records the index that each sign-in call carried.
class MonthTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  MonthTest() {
    // The weekday must not depend on the machine's zone: noon UTC on this Sunday is already Monday
    // in a zone twelve hours ahead. tzset makes the C library read the new TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    global.m_nServerTime = kSunday;
    acttest::Row row{{0, "1"}, {1, "2023/11/1 0:00:00"}, {3, "G1:x:50"}};
    for (int d = 0; d < 8; ++d) {
      // Each day takes three columns starting at 4: the award in the first and the VIP level in
      // the third. Day index 1 therefore fills columns 7 and 9 with "G1001:x:2" and "2", and it is
      // the one day with a VIP level.
      row[4 + 3 * d] = "G1001:x:" + std::to_string(d + 1);
      row[6 + 3 * d] = d == 1 ? "2" : "0";
    }
    global.m_pMonthSignTable = acttest::LoadRows<tables::MonthSignTable>({row});
    play.m_userInfo.mutable_heroinfo()->set_vip(3);
    game().Answer("GetMonthSignInInfo", [this] { return info; });
    // The argument tells the two uses of this call apart: -1 is the plain sign-in for today, while
    // any other value is the index of the day whose VIP award is taken.
    game().Answer("MonthSignIn", [this](const DataContract::__RPC_Game_MonthSignIn_ARG_int32_vipAwardIndex__& a) {
      signs.push_back(a.vipawardindex());
      DataContract::ItemRecievedMsg reply;
      reply.set_error(DataContract::ERR_OK);
      auto* item = reply.add_items();
      item->set_objectid(1001);
      item->set_count(1);
      return reply;
    });
    info.set_error(DataContract::ERR_OK);
    // Three days are signed, so entries 0 to 2 lie behind, entry 3 is today's and entries from 4
    // on are still to come.
    info.set_day(3);
    // One flag for each signed day. The zero at index 1 leaves that day's VIP award still to take.
    for (int flag : {0, 0, 0}) info.add_vipawardflag(flag);
  }
  // Opens the calendar and waits for the info reply, so the entries are filled when it returns.
  // The result may be null; a test that goes on to use it checks first.
  CContinuousLoginReward* open() {
    CContinuousLoginReward* calendar = CContinuousLoginReward::create(false);
    // Placed by its centre, as its callers place it.
    const engine::Size win = driver.director()->getWinSize();
    if (calendar) calendar->setPosition(win.width / 2, win.height / 2);
    if (calendar) scene->addChild(calendar);
    driver.frame();
    EXPECT_TRUE(answered(1));
    return calendar;
  }
  bool calendarShown() { return !onScene<CContinuousLoginReward>().empty(); }
  DataContract::MonthSignInInfoMsg info;
  std::vector<int> signs;
};

// A screen below the calendar that hears the back key after it.
struct BackKeyProbe : engine::KeypadDelegate {
  void keyBackClicked() override {
    engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
    // Notes for each press whether the temporary blocker was up, which is how a lower screen knows
    // that the press was already used. Without a running scene it notes false.
    heard.push_back(running && running->getTemporaryBlockingLayer() != nullptr);
  }
  std::vector<bool> heard;  // with the scene's temporary blocker up
};

TEST_F(MonthTest, TheMonthShowsItsDaysAndTouchesPastThemDoNothing) {
  CContinuousLoginReward* calendar = open();
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->entries().size(), 8u);
  EXPECT_EQ(calendar->entries()[0].state, signin::kSignedEarlier);
  EXPECT_EQ(calendar->entries()[1].state, signin::kVipAward) << "VIP 3 reaches the day's VIP 2";
  EXPECT_EQ(calendar->entries()[3].state, signin::kSignToday);
  EXPECT_EQ(calendar->entries()[4].state, signin::kFuture);
  replies.clear();
  // Index 8 is the first past the eight entries; the others lie far beyond. None may read outside
  // the vector or send a call.
  for (unsigned index : {8u, 30u, 1000u}) calendar->touchEntry(index);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(signs.empty());
}

TEST_F(MonthTest, SigningOnASundayTurnsTheSundaySlot) {
  CContinuousLoginReward* calendar = open();
  auto* sunday = calendar->layout()->findControl<engine::MenuItemSprite>("sunPrizeItem");
  ASSERT_NE(sunday, nullptr);
  // The slot shows its icon before signing too, so the icon alone proves nothing later; the child
  // added to it does.
  ASSERT_NE(sunday->getChildByTag(CContinuousLoginReward::kPrizeIconTag), nullptr);
  replies.clear();
  calendar->touchEntry(3);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(signs, std::vector<int>{-1});
  EXPECT_EQ(calendar->entries()[3].state, signin::kSignedToday);
  // Looked up again, since signing may have put a new icon in the slot and the earlier pointer
  // need not hold.
  engine::Node* icon = sunday->getChildByTag(CContinuousLoginReward::kPrizeIconTag);
  ASSERT_NE(icon, nullptr);
  EXPECT_GT(icon->getChildrenCount(), 0u) << "the check mark";
  EXPECT_EQ(getItemCount(1001), 1);

  replies.clear();
  // Today is signed by now, yet the VIP award of an earlier day can still be taken. The call
  // carries that day's index instead of -1.
  calendar->touchEntry(1);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(signs, (std::vector<int>{-1, 1})) << "the VIP award of day index 1";
  EXPECT_EQ(calendar->entries()[1].state, signin::kSignedEarlier);
}

// The taps go through touch dispatch, unlike the direct touchEntry calls above, so this fails if
// the grid or menu is served after the calendar's blocker. Their priority is -1001 against the
// blocker's -1000, and the lower number comes first.
TEST_F(MonthTest, AFingerSignsTodayAndClosesTheCalendarOverItsOwnBlocker) {
  CContinuousLoginReward* calendar = open();
  ASSERT_NE(calendar, nullptr);
  auto* grid = calendar->layout()->findControl<engine::TableView>("itemGridView");
  ASSERT_NE(grid, nullptr);
  engine::TableViewCell* cell = grid->cellAtIndex(3);
  engine::Node* today = cell ? cell->getChildByTag(100) : nullptr;  // the day's drawn cell
  ASSERT_NE(today, nullptr);
  ASSERT_TRUE(onWindow(today));
  replies.clear();
  ASSERT_TRUE(tapOn(today));
  ASSERT_TRUE(answered(1)) << "the tap reached the cell";
  EXPECT_EQ(signs, std::vector<int>{-1});
  EXPECT_EQ(calendar->entries()[3].state, signin::kSignedToday);

  engine::Node* close = calendar->layout()->findControl("closeItem");
  ASSERT_TRUE(onWindow(close));
  ASSERT_TRUE(tapOn(close));
  EXPECT_FALSE(calendarShown());
  EXPECT_TRUE(onScene<BlockingLayer>().empty()) << "the blocker goes with the calendar";
}

TEST_F(MonthTest, TheBackKeyClosesTheCalendarAndNothingBelowActsOnIt) {
  BackKeyProbe below;
  engine::KeypadDispatcher* keypad = driver.director()->getKeypadDispatcher();
  // The probe is registered before the calendar opens, as a hub below it would be.
  keypad->addDelegate(&below);
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(driver.pressBack());
  EXPECT_FALSE(calendarShown());
  // The press still reaches the probe. What marks it as taken is the temporary blocker that the
  // calendar leaves on the scene.
  EXPECT_EQ(below.heard, std::vector<bool>{true}) << "the hub below leaves a press the calendar took";
  driver.frames(2);
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr) << "lifted on the next frame";
  EXPECT_TRUE(driver.pressBack());
  EXPECT_EQ(below.heard, (std::vector<bool>{true, false})) << "the next press is the hub's";
  // The probe lives on this function's stack, so the dispatcher must let go of its address before
  // the test ends.
  keypad->removeDelegate(&below);
}

// The calendar still opens on a refused info reply; it has no entries, and the reply's code is
// shown as a hint.
TEST_F(MonthTest, AFailedInfoLeavesTheGridEmpty) {
  info.set_error(DataContract::ERR_INVALID_MESSAGE);
  CContinuousLoginReward* calendar = open();
  EXPECT_TRUE(calendar->entries().empty());
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
}

// The sign reply, whole, for today's cell and for a VIP award: each object
// by its kind (below 50000 into the bag, from 50000 to the pets, whose cache
// is then stale; -1 skipped), the entry's state moved on (to sign today ->
// signed today, VIP award -> signed earlier); a refused sign only says why.
TEST_F(MonthTest, TheSignReplyGrantsByKindAndMovesTheEntryOn) {
  // Objects 49999 and 50000 stand on either side of the line between bag and pets. The refused
  // rows carry an item as well, which shows that a reply with an error grants nothing.
  const struct {
    unsigned entry;
    int object;
    DataContract::ErrorCodes error;
    int bagDelta;
    bool petsStale;
    int stateAfter;
  } cases[] = {
      {3, 1001, DataContract::ERR_OK, 2, false, signin::kSignedToday},
      {3, 49999, DataContract::ERR_OK, 2, false, signin::kSignedToday},
      {3, 50000, DataContract::ERR_OK, 0, true, signin::kSignedToday},
      {3, -1, DataContract::ERR_OK, 0, false, signin::kSignedToday},
      {1, 50000, DataContract::ERR_OK, 0, true, signin::kSignedEarlier},
      {3, 1001, DataContract::ERR_AWARD_HAS_TAKEN, 0, false, signin::kSignToday},
      {1, 1001, DataContract::ERR_AWARD_HAS_TAKEN, 0, false, signin::kVipAward},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " " + std::to_string(c.object) + " " + std::to_string(c.error));
    // Replaces the fixture's answer for this case. Every reply holds two of the object, hence the
    // bag change of 2 where the bag is the target.
    game().Answer("MonthSignIn", [&c] {
      DataContract::ItemRecievedMsg reply;
      reply.set_error(c.error);
      auto* item = reply.add_items();
      item->set_objectid(c.object);
      item->set_count(2);
      return reply;
    });
    hints.clear();
    replies.clear();
    CContinuousLoginReward* calendar = open();
    ASSERT_NE(calendar, nullptr);
    auto* grid = calendar->layout()->findControl<engine::TableView>("itemGridView");
    engine::TableViewCell* cell = grid ? grid->cellAtIndex(c.entry) : nullptr;
    ASSERT_NE(cell, nullptr);
    // The bag carries over from case to case: object 1001 is granted in the first and still held
    // in the sixth. So the change is measured, not the total, and -1 is no object to count.
    const int held = c.object > 0 ? getItemCount(c.object) : 0;
    // Cleared for each case, or the pets bit set by object 50000 would still be there in the next
    // case, which expects it unset.
    global.m_state.netMask = 0;
    ASSERT_TRUE(tapOn(cell->getChildByTag(100)));
    ASSERT_TRUE(settled());
    const bool ok = c.error == DataContract::ERR_OK;
    if (c.object > 0) {
      EXPECT_EQ(getItemCount(c.object) - held, c.bagDelta);
    }
    EXPECT_EQ(global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.petsStale);
    EXPECT_EQ(calendar->entries()[c.entry].state, c.stateAfter);
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    // Each case opens its own calendar, so the old one must leave the scene before the next tap.
    calendar->removeFromParentAndCleanup(true);
    driver.frame();
  }
}

}  // namespace
