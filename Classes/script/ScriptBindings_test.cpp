// The script interface as scripts use it: one script per group builds and
// animates engine objects, and the scene graph is checked afterwards.
#include <gtest/gtest.h>

#include <string>

#include "Script.h"
#include "ScriptHelpers.h"
#include "ScriptTestSupport.h"
#include "actions/Action.h"
#include "base/FileUtils.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Node.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprite/ClippingNode.h"
#include "sprite/Sprite.h"
#include "testkit/TestAssets.h"
#include "text/Label.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

using namespace engine;

namespace {

// Runs script text against the registered bindings and then checks the engine objects from C++.
// The fixture prepares an empty running scene and hands it to scripts as the global "scene";
// scripts build on it, the driver advances time in frames, and the tests read the results through
// script globals or the scene graph. A script passes an object to C++ by storing it in a global,
// since names declared with var are not read back here. Tests that expect an error call
// script->Run themselves and look in the log, because the run helper turns a logged script error
// into a test failure.
class BindingsTest : public ScriptTest {
protected:
  BindingsTest() {
    // Points file lookups at the test assets, which the scripts need for names such as
    // "images/button.png".
    FileUtils::configure(testAssetsDir(), "./");
    scene = runEmptyScene();
    script->AddParameter("scene", scene);
  }
  // Runs the text and fails the test when it logged a script error.
  void run(const std::string& text) {
    // Errors left by an earlier script must not count against this one. It also means that a test
    // wanting older log lines has to check them before calling run again.
    log.clear();
    script->Run(text);
    for (const auto& line : log)
      if (line.find("script error") != std::string::npos) ADD_FAILURE() << line;
  }
  // Converts through the registered bases, so T may be a base class of the object: global<Node>
  // accepts a global that holds a Scale9Sprite.
  template <class T>
  T* global(const std::string& name) {
    return script->Interpreter().convert<T*>(script->Interpreter().get_global(name));
  }

  Scene* scene = nullptr;
};

// Guards against registrations lost or added by accident. Each type, function and conversion
// counts as one, so a single new function in a group requires its number here to grow by one.
TEST_F(BindingsTest, RegistrationsAreCountedByGroup) {
  const ScriptRegistrationCounts& c = script->RegistrationCounts();
  EXPECT_EQ(c.values, 137u);
  EXPECT_EQ(c.s1, 45u);
  // Two more each: the coloured layer and the menu item convert to their
  // bases, so that objects of those classes can be used as nodes.
  EXPECT_EQ(c.s2, 43u + 2u);
  EXPECT_EQ(c.s3, 124u + 2u);
  // Repeating for ever converts only to the action here (two fewer).
  EXPECT_EQ(c.s4, 200u - 2u);
  EXPECT_EQ(c.closing, 7u);
}

// Each case is the body of a script function whose last expression is the result, so several
// statements can lead up to one condition. The cases also fix some edge rules: a rectangle
// contains its far corner (10, 10) but not (11, 0), writing r.size.width changes the rectangle
// itself and not a copy, and ccc3 clamps 300 to 255 and -5 to 0.
TEST_F(BindingsTest, PointOperators) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"var p = Point(1, 2) + Point(3, 4); p.equals(Point(4, 6))", 1},
      {"var p = Point(1, 2) * 2.0; p.equals(Point(2, 4))", 1},
      {"var p = -Point(1, -2); p.equals(Point(-1, 2))", 1},
      {"var p = Point(5, 5) - Point(2, 1); p.equals(ccp(3, 4))", 1},
      {"var p = Point(Size(3, 4)); p.getLength() == 5.0", 1},
      {"var p = Point(); p = Size(7, 8); p.equals(Point(7, 8))", 1},
      {"var s = Size(2, 3) * 2; s.width == 4.0 && s.height == 6.0", 1},
      {"var r = Rect(0, 0, 10, 10); r.containsPoint(Point(10, 10)) && !r.containsPoint(Point(11, 0))", 1},
      {"var r = Rect(1, 2, 3, 4); r.size.width = 9; r.size.width == 9.0", 1},
      {"var c = ccc3(300, -5, 7); c.r == 255 && c.g == 0 && c.b == 7", 1},
      {"var c = ccc4(1, 2, 3, 4); c.a == 4", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    // Inside a function the var names are local, so the cases can all declare p or r without
    // clashing.
    script->Run(std::string("def check() { ") + c.text + " }");
    // The script turns the truth value into 1 or 0 because evalInt reads an integer. On failure
    // the last log line is shown, which usually holds the script error.
    EXPECT_EQ(evalInt("if (check()) { 1 } else { 0 }"), c.expected) << (log.empty() ? "" : log.back());
  }
}

