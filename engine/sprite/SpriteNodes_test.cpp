// Nine-slice sprites, clipping nodes, progress timers, particle systems and
// the screen-break effect.
#include <gtest/gtest.h>

#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "sprite/ClippingNode.h"
#include "sprite/ParticleSystem.h"
#include "sprite/ProgressTimer.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/ScreenBreakSprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testkit/AssetDriverTest.h"
#include "testkit/LogCapture.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// The caches and the draw log are shared by the whole process, so the fixture empties the log on
// the way in and purges the caches on the way out. This destructor body runs before the base
// class's, while whatever AssetDriverTest set up still exists.
class SpriteNodesTest : public AssetDriverTest {
protected:
  SpriteNodesTest() {
    DrawLog::shared()->clear();
    scene = runEmptyScene();  // the scene starts running
  }
  ~SpriteNodesTest() override {
    TextureCache::purgeSharedTextureCache();
    ShaderCache::purgeSharedShaderCache();
    DrawLog::shared()->clear();
  }
  Scene* scene = nullptr;
};

// Slices are numbered row by row from the bottom left: 0 to 2 bottom, 3 to 5 middle, 6 to 8 top.
TEST_F(SpriteNodesTest, NineSliceKeepsCornersAndStretchesTheRest) {
  // button.png is 40 x 20; insets: left 10, right 10, bottom 5, top 5.
  Scale9Sprite* s = Scale9Sprite::create("images/button.png", Rect(0, 0, 40, 20), Rect(10, 5, 20, 10));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getOriginalSize(), Size(40, 20));
  EXPECT_EQ(s->getPreferredSize(), Size(40, 20));
  s->setPreferredSize(Size(100, 50));
  EXPECT_EQ(s->getContentSize(), Size(100, 50));
  auto r = s->sliceRects();
  EXPECT_EQ(r[0], Rect(0, 0, 10, 5));    // bottom left corner
  // The centre takes what the insets leave: 100 - 10 - 10 = 80 wide and 50 - 5 - 5 = 40 high.
  EXPECT_EQ(r[4], Rect(10, 5, 80, 40));  // centre
  EXPECT_EQ(r[8], Rect(90, 45, 10, 5));  // top right corner
  s->setPreferredSize(Size(10, 50));     // narrower than both corners
  r = s->sliceRects();
  // The corners need 10 + 10 = 20 but the width is 10, so both shrink by half to 5 and the middle
  // column gets 0. The height of 50 still holds both rows, so the corners stay 5 high.
  EXPECT_EQ(r[0].size.width, 5);
  EXPECT_EQ(r[1].size.width, 0);
  EXPECT_EQ(r[2], Rect(5, 0, 5, 5));

  // A zero rectangle means no insets were given, and each falls back to a third of the image: 40 /
  // 3 across and 20 / 3 down. Setting the left one later must not move the right one.
  Scale9Sprite* d = Scale9Sprite::create(Rect(0, 0, 0, 0), "images/button.png");
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->getInsetLeft(), 40.f / 3);
  EXPECT_FLOAT_EQ(d->getInsetTop(), 20.f / 3);
  d->setInsetLeft(4);
  EXPECT_FLOAT_EQ(d->getInsetLeft(), 4);
  EXPECT_FLOAT_EQ(d->getInsetRight(), 40.f / 3);
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
}

// The stencil is not a child of the clipping node: its parent stays null, yet it starts and stops
// running together with the node.
TEST_F(SpriteNodesTest, ClippingNodeDrawsStencilBeforeChildrenAndFollowsTheLifeCycle) {
  Sprite* stencil = Sprite::create("images/button.png");
  ClippingNode* clip = ClippingNode::create(stencil);
  Sprite* child = Sprite::create("images/sheet.png");
  clip->addChild(child);
  clip->setInverted(true);
  clip->setAlphaThreshold(0.05f);
  EXPECT_FALSE(stencil->isRunning());
  scene->addChild(clip);
  driver.frame();
  EXPECT_TRUE(stencil->isRunning());
  EXPECT_EQ(stencil->getParent(), nullptr);
  const auto& e = DrawLog::shared()->entries();
  // One frame logs four entries in draw order: the opening stencil mark, the stencil, the child
  // and the closing mark.
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].detail, "stencil inverted");
  EXPECT_EQ(e[1].node, stencil);
  EXPECT_EQ(e[2].node, child);
  EXPECT_EQ(e[3].detail, "end");
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
  // This reference keeps the node valid after the scene lets go of it, so that its state can still
  // be read; the release at the end balances it.
  clip->retain();
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
  clip->setStencil(nullptr);
  EXPECT_EQ(clip->getStencil(), nullptr);
  clip->release();
}

