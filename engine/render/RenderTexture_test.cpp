#include "render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "director/Director.h"
#include "image/Image.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "scheduler/Scheduler.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testkit/TestAssets.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

class RenderTextureTest : public ::testing::Test {
protected:
  RenderTextureTest() : writable(makeScratchDir()), driver(options(writable)) { DrawLog::shared()->clear(); }
  ~RenderTextureTest() override {
    TextureCache::purgeSharedTextureCache();
    ShaderCache::purgeSharedShaderCache();
    DrawLog::shared()->clear();
    removeScratchDir(writable);
  }
  static TestDriver::Options options(const std::string& writable) {
    TestDriver::Options o = assetDriverOptions();
    o.writablePath = writable;
    return o;
  }
  std::string writable;
  TestDriver driver;
};

TEST_F(RenderTextureTest, SnapshotDrawsIntoItsTargetWithTheCallbacksUniforms) {
  RenderTexture* rt = RenderTexture::create(30, 20);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(RenderTexture::create(0, 20), nullptr);
  EXPECT_EQ(rt->getTexture()->getContentSize(), Size(30, 20));
  EXPECT_EQ(rt->getSprite()->getPosition(), Point(15, 10));
  EXPECT_TRUE(rt->getSprite()->isFlipY());

  Node* panel = Node::create();
  Sprite* pass = Sprite::create("images/button.png");
  auto* blur = ShaderCache::sharedShaderCache()->programForKey("ShaderBlur");
  pass->setShaderProgram(blur);
  pass->setDrawCallback([blur](Sprite* s) {
    blur->setUniformLocationWith2f(blur->getUniformLocationForName("v_texInvSize"), 1 / s->getContentSize().width, 0);
  });
  Sprite* hidden = Sprite::create("images/button.png");
  hidden->setVisible(false);
  panel->addChild(pass);
  panel->addChild(hidden);

  rt->beginWithClear(0, 0, 0, 0);
  panel->visit();
  rt->end();
  pass->visit();  // after end(): the screen again

  auto inside = DrawLog::shared()->entriesForTarget(rt->targetId());
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0]->node, pass);
  EXPECT_EQ(inside[0]->shader, "ShaderBlur");
  EXPECT_EQ(*inside[0]->uniform("v_texInvSize"), (std::vector<float>{1.f / 40, 0}));
  ASSERT_EQ(DrawLog::shared()->entriesForTarget(0).size(), 1u);
  EXPECT_EQ(rt->getBeginCount(), 1u);
  EXPECT_FALSE(rt->isDrawing());
}

TEST_F(RenderTextureTest, SavesAPngOfItsSizeBelowTheWritablePath) {
  RenderTexture* rt = RenderTexture::create(30, 20);
  ASSERT_NE(rt, nullptr);
  // Never drawn into: still a picture of the right size.
  ASSERT_TRUE(rt->saveToFile("blank.png"));
  EXPECT_EQ(rt->getLastSavedPath(), writable + "blank.png");
  Image image;
  ASSERT_TRUE(image.initWithImageFile(writable + "blank.png"));
  EXPECT_EQ(image.getWidth(), 30);
  EXPECT_EQ(image.getHeight(), 20);
  EXPECT_EQ(image.getFormat(), Image::kFmtPng);
  // Stored deflate: signature, IHDR, IDAT of 2 + 5 + 20 x 121 + 4 bytes, IEND.
  std::ifstream in(writable + "blank.png", std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long>(in.tellg()), 8 + 25 + (12 + 2 + 5 + 20 * 121 + 4) + 12);

  rt->beginWithClear(1, 0, 0, 1);
  rt->end();
  Image* px = rt->newImage();
  ASSERT_EQ(px->getData().size(), 30u * 20 * 4);
  EXPECT_EQ(px->getData()[0], 255);
  EXPECT_EQ(px->getData()[3], 255);
  delete px;

  for (const char* bad : {"../outside.png", "/tmp/abs.png", "a/../../b.png", "", "dir/"}) {
    EXPECT_FALSE(rt->saveToFile(bad)) << bad;
  }
  EXPECT_FALSE(rt->saveToFile("photo.jpg", kImageFormatJPEG));
  EXPECT_FALSE(rt->saveToFile("missing-dir/x.png"));
}

