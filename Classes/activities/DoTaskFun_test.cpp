// Task navigation: where each task type leads, on the other areas' stand-in
// screens, with the level and configuration refusals.
#include "DoTaskFun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ActivitiesTestSupport.h"
#include "ActivityScreens.h"
#include "AreaLinks.h"

namespace {

// Points the shared area links at members of the fixture, so that a test can read what an action
// passed on. The starting values of -1 and false differ from what the actions set.
class DoTaskFunTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  DoTaskFunTest() {
    // The hero's level equals the arena's configured 20, the lowest that is let in, and the world
    // boss is open.
    setConfig({{4028, "20"}, {4031, "1"}});
    play.m_userInfo.mutable_heroinfo()->set_level(20);
    areaLinks().setMapDifficulty = [this](int d) { difficulty = d; };
    areaLinks().setMapPrevScene = [this](int s) { prevScene = s; };
    areaLinks().setTrialReopen = [this](bool r) { trialReopen = r; };
    ActivityMainLayer::s_bIsOpening = true;
  }
  ~DoTaskFunTest() override {
    // The links outlive the fixture and their lambdas hold its address, so the defaults from a
    // fresh AreaLinks must go back before it is destroyed. The static flags and indexes are reset
    // for the same reason: the next test would see them.
    AreaLinks defaults;
    areaLinks().setMapDifficulty = defaults.setMapDifficulty;
    areaLinks().setMapPrevScene = defaults.setMapPrevScene;
    areaLinks().setTrialReopen = defaults.setTrialReopen;
    ActivityMainLayer::s_bIsOpening = false;
    ActivityMainLayer::m_sActivityType = -1;
    ActivityTaskLayer::s_nActivityIndex = -1;
  }
  int difficulty = -1, prevScene = -1;
  bool trialReopen = false;
};

TEST_F(DoTaskFunTest, EveryTaskTypeOpensItsPlace) {
  // Types 105, 106 and 113 are absent here; the tests below cover them, since they set the
  // activity index. The number and flag are the arguments that the screen must receive.
  struct Case {
    int type;
    ScreenId screen;
    int number;
    bool flag;
  } cases[] = {
      {101, ScreenId::FormationShare, 0, false},
      {102, ScreenId::WorldMap, 0, false},
      {103, ScreenId::WorldMap, 0, false},
      {104, ScreenId::QibaoTower, 0, false},
      {107, ScreenId::FightRank, 1, false},
      {108, ScreenId::FightRank, 1, false},
      {109, ScreenId::PetList, 0, false},
      {110, ScreenId::Equip, 0, false},
      {111, ScreenId::PetList, 0, false},
      {112, ScreenId::Lottery, 0, false},
      {114, ScreenId::Hub, 0, false},
      {115, ScreenId::Social, 1, false},
      {116, ScreenId::MysteriousShop, 0, false},
      {117, ScreenId::Hub, 0, true},
      {118, ScreenId::Social, -1, false},
      {119, ScreenId::ShopBuyDiamondPanel, 0, false},
  };
  DoTaskFun* tasks = DoTaskFun::GetSingletonPtr();
  EXPECT_EQ(tasks->actions().size(), 19u);
  for (const Case& c : cases) {
    screens.opened.clear();
    EXPECT_EQ(tasks->DoTask(c.type), 1) << c.type;
    // A replaced scene takes over only with the next frame, so each case runs one before the next
    // begins.
    driver.frame();
    ASSERT_EQ(screens.opened.size(), 1u) << c.type;
    EXPECT_EQ(screens.opened[0].first, c.screen) << c.type;
    EXPECT_EQ(screens.opened[0].second.number, c.number) << c.type;
    EXPECT_EQ(screens.opened[0].second.flag, c.flag) << c.type;
  }
  EXPECT_EQ(global.m_nScreenId, 1016) << "the lottery's screen number is set by the task";
  // Type 100 lies just below the first entry of the table.
  EXPECT_EQ(tasks->DoTask(100), -1) << "a type without an action does nothing";
}

