/*
 * Drives a bridge by hand under a test driver and checks what comes out at the far end: the events
 * a targeted delegate receives, and the delta time and frame count the director reports. The touch
 * test compares one ordered log of strings, so a missing, extra or misplaced event fails it as
 * much as a wrong point does. The frame test moves the driver's clock between frames.
 */
#include "platform/RendererBridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "touch/TouchDispatcher.h"

namespace engine {
namespace {

// Records every targeted event with the touch's world and view points.
struct Recorder : TouchDelegate {
  bool ccTouchBegan(Touch* t, Event*) override {
    // Returning true claims the touch, so its later events come to this delegate too.
    note("began", t);
    return true;
  }
  void ccTouchMoved(Touch* t, Event*) override { note("moved", t); }
  void ccTouchEnded(Touch* t, Event*) override { note("ended", t); }
  void ccTouchCancelled(Touch* t, Event*) override { note("cancelled", t); }
  void note(const char* what, Touch* t) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s %d (%g,%g) view (%g,%g)", what, t->getID(), t->getLocation().x,
                  t->getLocation().y, t->getLocationInView().x, t->getLocationInView().y);
    log.push_back(buf);
  }
  std::vector<std::string> log;
};

// The frame is twice the design size each way, so view (200,1080) becomes world x 200 / 2 = 100
// and, with y flipped, (1280 - 1080) / 2 = 100.
TestDriver::Options doubleDensity() {
  TestDriver::Options o;
  o.frameSize = Size(1920, 1280);
  o.designSize = Size(960, 640);
  return o;
}

TEST(RendererBridgeTest, TouchesFromTheViewReachHandlersInWorldPoints) {
  TestDriver driver(doubleDensity());
  Recorder rec;
  driver.director()->getTouchDispatcher()->addTargetedDelegate(&rec, 0, true);
  RendererBridge bridge;
  bridge.touchBegin(1, Point(200, 1080));
  const int ids[] = {1, 5};  // 5 is not down: ignored
  const Point views[] = {Point(400, 880), Point(0, 0)};
  bridge.touchesMove(ids, views, 2);
  bridge.touchEnd(1, Point(400, 880));
  bridge.touchEnd(1, Point(0, 0));  // already ended
  // A begin for an id still down cancels the earlier touch first.
  bridge.touchBegin(2, Point(0, 1280));
  bridge.touchBegin(2, Point(1920, 0));
  EXPECT_EQ(bridge.touchCount(), 1u);
  bridge.touchesCancel(ids + 1, views, 1);  // id 5: nothing
  const int two[] = {2};
  // Uses views[0], so the touch begun at (1920,0) is cancelled at view (400,880), world (200,200).
  bridge.touchesCancel(two, views, 1);
  EXPECT_EQ(bridge.touchCount(), 0u);
  EXPECT_EQ(rec.log, (std::vector<std::string>{
                         "began 1 (100,100) view (200,1080)",
                         "moved 1 (200,200) view (400,880)",
                         "ended 1 (200,200) view (400,880)",
                         "began 2 (0,0) view (0,1280)",
                         "cancelled 2 (0,0) view (0,1280)",
                         "began 2 (960,640) view (1920,0)",
                         "cancelled 2 (200,200) view (400,880)",
                     }));
  driver.director()->getTouchDispatcher()->removeDelegate(&rec);
}

TEST(RendererBridgeTest, EachFrameStepsByTheClockTimeSinceThePreviousOne) {
  TestDriver driver;
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  RendererBridge bridge;
  // Taken after the scene is started, so only the four frames below are counted.
  unsigned long frames = driver.director()->getTotalFrames();
  bridge.frame();
  EXPECT_FLOAT_EQ(driver.director()->getDeltaTime(), 0);
  driver.clock().advanceSeconds(0.25);
  bridge.frame();
  EXPECT_FLOAT_EQ(driver.director()->getDeltaTime(), 0.25f);
  driver.clock().advanceSeconds(-1);  // the clock was set back
  bridge.frame();
  EXPECT_FLOAT_EQ(driver.director()->getDeltaTime(), 0);
  // Measured from the set-back reading: against the earlier one the clock would still be 0.5 s
  // behind and the delta 0.
  driver.clock().advanceSeconds(0.5);
  bridge.frame();
  EXPECT_FLOAT_EQ(driver.director()->getDeltaTime(), 0.5f);
  EXPECT_EQ(driver.director()->getTotalFrames(), frames + 4);
}

}  // namespace
}  // namespace engine
