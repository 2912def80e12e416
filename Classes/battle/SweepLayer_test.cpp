// The sweep screen over a running scene with the game's package, against
// the loopback server with its Sweep answer scripted: the buttons' counts,
// the action-point gate before any call, a series of runs 1 s apart with
// the summary after two runs only, and a level-up stopping a series until
// the level-up panel goes away.
#include "SweepLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "HintBox.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "SweepAwards.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using coretest::LoadRows;

constexpr int kStage = 101;
constexpr int kDungeon = 1;
constexpr int kTicket = 10;

// A guide that is due (or not) after a level-up.
struct DueGuide : NoGuide {
  int due = -1;
  bool prelude = false;  // the due guide shows its intro card
  int CheckAllGuide() override { return due; }
  bool CreateGuidePreludeLayer(int) override { return prelude; }
};

class SweepTest : public ::testing::Test {
protected:
  SweepTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.setConfig({{3104, "10"}, {3106, "1"}, {3107, "5"}, {2017, "60"}, {2016, "120"}, {2040, "50;100"}});
    w.dictionary[7180] = "sweep %d";
    w.dictionary[7207] = "buy runs";
    w.dictionary[3026] = "no action points";
    w.dictionary[3025] = "no tickets";
    // Stage 101: 6 action points a run, three runs a day.
    w.tables.stages = LoadRows<tables::StageTable>({{{0, "101"}, {1, "01.Road"}, {6, "3"}, {7, "0"}, {9, "6"}}});
    w.tables.exchanges = LoadRows<tables::ExchangeTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {12, "2"}, {13, "20"}}});
    // Level l needs 100 x l experience.
    std::vector<coretest::Row> curve;
    for (int l = 1; l <= 60; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
    w.tables.curves = LoadRows<tables::CurveTable>(curve);
    w.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
    DataContract::CreatureBaseInfo* hero = w.play.m_userInfo.mutable_heroinfo();
    hero->set_typeid_(1);
    hero->set_level(2);
    w.heroAttr(DataContract::Exp, 0);
    w.heroAttr(DataContract::Gold, 0);
    w.heroAttr(DataContract::ActionPoints, 60);
    w.bagItem(kTicket, 5);
    w.global.m_nCurDungeonId = kDungeon;
    w.global.m_nCurStageId = kStage;
    w.global.m_nCurStageGroup = 0;
    played(0);
    savedGuide = areaLinks().guide;
    areaLinks().guide = [this] { return &guide; };
    w.server.GamePeer(0)->Answer("Sweep", [this] {
      ++sweeps;
      DataContract::SweepResultMsg reply;
      reply.set_error(sweepError);
      if (sweepError == DataContract::ERR_OK) {
        DataContract::Award* award = reply.add_award();
        award->set_exp(runExp);
        award->set_money(40);
        award->MergeFrom(awardExtras);
      }
      return reply;
    });
  }
  ~SweepTest() override {
    areaLinks().guide = savedGuide;
    dezi::dungeonInfoCache.info.Clear();
    dezi::dungeonInfoCache.filled = false;
  }
  void played(int runs) {
    dezi::dungeonInfoCache.info.Clear();
    DataContract::DungeonInfo* d = dezi::dungeonInfoCache.info.add_info();
    d->set_id(kDungeon);
    DataContract::StageInfo* s = d->add_info();
    s->set_id(kStage);
    s->set_playedcnt(runs);
    s->set_starcnt(3);
    s->set_totalplayed(runs);
    dezi::dungeonInfoCache.filled = true;
  }
  SweepLayer* show() {
    SweepLayer* layer = SweepLayer::create();
    EXPECT_NE(layer, nullptr);
    if (!layer) return nullptr;
    w.scene->addChild(layer);
    EXPECT_TRUE(w.settled());
    return layer;
  }
  static std::string countOf(engine::MenuItem* item) {
    auto* label = item ? dynamic_cast<engine::LabelTTF*>(item->getChildByTag(SweepLayer::kCountLabelTag)) : nullptr;
    return label ? label->getString() : std::string("(none)");
  }
  // Frames of `seconds`, answering what the screen sends between them.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
      w.driver.frame(0.1f);
      ASSERT_TRUE(w.settled());
    }
  }
  bool locked() const { return w.scene->getTemporaryBlockingLayer() != nullptr; }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }

  playtest::PlayServer w;
  DueGuide guide;
  std::function<GuideService*()> savedGuide;
  int sweeps = 0;
  DataContract::ErrorCodes sweepError = DataContract::ERR_OK;
  int runExp = 10;
  // Items and pets every run's award carries besides its experience and gold.
  DataContract::Award awardExtras;
};