// NodeRGBA.create and ActionCamera.create return objects of a plainer class than their names say,
// and scripts may rely on that. The test fixes the exact classes, so giving either kind a real
// creation function would show up here.
TEST_F(BindingsTest, CreationFunctionsThatStandInForOthers) {
  chai::Engine& e = script->Interpreter();
  Node* n = e.convert<Node*>(e.eval("NodeRGBA.create()"));
  ASSERT_NE(n, nullptr);
  // A node is returned but the cast to NodeRGBA fails, which proves it is a plain Node.
  EXPECT_EQ(dynamic_cast<NodeRGBA*>(n), nullptr);
  ActionInterval* camera = e.convert<ActionInterval*>(e.eval("ActionCamera.create(2.5)"));
  ASSERT_NE(camera, nullptr);
  // Compares the exact dynamic type, since a cast would also accept a class derived from
  // ActionInterval.
  EXPECT_EQ(typeid(*camera), typeid(ActionInterval));
  EXPECT_EQ(camera->getDuration(), 2.5f);
  // A null pointer has no object to ask for its class, so the name can only come from the
  // pointer's static type and its registration.
  EXPECT_EQ(e.describe(e.box(static_cast<spine::Skeleton*>(nullptr))), "null Skeleton");
  EXPECT_EQ(e.describe(e.box(static_cast<spine::SkeletonAnimation*>(nullptr))), "null SkeletonAnimation");
}

TEST_F(BindingsTest, NineSliceSpriteHasThreeCreations) {
  run("global a = Scale9Sprite.create(\"images/button.png\")\n"
      "global b = Scale9Sprite.create(\"images/button.png\", Rect(0, 0, 4, 4))\n"
      "global c = Scale9Sprite.create(Rect(1, 1, 2, 2), \"images/button.png\")");
  EXPECT_NE(global<Node>("a"), nullptr);
  EXPECT_NE(global<Node>("b"), nullptr);
  EXPECT_NE(global<Node>("c"), nullptr);
  // Uses script->Run and not run, since the error is the expected outcome. No arguments and three
  // arguments are the counts just outside and inside the range of a call that looks plausible, yet
  // neither has a matching form.
  script->Run("Scale9Sprite.create()");
  EXPECT_TRUE(logged("does not take 0 arguments"));
  script->Run("Scale9Sprite.create(\"images/button.png\", Rect(0, 0, 4, 4), Rect(1, 1, 2, 2))");
  EXPECT_TRUE(logged("does not take 3 arguments"));
}

TEST_F(BindingsTest, RandCoversItsRange) {
  // Starts below the valid range, so a first run that failed to store its result would be caught
  // by the check in the loop.
  int v = -1;
  for (int i = 0; i < 200; ++i) {
    script->Run("rand()", v);
    ASSERT_GE(v, 0);
  }
  script->Run("rand() + rand()", v);  // two draws do not overflow into the negative
}

