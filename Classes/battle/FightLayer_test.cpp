#include "FightLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PlaybackTestSupport.h"
#include "Global.h"
#include "ScreenCalls.h"
#include "testkit/LogCapture.h"
#include "AreaLinksTestSupport.h"
#include "sprite/ScreenBreakSprite.h"

namespace {

using battletest::BattleWorld;
using battletest::loadRecord;
using battletest::parseRecord;

int count(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(FightLayerScene, SceneHoldsTheLayerAtTagOneAndSetsTheScreen) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("one_wave.txtpb"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(world.global.m_nScreenId, 1005);
  EXPECT_EQ(world.driver.runningScene()->getChildByTag(1), layer);
  // Both teams stand in their slots; the figures are tagged 100 + position.
  ASSERT_NE(layer->GetFighterByPos(0), nullptr);
  ASSERT_NE(layer->GetFighterByPos(3), nullptr);
  EXPECT_EQ(layer->GetFighterByPos(3)->getTag(), 103);
  EXPECT_EQ(layer->GetFighterByPos(5), nullptr);
  EXPECT_EQ(layer->GetFighterByPos(12), nullptr);
  EXPECT_EQ(world.driver.scheduler()->getTimeScale(), 1.0f);
}

TEST(FightLayerDriver, PlaysTheRecordToItsEndRoundByRound) {
  BattleWorld world;
  world.start(loadRecord("one_wave.txtpb"));
  ASSERT_TRUE(world.runToEnd());
  const std::vector<std::string> lines = world.lines();
  // The fight's opening operation is shown; the first round's own opening
  // (-999 on position 0) never is; the second round's buff is.
  EXPECT_EQ(count(lines, "hp 1 -10"), 1);
  EXPECT_EQ(count(lines, "hp 0 -999"), 0);
  EXPECT_EQ(count(lines, "buff 0 7"), 1);
  EXPECT_EQ(count(lines, "hp 1 -120"), 1);
  EXPECT_EQ(count(lines, "hp 1 -200"), 1);
  EXPECT_EQ(count(lines, "hp 0 -50"), 1);
  EXPECT_EQ(count(lines, "die 3"), 1);
  EXPECT_EQ(count(lines, "drop 3 5001"), 1);
  EXPECT_EQ(lines.back(), "end");
  EXPECT_EQ(world.hud->calls.front(), "round 2");
  EXPECT_EQ(world.fightsOver, 1);
  // The gauges follow 0.2 s after their texts: 600 - 10 - 120 - 200, and
  // the dead monster at 0.
  world.run(0.5f);
  EXPECT_EQ(world.layer->GetFighterByPos(1)->hp, 270);
  EXPECT_EQ(world.layer->GetFighterByPos(3)->hp, 0);
  EXPECT_TRUE(world.layer->GetFighterByPos(3)->isDead);
  EXPECT_EQ(world.driver.scheduler()->getTimeScale(), 1.0f);
}

TEST(FightLayerDriver, ARecordWithoutRoundsEndsOnceTheOpeningIsShown) {
  BattleWorld world;
  world.start(loadRecord("no_rounds.txtpb"));
  ASSERT_TRUE(world.runToEnd(10));
  const std::vector<std::string> lines = world.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "hp 1 -10");
  EXPECT_EQ(count(lines, "end"), 1);
  EXPECT_TRUE(world.hud->calls.empty());  // no round was ever shown
  // The end follows the opening (1.4 s) in the step of the operation shown
  // after it, without any action in between.
  EXPECT_EQ(world.timesOf("end"), world.timesOf("hp 1 -10"));
  EXPECT_NEAR(world.timesOf("end").front(), 1400, 50);
  world.run(2);
  EXPECT_EQ(world.fightsOver, 1);
  EXPECT_EQ(world.layer->GetFighterByPos(1)->hp, 90);
}

TEST(FightLayerDriver, EmptyActingPositionsPassInTheSameStep) {
  BattleWorld world;
  std::string text =
      "Error: ERR_OK\n"
      "Info { Type: UT_PET Id: 11 Position: 0 MaxHp: 100 TypeId: 50001 }\n"
      "Info { Type: UT_MONSTER Id: 21 Position: 1 MaxHp: 100 TypeId: 100 }\n"
      "Rounds {\n";
  // A long run of turns of empty positions: passed in a loop, not nested.
  for (int k = 0; k < 20000; ++k) text += "  Actions { PlayerId: " + std::to_string(k % 2 ? 7 : 9) + " }\n";
  text +=
      "  Actions { PlayerId: 0 Skills { Id: 1002 Type: Normal CasterId: 0 TargetList: 1 "
      "Op { TargetId: 1 Result { OpType: HP Value: -5 } } } }\n}\n";
  FightLayer* layer = world.start(parseRecord(text));
  // The opening's last step starts the first action.
  while (layer->stepStamps.empty()) world.step();
  EXPECT_EQ(layer->actionIndex, 20000);
  // The acting figure runs its action tree on its skeletal animation.
  EXPECT_FALSE(engine::TestDriver::runningActions(layer->GetFighterByPos(0)->GetSpineAnimation()).empty());
  ASSERT_TRUE(world.runToEnd(20));
  EXPECT_EQ(count(world.lines(), "hp 1 -5"), 1);
}

TEST(FightLayerDriver, StepsOfAnOlderRecordDoNothing) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("one_wave.txtpb"));
  // Until the first action runs: pet 0 is on its way to monster 1.
  while (layer->stepStamps.size() < 2) world.step();
  world.run(0.1f);
  const size_t shown = world.trace.size();
  const int round = layer->roundIndex, action = layer->actionIndex;

  // A new record is accepted (a new fight): the old record's pending
  // action end, next action and queued hit-point results must not act on it.
  world.play.m_currentBattle = loadRecord("no_rounds.txtpb");
  ++world.play.m_nBattleSeq;
  world.run(15);
  EXPECT_EQ(world.trace.size(), shown);
  EXPECT_EQ(layer->roundIndex, round);
  EXPECT_EQ(layer->actionIndex, action);
  EXPECT_EQ(world.fightsOver, 0);
  // An old stamp, run by hand, does nothing either.
  layer->actionBefore(layer, 1);
  layer->actionEnd(layer, 1);
  EXPECT_EQ(world.trace.size(), shown);
}

