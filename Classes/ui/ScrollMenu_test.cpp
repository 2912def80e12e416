/*
 * Drives the menu with simulated touches on one button and checks when it activates, when it gives
 * way to a scroll and who else sees the touch. The fixture leaves its autoreleased menu without a
 * parent, so each test adds it to the scene or to a scroll view before running a frame. The item's
 * callback counts activations. `drag` plays a whole touch, so a test that must look in the middle
 * of one moves the finger itself.
 */
#include "ScrollMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "touch/TouchDispatcher.h"
#include "views/ScrollView.h"

using engine::MenuItem;
using engine::Point;
using engine::Size;

namespace {

// A targeted handler that claims every touch and counts how each one ends.
struct ClaimingHandler : engine::TouchDelegate {
  // Claiming the touch is what brings its later end or cancel to this handler.
  bool ccTouchBegan(engine::Touch*, engine::Event*) override { return true; }
  void ccTouchEnded(engine::Touch*, engine::Event*) override { ++ended; }
  void ccTouchCancelled(engine::Touch*, engine::Event*) override { ++cancelled; }
  int ended = 0;
  int cancelled = 0;
};

// One 40 x 40 item centred at (100, 100) in a menu at the origin.
class ScrollMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    item = MenuItem::create();
    item->setContentSize(Size(40, 40));
    item->setAnchorPoint(Point(0.5f, 0.5f));
    // With the centred anchor the item covers 80 to 120 on both axes.
    item->setPosition(kButton);
    item->setCallback([this](engine::Object*) { ++activations; });
    menu = ScrollMenu::create(item, nullptr);
    menu->setPosition(Point(0, 0));
  }

  // Lands on the button, moves by `by` and lifts.
  void drag(const Point& by) {
    const int id = driver.touchBegin(kButton);
    // Two moves, so the menu sees a halfway point too: a drag of 10.5 passes 5.25, still a tap,
    // before it crosses the limit.
    driver.touchMove(id, kButton + by * 0.5f);
    driver.touchMove(id, kButton + by);
    selectedBeforeLift = item->isSelected();
    driver.touchEnd(id);
  }

  const Point kButton{100, 100};
  engine::TestDriver driver;
  engine::Scene* scene = nullptr;
  MenuItem* item = nullptr;
  ScrollMenu* menu = nullptr;
  int activations = 0;
  bool selectedBeforeLift = false;
};

TEST_F(ScrollMenuTest, ActivatesOnlyTouchesThatStayWithinTenPoints) {
  scene->addChild(menu);
  driver.frame();
  struct Case {
    Point moved;
    bool activates;
  };
  // The limit holds for each axis by itself: (-10, -10) is about 14 points away in a straight line
  // and still a tap, while (4, -10.5) fails on y alone.
  const std::vector<Case> cases = {
      {{0, 0}, true},      {{10, 0}, true},     {{0, 10}, true},      {{-10, -10}, true},
      {{10.5f, 0}, false}, {{0, 10.5f}, false}, {{-10.5f, 3}, false}, {{4, -10.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "moved " << c.moved.x << ", " << c.moved.y);
    // All cases share one fixture, so the count restarts for each.
    activations = 0;
    drag(c.moved);
    EXPECT_EQ(activations, c.activates ? 1 : 0);
    EXPECT_FALSE(item->isSelected());
    // The menu must be waiting again after a scroll as well as after a tap, or the next case's
    // touch would not start cleanly.
    EXPECT_EQ(menu->getState(), engine::kMenuStateWaiting);
  }
}

TEST_F(ScrollMenuTest, AFingerThatWentFarAndCameBackIsStillAScroll) {
  scene->addChild(menu);
  driver.frame();
  const int id = driver.touchBegin(kButton);
  driver.touchMove(id, kButton + Point(0, 30));
  // Back at the start the distance is 0, so only the remembered flag can still tell this from a
  // tap.
  driver.touchMove(id, kButton);
  EXPECT_TRUE(menu->isScrolled());
  driver.touchEnd(id);
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(item->isSelected());

  // The next touch starts afresh.
  driver.tap(kButton);
  EXPECT_EQ(activations, 1);
}

TEST_F(ScrollMenuTest, TheScrollViewBehindScrollsUnderAFingerThatLandedOnAButton) {
  engine::ScrollView* view = engine::ScrollView::create(Size(300, 300));
  view->setDirection(engine::kScrollViewDirectionVertical);
  view->setContentSize(Size(300, 900));
  view->setTouchPriority(0);  // served after the menu's -128
  // Scrolled to the far end, with the button at (100, 100) on the screen.
  view->setContentOffset(view->minContainerOffset());
  // The container sits 600 points down at this offset, so the item at 600 + 100 in it shows at 100
  // on the screen.
  menu->setPosition(Point(0, 600));
  view->getContainer()->addChild(menu);
  scene->addChild(view);
  driver.frame();
  const float before = view->getContentOffset().y;
  const int id = driver.touchBegin(kButton);
  // Moves 50 points in steps of 10; the second step, at 20, is the first past the tap limit.
  for (int i = 1; i <= 5; ++i) {
    driver.touchMove(id, kButton + Point(0, 10.0f * i));
    driver.frame();
  }
  driver.touchEnd(id);
  EXPECT_GT(view->getContentOffset().y, before);
  EXPECT_EQ(activations, 0);
}

TEST_F(ScrollMenuTest, AnExclusiveTapIsTakenFromTheOtherHandlers) {
  scene->addChild(menu);
  driver.frame();
  engine::TouchDispatcher* dispatcher = driver.director()->getTouchDispatcher();
  for (bool exclusive : {true, false}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "shared");
    ClaimingHandler cell;
    // Registered without swallowing, at a priority served after the menu's.
    dispatcher->addTargetedDelegate(&cell, 0, false);
    menu->exclusiveTap = exclusive;
    activations = 0;
    driver.tap(kButton);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(cell.ended, exclusive ? 0 : 1);
    EXPECT_EQ(cell.cancelled, exclusive ? 1 : 0);

    // A scroll is not a tap: the others keep the touch either way.
    cell.ended = cell.cancelled = 0;
    drag(Point(0, 20));
    EXPECT_EQ(cell.ended, 1);
    // `cell` lives on this pass's stack, so it has to leave the dispatcher before the pass ends.
    dispatcher->removeDelegate(&cell);
  }
}

}  // namespace
