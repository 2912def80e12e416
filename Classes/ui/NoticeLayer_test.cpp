/*
 * Runs notice strips under a simulated clock and checks the order, timing, scrolling and hand-over
 * of queued notices. The queue is static, so tests fill it directly, with or without a strip, and
 * read its first entry to learn the stored start time and offset. Strips are given a fixed bar
 * width to make positions predictable.
 */
#include "NoticeLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreHooks.h"
#include "LinearLayout.h"
#include "WidgetTestSupport.h"
#include "base/Clock.h"
#include "sprite/Sprite.h"

using engine::Point;
using engine::Rect;

namespace {

class NoticeLayerTest : public WidgetTest {
protected:
  NoticeLayerTest() { reset(); }
  ~NoticeLayerTest() override {
    reset();
    setConfigDataLookup(nullptr);
  }
  // Called before and after each test, because the static queue and flag would otherwise carry
  // over into the next one.
  static void reset() {
    NoticeLayer::m_Notices.clear();
    NoticeLayer::m_TextScrolling = false;
  }
  // A strip whose bar is as wide as the game's picture.
  NoticeLayer* Strip(engine::Scene* on) {
    NoticeLayer* strip = NoticeLayer::AddTo(on);
    // Fixes the bar at 620, so the view is 600 wide and the positions below can be given as
    // numbers.
    strip->getBar()->setTextureRect(Rect(0, 0, 620, 40));
    return strip;
  }
  std::string shownText(NoticeLayer* strip) {
    if (!strip->getBar()->isVisible() || !strip->getText()) return "";
    return NoticeLayer::m_Notices.front().text;
  }
  int seconds() const { return static_cast<int>(engine::Clock::nowSeconds()); }
};

TEST_F(NoticeLayerTest, NoticesThatFitAreShownOneAfterAnotherEachForItsDuration) {
  NoticeLayer* strip = Strip(scene);
  EXPECT_EQ(strip->getZOrder(), NoticeLayer::kZOrder);
  driver.frame(0.5f);
  EXPECT_FALSE(strip->getBar()->isVisible());

  NoticeLayer::show("first", 2);
  NoticeLayer::show("second", 1);
  driver.frame(0.5f);
  EXPECT_EQ(shownText(strip), "first");
  EXPECT_FALSE(NoticeLayer::m_TextScrolling);
  EXPECT_EQ(strip->getBar()->getOpacity(), 130);
  const int shownAt = NoticeLayer::m_Notices.front().startTime;
  EXPECT_EQ(shownAt, seconds());

  // Gone in the first frame more than 2 s after it was shown.
  while (seconds() - shownAt <= 2) {
    EXPECT_EQ(shownText(strip), "first");
    driver.frame(0.5f);
  }
  driver.frame(0.5f);
  EXPECT_EQ(shownText(strip), "second");
  driver.runFor(2.5f, 0.5f);
  EXPECT_TRUE(NoticeLayer::m_Notices.empty());
  EXPECT_FALSE(strip->getBar()->isVisible());
}

TEST_F(NoticeLayerTest, AWideNoticeScrollsAndStaysUntilAPassEndsAfterItsDuration) {
  NoticeLayer* strip = Strip(scene);
  NoticeLayer::show(std::string(80, 'w'), 1);
  driver.frame(0.1f);
  LinearLayout* text = strip->getText();
  ASSERT_NE(text, nullptr);
  const float width = text->getContentSize().width;
  // Only a text wider than the view takes the scrolling branch.
  ASSERT_GT(width, 600);
  EXPECT_EQ(text->getPositionX(), 600);  // enters from the right edge of the view
  driver.frame(0.4f);
  EXPECT_TRUE(NoticeLayer::m_TextScrolling);
  // One pass: (text width + view width) at 80 points a second.
  const float pass = (width + 600) / 80;
  driver.runFor(pass - 0.3f, 0.1f);
  EXPECT_EQ(shownText(strip), std::string(80, 'w'));  // its second passed long ago
  EXPECT_GT(NoticeLayer::m_Notices.front().scrollOffset, 0);
  // Passes the end of the scroll by about 0.2 s, inside the 0.4 s delay before another pass would
  // set the flag again.
  driver.runFor(0.5f, 0.1f);
  EXPECT_TRUE(NoticeLayer::m_Notices.empty());
}

TEST_F(NoticeLayerTest, TheNextScenesStripContinuesTheSameNotice) {
  Strip(scene);
  NoticeLayer::show(std::string(80, 'w'), 100);
  driver.runFor(3.0f, 0.1f);
  // A copy, since the queue's own entry goes on changing with each update.
  const Notice before = NoticeLayer::m_Notices.front();
  ASSERT_GT(before.scrollOffset, 0);

  engine::Scene* next = engine::Scene::create();
  driver.director()->replaceScene(next);
  // Lets the scene change take effect before the new strip is added.
  driver.frame(0.01f);
  NoticeLayer* strip = Strip(next);
  // At 80 points a second a frame this short moves the text by less than one point, within the
  // tolerance below.
  driver.frame(0.01f);
  ASSERT_NE(strip->getText(), nullptr);
  EXPECT_EQ(NoticeLayer::m_Notices.front().startTime, before.startTime);
  EXPECT_NEAR(strip->getText()->getPositionX(), 600 - NoticeLayer::m_Notices.front().scrollOffset, 1);
  EXPECT_NEAR(NoticeLayer::m_Notices.front().scrollOffset, before.scrollOffset, 1);
}

TEST_F(NoticeLayerTest, TheDefaultDurationIsTheConfiguredOne) {
  // No lookup is set yet, so the configured text yields 0.
  NoticeLayer::show("unconfigured");
  setConfigDataLookup([](int id) { return id == NoticeLayer::kDurationConfigId ? std::string("7") : ""; });
  NoticeLayer::show("configured");
  ASSERT_EQ(NoticeLayer::m_Notices.size(), 2u);
  EXPECT_EQ(NoticeLayer::m_Notices[0].duration, 0);
  EXPECT_EQ(NoticeLayer::m_Notices[1].duration, 7);
  EXPECT_EQ(NoticeLayer::m_Notices[1].startTime, 0);
  EXPECT_EQ(NoticeLayer::m_Notices[1].scrollOffset, 0);
}

}  // namespace
