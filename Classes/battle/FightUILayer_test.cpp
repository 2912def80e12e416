// The battle HUD on a running scene: the speed button's cycle by level, VIP,
// configuration 4029 and the halted flag, with the stored speed; when the
// skip button shows and what a press does; the round counter; the drop
// counters; the fail menu's fight-again button and its back routing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AreaLinksTestSupport.h"
#include "ConfigTables.h"
#include "CoreTestSupport.h"
#include "FightUILayer.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"
#include "scheduler/Scheduler.h"
#include "text/Label.h"

using playtest::PlayWorld;
using tables::test::LoadRows;
using tables::test::Row;

namespace {

// Gives each case its own PlayWorld with a hero of level 12 and VIP 2 at speed 1.0 in a normal
// battle, a state in which the speed button meets no refusal. A case changes only what it is
// about, and does so before hud() where the HUD reads the value while it is being built.
class FightUITest : public ::testing::Test {
protected:
  FightUITest() {
    // The package's fonts and pictures: the counters are number-font labels.
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // 5015 is the level the first speed step asks for (the refusal below reads "Reach level 10"),
    // and 4029 switches the top speed on with "1" and off with "0".
    w.setConfig({{5015, "10"}, {4029, "1"}, {1007, "20;20"}, {1006, "10;10"}});
    w.play.m_userInfo.mutable_heroinfo()->set_level(12);
    w.play.m_userInfo.mutable_heroinfo()->set_vip(2);
    w.global.m_strServerName = "s1";
    w.global.m_strUserName = "u";
    w.global.m_fFightSpeed = 1.0f;
    w.play.m_currentBattle.set_type(DataContract::BT_NORMAL);
    scheduler()->setTimeScale(1.0f);
  }
  // The scheduler belongs to the shared director and outlives the fixture, so a scale of 2.2 or
  // 0.5 left by one case would change how the frames of the next test run.
  ~FightUITest() override { scheduler()->setTimeScale(1.0f); }
  static engine::Scheduler* scheduler() { return engine::Director::sharedDirector()->getScheduler(); }
  // The scene holds the layer, so the returned pointer is good only until the case removes the
  // layer or the world goes.
  FightUILayer* hud() {
    FightUILayer* layer = FightUILayer::create();
    w.scene->addChild(layer, 5000);
    return layer;
  }
  // No box on screen reads as an empty string, which is how the tables below write "no hint".
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }
  // The key is the server name "s1", the user name "u" and a fixed ending, so it matches only
  // while the fixture's two names stand. The default 0 lies outside the levels 1 to 3 and shows
  // that nothing was stored.
  int storedLevel() const { return engine::UserDefault::sharedUserDefault()->getIntegerForKey("s1unFightSpeed", 0); }

  PlayWorld w;
  // The guide and the activity the fight came from, set by the cases.
  linkstest::RunningGuide guide;
  linkstest::KeptActivityType activityFrom;
};

}  // namespace