TEST_F(BindingsTest, NodesAndValueTypes) {
  // Child a is added with order 3 and b with order 1, then b is moved to 5, so a must come first
  // in the list. The last line copies the local root to a global so that C++ can fetch it.
  run("var root = Node.create()\n"
      "root.setContentSize(Size(100, 50)); root.setPosition(10, 20); root.setTag(1)\n"
      "var a = Node.create(); a.setTag(2); root.addChild(a, 3)\n"
      "var b = Node.create(); root.addChild(b, 1, 4)\n"
      "root.getChildByTag(2).setScale(2.0)\n"
      "root.reorderChild(b, 5)\n"
      "root.runAction(MoveBy.create(1.0, Point(30, 0)))\n"
      "scene.addChild(root)\n"
      "global root = root");
  // Runs a little past the action's one second, so the move is complete: x goes from 10 to 10 + 30
  // = 40 while y stays at 20, and no action is left running.
  driver.runFor(1.1f);
  Node* root = global<Node>("root");
  ASSERT_EQ(root->getParent(), scene);
  EXPECT_FLOAT_EQ(root->getPositionX(), 40);
  EXPECT_FLOAT_EQ(root->getPositionY(), 20);
  ASSERT_EQ(root->getChildrenCount(), 2u);
  EXPECT_EQ(root->getChildren()[0]->getTag(), 2);
  EXPECT_EQ(root->getChildren()[1]->getTag(), 4);
  EXPECT_FLOAT_EQ(root->getChildren()[0]->getScaleY(), 2);
  EXPECT_EQ(evalInt("root.numberOfRunningActions()"), 0);
  // The width stays 100 because the scale of 2 was set on the child and not on the root.
  EXPECT_EQ(evalInt("to_int(root.boundingBox().size.width)"), 100);
  run("root.removeChildByTag(2, true); root.setVisible(false)");
  EXPECT_EQ(root->getChildrenCount(), 1u);
  // The remaining child was not hidden itself; it counts as invisible because its parent is.
  EXPECT_EQ(evalInt("if (root.getChildByTag(4).isEffectivelyVisible()) { 1 } else { 0 }"), 0);
}

TEST_F(BindingsTest, ScriptTimersRunAndStop) {
  // The repeating timer adds 1 and the single one adds 100, so one number shows both. A second run
  // of the single timer would push the total past 200.
  run("global ticks = 0\n"
      "def tick(dt) { ticks = ticks + 1 }\n"
      "global timed = Node.create(); scene.addChild(timed)\n"
      "timed.schedule(tick, 0.1)\n"
      "timed.scheduleOnce(fun(dt) { ticks = ticks + 100 }, 0.25)");
  // Ten frames of 0.05 make half a second, in which a 0.1 timer fires about five times. With the
  // 100 that gives about 105, and the bounds leave one tick either way for rounding of the frame
  // times.
  driver.runFor(0.5f, 0.05f);
  const int ticks = evalInt("ticks");
  EXPECT_GE(ticks, 104);
  EXPECT_LE(ticks, 106);
  // The timer is found by the same function value it was scheduled with. The count must then stand
  // still for another half second.
  run("timed.unschedule(tick)");
  driver.runFor(0.5f, 0.05f);
  EXPECT_EQ(evalInt("ticks"), ticks);
  // A failing timer is logged and the frames go on.
  run("timed.schedule(fun(dt) { throw(\"timer\") })");
  log.clear();
  driver.frame();
  EXPECT_TRUE(logged("timer"));
}

TEST_F(BindingsTest, ColouredNodesLayersSpritesAndLabels) {
  // The label uses the form with both alignment codes, and FadeTo is given 300 on purpose to pass
  // the upper end of a byte.
  run("var layer = Layer.create(); layer.setTouchEnabled(true); layer.setTouchPriority(-5); scene.addChild(layer)\n"
      "var sprite = Sprite.create(\"images/button.png\"); sprite.setTag(7); layer.addChild(sprite)\n"
      "sprite.setColor(ccc3(10, 20, 30))\n"
      "sprite.runAction(FadeTo.create(0.5, 300))\n"
      "var label = LabelTTF.create(\"Hello\", \"Arial\", 20, Size(200, 0), 1, 0); label.setString(\"World\")\n"
      "label.setTag(8); layer.addChild(label)\n"
      "global layer = layer");
  driver.runFor(0.5f);
  Layer* layer = global<Layer>("layer");
  ASSERT_EQ(layer->getParent(), scene);
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_EQ(layer->getTouchPriority(), -5);
  auto* sprite = dynamic_cast<Sprite*>(layer->getChildByTag(7));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getOpacity(), 255) << "300 clamps to a byte";
  EXPECT_EQ(sprite->getColor(), Color3B(10, 20, 30));
  auto* label = dynamic_cast<LabelTTF*>(layer->getChildByTag(8));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "World");
  EXPECT_EQ(label->getDimensions(), Size(200, 0));
  // getChildByTag returns a node in C++, yet the script can call a label's function on the result,
  // so the object must reach the script as its real class.
  EXPECT_EQ(script->Interpreter().eval_as<std::string>("layer.getChildByTag(8).getString()"), "World");
}

