/*
 * Steps a director, views, transitions and application start-up by hand through a TestDriver, so
 * that expectations can name the frame on which a change lands. The DirectorTest fixture records
 * the scenes given to the scene-change hook, and its tests compare that list with the switches
 * asked for. The View tests check scale and coordinate arithmetic on plain View objects, while the
 * touch and renderer-start tests build a driver with their own options. A scene switch only takes
 * effect in a later driver.frame(), so the checks on it follow that call.
 */
#include "director/Director.h"

#include <gtest/gtest.h>

#include <vector>

#include "actions/ActionIntervals.h"
#include "base/NotificationCenter.h"
#include "director/Transition.h"
#include "director/View.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/Application.h"
#include "render/DrawLog.h"
#include "render/GLState.h"
#include "render/ShaderCache.h"
#include "scheduler/Scheduler.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

namespace engine {
namespace {

// The caller gets no reference of its own: a test that looks at the scene once the director has
// dropped it needs its own retain.
Scene* makeScene() {
  Scene* s = Scene::create();
  s->init();
  return s;
}

// Googletest builds a new fixture for each test, so hooked starts empty and the hook is in place
// before the first scene runs. hooked does not retain the scenes; its pointers are only compared
// by address.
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
  // replaceScene swaps the top scene alone: the stack goes from a, b to a, c, so the count stays 2
  // and the pop below returns to a.
  d->replaceScene(c);
  driver.frame();
  EXPECT_EQ(d->getSceneCount(), 2u);
  d->popScene();
  driver.frame();
  EXPECT_EQ(d->getRunningScene(), a);
  EXPECT_TRUE(a->isRunning());
  EXPECT_EQ(hooked, (std::vector<Scene*>{a, b, c, a}));
  // a is the last scene on the stack, so this pop ends the director instead of uncovering another
  // scene.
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
  // The extra reference keeps counter alive after replaceScene drops a, so that the scheduler can
  // still be asked about it at the end.
  counter->retain();
  d->runWithScene(a);
  driver.frames(2);
  int ran = counter->n;
  EXPECT_GT(ran, 0);
  d->pushScene(makeScene());
  // The first of these three frames ticks before the switch lands; in the other two a is covered
  // and its timer rests, ready to go on after the pop.
  driver.frames(3);
  EXPECT_EQ(counter->n, ran + 1);  // the frame of the switch still ran it
  d->popScene();
  driver.frames(3);
  EXPECT_GT(counter->n, ran + 1);
  d->replaceScene(makeScene());
  driver.frames(2);
  // Being replaced, unlike being covered, cleans a up and removes the timer itself.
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
  // The director is given the transition, not b; b reaches it later, when finish() calls
  // replaceScene.
  d->replaceScene(TransitionFade::create(1.0f, b));
  driver.frame(0.1f);
  EXPECT_NE(dynamic_cast<TransitionFade*>(d->getRunningScene()), nullptr);
  // TransitionScene::onEnter enters b at the start of the fade and turns touch dispatching off;
  // onExit turns it on again.
  EXPECT_TRUE(b->isRunning());
  EXPECT_FALSE(d->getTouchDispatcher()->isDispatchEvents());
  // These steps stay short of the 1 s duration. The three frames of 0.1 s after them pass it and
  // leave room for the final switch to land.
  driver.runFor(0.85f, 0.1f);
  EXPECT_NE(dynamic_cast<TransitionFade*>(d->getRunningScene()), nullptr);
  driver.frames(3, 0.1f);
  EXPECT_EQ(d->getRunningScene(), b);
  EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
  EXPECT_FALSE(a->isRunning());
  // The hook saw the scenes, never the transition.
  EXPECT_EQ(hooked, (std::vector<Scene*>{a, b}));
  // Only the test's own retain is left, so the director and the transition have given back their
  // references to a.
  EXPECT_EQ(a->retainCount(), 1u);
  a->release();
}

TEST_F(DirectorTest, TemporaryBlockerSlotEmptiesWhenTheLayerLeaves) {
  Scene* s = makeScene();
  Layer* blocker = Layer::create();
  // The slot is filled before the layer becomes a child, and it has to empty on both ways out:
  // removeChild here and removeAllChildren below.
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
  // The move covers 10 points in 1 s. The ten paused frames add up to 1 s and would complete it if
  // time counted; after resume, one frame of 0.5 s gives half the way, 5 points.
  n->runAction(MoveBy::create(1, Point(10, 0)));
  d->pause();
  driver.frames(10, 0.1f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  d->resume();
  driver.frame(0.5f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 5);
  int purged = 0;
  // The hook runs inside purgeCachedData itself, without waiting for a frame.
  d->addPurgeHook([&] { ++purged; });
  d->purgeCachedData();
  EXPECT_EQ(purged, 1);
}

TEST(View, ExactFitScalesAxesApartAndSetsTheRenderScale) {
  View v;
  v.setFrameSize(1280, 720);
  v.setDesignResolutionSize(960, 640, kResolutionExactFit);
  // The factors are 1280 / 960, about 1.333, and 720 / 640 = 1.125; the render scale follows the
  // horizontal one.
  EXPECT_FLOAT_EQ(v.getScaleX(), 1280.0f / 960);
  EXPECT_FLOAT_EQ(v.getScaleY(), 720.0f / 640);
  EXPECT_FLOAT_EQ(v.getRenderScaleFactor(), v.getScaleX());
  EXPECT_EQ(v.getVisibleSize(), Size(960, 640));
  v.setRenderScaleFactor(1);
  EXPECT_FLOAT_EQ(v.getRenderScaleFactor(), 1);
  // The larger factor, 1.333, now serves both axes, so 720 / 1.333 = 540 of the 640 design units
  // remain visible in height.
  v.setDesignResolutionSize(960, 640, kResolutionNoBorder);
  EXPECT_FLOAT_EQ(v.getScaleX(), v.getScaleY());
  EXPECT_LT(v.getVisibleSize().height, 640.5f);
}

TEST(View, ViewportAndViewCoordinatesFollowThePolicy) {
  struct Case {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Rect viewport;
    Point world, view;  // one point in both spaces (view: y down from the top)
  };
  // The design is 960 x 640 throughout. Exact fit scales by 2, so world y 100 is 200 pixels up, or
  // 1280 - 200 = 1080 down from the top. Show all takes the smaller of 1.333 and 1, which leaves
  // (1280 - 960) / 2 = 160 on either side. No border takes the larger of 1 and 0.75, so the
  // viewport starts at (480 - 640) / 2 = -80 and world y 320 lands at 240.
  const Case cases[] = {
      {"exact fit", Size(1920, 1280), kResolutionExactFit, Rect(0, 0, 1920, 1280), Point(100, 100), Point(200, 1080)},
      {"show all, bars left and right", Size(1280, 640), kResolutionShowAll, Rect(160, 0, 960, 640), Point(0, 640),
       Point(160, 0)},
      {"no border, cut top and bottom", Size(960, 480), kResolutionNoBorder, Rect(0, -80, 960, 640), Point(480, 320),
       Point(480, 240)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View v;
    v.setFrameSize(c.frame.width, c.frame.height);
    v.setDesignResolutionSize(960, 640, c.policy);
    EXPECT_EQ(v.getViewPortRect(), c.viewport);
    EXPECT_EQ(v.convertWorldToView(c.world), c.view);
    EXPECT_EQ(v.convertViewToWorld(c.view), c.world);
  }
}

TEST(View, TouchesCarryViewCoordinatesBesideWorldOnes) {
  TestDriver::Options o;
  o.frameSize = Size(1920, 1280);
  o.designSize = Size(960, 640);
  TestDriver driver(o);
  // As the platform hands a touch: view pixels, y down.
  Touch* t = Touch::createInView(7, Point(200, 1080));
  // The frame is twice the design on both axes: x is 200 / 2, and y is (1280 - 1080) / 2 because
  // view points count down from the top.
  EXPECT_EQ(t->getLocation(), Point(100, 100));
  EXPECT_EQ(t->getLocationInView(), Point(200, 1080));
  // After a single move the previous point and the start point are still the same.
  t->moveToInView(Point(960, 640));
  EXPECT_EQ(t->getLocation(), Point(480, 320));
  EXPECT_EQ(t->getPreviousLocationInView(), Point(200, 1080));
  EXPECT_EQ(t->getStartLocationInView(), Point(200, 1080));
  // Touches made at world points (the driver's) get their view point too.
  t->moveTo(Point(0, 640));
  EXPECT_EQ(t->getLocationInView(), Point(0, 0));
  EXPECT_EQ(Touch::create(1, Point(960, 0))->getLocationInView(), Point(1920, 1280));
}

struct ForegroundObserver : Object {
  void onForeground(Object* sender) { senders.push_back(sender); }
  std::vector<Object*> senders;
};

TEST(GLView, ARendererStartTellsAFirstStartFromARecreatedContext) {
  TestDriver::Options o;
  o.attachView = false;  // the process has just started
  TestDriver driver(o);
  struct App : Application {
    bool applicationDidFinishLaunching() override {
      ++launches;
      Director* d = Director::sharedDirector();
      d->setOpenGLView(View::sharedOpenGLView());
      View::sharedOpenGLView()->setDesignResolutionSize(960, 640, kResolutionExactFit);
      d->setDisplayStats(false);
      return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Tells a launch from a context rebuild: the second renderer start must leave it at 1.
    int launches = 0;
  } app;
  ForegroundObserver observer;
  NotificationCenter::sharedNotificationCenter()->addObserver(
      &observer, callfuncO_selector(ForegroundObserver::onForeground), "event_come_to_foreground", nullptr);
  // The renderer's native init as start-up writes it.
  auto rendererInit = [&](int w, int h) {
    Director* d = Director::sharedDirector();
    // Returns false for a re-created context and true for a first start. Shaders and textures are
    // reloaded before the notification goes out, so listeners can already rely on them.
    if (d->getOpenGLView()) {
      initDrawPrimitives();
      invalidateStateCache();
      ShaderCache::sharedShaderCache()->reloadDefaultShaders();
      TextureCache::sharedTextureCache()->reloadAllTextures();
      NotificationCenter::sharedNotificationCenter()->postNotification("event_come_to_foreground");
      d->setGLDefaultValues();
      return false;
    }
    // The frame size goes in before the launch, so the design resolution set there gets its scales
    // from the real frame.
    View::sharedOpenGLView()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    app.run();
    return true;
  };

  EXPECT_EQ(driver.director()->getOpenGLView(), nullptr);
  EXPECT_EQ(driver.director()->getWinSize(), Size(0, 0));
  EXPECT_TRUE(rendererInit(1280, 720));
  EXPECT_EQ(driver.director()->getOpenGLView(), View::sharedOpenGLView());
  EXPECT_EQ(driver.director()->getOpenGLView()->getFrameSize(), Size(1280, 720));
  EXPECT_EQ(driver.director()->getWinSize(), Size(960, 640));
  EXPECT_FALSE(driver.director()->isDisplayStats());
  // A first start logs none of the rebuild steps, only the stats switch made during launch.
  EXPECT_EQ(DrawLog::shared()->stateEvents(), std::vector<std::string>{"displayStats off"});

  // The game put its own program under a built-in key; a sprite draws with it.
  ShaderCache* cache = ShaderCache::sharedShaderCache();
  ShaderProgram* mask =
      ShaderProgram::create(kShaderPositionTextureA8Color, "uniform mat4 u_MVPMatrix;", "uniform sampler2D CC_Mask;");
  cache->addProgram(mask, kShaderPositionTextureA8Color);
  Sprite* sprite = Sprite::create("nowhere.png");
  sprite->retain();
  sprite->setShaderProgram(mask);
  // Kept to compare identity after the reload: a sprite goes on drawing with the program object it
  // was given, so the cache must not swap in a new one.
  ShaderProgram* standard = cache->programForKey(kShaderPositionTextureColor);

  // Cleared so that the log checked below holds the second start alone.
  DrawLog::shared()->clear();
  EXPECT_FALSE(rendererInit(1280, 720));
  EXPECT_EQ(app.launches, 1);
  EXPECT_EQ(DrawLog::shared()->stateEvents(),
            (std::vector<std::string>{"initDrawPrimitives", "invalidateStateCache", "reloadDefaultShaders",
                                      "reloadAllTextures", "setGLDefaultValues"}));
  // There was one delivery, with a null sender because the post named none. The draw log has no
  // entry for the notification, hence the observer.
  EXPECT_EQ(observer.senders, std::vector<Object*>{nullptr});
  // Programs are rebuilt in place: the same objects, each with its own sources.
  EXPECT_EQ(cache->programForKey(kShaderPositionTextureA8Color), mask);
  EXPECT_EQ(mask->getFragmentSource(), "uniform sampler2D CC_Mask;");
  // GL reports -1 for an unknown uniform, so 0 or more shows that the program kept its own
  // sources.
  EXPECT_GE(mask->getUniformLocationForName("CC_Mask"), 0);
  EXPECT_EQ(cache->programForKey(kShaderPositionTextureColor), standard);
  EXPECT_EQ(currentViewport(), Rect(0, 0, 1280, 720));

  driver.director()->setDisplayStats(true);
  EXPECT_TRUE(driver.director()->isDisplayStats());
  EXPECT_EQ(DrawLog::shared()->stateEvents().back(), "displayStats on");
  // observer lives on this test's stack and must leave the shared center before it goes out of
  // scope.
  NotificationCenter::sharedNotificationCenter()->removeObserver(&observer, "event_come_to_foreground");
  sprite->release();
}

TEST(ApplicationTest, LifeCycleAndMessageBoxes) {
  struct App : Application {
    bool applicationDidFinishLaunching() override {
      log.push_back(1);
      return true;
    }
    void applicationDidEnterBackground() override { log.push_back(2); }
    void applicationWillEnterForeground() override { log.push_back(3); }
    std::vector<int> log;
  } app;
  // Constructing app is enough to make it the shared application, even before run().
  EXPECT_EQ(Application::sharedApplication(), &app);
  EXPECT_TRUE(app.run());
  Application::sharedApplication()->applicationDidEnterBackground();
  Application::sharedApplication()->applicationWillEnterForeground();
  EXPECT_EQ(app.log, (std::vector<int>{1, 2, 3}));
  clearMessageBoxes();
  showMessageBox("no network", "Tip");
  // An ASSERT stops the test here on a wrong count, so the indexing below cannot read an empty
  // list.
  ASSERT_EQ(shownMessageBoxes().size(), 1u);
  EXPECT_EQ(shownMessageBoxes()[0].title, "Tip");
  EXPECT_EQ(shownMessageBoxes()[0].message, "no network");
}

}  // namespace
}  // namespace engine
