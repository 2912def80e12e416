// The cue manager over a fixture cue table: the stores that push, delete and
// clear change, the counts of leaves and aggregates, the activity opening
// levels that hide a leaf, the marks drawn on a button and the redraw of the
// menu panel's buttons after a change; loops in the table and cue types
// without a row; the chat button's marks from the chat flags.
#include "CGameCue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ActivityScreens.h"
#include "CGamePlay.h"
#include "CoreTestSupport.h"
#include "GameState.h"
#include "GameTables.h"
#include "HubService.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "SceneTestSupport.h"
#include "ScreenCalls.h"
#include "ScrollMenu.h"
#include "SocialService.h"
#include "SpineAnimation.h"
#include "base/Log.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using coretest::Row;

// A GameCueTable row: id, orderType (the id), bCueNum, then up to five
// (kind, parent) relations.
Row cueRow(int id, int counted, std::vector<std::pair<int, int>> relations = {}) {
  Row row{{0, std::to_string(id)}, {3, std::to_string(id)}, {4, std::to_string(counted)}};
  for (size_t i = 0; i < relations.size(); ++i) {
    row[5 + 2 * static_cast<int>(i)] = std::to_string(relations[i].first);
    row[6 + 2 * static_cast<int>(i)] = std::to_string(relations[i].second);
  }
  return row;
}

class CueTest : public coretest::RunningScene, public ::testing::Test {
protected:
  CueTest() {
    // Leaves: dungeons (1) and 502 feed the task button (1005); 508 feeds
    // 1005 and the shop (3001, kind 4); 1005 itself feeds 9001 (kind 99),
    // as does 503; 517 (tower) and 515 (level prize) feed nothing.
    table = coretest::LoadRows<tables::GameCueTable>({
        cueRow(1, 1, {{2, 1005}}),
        cueRow(3, 0),
        cueRow(502, 1, {{2, 1005}, {99, 9001}}),
        cueRow(503, 1, {{99, 9001}}),
        cueRow(508, 1, {{2, 1005}, {4, 3001}}),
        cueRow(515, 0),
        cueRow(517, 0),
        cueRow(525, 0),
        cueRow(1005, 1, {{99, 9001}}),
        cueRow(3001, 0),
        cueRow(9001, 0),
    });
    cues = std::make_unique<CGameCue>(CGameCue::Sources{[this] { return table.get(); }, [this] { return panel; }});
    cues->GameCueInit();
    // The first entry's pollers reach the game-wide state, which installs
    // its own tables and player on first use: the fixture's again.
    GameTables::install(&world.tables);
    GameState::install(&world.state);
    CGamePlay::install(&world.play);
    engine::setLogHook([this](const std::string& line) { logged.push_back(line); });
    screenCalls().clear();
  }
  ~CueTest() override {
    engine::setLogHook(nullptr);
    if (panel) panel->release();
  }

  // A menu panel as buildMenuPanel keeps it: scroll view 101 with the
  // button menu, buttons with the given tags.
  void buildPanel(const std::vector<int>& tags) {
    ScrollMenu* menu = ScrollMenu::create();
    for (int tag : tags) {
      engine::MenuItem* item = engine::MenuItem::create();
      item->setContentSize(engine::Size(80, 60));
      menu->addChild(item, 0, tag);
    }
    panel = engine::Node::create();
    panel->retain();
    BlockingScrollView* view = BlockingScrollView::create(engine::Size(100, 400), menu);
    view->setTag(kMenuPaneScrollView);
    panel->addChild(view);
  }
  engine::Node* panelButton(int tag) {
    auto* view = dynamic_cast<BlockingScrollView*>(panel->getChildByTag(kMenuPaneScrollView));
    auto* menu = dynamic_cast<ScrollMenu*>(view->getContainer());
    return menu ? menu->getChildByTag(tag) : nullptr;
  }
  int loggedWith(const std::string& part) const {
    int n = 0;
    for (const std::string& line : logged) n += line.find(part) != std::string::npos;
    return n;
  }

