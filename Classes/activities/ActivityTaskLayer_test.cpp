// The timed loot and picking events against the loopback server: the day's
// counts asked on entering, the attempt buttons (a free attempt starts the
// battle, a bought one asks first at the price of the purchases so far, used
// up ones lead to the lack-of-resource redirect), the picking stages' level
// gate, the way in through the navigator and the guide hook.
#include "ActivityTaskLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivitiesTestSupport.h"
#include "ActivityScreens.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DungeonRowsTestSupport.h"
#include "GuideManager.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using campaigntest::dungeonRow;
using campaigntest::stageRow;

// Every label's text below `node`, depth first, joined.
std::string allText(engine::Node* node) {
  std::string out;
  if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) out += label->getString();
  for (engine::Node* child : node->getChildren()) out += allText(child);
  return out;
}

// The reply handler reads counts and countsError only when it answers, so a test may still change
// them after opening the screen, as long as the reply has not been taken in.
class ActivityTaskTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  ActivityTaskTest() {
    figureRows({100, 101});
    setConfig({{5006, "100"}, {5007, "100;101;100"}});
    // Level 35 lies between the second picking stage's 30 and the third's 40, so the same hero
    // passes one gate and is stopped by the other.
    heroAttr(DataContract::Level, 35);
    // Prices of the first, second and further purchases; the picking
    // stages need levels 1, 30 and 40.
    tables.activities = acttest::LoadRows<tables::ActivityTable>({
        {{0, "1000"}, {10, "5001"}, {43, "20;50;100"}},
        {{0, "1001"}, {6, "7;8;9;10"}, {10, "5002"}, {11, "1"}, {13, "30"}, {15, "40"}, {43, "30;60"}},
    });
    // Column 10 of the activity rows names the dungeon: 5001 with its single stage 5101 for the
    // loot event, 5002 with three stages for the picking event. The battle outcomes below are
    // checked against these ids.
    tables.dungeons = acttest::LoadRows<tables::DungeonTable>(
        {dungeonRow(5001, 20, {5101}, 0, 0), dungeonRow(5002, 20, {5201, 5202, 5203}, 0, 0)});
    tables.stages = acttest::LoadRows<tables::StageTable>({
        stageRow(5101, "01.Guard", 0, 1, 0, {true}),
        stageRow(5201, "01.Root", 0, 1, 0, {true}),
        stageRow(5202, "02.Trunk", 0, 1, 0, {true}),
        stageRow(5203, "03.Crown", 0, 1, 0, {true}),
    });
    // Short formats keep the expected texts readable: a loot confirmation at price 20 with 0 of 3
    // bought reads "loot:20:0/3".
    dictionary[7081] = "left:%d";
    dictionary[8017] = "loot:%s:%d/%d";
    dictionary[8018] = "pick:%s:%d/%d";
    dictionary[2154] = "level:%d";
    game().Answer("ActivityData", [this](const DataContract::__RPC_Game_ActivityData_ARG_int32_activityType__& a) {
      asked.push_back(a.activitytype());
      DataContract::ActivityDataMsg reply;
      reply.set_error(countsError);
      DataContract::KeyCountPair* pair = reply.add_data1();
      pair->set_objectid(counts[0]);
      // The cast lets the signed test values reach the upper half of the counter: INT32_MIN goes
      // out as 2147483648.
      pair->set_count(static_cast<uint32_t>(counts[1]));
      pair->set_exdata(counts[2]);
      return reply;
    });
    // The guide manager is one object for the whole process, so a guide left running by an earlier
    // test would change what the screen does here. The destructor resets it again for the tests
    // that follow.
    GuideManager::GetSingletonPtr()->resetForTest();
  }
  ~ActivityTaskTest() override {
    GuideManager::GetSingletonPtr()->resetForTest();
    // Both statics outlive the screen; -1 keeps the event of this test from being the starting
    // state of the next.
    ActivityTaskLayer::s_nActivityIndex = -1;
    ActivityMainLayer::m_sActivityType = -1;
  }

  // The event's screen on the running scene; with `reply`, once the counts
  // have arrived.
  ActivityTaskLayer* open(int index, bool reply = true) {
    ActivityTaskLayer* layer = ActivityTaskLayer::showEvent(index);
    if (layer && reply) {
      // Waits for one reply more than have come so far, so the helper also works for the second or
      // third screen opened within one test.
      EXPECT_TRUE(answered(replies.size() + 1));
    }
    return layer;
  }
  static engine::MenuItem* item(ActivityTaskLayer* layer, const char* name) {
    return layer->layout()->findControl<engine::MenuItem>(name);
  }
  // The confirmation is looked for among the screen's direct children; null means that the press
  // asked nothing.
  static Dialog* dialogOf(ActivityTaskLayer* layer) {
    for (engine::Node* child : layer->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) return d;
    return nullptr;
  }
  // What the last press opened: "battle <dungeon> <stage>", "lack <type>",
  // the confirmation's text, or "" for nothing.
  std::string outcome(ActivityTaskLayer* layer, size_t openedBefore) {
    // An open dialog is reported before any screen, so a caller that has confirmed must let the
    // dialog go before asking again. openedBefore has to be taken before the press, or the new
    // screen counts as an old one.
    if (Dialog* dialog = dialogOf(layer)) return allText(dialog);
    if (screens.opened.size() == openedBefore) return "";
    const auto& last = screens.opened.back();
    if (last.first == ScreenId::PrepareFightStart) {
      // The arguments carry just the battle type, with -1 in the other two; dungeon and stage
      // travel in the globals, which is why the text is built from those.
      EXPECT_EQ(last.second.number, DataContract::BT_ACTIVITY);
      EXPECT_EQ(last.second.second, -1);
      EXPECT_EQ(last.second.third, -1);
      return "battle " + std::to_string(global.m_nCurDungeonId) + " " + std::to_string(global.m_nCurStageId);
    }
    // The suffix appears when the redirect flag is off, so an expected plain "lack 100008" also
    // proves that the flag was set.
    if (last.first == ScreenId::LackResDialog)
      return "lack " + std::to_string(last.second.number) + (last.second.flag ? "" : " (no redirect)");
    return "screen " + std::to_string(static_cast<int>(last.first));
  }

  std::vector<int> asked;
  DataContract::ErrorCodes countsError = DataContract::ERR_OK;
  int counts[3] = {2, 0, 3};  // free left, bought, maximum
};

