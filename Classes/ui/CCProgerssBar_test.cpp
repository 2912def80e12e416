/*
 * Checks the bar's geometry at chosen fills and the timing of its animation. The geometry test
 * reads rectangles, positions and scales straight after updatePercent and needs no scene. The
 * animation tests put the bar into a running scene, because its steps come from the scheduler that
 * the driver advances.
 */
#include "CCProgerssBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "director/Director.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "testkit/TestAssets.h"
#include "testing/TestDriver.h"

using engine::Point;
using engine::Rect;
using engine::Size;

namespace {

// images/sheet.png is 64 x 32, images/button.png 40 x 20.
const char* kImage = "images/sheet.png";
const char* kBackground = "images/button.png";

class CCProgerssBarTest : public ::testing::Test {
protected:
  // Runs one frame before returning, so that the new scene is taken up before a test starts a
  // change.
  CCProgerssBar* runningBar() {
    engine::Scene* scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    CCProgerssBar* bar = CCProgerssBar::create(kImage, 10, 200, nullptr);
    scene->addChild(bar);
    driver.frame();
    return bar;
  }

  // GoogleTest builds a new fixture for each test, so no timers or scenes carry over.
  engine::TestDriver driver{engine::assetDriverOptions()};
};

TEST_F(CCProgerssBarTest, ThreePiecesAtEachFill) {
  CCProgerssBar* bar = CCProgerssBar::create(kImage, 10, 200, kBackground);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getContentSize(), Size(200, 32));
  EXPECT_FLOAT_EQ(bar->getPercent(), -1);
  // Before any update the left cap is hidden by its empty rectangle, the middle by its zero scale.
  EXPECT_EQ(bar->getLeft()->getTextureRect().size, Size(0, 0));
  EXPECT_EQ(bar->getMiddle()->getScaleX(), 0);

  struct Case {
    float fraction;
    Rect left;
    Rect middle;
    float middleX;
    float middleScale;
    Rect right;
    float rightX;
  };
  // The cases run in order on one bar. The short fills leave the middle's position and scale
  // alone, so their 10 and 0 are left over from the 0.1 case. At 0.5 the fill is 100 points, which
  // less two caps leaves 80 for the middle. 1.5 and -2 clamp to the fraction already shown and
  // change nothing.
  const std::vector<Case> cases = {
      // Two caps and the centre column stretched over what lies between.
      {0.5f, {0, 0, 10, 32}, {32, 0, 1, 32}, 10, 80, {54, 0, 10, 32}, 90},
      {1, {0, 0, 10, 32}, {32, 0, 1, 32}, 10, 180, {54, 0, 10, 32}, 190},
      {1.5f, {0, 0, 10, 32}, {32, 0, 1, 32}, 10, 180, {54, 0, 10, 32}, 190},
      {0.1f, {0, 0, 10, 32}, {32, 0, 1, 32}, 10, 0, {54, 0, 10, 32}, 10},
      // Shorter than two caps: half the fill from each end of the image.
      {0.049f, {0, 0, 4.9f, 32}, {0, 0, 0, 0}, 10, 0, {59.1f, 0, 4.9f, 32}, 4.9f},
      {0.02f, {0, 0, 3, 32}, {0, 0, 0, 0}, 10, 0, {62, 0, 2, 32}, 2},
      {0, {0, 0, 0, 32}, {0, 0, 0, 0}, 10, 0, {64, 0, 0, 32}, 0},
      {-2, {0, 0, 0, 32}, {0, 0, 0, 0}, 10, 0, {64, 0, 0, 32}, 0},
  };
  // Compares with a tolerance, because widths such as 200 * 0.049 / 2 are not exact in float.
  const auto expectRect = [](const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-4);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-4);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-4);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-4);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fraction " << c.fraction);
    bar->updatePercent(c.fraction);
    expectRect(bar->getLeft()->getTextureRect(), c.left);
    expectRect(bar->getMiddle()->getTextureRect(), c.middle);
    EXPECT_NEAR(bar->getMiddle()->getPositionX(), c.middleX, 1e-4);
    EXPECT_NEAR(bar->getMiddle()->getScaleX(), c.middleScale, 1e-3);
    expectRect(bar->getRight()->getTextureRect(), c.right);
    EXPECT_NEAR(bar->getRight()->getPositionX(), c.rightX, 1e-4);
  }
  for (engine::Sprite* piece : {bar->getLeft(), bar->getMiddle(), bar->getRight()}) {
    EXPECT_EQ(piece->getZOrder(), 1);
    EXPECT_EQ(piece->getAnchorPoint(), Point(0, 0));
  }

  engine::Scale9Sprite* bg = bar->getBackground();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getZOrder(), -2);
  EXPECT_EQ(bg->getPreferredSize(), Size(200, 20));
  // The 40 x 20 background has its 2-point stretch strip at 40 / 2 - 1 = 19.
  EXPECT_EQ(bg->getCapInsets(), Rect(19, 0, 2, 20));

  bar->setOpacity(100);
  EXPECT_EQ(bar->getRight()->getOpacity(), 100);
  EXPECT_EQ(bg->getOpacity(), 255);

  // The overload without a bar width passes 0, which selects the image's width.
  CCProgerssBar* imageWide = CCProgerssBar::create(kImage, 10, nullptr);
  EXPECT_EQ(imageWide->getContentSize(), Size(64, 32));
  EXPECT_EQ(imageWide->getBackground(), nullptr);
}

TEST_F(CCProgerssBarTest, AChangeStepsThirtyTimesASecondToItsEnd) {
  CCProgerssBar* bar = runningBar();
  bar->runChg(0, 1, 1);
  // Half a second holds 15 of the 30 steps; the extra millisecond puts the clock just past the
  // fifteenth.
  driver.runFor(0.5f + 0.001f);
  EXPECT_NEAR(bar->getPercent(), 0.5f, 1e-4);
  // At 0.991 s the thirtieth step, due at 1 s, has not run yet.
  driver.runFor(0.49f);
  EXPECT_LT(bar->getPercent(), 1);
  driver.runFor(0.02f);
  EXPECT_FLOAT_EQ(bar->getPercent(), 1);
  // A finished change must leave no timer behind on the bar.
  EXPECT_EQ(driver.scheduler()->timerCount(bar), 0u);
}

TEST_F(CCProgerssBarTest, AChangeShorterThanOneStepAppliesItsEndAtOnce) {
  CCProgerssBar* bar = runningBar();
  // At 30 steps a second 0.02 s comes to 0.6 of a step; zero and negative durations give no step
  // either.
  for (float duration : {0.02f, 0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    bar->runChg(0, 0.25f, 1);
    // Leaves the one-second change partly done, so there is a live timer for the next call to
    // cancel.
    driver.runFor(0.2f);
    bar->runChg(0.1f, 0.7f, duration);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.7f);
    // The earlier change does not go on.
    driver.runFor(1);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.7f);
  }
}

}  // namespace