TEST_F(SpriteNodesTest, ProgressTimerBarShowsItsPercentage) {
  ProgressTimer* p = ProgressTimer::create(Sprite::create("images/button.png"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
  p->setType(kProgressTimerTypeBar);
  // The bar lies within the 40 x 20 image. The midpoint is the edge it grows from and the change
  // rate picks the axis: at 25 percent from the right edge the width is 10, so x is 40 - 10 = 30.
  // An axis with rate 0 keeps its full size.
  struct Case {
    Point mid, rate;
    float percent;
    Rect want;
  } cases[] = {
      {{0, 0}, {1, 0}, 50, {0, 0, 20, 20}},     // grows to the right
      {{1, 0}, {1, 0}, 25, {30, 0, 10, 20}},    // grows to the left
      {{0.5f, 0}, {0, 1}, 50, {0, 0, 40, 10}},  // grows upwards
      {{0, 0}, {1, 0}, 150, {0, 0, 40, 20}},    // clamped to 100
      {{0, 0}, {1, 0}, -5, {0, 0, 0, 20}},      // clamped to 0
  };
  for (const auto& c : cases) {
    p->setMidpoint(c.mid);
    p->setBarChangeRate(c.rate);
    p->setPercentage(c.percent);
    EXPECT_EQ(p->barRect(), c.want) << c.percent;
  }
  // The midpoint is held to 0..1 on each axis, so 2 becomes 1 and -1 becomes 0.
  p->setMidpoint(Point(2, -1));
  EXPECT_EQ(p->getMidpoint(), Point(1, 0));
  // The progress action drives it through the percentage protocol.
  scene->addChild(p);
  p->runAction(ProgressFromTo::create(1.0f, 0, 80));
  driver.runFor(0.5f, 0.1f);
  // Half of the one-second action from 0 to 80 gives 40; the tolerance absorbs rounding in the
  // summed frame times.
  EXPECT_NEAR(p->getPercentage(), 40, 0.01);
  // In total 1.1 s have now run, past the action's end, and the value must stop at 80 without
  // overshooting.
  driver.runFor(0.6f, 0.1f);
  EXPECT_FLOAT_EQ(p->getPercentage(), 80);
}

TEST_F(SpriteNodesTest, ParticleSystemRecordsItsPlistAndEndsAfterItsDuration) {
  ParticleSystemQuad* ps = ParticleSystemQuad::create("particles/fire.plist");
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ParticleSystemQuad::create("particles/none.plist"), nullptr);
  EXPECT_FLOAT_EQ(ps->getDuration(), 0.5f);
  EXPECT_EQ(ps->getTotalParticles(), 40u);
  EXPECT_EQ(ps->getTextureFile(), "particles/fire.png");
  ASSERT_NE(ps->getTexture(), nullptr);
  EXPECT_FALSE(ps->getTexture()->isPlaceholder());
  EXPECT_TRUE(ps->isBlendAdditive());
  ps->setAutoRemoveOnFinish(true);
  scene->addChild(ps);
  // Four steps make 0.4 s, still inside the 0.5 s duration. The next step of 0.2 s passes it, and
  // the system removes itself from the scene; the test does not touch ps after that, as the scene
  // may have held the last reference.
  driver.frames(4, 0.1f);
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParent(), scene);
  driver.frame(0.2f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Counts and blend factors no unsigned int can hold are clamped or replaced
// by their default, each with a log line naming the file and the key.
TEST_F(SpriteNodesTest, ParticleCountsAndBlendFactorsOutOfRangeAreClampedAndLogged) {
  // Counts are clamped: nan and -40 give 0, and 1e+20 gives the largest 32-bit unsigned value. Bad
  // blend factors fall back to kBlendOne for the source and kBlendOneMinusSrcAlpha for the
  // destination, while a valid factor beside a bad one is kept, as in the negative and huge files.
  struct Case {
    const char* file;
    unsigned int total;
    BlendFunc blend;
    std::vector<const char*> logged;  // keys, in order
  } cases[] = {
      {"particles/nan-count.plist", 0, {kBlendSrcAlpha, kBlendOne}, {"maxParticles nan"}},
      {"particles/negative.plist", 0, {kBlendOne, kBlendOne}, {"maxParticles -40", "blendFuncSource -770"}},
      {"particles/huge.plist",
       4294967295u,
       {kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
       {"maxParticles 1e+20", "blendFuncDestination 4.29497e+09"}},
      {"particles/nan-blend.plist",
       40,
       {kBlendOne, kBlendOneMinusSrcAlpha},
       {"blendFuncSource nan", "blendFuncDestination -inf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> log;
    LogCapture capture(log);
    ParticleSystemQuad* ps = ParticleSystemQuad::create(c.file);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), c.total);
    EXPECT_EQ(ps->getBlendFunc(), c.blend);
    // The sizes must match before the loop, which indexes c.logged by positions in log.
    ASSERT_EQ(log.size(), c.logged.size());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_NE(log[i].find(std::string("particles: ") + c.file + ": " + c.logged[i]), std::string::npos) << log[i];
    }
  }
}

TEST_F(SpriteNodesTest, ScreenBreakCompletesOnceWhenThePiecesHaveFallen) {
  // sheet.png is 32 high: 8 t + 16 t^2 = 32 at t = 1.18 s.
  ScreenBreakSprite* s = ScreenBreakSprite::create("images/sheet.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getShaderProgram()->getKey(), "Shaderbreak");
  scene->addChild(s);
  int done = 0;
  // The two numbers enter the formula above as 8 t + (32 / 2) t^2. The callback removes the sprite
  // from its parent while the sprite is still completing, so completion has to survive that.
  s->breakWith(8, 32, [&] {
    ++done;
    s->removeFromParent();
  });
  // At 1.1 s the fall is 8.8 + 19.36 = 28.16, short of 32, so nothing has completed. Three more
  // frames pass 1.18 s, and the count must stay at 1 although frames go on.
  driver.runFor(1.1f, 0.1f);
  EXPECT_EQ(done, 0);
  EXPECT_GT(s->getProgress(), 0.85f);
  const DrawEntry& last = DrawLog::shared()->entries().back();
  ASSERT_NE(last.uniform("u_progress"), nullptr);
  driver.frames(3, 0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);

  ScreenBreakSprite* now = ScreenBreakSprite::create("images/sheet.png");
  int immediate = 0;
  // With nothing to animate the callback runs inside the call itself, without a scene or a frame.
  now->breakWith(0, 0, [&] { ++immediate; });
  EXPECT_EQ(immediate, 1);
  EXPECT_TRUE(now->isDone());
}

}  // namespace
}  // namespace engine
