// The fight result screen and the level-up panel over a running scene with
// the game's package, against the loopback server where they call it: the
// award applied once, the count-up steps, a tap finishing a count-up, the
// level-up panel pausing the experience count-up, and where the continue
// button leads.
#include "FightResultLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AreaLinksTestSupport.h"
#include "BlockingLayer.h"
#include "GameResponder.h"
#include "HintBox.h"
#include "LevelUpLayer.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using coretest::LoadRows;
using coretest::Row;

class ResultTest : public ::testing::Test {
protected:
  ResultTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // Level l needs 100 x l experience.
    std::vector<Row> curve;
    for (int l = 1; l <= 10; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
    w.tables.curves = LoadRows<tables::CurveTable>(curve);
    w.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
    config(60);
    w.play.m_userInfo.mutable_heroinfo()->set_typeid_(1);
    w.heroAttr(DataContract::Exp, 0);
    w.heroAttr(DataContract::Gold, 0);
    w.heroAttr(DataContract::ActionPoints, 10);
    before(2, 0, 100);
    w.global.m_nReturnToTask = 0;
    w.server.GamePeer(0)->Answer("GetDungeonInfo", [this] {
      DataContract::DungeonInfoMsg reply;
      reply.set_error(dungeonError);
      if (dungeonError == DataContract::ERR_OK) reply.add_info()->set_id(5);
      return reply;
    });
    w.server.GamePeer(0)->Answer(
        "GetObjectCount",
        [](const DataContract::__RPC_Game_GetObjectCount_ARG_uint32_type__& a) { return a.type() == 8201 ? 42 : 0; });
  }
  ~ResultTest() override {
    FightResultLayer::PLAYER_LEVEL_BEFORE_FIGHT = 0;
    FightResultLayer::PLAYER_EXP_BEFORE_FIGHT = 0;
    FightResultLayer::PLAYER_GOLD_BEFORE_FIGHT = 0;
    g_bUpdateExp = g_bUpdateGold = false;
  }
  void config(int cap) { w.setConfig({{2017, std::to_string(cap)}, {1515, "1"}, {1516, "FFCC00"}, {1046, "-1000"}}); }
  // The hero before the fight (the preparation's statics and the hero).
  void before(int level, int exp, int gold) {
    w.play.m_userInfo.mutable_heroinfo()->set_level(level);
    w.play.setuseInfoAttribute(DataContract::Exp, exp);
    w.play.setuseInfoAttribute(DataContract::Gold, gold);
    FightResultLayer::PLAYER_LEVEL_BEFORE_FIGHT = level;
    FightResultLayer::PLAYER_EXP_BEFORE_FIGHT = exp;
    FightResultLayer::PLAYER_GOLD_BEFORE_FIGHT = gold;
  }
  void award(int exp, int money) {
    DataContract::Award* a = w.play.m_currentBattle.mutable_stageinfo()->mutable_award();
    a->set_exp(exp);
    a->set_money(money);
  }
  // The result scene running, its layer built.
  FightResultLayer* show() {
    w.driver.director()->replaceScene(FightResultLayer::scene());
    w.driver.frame(FightResultLayer::kTick);
    auto* layer = dynamic_cast<FightResultLayer*>(w.driver.runningScene()->getChildByTag(FightResultLayer::kTag));
    EXPECT_NE(layer, nullptr);
    return layer;
  }
  // Steps 0.01 s frames until `done` or `limit` frames ran.
  bool stepUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      w.driver.frame(FightResultLayer::kTick);
    }
    return done();
  }
  LevelUpLayer* panel(FightResultLayer* layer) {
    return dynamic_cast<LevelUpLayer*>(layer->getChildByTag(FightResultLayer::kLevelUpTag));
  }
  void closePanel() { w.driver.tap(engine::Point(480, 320)); }
  bool shown(const char* call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }
  bool replied(const char* method) const {
    return std::find(w.replies.begin(), w.replies.end(), std::string(method)) != w.replies.end();
  }
  // Frames and both ends pumped until the stone count, the dungeons and the
  // pets were answered.
  bool leaveRepliesCame() {
    return servertest::PumpWithServer(w.network, w.server, [&] {
      w.driver.frame(FightResultLayer::kTick);
      return replied("GetObjectCount") && replied("GetDungeonInfo") && replied("GetAllPetsInfo");
    });
  }

  playtest::PlayServer w;
  // The guide and the activity the fight came from, set by the cases.
  linkstest::RunningGuide guide;
  linkstest::KeptActivityType activityFrom;
  DataContract::ErrorCodes dungeonError = DataContract::ERR_OK;
};

