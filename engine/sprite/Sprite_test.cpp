/*
 * Checks textures, sprites, sprite frames, animations and the plist parser against small asset
 * files whose sizes and contents are known. Most tests go through the shared texture and frame
 * caches, which the fixture purges afterwards so that no test sees another's entries. Log lines
 * are captured and compared, since a bad file shows up there as well as in the result.
 * Asynchronous loads and drawing happen inside driver frames, so the number of frames stepped
 * before a check is part of what is tested.
 */
#include "sprite/Sprite.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/Log.h"
#include "director/Director.h"
#include "image/Image.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "sprite/Plist.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture2D.h"
#include "testkit/AssetDriverTest.h"
#include "testkit/LogCapture.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// Receives textures through the target and selector form of addImageAsync. It stores bare pointers
// without retaining them, so they are good for as long as the cache holds the textures.
struct Loader : Object {
  std::vector<Object*> got;
  void loaded(Object* texture) { got.push_back(texture); }
};

class SpriteTest : public AssetDriverTest {
protected:
  SpriteTest() { DrawLog::shared()->clear(); }
  ~SpriteTest() override {
    SpriteFrameCache::purgeSharedSpriteFrameCache();
    TextureCache::purgeSharedTextureCache();
    ShaderCache::purgeSharedShaderCache();
    DrawLog::shared()->clear();
  }
  // Must stay declared before capture, which is built on it: members are destroyed in reverse
  // order, so the vector outlives the capture.
  std::vector<std::string> log;
  LogCapture capture{log};
};

TEST_F(SpriteTest, TextureSizesComeFromTheImageHeaderOrThePlaceholder) {
  struct Case {
    const char* file;
    int w, h;
    bool placeholder;
  } cases[] = {
      {"images/button.png", 40, 20, false},
      {"images/photo.jpg", 30, 12, false},
      {"images/missing.png", kPlaceholderSize, kPlaceholderSize, true},
      {"images/notimage.png", kPlaceholderSize, kPlaceholderSize, true},
  };
  TextureCache* cache = TextureCache::sharedTextureCache();
  for (const auto& c : cases) {
    Texture2D* t = cache->addImage(c.file);
    ASSERT_NE(t, nullptr) << c.file;
    EXPECT_EQ(t->getPixelsWide(), c.w) << c.file;
    EXPECT_EQ(t->getPixelsHigh(), c.h) << c.file;
    EXPECT_EQ(t->isPlaceholder(), c.placeholder) << c.file;
    // A placeholder is cached like a real image, so asking again returns the same object and does
    // not try the file again. That is why two unreadable files leave exactly two log lines below.
    EXPECT_EQ(cache->addImage(c.file), t) << "cached: " << c.file;
  }
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("images/missing.png"), std::string::npos);
  // An empty path names no image, so the result is null and not a placeholder.
  EXPECT_EQ(cache->addImage(""), nullptr);

  Sprite* s = Sprite::create("images/missing.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(kPlaceholderSize, kPlaceholderSize));

  cache->removeTextureForKey("images/button.png");
  EXPECT_EQ(cache->textureForKey("images/button.png"), nullptr);
  // Keeps the sprite, and with it the placeholder texture, through the cleanup. The other textures
  // are held by the cache alone and go, leaving a count of 1.
  s->retain();
  cache->removeUnusedTextures();  // the sprite keeps the placeholder
  EXPECT_EQ(cache->textureCount(), 1u);
  s->release();
  // Loaded again with no sprite using it, so the director's purge has something to drop.
  cache->addImage("images/button.png");
  driver.director()->purgeCachedData();  // through the cache's purge hook
  EXPECT_EQ(cache->textureForKey("images/button.png"), nullptr);
  EXPECT_EQ(cache->textureCount(), 1u);  // the pending sprite still shows the placeholder
}

TEST_F(SpriteTest, MenuItemsBuildTheirImagesAndLabelsWithTheMediaNodes) {
  Sprite::installMenuImageFactory();
  // With the factory installed, the item's images are sprites, and the item takes the size of its
  // normal image, 40 x 20.
  MenuItemImage* item = MenuItemImage::create("images/button.png", "images/sheet.png");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getContentSize(), Size(40, 20));
  EXPECT_NE(dynamic_cast<Sprite*>(item->getNormalImage()), nullptr);
  // The factory is static and would otherwise stay installed for later tests.
  MenuItemImage::setImageFactory(nullptr);
}

