// The end of a battle: the outcome of every Result and Type; the victory
// display's stars, wait and flying treasure; the arena's result routing; the
// world boss's real-time award; and, against the loopback server on real
// 127.0.0.1 sockets, the decorations' gold reaching it, the next wave's
// request and record, and the fight-again request settling once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockingLayer.h"
#include "FightEnd.h"
#include "FightLoadingLayer.h"
#include "PlayTestSupport.h"

using fightend::Branch;
using playtest::PlayServer;
using playtest::PlayWorld;

TEST(FightEndBranch, EveryResultAndTypeHasItsOutcome) {
  using namespace DataContract;
  // The order of this array fixes the columns: entry t of a row's branches belongs to types[t], so
  // a type added here needs a branch in each row.
  const BattleType types[] = {BT_NORMAL, BT_PVP, BT_RECORD, BT_BOSS, BT_ACTIVITY, BT_QIBAOTOWER};
  struct Row {
    BattleResult result;
    Branch branches[6];  // by the types above
  };
  // A finished stage gives the same branch for each type but the boss, while a won battle goes on
  // to the next wave except for the arena and a replay. The draw row repeats the loss row: a
  // battle that is not won counts as failed.
  const Row rows[] = {
      {BR_BATTLE_WIN,
       {Branch::kNextWave, Branch::kArenaVictory, Branch::kReplayEnd, Branch::kNextWave, Branch::kNextWave,
        Branch::kNextWave}},
      {BR_STAGE_WIN,
       {Branch::kStageWin, Branch::kStageWin, Branch::kStageWin, Branch::kBossWin, Branch::kStageWin,
        Branch::kStageWin}},
      {BR_BATTLE_LOSE,
       {Branch::kFailNormal, Branch::kFailPvP, Branch::kFailPvP, Branch::kFailBoss, Branch::kFailNormal,
        Branch::kFailTower}},
      {BR_BATTLE_DRAW,
       {Branch::kFailNormal, Branch::kFailPvP, Branch::kFailPvP, Branch::kFailBoss, Branch::kFailNormal,
        Branch::kFailTower}},
  };
  // EXPECT_EQ does not stop the loop, so all 4 x 6 = 24 pairs are checked in one run; the streamed
  // numbers name the pair that failed.
  for (const Row& row : rows)
    for (int t = 0; t < 6; ++t)
      EXPECT_EQ(fightend::endBranch(row.result, types[t]), row.branches[t]) << row.result << " " << types[t];
}