TEST(FightLayerDriver, SameRecordTwiceGivesTheSameTrace) {
  std::vector<std::pair<int, std::string>> first;
  for (int run = 0; run < 2; ++run) {
    BattleWorld world;
    world.start(loadRecord("one_wave.txtpb"));
    ASSERT_TRUE(world.runToEnd());
    if (run == 0)
      first = world.trace;
    else
      EXPECT_EQ(world.trace, first);
  }
}

TEST(FightLayerDriver, SpeedTwoShowsTheSameDisplaysInTheSameOrder) {
  std::vector<std::string> atSpeed[2];
  int realMs[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    BattleWorld world;
    world.setConfig({{1601, k == 0 ? "1.0" : "2.0"},
                     {4001, "500"},
                     {1033, "0.2"},
                     {1034, "0.6"},
                     {1011, "60"},
                     {1012, "120;100"},
                     {1013, "40"},
                     {1014, "80"},
                     {1045, "0.3"},
                     {1031, "0.5"},
                     {1036, "0.1"}});
    world.start(loadRecord("one_wave.txtpb"));
    EXPECT_EQ(world.global.m_fFightSpeed, k == 0 ? 1.0f : 2.0f);
    int frames = 0;
    while (world.fightsOver == 0 && frames < 60 * 120) {
      world.step();
      ++frames;
    }
    ASSERT_EQ(world.fightsOver, 1);
    atSpeed[k] = world.lines();
    realMs[k] = frames * 1000 / 60;
  }
  EXPECT_EQ(atSpeed[1], atSpeed[0]);
  // Twice as fast in real time, give or take the frames' rounding.
  EXPECT_NEAR(realMs[1] * 2, realMs[0], 400);
}

TEST(FightLayerDriver, ARecordNamingWhatDoesNotExistLogsAndPlaysOn) {
  BattleWorld world;
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  // A monster whose figure row is missing, a unit of position 40, a skill
  // without a row, a caster and targets that are not on the field.
  FightLayer* layer = world.start(parseRecord(
      "Error: ERR_OK\n"
      "Info { Type: UT_PET Id: 11 Position: 0 MaxHp: 100 TypeId: 50001 }\n"
      "Info { Type: UT_MONSTER Id: 21 Position: 1 MaxHp: 100 TypeId: 101 }\n"
      "Info { Type: UT_MONSTER Id: 22 Position: 40 MaxHp: 100 TypeId: 100 }\n"
      "Info { Type: UT_MONSTER Id: 23 Position: 3 MaxHp: 100 TypeId: 100 }\n"
      "Rounds { Actions { PlayerId: 0 Skills { Id: 4242 Type: Normal CasterId: 0 TargetList: 3 "
      "Op { TargetId: 3 Result { OpType: HP Value: -1 } } } "
      "Skills { Id: 1002 Type: Normal CasterId: 9 TargetList: 3 } "
      "Skills { Id: 1002 Type: Normal CasterId: 0 TargetList: 1 TargetList: 3 "
      "Op { TargetId: 1 Result { OpType: HP Value: -7 } } Op { TargetId: 3 Result { OpType: HP Value: -8 } } } } "
      "OpAfterEnd { TargetId: 1 Result { OpType: HP Value: -9 } } }"));
  EXPECT_EQ(layer->GetFighterByPos(1), nullptr);
  ASSERT_NE(layer->GetFighterByPos(3), nullptr);
  const auto failed = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find("FightLayer function:initTeam") != std::string::npos;
  });
  EXPECT_EQ(failed, 2);
  ASSERT_TRUE(world.runToEnd(20));
  // Only the skill with a row and a caster shows, and only on the figure there.
  EXPECT_EQ(count(world.lines(), "hp "), 1);
  EXPECT_EQ(count(world.lines(), "hp 3 -8"), 1);
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("4242") != std::string::npos; }),
      1);
}

