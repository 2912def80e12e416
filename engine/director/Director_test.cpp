#include "director/Director.h"

#include <gtest/gtest.h>

#include <vector>

#include "actions/ActionIntervals.h"
#include "director/Transition.h"
#include "director/View.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/Application.h"
#include "scheduler/Scheduler.h"
#include "testing/TestDriver.h"
#include "touch/TouchDispatcher.h"

namespace engine {
namespace {

Scene* makeScene() {
  Scene* s = Scene::create();
  s->init();
  return s;
}

class DirectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    driver.director()->setSceneChangeHook([this](Scene* s) { hooked.push_back(s); });
  }
  TestDriver driver;
  std::vector<Scene*> hooked;
};

TEST_F(DirectorTest, HookRunsWithTheNewSceneAfterRunPushPopAndReplace) {
  Director* d = driver.director();
  Scene* a = makeScene();
  d->runWithScene(a);
  EXPECT_EQ(d->getRunningScene(), nullptr);  // switches land on the next frame
  driver.frame();
  EXPECT_EQ(hooked, (std::vector<Scene*>{a}));
  Scene* b = makeScene();  // scenes not yet given to the director die with the frame
  d->pushScene(b);
  driver.frame();
  EXPECT_EQ(d->getRunningScene(), b);
  EXPECT_EQ(d->getSceneCount(), 2u);
  EXPECT_FALSE(a->isRunning());
  Scene* c = makeScene();
  d->replaceScene(c);
  driver.frame();
  EXPECT_EQ(d->getSceneCount(), 2u);
  d->popScene();
  driver.frame();
  EXPECT_EQ(d->getRunningScene(), a);
  EXPECT_TRUE(a->isRunning());
  EXPECT_EQ(hooked, (std::vector<Scene*>{a, b, c, a}));
  d->popScene();
  driver.frame();
  driver.frame();
  EXPECT_TRUE(d->isEnded());
  EXPECT_EQ(d->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, PushedSceneKeepsItsTimersAndReplacedSceneIsCleanedUp) {
  struct Counter : Node {
    void tick(float) { ++n; }
    int n = 0;
  };
  Director* d = driver.director();
  Scene* a = makeScene();
  auto* counter = new Counter;
  counter->autorelease();
  a->addChild(counter);
  counter->schedule(schedule_selector(Counter::tick));
  counter->retain();
  d->runWithScene(a);
  driver.frames(2);
  int ran = counter->n;
  EXPECT_GT(ran, 0);
  d->pushScene(makeScene());
  driver.frames(3);
  EXPECT_EQ(counter->n, ran + 1);  // the frame of the switch still ran it
  d->popScene();
  driver.frames(3);
  EXPECT_GT(counter->n, ran + 1);
  d->replaceScene(makeScene());
  driver.frames(2);
  EXPECT_FALSE(driver.scheduler()->isScheduled(schedule_selector(Counter::tick), counter));
  counter->release();
}

TEST_F(DirectorTest, CrossFadeCompletesAfterItsDuration) {
  Director* d = driver.director();
  Scene* a = makeScene();
  a->retain();  // to look at it after it is gone from the director
  d->runWithScene(a);
  driver.frame();
  Scene* b = makeScene();
  d->replaceScene(TransitionFade::create(1.0f, b));
  driver.frame(0.1f);
  EXPECT_NE(dynamic_cast<TransitionFade*>(d->getRunningScene()), nullptr);
  EXPECT_TRUE(b->isRunning());
  EXPECT_FALSE(d->getTouchDispatcher()->isDispatchEvents());
  driver.runFor(0.85f, 0.1f);
  EXPECT_NE(dynamic_cast<TransitionFade*>(d->getRunningScene()), nullptr);
  driver.frames(3, 0.1f);
  EXPECT_EQ(d->getRunningScene(), b);
  EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
  EXPECT_FALSE(a->isRunning());
  // The hook saw the scenes, never the transition.
  EXPECT_EQ(hooked, (std::vector<Scene*>{a, b}));
  EXPECT_EQ(a->retainCount(), 1u);
  a->release();
}

TEST_F(DirectorTest, TemporaryBlockerSlotEmptiesWhenTheLayerLeaves) {
  Scene* s = makeScene();
  Layer* blocker = Layer::create();
  s->setTemporaryBlockingLayer(blocker);
  s->addChild(blocker);
  EXPECT_EQ(s->getTemporaryBlockingLayer(), blocker);
  s->removeChild(blocker, true);
  EXPECT_EQ(s->getTemporaryBlockingLayer(), nullptr);
  Layer* other = Layer::create();
  s->setTemporaryBlockingLayer(other);
  s->addChild(other);
  s->removeAllChildren();
  EXPECT_EQ(s->getTemporaryBlockingLayer(), nullptr);
}

TEST_F(DirectorTest, PauseStopsTimeButNotFrames) {
  Director* d = driver.director();
  Scene* a = makeScene();
  Node* n = Node::create();
  a->addChild(n);
  d->runWithScene(a);
  driver.frame();
  n->runAction(MoveBy::create(1, Point(10, 0)));
  d->pause();
  driver.frames(10, 0.1f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  d->resume();
  driver.frame(0.5f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 5);
  int purged = 0;
  d->addPurgeHook([&] { ++purged; });
  d->purgeCachedData();
  EXPECT_EQ(purged, 1);
}

TEST(View, ExactFitScalesAxesApartAndSetsTheRenderScale) {
  View v;
  v.setFrameSize(1280, 720);
  v.setDesignResolutionSize(960, 640, kResolutionExactFit);
  EXPECT_FLOAT_EQ(v.getScaleX(), 1280.0f / 960);
  EXPECT_FLOAT_EQ(v.getScaleY(), 720.0f / 640);
  EXPECT_FLOAT_EQ(v.getRenderScaleFactor(), v.getScaleX());
  EXPECT_EQ(v.getVisibleSize(), Size(960, 640));
  v.setRenderScaleFactor(1);
  EXPECT_FLOAT_EQ(v.getRenderScaleFactor(), 1);
  v.setDesignResolutionSize(960, 640, kResolutionNoBorder);
  EXPECT_FLOAT_EQ(v.getScaleX(), v.getScaleY());
  EXPECT_LT(v.getVisibleSize().height, 640.5f);
}

TEST(ApplicationTest, LifeCycleAndMessageBoxes) {
  struct App : Application {
    bool applicationDidFinishLaunching() override { log.push_back(1); return true; }
    void applicationDidEnterBackground() override { log.push_back(2); }
    void applicationWillEnterForeground() override { log.push_back(3); }
    std::vector<int> log;
  } app;
  EXPECT_EQ(Application::sharedApplication(), &app);
  EXPECT_TRUE(app.run());
  Application::sharedApplication()->applicationDidEnterBackground();
  Application::sharedApplication()->applicationWillEnterForeground();
  EXPECT_EQ(app.log, (std::vector<int>{1, 2, 3}));
  clearMessageBoxes();
  showMessageBox("no network", "Tip");
  ASSERT_EQ(shownMessageBoxes().size(), 1u);
  EXPECT_EQ(shownMessageBoxes()[0].title, "Tip");
  EXPECT_EQ(shownMessageBoxes()[0].message, "no network");
}

}  // namespace
}  // namespace engine