TEST(FightEndVictory, StarsWaitAndFlyingTreasure) {
  // Two stars lean away from each other, the left by -8 degrees and the right by 8.
  const auto two = fightend::winStarPlacements(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FLOAT_EQ(two[0].rotation, -8);
  EXPECT_FLOAT_EQ(two[1].rotation, 8);
  EXPECT_FLOAT_EQ(two[1].position.x, 42);
  EXPECT_EQ(fightend::winStarPlacements(0).size(), 0u);
  ASSERT_EQ(fightend::winStarPlacements(3).size(), 3u);
  EXPECT_FLOAT_EQ(fightend::winStarPlacements(3)[1].scale, 1.0f);
  // No stars wait longest: 1.2 + 1.2 x 0.4 = 1.68. Three stars give 1.2 + (1.2 - 3) x 0.4 = 0.48,
  // so the wait stays above 0 over the whole range.
  EXPECT_NEAR(fightend::winEndWait(0), 1.68f, 1e-5);
  EXPECT_NEAR(fightend::winEndWait(3), 0.48f, 1e-5);

  // Eleven entries, one of them experience: nine fly, in order.
  DataContract::StageCompleteInfo stage;
  for (int i = 0; i < 11; ++i) {
    auto* t = stage.add_treasure();
    // Entry i carries object 10 + i, which lets the checks below tell from an id where the entry
    // stood; entry 2 alone is experience.
    t->set_objectid(i == 2 ? 3 : 10 + i);
    t->set_count(1);
  }
  const auto flying = fightend::flyingTreasure(stage);
  ASSERT_EQ(flying.size(), 9u);
  // With entry 2 left out, the third to fly is entry 3, object 13. Ten entries remain after the
  // filter, so the cap drops the last one, object 20, and the ninth is object 19.
  EXPECT_EQ(flying[2].objectid(), 13);
  EXPECT_EQ(flying[8].objectid(), 19);
}

TEST(FightEndWorldBoss, TheRealTimeAwardIsCappedAndNeedsFourNumbers) {
  // 25000 / 100 = 250, times 5 is 1250, cut to the cap of 300. The same damage under a cap of 3000
  // keeps its 1250.
  EXPECT_EQ(fightend::worldBossRealTimeAward("100;0;5;300", 25000), 300);
  // The division is a whole-number one and comes first: 99 / 100 is 0, so the award is 0 and not
  // the 4 that multiplying first would give.
  EXPECT_EQ(fightend::worldBossRealTimeAward("100;0;5;300", 99), 0);
  EXPECT_EQ(fightend::worldBossRealTimeAward("100;0;5;3000", 25000), 1250);
  EXPECT_EQ(fightend::worldBossRealTimeAward("100;0;5", 25000), -1);
  // A zero divisor in the table gives no award instead of a crash.
  EXPECT_EQ(fightend::worldBossRealTimeAward("0;0;5;300", 25000), -1);
}

TEST(FightEndTreasure, AFlightSpeedOfZeroArrivesAtOnce) {
  coretest::CoreWorld w;
  w.setConfig({{1016, "500"}});
  // A distance of 250 at 500 pixels per second takes half a second.
  EXPECT_FLOAT_EQ(fightend::treasureFlightTime(250), 0.5f);
  w.setConfig({{1016, "0"}});
  EXPECT_FLOAT_EQ(fightend::treasureFlightTime(250), 0.0f);
}

TEST(FightEndArena, TheResultRouteByFightKind) {
  PlayWorld w;
  // Builds an arena record whose award holds a single item, object 7. With `robbed` at 0 the item
  // is still there with a count of 0.
  auto record = [](DataContract::BattleResult result, int robbed, uint32_t newRanking) {
    DataContract::BattleMsg b;
    b.set_error(DataContract::ERR_OK);
    b.set_result(result);
    b.set_newranking(newRanking);
    auto* item = b.mutable_stageinfo()->mutable_award()->add_items();
    item->set_objectid(7);
    item->set_count(static_cast<uint32_t>(robbed));
    return b;
  };
  // Sets the starting balance that getItemCount(7) reads back below.
  w.heroAttr(DataContract::AttributeCodes(27), 100);  // the spirit stones
  w.play.m_userInfo.mutable_heroinfo()->set_ranking(8);

  // With this flag set the fight counts as practise: the stones are added, and the record's new
  // rank is ignored.
  w.play.m_bPvpWithoutRanking = true;
  auto route = fightend::routeArenaResult(record(DataContract::BR_BATTLE_WIN, 0, 3));
  EXPECT_EQ(route.kind, fightend::ArenaRoute::kArena);  // a practise with nothing robbed still opens the arena
  route = fightend::routeArenaResult(record(DataContract::BR_BATTLE_WIN, 20, 3));
  EXPECT_EQ(route.kind, fightend::ArenaRoute::kArena);
  // 100 at the start, plus 0 from the first record and 20 from the second. The cached rank stays 8
  // although both records name rank 3.
  EXPECT_EQ(getItemCount(7), 120);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().ranking(), 8u);

  w.play.m_bPvpWithoutRanking = false;
  // A lost challenge still reports the robbed stones to the result screen, but leaves the cached
  // rank alone.
  route = fightend::routeArenaResult(record(DataContract::BR_BATTLE_LOSE, 5, 3));
  EXPECT_EQ(route.kind, fightend::ArenaRoute::kResult);
  EXPECT_EQ(route.won, 0);
  EXPECT_EQ(route.robbed, 5);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().ranking(), 8u);
  route = fightend::routeArenaResult(record(DataContract::BR_BATTLE_WIN, 30, 3));
  EXPECT_EQ(route.won, 1);
  // The old rank has to be read before the cached hero takes the new one; in the other order both
  // fields would show 3.
  EXPECT_EQ(route.oldRanking, 8);
  EXPECT_EQ(route.newRanking, 3);
  EXPECT_EQ(w.play.m_userInfo.heroinfo().ranking(), 3u);
}

namespace {

class FightEndServerTest : public ::testing::Test {
protected:
  FightEndServerTest() {
    w.setConfig({{4034, "30"}});
    // The lambda asks the tables at each call, so a later setConfig on the world is seen through
    // it as well.
    w.global.configuration = [this](int id) { return w.tables.configText(id); };
    w.global.m_nCurDungeonId = 1;
  }
  // Each poll moves the driver on by one frame before it asks the condition, so actions and timers
  // advance while the server's replies come in.
  bool pumpUntil(const std::function<bool()>& done) {
    return servertest::PumpWithServer(w.network, w.server, [&] {
      w.driver.frame();
      return done();
    });
  }
  // Looked up anew on each call, because fight again replaces the running scene in the middle of a
  // test.
  engine::Scene* running() const { return engine::Director::sharedDirector()->getRunningScene(); }
  PlayServer w;
};

}  // namespace

