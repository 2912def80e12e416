/*
 * Drives a rope control with scripted touches and checks how it moves a panel, when it runs its
 * callback and what it puts on the scene meanwhile. The fixture builds one rope and one panel, and
 * pull() performs a whole gesture and records both heights just before the finger lifts. The tests
 * then advance time in slices, so each expected position belongs to a moment of the animation.
 * Heights mirror each other: what the rope goes down, the panel goes up.
 */
#include "MenuItemRope.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

class MenuItemRopeTest : public WidgetTest {
protected:
  // The default member initializers below run before this body, so kPanelAt and kRopeAt already
  // hold their values here.
  MenuItemRopeTest() {
    panel = Node::create();
    panel->setContentSize(Size(200, 100));
    panel->setPosition(kPanelAt);
    panel->addChild(engine::Sprite::create());
    scene->addChild(panel);
    rope = MenuItemRope::create();
    rope->setRope(engine::Scale9Sprite::create("CharacterMainLayer/rope.png"), Size(96, 130));
    rope->setPosition(kRopeAt);
    rope->setRenderTarget(panel);
    rope->setCallback([this](engine::Object*) { ++fired; });
    scene->addChild(rope);
  }

  // Lands on the rope, moves down by `by` in two steps and lets go.
  void pull(float by) {
    const Point start = kRopeAt + Point(48, 65);
    const int id = driver.touchBegin(start);
    driver.touchMove(id, start + Point(0, -by / 2));
    driver.touchMove(id, start + Point(0, -by));
    // Read before touchEnd, because letting go starts the animations that move both nodes again.
    ropeYAtRelease = rope->getPositionY();
    panelYAtRelease = panel->getPositionY();
    driver.touchEnd(id);
  }

  const Point kRopeAt{100, 450};  // anchor (0, 0): the rope's box from here up
  const Point kPanelAt{300, 300};
  Node* panel = nullptr;
  MenuItemRope* rope = nullptr;
  int fired = 0;
  float ropeYAtRelease = 0;
  float panelYAtRelease = 0;
};

TEST_F(MenuItemRopeTest, APullOfMoreThanTwentyPointsFiresAShorterOneSpringsBack) {
  struct Case {
    float pull;
    float ropeY;  // at release
    bool fires;
  };
  const std::vector<Case> cases = {
      {20, 430, false},
      {21, 429, true},
      {-50, 450, true},  // never above its start: let go there, it is a tap
      {400, 285, true},  // never below the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pull " << c.pull);
    // All cases share one rope, so the count restarts here, and the position checks at the end of
    // each case also guarantee the next one its starting point.
    fired = 0;
    pull(c.pull);
    EXPECT_EQ(ropeYAtRelease, c.ropeY);
    // The panel moves the other way.
    EXPECT_NEAR(panelYAtRelease, kPanelAt.y + (kRopeAt.y - c.ropeY), 0.01);
    driver.runFor(1.0f);
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    EXPECT_EQ(rope->getPosition(), kRopeAt);
    EXPECT_NEAR(panel->getPositionY(), kPanelAt.y, 0.01);
    EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
    EXPECT_EQ(rope->getTargetClone(), nullptr);
  }
}

TEST_F(MenuItemRopeTest, TheSwapDropsTheSnapshotOutAndThePanelInBehindABlocker) {
  pull(100);
  ASSERT_EQ(fired, 1);
  engine::Sprite* clone = rope->getTargetClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getParent(), scene);
  EXPECT_EQ(clone->getContentSize(), Size(200, 100));
  EXPECT_EQ(clone->getPosition(), Point(300, 500));  // where the pulled panel's top left stood
  EXPECT_TRUE(clone->isFlipY());
  // The pull of 100 raised the panel from 300 to 400; its own height of 100 and a gap of 10 put it
  // at 510.
  EXPECT_EQ(panel->getPositionY(), 400 + 100 + 10);  // above the clone
  EXPECT_NE(scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_FALSE(reachesScreen(Point(800, 100)));

  driver.runFor(0.2f);
  EXPECT_EQ(rope->getTargetClone(), nullptr);
  driver.runFor(0.3f);
  EXPECT_NEAR(panel->getPositionY(), kPanelAt.y, 0.01);
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
}

TEST_F(MenuItemRopeTest, ATapPlaysTheDemonstrationPullAndFiresAfterIt) {
  driver.tap(kRopeAt + Point(48, 65));
  EXPECT_NE(scene->getTemporaryBlockingLayer(), nullptr);
  driver.runFor(0.25f);
  EXPECT_EQ(fired, 0);
  // The full travel is 450 - 285 = 165, the same floor the 400 point pull reaches, and the panel
  // has risen by those 165. The callback is still to come at 0.25 s and has run by 0.35 s.
  EXPECT_NEAR(rope->getPositionY(), 285, 0.01);
  EXPECT_NEAR(panel->getPositionY(), kPanelAt.y + 165, 0.01);
  driver.runFor(0.1f);
  EXPECT_EQ(fired, 1);
  driver.runFor(1.0f);
  EXPECT_EQ(rope->getPosition(), kRopeAt);
  EXPECT_NEAR(panel->getPositionY(), kPanelAt.y, 0.01);
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
}

TEST_F(MenuItemRopeTest, AHiddenRopeTakesNoTouchAndAGonePanelIsNotTouched) {
  rope->setVisible(false);
  EXPECT_TRUE(reachesScreen(kRopeAt + Point(48, 65)));
  rope->setVisible(true);

  // The screen drops the panel while the rope is up: the rope keeps it for
  // its animations.
  panel->removeFromParent();
  driver.frame();
  pull(100);
  EXPECT_EQ(fired, 1);
  driver.runFor(1.0f);
  rope->removeFromParent();
  driver.frame();
}

}  // namespace