// The award lands in the cached hero at once; the levels climb by the
// table's needs up to the cap.
TEST_F(ResultTest, TheAwardIsAppliedOnceWhenTheLayerIsMade) {
  struct Case {
    int level, exp, awardExp, cap;
    int heroLevel, heroExp;
    bool pending;
  } cases[] = {
      {2, 50, 100, 60, 2, 150, false},  // below the need of 200
      {2, 50, 400, 60, 3, 250, true},   // 450 - 200
      {2, 150, 400, 60, 4, 50, true},   // two levels
      {2, 0, 250, 3, 3, 50, true},      // reaches the cap and keeps the rest
      {2, 150, 600, 3, 3, 0, true},     // the rest reaches the cap's own need: 0
      {3, 100, 500, 3, 3, 0, false},    // already at the cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " +" + std::to_string(c.awardExp));
    config(c.cap);
    before(c.level, c.exp, 100);
    award(c.awardExp, 1000);
    FightResultLayer* layer = FightResultLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(w.play.m_userInfo.heroinfo().level(), static_cast<uint32_t>(c.heroLevel));
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Exp), c.heroExp);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 1100);
    EXPECT_EQ(layer->levelUpPending(), c.pending);
    // The screen starts from the old state.
    EXPECT_EQ(layer->shownLevel(), c.level);
    EXPECT_EQ(layer->shownExp(), c.level >= c.cap ? 0 : c.exp);
    EXPECT_EQ(layer->shownGold(), 100);
  }

  // Items go to the bag (and make it stale), equipment to the equipment list.
  before(2, 0, 0);
  auto* items = w.play.m_currentBattle.mutable_stageinfo()->mutable_award();
  DataContract::KeyCountPair* stone = items->add_items();
  stone->set_objectid(8201);
  stone->set_count(3);
  items->add_items()->set_objectid(20005);
  w.global.m_state.netMask = 0;
  FightResultLayer::create();
  EXPECT_EQ(getItemCount(8201), 3);
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_BAG_INFO));
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_EQUIP_LIST));
  EXPECT_FALSE(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO));
}

// With configuration 1515 at 1 an award of 1000 gold counts 30 a tick (the
// least step) and one of 1000 experience 10 a tick; 100 experience counts 5.
TEST_F(ResultTest, CountUpsStepByTheConfiguredDuration) {
  award(1000, 1000);
  FightResultLayer* layer = show();
  ASSERT_TRUE(stepUntil([&] { return g_bUpdateExp; }));
  const int start = layer->shownExp();
  w.driver.frame(FightResultLayer::kTick);
  EXPECT_EQ(layer->shownExp() - start, 10);

  // Counting to the level's need opens the level-up panel and pauses.
  ASSERT_TRUE(stepUntil([&] { return panel(layer) != nullptr; }));
  EXPECT_EQ(layer->shownLevel(), 3);
  EXPECT_EQ(layer->shownExp(), 0);
  EXPECT_FALSE(g_bUpdateExp);
  const int paused = layer->expCounted();
  w.driver.frames(10, FightResultLayer::kTick);
  EXPECT_EQ(layer->expCounted(), paused);
  EXPECT_FALSE(layer->menu()->isEnabled());
  closePanel();  // resumes
  EXPECT_TRUE(g_bUpdateExp);
  EXPECT_TRUE(layer->menu()->isEnabled());
  ASSERT_TRUE(stepUntil([&] { return panel(layer) != nullptr; }));  // 300 more for level 4
  EXPECT_EQ(layer->shownLevel(), 4);
  closePanel();
  ASSERT_TRUE(stepUntil([&] { return panel(layer) != nullptr; }));  // and 400 for level 5
  EXPECT_EQ(layer->shownLevel(), 5);
  closePanel();

  ASSERT_TRUE(stepUntil([&] { return g_bUpdateGold; }));
  EXPECT_EQ(layer->expCounted(), 1000);
  const int gold = layer->goldCounted();
  w.driver.frame(FightResultLayer::kTick);
  EXPECT_EQ(layer->goldCounted() - gold, 30);
  ASSERT_TRUE(stepUntil([&] { return !g_bUpdateGold; }));
  EXPECT_EQ(layer->goldCounted(), 1000);
  EXPECT_STREQ(layer->goldLabel()->getString(), "1000");
  EXPECT_EQ(layer->shownGold(), 1100);
  // No trophies: the close button comes at once.
  ASSERT_TRUE(stepUntil([&] { return layer->continueItem()->isVisible(); }, 200));
}

TEST_F(ResultTest, SmallAwardsCountAtLeastFiveATick) {
  award(100, 0);
  FightResultLayer* layer = show();

  ASSERT_TRUE(stepUntil([&] { return g_bUpdateExp; }));
  const int start = layer->shownExp();
  w.driver.frame(FightResultLayer::kTick);
  EXPECT_EQ(layer->shownExp() - start, 5);
}