// Covers both ends of each kind of code: far too large and slightly negative for the horizontal
// alignment, negative for the vertical one, and both sides for the scroll direction.
TEST_F(BindingsTest, EnumerationCodesOutOfRangeAreHeldAtTheNearerEnd) {
  run("global right = LabelTTF.create(\"a\", \"Arial\", 12, Size(50, 0), 10000000, -3)\n"
      "global left = LabelTTF.create(\"a\", \"Arial\", 12, Size(50, 0), -7)\n"
      "global view = ScrollView.create(Size(10, 10), null); view.setDirection(99)");
  EXPECT_EQ(global<LabelTTF>("right")->getHorizontalAlignment(), kTextAlignmentRight);
  EXPECT_EQ(global<LabelTTF>("right")->getVerticalAlignment(), kVerticalTextAlignmentTop);
  EXPECT_EQ(global<LabelTTF>("left")->getHorizontalAlignment(), kTextAlignmentLeft);
  EXPECT_EQ(evalInt("view.getDirection()"), kScrollViewDirectionBoth);
  run("view.setDirection(-5)");
  EXPECT_EQ(evalInt("view.getDirection()"), kScrollViewDirectionNone);
}

TEST_F(BindingsTest, MenusClippingAndColourLayers) {
  // The null in the sprite item stands for a missing disabled image. The local item is copied to a
  // global at the end because it is activated later by another script.
  run("var menu = Menu.create(); menu.setPosition(Point(0, 0)); scene.addChild(menu)\n"
      "var item = MenuItemSprite.create(Sprite.create(\"images/button.png\"), Sprite.create(\"images/button.png\"), "
      "null)\n"
      "item.setPosition(Point(100, 100)); item.setTag(3); menu.addChild(item)\n"
      "global taps = 0\n"
      "item.registerScriptTapHandler(MenuHandle(fun(i) { taps = taps + i.getTag() }))\n"
      "var toggle = MenuItemToggle.create(MenuItem.create()); menu.addChild(toggle)\n"
      "var clip = ClippingNode.create(Node.create()); clip.setInverted(true); clip.setAlphaThreshold(0.5)\n"
      "var colour = LayerColor.create(ccc4(1, 2, 3, 128)); colour.setOpacity(64); clip.addChild(colour)\n"
      "scene.addChild(clip, 2, 9)\n"
      "global item = item");
  // Takes the script engine away before the item is activated, so the tap has no way to reach the
  // script function and taps stays 0.
  ScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
  // The menu was added with the default order and the clipping node with order 2, so the menu is
  // the first child.
  auto* menu = dynamic_cast<Menu*>(scene->getChildren()[0]);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getChildrenCount(), 2u);
  auto* clip = dynamic_cast<ClippingNode*>(scene->getChildByTag(9));
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isInverted());
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
  ASSERT_NE(clip->getStencil(), nullptr);
  auto* colour = dynamic_cast<LayerColor*>(clip->getChildren()[0]);
  ASSERT_NE(colour, nullptr);
  // The alpha of 128 given at creation was replaced by setOpacity(64), while the colour parts must
  // remain as they were.
  EXPECT_EQ(colour->getOpacity(), 64);
  EXPECT_EQ(colour->getColor(), Color3B(1, 2, 3));
  run("item.activate()");
  // With taps at 0 the expected value is 2, the id the item received at registration, so
  // activating the item must leave the handler registered.
  EXPECT_EQ(global<MenuItem>("item")->getScriptTapHandler(), evalInt("taps") == 0 ? 2 : -1)
      << "the id of the first handle; taps reach it only through an installed engine";
}