// ---- The next wave ------------------------------------------------------

struct WaveCase {
  const char* name;
  bool recordFirst;
  bool loadImages;
};

class FightLayerNextWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(FightLayerNextWave, StartsExactlyOnce) {
  const WaveCase& c = GetParam();
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("one_wave.txtpb"));
  ASSERT_TRUE(world.runToEnd());
  layer->operationTextCounts[nullptr] = {};  // a counter of the old record
  world.global.m_bFightSettled = false;      // the next-wave request was sent
  const DataContract::BattleMsg next = loadRecord("next_wave.txtpb");
  const std::vector<std::string> images =
      c.loadImages ? std::vector<std::string>{"FightLayer/none.png"} : std::vector<std::string>{};
  const int counter = world.play.m_nBattleSeq;
  if (c.recordFirst) {
    layer->acceptNextWaveRecord(next, c.loadImages, images);
    world.run(0.1f);
    layer->checkFightReady(0);
  } else {
    layer->checkFightReady(0);
    EXPECT_TRUE(layer->waitingForWaveImages);
    world.run(0.1f);
    layer->acceptNextWaveRecord(next, c.loadImages, images);
  }
  EXPECT_EQ(world.play.m_nBattleSeq, counter + 1);
  EXPECT_TRUE(layer->operationTextCounts.empty());
  world.run(0.5f);
  // A late duplicate of the push and a second readiness check change nothing.
  layer->acceptNextWaveRecord(next, c.loadImages, images);
  layer->checkFightReady(0);
  world.run(0.5f);
  EXPECT_EQ(world.play.m_nBattleSeq, counter + 1);
  EXPECT_EQ(count(world.lines(), "wave"), 1);
  ASSERT_NE(layer->GetFighterByPos(5), nullptr);  // the new enemy side
  EXPECT_EQ(layer->GetFighterByPos(1), nullptr);
  EXPECT_EQ(layer->GetFighterByPos(0)->rage, 2);  // the player's rage from the new record
  world.fightsOver = 0;
  ASSERT_TRUE(world.runToEnd());
  EXPECT_EQ(count(world.lines(), "hp 5 -77"), 1);
}

INSTANTIATE_TEST_SUITE_P(ArrivalOrders, FightLayerNextWave,
                         ::testing::Values(WaveCase{"RecordThenCheck", true, false},
                                           WaveCase{"CheckThenRecord", false, false},
                                           WaveCase{"RecordThenCheckWithTextures", true, true},
                                           WaveCase{"CheckThenRecordWithTextures", false, true}),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

TEST(FightLayerNextWaveRecord, AnErrorOrALeftSceneChangesNothing) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("one_wave.txtpb"));
  const int counter = world.play.m_nBattleSeq;
  DataContract::BattleMsg failed = loadRecord("next_wave.txtpb");
  failed.set_error(DataContract::ERR_ITEM_NOT_ENOUGH);
  world.global.m_bFightSettled = false;
  layer->acceptNextWaveRecord(failed, false, {});
  EXPECT_EQ(world.play.m_nBattleSeq, counter);
  EXPECT_TRUE(world.global.m_bFightSettled);
  EXPECT_EQ(world.play.m_currentBattle.info_size(), 4);

  layer->retain();
  world.driver.director()->replaceScene(engine::Scene::create());
  world.driver.frame(0);
  world.global.m_bFightSettled = false;
  layer->acceptNextWaveRecord(loadRecord("next_wave.txtpb"), false, {});
  EXPECT_EQ(world.play.m_nBattleSeq, counter);
  EXPECT_FALSE(world.global.m_bFightSettled);
  layer->release();
}

// ---- Screen-effect locks and sounds -----------------------------------------

