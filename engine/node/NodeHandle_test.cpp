/*
 * Follows a layer handle through creation, entering, leaving and freeing, against a scene already
 * running under the test driver. Extra retains keep a layer alive after it leaves, which separates
 * get() (running) from alive() (living). The last test checks that a callback wrapped by ifInScene
 * goes quiet with its node.
 */
#include "node/NodeHandle.h"

#include <gtest/gtest.h>

#include "director/Director.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

class NodeHandles : public ::testing::Test {
protected:
  NodeHandles() {
    scene = Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(NodeHandles, GivesTheNodeOnlyWhileItLivesInTheRunningScene) {
  Layer* layer = Layer::create();
  NodeHandle<Layer> handle(layer);
  EXPECT_EQ(handle.get(), nullptr) << "not yet in the scene";
  EXPECT_EQ(handle.alive(), layer);

  scene->addChild(layer);
  EXPECT_EQ(handle.get(), layer);
  EXPECT_TRUE(handle);

  layer->retain();  // something else still holds it after it leaves
  layer->removeFromParent();
  EXPECT_EQ(handle.get(), nullptr) << "left the scene";
  EXPECT_EQ(handle.alive(), layer);
  layer->release();
  // The release above returns only the test's own hold. The one left from create() is pending
  // until the pool drains in this frame.
  driver.frame();
  EXPECT_EQ(handle.alive(), nullptr) << "freed";
  EXPECT_FALSE(handle);

  NodeHandle<Layer> empty;
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(NodeHandle<Layer>(nullptr).alive(), nullptr);
}

TEST_F(NodeHandles, AReplacedSceneTakesItsNodesOutOfReach) {
  Layer* layer = Layer::create();
  scene->addChild(layer);
  layer->retain();
  NodeHandle<Layer> handle(layer);
  // The retain above outlasts the old scene, so get() turns null because the layer exited, not
  // because it was freed.
  driver.director()->replaceScene(Scene::create());
  driver.frame();
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(handle.alive(), layer);
  layer->release();
}

TEST_F(NodeHandles, AGuardedCallbackRunsOnlyWhileTheNodeIsInTheScene) {
  Layer* layer = Layer::create();
  scene->addChild(layer);
  int calls = 0;
  int seen = 0;
  auto callback = ifInScene(layer, [&](Layer* self, int value) {
    EXPECT_EQ(self, layer);
    ++calls;
    seen = value;
  });
  callback(7);
  layer->removeFromParent();
  driver.frame();  // freed: the callback must not reach it
  callback(8);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 7);
}

}  // namespace
}  // namespace engine