// The cache's update first delivers what the previous step read and then reads new requests, so a
// request needs two frames: one to load, one to call back.
TEST_F(SpriteTest, AsyncTextureCompletesOnTheGameThreadInALaterFrame) {
  TextureCache* cache = TextureCache::sharedTextureCache();
  std::vector<std::pair<Texture2D*, unsigned long>> done;
  std::thread::id gameThread = std::this_thread::get_id();
  bool onGameThread = true;
  // Captures locals by reference, so the requests using it must complete before the test returns.
  auto cb = [&](Texture2D* t) {
    onGameThread = onGameThread && std::this_thread::get_id() == gameThread;
    done.emplace_back(t, driver.director()->getTotalFrames());
  };
  std::thread table([&] { cache->addImageAsync("images/sheet.png", cb); });
  // Joining before the next request fixes the queue order: the sheet first, then the button. The
  // widths 64 and 40 below rely on it.
  table.join();
  cache->addImageAsync("images/button.png", cb);
  // Even a request made on the game thread never calls back from inside addImageAsync.
  EXPECT_TRUE(done.empty());
  driver.frame();
  EXPECT_TRUE(done.empty()) << "a request completes one step after it is read";
  driver.frame();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_TRUE(onGameThread);
  EXPECT_EQ(done[0].first->getPixelsWide(), 64);
  EXPECT_EQ(done[1].first->getPixelsWide(), 40);
  EXPECT_EQ(cache->textureForKey("images/sheet.png"), done[0].first);
  EXPECT_EQ(cache->pendingAsyncCount(), 0u);

  // A target and selector from the table thread: the target is kept alive
  // by the cache from the frame that reads the request.
  auto* loader = new Loader;
  std::thread other([&] { cache->addImageAsync("images/photo.jpg", loader, callfuncO_selector(Loader::loaded)); });
  other.join();
  // Reference counts are not atomic, so the other thread queues the target without retaining it.
  // The test's own reference has to keep the loader alive until the next frame reads the request.
  EXPECT_EQ(loader->retainCount(), 1u);
  driver.frame();
  // The count goes from 1 to 2 when the game thread reads the request, and back to 1 after the
  // selector has been called.
  EXPECT_EQ(loader->retainCount(), 2u);
  driver.frame();
  ASSERT_EQ(loader->got.size(), 1u);
  EXPECT_EQ(static_cast<Texture2D*>(loader->got[0])->getPixelsWide(), 30);
  EXPECT_EQ(loader->retainCount(), 1u);
  loader->release();

  // Asked for again: the cached texture, still on a later frame.
  cache->addImageAsync("images/sheet.png", cb);
  driver.frames(2);
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[2].first, done[0].first);
}

TEST_F(SpriteTest, SpriteFramesFromAPlistSheet) {
  SpriteFrameCache* frames = SpriteFrameCache::sharedSpriteFrameCache();
  ASSERT_TRUE(frames->addSpriteFramesWithFile("images/sheet.plist"));
  EXPECT_EQ(frames->frameCount(), 2u);
  SpriteFrame* star = frames->spriteFrameByName("star.png");
  ASSERT_NE(star, nullptr);
  // The rectangle is the trimmed 16 x 12 area in the sheet, while the original size is 18 x 14. A
  // sprite made from the frame reports the original size as its content size, so trimming does not
  // change layout.
  EXPECT_EQ(star->getRect(), Rect(2, 4, 16, 12));
  EXPECT_TRUE(star->isRotated());
  EXPECT_EQ(star->getOffset(), Point(1, -1));
  EXPECT_EQ(star->getOriginalSize(), Size(18, 14));
  ASSERT_NE(star->getTexture(), nullptr);
  EXPECT_EQ(star->getTexture()->getPixelsWide(), 64);
  ASSERT_NE(frames->spriteFrameByName("coin & gem.png"), nullptr);
  EXPECT_EQ(frames->spriteFrameByName("nothing.png"), nullptr);
  EXPECT_FALSE(frames->addSpriteFramesWithFile("images/none.plist"));

  Sprite* s = Sprite::createWithSpriteFrameName("star.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(18, 14));
  EXPECT_TRUE(s->isFrameDisplayed(star));
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);

  // Drops the cache's references to the sheet's frames. The star pointer stays usable below
  // because the sprite holds the frame.
  frames->removeSpriteFramesFromFile("images/sheet.plist");
  EXPECT_EQ(frames->frameCount(), 0u);
  EXPECT_TRUE(s->isFrameDisplayed(star)) << "the sprite keeps its frame";
}

