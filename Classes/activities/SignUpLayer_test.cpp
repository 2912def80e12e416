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
      item->set_objectid(20001);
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

}  // namespace
