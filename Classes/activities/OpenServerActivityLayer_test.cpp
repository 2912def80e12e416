// The server-opening window: the goals of activity row 1004, what a
// progress reply shows, the date window, and the window against the
// loopback server (the first goal chosen once the opening time is known,
// late replies for another goal ignored, failures leaving the list alone).
#include "OpenServerActivityLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "ConfigurableNode.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using acttest::LoadRows;
using acttest::Row;
using acttest::trace;
using acttest::traceList;

// One goal as written in the table: n is its number from 0 to 7, and the other fields stay text so
// that a test can pass empty or odd values.
struct GoalSpec {
  int n;
  std::string id, remark, target, awards;
};

// Row 1004 with the given goals (columns: Days 7; goal n's id 11 + 2n,
// remark 12 + 2n, target 27 + 2n, awards 43 + 2n).
Row openingRow(const std::vector<GoalSpec>& goals, const std::string& days = "7") {
  // A goal takes four columns. For goal 6 they are 23 for the id, 24 for the remark, 39 for the
  // target and 55 for the awards; columns of goals not given stay unset.
  Row row{{0, "1004"}, {7, days}};
  for (const GoalSpec& g : goals) {
    row[11 + 2 * g.n] = g.id;
    row[12 + 2 * g.n] = g.remark;
    row[27 + 2 * g.n] = g.target;
    row[43 + 2 * g.n] = g.awards;
  }
  return row;
}

TEST(OpeningGoals, GoalsAreTheRowsPositiveIdsWithTheirTargetsAndAwards) {
  // Goals 3 and 4 have the ids 0 and -4 and must be dropped, while goals 1, 5 and 7 are not in the
  // row at all. Goals 0, 2 and 6 remain, and 0 and 6 share an id for the search below.
  auto table = LoadRows<tables::ActivityTable>({openingRow({{0, "10001", "reach 10", "10", "1:10000;2:50"},
                                                            {2, "10002", "reach 20", "-1", ""},
                                                            {3, "0", "none", "5", ""},
                                                            {4, "-4", "none", "5", ""},
                                                            {6, "10001", "again", "30", "7:1;"}})});
  const auto goals = opening::goalsOf(*tables::FindRecord(*table, 1004));
  ASSERT_EQ(goals.size(), 3u);
  // The index is the goal's number in the row and not its place in the result, which is why the
  // second goal kept has index 2.
  EXPECT_EQ(goals[0].index, 0);
  EXPECT_EQ(goals[0].achievementId, 10001);
  EXPECT_EQ(goals[0].remark, "reach 10");
  EXPECT_EQ(goals[0].target, 10);
  ASSERT_EQ(goals[0].rewards.size(), 2u);
  EXPECT_EQ(goals[0].rewards[1].id, "2");
  EXPECT_EQ(goals[0].rewards[1].count, "50");
  EXPECT_EQ(goals[1].index, 2);
  EXPECT_EQ(goals[1].target, opening::kNoTarget);
  EXPECT_TRUE(goals[1].rewards.empty());
  // The text "7:1;" ends in a separator, and the empty entry after it must not count as an award.
  EXPECT_EQ(goals[2].rewards.size(), 1u);
  // Of two goals with the same id the higher-numbered is chosen.
  ASSERT_NE(opening::findGoal(goals, 10001), nullptr);
  EXPECT_EQ(opening::findGoal(goals, 10001)->index, 6);
  EXPECT_EQ(opening::findGoal(goals, 555), nullptr);
}

