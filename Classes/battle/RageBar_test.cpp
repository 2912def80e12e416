/*
 * Checks the gauge against the real layout file: slot states and pictures, the fade of an old
 * picture, the background's width and the freeze counter. Each test takes a fresh bar from bar(),
 * sets the maximum before the value as a fight would, and reads the result from the slots or the
 * sprites. The expected widths depend on the numbers in that layout file, so a change there has to
 * be carried over here.
 */
#include "RageBar.h"

#include <gtest/gtest.h>

#include "LayoutSweepTestSupport.h"

#include <algorithm>
#include <string>

#include "FigureTestSupport.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

using figuretest::FigureWorld;

class RageBarTest : public ::testing::Test, public FigureWorld {
protected:
  // Returns null when the gauge is refused; otherwise the scene owns the bar and the driver's
  // frames reach it.
  RageBar* bar() {
    RageBar* b = RageBar::create();
    if (b) scene->addChild(b);
    return b;
  }
  static std::vector<int> states(const RageBar& b) {
    std::vector<int> out;
    for (int i = 0; i < RageBar::kSlots; ++i) out.push_back(b.slot(i).getState());
    return out;
  }
};

// The gauge's file is package data: with any one of its controls missing
// the gauge is refused (the lookup logs the miss) or built; a built one
// takes values; nothing aborts.
TEST_F(RageBarTest, AGaugeFileLackingAControlIsRefusedOrWorks) {
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("fight/RageBar.xml", [&](const std::string&) {
        // A refused gauge is a valid outcome here; a built one has to survive a redraw.
        if (RageBar* b = bar()) {
          b->setMaximum(4);
          b->setValue(3);
          driver.frame();
          b->removeFromParent();
        }
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
}

TEST_F(RageBarTest, SlotStatesByValueAndMaximum) {
  struct Case {
    int maximum, value;
    std::vector<int> states;
  } cases[] = {
      {3, 5, {3, 3, 3, 4, 4, 0, 0, 0}},  // full, then beyond the maximum
      {3, 2, {2, 2, 1, 0, 0, 0, 0, 0}}, {3, 3, {3, 3, 3, 0, 0, 0, 0, 0}}, {3, 0, {1, 1, 1, 0, 0, 0, 0, 0}},
      {8, 8, {3, 3, 3, 3, 3, 3, 3, 3}}, {0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, {0, 2, {4, 4, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    RageBar* b = bar();
    ASSERT_NE(b, nullptr);
    b->setMaximum(k.maximum);
    b->setValue(k.value);
    EXPECT_EQ(states(*b), k.states) << k.maximum << " " << k.value;
    // The stored state alone would not prove the drawing, so visibility and texture are checked
    // too.
    for (int i = 0; i < RageBar::kSlots; ++i) {
      engine::Sprite* s = b->slot(i).getSprite();
      EXPECT_EQ(s->isVisible(), k.states[i] != 0) << i;
      if (k.states[i] != 0) {
        const std::string file = s->getTexture()->getFile(), image = RageSlot::imageOf(k.states[i]);
        // Compares the end of the path, as the texture may carry a longer one; min keeps substr in
        // range if it is shorter.
        EXPECT_EQ(file.substr(file.size() - std::min(file.size(), image.size())), image) << i;
      }
    }
  }
}

TEST_F(RageBarTest, MaximumChangeRedrawsTheSlots) {
  RageBar* b = bar();
  ASSERT_NE(b, nullptr);
  b->setMaximum(3);
  b->setValue(3);
  b->setMaximum(5);  // same value, new maximum
  // Three of five is no longer full, so the slots fall from state 3 to 2 and two empty ones
  // appear.
  EXPECT_EQ(states(*b), (std::vector<int>{2, 2, 2, 1, 1, 0, 0, 0}));
}

TEST_F(RageBarTest, OldStateFadesOut) {
  RageBar* b = bar();
  ASSERT_NE(b, nullptr);
  b->setMaximum(3);
  b->setValue(1);  // the first drawing has no earlier state to fade
  engine::Sprite* first = b->slot(0).getSprite();
  engine::Sprite* second = b->slot(1).getSprite();
  EXPECT_EQ(first->getChildrenCount(), 0u);
  b->setValue(2);
  EXPECT_EQ(first->getChildrenCount(), 0u);   // unchanged state: no fade
  ASSERT_EQ(second->getChildrenCount(), 1u);  // the picture of its earlier state
  // The fade lasts 0.5 s: after 0.3 s the ghost is still there, after 0.6 s it has removed itself.
  driver.runFor(0.3f);
  EXPECT_EQ(second->getChildrenCount(), 1u);
  driver.runFor(0.3f);
  EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(RageBarTest, BackgroundGrowsWithTheValueAndKeepsItsMinimum) {
  RageBar* b = bar();
  ASSERT_NE(b, nullptr);
  b->setMaximum(8);
  // Layout: width parameters 11 x 6, insets 4 and 8: w = 6 + min(v, 4) x 11.
  b->setValue(2);
  EXPECT_FLOAT_EQ(b->getBackground()->getContentSize().width, 28);
  // The height comes from the two insets: 8 - 4 + 1 = 5.
  EXPECT_FLOAT_EQ(b->getBackground()->getContentSize().height, 5);
  b->setValue(7);
  EXPECT_FLOAT_EQ(b->getBackground()->getContentSize().width, 50);
  b->setMinWidth(96);
  // Value 1 alone would give 6 + 11 = 17, so the minimum of 96 wins; the change of value is what
  // applies it.
  b->setValue(1);
  EXPECT_FLOAT_EQ(b->getBackground()->getContentSize().width, 96);
}

TEST_F(RageBarTest, FreezeCounterShowsTheOverlay) {
  RageBar* b = bar();
  ASSERT_NE(b, nullptr);
  b->setMaximum(4);
  b->setValue(2);
  EXPECT_FALSE(b->getFreezeOverlay()->isVisible());
  b->freeze(true);
  b->freeze(true);
  EXPECT_TRUE(b->getFreezeOverlay()->isVisible());
  // The overlay has its own base of 8 and was sized at value 2, giving 30.
  EXPECT_FLOAT_EQ(b->getFreezeOverlay()->getContentSize().width, 8 + 2 * 11);
  b->freeze(false);
  EXPECT_TRUE(b->getFreezeOverlay()->isVisible());  // one freeze still holds
  b->freeze(false);
  b->freeze(false);  // never below 0
  EXPECT_EQ(b->getFreezeCounter(), 0);
  EXPECT_FALSE(b->getFreezeOverlay()->isVisible());
  b->freeze(true);
  EXPECT_TRUE(b->getFreezeOverlay()->isVisible());
  b->resetFreezeCounter();
  EXPECT_FALSE(b->getFreezeOverlay()->isVisible());
}

}  // namespace