// A sprite made from a file shows a frame, as on the platform engine: another
// sprite takes its picture through it, an animation of such frames plays
// them, and the frame follows a later change of the sprite's rectangle.
TEST_F(SpriteTest, ASpriteMadeFromAFileHasItsDisplayFrame) {
  Sprite* button = Sprite::create("images/button.png");
  Sprite* photo = Sprite::create("images/photo.jpg");
  ASSERT_TRUE(button && photo);
  SpriteFrame* frame = button->displayFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTexture(), button->getTexture());
  EXPECT_EQ(frame->getRect(), Rect(0, 0, 40, 20));
  EXPECT_TRUE(button->isFrameDisplayed(frame));
  EXPECT_FALSE(photo->isFrameDisplayed(frame));

  // Taking over a frame replaces the texture as well as the rectangle, so the photo's 30 x 12 size
  // becomes 40 x 20.
  photo->setDisplayFrame(frame);
  EXPECT_EQ(photo->getTexture(), button->getTexture()) << "the picture switched";
  EXPECT_EQ(photo->getContentSize(), Size(40, 20));
  EXPECT_TRUE(photo->isFrameDisplayed(frame));

  button->setTextureRect(Rect(0, 0, 10, 10));
  ASSERT_NE(button->displayFrame(), nullptr);
  EXPECT_EQ(button->displayFrame()->getRect(), Rect(0, 0, 10, 10));
  // The button now shows a 10 x 10 part, so the frame taken earlier no longer matches it although
  // the texture is the same.
  EXPECT_FALSE(button->isFrameDisplayed(frame));
  EXPECT_EQ(Sprite::create()->displayFrame(), nullptr) << "no texture, no frame";

  // Two pictures in turn, and the first again when the animation ends.
  Sprite* shown = Sprite::create("images/photo.jpg");
  Sprite* first = Sprite::create("images/button.png");
  Sprite* second = Sprite::create("images/sheet.png");
  Animation* turns = Animation::create();
  turns->addFrame(first->displayFrame());
  turns->addFrame(second->displayFrame());
  // Two frames of 0.5 s make a one-second animation, so 0.1 falls in the first and 0.9 in the
  // second.
  turns->setDelayPerUnit(0.5f);
  turns->setRestoreOriginalFrame(true);
  Texture2D* before = shown->getTexture();
  Animate* play = Animate::create(turns);
  // The action is driven by hand, without the director, so the test picks the exact points and
  // calls stop itself.
  play->startWithTarget(shown);
  play->update(0.1f);
  EXPECT_EQ(shown->getTexture(), first->getTexture());
  play->update(0.9f);
  EXPECT_EQ(shown->getTexture(), second->getTexture());
  // Stopping puts back the photo shown before the start, because restoring the original frame was
  // switched on.
  play->stop();
  EXPECT_EQ(shown->getTexture(), before);
}

// An integer beyond the int range is held at the range's end, not wrapped:
// 2^32 + 2 once read as format 2 and loaded the sheet.
TEST_F(SpriteTest, SheetFormatBeyondTheIntRangeIsNotWrappedIntoAKnownOne) {
  SpriteFrameCache* frames = SpriteFrameCache::sharedSpriteFrameCache();
  // The file holds 4294967298, which cut to 32 bits would be 2, a supported format. Held at
  // 2147483647 it is unknown, so the sheet is refused and no frame is added. The parser logs
  // first, then the frame cache.
  EXPECT_FALSE(frames->addSpriteFramesWithFile("images/format-beyond-int.plist"));
  EXPECT_EQ(frames->frameCount(), 0u);
  EXPECT_EQ(log,
            (std::vector<std::string>{"plist: integer 4294967298 is beyond the int range; read as 2147483647",
                                      "sprite frames: images/format-beyond-int.plist: unsupported format 2147483647"}));

  PlistValue v;
  // Cut to 32 bits, -4294967295 would read as 1. The second number is the largest int and must
  // pass unchanged; the third does not fit 64 bits either.
  ASSERT_TRUE(
      parsePlist("<array><integer>-4294967295</integer><integer>2147483647</integer>"
                 "<integer>99999999999999999999</integer></array>",
                 &v));
  // Written as a subtraction because 2147483648 is not an int literal.
  EXPECT_EQ(v.array.at(0).asInt(), -2147483647 - 1);
  EXPECT_EQ(v.array.at(1).asInt(), 2147483647);
  EXPECT_EQ(v.array.at(2).asInt(), 2147483647);
}