TEST(OpeningGoals, AProgressReplyShowsTheCountAndTheGoalsState) {
  opening::Goal counted;
  counted.achievementId = 10001;
  counted.target = 10;
  // A copy with the same id and another target, so the target alone makes the difference between
  // the two goals.
  opening::Goal uncounted = counted;
  uncounted.target = opening::kNoTarget;
  // The first pair belongs to another goal and holds 10, exactly the target. Reading the first
  // pair instead of the matching one would show 10 / 10 in the case that expects 3 / 10.
  const auto counts = [](uint32_t count) {
    DataContract::ActivityDataMsg msg;
    auto* other = msg.add_data1();
    other->set_objectid(10002);
    other->set_count(10);
    auto* pair = msg.add_data1();
    pair->set_objectid(10001);
    pair->set_count(count);
    return msg;
  };
  // Each case gives the kept counts and the trace list separately, because the first decides the
  // text and reached, and the second only rewarded. With both flags true, as in the rewarded case,
  // the window chooses which one to show.
  const struct {
    const char* name;
    const opening::Goal& goal;
    DataContract::ActivityDataMsg counts;
    DataContract::AchievementTraceList traces;
    bool setCount;
    const char* text;
    bool rewarded, reached;
  } cases[] = {
      {"below the target", counted, counts(3), traceList({trace(10001, 3, 10)}), true, "3 / 10", false, false},
      {"at the target", counted, counts(10), traceList({trace(10001, 10, 10)}), true, "10 / 10", false, true},
      {"above the target", counted, counts(12), traceList({trace(10001, 12, 10)}), true, "12 / 10", false, false},
      {"rewarded", counted, counts(10), traceList({trace(10001, 10, 10, true)}), true, "10 / 10", true, true},
      {"no trace: not rewarded", counted, counts(10), traceList({}), true, "10 / 10", false, true},
      {"no count kept", counted, DataContract::ActivityDataMsg(), traceList({trace(10001, 0, 10)}), false, "", false,
       false},
      {"a goal without a count", uncounted, counts(10), traceList({trace(10001, 0, 10, true)}), true, "no count", true,
       false},
  };
  for (const auto& c : cases) {
    const opening::Progress p = opening::progressOf(c.goal, c.counts, c.traces, "no count");
    EXPECT_EQ(p.setCount, c.setCount) << c.name;
    EXPECT_EQ(p.countText, c.text) << c.name;
    EXPECT_EQ(p.rewarded, c.rewarded) << c.name;
    EXPECT_EQ(p.reached, c.reached) << c.name;
  }
}

TEST(OpeningGoals, TheDateWindowTextTakesYearMonthDayAndHourOfBothEnds) {
  std::tm start{}, end{};
  // Fields as std::tm stores them: 123 years after 1900 and month 10 counted from 0, which is
  // November 2023.
  start.tm_year = 123, start.tm_mon = 10, start.tm_mday = 14, start.tm_hour = 22;
  end.tm_year = 123, end.tm_mon = 10, end.tm_mday = 21, end.tm_hour = 22;
  EXPECT_EQ(opening::dateWindowText("%d.%d.%d %d - %d.%d.%d %d", start, end), "2023.11.14 22 - 2023.11.21 22");
  // Zeroed times still print: the year becomes 1900 and the month 1, while day and hour stay 0.
  // The window shows this line when a goal is chosen before an opening time is known.
  EXPECT_EQ(opening::dateWindowText("%d.%d.%d %d - %d.%d.%d %d", std::tm{}, std::tm{}), "1900.1.0 0 - 1900.1.0 0");
}

// Runs the window against the loopback server with two goals in row 1004. Goal 10001 is complete
// and rewarded, goal 10002 stands at 5 of 20, so the state of one is easily told from the other's.
class OpeningWindowTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  OpeningWindowTest() {
    dictionary[7141] = "%d.%d.%d %d - %d.%d.%d %d";
    dictionary[7142] = "no count";
    achievements({acttest::achievementRow(10001, 1, 10), acttest::achievementRow(10002, 1, 20)});
    // The first goal's awards mix three cases: a plain entry, an id no table knows, and -1, the
    // value that also stands for an unreadable id.
    tables.activities = LoadRows<tables::ActivityTable>(
        {openingRow({{0, "10001", "reach 10", "10", "1:10000;99999:1;-1:0"}, {1, "10002", "reach 20", "20", "2:5"}})});
    server.GetFixture().openServiceTime = 1700000000;  // 2023-11-14 22:13 UTC
    server.GetFixture().achievements[1] = {trace(10001, 10, 10, true), trace(10002, 5, 20)};
  }

  // Opens through the public entry and gives null unless exactly one window is on the scene, so a
  // test for non-null also proves that an older window is gone.
  OpenServerActivityLayer* open() {
    OpenServerActivityLayer::ShowOpenServerActivityLayer();
    driver.frame();
    auto layers = onScene<OpenServerActivityLayer>();
    return layers.size() == 1 ? layers[0] : nullptr;
  }
  std::string text(OpenServerActivityLayer* layer, const char* name) {
    auto* label = layer->layout()->findControl<engine::LabelTTF>(name);
    // The marker text keeps a missing label apart from one that is present but empty.
    return label ? label->string() : "<none>";
  }
  bool shown(OpenServerActivityLayer* layer, const char* name) {
    engine::Node* node = layer->layout()->findControl(name);
    return node && node->isVisible();
  }
  // Finds a goal by the tag the list gave it, its achievement id.
  engine::MenuItem* goalButton(OpenServerActivityLayer* layer, int id) {
    return dynamic_cast<engine::MenuItem*>(layer->goalMenu()->getChildByTag(id));
  }
};

