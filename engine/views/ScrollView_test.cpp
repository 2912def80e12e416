/*
 * Drives one scroll view through a test driver, checking bounds, touch priority, clamping, a timed
 * move and node visibility in sequence. Later checks build on the offset left by earlier ones.
 */
#include "views/ScrollView.h"

#include <gtest/gtest.h>

#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

struct Counter : ScrollViewDelegate {
  int scrolled = 0;
  void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
  void scrollViewDidZoom(ScrollView*) override {}
};

TEST(ScrollViewTest, OffsetsBoundsAnimationAndItsOwnTouchPriority) {
  TestDriver driver;
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  driver.frame();
  Node* content = Node::create();
  content->setContentSize(Size(300, 500));
  ScrollView* v = ScrollView::create(Size(100, 200), content);
  Counter counter;
  v->setDelegate(&counter);
  v->setTouchPriority(-129);
  scene->addChild(v);
  EXPECT_EQ(v->getContainer(), content);
  EXPECT_EQ(v->getContentSize(), Size(300, 500));
  // 100 - 300 = -200 across and 200 - 500 = -300 up.
  EXPECT_EQ(v->minContainerOffset(), Point(-200, -300));
  EXPECT_EQ(v->maxContainerOffset(), Point(0, 0));
  auto* d = driver.director()->getTouchDispatcher();
  EXPECT_TRUE(d->isTargeted(v));
  EXPECT_EQ(d->priorityOf(v), -129);

  v->setContentOffset(Point(-50, -60));
  EXPECT_EQ(content->getPosition(), Point(-50, -60));
  EXPECT_EQ(counter.scrolled, 1);
  v->setBounceable(false);
  // x 50 is above the maximum and becomes 0; y -900 is below the minimum and becomes -300.
  v->setContentOffset(Point(50, -900));  // clamped without bouncing
  EXPECT_EQ(v->getContentOffset(), Point(0, -300));

  // Clears the earlier direct moves from the count.
  counter.scrolled = 0;
  v->setContentOffsetInDuration(Point(-100, -100), 0.5f);
  driver.runFor(0.25f, 0.05f);
  // The move starts at (0, -300), so halfway to (-100, -100) is (-50, -200).
  EXPECT_NEAR(v->getContentOffset().x, -50, 1e-3);
  EXPECT_NEAR(v->getContentOffset().y, -200, 1e-3);
  // Runs to 0.55 s in total, past the 0.5 s end, so the final callback has fired.
  driver.runFor(0.3f, 0.05f);
  EXPECT_EQ(v->getContentOffset(), Point(-100, -100));
  EXPECT_GE(counter.scrolled, 10);  // every frame of the move is reported
  int after = counter.scrolled;
  driver.frames(3);
  EXPECT_EQ(counter.scrolled, after) << "reports stop with the move";

  Node* child = Node::create();
  child->setContentSize(Size(10, 10));
  child->setPosition(Point(120, 120));
  content->addChild(child);
  EXPECT_TRUE(v->isNodeVisible(child));  // window x 100..200, y 100..300
  // x 300 lies beyond the window's right edge at 200.
  child->setPosition(Point(300, 120));
  EXPECT_FALSE(v->isNodeVisible(child));
}

}  // namespace
}  // namespace engine