  coretest::CoreWorld world;
  std::unique_ptr<tables::GameCueTable> table;
  engine::Node* panel = nullptr;
  std::unique_ptr<CGameCue> cues;
  std::vector<std::string> logged;
};

// Each case runs its operations on a fresh manager, then checks counts and
// whether a redraw ran (a refresh of a change redraws; a change of nothing
// does not).
TEST_F(CueTest, PushDeleteAndClearChangeTheCounts) {
  struct Op {
    char kind;  // 'p' push, 'r' push with replace, 'd' delete, 'c' clear
    int type;
    int count;
    int subId;
  };
  struct Check {
    int type;
    int subId;
    int count;
  };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::vector<Check> checks;
    bool redrawn;  // the last operation, run with refresh, redrew
  };
  const std::vector<Case> cases = {
      {"dungeons count by sub-id, each sub-id by its count",
       {{'p', 1, 1, 12}, {'p', 1, 4, 15}, {'p', 1, 2, 15}},
       {{1, -1, 2}, {1, 12, 1}, {1, 15, 6}, {1, 13, 0}},
       true},
      {"a replace sets the sub-id's count", {{'p', 1, 4, 15}, {'r', 1, 2, 15}}, {{1, 15, 2}, {1, -1, 1}}, true},
      {"per-type pushes add", {{'p', 502, 3, -1}, {'p', 502, 3, -1}}, {{502, -1, 6}}, true},
      {"a replace sets the per-type count", {{'p', 502, 3, -1}, {'r', 502, 3, -1}}, {{502, -1, 3}}, true},
      {"per-type cues ignore the sub-id", {{'p', 502, 2, 7}, {'p', 502, 2, 9}}, {{502, -1, 4}, {502, 9, 4}}, true},
      {"a replace with 0 leaves a cue of 0", {{'p', 502, 3, -1}, {'r', 502, 0, -1}}, {{502, -1, 0}}, true},
      {"deleting more than the count removes it", {{'p', 502, 1, -1}, {'d', 502, 2, -1}}, {{502, -1, 0}}, true},
      {"deleting lowers", {{'p', 502, 5, -1}, {'d', 502, 2, -1}}, {{502, -1, 3}}, true},
      {"deleting a sub-id to 0 removes that sub-id",
       {{'p', 1, 1, 12}, {'p', 1, 1, 15}, {'d', 1, 1, 12}},
       {{1, -1, 1}, {1, 12, 0}},
       true},
      {"deleting what is missing does not redraw", {{'d', 502, 1, -1}}, {{502, -1, 0}}, false},
      {"deleting a missing sub-id does not redraw", {{'p', 1, 1, 12}, {'d', 1, 1, 15}}, {{1, -1, 1}}, false},
      {"clearing drops every sub-id", {{'p', 1, 1, 12}, {'p', 1, 1, 15}, {'c', 1, 0, 0}}, {{1, -1, 0}}, true},
      {"clearing what is missing does not redraw", {{'c', 502, 0, 0}}, {{502, -1, 0}}, false},
      {"aggregates cannot be pushed", {{'p', 1005, 3, -1}}, {{1005, -1, 0}}, false},
      {"types outside 0-537 are ignored", {{'p', -1, 3, -1}, {'p', 538, 3, -1}}, {{538, -1, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGameCue fresh(CGameCue::Sources{[this] { return table.get(); }, nullptr});
    fresh.GameCueInit();
    for (const Op& op : c.ops) {
      screenCalls().clear();
      if (op.kind == 'p' || op.kind == 'r') fresh.PushCue(true, op.type, op.count, op.subId, op.kind == 'r');
      if (op.kind == 'd') fresh.DeleteCue(true, op.type, op.count, op.subId);
      if (op.kind == 'c') fresh.ClearCue(true, op.type);
    }
    for (const Check& check : c.checks)
      EXPECT_EQ(fresh.CensusCueNum(check.type, check.subId), check.count) << check.type;
    EXPECT_EQ(!screenCalls().empty(), c.redrawn);
  }
}

// An aggregate sums its children of its relation kind: a per-sub-id child by
// its number of sub-ids, a per-type child by its count, an aggregate child by
// its own sum; 9001 stops at the first positive child.
TEST_F(CueTest, AggregatesSumTheirChildren) {
  EXPECT_EQ(cues->children(2, 1005), (std::vector<int>{1, 502, 508}));
  EXPECT_EQ(cues->children(99, 9001), (std::vector<int>{502, 503, 1005}));
  EXPECT_EQ(cues->CensusCueNum(1005, -1), 0);
  cues->PushCue(false, 1, 5, 12, false);
  cues->PushCue(false, 1, 5, 15, false);
  cues->PushCue(false, 508, 3, -1, false);
  EXPECT_EQ(cues->CensusCueNum(1005, -1), 5);  // two dungeons and three achievements
  EXPECT_EQ(cues->CensusCueNum(3001, -1), 3);
  // 9001: 502 counts 0, 503 counts 1 and ends the sum before 1005's 5.
  cues->PushCue(false, 503, 1, -1, false);
  EXPECT_EQ(cues->CensusCueNum(9001, -1), 1);
  cues->ClearCue(false, 503);
  EXPECT_EQ(cues->CensusCueNum(9001, -1), 5);
  // Leaves and never-counted types.
  cues->PushCue(false, 3, 2, 0, false);
  cues->PushCue(false, 0, 2, 0, false);
  cues->PushCue(false, 400, 2, -1, false);
  EXPECT_EQ(cues->CensusCueNum(3, -1), 1);
  EXPECT_EQ(cues->CensusCueNum(0, -1), 0);
  EXPECT_EQ(cues->CensusCueNum(400, -1), 0);
}

// A loop in the table's parents (1005 is its own grand-child through 9001)
// ends: the repeated aggregate counts 0, once logged.
TEST_F(CueTest, ALoopInTheParentsEnds) {
  table = coretest::LoadRows<tables::GameCueTable>({
      cueRow(508, 1, {{2, 1005}}),
      cueRow(1005, 1, {{99, 9001}, {2, 1005}}),
      cueRow(9001, 0, {{2, 1005}}),
  });
  CGameCue looped(CGameCue::Sources{[this] { return table.get(); }, [this] { return panel; }});
  looped.GameCueInit();
  looped.PushCue(false, 508, 2, -1, false);
  EXPECT_EQ(looped.CensusCueNum(1005, -1), 2);
  EXPECT_EQ(looped.CensusCueNum(1005, -1), 2);
  EXPECT_EQ(loggedWith("loop back to cue type 1005"), 1);
  // The redraw through the parents ends too, and still draws the button.
  buildPanel({kMenuPaneTask});
  looped.PushCue(true, 508, 1, -1, false);
  EXPECT_NE(panelButton(kMenuPaneTask)->getChildByTag(CueService::kMarkTag), nullptr);
}

// A cue type without a row counts 0 and draws no mark; the miss is logged
// once per type.
TEST_F(CueTest, ACueTypeWithoutARowCountsNothingAndIsLoggedOnce) {
  cues->PushCue(false, 530, 4, -1, false);
  EXPECT_EQ(cues->CensusCueNum(530, -1), 0);
  engine::Node* button = engine::Node::create();
  cues->RefreshCueUI(button, 530, kAnchorTopRight, -1, 0.85f);
  EXPECT_EQ(button->getChildByTag(CueService::kMarkTag), nullptr);
  EXPECT_EQ(loggedWith("cue type 530 has no row"), 1);
  EXPECT_EQ(cues->CensusCueNum(1016, -1), 0);
  EXPECT_EQ(loggedWith("cue type 1016 has no row"), 1);
}

// Activity leaves count only while their entry is open; entries without an
// opening level always count.
TEST_F(CueTest, ActivityCuesCountOnceTheirEntryIsOpen) {
  world.setConfig({{3213, "20"}});
  cues->PushCue(false, 517, 2, -1, false);
  cues->PushCue(false, 515, 1, -1, false);
  struct Case {
    int level;
    int tower;
  };
  for (const Case& c : std::vector<Case>{{1, 0}, {19, 0}, {20, 2}, {35, 2}}) {
    SCOPED_TRACE(c.level);
    world.play.m_userInfo.mutable_heroinfo()->set_level(c.level);
    EXPECT_EQ(cues->CensusCueNum(517, -1), c.tower);
    EXPECT_EQ(cues->CensusCueNum(515, -1), 1);
  }
}

TEST(ActivityEntries, MapCueTypesBothWaysAndNeedTheirLevels) {
  coretest::CoreWorld world;
  const std::vector<std::pair<int, int>> mapped = {{3, 522}, {4, 521},  {5, 515},  {6, 516},  {7, 514},  {8, 501},
                                                   {9, 519}, {10, 518}, {11, 517}, {12, 520}, {13, 527}, {14, 523}};
  for (const auto& [activity, cue] : mapped) {
    EXPECT_EQ(ActivityMainLayer::ActivityEnum2CueType(activity), cue);
    EXPECT_EQ(ActivityMainLayer::CueType2ActivityEnum(cue), activity);
  }
  for (int none : {1, 2, 15, 0}) EXPECT_EQ(ActivityMainLayer::ActivityEnum2CueType(none), 0);
  for (int none : {502, 524, 1001}) EXPECT_EQ(ActivityMainLayer::CueType2ActivityEnum(none), 0);
  world.setConfig({{3209, "10"}, {3210, "11"}, {3211, "12"}, {3212, "13"}, {3213, "14"}, {3214, "15"}, {3218, "16"}});
  world.play.m_userInfo.mutable_heroinfo()->set_level(12);
  const std::vector<std::pair<int, int>> levels = {{6, 0},   {7, 0},   {8, 0},   {9, 0},  {10, 13},
                                                   {11, 14}, {12, 15}, {13, 16}, {14, 0}, {5, 0}};
  for (const auto& [activity, level] : levels) EXPECT_EQ(ActivityMainLayer::getActivityOpenLevel(activity), level);
}

// The mark: the plain prompt for a row without a count, the red point with
// the count in one of two fonts otherwise; at the button's top right, 9 in
// and 13 down; as big on screen as `scale` says; gone at 0.
TEST_F(CueTest, MarksShowTheCountAtTheButtonsCorner) {
  engine::Node* holder = engine::Node::create();
  holder->setScale(2);
  engine::Node* button = engine::Node::create();
  button->setContentSize(engine::Size(100, 50));
  button->setScale(0.5f);
  holder->addChild(button);

  cues->PushCue(false, 525, 1, -1, false);
  cues->RefreshCueUI(button, 525, kAnchorTopRight, -1, 0.85f);
  auto* prompt = dynamic_cast<engine::Sprite*>(button->getChildByTag(CueService::kMarkTag));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->getChildByTag(CueService::kCountTag), nullptr);
  EXPECT_EQ(prompt->getPosition(), engine::Point(91, 37));
  EXPECT_FLOAT_EQ(prompt->getScale(), 0.85f);

  struct Case {
    int count;
    const char* font;
  };
  for (const Case& c : std::vector<Case>{{9, "fonts/numbers-24.fnt"}, {10, "fonts/numbers-22.fnt"}}) {
    SCOPED_TRACE(c.count);
    cues->PushCue(false, 502, c.count, -1, true);
    cues->RefreshCueUI(button, 502, kAnchorTopRight, -1, 0.85f);
    cues->RefreshCueUI(button, 502, kAnchorTopRight, -1, 0.85f);  // one label, not two
    engine::Node* mark = button->getChildByTag(CueService::kMarkTag);
    ASSERT_NE(mark, nullptr);
    int labels = 0;
    for (engine::Node* child : mark->getChildren()) labels += dynamic_cast<engine::LabelBMFont*>(child) != nullptr;
    EXPECT_EQ(labels, 1);
    auto* label = dynamic_cast<engine::LabelBMFont*>(mark->getChildByTag(CueService::kCountTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->getString()), std::to_string(c.count));
    EXPECT_EQ(label->getFntFile(), c.font);
  }
  cues->ClearCue(false, 502);
  cues->RefreshCueUI(button, 502, kAnchorTopRight, -1, 0.85f);
  EXPECT_EQ(button->getChildByTag(CueService::kMarkTag), nullptr);
  cues->RefreshCueUI(nullptr, 502, kAnchorTopRight, -1, 0.85f);
}

// Configuration 1051: a leading character and ten x offsets by first digit.
TEST_F(CueTest, CountLabelOffsetsComeFromConfiguration) {
  struct Case {
    const char* config;
    int count;
    engine::Point offset;
  };
  const std::vector<Case> cases = {
      {"", 27, {0, -1}},
      {"#0;1;-2;3;4;5;6;7;8;9", 27, {-2, -1}},
      {"#0;1;-2;3;4;5;6;7;8;9", 0, {0, -1}},
      {"#0;1;-2;3;4;5;6;7;8;9", 915, {9, -1}},
      {"#0;1;-2;3;4;5;6;7;8;9", -3, {0, -1}},
      {"#0;1;2;3;4;5;6;7;8", 27, {0, -1}},
      {"#0;1;2;3;4;5;6;7;8;9;10", 27, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " " + std::to_string(c.count));
    world.setConfig({{1051, c.config}});
    EXPECT_EQ(getGameCueNumberOffset(c.count), c.offset);
    EXPECT_EQ(cues->getGameCueNumberOffset(c.count), c.offset);
  }
}

// A refreshed change redraws the leaf's own button and its ancestors'; the
// call without a type redraws the panel's six cue buttons; without a panel
// nothing is drawn.
TEST_F(CueTest, ARefreshRedrawsTheMenuPanelsButtons) {
  cues->PushCue(true, 508, 1, -1, false);  // no panel yet
  buildPanel({kMenuPaneAchievement, kMenuPaneTask, kMenuPaneShop, kMenuPaneArena});
  EXPECT_EQ(panelButton(kMenuPaneAchievement)->getChildByTag(CueService::kMarkTag), nullptr);
  cues->PushCue(true, 508, 1, -1, false);
  for (int tag : {kMenuPaneAchievement, kMenuPaneTask, kMenuPaneShop})
    EXPECT_NE(panelButton(tag)->getChildByTag(CueService::kMarkTag), nullptr) << tag;
  EXPECT_EQ(panelButton(kMenuPaneArena)->getChildByTag(CueService::kMarkTag), nullptr);
  cues->DeleteCue(true, 508, 2, -1);
  for (int tag : {kMenuPaneAchievement, kMenuPaneTask, kMenuPaneShop})
    EXPECT_EQ(panelButton(tag)->getChildByTag(CueService::kMarkTag), nullptr) << tag;

  cues->PushCue(false, 502, 2, -1, false);
  cues->RefreshBuildMenu();
  EXPECT_NE(panelButton(kMenuPaneTask)->getChildByTag(CueService::kMarkTag), nullptr);
  EXPECT_EQ(panelButton(kMenuPaneAchievement)->getChildByTag(CueService::kMarkTag), nullptr);
}

// The hub as the cue manager finds it: running or not, with a top menu or
// not, and the chat flags and button of the social screen.
class ChatHub : public HubService {
public:
  bool findChatButton(engine::Node*& found) override {
    found = running && withMenu ? button : nullptr;
    return running;
  }
  bool running = false;
  bool withMenu = false;
  engine::Node* button = nullptr;
};

class ChatSocial : public SocialService {
public:
  bool worldChatCue() const override { return bubble; }
  bool privateChatCue() const override { return prompt; }
  engine::Node* chatButton() override { return button; }
  bool prompt = false;
  bool bubble = false;
  engine::Node* button = nullptr;
};

class ChatCueTest : public CueTest {
protected:
  ChatCueTest() {
    hub.button = chatButton();
    social.button = chatButton();
    installHubService(&hub);
    installSocialService(&social);
  }
  ~ChatCueTest() override {
    installHubService(nullptr);
    installSocialService(nullptr);
  }
  engine::Node* chatButton() {
    engine::Node* button = engine::Node::create();
    button->setContentSize(engine::Size(80, 60));
    scene->addChild(button);
    return button;
  }
  ChatHub hub;
  ChatSocial social;
};

// Each case marks from its flags the button it finds: the running hub's,
// none when the hub shows no top menu, else the social screen's.
TEST_F(ChatCueTest, TheChatFlagsMarkTheHubsOrElseTheSocialScreensChatButton) {
  struct Case {
    const char* name;
    bool hubRunning, hubMenu, socialButton, prompt, bubble;
    char marked;  // 'h' the hub's button, 's' the social screen's, '-' none
  } cases[] = {
      {"private line on the hub", true, true, true, true, false, 'h'},
      {"both lines on the hub", true, true, true, true, true, 'h'},
      {"no flag", true, true, true, false, false, '-'},
      {"a hub without its top menu", true, false, true, true, true, '-'},
      {"world line on the social screen", false, false, true, false, true, 's'},
      {"neither screen", false, false, false, true, true, '-'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (engine::Node* button : {hub.button, social.button}) button->removeAllChildren();
    hub.running = c.hubRunning;
    hub.withMenu = c.hubMenu;
    engine::Node* socialButton = social.button;
    if (!c.socialButton) social.button = nullptr;
    social.prompt = c.prompt;
    social.bubble = c.bubble;
    screenCalls().clear();
    cues->pushPrivateChatCue();
    cues->pushPrivateChatCue();  // once more: still one of each mark
    social.button = socialButton;
    EXPECT_EQ(std::count(screenCalls().begin(), screenCalls().end(), "CGameCue::pushPrivateChatCue"), 2);

    engine::Node* marked = c.marked == 'h' ? hub.button : c.marked == 's' ? social.button : nullptr;
    for (engine::Node* button : {hub.button, social.button}) {
      if (button == marked) continue;
      EXPECT_TRUE(button->getChildren().empty()) << (button == hub.button ? "hub" : "social");
    }
    if (!marked) continue;
    EXPECT_EQ(marked->getChildren().size(), static_cast<size_t>(c.prompt + c.bubble));
    auto* prompt = dynamic_cast<engine::Sprite*>(marked->getChildByTag(CueService::kMarkTag));
    ASSERT_EQ(prompt != nullptr, c.prompt);
    if (prompt) {
      // Its top centre 15 above the button's (80 x 60) top centre.
      EXPECT_EQ(prompt->getAnchorPoint(), engine::Point(0.5f, 1));
      EXPECT_EQ(prompt->getPosition(), engine::Point(40, 75));
      EXPECT_FLOAT_EQ(prompt->getScale(), 0.85f);
      EXPECT_EQ(prompt->getZOrder(), 100);
    }
    auto* bubble = dynamic_cast<SpineAnimation*>(marked->getChildByTag(CueService::kCountTag));
    ASSERT_EQ(bubble != nullptr, c.bubble);
    if (bubble) {
      // Its left middle on the button's left middle.
      EXPECT_EQ(bubble->getAnchorPoint(), engine::Point(0, 0.5f));
      EXPECT_EQ(bubble->getPosition(), engine::Point(0, 30));
      EXPECT_EQ(bubble->getAnimationName(), "animation");
      EXPECT_EQ(bubble->getZOrder(), 99);
    }
  }
}

// Clearing takes both marks off the button found, whatever the flags say,
// and leaves the button's other children.
TEST_F(ChatCueTest, ClearingTakesBothMarksOffTheButton) {
  hub.running = hub.withMenu = true;
  social.prompt = social.bubble = true;
  cues->pushPrivateChatCue();
  hub.button->addChild(engine::Node::create(), 0, 7);
  ASSERT_EQ(hub.button->getChildren().size(), 3u);
  social.prompt = social.bubble = false;
  cues->clearPrivateChatCue();
  ASSERT_EQ(hub.button->getChildren().size(), 1u);
  EXPECT_NE(hub.button->getChildByTag(7), nullptr);
  hub.running = false;
  social.button = nullptr;
  cues->clearPrivateChatCue();  // no button: nothing to do
}

}  // namespace