TEST_F(OpeningWindowTest, TheTopGoalIsChosenOnceTheOpeningTimeIsKnown) {
  OpenServerActivityLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getTag(), OpenServerActivityLayer::kTag);
  EXPECT_EQ(layer->getZOrder(), OpenServerActivityLayer::kZOrder);
  EXPECT_TRUE(layer->hasScrollView());
  // Remembered to show that the two replies alone do not change the date line; the choice of the
  // goal writes it.
  const std::string before = text(layer, "requiredata");
  ASSERT_TRUE(answered(2)) << "the counts, then the opening time";
  EXPECT_EQ(text(layer, "requiredata"), before) << "0.1 s later";
  // Eight frames are enough to pass the 0.1 s delay, after which the choice sends the third
  // request.
  driver.frames(8);
  ASSERT_TRUE(answered(3));
  EXPECT_TRUE(sent("GetAchievmentProgress"));
  EXPECT_EQ(layer->selectedGoal(), goalButton(layer, 10001)) << "goal 0 sits on top";
  EXPECT_TRUE(layer->selectedGoal()->isSelected());
  // The opening time plus the row's 7 days, with the same hour at both ends.
  EXPECT_EQ(text(layer, "requiredata"), "2023.11.14 22 - 2023.11.21 22");
  EXPECT_EQ(text(layer, "requiretext"), "reach 10");
  EXPECT_EQ(text(layer, "countnumber"), "10 / 10");
  EXPECT_TRUE(shown(layer, "activity_states_complete")) << "rewarded";
  EXPECT_FALSE(shown(layer, "activity_states_finish"));
  // The award row keeps a place for the ids no table knows.
  ASSERT_NE(layer->awardMenu(), nullptr);
  std::vector<int> tags;
  for (engine::Node* item : layer->awardMenu()->getChildren()) tags.push_back(item->getTag());
  // The tags follow the order of the award text, and the empty places keep theirs, so three
  // entries always give three items.
  EXPECT_EQ(tags, (std::vector<int>{1, 99999, -1}));
  // Later awards stand further to the right.
  EXPECT_LT(layer->awardMenu()->getChildren()[0]->getPositionX(), layer->awardMenu()->getChildren()[2]->getPositionX());
}

TEST_F(OpeningWindowTest, AReplyForAGoalNoLongerChosenIsIgnored) {
  OpenServerActivityLayer* layer = open();
  ASSERT_TRUE(answered(2));
  // Both goals are chosen before either progress reply is awaited. Four replies come in all, and
  // the one for 10001, which is rewarded, must not mark goal 10002.
  layer->onItemSelected(goalButton(layer, 10001));
  layer->onItemSelected(goalButton(layer, 10002));
  ASSERT_TRUE(answered(4));
  EXPECT_EQ(layer->selectedGoal(), goalButton(layer, 10002));
  EXPECT_FALSE(goalButton(layer, 10001)->isSelected());
  EXPECT_EQ(text(layer, "requiretext"), "reach 20");
  EXPECT_EQ(text(layer, "countnumber"), "5 / 20");
  EXPECT_FALSE(shown(layer, "activity_states_complete")) << "goal 10001's state stays off goal 10002";
  EXPECT_FALSE(shown(layer, "activity_states_finish"));
  // A touch anywhere keeps the chosen goal highlighted.
  layer->selectedGoal()->unselected();
  layer->ccTouchEnded(nullptr, nullptr);
  EXPECT_TRUE(layer->selectedGoal()->isSelected());
}

