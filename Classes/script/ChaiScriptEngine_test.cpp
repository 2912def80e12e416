/*
 * Exercises the adapter against a working Script instead of a mock. Handlers written in script
 * append marks to a global string named `events`, and the tests compare that string to see which
 * handlers ran, in what order and with which values. Script errors are looked for in the log,
 * since the adapter's calls return 0 even then. A second fixture adds layout files written to a
 * scratch directory, whose attributes attach the handlers.
 */
#include "ChaiScriptEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ConfigurableNode.h"
#include "Script.h"
#include "ScriptTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "base/FileUtils.h"
#include "script/ScriptEngine.h"
#include "testkit/TestAssets.h"

using namespace engine;

namespace {

class ChaiScriptEngineTest : public ScriptTest {
protected:
  ChaiScriptEngineTest() {
    scene = runEmptyScene();
    adapter = new ChaiScriptEngine(*script);
    ScriptEngineManager::sharedManager()->setScriptEngine(adapter);
    // Must run before any handler does, because the handlers append to this variable.
    script->Run("global events = \"\"");
    script->AddParameter("scene", scene);
  }
  // Runs before the base fixture's destructor, so the adapter leaves the engine while the Script
  // it refers to still exists.
  ~ChaiScriptEngineTest() override { ScriptEngineManager::sharedManager()->removeScriptEngine(); }

  std::string events() { return script->Interpreter().eval_as<std::string>("events"); }

  Scene* scene = nullptr;
  ChaiScriptEngine* adapter = nullptr;  // owned by the manager
};

TEST_F(ChaiScriptEngineTest, ReportsTypeTwoAndRefusesTheUnusedMembers) {
  EXPECT_EQ(adapter->getScriptType(), kScriptTypeJavascript);
  EXPECT_EQ(static_cast<int>(adapter->getScriptType()), 2);
  const std::string text = "The method or operation is not implemented.";
  try {
    // Null will do here, as the argument is never looked at.
    adapter->removeScriptObjectByCCObject(nullptr);
    ADD_FAILURE();
  } catch (const std::string& s) {
    EXPECT_EQ(s, text);
  }
  EXPECT_THROW(adapter->executeNotificationEvent(nullptr, "x"), std::string);
  EXPECT_THROW(adapter->executeCallFuncActionEvent(nullptr), std::string);
  EXPECT_EQ(adapter->executeSchedule(2, 0.1f), 0);
  EXPECT_EQ(adapter->executeEvent(2, "x"), 0);
  EXPECT_FALSE(adapter->handleAssert("x"));
}

TEST_F(ChaiScriptEngineTest, RunsTextsAndGlobalFunctions) {
  EXPECT_EQ(adapter->executeString("def greet() { events = events + \"hi\" }"), 0);
  EXPECT_EQ(adapter->executeGlobalFunction("greet"), 0);
  EXPECT_EQ(adapter->executeGlobalFunction("greet"), 0);
  EXPECT_EQ(events(), "hihi");
  // An unknown function still returns 0; only the log tells that it failed.
  EXPECT_EQ(adapter->executeGlobalFunction("noSuchFunction"), 0);
  EXPECT_TRUE(logged("noSuchFunction"));
}

// The file name goes to the loader as it is; a quote in it cannot end the
// text and add script of its own.
TEST_F(ChaiScriptEngineTest, ScriptFileNamesCannotInjectScript) {
  // Placed between use(" and "), this name would read as three statements, the middle one adding
  // "injected" to `events`.
  const std::string name = "a\"); events = events + \"injected\"; use(\"b";
  files[name] = "events = events + \"ran\"";
  EXPECT_EQ(adapter->executeScriptFile(name.c_str()), 0);
  EXPECT_EQ(adapter->executeScriptFile(name.c_str()), 0);
  EXPECT_EQ(events(), "ran") << "run once, through use";
  // An ASSERT, so that loaded[0] is not read from an empty list.
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], name);
}

TEST_F(ChaiScriptEngineTest, NodeEventsReachTheirHandler) {
  // Three cases: node 5 has a stored handler, node 6 has none and so keeps id 0, and node 7
  // carries an id that no node handler is stored under. Only node 5 may leave marks.
  script->Run(
      "def onNode(node, event) { events = events + to_string(node.getTag()) + \":\" + to_string(event) + \" \" }\n"
      "global handled = Node.create(); handled.setTag(5); handled.registerScriptHandler(NodeHandle(onNode))\n"
      "global unhandled = Node.create(); unhandled.setTag(6)\n"
      "global unknownId = Node.create(); unknownId.setTag(7); unknownId.registerScriptHandler(1)");
  // Counted after the registration, so the later comparison shows that looking up node 7's unknown
  // id adds no entry to the registry.
  const size_t handles = script->HandleCount();
  script->AddParameter("parent", scene);
  script->Run("parent.addChild(handled); parent.addChild(unhandled); parent.addChild(unknownId)");
  script->Run("handled.removeFromParent(); unhandled.removeFromParent(); unknownId.removeFromParent()");
  // Joining the running scene gives codes 0 and 2, and removal gives 3, 1 and 4.
  EXPECT_EQ(events(), "5:0 5:2 5:3 5:1 5:4 ") << (log.empty() ? "" : log.back());
  EXPECT_EQ(script->HandleCount(), handles);
}

