// The main-task award pop-up: which stage shows it and when, its banners'
// times, and what taking the award adds to the player.
#include "MainTaskAccomplished.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CoreTestSupport.h"
#include "Global.h"
#include "NetworkManager.h"
#include "SceneTestSupport.h"
#include "ScreenCheck.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using coretest::Row;

// Builds one table row keyed by column number: 5 is the stage, then gold, experience and stars in
// 6 to 8. The arguments take experience before stars, while the Case struct of the rules test
// below lists stars before experience.
Row taskRow(int id, int stage, int gold, int exp, int star) {
  return {{0, std::to_string(id)},   {1, "task " + std::to_string(id)}, {5, std::to_string(stage)},
          {6, std::to_string(gold)}, {7, std::to_string(exp)},          {8, std::to_string(star)}};
}

TEST(MainTaskRules, TheFirstTaskOfAStageAndTheAwardsBannerTimes) {
  // Task 4 is loaded before task 2 for the same stage 103, so the expected answer 2 shows that the
  // lowest id wins and not the first row loaded.
  auto table = coretest::LoadRows<tables::MainTaskTable>(
      {taskRow(4, 103, 0, 0, 0), taskRow(2, 103, 100, 50, 0), taskRow(3, 201, 0, 0, 0)});
  ASSERT_NE(maintask::taskOfStage(table.get(), 103), nullptr);
  EXPECT_EQ(maintask::taskOfStage(table.get(), 103)->Id, 2);
  EXPECT_EQ(maintask::taskOfStage(table.get(), 202), nullptr);
  EXPECT_EQ(maintask::taskOfStage(nullptr, 103), nullptr);

  struct Case {
    int gold, star, exp;
    std::vector<std::pair<int, float>> banners;  // object, delay
    float close;
  };
  // A delay belongs to the object and not to its place in the list: medals come at 0.8 s even
  // without gold before them. The close time grows with the number of positive rewards, 0.5 s plus
  // 0.8 s for each, so gold and experience give 0.5 + 2 * 0.8 = 2.1. Zero and negative rewards
  // give no banner and add no time.
  const std::vector<Case> cases = {
      {100, 0, 50, {{1, 0.0f}, {3, 1.6f}}, 2.1f},
      {100, 2, 50, {{1, 0.0f}, {9, 0.8f}, {3, 1.6f}}, 2.9f},
      {0, 1, 0, {{9, 0.8f}}, 1.3f},
      {0, 0, 0, {}, 0.5f},
      {-5, -1, 0, {}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gold) + " " + std::to_string(c.star) + " " + std::to_string(c.exp));
    tables::MainTaskTableRecord task;
    task.Gold = c.gold;
    task.Star = c.star;
    task.Exp = c.exp;
    const std::vector<maintask::Banner> banners = maintask::awardBanners(task);
    // Stops the test on a different size, since the loop below indexes both lists together.
    ASSERT_EQ(banners.size(), c.banners.size());
    for (size_t i = 0; i < banners.size(); ++i) {
      EXPECT_EQ(banners[i].objectId, c.banners[i].first);
      EXPECT_FLOAT_EQ(banners[i].delay, c.banners[i].second);
    }
    EXPECT_FLOAT_EQ(maintask::closeDelay(task), c.close);
  }
}

// Puts the pop-up on a running scene with one main task, 7, on stage 103, worth 100 gold and 50
// experience. The constructor leaves the marker at 0, so a test only has to call played(1) to meet
// the condition for showing.
class MainTaskPopupTest : public coretest::RunningScene, public ::testing::Test {
protected:
  MainTaskPopupTest() : global(network) {
    Global::setShared(&global);
    world.tables.mainTasks = coretest::LoadRows<tables::MainTaskTable>({taskRow(7, 103, 100, 50, 0)});
    world.state.curDungeonId = 1;
    world.state.curStageId = 103;
    global.m_nStageStateBefore = 0;
  }
  // The destructor body runs before the members are destroyed, so the shared pointer is cleared
  // while global still exists.
  ~MainTaskPopupTest() override { Global::setShared(nullptr); }