// Breaks the chain at two points: first the opening time is unknown, then the counts are refused.
// Neither may choose a goal, and the list must stay usable.
TEST_F(OpeningWindowTest, WithoutCountsOrOpeningTimeNothingIsChosen) {
  server.GetFixture().openServiceTime = -1;
  OpenServerActivityLayer* layer = open();
  ASSERT_TRUE(answered(2));
  // Longer than the eight frames that suffice elsewhere, so a choice scheduled by mistake would
  // have been made by now.
  driver.frames(12);
  EXPECT_TRUE(settled());
  EXPECT_FALSE(sent("GetAchievmentProgress"));
  // Chosen by hand, the dates come from zeroed fields.
  layer->onItemSelected(goalButton(layer, 10002));
  EXPECT_EQ(text(layer, "requiredata"), "1900.1.0 0 - 1900.1.0 0");
  layer->onMenuClose(nullptr);

  // The counts now come back with an error, which must stop the chain before the opening time is
  // asked for.
  game().Answer("ActivityData", [] {
    DataContract::ActivityDataMsg reply;
    reply.set_error(DataContract::ERR_INVALID_MESSAGE);
    return reply;
  });
  // Forgets the first window's replies, so that the count awaited below is for the second window
  // alone.
  replies.clear();
  layer = open();
  const std::string before = text(layer, "requiredata");
  ASSERT_TRUE(answered(1));
  driver.frames(12);
  EXPECT_TRUE(settled());
  EXPECT_FALSE(sent("GetOpenServeiceTime"));
  // The refused counts are reported once with their error code, unlike a refused progress reply,
  // which stays silent.
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  EXPECT_EQ(text(layer, "requiredata"), before);
  EXPECT_EQ(layer->goals().size(), 2u) << "the list stays";
}

// The second open happens while the first window is still up, so it tests the replacement as well
// as a row without goals.
TEST_F(OpeningWindowTest, OneWindowAtATimeAndNoListWithoutGoals) {
  ASSERT_NE(open(), nullptr);
  // The row is still there but holds no goals, so the window opens with an empty list and without
  // a scroll view.
  tables.activities = LoadRows<tables::ActivityTable>({openingRow({})});
  OpenServerActivityLayer* layer = open();
  ASSERT_NE(layer, nullptr) << "exactly one window";
  EXPECT_TRUE(layer->goals().empty());
  EXPECT_FALSE(layer->hasScrollView());
  EXPECT_EQ(layer->selectedGoal(), nullptr);
  EXPECT_TRUE(settled());
}

// Sends real taps through the touch dispatcher. They reach the goal list and the award row only
// because those are served at -130, before the window at -129 claims the touch.
TEST_F(OpeningWindowTest, AFingerChoosesAGoalOpensAnAwardAndClosesTheWindow) {
  OpenServerActivityLayer* layer = open();
  ASSERT_TRUE(answered(2));
  driver.frames(8);
  ASSERT_TRUE(answered(3));
  engine::MenuItem* second = goalButton(layer, 10002);
  ASSERT_TRUE(onWindow(second));
  ASSERT_TRUE(tapOn(second));
  EXPECT_EQ(layer->selectedGoal(), second) << "the tap reached the goal list";
  ASSERT_TRUE(answered(4));
  EXPECT_EQ(text(layer, "requiretext"), "reach 20");
  ASSERT_NE(layer->awardMenu(), nullptr);
  // Tag 2 is the object of the second goal's award "2:5", so finding it also shows that the award
  // row was rebuilt for the new goal.
  engine::Node* award = layer->awardMenu()->getChildByTag(2);
  ASSERT_TRUE(onWindow(award));
  hints.clear();
  ASSERT_TRUE(tapOn(award));
  EXPECT_EQ(layer->selectedGoal(), second) << "the award, not the window, took the tap";
  engine::Node* close = layer->layout()->findControl("closeItem");
  ASSERT_TRUE(onWindow(close));
  ASSERT_TRUE(tapOn(close));
  EXPECT_TRUE(onScene<OpenServerActivityLayer>().empty());
}

