// The battle layer's end of a fight with the battle HUD: each Result and
// Type reaches its display and its way out (the result screen, the next
// button, the fail menu, the arena's routing), and the touches on the
// victory display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "FightResultLayer.h"
#include "FightUILayer.h"
#include "GameState.h"
#include "PlaybackTestSupport.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "menu/MenuItem.h"

using battletest::BattleWorld;

namespace {

// A battle world whose layers use the battle HUD and end the fight as the
// game does.
class OutcomeWorld : public BattleWorld {
public:
  OutcomeWorld() {
    screenCalls().clear();
    global.m_nCurDungeonId = 1;
    global.m_nCurStageId = 101;
  }
  ~OutcomeWorld() { screenCalls().clear(); }

  // Plays the record in a new battle scene made as the game makes it (its
  // HUD, its end of the fight), with the displays written down.
  FightLayer* fight(const DataContract::BattleMsg& record) {
    play.m_currentBattle = record;
    ++play.m_nBattleSeq;
    FightLayer::hudFactory = nullptr;
    engine::Scene* battle = FightLayer::scene();
    layer = static_cast<FightLayer*>(battle->getChildByTag(1));
    layer->onDisplay = [this](const std::string& line) { trace.push_back({nowMs(), line}); };
    layer->onFightOver = [this](FightLayer* l) {
      ++fightsOver;
      l->battleEnd();
    };
    driver.director()->replaceScene(battle);
    driver.frame(0);
    ui = dynamic_cast<FightUILayer*>(layer->hud);
    return layer;
  }
  // Steps until `line` is in the trace or `limit` real seconds passed.
  bool runUntilLine(const std::string& line, float limit = 30) {
    for (float t = 0; t < limit; t += 1.0f / 60) {
      const auto all = lines();
      if (std::find(all.begin(), all.end(), line) != all.end()) return true;
      step();
    }
    return false;
  }
  bool has(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  engine::Node* runningChild(int tag) const {
    engine::Scene* s = engine::Director::sharedDirector()->getRunningScene();
    return s ? s->getChildByTag(tag) : nullptr;
  }

  FightUILayer* ui = nullptr;
};

DataContract::BattleMsg endedRecord(DataContract::BattleResult result, DataContract::BattleType type, int stars = 0) {
  DataContract::BattleMsg record;
  record.set_error(DataContract::ERR_OK);
  record.set_result(result);
  record.set_type(type);
  record.mutable_stageinfo()->set_star(static_cast<uint32_t>(stars));
  return record;
}

}  // namespace

TEST(FightOutcome, EachEndReachesItsDisplayAndWayOut) {
  using namespace DataContract;
  struct Case {
    const char* name;
    BattleResult result;
    BattleType type;
    std::vector<std::string> lines;  // in this order
    const char* screenCall;          // a stand-in screen it opens, or null
  };
  const Case cases[] = {
      {"won wave", BR_BATTLE_WIN, BT_NORMAL, {"end", "end next wave", "next button"}, nullptr},
      // An activity's won wave and its loss end as a campaign stage's do.
      {"activity wave", BR_BATTLE_WIN, BT_ACTIVITY, {"end next wave", "next button"}, nullptr},
      {"lost", BR_BATTLE_LOSE, BT_NORMAL, {"end lost", "fail menu"}, nullptr},
      {"drawn", BR_BATTLE_DRAW, BT_NORMAL, {"end lost", "fail menu"}, nullptr},
      {"activity lost", BR_BATTLE_LOSE, BT_ACTIVITY, {"end lost", "fail menu"}, nullptr},
      {"tower lost", BR_BATTLE_LOSE, BT_QIBAOTOWER, {"end tower lost", "fail menu"}, nullptr},
      {"arena lost", BR_BATTLE_LOSE, BT_PVP, {"end arena lost", "arena result"}, "PvPResultLayer::scene 0 0 -1 -1"},
      {"replay", BR_BATTLE_LOSE, BT_RECORD, {"end arena lost", "arena result"}, "PvPResultLayer::scene 0 0 -1 -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutcomeWorld w;
    w.fight(endedRecord(c.result, c.type));
    ASSERT_NE(w.ui, nullptr);
    ASSERT_TRUE(w.runUntilLine(c.lines.back())) << ::testing::PrintToString(w.lines());
    const auto all = w.lines();
    auto at = all.begin();
    for (const std::string& line : c.lines) {
      at = std::find(at, all.end(), line);
      EXPECT_NE(at, all.end()) << line;
    }
    EXPECT_EQ(w.fightsOver, 1);
    if (c.screenCall) {
      const auto& calls = screenCalls();
      EXPECT_NE(std::find(calls.begin(), calls.end(), c.screenCall), calls.end()) << ::testing::PrintToString(calls);
    }
    if (c.lines.back() == "next button") {
      EXPECT_TRUE(w.ui->halted);
      ASSERT_NE(w.ui->nextItem, nullptr);
      EXPECT_TRUE(w.ui->nextItem->isVisible());
    }
    if (c.lines.back() == "fail menu") {
      EXPECT_EQ(w.ui->speedItem, nullptr);
      EXPECT_NE(w.ui->fightAgainItem, nullptr);
    }
  }
}

// A won stage: the victory display shows its stars one after another, then
// the decorations' gold goes into the award and the result screen opens.
TEST(FightOutcome, AWonStageShowsItsStarsAndOpensTheResultScreen) {
  OutcomeWorld w;
  w.fight(endedRecord(DataContract::BR_STAGE_WIN, DataContract::BT_NORMAL, 2));
  ASSERT_TRUE(w.runUntilLine("win display"));
  w.ui->minionGold = 40;
  w.play.m_currentBattle.mutable_stageinfo()->mutable_award()->set_money(500);
  ASSERT_TRUE(w.runUntilLine("result screen", 10));
  EXPECT_TRUE(w.has("star 2"));
  EXPECT_FALSE(w.has("star 3"));
  w.step();
  EXPECT_NE(dynamic_cast<FightResultLayer*>(w.runningChild(FightResultLayer::kTag)), nullptr);
  EXPECT_EQ(w.play.m_currentBattle.stageinfo().award().money(), 540u);
}

// The first touch on the victory display shows the final picture; the
// second opens the result screen before the display's own wait is over.
TEST(FightOutcome, TouchesOnTheVictoryDisplay) {
  OutcomeWorld w;
  FightLayer* layer = w.fight(endedRecord(DataContract::BR_STAGE_WIN, DataContract::BT_NORMAL, 3));
  ASSERT_TRUE(w.runUntilLine("win display"));
  w.step();
  ASSERT_TRUE(layer->winDisplayActive);
  w.driver.tap(engine::Point(480, 320));
  w.step();
  EXPECT_TRUE(w.has("win final picture"));
  EXPECT_FALSE(w.has("result screen"));
  w.driver.tap(engine::Point(480, 320));
  w.step();
  EXPECT_TRUE(w.has("result screen"));
  EXPECT_FALSE(w.has("star 3"));  // the display was cut short
  // The display's own end finds the result screen already opened.
  w.run(5);
  const auto all = w.lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "result screen"), 1);
}