TEST_F(ResultTest, ATapFinishesACountUp) {
  award(150, 1000);
  FightResultLayer* layer = show();
  ASSERT_TRUE(stepUntil([&] { return g_bUpdateExp; }));
  w.driver.tap(engine::Point(480, 320));  // the rest stays below the next level
  EXPECT_FALSE(g_bUpdateExp);
  EXPECT_EQ(layer->shownExp(), 150);
  EXPECT_EQ(layer->shownLevel(), 2);
  ASSERT_TRUE(stepUntil([&] { return g_bUpdateGold; }));
  w.driver.tap(engine::Point(480, 320));
  EXPECT_FALSE(g_bUpdateGold);
  EXPECT_STREQ(layer->goldLabel()->getString(), "1000");
  EXPECT_EQ(layer->shownGold(), 1100);
  EXPECT_GE(layer->step(), 3);
}

TEST_F(ResultTest, TheLevelUpPanelsBlockerGoesWhenThePanelCloses) {
  award(250, 0);
  int posted = 0;
  struct Counter : engine::Object {
    int* n;
    void on(engine::Object*) { ++*n; }
  };
  auto* counter = new Counter;
  counter->n = &posted;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      counter, static_cast<engine::SEL_CallFuncO>(&Counter::on), "sweep_level_up", nullptr);
  FightResultLayer* layer = show();
  ASSERT_TRUE(stepUntil([&] { return panel(layer) != nullptr; }));
  engine::Scene* scene = w.driver.runningScene();
  auto* blocker = dynamic_cast<BlockingLayer*>(scene->getTemporaryBlockingLayer());
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->getBlockingPriority(), -1000);
  EXPECT_EQ(panel(layer)->blocker(), blocker);
  closePanel();
  EXPECT_EQ(panel(layer), nullptr);
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(posted, 1);
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(counter, "sweep_level_up");
  counter->release();
}

// The close button leads back to where the fight began; the next button
// (friends fought along) to the friend result.
TEST_F(ResultTest, ContinueLeadsBackToWhereTheFightBegan) {
  struct Case {
    const char* name;
    int task;
    int activity;
    bool friends;
    bool guide;
    DataContract::ErrorCodes dungeons;
    const char* screen;
  } cases[] = {
      {"task", 1, -1, false, false, DataContract::ERR_OK, "TaskLayer::scene"},
      {"timed activity", 0, 9, false, false, DataContract::ERR_OK, "GameMainLayer::scene"},
      {"tower", 0, 11, false, false, DataContract::ERR_OK, "QibaoTowerLayer::scene"},
      {"campaign", 0, -1, false, false, DataContract::ERR_OK, "WorldMapScene::create"},
      {"campaign, dungeons refused", 0, -1, false, false, DataContract::ERR_UNKNOWN, "WorldMapScene::create"},
      {"campaign, guide due", 0, -1, false, true, DataContract::ERR_OK, "GameMainLayer::scene"},
      {"friends", 0, -1, true, false, DataContract::ERR_OK, "FightResultFriendLayer::scene"},
  };
  award(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.global.m_nReturnToTask = c.task;
    activityFrom.type = c.activity;
    dungeonError = c.dungeons;
    w.play.m_currentBattle.mutable_stageinfo()->clear_friendliness();
    if (c.friends) w.play.m_currentBattle.mutable_stageinfo()->add_friendliness()->set_objectid(7);
    if (c.guide) guide.startGuide(20);
    FightResultLayer* layer = show();
    ASSERT_TRUE(stepUntil([&] { return layer->continueItem()->isVisible(); }));
    screenCalls().clear();
    w.replies.clear();
    w.driver.tapMiddleOf(layer->continueItem());
    if (c.task == 0 && c.activity == -1 && !c.friends) {
      // 8201, then the dungeons; replies to an earlier case's screens
      // (the hub's entry calls) may come in between.
      ASSERT_TRUE(servertest::PumpWithServer(w.network, w.server, [&] {
        return std::count(w.replies.begin(), w.replies.end(), std::string("GetDungeonInfo")) > 0;
      }));
    }
    w.driver.frame();
    EXPECT_TRUE(shown(c.screen)) << (screenCalls().empty() ? "" : screenCalls().back());
    if (c.task) {
      EXPECT_EQ(activityFrom.type, -1);
    }
    guide.GuideEnd();
  }
}

// Leaving during the experience count-up when the rest reaches the next
// level shows the panel first; closing it leaves the screen.
TEST_F(ResultTest, LeavingWhenTheRestReachesTheNextLevelShowsThePanelFirst) {
  award(500, 0);
  FightResultLayer* layer = show();
  ASSERT_TRUE(stepUntil([&] { return g_bUpdateExp; }));
  screenCalls().clear();
  layer->onMenuGoMain(nullptr);
  ASSERT_NE(panel(layer), nullptr);
  EXPECT_EQ(layer->step(), FightResultLayer::kStepStopped);
  EXPECT_FALSE(shown("WorldMapScene::create"));
  closePanel();
  w.driver.frame();
  EXPECT_TRUE(shown("WorldMapScene::create"));
}

