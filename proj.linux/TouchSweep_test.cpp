// The touch sweep on small fixtures over the booted game: what it counts as
// a control, and a table of panels it must fail (a control off the window,
// outside its layout, under a blocker, under its own layer, under another
// item of its own menu, a list whose rows overlap or whose label lies under
// a picture) beside ones it must pass; and a screen that cannot be left,
// played as a row of the sweep's table.
#include "TouchSweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FlowDriver.h"
#include "Navigator.h"
#include "SweepScreens.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

namespace {

engine::MenuItem* item(const engine::Rect& box, bool action = true) {
  engine::MenuItem* i = engine::MenuItem::create();
  i->setContentSize(box.size);
  i->setAnchorPoint(engine::Point(0, 0));
  i->setPosition(box.origin);
  if (action) i->setCallback([](engine::Object*) {});
  return i;
}

// A menu of items at world boxes (the menu covers the window at the origin).
engine::Menu* menuOf(const std::vector<engine::MenuItem*>& items) {
  engine::Menu* menu = engine::Menu::createWithItems(items);
  menu->setPosition(engine::Point(0, 0));
  menu->ignoreAnchorPointForPosition(true);
  return menu;
}

// A layer that claims every touch at `priority`, swallowing it.
class ClaimAll : public engine::Layer {
public:
  static ClaimAll* at(int priority) {
    auto* layer = new ClaimAll;
    layer->init();
    layer->autorelease();
    layer->m_touchPriority = priority;
    layer->m_swallowsTouches = true;
    layer->m_touchMode = engine::kTouchesOneByOne;
    layer->setTouchEnabled(true);
    return layer;
  }
  bool ccTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};

// A list of rows of two texts each, rows `step` points apart.
engine::ScrollView* listOf(float step) {
  engine::ScrollView* view = engine::ScrollView::create(engine::Size(400, 300));
  view->setPosition(engine::Point(100, 100));
  for (int i = 0; i < 3; ++i) {
    engine::Node* row = engine::Node::create();
    row->setContentSize(engine::Size(400, 90));
    row->setPosition(engine::Point(0, 200 - step * static_cast<float>(i)));
    engine::LabelTTF* name = engine::LabelTTF::create(("Goods " + std::to_string(i)).c_str(), "Arial", 20);
    name->setPosition(engine::Point(100, 45));
    row->addChild(name);
    view->getContainer()->addChild(row);
  }
  return view;
}

class TouchSweepTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(flow.start()) << flow.error();
    flow.frame();
  }
  // Puts the panel on the running scene and sweeps it alone.
  SweepResult sweep(engine::Node* panel, int z = 100) {
    flow.runningScene()->addChild(panel, z);
    flow.frame();
    SweepResult result = sweepPanel(flow, {panel}, {});
    panel->removeFromParentAndCleanup(true);
    return result;
  }
  FlowDriver flow;
};

TEST_F(TouchSweepTest, FindsTheFaultsAFingerMeets) {
  struct Case {
    const char* name;
    std::function<engine::Node*()> panel;
    // The faults' lines, in order; empty: the panel passes.
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"a button a finger reaches", [] { return menuOf({item(engine::Rect(100, 100, 80, 40))}); }, {}},
      {"a control off the window",
       [] { return menuOf({item(engine::Rect(1250, 100, 80, 40))}); },
       {"a engine::MenuItem#-1/-1: lies off the window at (1250, 100, 80 x 40)"}},
      {"a control under a blocker",
       [] {
         engine::Node* panel = engine::Node::create();
         panel->addChild(menuOf({item(engine::Rect(100, 100, 80, 40))}));
         panel->addChild(ClaimAll::at(-1000));
         return panel;
       },
       {"b engine::MenuItem#-1/-1/-1: is under (anonymous namespace)::ClaimAll, which takes the touch first at (140, "
        "120)"}},
      {"a control under its own layer, which claims every touch first",
       [] {
         ClaimAll* layer = ClaimAll::at(-1000);
         layer->addChild(menuOf({item(engine::Rect(100, 100, 80, 40))}));
         return layer;
       },
       {"b engine::MenuItem#-1/-1/-1: is under (anonymous namespace)::ClaimAll, which takes the touch first at (140, "
        "120)"}},
      {"a control under another item of its own menu",
       [] {
         return menuOf({item(engine::Rect(100, 100, 80, 40)), item(engine::Rect(120, 100, 80, 40))});
       },
       {"b engine::MenuItem#-1/-1: is under engine::MenuItem tag -1 of its own menu, which takes the touch first at "
        "(140, 120)"}},
      {"an item without an action is not a control",
       [] { return menuOf({item(engine::Rect(1250, 100, 80, 40), false)}); },
       {}},
      {"a disabled menu's items are not controls",
       [] {
         engine::Menu* menu = menuOf({item(engine::Rect(1250, 100, 80, 40))});
         menu->setEnabled(false);
         return menu;
       },
       {}},
      {"list rows apart", [] { return listOf(100); }, {}},
      {"list rows on top of each other",
       [] { return listOf(10); },
       {"d engine::ScrollView#-1[0]/\"Goods 0\": overlaps \"Goods 1\" of engine::ScrollView#-1[1] at "
        "(165, 332.5, 70 x 25) and (165, 322.5, 70 x 25)",
        "d engine::ScrollView#-1[1]/\"Goods 1\": overlaps \"Goods 2\" of engine::ScrollView#-1[2] at "
        "(165, 322.5, 70 x 25) and (165, 312.5, 70 x 25)"}},
      {"a label under a picture of its own row, drawn after it",
       [] {
         engine::ScrollView* view = listOf(100);
         engine::Node* row = view->getContainer()->getChildren().front();
         engine::Sprite* icon = engine::Sprite::create();
         icon->setTextureRect(engine::Rect(0, 0, 60, 60));
         icon->setPosition(engine::Point(100, 45));
         row->addChild(icon, 1);
         return view;
       },
       {"d engine::ScrollView#-1[0]/\"Goods 0\": lies under engine::Sprite of its own row at (165, 332.5, 70 x 25)"}},
  };
  for (const Case& c : cases) {
    const SweepResult result = sweep(c.panel());
    std::vector<std::string> lines;
    for (const SweepFault& f : result.faults) lines.push_back(f.line());
    EXPECT_EQ(lines, c.faults) << c.name;
  }
}

