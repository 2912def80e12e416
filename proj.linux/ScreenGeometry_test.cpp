// The screens of the main road as the player sees them, read back from the
// scene graph once each has opened (ScreenCheck.h): the hub with its status
// bar, the settings panel, the rename dialog, the dungeon's prize dialog, the
// stage panel, the fight result and its level-up panel. On none of them may
// a dialog's control lie off the screen or outside its panel's frame, two
// buttons of one panel overlap, a label the screen fills stay empty, or a
// count read negative.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FightResultLayer.h"
#include "FlowDriver.h"
#include "ScreenCheck.h"
#include "SystemLayer.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }

class ScreenGeometry : public testing::Test {
protected:
  static FlowDriver::Options login() {
    FlowDriver::Options o;
    o.channelLogin.report = FlowDriver::Options::ChannelLogin::Success;
    o.channelLogin.userId = "sorvi-7";
    o.channelLogin.sessionId = "session-42";
    return o;
  }
  // Through the announcement and the enter-game screen to the hub.
  void toHub(FlowDriver& flow) {
    ASSERT_TRUE(flow.start());
    ASSERT_TRUE(flow.runUntil([&] { return flow.control("close") != nullptr; }).reached) << flow.describe();
    ASSERT_TRUE(flow.tap("close")) << flow.error();
    ASSERT_TRUE(flow.runUntil([&] { return FlowDriver::className(flow.nodeAt({2})) == "LoginOKLayer"; }).reached);
    ASSERT_TRUE(flow.tapPath({2, 10, 1})) << flow.error();
    ASSERT_TRUE(flow.runUntilScreen(1010).reached) << flow.describe();
  }
  void settle(FlowDriver& flow) {
    flow.runUntil([&] { return !flow.awaitingReply(); });
    flow.frames(30);
  }
  // The named controls of the layout on screen inside its control `frame`
  // and apart from each other, whatever the layout file declares.
  void expectInsideAndApart(FlowDriver& flow, const char* frame, const std::vector<std::string>& names) {
    engine::Node* box = flow.control(frame);
    ASSERT_NE(box, nullptr) << frame;
    std::vector<const engine::Node*> nodes;
    for (const std::string& name : names) {
      nodes.push_back(flow.control(name));
      ASSERT_NE(nodes.back(), nullptr) << name;
    }
    const std::vector<std::string> outside = checkInside(box, nodes, names);
    EXPECT_TRUE(outside.empty()) << joined(outside);
    const std::vector<std::string> overlapping = checkApart(nodes, names);
    EXPECT_TRUE(overlapping.empty()) << joined(overlapping);
  }
  void expectClean(FlowDriver& flow, const char* screen) {
    const std::vector<std::string> faults = checkScreen(flow.runningScene(), window());
    EXPECT_TRUE(faults.empty()) << screen << ":\n" << joined(faults);
  }
};

TEST_F(ScreenGeometry, TheHubItsStatusBarAndTheSettingsPanel) {
  FlowDriver flow(login());
  toHub(flow);
  settle(flow);
  expectClean(flow, "hub");
  // The background reaches both sides of a 16:9 window, under the menu
  // column on the right.
  engine::Node* background = flow.nodeAt({2, 3});
  ASSERT_NE(background, nullptr);
  const engine::Rect bg = screenBox(background);
  EXPECT_LE(bg.getMinX(), 0.5f);
  EXPECT_GE(bg.getMaxX(), window().width - 0.5f);

  SystemLayer::ShowSystemLayer();
  flow.frames(2);
  ASSERT_NE(flow.control("logout"), nullptr);
  expectClean(flow, "settings panel");
  expectInsideAndApart(flow, "bg",
                       {"title", "soundEffect", "bgMusic", "film", "accountInfo", "help", "accountCenter", "logout"});
}

TEST_F(ScreenGeometry, TheRenameDialogStandsOnTheScreen) {
  FlowDriver::Options o = login();
  o.prepare = [](FlowDriver& flow) { flow.server().GetFixture().user.set_ablemodifyname(true); };
  FlowDriver flow(o);
  toHub(flow);
  ASSERT_TRUE(flow.runUntil([&] { return flow.control("confirmItem") != nullptr; }).reached);
  settle(flow);
  expectClean(flow, "rename dialog");
  expectInsideAndApart(flow, "bg", {"title", "input", "confirmItem"});
  const engine::Rect confirm = screenBox(flow.control("confirmItem"));
  EXPECT_TRUE(boxWithin(confirm, engine::Rect(0, 0, window().width, window().height)));
}