TEST(DrawLogTest, CapacityDropsTheOldestHalfAndTheLogCanBeSwitchedOff) {
  TestDriver driver;
  DrawLog log;
  log.setCapacity(4);
  for (int i = 0; i < 5; ++i) {
    log.beginDraw(nullptr, "T", "", std::to_string(i));
    log.endDraw();
  }
  ASSERT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(log.entries()[0].detail, "2");
  log.setEnabled(false);
  log.beginDraw(nullptr, "T", "", "off");
  log.recordUniform("u", {1});
  EXPECT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(log.openEntry(), nullptr);
}

// A full log records into blocks it reuses once their entries are dropped:
// it must keep exactly what a plain list dropping its oldest half keeps, in
// order, and a reused place must carry nothing of the entry it held,
// whether the log is read between draws (its views are then kept from one
// read to the next) or only at the end. The larger capacities span several
// blocks and drop halves that end inside one.
TEST(DrawLogTest, AFullLogKeepsWhatDroppingTheOldestHalfKeeps) {
  TestDriver driver;
  for (const bool readBetweenDraws : {false, true}) {
    for (const size_t capacity : {size_t{2}, size_t{5}, size_t{8}, size_t{700}, size_t{1025}, size_t{3000}}) {
      SCOPED_TRACE(testing::Message() << "capacity " << capacity << (readBetweenDraws ? ", read between draws" : ""));
      DrawLog log;
      log.setCapacity(capacity);
      std::vector<std::string> kept;  // the plain list
      const int draws = 40 + 3 * static_cast<int>(capacity);
      for (int i = 0; i < draws; ++i) {
        if (kept.size() >= capacity) kept.erase(kept.begin(), kept.begin() + static_cast<long>(kept.size() / 2));
        kept.push_back(std::to_string(i));
        log.beginDraw(nullptr, "T", i % 3 == 0 ? "a shader key longer than any short string" : "", std::to_string(i));
        if (i % 2 == 0) log.recordUniform("u_even", {static_cast<float>(i)});
        if (i % 5 == 0) log.recordTextureBinding(static_cast<unsigned int>(i % 4), nullptr);
        ASSERT_NE(log.openEntry(), nullptr);
        EXPECT_EQ(log.openEntry()->detail, std::to_string(i));
        if (readBetweenDraws) {
          ASSERT_EQ(log.entries().size(), kept.size());
          ASSERT_EQ(log.entries().back().detail, std::to_string(i));
        }
        if (i % 7 == 0) log.recordUniform("u_late", {1, 2});  // after a read: the open entry's view is renewed
        log.endDraw();
      }
      const std::vector<DrawEntry>& entries = log.entries();
      ASSERT_EQ(entries.size(), kept.size());
      for (size_t k = 0; k < kept.size(); ++k) {
        const int i = std::stoi(kept[k]);
        SCOPED_TRACE(kept[k]);
        EXPECT_EQ(entries[k].type, "T");
        EXPECT_EQ(entries[k].detail, kept[k]);
        EXPECT_EQ(entries[k].shader, i % 3 == 0 ? "a shader key longer than any short string" : "");
        const std::vector<float>* even = entries[k].uniform("u_even");
        ASSERT_EQ(even != nullptr, i % 2 == 0);
        if (even) {
          EXPECT_EQ(*even, std::vector<float>{static_cast<float>(i)});
        }
        EXPECT_EQ(entries[k].uniform("u_late") != nullptr, i % 7 == 0);
        ASSERT_EQ(entries[k].textures.size(), i % 5 == 0 ? 1u : 0u);
        if (i % 5 == 0) {
          EXPECT_EQ(entries[k].textures[0].unit, static_cast<unsigned int>(i % 4));
        }
      }
      EXPECT_EQ(log.entriesFor(nullptr).size(), kept.size());
      log.clear();
      EXPECT_TRUE(log.entries().empty());
      log.beginDraw(nullptr, "after clear", "", "");
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.entries()[0].type, "after clear");
    }
  }
}