// The award's accounting marks stale only the caches it changed: the bag for
// items, the pets for pets, the equipment for an object above 20000.
TEST_F(ResultTest, TheAwardMarksStaleOnlyTheCachesItChanged) {
  struct Case {
    const char* name;
    std::vector<int> items, pets;
    bool bag, petsStale, equipment;
  } cases[] = {
      {"nothing", {}, {}, false, false, false},
      {"an item of id 20000", {20000}, {}, true, false, false},
      {"an equipment of id 20001", {20001}, {}, true, false, true},
      {"a pet", {}, {50001}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    before(2, 0, 0);
    DataContract::Award* a = w.play.m_currentBattle.mutable_stageinfo()->mutable_award();
    a->Clear();
    for (int id : c.items) {
      DataContract::KeyCountPair* item = a->add_items();
      item->set_objectid(id);
      item->set_count(1);
    }
    for (int id : c.pets) {
      DataContract::KeyCountPair* pet = a->add_pets();
      pet->set_objectid(id);
      pet->set_count(1);
    }
    w.global.m_state.netMask = 0;
    FightResultLayer::create();
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_BAG_INFO), c.bag);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.petsStale);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_EQUIP_LIST), c.equipment);
  }
}

// Back to the campaign, the replies' whole effect: the stone count set from
// the server's, the pets fetched again (marked stale), the dungeon list
// cached when answered; a refusal shows its hint, caches nothing and still
// goes to the map; a due guide sends the player to the hub instead.
TEST_F(ResultTest, EachCampaignReturnReplyBooksItsWholeEffect) {
  struct Case {
    const char* name;
    DataContract::ErrorCodes dungeons;
    bool guide;
    // effects
    bool cached, hinted;
    const char* screen;
  } cases[] = {
      {"answered", DataContract::ERR_OK, false, true, false, "WorldMapScene::create"},
      {"answered, a guide due", DataContract::ERR_OK, true, true, false, "GameMainLayer::scene"},
      {"refused", DataContract::ERR_UNKNOWN, false, false, true, "WorldMapScene::create"},
      {"refused, a guide due", DataContract::ERR_UNKNOWN, true, false, true, "WorldMapScene::create"},
  };
  award(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dungeonError = c.dungeons;
    activityFrom.type = -1;
    if (c.guide) guide.startGuide(20);
    FightResultLayer* layer = show();
    ASSERT_TRUE(stepUntil([&] { return layer->continueItem()->isVisible(); }));
    ASSERT_TRUE(w.settled());
    setItemCount(8201, 0);
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    w.global.m_state.netMask = 0;
    w.hints.clear();
    screenCalls().clear();
    w.replies.clear();
    w.driver.tapMiddleOf(layer->continueItem());
    ASSERT_TRUE(leaveRepliesCame());
    EXPECT_EQ(getItemCount(8201), 42);
    EXPECT_EQ(dezi::dungeonInfoCache.filled, c.cached);
    EXPECT_EQ(dezi::dungeonInfoCache.info.info_size(), c.cached ? 1 : 0);
    EXPECT_EQ(w.hints, c.hinted ? std::vector<int>{DataContract::ERR_UNKNOWN} : std::vector<int>{});
    EXPECT_TRUE(shown(c.screen)) << (screenCalls().empty() ? "" : screenCalls().back());
    guide.GuideEnd();
  }
}

// The level-up panel's refresh when it has popped up: the stone count set,
// the pets fetched again, the dungeon list cached, or on a refusal its hint.
TEST_F(ResultTest, EachLevelUpPanelReplyBooksItsWholeEffect) {
  struct Case {
    const char* name;
    DataContract::ErrorCodes dungeons;
    bool cached, hinted;
  } cases[] = {
      {"answered", DataContract::ERR_OK, true, false},
      {"refused", DataContract::ERR_UNKNOWN, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dungeonError = c.dungeons;
    before(2, 0, 100);
    award(250, 0);
    setItemCount(8201, 0);
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    w.global.m_state.netMask = 0;
    w.hints.clear();
    w.replies.clear();
    FightResultLayer* layer = show();
    ASSERT_TRUE(stepUntil([&] { return panel(layer) != nullptr; }));
    ASSERT_TRUE(leaveRepliesCame());
    EXPECT_EQ(getItemCount(8201), 42);
    EXPECT_EQ(dezi::dungeonInfoCache.filled, c.cached);
    EXPECT_EQ(dezi::dungeonInfoCache.info.info_size(), c.cached ? 1 : 0);
    EXPECT_EQ(w.hints, c.hinted ? std::vector<int>{DataContract::ERR_UNKNOWN} : std::vector<int>{});
    closePanel();
  }
}

}  // namespace
