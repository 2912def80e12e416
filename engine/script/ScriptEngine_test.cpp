#include "script/ScriptEngine.h"

#include <climits>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineAll.h"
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
  Recorder(ScriptType type, std::vector<std::string>* log, int* deleted)
      : m_type(type), m_log(log), m_deleted(deleted) {}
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
    return touchResult;
  }
  int touchResult = 0;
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

  // Destruction is routed only for objects of script type 3.
  log.clear();
  delete new Node;
  EXPECT_TRUE(log.empty());
  m->setScriptEngine(new Recorder(kScriptTypeDestructionNotified, &log, &deleted));
  Node* tracked = new Node;
  unsigned int id = tracked->getID();
  delete tracked;
  m->objectDestroyed(item);  // made under type 2
  EXPECT_EQ(log, (std::vector<std::string>{"removed " + std::to_string(id)}));
}

TEST_F(ScriptEngineTest, LayerScriptTouchHandlerRegistersByItsEntryAndAsksTheEngine) {
  auto* engine = new Recorder(kScriptTypeJavascript, &log, &deleted);
  ScriptEngineManager::sharedManager()->setScriptEngine(engine);
  Layer* layer = Layer::create();
  layer->setTag(9);
  layer->setTouchEnabled(true);
  layer->setTouchMode(kTouchesOneByOne);
  layer->registerScriptTouchHandler(6, false, INT_MIN, false);
  ASSERT_NE(layer->getScriptTouchHandlerEntry(), nullptr);
  EXPECT_EQ(layer->getScriptTouchHandlerEntry()->handler, 6);
  scene->addChild(layer);
  auto* d = driver.director()->getTouchDispatcher();
  EXPECT_EQ(d->priorityOf(layer), INT_MIN);
  EXPECT_TRUE(d->isTargeted(layer));

  // The engine answers 0: the layer declines and hears nothing more.
  driver.tap(Point(30, 40));
  EXPECT_EQ(log, (std::vector<std::string>{"touch 9 0 30"}));
  log.clear();
  engine->touchResult = 1;
  int id = driver.touchBegin(Point(31, 40));
  driver.touchMove(id, Point(35, 40));
  driver.touchEnd(id);
  EXPECT_EQ(log, (std::vector<std::string>{"touch 9 0 31", "touch 9 1 35", "touch 9 2 35"}));

  log.clear();
  layer->unregisterScriptTouchHandler();
  EXPECT_EQ(layer->getScriptTouchHandlerEntry(), nullptr);
  EXPECT_EQ(d->priorityOf(layer), 0);
  driver.tap(Point(30, 40));
  EXPECT_TRUE(log.empty());

  // Multi-touch entries register the layer as a standard handler.
  layer->registerScriptTouchHandler(6, true, 5, false);
  EXPECT_FALSE(d->isTargeted(layer));
  EXPECT_TRUE(d->isRegistered(layer));
}

}  // namespace
}  // namespace engine