TEST(FightLayerEffects, ALockedShakeDropsEveryShakeUntilItEnds) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("no_rounds.txtpb"));
  world.trace.clear();
  layer->runAction(layer->createShakeEffect(0.05f, 10, 2, 0.5f, false));
  world.step();
  EXPECT_TRUE(layer->effectLocks[FightLayer::kShakeLock]);
  layer->runAction(layer->createShakeEffect(0.05f, 10, 2, 0.5f, false));
  layer->runAction(layer->createShakeEffect(0.05f, 10, 2, 0.5f, true));
  world.step();
  EXPECT_EQ(world.lines(), std::vector<std::string>{"shake"});
  // Two swings of 0.1 s each: then the lock is released and the layer is back.
  world.run(0.25f);
  EXPECT_FALSE(layer->effectLocks[FightLayer::kShakeLock]);
  EXPECT_NEAR(layer->getPositionY(), 0, 1e-3);
  // A free shake takes no lock, so others may start beside it.
  layer->runAction(layer->createShakeEffect(0.05f, 10, 2, 0.5f, true));
  world.step();
  EXPECT_FALSE(layer->effectLocks[FightLayer::kShakeLock]);
  layer->runAction(layer->createShakeEffect(0.05f, 10, 2, 0.5f, false));
  world.step();
  EXPECT_EQ(world.lines(), (std::vector<std::string>{"shake", "shake free", "shake"}));
}

TEST(FightLayerEffects, FirstSwingIsRangeTimesDecay) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("no_rounds.txtpb"));
  layer->runAction(layer->createShakeEffect(0.1f, 10, 3, 0.5f, false));
  world.step(0);
  world.step(0.1f);
  EXPECT_NEAR(layer->getPositionY(), 5.0f, 0.05f);
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_NEAR(layer->getPositionY(), 2.5f, 0.05f);
}

struct GateCase {
  int gate;
  float speed;
  bool allowed;
};

TEST(FightLayerEffects, ScreenEffectGate) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("no_rounds.txtpb"));
  for (const GateCase& c : {GateCase{0, 1.0f, true}, GateCase{0, 2.2f, true}, GateCase{1, 1.0f, true},
                            GateCase{1, 1.5f, false}, GateCase{2, 1.0f, false}}) {
    world.setConfig({{4017, std::to_string(c.gate)}});
    world.global.m_fFightSpeed = c.speed;
    EXPECT_EQ(layer->screenEffectAllowed(4017), c.allowed) << c.gate << " at " << c.speed;
  }
}

TEST(FightLayerEffects, TheSameSoundIsNotStartedTwiceWithinATenthOfASecond) {
  BattleWorld world;
  FightLayer* layer = world.start(loadRecord("no_rounds.txtpb"));
  world.trace.clear();
  layer->callBackePlaySound("audio/hit");
  world.step(0.05f);
  layer->callBackePlaySound("audio/hit.ogg");
  layer->callBackePlaySound("audio/other");
  world.step(0.06f);  // over 0.1 s after the first: its entry is dropped
  layer->callBackePlaySound("audio/hit");
  EXPECT_EQ(world.lines(),
            (std::vector<std::string>{"sound audio/hit.ogg", "sound audio/other.ogg", "sound audio/hit.ogg"}));
}

}  // namespace

namespace {

TEST(FightLayerGuide, TheFirstGuideAddsTheStageExperienceAndTheScreenBreaksIntoTheHubGuide) {
  BattleWorld world;
  DataContract::BattleMsg record = loadRecord("no_rounds.txtpb");
  record.mutable_stageinfo()->mutable_award()->set_exp(40);
  world.heroAttr(DataContract::Exp, 100);
  world.setConfig({{9100, "0.5"}, {9101, "0.5"}, {9102, "300"}, {9103, "900"}});
  FightLayer* layer = world.start(record);
  linkstest::RunningGuide running;
  linkstest::RunningGuide* guide = &running;

  guide->startGuide(2);  // another guide: nothing
  layer->Guide_NextAction();
  EXPECT_EQ(world.play.getuseInfoAttribute(DataContract::Exp), 100);

  guide->startGuide(1);
  layer->Guide_NextAction();
  EXPECT_EQ(world.play.getuseInfoAttribute(DataContract::Exp), 140);

  layer->startScreenBreak();
  world.run(0.4f);
  EXPECT_EQ(world.driver.runningScene()->getChildByTag(1), layer);
  world.run(0.8f);  // after the wait and the shake the scene breaks
  engine::Scene* scene = world.driver.runningScene();
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<engine::ScreenBreakSprite*>(scene->getChildren()[0]), nullptr);
  world.run(5);
  EXPECT_EQ(guide->getCurGuideType(), -1);
}

}  // namespace