// Entries keep a 2D model-view as its six numbers and any other whole, and
// the viewport once per change: an entry must give back the node's matrix
// bit for bit (a negative zero scale; an infinite scale makes NaNs where a
// 2D matrix has its zeros) and the viewport of its draw.
TEST(DrawLogTest, EntriesGiveBackTheDrawnMatrixAndViewportExactly) {
  TestDriver driver;
  DrawLog::shared()->clear();
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  struct Case {
    float scale, rotation;
  } cases[] = {{1, 0}, {-0.0f, 0}, {2.5f, 33}, {std::numeric_limits<float>::infinity(), 10}};
  std::vector<LayerColor*> layers;
  for (const Case& c : cases) {
    LayerColor* layer = LayerColor::create(Color4B(1, 2, 3, 4), 10, 10);
    layer->setPosition(Point(7, -3));
    layer->setScale(c.scale);
    layer->setRotation(c.rotation);
    scene->addChild(layer);
    layers.push_back(layer);
  }
  driver.frame();
  for (size_t k = 0; k < layers.size(); ++k) {
    SCOPED_TRACE(k);
    const auto drawn = DrawLog::shared()->entriesFor(layers[k]);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(std::memcmp(drawn[0]->modelView.m, layers[k]->getModelViewMatrix().m, sizeof(Mat4::m)), 0);
  }
  const Rect viewports[] = {Rect(0, 0, 960, 640), Rect(0, 0, 960, 640), Rect(1, 2, 3, 4), Rect(0, 0, 960, 640)};
  for (const Rect& v : viewports) {
    DrawLog::shared()->setViewport(v);
    DrawLog::shared()->beginDraw(nullptr, "T", "", "");
    DrawLog::shared()->endDraw();
    EXPECT_EQ(DrawLog::shared()->entries().back().viewport, v);
  }
  DrawLog::shared()->clear();
  DrawLog::shared()->setViewport(Rect());
}

TEST_F(RenderTextureTest, ColourLayersAndHiddenBranchesInTheDrawLog) {
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150), 100, 50);
  Node* hiddenBranch = Node::create();
  hiddenBranch->setVisible(false);
  hiddenBranch->addChild(Sprite::create("images/button.png"));
  scene->addChild(dim, 1);
  scene->addChild(hiddenBranch, 2);
  driver.frame();
  const auto& e = DrawLog::shared()->entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].type, "LayerColor");
  EXPECT_EQ(e[0].shader, kShaderPositionColor);
  EXPECT_EQ(e[0].detail, "0,0,0,150");
  EXPECT_TRUE(e[0].visible);
}

TEST_F(RenderTextureTest, PerFrameReRenderShowsOnceInEveryFrame) {
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  RenderTexture* rt = RenderTexture::create(8, 8);
  Sprite* source = Sprite::create("images/button.png");
  source->retain();
  scene->addChild(rt);
  // A per-frame re-render of a node that is not in the scene.
  scene->getScheduler()->schedule(
      [&](float) {
        rt->beginWithClear(0, 0, 0, 0);
        source->visit();
        rt->end();
      },
      scene, "rerender", 0, kRepeatForever, 0, false);
  driver.frames(3);
  auto inside = DrawLog::shared()->entriesForTarget(rt->targetId());
  ASSERT_EQ(inside.size(), 3u);
  EXPECT_LT(inside[0]->frame, inside[1]->frame);
  EXPECT_LT(inside[1]->frame, inside[2]->frame);
  // The texture's own sprite is drawn on screen each frame too.
  EXPECT_EQ(DrawLog::shared()->entriesFor(rt->getSprite()).size(), 3u);
  scene->getScheduler()->unschedule("rerender", scene);
  source->release();
}

}  // namespace
}  // namespace engine
