// The daily sign-in screen against the loopback server: its button by the
// day, one sign-in however often it is pressed, the stamped cells, and the
// way back to the hub.
#include "SignUpLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "SignInRules.h"
#include "menu/MenuItem.h"

namespace {

class SignUpTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  SignUpTest() {
    game().Answer("SignIn", [this] {
      ++signIns;
      DataContract::ItemRecievedMsg reply;
      reply.set_error(answer);
      auto* item = reply.add_items();
      item->set_objectid(awardId);
      item->set_count(1);
      return reply;
    });
  }
  SignUpLayer* open(int day, bool canSign) {
    engine::Scene* next = SignUpLayer::scene(day, canSign);
    driver.director()->replaceScene(next);
    driver.frame();
    return dynamic_cast<SignUpLayer*>(next->getChildByTag(SignUpLayer::kTag));
  }
  int signIns = 0;
  int awardId = 20001;
  DataContract::ErrorCodes answer = DataContract::ERR_OK;
};

TEST_F(SignUpTest, ThePressSignsOnceAndStampsToday) {
  SignUpLayer* screen = open(2, true);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(global.m_nScreenId, 1032);
  int stamped = 0;
  for (int d = 0; d < 7; ++d) stamped += screen->getChildByTag(100 + d)->getChildrenCount() > 1 ? 1 : 0;
  EXPECT_EQ(stamped, 2) << "days 0 and 1";
  screen->onMenuGoMain(nullptr);
  screen->onMenuGoMain(nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(signIns, 1) << "a second press before the reply sends nothing";
  EXPECT_TRUE(global.m_state.isStale(DataContract::MASK_EQUIP_LIST)) << "an equipment award";
}

// The one button, whichever it is, lies wholly in the window and a finger
// reaches it.
TEST_F(SignUpTest, TheButtonLiesOnTheWindow) {
  const struct {
    int day;
    bool canSign;
    bool signs;
  } cases[] = {{0, true, true}, {6, true, true}, {3, false, false}, {7, true, false}, {-1, false, false}};
  for (const auto& c : cases) {
    SignUpLayer* screen = open(c.day, c.canSign);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(onWindow(screen->button())) << "day " << c.day;
    ASSERT_TRUE(tapOn(screen->button())) << "day " << c.day;
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->signInSent(), c.signs) << "day " << c.day;
    if (!c.signs) {
      EXPECT_TRUE(screens.wasOpened(ScreenId::Hub)) << "day " << c.day;
    }
    screens.opened.clear();
  }
}

// A refused sign-in is not sent again; the button then leaves the screen.
TEST_F(SignUpTest, AFailedSignInTurnsTheButtonIntoTheWayOut) {
  answer = DataContract::ERR_AWARD_HAS_TAKEN;
  SignUpLayer* screen = open(0, true);
  ASSERT_TRUE(tapOn(screen->button()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_AWARD_HAS_TAKEN});
  EXPECT_FALSE(screens.wasOpened(ScreenId::Hub));
  ASSERT_TRUE(tapOn(screen->button()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(signIns, 1);
  EXPECT_TRUE(screens.wasOpened(ScreenId::Hub));
}

TEST_F(SignUpTest, TheBackKeyLeavesForTheHub) {
  for (bool canSign : {true, false}) {
    open(2, canSign);
    ASSERT_TRUE(driver.pressBack());
    driver.frame();
    EXPECT_TRUE(screens.wasOpened(ScreenId::Hub)) << canSign;
    EXPECT_EQ(signIns, 0);
    screens.opened.clear();
  }
}

TEST_F(SignUpTest, ADayPastTheCycleOnlyLeaves) {
  SignUpLayer* screen = open(7, true);
  ASSERT_NE(screen, nullptr);
  screen->onBtnClose(nullptr);
  EXPECT_TRUE(screens.wasOpened(ScreenId::Hub));
  EXPECT_EQ(signIns, 0);
}

// The sign-in reply, whole: each award marks stale the one cache that holds
// its object id (to 7999 the user, to 19999 the bag, to 49999 the
// equipment, from 50000 the pets) and today's cell gets the stamp, on top
// of the others; 1.2 s on the user is marked stale too and the hub opens.
// A refused sign-in marks nothing and stamps nothing.
TEST_F(SignUpTest, TheSignInReplyMarksTheCacheOfEachAwardAndStampsToday) {
  const struct {
    int id;
    DataContract::ErrorCodes error;
    int stale;  // the one mask marked, -1 none
  } cases[] = {
      {0, DataContract::ERR_OK, DataContract::MASK_USER_INFO},
      {7999, DataContract::ERR_OK, DataContract::MASK_USER_INFO},
      {8000, DataContract::ERR_OK, DataContract::MASK_BAG_INFO},
      {19999, DataContract::ERR_OK, DataContract::MASK_BAG_INFO},
      {20000, DataContract::ERR_OK, DataContract::MASK_EQUIP_LIST},
      {49999, DataContract::ERR_OK, DataContract::MASK_EQUIP_LIST},
      {50000, DataContract::ERR_OK, DataContract::MASK_ALL_PETS_INFO},
      {20000, DataContract::ERR_INVALID_MESSAGE, -1},
  };
  const int masks[] = {DataContract::MASK_USER_INFO, DataContract::MASK_BAG_INFO, DataContract::MASK_EQUIP_LIST,
                       DataContract::MASK_ALL_PETS_INFO};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    awardId = c.id;
    answer = c.error;
    signIns = 0;
    hints.clear();
    screens.opened.clear();
    SignUpLayer* screen = open(3, true);
    ASSERT_NE(screen, nullptr);
    engine::Node* today = screen->getChildByTag(signin::kDayCellTag + 3);
    ASSERT_NE(today, nullptr);
    const unsigned stampsBefore = today->getChildrenCount();
    global.m_state.netMask = 0;
    ASSERT_TRUE(tapOn(screen->button()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(signIns, 1);
    for (int mask : masks) EXPECT_EQ(global.m_state.isStale(mask), mask == c.stale) << "mask " << mask;
    const bool ok = c.error == DataContract::ERR_OK;
    EXPECT_EQ(today->getChildrenCount(), stampsBefore + (ok ? 1 : 0)) << "today's stamp";
    int top = 0;
    for (int d = 0; d < 7; ++d)
      if (d != 3) top = std::max(top, screen->getChildByTag(signin::kDayCellTag + d)->getZOrder());
    EXPECT_EQ(today->getZOrder() > top, ok) << "today's cell on top";
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    driver.runFor(1.3f);
    EXPECT_EQ(global.m_state.isStale(DataContract::MASK_USER_INFO), ok || c.stale == DataContract::MASK_USER_INFO);
    ASSERT_TRUE(settled());
    EXPECT_EQ(screens.wasOpened(ScreenId::Hub), ok) << "the hub after 1.2 s";
  }
}

}  // namespace
