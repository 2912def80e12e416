// What one test leaves in process-wide state must not reach the next one,
// and nodes that outlive a driver must act on the live director.
#include "testing/TestDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "actions/ActionIntervals.h"
#include "base/FileUtils.h"
#include "base/Random.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "platform/Application.h"
#include "render/DrawLog.h"
#include "scheduler/Scheduler.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace engine {
namespace {

// The trailing '/' stops a sibling such as /work/app2 from matching /work/app. On failure the
// string is empty, and the prefix check that uses it then fails instead of passing unnoticed.
std::string workingDirectory() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) + "/" : std::string();
}

TEST(TestDriverTest, WhatATestLeavesBehindIsGoneWhenTheNextDriverStarts) {
  std::string firstWritable;
  long firstDraw = 0;
  {
    TestDriver first;
    firstWritable = first.writablePath();
    ASSERT_FALSE(firstWritable.empty());
    EXPECT_TRUE(std::filesystem::is_directory(firstWritable));
    // rfind with position 0 can match only at the start, so a result of 0 means the path begins
    // with the working directory.
    EXPECT_NE(firstWritable.rfind(workingDirectory(), 0), 0u) << "the writable path is inside the checkout";
    EXPECT_EQ(FileUtils::sharedFileUtils()->getWritablePath(), firstWritable);
    UserDefault::sharedUserDefault()->setStringForKey("left", "behind");
    // Checked without an explicit flush, so the set call itself has to put the file on disk.
    EXPECT_TRUE(std::filesystem::exists(firstWritable + "UserDefault.txt"));

    // The first number drawn after seeding; the second driver must draw the same one, which shows
    // the generator was seeded again.
    firstDraw = random48();
    showMessageBox("left", "behind");
    MenuItem::setSoundFunction([](int) {});
    // This factory and the label one return null, so either of them surviving the reset would hand
    // the second driver's items null instead of a node.
    MenuItemImage::setImageFactory([](const std::string&) -> Node* { return nullptr; });
    MenuItemFont::setLabelFactory([](const std::string&, const std::string&, float) -> Node* { return nullptr; });
    MenuItemFont::setFontSize(10);
    DrawLog::shared()->setEnabled(false);
    DrawLog::shared()->setCapacity(4);
    FileUtils::sharedFileUtils()->addSearchPath("extra/");
    // A missing image gives a placeholder texture, so the test needs no such file to fill the
    // cache.
    TextureCache::sharedTextureCache()->addImage("left.png");
    EXPECT_EQ(TextureCache::sharedTextureCache()->textureCount(), 1u);
  }
  EXPECT_FALSE(std::filesystem::exists(firstWritable)) << "the scratch folder outlived its driver";

  TestDriver second;
  EXPECT_NE(second.writablePath(), firstWritable);
  EXPECT_EQ(UserDefault::sharedUserDefault()->getStringForKey("left"), "");
  EXPECT_EQ(random48(), firstDraw);
  EXPECT_TRUE(shownMessageBoxes().empty());
  EXPECT_EQ(TextureCache::sharedTextureCache()->textureCount(), 0u);
  EXPECT_FALSE(MenuItem::getSoundFunction());
  EXPECT_NE(MenuItemImage::create("a.png", "b.png"), nullptr);
  MenuItemFont* font = MenuItemFont::create("Start");
  ASSERT_NE(font, nullptr);
  // The unchecked cast relies on the built-in label factory being back in force; 32 shows that the
  // size of 10 set earlier is gone.
  EXPECT_EQ(static_cast<LabelTTF*>(font->getLabel())->getFontSize(), 32);
  EXPECT_TRUE(DrawLog::shared()->isEnabled());
  EXPECT_EQ(DrawLog::shared()->capacity(), 20000u);
  EXPECT_TRUE(FileUtils::sharedFileUtils()->getSearchPaths().empty());
}

TEST(TestDriverTest, ANamedWritablePathIsUsedAndKept) {
  // The process id keeps test runs at the same time out of each other's folder.
  std::string dir =
      std::filesystem::temp_directory_path().string() + "/engine-driver-named-" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  {
    TestDriver::Options o;
    o.writablePath = dir;
    TestDriver driver(o);
    EXPECT_EQ(driver.writablePath(), dir);
  }
  // The driver must leave a folder it did not make, so the test removes it itself.
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(dir);
}

// Sums the deltas, so one value shows both that updates arrive and how much time they carry.
struct Ticking : Node {
  void update(float dt) override { total += dt; }
  float total = 0;
};

TEST(TestDriverTest, ANodeMadeBeforeAResetActsOnTheLiveDirector) {
  Ticking* survivor = nullptr;
  {
    TestDriver first;
    survivor = new Ticking;  // held by the test across drivers
    // No frame runs in this block, so the action is still unfinished when the driver goes.
    survivor->runAction(MoveBy::create(10, Point(100, 0)));
    EXPECT_EQ(survivor->numberOfRunningActions(), 1u);
  }
  TestDriver second;
  // The dead director's action went with it; the node now uses the live one.
  EXPECT_EQ(survivor->getScheduler(), second.scheduler());
  EXPECT_EQ(survivor->getActionManager(), second.director()->getActionManager());
  EXPECT_EQ(survivor->numberOfRunningActions(), 0u);

  Scene* scene = Scene::create();
  second.director()->runWithScene(scene);
  // The scene starts running during this frame, so the node is added to a scene that is already
  // live.
  second.frame();
  scene->addChild(survivor);
  survivor->runAction(MoveBy::create(1, Point(100, 0)));
  survivor->scheduleUpdate();
  // Two halves are exact in binary and fill the action's one second: the move ends at 100 and the
  // deltas sum to 1.
  second.frames(2, 0.5f);
  EXPECT_FLOAT_EQ(survivor->getPositionX(), 100);
  EXPECT_FLOAT_EQ(survivor->total, 1);
  survivor->removeFromParent();
  // Gives up the creation reference the test has held since the first driver.
  survivor->release();
}

}  // namespace
}  // namespace engine