TEST_F(ChaiScriptEngineTest, MenuItemTapsReachTheirHandler) {
  Menu* menu = Menu::create();
  // With the menu at the origin, the item's position is also the screen point to tap.
  menu->setPosition(PointZero);
  MenuItem* item = MenuItem::create();
  item->setContentSize(Size(100, 40));
  item->setPosition(Point(200, 200));
  item->setTag(3);
  item->registerScriptTapHandler(
      script->AddMenuItemEventHandle("fun(item) { events = events + \"tap\" + to_string(item.getTag()) }"));
  menu->addChild(item);
  scene->addChild(menu);
  driver.frame();
  driver.tap(Point(200, 200));
  EXPECT_EQ(events(), "tap3");
  // A failing handler is logged, and the frame loop goes on.
  item->registerScriptTapHandler(script->AddMenuItemEventHandle("fun(item) { throw(\"tap failed\") }"));
  driver.tap(Point(200, 200));
  driver.frame();
  EXPECT_TRUE(logged("tap failed"));
}

TEST_F(ChaiScriptEngineTest, LayerTouchesReachTheirHandlerAndAreDeclined) {
  Layer* layer = Layer::create();
  const int id = script->AddTouchEventHandle(
      "fun(layer, event, x, y) { events = events + to_string(event) + \"@\" + to_string(x) + \",\" + to_string(y) + \" "
      "\" }");
  // The false selects single touches, which arrive through executeLayerTouchEvent; the plural
  // callback delivers nothing to the script.
  layer->registerScriptTouchHandler(id, false, 0, true);
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  driver.frame();
  driver.tap(Point(120, 80));
  // Began is answered 0, so the layer does not claim the touch.
  EXPECT_EQ(events(), "0@120,80 ");
  Touch* touch = Touch::create(1, Point(3, 4));
  // Called directly because a layer that declines the began event gets no further events for that
  // touch, so codes 1 to 3 would not arrive through the driver.
  for (int code = 0; code < 4; ++code) EXPECT_EQ(adapter->executeLayerTouchEvent(layer, code, touch), 0);
  EXPECT_EQ(events(), "0@120,80 0@3,4 1@3,4 2@3,4 3@3,4 ");
  // Without an entry the adapter returns before any delivery, so `events` must stay as it was.
  layer->unregisterScriptTouchHandler();
  EXPECT_EQ(adapter->executeLayerTouchEvent(layer, 0, touch), 0);
  EXPECT_EQ(events(), "0@120,80 0@3,4 1@3,4 2@3,4 3@3,4 ");
}

}  // namespace

namespace {

// Layout files attach handlers by text; a screen built from one delivers
// its taps and life-cycle events to the script.
class LayoutHandlesTest : public ChaiScriptEngineTest {
protected:
  LayoutHandlesTest() : dir(makeScratchDir()) {
    FileUtils::sharedFileUtils()->addSearchPath(dir);
    InstallLayoutScriptHooks(*script);
  }
  // The hooks were installed with this fixture's Script, so they are cleared before the base
  // fixture goes.
  ~LayoutHandlesTest() override {
    ClearLayoutScriptHooks();
    removeScratchDir(dir);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // script loads it. `dir` and `name` are joined as they are, so `dir` has to end with a
  // separator.
  void write(const std::string& name, const std::string& xml) { std::ofstream(dir + name, std::ios::binary) << xml; }

  std::string dir;
};

TEST_F(LayoutHandlesTest, TapHandleFiresOnAnInjectedTap) {
  // The item carries both forms of handler text: tap_handle names a script function, while
  // script_handle holds an inline one for life-cycle events.
  write("tap.xml",
        "<Node name='root' size='480,320'/>\n"
        "<Menu name='menu'>\n"
        "  <MenuItemImage name='ok' image='missing.png' size='80,40' tap_handle='onOk' script_handle='fun(n, e) { "
        "events = events + \"node\" + to_string(e) + \" \" }'/>\n"
        "</Menu>\n");
  // onOk is defined before the layout is loaded, so the name already exists when the file refers
  // to it.
  script->Run(
      "def onOk(item) { events = events + \"tap \" }\n"
      "global ui = ConfigurableNode.create(Size(480, 320), \"tap.xml\")\n"
      "scene.addChild(ui)");
  // The streamed log.back() is evaluated only when the check fails, and then the log has at least
  // one line.
  ASSERT_FALSE(logged("script error")) << log.back();
  driver.frame();
  auto* ui = script->Interpreter().convert<ConfigurableNode*>(script->Interpreter().get_global("ui"));
  ASSERT_NE(ui, nullptr);
  Node* ok = ui->getByName("ok");
  ASSERT_NE(ok->getScriptHandler(), 0);
  const Size s = ok->getContentSize();
  // The middle of the item is converted from its own space to the world, so the tap hits it
  // wherever the layout has placed it.
  driver.tap(ok->convertToWorldSpace(Point(s.width / 2, s.height / 2)));
  // The two node events come from adding the layout to the running scene, hence before the tap.
  EXPECT_EQ(events(), "node0 node2 tap ");
}

TEST_F(LayoutHandlesTest, MissingControlNamesAreContained) {
  write("empty.xml", "<Node name='root' size='10,10'/>\n");
  // No control is named "gold", so the chained call fails inside the script. Run must still return
  // normally, leaving a log line that mentions the name.
  script->Run(
      "var ui = ConfigurableNode.create(Size(10, 10), \"empty.xml\"); ui.getByName(\"gold\").setVisible(false)");
  EXPECT_TRUE(logged("gold"));
}

}  // namespace