TEST_F(SweepTest, ButtonsCountTheRunsLeft) {
  played(0);
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(countOf(layer->onceItem()), "sweep 1");
  EXPECT_EQ(countOf(layer->moreItem()), "sweep 3");
  EXPECT_TRUE(layer->moreItem()->isVisible());
  // One run: two left.
  layer->onBtnSweep(layer->onceItem());
  run(2);
  EXPECT_EQ(sweeps, 1);
  EXPECT_EQ(countOf(layer->onceItem()), "sweep 1");
  EXPECT_EQ(countOf(layer->moreItem()), "sweep 2");
  // None left and no runs to buy back: both hidden, the notice shown.
  played(3);
  layer->refreshSweepBtns();
  EXPECT_FALSE(layer->onceItem()->isVisible());
  EXPECT_FALSE(layer->moreItem()->isVisible());
  EXPECT_TRUE(findControlIn<engine::Node>(layer->layout(), "canNotResetStage")->isVisible());
}

TEST_F(SweepTest, ActionPointsAreCheckedBeforeAnyCall) {
  played(1);  // two runs left
  w.play.setuseInfoAttribute(DataContract::ActionPoints, 11);
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(1);
  EXPECT_EQ(sweeps, 0);
  EXPECT_EQ(hint(), "no action points");
  EXPECT_FALSE(locked());
  w.play.setuseInfoAttribute(DataContract::ActionPoints, 12);
  layer->refreshSweepBtns();
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  EXPECT_EQ(sweeps, 1);
  EXPECT_TRUE(locked());
}

TEST_F(SweepTest, TicketsAreCheckedBelowTheVipLevelThatNeedsNone) {
  w.play.m_bag.Clear();
  w.bagItem(kTicket, 1);
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  EXPECT_EQ(sweeps, 0);
  EXPECT_EQ(hint(), "no tickets");
  w.play.m_userInfo.mutable_heroinfo()->set_vip(5);
  layer->refreshSweepBtns();
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  EXPECT_EQ(sweeps, 1);
}

TEST_F(SweepTest, ASeriesRunsOneSecondApartAndEndsOnTheSummary) {
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  EXPECT_EQ(sweeps, 1);
  run(0.4f);
  EXPECT_EQ(sweeps, 1);  // the next run waits its second
  run(3);
  EXPECT_EQ(sweeps, 3);
  EXPECT_EQ(layer->getRunsDone(), 3);
  EXPECT_EQ(layer->awards()->getBlockCount(), 3);
  // Each run's cost is taken, its gold added, its run counted.
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::ActionPoints), 60 - 18);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 120);
  EXPECT_EQ(findStageInfo(kDungeon, kStage)->playedcnt(), 3u);
  EXPECT_EQ(layer->summary().totalGold, 120);
  EXPECT_TRUE(layer->summaryLayout()->isVisible());
  EXPECT_TRUE(locked());
  layer->onBtnSummaryClose(nullptr);
  EXPECT_FALSE(layer->summaryLayout()->isVisible());
  EXPECT_FALSE(locked());
}

TEST_F(SweepTest, ASingleRunUnlocksWithoutASummary) {
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->onceItem());
  run(2);
  EXPECT_EQ(sweeps, 1);
  EXPECT_FALSE(layer->summaryLayout()->isVisible());
  EXPECT_FALSE(locked());
}

TEST_F(SweepTest, AnErrorEndsTheSeriesWithTheRunsDoneSoFar) {
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  sweepError = DataContract::ERR_STAGE_ID_NOT_EXIST;
  run(2);
  EXPECT_EQ(sweeps, 2);
  EXPECT_EQ(layer->getRunsDone(), 1);
  EXPECT_FALSE(layer->summaryLayout()->isVisible());
  EXPECT_FALSE(locked());
}

TEST_F(SweepTest, ALevelUpStopsTheSeriesUntilThePanelGoes) {
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  runExp = 500;  // the second run levels the hero up
  run(3);
  EXPECT_EQ(sweeps, 2);
  EXPECT_TRUE(locked());
  EXPECT_FALSE(layer->summaryLayout()->isVisible());
  // The level-up panel goes: two runs were done, so the summary shows.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification("sweep_level_up");
  run(1);
  EXPECT_TRUE(layer->summaryLayout()->isVisible());
  // 10 and 500 of experience from level 2: levels 3 and 4.
  EXPECT_EQ(layer->summary().levelAfter, 4);
  run(2);
  EXPECT_EQ(sweeps, 2);
}

TEST_F(SweepTest, AGuideDueAfterTheLevelUpLeavesForTheHub) {
  guide.due = 1008;
  runExp = 500;
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  screenCalls().clear();
  engine::NotificationCenter::sharedNotificationCenter()->postNotification("sweep_level_up");
  EXPECT_NE(std::find(screenCalls().begin(), screenCalls().end(), "GameMainLayer::scene"), screenCalls().end());
  EXPECT_EQ(sweeps, 1);
}

