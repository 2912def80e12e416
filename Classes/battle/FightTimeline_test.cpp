// How early the next action may start: the overlap of an action's tail
// (deaths, ways home) with the next action, and the run to a target.
#include <gtest/gtest.h>

#include "ActionTimeline.h"
#include "PlaybackTestSupport.h"
#include "FightLayer.h"
#include "actions/ActionComposite.h"

namespace {

using battletest::BattleWorld;
using battletest::parseRecord;
using engine::DelayTime;
using engine::FiniteTimeAction;

// 0.5 s run, 0.8 s attack, 0.6 s way home (4002) and a 1.5 s death (4001)
// beside them: 2.0 s in all, 1.9 s without the death, 1.3 s without both.
FiniteTimeAction* actionTree() {
  FiniteTimeAction* home = DelayTime::create(0.6f);
  battle::tagLeafSteps(home, battle::kWayHomeStepTag);
  FiniteTimeAction* death = engine::Sequence::create({DelayTime::create(0.3f), DelayTime::create(1.2f)});
  battle::tagLeafSteps(death, battle::kDeathStepTag);
  return engine::Sequence::create(
      {DelayTime::create(0.5f),
       engine::Spawn::create({engine::Sequence::create({DelayTime::create(0.8f), home}), death})});
}

const char* kFighters =
    "Error: ERR_OK\n"
    "Info { Type: UT_PET Id: 11 Position: 0 MaxHp: 1000 TypeId: 50001 }\n"
    "Info { Type: UT_PET Id: 12 Position: 2 MaxHp: 800 TypeId: 50001 }\n"
    "Info { Type: UT_MONSTER Id: 21 Position: 1 MaxHp: 600 TypeId: 100 }\n";

std::string skillAction(int actor, int target) {
  return "Actions { PlayerId: " + std::to_string(actor) +
         " Skills { Id: 1002 Type: Normal CasterId: " + std::to_string(actor) +
         " TargetList: " + std::to_string(target) + " Op { TargetId: " + std::to_string(target) +
         " Result { OpType: HP Value: -1 } } } }";
}

struct OverlapCase {
  const char* name;
  std::string rounds;
  float overlap;
};

class FightTimelineOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(FightTimelineOverlap, OfActionZero) {
  const OverlapCase& c = GetParam();
  BattleWorld world;
  FightLayer* layer = world.start(parseRecord(std::string(kFighters) + c.rounds));
  layer->roundIndex = 0;
  EXPECT_NEAR(layer->getNextActionOverlap(0, true, actionTree()), c.overlap, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    NextActors, FightTimelineOverlap,
    ::testing::Values(
        // The same figure acts next: its way home is waited for, deaths are not.
        OverlapCase{"SameActorNext", "Rounds { " + skillAction(0, 1) + skillAction(0, 1) + " }", 0.1f},
        // Someone else acts next: the way home overlaps too.
        OverlapCase{"OtherActorNext", "Rounds { " + skillAction(0, 1) + skillAction(2, 1) + " }", 0.7f},
        // Actions without skills are passed over, into the next round.
        OverlapCase{"NextActorInTheNextRound",
                    "Rounds { " + skillAction(0, 1) + " Actions { PlayerId: 1 } } Rounds { " + skillAction(2, 1) + " }",
                    0.7f},
        // The next actor was hit by this action: it first gets half (1031) of
        // its 0.4 s "be hit", 0.7 - 0.2.
        OverlapCase{"NextActorWasHit", "Rounds { " + skillAction(0, 1) + skillAction(1, 0) + " }", 0.5f},
        // The last action of the fight has no next action: deaths only.
        OverlapCase{"LastAction", "Rounds { " + skillAction(0, 1) + " Actions { PlayerId: 1 } }", 0.1f}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(FightTimelineRun, ARunGoesToTheTargetAndNotAgainFromTheGoal) {
  BattleWorld world;
  FightLayer* layer = world.start(parseRecord(std::string(kFighters) + "Rounds { " + skillAction(0, 1) + " }"));
  DataContract::Skill skill;
  ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
      "Id: 1001 Type: Normal CasterId: 0 TargetList: 3 TargetList: 1", &skill));
  Character* caster = layer->GetFighterByPos(0);
  engine::Point goal(0, 0);
  FiniteTimeAction* run = layer->createCharMove(caster, skill, goal, nullptr);
  ASSERT_NE(run, nullptr);
  // The smallest target (1), moved towards the caster by the figures' widths
  // at their scales (about 1): 60 x 1 + 1 x (60 + 10).
  const float casterScale = caster->GetSpineAnimation()->getScale();
  const float targetScale = layer->GetFighterByPos(1)->GetSpineAnimation()->getScale();
  ASSERT_NEAR(casterScale, 1.f, 1e-3);
  ASSERT_NEAR(targetScale, 1.f, 1e-3);
  const engine::Point target = layer->calculateFightPosition(1);
  EXPECT_NEAR(goal.x, target.x - static_cast<int>(60 * targetScale + casterScale * 70), 1e-3);
  EXPECT_NEAR(goal.x, target.x - 130, 1.001);
  EXPECT_NEAR(goal.y, target.y, 1e-3);
  EXPECT_EQ(caster->awayPoint, goal);
  // Its duration is the distance at 500 points per second within 0.2 .. 0.6 s.
  EXPECT_NEAR(run->getDuration(), 0.6f, 1e-3);
  // Standing at the goal already: no run.
  engine::Point again(0, 0);
  EXPECT_EQ(layer->createCharMove(caster, skill, again, nullptr), nullptr);
  // An unknown skill or no target does not run.
  skill.set_id(4242);
  EXPECT_EQ(layer->createCharMove(caster, skill, again, nullptr), nullptr);
  skill.set_id(1001);
  skill.clear_targetlist();
  caster->awayPoint = engine::Point(0, 0);
  EXPECT_EQ(layer->createCharMove(caster, skill, again, nullptr), nullptr);
}

TEST(FightTimelineRun, MoveTimeIsClampedToItsBounds) {
  BattleWorld world;
  FightLayer* layer = world.start(parseRecord(kFighters));
  EXPECT_FLOAT_EQ(FightLayer::getTimeMovePos(engine::Point(300, 400), 500), 1.0f);
  EXPECT_FLOAT_EQ(FightLayer::getTimeMovePos(engine::Point(300, 400), 0), 0.0f);
  EXPECT_FLOAT_EQ(layer->getTimeMovePosWithMinMax(engine::Point(300, 400), 500), 0.6f);
  EXPECT_FLOAT_EQ(layer->getTimeMovePosWithMinMax(engine::Point(3, 4), 500), 0.2f);
  EXPECT_FLOAT_EQ(layer->getTimeMovePosWithMinMax(engine::Point(150, 200), 500), 0.5f);
}

}  // namespace
