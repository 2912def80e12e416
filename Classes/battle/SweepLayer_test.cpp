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

}  // namespace