TEST_F(ActivityTaskTest, TheLootEventShowsTheDaysCountsOnceTheyArrive) {
  ActivityTaskLayer* layer = open(ActivityTaskLayer::kLootEvent, false);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getParent(), scene);
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, ActivityMainLayer::kActivityLootEvent);
  EXPECT_FALSE(layer->layout()->findControl("leftCountText")->isVisible()) << "hidden until the counts arrive";
  EXPECT_FALSE(layer->layout()->findControl("monsterNode")->getChildren().empty()) << "the monster stands there";
  EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr)) << "nothing under the screen reacts";

  counts[0] = -4;  // the server's "none left" below zero
  counts[1] = 1;
  // The counts were changed after the screen had opened but before this reply is let through, so
  // the values checked below can only come from the reply.
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(asked, std::vector<int>{1000});
  // The server's -4 is held at 0 in the field as well as in the label, so no later step sees a
  // negative number of free attempts.
  EXPECT_EQ(layer->freeLeft(), 0);
  EXPECT_EQ(layer->bought(), 1u);
  EXPECT_EQ(layer->maximum(), 3u);
  auto* left = layer->layout()->findControl<engine::LabelTTF>("leftCountText");
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->isVisible());
  EXPECT_STREQ(left->getString(), "left:0");

  layer->onClose(nullptr);
  EXPECT_EQ(layer->getParent(), nullptr);
}

// A reply with an error shows its code as a hint and leaves the fields at their starting zeros,
// with the count label still hidden.
TEST_F(ActivityTaskTest, ARefusedCountKeepsTheCountsAndSaysWhy) {
  countsError = DataContract::ERR_INVALID_MESSAGE;
  ActivityTaskLayer* layer = open(ActivityTaskLayer::kLootEvent);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  EXPECT_EQ(layer->freeLeft(), 0);
  EXPECT_EQ(layer->maximum(), 0u);
  EXPECT_FALSE(layer->layout()->findControl("leftCountText")->isVisible());
  // The player still gets an answer to the button: nothing left to buy.
  const size_t before = screens.opened.size();
  // With nothing stored, 0 bought already meets a maximum of 0, so the press ends where a used up
  // day ends.
  driver.tapMiddleOf(item(layer, "lootItem"));
  EXPECT_EQ(outcome(layer, before), "lack 100008");
}

