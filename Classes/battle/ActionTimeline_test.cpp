/*
 * Checks the time line on small trees whose lengths can be added up by hand. The parameterised
 * test runs each tree through both paths, the list and the measurement without a list, and wants
 * the same length and entry count from them. Two further tests look at what totals cannot show:
 * the exact start of each leaf, and which steps remain when optional ones are null. Each test
 * holds a TestDriver while it creates and reads actions.
 */
#include "ActionTimeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "node/Node.h"
#include "testing/TestDriver.h"

namespace {

using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Sequence;
using engine::Spawn;

FiniteTimeAction* wait(float s) { return DelayTime::create(s); }
// Only leaves receive the tag, so a tagged sequence disappears because each of its children does,
// not because of its own tag.
FiniteTimeAction* tagged(FiniteTimeAction* a, int tag) {
  battle::tagLeafSteps(a, tag);
  return a;
}
FiniteTimeAction* seq(std::vector<FiniteTimeAction*> v) { return Sequence::create(v); }
FiniteTimeAction* spawn(std::vector<FiniteTimeAction*> v) { return Spawn::create(v); }

struct Case {
  const char* name;
  // A function instead of a finished tree, so the actions are created in the test body, while the
  // fixture's driver exists, and not when the case list is set up.
  std::function<FiniteTimeAction*()> tree;
  unsigned ignore;
  int length;     // ms
  size_t leaves;  // entries of the time line
};

class ActionTimelineTest : public ::testing::TestWithParam<Case> {
protected:
  engine::TestDriver driver;
};

// An action's tree as the battle builds it: a hit line beside the attack, a
// death display (4001) and a way home (4002) in the tail.
FiniteTimeAction* actionTree() {
  // The run ends at 500, where all three branches start. The hit line ends at 750; the attack ends
  // at 1300 and its way home at 2200; the death display ends at 2300. That makes 1 + 2 + 3 + 2 = 8
  // leaves. Without death 2200 ms and 6 leaves remain, without the way home as well 1300 ms and 4.
  return seq({wait(0.5f),  // the run
              spawn({seq({wait(0.25f), engine::CallFunc::create([] {})}),
                     seq({wait(0.8f),  // the attack
                          tagged(seq({wait(0.3f), wait(0.6f)}), battle::kWayHomeStepTag)}),
                     tagged(seq({wait(0.3f), wait(1.5f)}), battle::kDeathStepTag)})});
}

TEST_P(ActionTimelineTest, LengthAndLeaves) {
  const Case& c = GetParam();
  FiniteTimeAction* tree = c.tree();
  battle::Timeline line = battle::buildTimeline(tree, c.ignore);
  // This length is computed from the entries, so it also fails when a start is wrong, as long as
  // that leaf decides the end.
  EXPECT_EQ(battle::getTimelineLength(line), c.length);
  EXPECT_EQ(line.size(), c.leaves);
  // The measure without the list agrees with the list.
  int steps = -1;
  EXPECT_EQ(battle::timelineLength(tree, c.ignore, &steps), c.length);
  EXPECT_EQ(steps, static_cast<int>(c.leaves));
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ActionTimelineTest,
    ::testing::Values(
        Case{"Null", [] { return nullptr; }, 0, 0, 0}, Case{"OneLeaf", [] { return wait(0.25f); }, 0, 250, 1},
        Case{"SequenceAddsUp",
             [] {
               return seq({wait(0.1f), wait(0.2f), wait(0.3f)});
             },
             0, 600, 3},
        Case{"SpawnTakesLongest",
             [] {
               // All three leaves are listed although only the 700 ms one sets the length.
               return spawn({wait(0.1f), wait(0.7f), wait(0.3f)});
             },
             0, 700, 3},
        Case{"RepeatRunsBackToBack",
             [] {
               // Each round takes 100 + 150 = 250 ms, and three rounds list the two leaves three
               // times, hence 750 and 6.
               return engine::Repeat::create(seq({wait(0.1f), wait(0.15f)}), 3);
             },
             0, 750, 6},
        Case{"TargetedAndEasedAreSeenThrough",
             [] {
               engine::Node* n = engine::Node::create();
               // Neither wrapper is an entry: the wait gives 200 ms and the move inside the ease
               // 400 ms, so two leaves make 600.
               return seq({engine::TargetedAction::create(n, wait(0.2f)),
                           engine::EaseIn::create(engine::MoveBy::create(0.4f, engine::Point(10, 0)), 2)});
             },
             0, 600, 2},
        Case{"InstantLeafTakesNoTime",
             [] {
               // The callback has no duration but still counts as one of the two entries.
               return seq({engine::CallFunc::create([] {}), wait(0.1f)});
             },
             0, 100, 2},
        Case{"WholeAction", actionTree, 0, 2300, 8}, Case{"DeathIgnored", actionTree, battle::kIgnoreDeath, 2200, 6},
        Case{"DeathAndWayHomeIgnored", actionTree, battle::kIgnoreDeath | battle::kIgnoreWayHome, 1300, 4},
        Case{"IgnoredRootIsEmpty", [] { return tagged(wait(1), battle::kDeathStepTag); }, battle::kIgnoreDeath, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ActionTimelineStarts, SequenceChildrenStartWhereTheEarlierOnesEnd) {
  engine::TestDriver driver;
  FiniteTimeAction* a = wait(0.1f);
  FiniteTimeAction* b = wait(0.2f);
  FiniteTimeAction* c = wait(0.05f);
  // `a` runs from 0 to 100, then the spawn's branches both start at 100: `b` ends at 300, the
  // unnamed wait at 400, and `c` follows it until 450.
  FiniteTimeAction* tree = seq({a, spawn({b, seq({wait(0.3f), c})})});
  battle::Timeline line = battle::buildTimeline(tree, 0);
  // An assertion that stops the test, because the lines below index the list.
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line[0], std::make_pair(0, a));
  // Entries come in tree order, so `b` is line[1] and the unnamed wait line[2]. The pairs compare
  // pointers, so it must be this very action.
  EXPECT_EQ(line[1], std::make_pair(100, b));
  EXPECT_EQ(line[3], std::make_pair(400, c));
  EXPECT_EQ(battle::getTimelineLength(line), 450);
}

// The builders' optional steps: nulls leave no hole, whether or not the
// list holds any, and a spawn of one step is that step.
TEST(ActionTimelineLists, NullStepsAreLeftOutAndOneStepSpawnsAsItself) {
  engine::TestDriver driver;
  FiniteTimeAction* a = wait(0.1f);
  FiniteTimeAction* b = wait(0.2f);
  EXPECT_EQ(battle::seqOf({}), nullptr);
  EXPECT_EQ(battle::seqOf({nullptr, nullptr}), nullptr);
  EXPECT_EQ(battle::spawnOf({nullptr}), nullptr);
  // The nulls go first and the count is taken afterwards, so three given steps still come back as
  // `a` itself.
  EXPECT_EQ(battle::spawnOf({nullptr, a, nullptr}), a);
  EXPECT_EQ(battle::spawnOf({a}), a);
  // The first list has no null and is used as it is, the second is filtered into a copy; both must
  // give the same children in the same order.
  for (const std::vector<FiniteTimeAction*>& given :
       std::vector<std::vector<FiniteTimeAction*>>{{a, b}, {nullptr, a, nullptr, b, nullptr}}) {
    // The builders return the base type; the cast shows that a real composite was made and gives
    // access to its children.
    auto* seq = dynamic_cast<Sequence*>(battle::seqOf(given));
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->getActions(), (std::vector<FiniteTimeAction*>{a, b}));
    auto* spawn = dynamic_cast<Spawn*>(battle::spawnOf(given));
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->getActions(), (std::vector<FiniteTimeAction*>{a, b}));
  }
  // One remaining step still gives a sequence of one, where a spawn would hand back the step.
  auto* one = dynamic_cast<Sequence*>(battle::seqOf({nullptr, a}));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->getActions(), (std::vector<FiniteTimeAction*>{a}));
}

}  // namespace