// The campaign road of the scenario campaign_fight.flow: dungeon 2's prize
// dialog and stage panel, then the won stage's result with its level-up.
TEST_F(ScreenGeometry, TheCampaignPanelsTheResultAndTheLevelUp) {
  FlowDriver flow(login());
  toHub(flow);
  ASSERT_TRUE(flow.runUntilServerCall("Game 2216").reached);
  flow.frames(30);
  ASSERT_TRUE(flow.tapPath({2, 4, 0, 101, -1, 112})) << flow.error();
  ASSERT_TRUE(flow.runUntilScreen(1035).reached);
  // The map menu asks for the level prizes behind its waiting indicator.
  ASSERT_TRUE(flow.runUntil([&] { return !flow.awaitingReply(); }).reached);
  ASSERT_TRUE(flow.tapPath({1001, 1, 5000, 2})) << flow.error();
  ASSERT_TRUE(flow.runUntil([&] { return flow.nodeAt({1006, 1001, 1000, -1, 0}) != nullptr; }).reached);
  flow.frames(40);

  ASSERT_TRUE(flow.tapPath({1004, -1, 1001, 0})) << flow.error();
  ASSERT_TRUE(flow.runUntil([&] { return flow.control("getBtn") != nullptr; }).reached);
  settle(flow);
  expectClean(flow, "prize dialog");
  expectInsideAndApart(flow, "bg", {"starNumber", "itemTableView", "getBtn"});
  ASSERT_TRUE(flow.tap("closeBtn")) << flow.error();
  flow.frames(2);

  ASSERT_TRUE(flow.tapPath({1006, 1001, 1000, -1, 0, 1000})) << flow.error();
  ASSERT_TRUE(flow.runUntil([&] { return flow.control("dekaronBtn1") != nullptr; }).reached);
  settle(flow);
  expectClean(flow, "stage panel");
  expectInsideAndApart(flow, "bg", {"headIco", "stageName", "challengeBk1", "dropListBkgnd"});
  expectInsideAndApart(flow, "bg", {"dekaronBtn1", "sweepBtn1"});
  // The title row reads in order: the name, then the cost, then the runs.
  const engine::Rect name = screenBox(flow.control("stageName"));
  const engine::Rect cost = screenBox(flow.control("physical"));
  const engine::Rect runs = screenBox(flow.control("surplus"));
  EXPECT_LE(cost.getMaxY(), name.getMinY() + 0.5f);
  EXPECT_LE(cost.getMaxX(), runs.getMinX() + 0.5f);

  ASSERT_TRUE(flow.tap("dekaronBtn1")) << flow.error();
  ASSERT_TRUE(flow.runUntil([&] {
                    return FlowDriver::className(flow.nodeAt({5, 7})) == "LevelUpLayer";
                  })
                  .reached)
      << flow.describe();
  flow.runFor(3);
  expectClean(flow, "level-up panel");
  // The panel shows the hero's growth: its hit points and attack rise.
  std::vector<std::string> texts;
  std::vector<engine::Node*> stack{flow.nodeAt({5, 7})};
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    if (auto* l = dynamic_cast<engine::LabelTTF*>(n); l && n->isEffectivelyVisible()) texts.push_back(l->getString());
    for (engine::Node* c : n->getChildren()) stack.push_back(c);
  }
  for (const char* grown : {"1500", "1650", "120", "132"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), grown), texts.end()) << grown << " in\n" << joined(texts);
  const std::vector<std::string> unfilled = checkLabelsFilled(flow.nodeAt({5, 7}));
  EXPECT_TRUE(unfilled.empty()) << joined(unfilled);

  const engine::Size win = window();
  flow.tapAt(engine::Point(win.width / 2, win.height / 2));
  ASSERT_TRUE(flow.runUntil([&] {
                    engine::Node* close = flow.nodeAt({5, 4, 5});
                    return close && close->isVisible();
                  })
                  .reached);
  flow.runFor(3);
  expectClean(flow, "fight result");
  auto* result = dynamic_cast<FightResultLayer*>(flow.nodeAt({5}));
  ASSERT_NE(result, nullptr);
  engine::Node* content = result->getResultPanel();
  engine::Node* inner = content->getParent();
  std::vector<const engine::Node*> rows;
  std::vector<std::string> rowNames;
  for (int tag : {0, 1, 2, 3}) {
    rows.push_back(content->getChildByTag(tag));
    rowNames.push_back("row " + std::to_string(tag));
    ASSERT_NE(rows.back(), nullptr) << tag;
  }
  EXPECT_TRUE(checkApart(rows, rowNames).empty()) << joined(checkApart(rows, rowNames));
  EXPECT_TRUE(checkInside(content, rows, rowNames).empty()) << joined(checkInside(content, rows, rowNames));
  std::vector<const engine::Node*> buttons;
  for (engine::Node* item : flow.nodeAt({5, 4})->getChildren()) buttons.push_back(item);
  for (const engine::Node* button : buttons)
    EXPECT_FALSE(boxesOverlap(screenBox(button), screenBox(inner))) << "a button sticks into the inner panel";
  const std::vector<std::string> captions = checkLabelsFilled(content);
  EXPECT_TRUE(captions.empty()) << joined(captions);
}

}  // namespace