// A due guide whose intro card opened over the sweep keeps the player
// here: the series ends as without a guide, its summary shown.
TEST_F(SweepTest, AGuideWhoseIntroCardOpenedKeepsTheSweep) {
  guide.due = 1008;
  guide.prelude = true;
  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  layer->onBtnSweep(layer->moreItem());
  run(0.5f);
  runExp = 500;  // the second run levels the hero up
  run(3);
  ASSERT_EQ(sweeps, 2);
  screenCalls().clear();
  engine::NotificationCenter::sharedNotificationCenter()->postNotification("sweep_level_up");
  run(1);
  EXPECT_EQ(std::find(screenCalls().begin(), screenCalls().end(), "GameMainLayer::scene"), screenCalls().end());
  EXPECT_TRUE(layer->summaryLayout()->isVisible());
}

// One sweep reply's whole effect, reply in, effects out: the hero's action
// points, gold and tickets, the stage's counts, the bag, the stale marks,
// the runs done, what is sent next and whether the screen stays locked; on
// each side of the bounds the screen tests (tickets at 0, runs left, a
// level gained, an error).
TEST_F(SweepTest, EachSweepReplyBooksItsWholeEffect) {
  struct Case {
    const char* name;
    bool series;  // the more button (three runs left), else the once button
    DataContract::ErrorCodes error;
    int exp;
    int tickets;  // held before (a VIP 5 sweeps without)
    // effects
    int actionPoints, gold, ticketsAfter, played, marks8101;
    int runsDone;
    std::vector<std::string> next;  // the replies that follow within 1.1 s
    bool locked;
    bool stale;  // user, suit, pets and bag marked stale
  } cases[] = {
      {"a single run", false, DataContract::ERR_OK, 10, 5, 54, 40, 4, 1, 1, 1, {}, false, true},
      {"the first run of three", true, DataContract::ERR_OK, 10, 5, 54, 40, 4, 1, 1, 1, {"Sweep"}, true, true},
      {"the last ticket", false, DataContract::ERR_OK, 10, 1, 54, 40, 0, 1, 1, 1, {}, false, true},
      {"no ticket held (VIP)", false, DataContract::ERR_OK, 10, 0, 54, 40, 0, 1, 1, 1, {}, false, true},
      {"an error", true, DataContract::ERR_STAGE_ID_NOT_EXIST, 10, 5, 60, 0, 5, 0, 0, 0, {}, false, false},
      // The series stops; the level-up panel the sweep shows asks for the
      // dungeon list itself.
      {"a level gained",
       true,
       DataContract::ERR_OK,
       500,
       5,
       54,
       40,
       4,
       1,
       1,
       1,
       {"GetObjectCount", "GetAllPetsInfo", "GetDungeonInfo"},
       true,
       true},
  };
  w.server.GamePeer(0)->Answer("GetObjectCount",
                               [](const DataContract::__RPC_Game_GetObjectCount_ARG_uint32_type__&) { return 7; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    played(0);
    w.play.m_bag.Clear();
    if (c.tickets > 0) w.bagItem(kTicket, c.tickets);
    w.play.m_userInfo.mutable_heroinfo()->set_vip(c.tickets > 0 ? 0 : 5);
    w.play.m_userInfo.mutable_heroinfo()->set_level(2);
    w.play.setuseInfoAttribute(DataContract::Exp, 0);
    w.play.setuseInfoAttribute(DataContract::Gold, 0);
    w.play.setuseInfoAttribute(DataContract::ActionPoints, 60);
    sweepError = c.error;
    runExp = c.exp;
    awardExtras.Clear();
    DataContract::KeyCountPair* counted = awardExtras.add_items();
    counted->set_objectid(8101);
    counted->set_count(1);
    // The bag as set here, not fetched again (the last run marked it stale).
    w.global.m_nCacheMask = 0;
    SweepLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    w.global.m_nCacheMask = 0;
    w.replies.clear();
    w.driver.tapMiddleOf(c.series ? layer->moreItem() : layer->onceItem());
    run(0.5f);
    ASSERT_FALSE(w.replies.empty());
    EXPECT_EQ(w.replies.front(), "Sweep");
    // The reply's own bookings, before any later run.
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::ActionPoints), c.actionPoints);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), c.gold);
    EXPECT_EQ(getItemCount(kTicket), c.ticketsAfter);
    EXPECT_EQ(findStageInfo(kDungeon, kStage)->playedcnt(), static_cast<uint32_t>(c.played));
    EXPECT_EQ(findStageInfo(kDungeon, kStage)->totalplayed(), static_cast<uint32_t>(c.played));
    EXPECT_EQ(getItemCount(8101), c.marks8101);
    EXPECT_EQ(layer->getRunsDone(), c.runsDone);
    for (int bit : {1, 2, 4}) EXPECT_EQ(((w.global.m_nCacheMask >> bit) & 1u) != 0, c.stale) << bit;
    // What follows: the next run a second later, or the level-up's fetches.
    std::vector<std::string> next(w.replies.begin() + 1, w.replies.end());
    w.replies.clear();
    run(1.0f);
    if (!w.replies.empty()) next.push_back(w.replies.front());
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(locked(), c.locked);
    if (c.exp >= 500 && c.error == DataContract::ERR_OK) {
      // The level-up panel raises the level; the summary foresees it.
      EXPECT_EQ(layer->summary().levelAfter, 4);
      EXPECT_EQ(getItemCount(8201), 7);
    }
    // The next case starts on a bare scene: no lock, no level-up panel.
    BlockingLayerHelper().removeTemporaryBlockingLayer();
    w.scene->removeAllChildren();
    w.driver.frame();
  }
}