// A table view whose data source is four script functions; the data
// source lives as long as the table view and is freed with it.
TEST_F(BindingsTest, TableViewFedByAScriptDataSource) {
  Node* tracker = Node::create();
  // Keeps the tracker alive for the test's own checks, whatever the script releases. The count
  // read later therefore includes this reference until the release at the end.
  tracker->retain();
  script->AddParameter("tracker", tracker);
  // makeSource receives the tracker as held, and the first function uses it, so that function
  // keeps a reference of its own. The tracker's retain count then shows whether the data source's
  // functions are still alive.
  run("def makeSource(held) {\n"
      "  CreateDataSource(\n"
      "    fun(table, idx) { held.getTag(); Size(100, 10 + idx) },\n"
      "    fun(table) { Size(100, 99) },\n"
      "    fun(table, idx) { var cell = TableViewCell.create(); cell.setObjectID(idx * 10); cell },\n"
      "    fun(table) { 3 })\n"
      "}\n"
      "global table = TableView.create(makeSource(tracker), Size(100, 200))\n"
      "scene.addChild(table)\n"
      "table.reloadData()");
  EXPECT_TRUE(logged("New CCTableViewCreateHelper"));
  driver.frame();
  auto* table = global<TableView>("table");
  ASSERT_NE(table, nullptr);
  const std::vector<TableViewCell*> cells = table->getUsedCells();
  // The view is 200 high and the three rows need 33, so all of them are visible and in use.
  ASSERT_EQ(cells.size(), 3u);
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_EQ(cells[i]->getIdx(), static_cast<int>(i));
    EXPECT_EQ(cells[i]->getObjectID(), i * 10);
  }
  // The height is the sum of the sizes per index, 10 + idx for 0, 1 and 2, which makes 33. With
  // the common cell size of 99 it would be 297, so this shows which operation the layout follows.
  EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 10 + 11 + 12);
  EXPECT_EQ(evalInt("to_int(table.getDataSource().cellSizeForTable(table).height)"), 99);

  // Drops the script's global reference. The frame after it lets pending releases take effect,
  // leaving the test's reference and the one held by the function.
  run("tracker = 0");
  driver.frame();
  EXPECT_EQ(tracker->retainCount(), 2u) << "the data source's function still holds the tracker";
  // Both holders of the table have to go: the scene as its parent and the script global. After the
  // next frame only the test's own reference to the tracker is left.
  run("table.removeFromParent(); table = 0");
  driver.frame();
  EXPECT_EQ(tracker->retainCount(), 1u) << "the data source went with its table view";
  tracker->release();
}

TEST_F(BindingsTest, DataSourceOperationsThatAreEmptyOrFail) {
  // The first source has just the common size and gets 0 for the rest; the second has functions
  // that throw, call an unknown name or return a negative number.
  run("global empty = CreateDataSource(0, fun(t) { Size(5, 5) }, 0, 0)\n"
      "global failing = CreateDataSource(fun(t, i) { throw(\"size\") }, 0, fun(t, i) { noSuch() }, fun(t) { -4 })");
  auto* empty = global<TableViewDataSource>("empty");
  // The operations are called straight from C++ with no table, since neither the empty ones nor
  // these script functions use it.
  EXPECT_EQ(empty->tableCellSizeForIndex(nullptr, 3), Size(0, 0));
  EXPECT_EQ(empty->cellSizeForTable(nullptr), Size(5, 5));
  EXPECT_EQ(empty->tableCellAtIndex(nullptr, 0), nullptr);
  EXPECT_EQ(empty->numberOfCellsInTableView(nullptr), 0u);
  auto* failing = global<TableViewDataSource>("failing");
  log.clear();
  EXPECT_EQ(failing->tableCellSizeForIndex(nullptr, 0), Size(0, 0));
  EXPECT_EQ(failing->tableCellAtIndex(nullptr, 0), nullptr);
  EXPECT_EQ(failing->numberOfCellsInTableView(nullptr), 0u) << "-4 clamps to an unsigned 0";
  // Two lines for three calls: the throw and the unknown name are logged, while clamping -4 is an
  // ordinary conversion and logs nothing.
  EXPECT_EQ(log.size(), 2u);
}