TEST(PlistTest, MalformedDocumentsAreRejected) {
  // In order: an empty document, a key without a value, a value without a key, a string that is
  // not closed, and an unknown element. A rejection must also fill in the error text.
  const char* bad[] = {
      "",
      "<plist><dict><key>a</key></dict></plist>",
      "<plist><dict><string>x</string></dict></plist>",
      "<plist><dict><key>a</key><string>x</dict></plist>",
      "<plist><unknown/></plist>",
  };
  for (const char* doc : bad) {
    PlistValue v;
    std::string error;
    EXPECT_FALSE(parsePlist(doc, &v, &error)) << doc;
    EXPECT_FALSE(error.empty()) << doc;
  }
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<array>";
  PlistValue v;
  EXPECT_FALSE(parsePlist("<plist>" + deep, &v));
  ASSERT_TRUE(
      parsePlist("<plist><dict><key>n</key><real>2.5</real><key>b</key><true/>"
                 "<key>l</key><array><integer>3</integer></array></dict></plist>",
                 &v));
  EXPECT_FLOAT_EQ(v.get("n")->asFloat(), 2.5f);
  EXPECT_TRUE(v.get("b")->asBool());
  EXPECT_EQ(v.get("l")->array.at(0).asInt(), 3);
  float x, y, w, h;
  EXPECT_TRUE(parsePlistRect("{{1,2},{3,4}}", &x, &y, &w, &h));
  // The size has one number where two are needed, so the whole text is refused.
  EXPECT_FALSE(parsePlistRect("{{1,2},{3}}", &x, &y, &w, &h));
}

TEST_F(SpriteTest, DrawLogRecordsShaderAndTheUniformsTheDrawCallbackSets) {
  Scene* scene = Scene::create();
  driver.director()->runWithScene(scene);
  Sprite* plain = Sprite::create("images/button.png");
  Sprite* blurred = Sprite::create("images/sheet.png");
  Sprite* hidden = Sprite::create("images/sheet.png");
  auto* blur = ShaderCache::sharedShaderCache()->programForKey("ShaderBlur");
  ASSERT_NE(blur, nullptr);
  blurred->setShaderProgram(blur);
  // Runs while the sprite is being drawn, so the uniform lands in that sprite's log entry. The
  // sheet is 32 high, which gives the 1/32 expected below.
  blurred->setDrawCallback([blur](Sprite* s) {
    blur->setUniformLocationWith2f(blur->getUniformLocationForName("v_texInvSize"), 0, 1 / s->getContentSize().height);
  });
  hidden->setVisible(false);
  scene->addChild(plain, 1);
  scene->addChild(blurred, 2);
  scene->addChild(hidden, 3);
  driver.frame();
  const auto& e = DrawLog::shared()->entries();
  // Three sprites were added but the hidden one leaves no entry. The other two follow their z
  // order, 1 before 2, and the plain sprite must not pick up the blur program's uniform.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].node, plain);
  EXPECT_EQ(e[0].shader, kShaderPositionTextureColor);
  EXPECT_TRUE(e[0].uniforms.empty());
  EXPECT_EQ(e[1].node, blurred);
  EXPECT_EQ(e[1].shader, "ShaderBlur");
  ASSERT_NE(e[1].uniform("v_texInvSize"), nullptr);
  EXPECT_EQ(*e[1].uniform("v_texInvSize"), (std::vector<float>{0, 1.0f / 32}));
  EXPECT_EQ(e[1].target, 0);
  // Setting a uniform outside a draw changes the program only.
  blur->setUniformLocationWith1f(blur->getUniformLocationForName("v_texInvSize"), 3);
  EXPECT_EQ(DrawLog::shared()->entries().size(), 2u);
  // An unknown uniform name gives -1, as in OpenGL.
  EXPECT_EQ(blur->getUniformLocationForName("nope"), -1);
}

}  // namespace
}  // namespace engine
