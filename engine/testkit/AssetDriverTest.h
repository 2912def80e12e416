// Base fixture of the tests that load the fixture files: owns a test driver
// rooted at testAssetsDir() for the test's lifetime. A derived fixture's
// destructor body runs before the driver goes. Game thread only; include from
// tests only (it needs GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include "director/Director.h"
#include "node/Scene.h"
#include "testkit/TestAssets.h"
#include "testing/TestDriver.h"

namespace engine {

class AssetDriverTest : public ::testing::Test {
protected:
  // Runs a new empty scene and steps one frame so that it is running.
  Scene* runEmptyScene() {
    Scene* scene = Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    return scene;
  }

  TestDriver driver{assetDriverOptions()};
};

}  // namespace engine
