#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// Records every delivery; counts its own destruction.
class Recorder : public ScriptEngineProtocol {
public:
  Recorder(ScriptType type, std::vector<std::string>* log, int* deleted) : m_type(type), m_log(log), m_deleted(deleted) {}
  ~Recorder() override { ++*m_deleted; }
  ScriptType getScriptType() override { return m_type; }
  void removeScriptObjectByCCObject(Object* o) override { add("removed " + std::to_string(o->getID())); }
  int executeString(const char*) override { return 0; }
  int executeScriptFile(const char*) override { return 0; }
  int executeGlobalFunction(const char*) override { return 0; }
  int executeNodeEvent(Node* n, int action) override {
    add("node " + std::to_string(n->getTag()) + " " + std::to_string(action));
    return 0;
  }
  int executeMenuItemEvent(MenuItem* item) override {
    add("tap " + std::to_string(item->getScriptTapHandler()));
    return 0;
  }
  int executeNotificationEvent(NotificationCenter*, const char*) override { return 0; }
  int executeCallFuncActionEvent(CallFunc*, Object*) override { return 0; }
  int executeSchedule(int, float, Node*) override { return 0; }
  int executeLayerTouchesEvent(Layer*, int, const TouchSet&) override { return 0; }
  int executeLayerTouchEvent(Layer* l, int type, Touch* t) override {
    add("touch " + std::to_string(l->getTag()) + " " + std::to_string(type) + " " +
        std::to_string(static_cast<int>(t->getLocation().x)));
    return 0;
  }
  int executeLayerKeypadEvent(Layer*, int) override { return 0; }
  int executeAccelerometerEvent(Layer*, Acceleration*) override { return 0; }
  int executeEvent(int, const char*, Object*, const char*) override { return 0; }
  bool handleAssert(const char*) override { return false; }

private:
  void add(const std::string& s) { m_log->push_back(s); }
  ScriptType m_type;
  std::vector<std::string>* m_log;
  int* m_deleted;
};

class ScriptEngineTest : public ::testing::Test {
protected:
  ScriptEngineTest() {
    ScriptEngineManager::purgeSharedManager();
    scene = Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  ~ScriptEngineTest() override { ScriptEngineManager::purgeSharedManager(); }
  TestDriver driver;
  Scene* scene = nullptr;
  std::vector<std::string> log;
  int deleted = 0;
};

TEST_F(ScriptEngineTest, OnlyNodesCreatedAfterInstallationForwardTheirEvents) {
  Node* early = Node::create();
  early->setTag(1);
  early->registerScriptHandler(7);
  ScriptEngineManager* m = ScriptEngineManager::sharedManager();
  m->setScriptEngine(new Recorder(kScriptTypeJavascript, &log, &deleted));
  Node* late = Node::create();
  late->setTag(2);
  late->registerScriptHandler(8);
  Node* silent = Node::create();  // no handler
  silent->setTag(3);
  EXPECT_EQ(m->scriptTypeOf(early), kScriptTypeNone);
  EXPECT_EQ(m->scriptTypeOf(late), kScriptTypeJavascript);

  scene->addChild(early);
  scene->addChild(late);
  scene->addChild(silent);
  late->removeFromParentAndCleanup(true);
  EXPECT_EQ(log, (std::vector<std::string>{"node 2 0", "node 2 2", "node 2 3", "node 2 1", "node 2 4"}));

  // Replacing the engine deletes the old one; the node keeps its type.
  log.clear();
  m->setScriptEngine(new Recorder(kScriptTypeJavascript, &log, &deleted));
  EXPECT_EQ(deleted, 1);
  scene->addChild(late);
  EXPECT_EQ(log, (std::vector<std::string>{"node 2 0", "node 2 2"}));
  m->removeScriptEngine();
  EXPECT_EQ(deleted, 2);
  Node* orphan = Node::create();
  EXPECT_EQ(m->scriptTypeOf(orphan), kScriptTypeNone);
  EXPECT_EQ(m->scriptTypeOf(late), kScriptTypeJavascript);
}

TEST_F(ScriptEngineTest, MenuTapsAndDestructionReachTheEngine) {
  MenuItem* before = MenuItem::create();
  before->registerScriptTapHandler(3);
  ScriptEngineManager* m = ScriptEngineManager::sharedManager();
  m->setScriptEngine(new Recorder(kScriptTypeJavascript, &log, &deleted));
  MenuItem* item = MenuItem::create();
  item->registerScriptTapHandler(5);
  before->activate();
  item->activate();
  item->unregisterScriptTapHandler();
  item->activate();
  EXPECT_EQ(log, (std::vector<std::string>{"tap 5"}));

  // Destruction is routed only for script type 3.
  log.clear();
  m->objectDestroyed(item);
  EXPECT_TRUE(log.empty());
  m->setScriptEngine(new Recorder(kScriptTypeDestructionNotified, &log, &deleted));
  Node* tracked = Node::create();
  m->objectDestroyed(item);
  m->objectDestroyed(tracked);
  EXPECT_EQ(log, (std::vector<std::string>{"removed " + std::to_string(tracked->getID())}));
}

}  // namespace
}  // namespace engine