// The texts of one case's faults are only as good as the names: a control
// in a list out of its view is reached by scrolling and not checked.
TEST_F(TouchSweepTest, AControlScrolledOutOfItsListIsNotChecked) {
  engine::ScrollView* view = engine::ScrollView::create(engine::Size(400, 100));
  view->setPosition(engine::Point(100, 100));
  engine::Menu* menu = menuOf({item(engine::Rect(0, 10, 80, 40)), item(engine::Rect(0, 400, 80, 40))});
  view->getContainer()->addChild(menu);
  flow.runningScene()->addChild(view, 100);
  flow.frame();
  EXPECT_EQ(sweepControls({view}).size(), 1u);
}

// A row of the sweep's table whose screen keeps the player: its close
// button does nothing. The known-fault list makes the difference explicit
// both ways.
TEST(TouchSweepRow, AScreenThatCannotBeLeftFailsItsRow) {
  SweepScreen row;
  row.name = "Stuck";
  row.id = ScreenId::Help;
  row.road = "start\nuntil control close\n";
  row.open = [](FlowDriver& flow) -> engine::Node* {
    engine::Node* panel = engine::Node::create();
    engine::MenuItem* close = item(engine::Rect(600, 300, 80, 40));
    engine::Menu* menu = menuOf({close});
    // Above the announcement's modal blocker on the loading scene.
    menu->setHandlerPriority(-2000);
    panel->addChild(menu);
    flow.runningScene()->addChild(panel, 5000);
    return panel;
  };
  // The way out by tag path: the panel's menu's only item.
  row.open = [open = row.open](FlowDriver& flow) {
    engine::Node* panel = open(flow);
    panel->setTag(4242);
    panel->getChildren().front()->setTag(1);
    panel->getChildren().front()->getChildren().front()->setTag(2);
    return panel;
  };
  row.out.target = "#4242/1/2";

  SweepOutcome outcome = runSweep(row);
  EXPECT_FALSE(outcome.passed) << outcome.report;
  EXPECT_NE(outcome.report.find("Stuck: c #4242/1/2: leaves Stuck on screen"), std::string::npos) << outcome.report;
  EXPECT_NE(outcome.report.find("new fault: c #4242/1/2: leaves Stuck on screen"), std::string::npos) << outcome.report;

  row.known = {{'c', "#4242/1/2", "fixture", "the close button does nothing"}};
  outcome = runSweep(row);
  EXPECT_TRUE(outcome.passed) << outcome.report;
  EXPECT_EQ(outcome.controls, 1);

  // Mended: the button closes the panel; the listed fault is now a failure.
  row.open = [open = row.open](FlowDriver& flow) {
    engine::Node* panel = open(flow);
    auto* close = static_cast<engine::MenuItem*>(panel->getChildren().front()->getChildren().front());
    close->setCallback([panel](engine::Object*) { panel->removeFromParentAndCleanup(true); });
    return panel;
  };
  outcome = runSweep(row);
  EXPECT_FALSE(outcome.passed) << outcome.report;
  EXPECT_NE(outcome.report.find("known fault no longer found"), std::string::npos) << outcome.report;
  row.known.clear();
  outcome = runSweep(row);
  EXPECT_TRUE(outcome.passed) << outcome.report;
}

// Every screen the navigator can open has its row: none is left out of the
// sweep without a word.
TEST(TouchSweepTable, EveryScreenWithAFactoryHasARow) {
  FlowDriver flow;  // registers every area's screens
  std::set<int> rows;
  std::set<std::string> names;
  for (const SweepScreen& screen : sweepScreens()) {
    rows.insert(static_cast<int>(screen.id));
    EXPECT_TRUE(names.insert(screen.name).second) << "two rows named " << screen.name;
  }
  for (int id = 1; id < 2000; ++id)
    if (navigator().has(static_cast<ScreenId>(id))) {
      EXPECT_TRUE(rows.count(id)) << "no sweep row for screen " << id;
    }
}

}  // namespace