// The loot button by the counts the server gave (or before it gave them).
TEST_F(ActivityTaskTest, TheLootButtonUsesFreeAttemptsFirstThenSellsAtTheListedPrice) {
  // The price is picked by the purchases so far and stays at the last one listed: with 20;50;100,
  // 0 bought costs 20, 1 costs 50 and 5 costs 100. A free attempt comes before the purchase limit,
  // so 2 free with 3 of 3 bought still starts the battle.
  const struct {
    const char* name;
    bool reply;
    int free, bought, max;
    const char* press;    // what the press opens
    const char* confirm;  // what the confirmation then starts
  } cases[] = {
      {"pressed before the counts", false, 2, 0, 3, "lack 100008", ""},
      {"free attempts left", true, 1, 0, 3, "battle 5001 5101", ""},
      {"free attempts with the purchases used up", true, 2, 3, 3, "battle 5001 5101", ""},
      {"purchases used up", true, 0, 3, 3, "lack 100008", ""},
      {"the first purchase", true, 0, 0, 3, "loot:20:0/3", "battle 5001 5101"},
      {"the second purchase", true, 0, 1, 3, "loot:50:1/3", "battle 5001 5101"},
      {"more purchases than prices", true, 0, 5, 9, "loot:100:5/9", "battle 5001 5101"},
      // The server's counters are 32 unsigned bits (-1 here is 4294967295).
      {"an unbounded maximum", true, 0, 0, -1, "loot:20:0/4294967295", "battle 5001 5101"},
      {"purchases past INT_MAX", true, 0, INT32_MIN, -1, "loot:100:2147483648/4294967295", "battle 5001 5101"},
      {"an unbounded day used up", true, 0, -1, -1, "lack 100008", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    counts[0] = c.free;
    counts[1] = c.bought;
    counts[2] = c.max;
    // Cleared for each case, so that a battle text cannot pass on the ids left by the case before
    // it.
    global.m_nCurDungeonId = -1;
    global.m_nCurStageId = -1;
    ActivityTaskLayer* layer = open(ActivityTaskLayer::kLootEvent, c.reply);
    ASSERT_NE(layer, nullptr);
    size_t before = screens.opened.size();
    driver.tapMiddleOf(item(layer, "lootItem"));
    EXPECT_EQ(outcome(layer, before), c.press);
    if (Dialog* dialog = dialogOf(layer)) {
      // Taken anew, because the confirmation's own result is measured from here and not from the
      // first press.
      before = screens.opened.size();
      dialog->onBtnConfirm(nullptr);
      // The frames let the confirmed dialog leave the screen; while it is still a child, outcome
      // would return its text instead of the battle.
      driver.frames(2);
      EXPECT_EQ(outcome(layer, before), c.confirm);
    }
    layer->onClose(nullptr);
    // Takes in the reply that is still on its way. Left pending, it would be counted as the next
    // case's reply, and that case would press before its own counts had come.
    if (!c.reply) {
      EXPECT_TRUE(answered(replies.size() + 1)) << "the late reply finds the screen gone";
    }
  }
}

TEST_F(ActivityTaskTest, PickingStagesAskTheirLevelThenPlayTheirOwnStage) {
  // One free attempt keeps the purchase dialog out of the first two presses, so they show the
  // level gate alone.
  counts[0] = 1;
  ActivityTaskLayer* layer = open(ActivityTaskLayer::kPickingEvent);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(asked, std::vector<int>{1001});
  EXPECT_EQ(ActivityMainLayer::m_sActivityType, ActivityMainLayer::kActivityPickingEvent);
  for (const char* node : {"monsterNode0", "monsterNode1", "monsterNode2"})
    EXPECT_FALSE(layer->layout()->findControl(node)->getChildren().empty()) << node;
  // The first three prize pets stand inside the description panel, beside
  // its title bar.
  engine::Node* descrip = layer->layout()->findControl("descripBg");
  engine::Node* title = layer->layout()->findControl("descripTitleBg");
  ASSERT_TRUE(descrip && title);
  // The rectangle starts at 0,0 because a child's bounding box is given in its parent's space,
  // here the description panel's own.
  const engine::Rect panel(0, 0, descrip->getContentSize().width, descrip->getContentSize().height);
  int portraits = 0;
  for (engine::Node* child : descrip->getChildren()) {
    if (child == title) continue;
    ++portraits;
    const engine::Rect box = child->boundingBox();
    EXPECT_TRUE(panel.containsPoint(box.origin) && panel.containsPoint(engine::Point(box.getMaxX(), box.getMaxY())))
        << "portrait " << portraits << " at " << box.origin.x << "," << box.origin.y;
  }
  // The row lists four ids, 7;8;9;10, so three portraits also prove that the list is cut.
  EXPECT_EQ(portraits, 3);

  size_t before = screens.opened.size();
  driver.tapMiddleOf(item(layer, "stage3"));
  EXPECT_EQ(hint(), "level:40") << "the hero is level 35";
  EXPECT_EQ(outcome(layer, before), "");
  // The refused stage is still remembered as the chosen one, so chosenStage tells what was pressed
  // and not what was started.
  EXPECT_EQ(layer->chosenStage(), 3);

  // The old value of `before` still holds, as the refused press opened nothing. Button n plays the
  // n-th stage of dungeon 5002, here 5202.
  driver.tapMiddleOf(item(layer, "stage2"));
  EXPECT_EQ(outcome(layer, before), "battle 5002 5202") << "level 30 is enough";
  EXPECT_EQ(layer->chosenStage(), 2);
  layer->onClose(nullptr);

  // The prices are 30;60, so 1 bought costs 60 and 4 bought stays at 60. A used up day leads to
  // 100007 here, where the loot event leads to 100008.
  const struct {
    int free, bought, max;
    const char* stage;
    const char* press;
  } cases[] = {
      {0, 2, 2, "stage1", "lack 100007"},
      {0, 1, 2, "stage1", "pick:60:1/2"},
      {0, 4, 6, "stage2", "pick:60:4/6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    counts[0] = c.free;
    counts[1] = c.bought;
    counts[2] = c.max;
    layer = open(ActivityTaskLayer::kPickingEvent);
    ASSERT_NE(layer, nullptr);
    before = screens.opened.size();
    driver.tapMiddleOf(item(layer, c.stage));
    EXPECT_EQ(outcome(layer, before), c.press);
    if (Dialog* dialog = dialogOf(layer)) {
      before = screens.opened.size();
      dialog->onBtnConfirm(nullptr);
      driver.frames(2);
      // Character 5 of "stage1" is the digit after the word, which tells the two stages used in
      // the table apart.
      EXPECT_EQ(outcome(layer, before), std::string("battle 5002 ") + (c.stage[5] == '1' ? "5201" : "5202"));
    }
    layer->onClose(nullptr);
  }
}

// Goes through the navigator instead of showEvent, to prove that the screen id is wired to it and
// that the number in the arguments becomes the event played.
TEST_F(ActivityTaskTest, OnlyTheTwoTimedEventsOpenThroughTheNavigator) {
  engine::Node* shown = navigator().open(ScreenId::ActivityTask, ScreenArgs{ActivityTaskLayer::kPickingEvent});
  auto* layer = dynamic_cast<ActivityTaskLayer*>(shown);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(ActivityTaskLayer::s_nActivityIndex, 1001);
  EXPECT_EQ(layer->eventIndex(), 1001);
  EXPECT_EQ(layer->getParent(), scene);
  EXPECT_EQ(screenCalls().back(), "ActivityTaskLayer::create 1001");
  layer->onClose(nullptr);
  // The reply arrives after the screen has closed and must be taken in without it.
  EXPECT_TRUE(answered(1));

  // 12 is a value s_nActivityIndex may hold, yet no timed event, so it is turned away like -1 and
  // 1004: no screen is returned and none is left on the scene.
  for (int index : {ActivityTaskLayer::kWorldBoss, -1, 1004}) {
    EXPECT_EQ(navigator().open(ScreenId::ActivityTask, ScreenArgs{index}), nullptr) << index;
    EXPECT_TRUE(onScene<ActivityTaskLayer>().empty()) << index;
  }
}

TEST_F(ActivityTaskTest, TheEventsGuideShowsItsDialogAndEndsAtTheNextTouch) {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  // The hook builds no dialog, so the test looks at the guide's step and overlay alone.
  guide->startDialog = [](engine::Node*, int, int, int) -> engine::Layer* { return nullptr; };
  // The guide has to be running before the screen opens, because the screen's guide hook fills in
  // the current step of a running guide.
  guide->startGuide(1025, 4);
  ActivityTaskLayer* layer = open(ActivityTaskLayer::kLootEvent);
  ASSERT_NE(layer, nullptr);
  const GuideDate& step = guide->getCurGuideDate();
  EXPECT_EQ(step.guideType, 1025);
  EXPECT_EQ(step.step, 4);
  EXPECT_EQ(step.showKind, kGuideShowDialog);
  EXPECT_EQ(step.dialogIndex, 0);
  EXPECT_EQ(step.dialogTrigger, kGuideDialogTriggerFeature);
  // A dialog step points at no control, so there is no target although the overlay is up.
  EXPECT_EQ(guide->target(), nullptr);
  ASSERT_NE(guide->overlay(), nullptr);
  EXPECT_EQ(guide->overlay()->getParent(), scene);
  ASSERT_TRUE(guide->overlay()->stepAction);
  // Stands for the player's touch: it runs what the overlay would run, which ends the guide and
  // records 1025 as done.
  guide->overlay()->stepAction();
  EXPECT_EQ(guide->getCurGuideType(), -1) << "the touch ends the guide";
  EXPECT_TRUE(global.testArchive(kGuideArchive, 1025));
  layer->onClose(nullptr);

  // Without its guide running the picking event only marks its guide done.
  EXPECT_FALSE(global.testArchive(kGuideArchive, 1024));
  layer = open(ActivityTaskLayer::kPickingEvent);
  ASSERT_NE(layer, nullptr);
  // Opening the screen must not start a guide by itself; it just leaves the done mark for 1024.
  EXPECT_EQ(guide->getCurGuideType(), -1);
  EXPECT_TRUE(global.testArchive(kGuideArchive, 1024));
}

}  // namespace
