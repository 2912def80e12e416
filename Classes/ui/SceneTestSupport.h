// Test support of the screens' tests: an engine test driver over the game's
// package (layouts, tables, fonts) with the pictures the build writes on the
// search path and an empty scene running after one frame, and a probe handler
// that stands for the screen behind what a test shows. A fixture derives
// from RunningScene ahead of its own members, so the driver is made first and
// torn down last. Game thread only; header-only; tests only.
#pragma once

#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "touch/TouchDispatcher.h"

namespace coretest {

class RunningScene {
public:
  RunningScene() : driver(Options()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  RunningScene(const RunningScene&) = delete;
  RunningScene& operator=(const RunningScene&) = delete;

  static engine::TestDriver::Options Options() {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    return o;
  }

  engine::TestDriver driver;
  engine::Scene* scene = nullptr;  // owned by the director
};

// A targeted handler that claims every touch at its priority and counts them.
struct ScreenProbe : engine::TouchDelegate {
  bool ccTouchBegan(engine::Touch*, engine::Event*) override {
    ++began;
    return true;
  }
  int began = 0;
};

}  // namespace coretest