// The round panel as the package places it (configuration 1006) lies on the
// window, and a finger on it gets the round hint.
TEST_F(FightUITest, TheShippedRoundPanelLiesOnTheWindowAndATapShowsItsHint) {
  std::ifstream in(std::string(GAME_RESOURCES_DIR) + "ConfigTable.csv", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string csv = text.str();
  const tables::ConfigTable shipped(csv.data(), static_cast<unsigned>(csv.size()));
  ASSERT_TRUE(shipped.errorText.empty()) << shipped.errorText;
  auto row = shipped.records.find(1006);
  // Stops the test before the end iterator would be dereferenced for the row's Data.
  ASSERT_NE(row, shipped.records.end());
  // Only the panel's place comes from the package; it has to be set before hud() builds the panel
  // from it.
  w.setConfig({{5015, "10"}, {4029, "1"}, {1007, "20;20"}, {1006, row->second->Data}});
  w.dictionary[1018] = "rounds";
  FightUILayer* layer = hud();
  w.driver.frame();
  ASSERT_NE(layer->roundLabel, nullptr);
  engine::Node* panel = layer->roundLabel->getParent();
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Rect box = panel->boundingBoxInWorld();
  EXPECT_GE(box.getMinX(), 0);
  EXPECT_GE(box.getMinY(), 0);
  EXPECT_LE(box.getMaxX(), win.width);
  EXPECT_LE(box.getMaxY(), win.height);
  // The tap goes through the driver instead of calling onTouchRound, so it also proves that the
  // panel can be reached by touch. The bounds checked above make sure its middle is on the window.
  w.driver.tapMiddleOf(panel);
  EXPECT_EQ(hint(), "rounds");
}

TEST_F(FightUITest, TheSpeedButtonCyclesByLevelVipAndConfiguration) {
  struct Case {
    const char* name;
    bool halted;
    float timeScale;  // while running; the stored speed when halted
    uint32_t level, vip;
    const char* top;  // configuration 4029
    float speed;      // after the press
    float scaleAfter;
    std::string hint;
    int stored;
  };
  w.dictionary[2154] = "Reach level %d";
  w.dictionary[7208] = "VIP 2 first";
  // Running at 1.0 with level 9 is refused, because 5015 asks for 10, yet level 1 is stored again.
  // The same press while halted skips the level test and goes to 1.5. From 1.5, a low VIP or 4029
  // at "0" leads back to 1.0 with the VIP hint, halted or not. During the slow motion the press
  // moves neither speed nor scale and only stores level 2 for the interrupted 1.5.
  const Case cases[] = {
      {"1.0, level reached", false, 1.0f, 12, 2, "1", 1.5f, 1.5f, "", 2},
      {"1.0, level below", false, 1.0f, 9, 2, "1", 1.0f, 1.0f, "Reach level 10", 1},
      {"1.0, level below, halted", true, 1.0f, 9, 2, "1", 1.5f, 1.0f, "", 2},
      {"1.5, VIP 2", false, 1.5f, 12, 2, "1", 2.2f, 2.2f, "", 3},
      {"1.5, VIP 1", false, 1.5f, 12, 1, "1", 1.0f, 1.0f, "VIP 2 first", 1},
      {"1.5, top speed off", false, 1.5f, 12, 2, "0", 1.0f, 1.0f, "VIP 2 first", 1},
      {"1.5, VIP 1, halted", true, 1.5f, 12, 1, "1", 1.0f, 1.0f, "VIP 2 first", 1},
      {"2.2", false, 2.2f, 12, 2, "1", 1.0f, 1.0f, "", 1},
      {"a slow motion holds", false, 0.5f, 12, 2, "1", 1.5f, 0.5f, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.setConfig({{5015, "10"}, {4029, c.top}, {1007, "20;20"}});
    w.play.m_userInfo.mutable_heroinfo()->set_level(c.level);
    w.play.m_userInfo.mutable_heroinfo()->set_vip(c.vip);
    // A box left by the case before would be read as this case's hint and fail the rows that
    // expect none.
    if (HintBox::current()) HintBox::current()->removeFromParentAndCleanup(true);
    FightUILayer* layer = hud();
    layer->halted = c.halted;
    // The stored speed of a slow motion is the one it interrupted.
    w.global.m_fFightSpeed = c.timeScale == 0.5f ? 1.5f : c.timeScale;
    scheduler()->setTimeScale(c.halted ? 1.0f : c.timeScale);
    layer->onMenuSpeed(nullptr);
    EXPECT_FLOAT_EQ(w.global.m_fFightSpeed, c.speed);
    // While halted the scale has to stay at the 1.0 set above whatever speed was chosen, so
    // scaleAfter counts only for the running cases.
    EXPECT_FLOAT_EQ(scheduler()->getTimeScale(), c.halted ? 1.0f : c.scaleAfter);
    EXPECT_EQ(hint(), c.hint);
    EXPECT_EQ(storedLevel(), c.stored);
    layer->removeFromParentAndCleanup(true);
  }
}

TEST_F(FightUITest, TheSkipButtonShowsByBattleStageAndGuide) {
  Row dungeon = {{0, "1"}, {5, "101"}, {6, "-1"}};
  // The dungeon's id 1 and the 101 in its column 5 have to agree with the current dungeon and
  // stage set below and with the cached stage of each case.
  w.tables.dungeons = LoadRows<tables::DungeonTable>({dungeon});
  w.tables.activities = LoadRows<tables::ActivityTable>({});
  w.global.m_nCurDungeonId = 1;
  w.global.m_nCurStageId = 101;
  struct Case {
    const char* name;
    DataContract::BattleType type;
    uint32_t stars;  // of the stage
    int group;
    bool guide;  // a new-player guide other than type 1 runs
    bool shown;
  };
  // In a normal battle the stars must be greater than the group: 1 > 0 shows the button, 1 > 1
  // does not, and 0 > -1 does. The guide case has 0 stars in group 0, which would hide it, so
  // there the guide alone makes it show.
  const Case cases[] = {
      {"normal, group cleared", DataContract::BT_NORMAL, 1, 0, false, true},
      {"normal, group not cleared", DataContract::BT_NORMAL, 1, 1, false, false},
      {"essence stage played", DataContract::BT_NORMAL, 1, -1, false, true},
      // Any star count is above group -1: an essence stage always shows it.
      {"essence stage never won", DataContract::BT_NORMAL, 0, -1, false, true},
      {"new-player guide", DataContract::BT_NORMAL, 0, 0, true, true},
      {"replay", DataContract::BT_RECORD, 0, 0, false, true},
      {"arena", DataContract::BT_PVP, 3, 0, false, false},
      {"tower", DataContract::BT_QIBAOTOWER, 3, 0, false, false},
      {"world boss, even in a guide", DataContract::BT_BOSS, 3, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cache is shared by all cases; clearing it leaves this case's star count as the only
    // entry for the stage.
    dezi::dungeonInfoCache.info.Clear();
    DataContract::DungeonInfo* cached = dezi::dungeonInfoCache.info.add_info();
    cached->set_id(1);
    DataContract::StageInfo* played = cached->add_info();
    played->set_id(101);
    played->set_starcnt(c.stars);
    w.global.m_nCurStageGroup = c.group;
    // The guide has to run before hud(), since the button's first visibility is settled when the
    // menu is built. It is ended again at the bottom of the loop so that the next case starts
    // without one.
    if (c.guide) guide.startGuide(2);
    w.play.m_currentBattle.set_type(c.type);
    FightUILayer* layer = hud();
    ASSERT_NE(layer->skipItem, nullptr);
    EXPECT_EQ(layer->skipItem->isVisible(), c.shown);
    // Round 11 shows it wherever the rules hid it.
    layer->updateRound(11);
    w.driver.frames(40);
    EXPECT_TRUE(layer->skipItem->isVisible());
    layer->removeFromParentAndCleanup(true);
    if (c.guide) guide.GuideEnd();
  }
}

// Of three presses one counts: the halted one leaves the flag clear, the second sets it and calls
// the hook, and the third finds it already set.
TEST_F(FightUITest, SkipActsOnceAndNeverWhileHalted) {
  FightUILayer* layer = hud();
  int skips = 0;
  layer->onSkip = [&] { ++skips; };
  layer->halted = true;
  layer->onMenuSkip(nullptr);
  EXPECT_FALSE(layer->skipRequested);
  layer->halted = false;
  layer->onMenuSkip(nullptr);
  layer->onMenuSkip(nullptr);
  EXPECT_TRUE(layer->skipRequested);
  EXPECT_EQ(skips, 1);
}

TEST_F(FightUITest, TheRoundCounterTurnsRedAfterRound24) {
  FightUILayer* layer = hud();
  ASSERT_NE(layer->roundLabel, nullptr) << "the package's number font";
  // 24 and 25 are the two sides of the limit, and the closing 1 proves that the red goes away
  // again when the counter starts over.
  const std::pair<int, bool> rounds[] = {{1, false}, {24, false}, {25, true}, {30, true}, {1, false}};
  for (const auto& [round, red] : rounds) {
    layer->updateRound(round);
    w.driver.frames(40);
    EXPECT_EQ(std::string(layer->roundLabel->getString()), std::to_string(round) + "/30");
    // Red is told by the red channel alone, so the ordinary colour must keep its red part below
    // 255.
    EXPECT_EQ(layer->roundLabel->getColor().r == 255, red) << round;
  }
}

TEST_F(FightUITest, DropsCountByObjectClass) {
  FightUILayer* layer = hud();
  auto drop = [](int id, int count) {
    DataContract::KeyCountPair p;
    p.set_objectid(id);
    p.set_count(static_cast<uint32_t>(count));
    return p;
  };
  // Gold adds up by count, 200 + 50, and the minion gold of 30 below makes it 280. Ids 2 and 3
  // move no counter. Ids 10 and 20001 are one item each, although the first comes with a count of
  // 4, so the items read 2; 50001 is the one pet.
  for (const auto& d :
       {drop(1, 200), drop(2, 50), drop(3, 80), drop(10, 4), drop(20001, 1), drop(50001, 1), drop(1, 50)})
    layer->updateDropInfoTreasure(d);
  layer->updateDropMinionGold(30);
  w.driver.frames(90);
  EXPECT_EQ(layer->goldTotal, 280);
  EXPECT_EQ(layer->minionGold, 30);
  EXPECT_EQ(layer->itemCount, 2);
  EXPECT_EQ(layer->petCount, 1);
  // The totals are checked in any case, the label texts only where the label exists.
  if (layer->goldCountLabel) {
    EXPECT_EQ(std::string(layer->goldCountLabel->getString()), "280");
  }
  if (layer->itemCountLabel) {
    EXPECT_EQ(std::string(layer->itemCountLabel->getString()), "2");
  }
}

TEST_F(FightUITest, TheFailMenuOffersFightAgainOnlyOnAnEasedStageAndGoesBackByActivity) {
  auto stage = [](int id, int decDifficult) {
    return Row{{0, std::to_string(id)}, {60, std::to_string(decDifficult)}};
  };
  // Column 60 decides: stage 101 with 1 offers the fight again, 102 with 0 does not, and the stage
  // id 0 used below has no row at all, which also hides the button.
  w.tables.stages = LoadRows<tables::StageTable>({stage(101, 1), stage(102, 0)});
  const std::pair<int, bool> stages[] = {{101, true}, {102, false}, {0, false}};
  for (const auto& [id, again] : stages) {
    w.global.m_nCurStageId = id;
    FightUILayer* layer = hud();
    layer->showFailMenu();
    // The fail menu takes the place of the fight's buttons, so the pointer to the speed button
    // must be cleared and not left dangling.
    EXPECT_EQ(layer->speedItem, nullptr);
    ASSERT_NE(layer->fightAgainItem, nullptr);
    EXPECT_EQ(layer->fightAgainItem->isVisible(), again) << id;
    layer->removeFromParentAndCleanup(true);
  }
  // The activity the fight came from picks the screen; -1 goes to the world map, while 4 is
  // expected to open nothing, written here as an empty name.
  const std::pair<int, const char*> routes[] = {{-1, "WorldMapScene::create"},
                                                {9, "GameMainLayer::scene"},
                                                {10, "GameMainLayer::scene"},
                                                {11, "QibaoTowerLayer::scene"},
                                                {4, ""}};
  for (const auto& [activity, call] : routes) {
    activityFrom.type = activity;
    // Without this the last call of the route before would be taken for the answer of one that
    // opens nothing.
    screenCalls().clear();
    FightUILayer* layer = hud();
    layer->onMenuBack(nullptr);
    EXPECT_EQ(screenCalls().empty() ? std::string() : screenCalls().back(), call) << activity;
    layer->removeFromParentAndCleanup(true);
  }
}

TEST_F(FightUITest, TheEquipmentButtonOpensTheEquipmentListInPlaceOfTheFight) {
  FightUILayer* layer = hud();
  screenCalls().clear();
  layer->onMenuEquip(nullptr);
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"EquipLayer::scene 0"}));
  // The call is on record at once, but the running screen is asked for only after a frame has
  // passed.
  w.driver.frame();
  EXPECT_EQ(navtest::StandInScreens::running(), ScreenId::Equip);
}