  // Replaces the whole progress cache with one record, dungeon 1 and stage 103. The record stays
  // on stage 103 even when a case sets another current stage.
  void played(int times) {
    dezi::dungeonInfoCache.info.Clear();
    DataContract::DungeonInfo* dungeon = dezi::dungeonInfoCache.info.add_info();
    dungeon->set_id(1);
    DataContract::StageInfo* stage = dungeon->add_info();
    stage->set_id(103);
    stage->set_totalplayed(static_cast<uint32_t>(times));
  }

  // Declared before global, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
};

// Shown once, after the first clear of the task's stage only.
TEST_F(MainTaskPopupTest, ShowsOnceAfterTheFirstClear) {
  struct Case {
    const char* name;
    int marker;
    int stage;
    int totalPlayed;  // -1: no progress record
    bool shown;
  };
  const std::vector<Case> cases = {
      {"first clear", 0, 103, 1, true},          {"not a first fight", -1, 103, 1, false},
      {"a second clear", 0, 103, 2, false},      {"not a main task's stage", 0, 104, 1, false},
      {"no progress record", 0, 103, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because a pop-up that was shown leaves the marker at 1 and would
    // hide the next one.
    global.m_nStageStateBefore = c.marker;
    world.state.curStageId = c.stage;
    if (c.totalPlayed < 0)
      dezi::dungeonInfoCache.info.Clear();
    else
      played(c.totalPlayed);
    MainTaskAccomplished* popup = MainTaskAccomplished::checkToStartMainTaskAccomplished(scene, [] {});
    EXPECT_EQ(popup != nullptr, c.shown);
    if (!popup) continue;
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getZOrder(), MainTaskAccomplished::kZOrder);
    EXPECT_EQ(popup->taskId(), 7);
    EXPECT_EQ(global.m_nStageStateBefore, 1);
    // The stage still counts one play here, so only the marker, now 1, can hold back a second
    // pop-up.
    EXPECT_EQ(MainTaskAccomplished::checkToStartMainTaskAccomplished(scene, [] {}), nullptr);
    popup->removeFromParent();
  }
}

// The pop-up shows the task, takes every touch but its button's, and a
// finger taking the award adds
// gold and experience, calls back after 2.1 s and leaves.
TEST_F(MainTaskPopupTest, TakingTheAwardAddsItAndClosesAfterTheBanners) {
  played(1);
  // Starting from 40 rather than 0 shows that the award is added and does not replace the amount:
  // 40 + 100 = 140.
  world.heroAttr(DataContract::Gold, 40);
  int calledBack = 0;
  MainTaskAccomplished* popup = MainTaskAccomplished::checkToStartMainTaskAccomplished(scene, [&] { ++calledBack; });
  ASSERT_NE(popup, nullptr);
  ConfigurableNode* layout = popup->layout();
  EXPECT_STREQ(layout->findControl<engine::LabelTTF>("TextTaskName")->getString(), "task 7");
  EXPECT_STREQ(layout->findControl<engine::LabelTTF>("LabelGold")->getString(), "100");
  EXPECT_FALSE(layout->findControl("x2")->isVisible());
  EXPECT_TRUE(layout->findControl("x3")->isVisible());
  EXPECT_STREQ(layout->findControl<engine::LabelTTF>("LabelExp")->getString(), "50");
  driver.frame();

  coretest::ScreenProbe below;
  // Priority -129 comes just after the pop-up's -130, as lower numbers are served first. A touch
  // the pop-up let through would be counted in began.
  driver.director()->getTouchDispatcher()->addTargetedDelegate(&below, -129, true);
  driver.tap(engine::Point(5, 5));
  EXPECT_EQ(below.began, 0);
  driver.director()->getTouchDispatcher()->removeDelegate(&below);

  auto* button = layout->findPlacedButton("getAwardBtn");
  ASSERT_NE(button, nullptr);
  // A finger, through the pop-up that claims every touch.
  const engine::Rect box = screenBox(button);
  driver.tap(engine::Point(box.getMidX(), box.getMidY()));
  EXPECT_FALSE(button->isEnabled()) << "the tap reached the award button";
  // Two rewards close the pop-up at 2.1 s. At 2.0 s nothing may have been added yet, and the
  // further 0.2 s passes the mark.
  driver.runFor(2.0f);
  EXPECT_EQ(calledBack, 0);
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::Gold), 40);
  driver.runFor(0.2f);
  EXPECT_EQ(calledBack, 1);
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::Gold), 140);
  for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<MainTaskAccomplished*>(child), nullptr);
}

}  // namespace
