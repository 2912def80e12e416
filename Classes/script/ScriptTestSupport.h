// Fixture of the script host's tests: a fresh headless engine, a Script of
// its own whose loader serves the texts in `files` (a name it lacks reads
// as an empty file, like LoadFile's missing file), and the engine log
// captured into `log`. Game thread only; include from tests only.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"

class ScriptTest : public ::testing::Test {
protected:
  ScriptTest() {
    script = std::make_unique<Script>([this](const std::string& name) {
      loaded.push_back(name);
      auto it = files.find(name);
      return it != files.end() ? it->second : std::string();
    });
  }
  ~ScriptTest() override { script.reset(); }

  // Runs a new empty scene and steps one frame so that it is running.
  engine::Scene* runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    return scene;
  }
  // The value of an integer expression, or `fallback` when it has none.
  int evalInt(const std::string& text, int fallback = -999) {
    int v = fallback;
    script->Run(text, v);
    return v;
  }
  bool logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  engine::TestDriver driver;
  std::vector<std::string> log;
  engine::LogCapture capture{log};
  std::map<std::string, std::string> files;
  std::vector<std::string> loaded;
  std::unique_ptr<Script> script;
};