TEST_F(FightEndServerTest, TheDecorationsGoldGoesIntoTheAwardAndToTheServer) {
  w.global.m_nCurStageId = 102;
  DataContract::BattleMsg record;
  record.mutable_stageinfo()->mutable_award()->set_money(500);
  auto* gold = record.mutable_upgradeduserinfo()->mutable_heroinfo()->add_attributes();
  gold->set_key(DataContract::Gold);
  gold->set_value(1000);
  fightend::applyMinionGold(record, 35);
  // The record is changed inside the call itself, 500 + 35 and 1000 + 35, so these two checks need
  // no pumping.
  EXPECT_EQ(record.stageinfo().award().money(), 535u);
  EXPECT_FLOAT_EQ(record.upgradeduserinfo().heroinfo().attributes(0).value(), 1035);
  GameService* game = w.server.GamePeer(0);
  ASSERT_NE(game, nullptr);
  // LootMinions is a one-way call without a reply to wait for, so the test pumps until the server
  // has noted it.
  ASSERT_TRUE(pumpUntil([&] { return !game->OneWayCalls().empty(); }));
  // The numbers are the dungeon set in the fixture, the stage and the gold.
  EXPECT_EQ(game->OneWayCalls().back(), "LootMinions 1 102 35");
}

// The second wave of the two-wave stage: the request names the own figures,
// its record reaches the handler once.
TEST_F(FightEndServerTest, TheNextWaveIsRequestedAndItsRecordTaken) {
  w.global.m_nCurStageId = 102;
  w.server.GetFixture().stageWaves[102] = 2;
  std::vector<DataContract::BattleMsg> records;
  DataContract::FightUnitInfoMsg units;
  units.set_error(DataContract::ERR_OK);
  auto* hero = units.add_info();
  hero->set_type(DataContract::UT_PLAYER);
  hero->set_id(1001);
  hero->set_position(0);
  w.global.m_bFightSettled = false;
  fightend::requestNextWave(units, [&](const DataContract::BattleMsg& b) { records.push_back(b); });
  ASSERT_TRUE(pumpUntil([&] { return !records.empty(); }));
  // The stage has two waves, so the record of the second one finishes the stage and not just a
  // battle.
  EXPECT_EQ(records[0].result(), DataContract::BR_STAGE_WIN);
  EXPECT_EQ(records[0].info(0).id(), 1001u);
}

TEST_F(FightEndServerTest, FightAgainOpensTheLoadingScreenAndTakesTheRecordOnce) {
  w.global.m_nCurStageId = 103;
  // The flag must be down before the request: taking the record raises it, and a raised flag marks
  // the request as settled.
  w.global.m_bFightSettled = false;
  DataContract::FightUnitInfoMsg none;
  none.set_error(DataContract::ERR_OK);
  fightend::requestFightAgain(none);
  // The blocker is up as soon as the request returns, before any reply has been pumped.
  EXPECT_NE(running()->getTemporaryBlockingLayer(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return w.play.m_nBattleSeq == 1; }));
  EXPECT_NE(dynamic_cast<FightLoadingLayer*>(running()->getChildByTag(1)), nullptr);
  EXPECT_EQ(w.play.m_currentBattle.result(), DataContract::BR_BATTLE_LOSE);
  EXPECT_TRUE(w.global.m_bFightSettled);
  // A second record for the same request is ignored.
  w.global.m_pServerProxy->FightResult(w.play.m_currentBattle);
  EXPECT_EQ(w.play.m_nBattleSeq, 1);
}

// The next round against the world boss: an accepted request's record is
// taken; a refused one (a unit on the boss's side) lifts the blocker, so
// the defeat panel shown again takes taps.
TEST_F(FightEndServerTest, ABossRoundIsAskedForAndARefusalLiftsTheBlocker) {
  DataContract::FightUnitInfoMsg units;
  units.set_error(DataContract::ERR_OK);
  auto* pet = units.add_info();
  pet->set_type(DataContract::UT_PET);
  pet->set_id(11);
  pet->set_position(0);
  w.global.m_bFightSettled = false;
  std::vector<DataContract::BattleMsg> records;
  int refused = 0;
  auto onRefused = [&] { ++refused; };
  auto onRecord = [&](const DataContract::BattleMsg& b) { records.push_back(b); };
  fightend::requestBossRound(1, units, 1, onRefused, onRecord);
  EXPECT_NE(running()->getTemporaryBlockingLayer(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return !records.empty(); }));
  EXPECT_EQ(records[0].type(), DataContract::BT_BOSS);
  EXPECT_EQ(refused, 0);

  // Odd positions belong to the other side, so this request is refused. `pet` points into `units`,
  // so the change is in the next request.
  pet->set_position(1);
  fightend::requestBossRound(1, units, 0, onRefused, onRecord);
  ASSERT_TRUE(pumpUntil([&] { return refused == 1; }));
  EXPECT_EQ(running()->getTemporaryBlockingLayer(), nullptr);
  // A refusal delivers no record, so the count stays at the one from the first round.
  EXPECT_EQ(records.size(), 1u);
}
