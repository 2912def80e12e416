/*
 * Checks positions, content size and slide count of the scroll view against hand-computed numbers,
 * with the default spacing of 5. The fixture puts a view with tagged rows into a running scene;
 * each test removes rows by tag and lets the test driver advance time, so the slides run as real
 * actions and their end callback does the final layout.
 */
#include "CScrollViewAct.h"

#include <gtest/gtest.h>

#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

class CScrollViewActTest : public ::testing::Test {
protected:
  // A view of the direction with one row per size, tagged 1, 2, ...
  CScrollViewAct* viewWithRows(engine::ScrollViewDirection direction, const std::vector<Size>& sizes) {
    engine::Scene* scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    CScrollViewAct* view = CScrollViewAct::create(Size(200, 200), nullptr);
    // The layout reads the direction at each add, so it has to be set before the rows go in.
    view->setDirection(direction);
    int tag = 1;
    for (const Size& s : sizes) {
      Node* row = Node::create();
      row->setContentSize(s);
      row->setTag(tag++);
      view->addChild(row);
    }
    scene->addChild(view);
    driver.frame();
    return view;
  }

  Point at(CScrollViewAct* view, int tag) { return view->getContainer()->getChildByTag(tag)->getPosition(); }

  engine::TestDriver driver;
};

TEST_F(CScrollViewActTest, VerticalRowsStackDownwardsAndCloseTheGapOfARemovedOne) {
  CScrollViewAct* view = viewWithRows(engine::kScrollViewDirectionVertical, {{100, 30}, {100, 40}, {100, 30}});
  // Row 1 starts at 0, is pushed up by 45 when row 2 arrives and by 35 when row 3 does.
  EXPECT_EQ(at(view, 1), Point(0, 40 + 5 + 30 + 5));
  EXPECT_EQ(at(view, 2), Point(0, 30 + 5));
  EXPECT_EQ(at(view, 3), Point(0, 0));
  EXPECT_EQ(view->getContentSize(), Size(100, 80 + 30 + 5));
  EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());

  view->removeChildByTag(2);
  EXPECT_EQ(view->getContainer()->getChildrenCount(), 2u);
  EXPECT_EQ(view->getPendingSlides(), 1);
  // Half of the 0.3 second slide, so row 3 is about halfway from 0 to 45; the tolerance allows for
  // frame steps.
  driver.runFor(0.15f);
  EXPECT_NEAR(at(view, 3).y, 45.0f / 2, 1.0f);
  EXPECT_EQ(view->getContentSize(), Size(100, 115));  // not before the slide arrives

  driver.runFor(0.2f);
  EXPECT_EQ(view->getPendingSlides(), 0);
  EXPECT_EQ(at(view, 3), Point(0, 0));
  // At the end of the slide row 3 was at 45 and row 1 at 80; restacking lowers both by 45 and
  // keeps their distance of 35.
  EXPECT_EQ(at(view, 1), Point(0, 35));
  EXPECT_EQ(view->getContentSize(), Size(100, 70));
  EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
}

TEST_F(CScrollViewActTest, HorizontalRowsGrowToTheRightAndSlideLeft) {
  CScrollViewAct* view = viewWithRows(engine::kScrollViewDirectionHorizontal, {{50, 20}, {60, 20}, {70, 20}});
  EXPECT_EQ(at(view, 2), Point(55, 0));
  EXPECT_EQ(at(view, 3), Point(120, 0));
  EXPECT_EQ(view->getContentSize(), Size(195, 20));

  view->removeChildByTag(1);
  EXPECT_EQ(view->getPendingSlides(), 2);
  driver.runFor(0.35f);
  // The removed width of 50 plus the gap moves both rows by 55: from 55 to 0 and from 120 to 65.
  EXPECT_EQ(at(view, 2), Point(0, 0));
  EXPECT_EQ(at(view, 3), Point(65, 0));
  EXPECT_EQ(view->getContentSize(), Size(140, 20));

  // A row added after the last one went goes after the rows left.
  view->removeChildByTag(3);
  Node* row = Node::create();
  row->setContentSize(Size(10, 20));
  view->addChild(row);
  EXPECT_EQ(row->getPosition(), Point(60 + 5, 0));
}

TEST_F(CScrollViewActTest, RemovingTheLastRowOrAnUnknownTagSlidesNothing) {
  CScrollViewAct* view = viewWithRows(engine::kScrollViewDirectionVertical, {{100, 30}, {100, 30}});
  const Size size = view->getContentSize();
  view->removeChildByTag(7);
  EXPECT_EQ(view->getContainer()->getChildrenCount(), 2u);
  view->removeChildByTag(2);
  EXPECT_EQ(view->getContainer()->getChildrenCount(), 1u);
  EXPECT_EQ(view->getPendingSlides(), 0);
  driver.runFor(0.5f);
  // The resize happens in the end callback of a slide, and none was started, so the size stays as
  // it was.
  EXPECT_EQ(view->getContentSize(), size);
  EXPECT_EQ(at(view, 1), Point(0, 35));
}

}  // namespace