// Each reply of the window's chain, in and out: what is asked next (with its
// argument), the dates, the chosen goal and its labels. An opening time of 0
// or below -1 is a time like any other; only -1 means none is known.
TEST_F(OpeningWindowTest, EachReplyOfTheChainLeavesItsWholeEffect) {
  // A null text means that the label must keep what the layout gave it. The times 0 and -2 lie on
  // either side of the -1 that means unknown: the second prints as 23 hours on the last day of
  // 1969, and its end falls 7 days later.
  const struct {
    const char* name;
    int64_t openingTime;
    bool progressRefused;
    const char *dates, *count;  // nullptr: as the layout left it
    bool chosen, complete;
  } cases[] = {
      {"an opening time", 1700000000, false, "2023.11.14 22 - 2023.11.21 22", "10 / 10", true, true},
      {"the epoch itself", 0, false, "1970.1.1 0 - 1970.1.8 0", "10 / 10", true, true},
      {"a second before the epoch", -2, false, "1969.12.31 23 - 1970.1.7 23", "10 / 10", true, true},
      {"no opening time", -1, false, nullptr, nullptr, false, false},
      {"the progress refused", 1700000000, true, "2023.11.14 22 - 2023.11.21 22", nullptr, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every answer below notes its call with the argument, so one comparison checks which requests
    // went out, in what order and with what values.
    std::vector<std::string> asked;
    game().Answer("ActivityData", [&asked](const DataContract::__RPC_Game_ActivityData_ARG_int32_activityType__& a) {
      asked.push_back("ActivityData " + std::to_string(a.activitytype()));
      DataContract::ActivityDataMsg reply;
      reply.set_error(DataContract::ERR_OK);
      auto* pair = reply.add_data1();
      pair->set_objectid(10001);
      // Equal to the goal's target, so the label reads 10 / 10 and the goal counts as reached as
      // well as rewarded.
      pair->set_count(10);
      return reply;
    });
    game().Answer("GetOpenServeiceTime",
                  [&asked, &c](const DataContract::__RPC_Game_GetOpenServeiceTime_ARG_int32_placeholder__& a) {
                    asked.push_back("GetOpenServeiceTime " + std::to_string(a.placeholder()));
                    return c.openingTime;
                  });
    game().Answer("GetAchievmentProgress",
                  [&asked, &c](const DataContract::__RPC_Game_GetAchievmentProgress_ARG_uint32_achId__& a) {
                    asked.push_back("GetAchievmentProgress " + std::to_string(a.achid()));
                    // The trace echoes the id asked for and is marked as rewarded, so an accepted
                    // reply must show the complete mark.
                    DataContract::AchievementTraceList reply = traceList({trace(a.achid(), 10, 10, true)});
                    if (c.progressRefused) reply.set_error(DataContract::ERR_INVALID_MESSAGE);
                    return reply;
                  });
    replies.clear();
    hints.clear();
    OpenServerActivityLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Read before any reply is awaited; these are the expected texts wherever a case says the
    // label stays untouched.
    const std::string dates = text(layer, "requiredata"), count = text(layer, "countnumber"),
                      remark = text(layer, "requiretext");
    ASSERT_TRUE(answered(2));
    driver.frames(8);  // the goal is chosen 0.1 s after the opening time
    // A chain that ends at the opening time has two replies, and one that chooses a goal has
    // three, even when the third is an error.
    ASSERT_TRUE(answered(c.chosen ? 3 : 2));
    EXPECT_TRUE(settled());
    std::vector<std::string> expected = {"ActivityData 1004", "GetOpenServeiceTime 1"};
    if (c.chosen) expected.push_back("GetAchievmentProgress 10001");
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(text(layer, "requiredata"), c.dates ? c.dates : dates);
    EXPECT_EQ(text(layer, "countnumber"), c.count ? c.count : count);
    EXPECT_EQ(text(layer, "requiretext"), c.chosen ? "reach 10" : remark);
    // Without an opening time the top goal is already held as selected, but it must not be
    // highlighted.
    EXPECT_EQ(goalButton(layer, 10001)->isSelected(), c.chosen);
    EXPECT_EQ(shown(layer, "activity_states_complete"), c.complete);
    // Not shown in any case: an accepted reply says rewarded, which goes first, and otherwise no
    // progress is applied.
    EXPECT_FALSE(shown(layer, "activity_states_finish"));
    EXPECT_TRUE(hints.empty()) << "a refused progress says nothing";
    // Closes the window so that the next case starts with none on the scene.
    layer->onMenuClose(nullptr);
  }
}

}  // namespace