TEST_F(DoTaskFunTest, DungeonTasksChooseTheDifficultyAndPanelsOpenOverTheScene) {
  DoTaskFun::DoTask_DungeonHard();
  EXPECT_EQ(difficulty, 1);
  EXPECT_EQ(prevScene, 0);
  DoTaskFun::DoTask_Dungeon();
  EXPECT_EQ(difficulty, 0);
  // Lets the map scene take over first. The scene noted next must be the one that the panels are
  // added to.
  driver.frame();

  engine::Scene* running = driver.director()->getRunningScene();
  DoTaskFun::DoTask_ShareBlog();
  DoTaskFun::DoTask_Recharge();
  std::vector<ScreenId> panels;
  for (navtest::StandInLayer* layer : onScene<navtest::StandInLayer>()) panels.push_back(layer->id);
  EXPECT_EQ(std::count(panels.begin(), panels.end(), ScreenId::FormationShare), 1);
  EXPECT_EQ(std::count(panels.begin(), panels.end(), ScreenId::ShopBuyDiamondPanel), 1);
  EXPECT_EQ(driver.director()->getRunningScene(), running) << "both are panels over the scene";

  // The peach feast opens over the new hub's activity panel.
  DoTaskFun::DoTask_EatPeach();
  // Gives the hub scene time to take over and then the action queued on the hub time to run.
  driver.frames(2);
  engine::Node* hub = driver.director()->getRunningScene()->getChildByTag(2);
  ASSERT_NE(hub, nullptr);
  EXPECT_NE(dynamic_cast<ActivityMainLayer*>(hub->getChildByTag(ActivityMainLayer::kTag)), nullptr);
}

TEST_F(DoTaskFunTest, TimedEventsOpenOverTheSceneForTheirActivity) {
  for (int type : {105, 106}) {
    // Raised again for each type, because opening a timed event lowers it; otherwise the second
    // pass would prove nothing.
    ActivityMainLayer::s_bIsOpening = true;
    trialReopen = false;
    EXPECT_EQ(DoTaskFun::GetSingletonPtr()->DoTask(type), 1);
    EXPECT_EQ(ActivityTaskLayer::s_nActivityIndex, type == 105 ? 1000 : 1001);
    EXPECT_FALSE(ActivityMainLayer::s_bIsOpening);
    EXPECT_TRUE(trialReopen);
    auto layers = onScene<ActivityTaskLayer>();
    ASSERT_EQ(layers.size(), 1u) << type;
    EXPECT_EQ(layers[0]->eventIndex(), ActivityTaskLayer::s_nActivityIndex);
    // Closes the event, so that the next pass finds exactly one event layer on the scene.
    layers[0]->onClose(nullptr);
  }
}

TEST_F(DoTaskFunTest, ArenaAndWorldBossRefuseWithAHint) {
  // One below the configured 20. Type 108 shares the arena's check and so gets the same hint.
  play.m_userInfo.mutable_heroinfo()->set_level(19);
  for (int type : {107, 108}) {
    screens.opened.clear();
    // Removes the previous hint, or the second type could pass on the text left by the first.
    HintBox::destroySelf();
    EXPECT_EQ(DoTaskFun::GetSingletonPtr()->DoTask(type), 1);
    EXPECT_TRUE(screens.opened.empty()) << type;
    EXPECT_EQ(hint(), "#5068") << type;
  }
  setConfig({{4028, "20"}, {4031, "0"}});
  engine::Scene* running = driver.director()->getRunningScene();
  EXPECT_EQ(DoTaskFun::GetSingletonPtr()->DoTask(113), 0);
  EXPECT_EQ(hint(), "#5305");
  // The refusal comes before the index is written, so it still has the value that means no
  // activity.
  EXPECT_EQ(ActivityTaskLayer::s_nActivityIndex, -1);
  // A wrongly requested replacement would show only after a frame, so one is run before the scenes
  // are compared.
  driver.frame();
  EXPECT_EQ(driver.director()->getRunningScene(), running) << "the task screen stays";

  setConfig({{4028, "20"}, {4031, "1"}});
  EXPECT_EQ(DoTaskFun::GetSingletonPtr()->DoTask(113), 1);
  EXPECT_EQ(ActivityTaskLayer::s_nActivityIndex, 12);
}

}  // namespace