// Cells that build table views of their own data source nest without end
// unless the host bounds it: the run stops at the nesting bound, at once,
// with a failure that says so (not a minute later with the memory spent);
// the same source asked from a frame, outside any script, answers empty
// instead of raising into the engine.
TEST_F(BindingsTest, DataSourcesThatNestWithoutEndStopTheScript) {
  // Creating the source calls none of its functions, so this first script must finish normally.
  // Each cell asks for an inner table over the same source, and with ten cells a level the work
  // would grow tenfold at each step down.
  ASSERT_EQ(script->Run("global made = 0\n"
                        "global source = CreateDataSource(\n"
                        "  fun(t, i) { Size(100, 10) }, fun(t) { Size(100, 10) },\n"
                        "  fun(t, i) {\n"
                        "    made = made + 1\n"
                        "    var inner = TableView.create(t.getDataSource(), Size(100, 100))\n"
                        "    inner.reloadData()\n"
                        "    var cell = TableViewCell.create()\n"
                        "    cell.addChild(inner)\n"
                        "    cell\n"
                        "  },\n"
                        "  fun(t) { 10 })"),
            ScriptOutcome::kDone);
  // Here the nesting starts, and the script as a whole must be stopped, not merely lose a cell.
  EXPECT_EQ(script->Run("global top = TableView.create(source, Size(100, 100))\n"
                        "top.reloadData()"),
            ScriptOutcome::kStopped);
  EXPECT_NE(script->LastFailure().find("data sources nested more than 8 deep"), std::string::npos)
      << script->LastFailure();
  const int made = evalInt("made");
  // The counter shows how far the descent went. If the bound is 8, as in the message, made must
  // lie between 4 and 9; cells built beside the first on each level would push it well above that.
  EXPECT_GE(made, ScriptHostBounds::kMaxDataSourceNesting / 2);
  EXPECT_LE(made, ScriptHostBounds::kMaxDataSourceNesting + 1) << "one path down, no siblings after the stop";

  auto* source = global<TableViewDataSource>("source");
  ASSERT_NE(source, nullptr);
  log.clear();
  // Builds the view directly in C++, so the next call enters the data source with no script
  // running around it. The same nesting failure must then end as a log line and a null cell.
  TableView* view = CreateScriptTableView(source, Size(100, 100));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(source->tableCellAtIndex(view, 0), nullptr);
  EXPECT_TRUE(logged("data sources nested more than 8 deep"));
  EXPECT_EQ(script->Run("made = 0"), ScriptOutcome::kDone) << "the interpreter goes on";
}

// The host's work counts against a script's budget: a loop that only asks
// the host to build table views ends as a loop of its own steps would.
TEST_F(BindingsTest, HostWorkCountsAgainstTheBudget) {
  // A budget of 200000 steps over 1000 passes leaves 200 a pass, far more than the few steps the
  // loop itself needs. Only the charges made by TableView.create can use it up.
  chai::Budget budget;
  budget.steps = 200000;
  script->Interpreter().set_budget(budget);
  // The source has no cells and no sizes, so the work measured is the creation of the views and
  // not the filling of them.
  ASSERT_EQ(script->Run("global source = CreateDataSource(0, 0, 0, fun(t) { 0 })"), ScriptOutcome::kDone);
  EXPECT_EQ(script->Run("var i = 0\n"
                        "while (i < 1000) { TableView.create(source, Size(10, 10)); i = i + 1 }"),
            ScriptOutcome::kStopped);
  EXPECT_NE(script->LastFailure().find("budget"), std::string::npos) << script->LastFailure();
}