// The purchases' replies: action points and diamonds taken from the reply
// as they are, the price of the next purchase by its count (the last entry
// past the list's end), tickets bought paid from the bound diamonds when
// they cover the price, else from the diamonds.
TEST_F(SweepTest, EachPurchaseReplyBooksItsWholeEffect) {
  w.dictionary[3020] = "bought %d";
  w.dictionary[2114] = "price %d for %s";
  w.heroAttr(DataContract::Diamond, 0);
  w.heroAttr(DataContract::BindedDiamond, 0);
  struct Bought {
    uint32_t count;  // purchases made today, as the server counts them
    std::string price;
  } prices[] = {{0, "50"}, {1, "100"}, {2, "100"}, {9, "100"}};
  int count = 0;
  w.server.GamePeer(0)->Answer("UpdateActionPointsInfo", [&] {
    DataContract::BuyAPMsg reply;
    reply.set_error(DataContract::ERR_OK);
    reply.set_diamond(0);
    reply.set_binddiamond(0);
    reply.set_actionpoint(0);
    reply.set_count(static_cast<uint32_t>(count));
    return reply;
  });
  w.server.GamePeer(0)->Answer("BuyActionPoints", [] {
    DataContract::BuyAPMsg reply;
    reply.set_error(DataContract::ERR_OK);
    reply.set_diamond(11);
    reply.set_binddiamond(3);
    reply.set_actionpoint(180);
    reply.set_count(1);
    return reply;
  });
  DataContract::ErrorCodes exchangeError = DataContract::ERR_OK;
  w.server.GamePeer(0)->Answer("ExchangeItem", [&] {
    DataContract::ItemRecievedMsg reply;
    reply.set_error(exchangeError);
    return reply;
  });
  for (const Bought& b : prices) {
    SCOPED_TRACE(b.count);
    count = static_cast<int>(b.count);
    SweepLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(findControlIn<engine::LabelTTF>(layer->layout(), "apPrice")->getString(), b.price.c_str());
    layer->removeFromParent();
    w.driver.frame();
  }

  SweepLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  w.replies.clear();
  layer->onBtnBuyAP(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(w.replies, (std::vector<std::string>{"BuyActionPoints", "UpdateActionPointsInfo"}));
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::ActionPoints), 180);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Diamond), 11);
  EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::BindedDiamond), 3);

  // The ticket offer: one ticket for 20 diamonds.
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    int bound, diamonds;
    int boundAfter, diamondsAfter, ticketsAfter;
  } cases[] = {
      {"bound diamonds cover it", DataContract::ERR_OK, 20, 5, 0, 5, 6},
      {"bound diamonds fall short by one", DataContract::ERR_OK, 19, 25, 19, 5, 6},
      {"refused", DataContract::ERR_NOT_ENOUGH_DIAMOND, 20, 5, 20, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.play.m_bag.Clear();
    w.bagItem(kTicket, 5);
    w.play.setuseInfoAttribute(DataContract::BindedDiamond, c.bound);
    w.play.setuseInfoAttribute(DataContract::Diamond, c.diamonds);
    layer->refreshRobotCount();
    exchangeError = c.error;
    w.replies.clear();
    layer->onBtnBuyRobot(nullptr);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(w.replies, std::vector<std::string>{"ExchangeItem"});
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::BindedDiamond), c.boundAfter);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Diamond), c.diamondsAfter);
    EXPECT_EQ(getItemCount(kTicket), c.ticketsAfter);
    EXPECT_STREQ(findControlIn<engine::LabelTTF>(layer->layout(), "robotCount")->getString(),
                 std::to_string(c.ticketsAfter).c_str());
  }
}

}  // namespace
