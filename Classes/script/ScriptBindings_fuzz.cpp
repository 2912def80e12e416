// Fuzzes script text evaluated with the game's bindings registered: any
// bytes, run as the loading scene runs main.chai (from the state right
// after the registrations) in a running scene with the script engine
// installed, then a few frames so that the actions, timers and handlers it
// set up run too. Must end without a fault, a leak or an exception reaching
// the caller. The interpreter's budget bounds each evaluation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ChaiScriptEngine.h"
#include "Script.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "script/ScriptEngine.h"
#include "testing/TestDriver.h"

namespace {

struct FuzzHost {
  FuzzHost() : script([](const std::string&) { return std::string(); }) {
    chai::Budget budget;
    budget.steps = 200000;
    budget.memory = size_t(4) << 20;
    script.Interpreter().set_budget(budget);
    engine::ScriptEngineManager::sharedManager()->setScriptEngine(new ChaiScriptEngine(script));
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    script.AddParameter("scene", scene);
    script.PushState();
  }
  ~FuzzHost() { engine::ScriptEngineManager::sharedManager()->removeScriptEngine(); }

  engine::TestDriver driver;
  Script script;
  engine::Scene* scene = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHost* host = new FuzzHost;
  host->script.PopState();
  host->script.PushState();
  host->script.Run(std::string(reinterpret_cast<const char*>(data), size));
  for (int i = 0; i < 3; ++i) host->driver.frame(0.1f);
  host->scene->removeAllChildren();
  host->driver.frame();
  return 0;
}