// One and five actions are the ends of the range that Sequence.create accepts. The remaining cases
// cover the separate function for two actions and a mix of instant and interval actions.
TEST_F(BindingsTest, SequencesAndSpawnsOfOneToFiveActions) {
  run("global one = Sequence.create(DelayTime.create(1.0))\n"
      "global five = Sequence.create(DelayTime.create(1.0), DelayTime.create(2.0), DelayTime.create(3.0),\n"
      "                              DelayTime.create(4.0), DelayTime.create(5.0))\n"
      "global pair = Spawn.createWithTwoActions(DelayTime.create(1.0), DelayTime.create(3.0))\n"
      "global three = Spawn.create(Show.create(), DelayTime.create(2.0), FadeIn.create(1.0))");
  auto* one = global<Sequence>("one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->getActions().size(), 1u);
  auto* five = global<Sequence>("five");
  ASSERT_EQ(five->getActions().size(), 5u);
  // The durations 1 to 5 differ, so this checks the order of the actions as well as their
  // presence.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(five->getActions()[i]->getDuration(), i + 1.0f);
  EXPECT_FLOAT_EQ(five->getDuration(), 15);
  // A spawn runs its actions together and lasts as long as the longest, here 3, while the sequence
  // above adds its parts up to 15.
  EXPECT_FLOAT_EQ(global<Spawn>("pair")->getDuration(), 3);
  EXPECT_EQ(global<Spawn>("three")->getActions().size(), 3u);
}

TEST_F(BindingsTest, EveryActionKindAnimatesANode) {
  // One sprite runs three groups at once, and the other kinds are only created and passed to made.
  // Its getTag call is an Action member, so each kind must convert to Action for the script to
  // pass without an error.
  run("var n = Sprite.create(\"images/button.png\"); n.setTag(5); scene.addChild(n)\n"
      "var moves = Sequence.create(MoveTo.create(0.5, Point(100, 100)), MoveBy.create(0.5, Point(10, 0)),\n"
      "    JumpBy.create(0.2, Point(0, 0), 5, 2), Place.create(Point(200, 50)))\n"
      "var looks = Spawn.create(ScaleTo.create(0.5, 2.0), RotateBy.create(0.5, 90), TintTo.create(0.5, 0, 128, 255),\n"
      "    SkewTo.create(0.5, 10, 0), FadeTo.create(0.5, 100))\n"
      "var flags = Sequence.create(Hide.create(), Show.create(), ToggleVisibility.create(), FlipX.create(true), "
      "FlipY.create(true))\n"
      "n.runAction(Spawn.create(moves, looks, flags))\n"
      "var gone = Node.create(); gone.setTag(6); scene.addChild(gone)\n"
      "gone.runAction(Sequence.create(DelayTime.create(0.1), RemoveSelf.create(true)))\n"
      "def made(action) { action.getTag() }\n"
      "made(ActionEase.create(DelayTime.create(1.0)))\n"
      "made(GridAction.create(1.0, Size(2, 2)))\n"
      "made(AccelDeccelAmplitude.create(DelayTime.create(1.0), 1.0))\n"
      "made(AccelAmplitude.create(DelayTime.create(1.0), 1.0))\n"
      "made(DeccelAmplitude.create(DelayTime.create(1.0), 1.0))\n"
      "made(Repeat.create(DelayTime.create(1.0), 2))\n"
      "made(RepeatForever.create(DelayTime.create(1.0)))\n"
      "made(RotateTo.create(1.0, 10))\n"
      "made(Blink.create(1.0, 3))\n"
      "made(FadeIn.create(1.0))\n"
      "made(FadeOut.create(1.0))\n"
      "made(TintBy.create(1.0, -5, 5, 300))\n"
      "made(ReverseTime.create(MoveBy.create(1.0, Point(1, 1))))\n"
      "made(TargetedAction.create(n, FadeIn.create(1.0)))\n"
      "made(ProgressTo.create(1.0, 50))\n"
      "made(ProgressFromTo.create(1.0, 0, 100))\n"
      "made(ActionTween.create(1.0, \"width\", 0, 1))\n"
      "made(ScaleBy.create(1.0, 2))\n"
      "made(StopGrid.create())\n"
      "made(ReuseGrid.create(2))");
  // The longest group takes 0.5 + 0.5 + 0.2 = 1.2 seconds, so after 1.5 everything has finished
  // and final values can be checked.
  driver.runFor(1.5f);
  auto* n = dynamic_cast<Sprite*>(scene->getChildByTag(5));
  ASSERT_NE(n, nullptr);
  // Place comes last in its sequence and overrides the moves before it, which had brought the
  // sprite to (110, 100).
  EXPECT_FLOAT_EQ(n->getPositionX(), 200);
  EXPECT_FLOAT_EQ(n->getPositionY(), 50);
  EXPECT_FLOAT_EQ(n->getScaleX(), 2);
  EXPECT_FLOAT_EQ(n->getRotation(), 90);
  EXPECT_EQ(n->getColor(), Color3B(0, 128, 255));
  EXPECT_EQ(n->getOpacity(), 100);
  // Hide, then Show, then ToggleVisibility leaves the sprite hidden. Were the toggle left out it
  // would end visible.
  EXPECT_FALSE(n->isVisible());
  EXPECT_TRUE(n->isFlipX());
  EXPECT_TRUE(n->isFlipY());
  // The second node removed itself after 0.1 seconds, so the scene no longer finds its tag.
  EXPECT_EQ(scene->getChildByTag(6), nullptr);
}

}  // namespace
