// Test support of the toolkit's widgets: a fixture that runs a fresh engine
// over the game's resources (layouts and the pictures the build writes) with
// a running scene, menu images made as sprites and a small dictionary, and a
// probe handler that stands for the screen behind the widgets. Game thread
// only; include from tests only.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DictionaryText.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "testing/TestDriver.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

// A targeted handler that claims every touch at its priority and counts them.
struct TouchProbe : engine::TouchDelegate {
  bool ccTouchBegan(engine::Touch*, engine::Event*) override {
    ++began;
    return true;
  }
  int began = 0;
};

class WidgetTest : public ::testing::Test {
protected:
  // Priority of the probe: behind every widget, as a screen's own handlers.
  static constexpr int kScreenPriority = 0;

  WidgetTest() : driver(Options()) {
    // The pictures of the image manifest, written by the build.
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::Sprite::installMenuImageFactory();
    engine::LabelTTF::installMenuLabelFactory();
    setDictionaryLookup([](int id) {
      static const std::map<int, std::string> texts = {
          {4009, "Waiting"}, {8003, "Notice"}, {7161, "Do not ask again"}, {77, "From the dictionary"}};
      auto it = texts.find(id);
      return it == texts.end() ? std::string() : it->second;
    });
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    dispatcher()->addTargetedDelegate(&screen, kScreenPriority, true);
  }
  ~WidgetTest() override {
    dispatcher()->removeDelegate(&screen);
    setDictionaryLookup(nullptr);
  }

  static engine::TestDriver::Options Options() {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    return o;
  }
  static engine::TouchDispatcher* dispatcher() { return engine::Director::sharedDirector()->getTouchDispatcher(); }
  // Whether a tap at `p` got through to the screen behind.
  bool reachesScreen(const engine::Point& p) {
    const int before = screen.began;
    driver.tap(p);
    return screen.began > before;
  }

  engine::TestDriver driver;
  engine::Scene* scene = nullptr;
  TouchProbe screen;
};