namespace {

// The story links of a fight replaced by recorders: each interlude or award
// asked for starts (unless `starts` is false) and holds the fight until the
// test runs `pending`.
class StoryLinks {
public:
  StoryLinks() : m_saved(areaLinks()) {
    areaLinks().startInterlude = [this](int trigger, engine::Node*, std::function<void()> done, int condition,
                                        bool skipSeen, int alignment) {
      asked.push_back("interlude " + std::to_string(trigger) + " " + std::to_string(condition) +
                      (skipSeen ? " unseen" : " any") + " " + std::to_string(alignment));
      if (!starts) return false;
      pending = std::move(done);
      return true;
    };
    areaLinks().startMainTaskAward = [this](engine::Node*, std::function<void()> done) {
      asked.push_back("award");
      if (!starts) return false;
      pending = std::move(done);
      return true;
    };
  }
  ~StoryLinks() { areaLinks() = m_saved; }
  // Runs the held continuation.
  void finish() {
    ASSERT_TRUE(pending);
    auto done = std::move(pending);
    pending = nullptr;
    done();
  }

  bool starts = true;
  std::vector<std::string> asked;
  std::function<void()> pending;

private:
  AreaLinks m_saved;
};

// Stage 101 of dungeon 1, the current stage, in the cached dungeon list,
// played `times` before.
void listStage(int times) {
  GameState::current().curDungeonId = 1;
  GameState::current().curStageId = 101;
  dezi::dungeonInfoCache = dezi::DungeonInfoCache();
  DataContract::DungeonInfo* dungeon = dezi::dungeonInfoCache.info.add_info();
  dungeon->set_id(1);
  dungeon->set_laststage(0);
  DataContract::StageInfo* stage = dungeon->add_info();
  stage->set_id(101);
  stage->set_totalplayed(static_cast<uint32_t>(times));
  dezi::dungeonInfoCache.filled = true;
}

}  // namespace

// A stage's first run holds the fight for its story interludes (before the
// fight, at the victory, after the first clear's main-task award) and the
// award, each until it is tapped through; the result screen comes last.
TEST(FightOutcome, AFirstRunWaitsForItsInterludesAndTheMainTaskAward) {
  OutcomeWorld w;
  StoryLinks story;
  listStage(0);
  w.fight(endedRecord(DataContract::BR_STAGE_WIN, DataContract::BT_NORMAL, 2));
  w.run(3);
  EXPECT_EQ(story.asked, std::vector<std::string>{"interlude 2 101 unseen 3"});
  EXPECT_FALSE(w.has("end stage won"));
  story.finish();
  ASSERT_TRUE(w.runUntilLine("end stage won"));
  w.run(3);
  EXPECT_EQ(story.asked.back(), "interlude 3 101 unseen 3");
  EXPECT_FALSE(w.has("win display"));
  story.finish();
  ASSERT_TRUE(w.runUntilLine("win display"));
  for (int k = 0; k < 600 && story.asked.back() != "award"; ++k) w.step();
  ASSERT_EQ(story.asked.back(), "award");
  EXPECT_EQ(findStageInfo(1, 101)->totalplayed(), 1u);
  story.finish();
  EXPECT_EQ(story.asked.back(), "interlude 1 101 unseen 3");
  w.run(1);
  EXPECT_FALSE(w.has("result screen"));
  story.finish();
  EXPECT_TRUE(w.has("result screen"));
}

// With none due the fight goes straight on; a replayed stage asks for none.
TEST(FightOutcome, AFightWithoutStoryGoesStraightOn) {
  for (const int played : {0, 2}) {
    SCOPED_TRACE(played);
    OutcomeWorld w;
    StoryLinks story;
    story.starts = false;
    listStage(played);
    w.fight(endedRecord(DataContract::BR_STAGE_WIN, DataContract::BT_NORMAL, 2));
    ASSERT_TRUE(w.runUntilLine("result screen", 15));
    const std::vector<std::string> firstRun{"interlude 2 101 unseen 3", "interlude 3 101 unseen 3", "award",
                                            "interlude 1 101 unseen 3"};
    EXPECT_EQ(story.asked, played == 0 ? firstRun : std::vector<std::string>{});
  }
}
