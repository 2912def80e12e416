/*
 * Runs a real WorldMapScene frame by frame and judges it by its state, its visible child tags and
 * the dezi memory. The tests put dungeons into the cached list, open the map and step the driver,
 * so that update reacts to the list and to m_PrevScene and the layers get time for their
 * entrances. The memory is process-wide, so the test of the return sets it up anew for each case.
 */
#include "WorldMapScene.h"

#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "AreaLinks.h"
#include "MenuPanel.h"
#include "StageLayer.h"
#include "sprite/Sprite.h"

namespace {

using campaigntest::CampaignScene;

class WorldMapSceneTest : public ::testing::Test, protected CampaignScene {
protected:
  // Collects the tags in rising order, so the result compares directly with a literal list. A
  // child that is missing and one that is hidden are both left out.
  std::vector<int> visibleChildren(WorldMapScene* scene) {
    std::vector<int> shown;
    for (int tag = WorldMapScene::kMapTag; tag <= WorldMapScene::kStageListTag; ++tag) {
      engine::Node* child = scene->getChildByTag(tag);
      if (child && child->isVisible()) shown.push_back(tag);
    }
    return shown;
  }
};

TEST_F(WorldMapSceneTest, TheSceneWaitsForTheDungeonListThenShowsTheMap) {
  WorldMapScene* scene = openWorldMap();
  EXPECT_EQ(global.m_nScreenId, 1035);
  EXPECT_NE(scene->getChildByTag(WorldMapScene::kStatusBarTag), nullptr);  // the login area's bar
  EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kWaitingForList);
  EXPECT_TRUE(visibleChildren(scene).empty());

  listDungeon(1, 0, {{101, 0, 0, 0}});
  // The filled list is noticed by the scene's update, so a frame has to pass before the state
  // changes.
  driver.frame();
  EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kMapOverview);
  EXPECT_EQ(visibleChildren(scene), (std::vector<int>{1001, 1002, 1003}));

  ASSERT_TRUE(scene->setCurrentDungeon(1));
  scene->setCurrentState(WorldMapScene::kDungeonOpen);
  driver.runFor(0.5f);
  EXPECT_EQ(visibleChildren(scene), (std::vector<int>{1001, 1003, 1004, 1005, 1006}));
  EXPECT_FALSE(scene->setCurrentDungeon(77)) << "no table row";
  // The refused id 77 must leave the earlier choice in place.
  EXPECT_EQ(scene->getCurrentDungeon(), 1);
}

TEST_F(WorldMapSceneTest, PanelSizesFollowTheWindowAndTheConfiguration) {
  // 960 wide: (960 - 136 - 30) / 960 is below 1, so the scale is 1.
  EXPECT_FLOAT_EQ(WorldMapScene::getStagePanelHorizontalScale(), 1);
  // 400 is configuration 1029 at scale 1; the 120 taken from the height below is configuration
  // 1000.
  EXPECT_EQ(WorldMapScene::getStagePanelSize().width, 400);
  EXPECT_EQ(WorldMapScene::getStagePanelSize().height, 640 - 120);
  EXPECT_EQ(WorldMapScene::getDungeonPanelSize().width, 960 - 136 - 30 - 400);
  EXPECT_EQ(WorldMapScene::mapAreaCentre().x, (960 - 136) / 2);
}

// Coming back after a fight, a sweep or the preparation screen. What the
// map reads of where the player was is left by the screen the player passed
// through: the fight's scene, the preparation screen, or the hub's dungeon
// button after a fight.
TEST_F(WorldMapSceneTest, TheReturnReopensTheDungeonWhereItWas) {
  enum Road { kFight, kPreparation, kMenuAfterAFight };
  struct Case {
    const char* name;
    Road road;
    int flagsBefore, stagesBefore;  // taken when the fight started
    bool reopened;
    bool offsetKept;
  } cases[] = {
      {"lost fight: same flags, same stages", kFight, 1, 2, true, true},
      {"a new stage: reopened from the top", kFight, 1, 1, true, false},
      {"a new dungeon: nothing reopens", kFight, 0, 2, false, true},
      {"back from the preparation screen", kPreparation, 1, 2, true, false},
      {"a fresh entry", kMenuAfterAFight, 1, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The map of the case before must not see this case's memory.
    driver.director()->replaceScene(engine::Scene::create());
    // Lets the empty scene take over before the memory is rewritten below.
    driver.frame();
    resetMemory();
    MapLayer::m_bFirstTime = false;
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    // One dungeon with two stages: a case with 1 flag and 2 stages before the fight has gained
    // nothing, one with fewer has a new dungeon or stage.
    listDungeon(1, 1, {{101, 1, 3, 1}, {102, 0, 0, 0}});
    dezi::lastDungeon = 1;
    dezi::lastDungeonCount = c.flagsBefore;
    dezi::lastStageCount = c.stagesBefore;
    dezi::lastStageOffset = engine::Point(0, -30);
    // None of the values update acts on, so a reopening can only come from the road taken below.
    WorldMapScene::m_PrevScene = -1;
    WorldMapScene* scene = nullptr;
    // As the battle's preparation screen and its fight set it when built.
    areaLinks().setMapPrevScene(c.road == kPreparation ? kMapPrevScenePreparation : kMapPrevSceneFight);
    if (c.road == kMenuAfterAFight) {
      // The button opens the map itself. It has to clear the mark left by the fight, as this case
      // expects the plain overview.
      MenuPanelCallback::shared()->onDungeon(nullptr);
      driver.frame();
      scene = dynamic_cast<WorldMapScene*>(driver.runningScene());
      ASSERT_NE(scene, nullptr);
    } else {
      scene = openWorldMap();
    }
    driver.runFor(0.5f);
    // Back to 0 on all roads, also where nothing reopened.
    EXPECT_EQ(WorldMapScene::m_PrevScene, 0);
    EXPECT_EQ(scene->getCurrentState(), c.reopened ? WorldMapScene::kDungeonOpen : WorldMapScene::kMapOverview);
    // Where nothing reopens the offset survives, because update clears it only on the paths that
    // open the dungeon again.
    EXPECT_EQ(!dezi::isNoPosition(dezi::lastStageOffset), c.offsetKept);
    if (c.reopened) {
      EXPECT_EQ(scene->getCurrentDungeon(), 1);
      auto* list = dynamic_cast<StageLayer*>(scene->getChildByTag(WorldMapScene::kStageListTag));
      ASSERT_NE(list->getTableView(), nullptr);
      if (c.offsetKept) {
        // Remembering the offset is not enough; the rebuilt list must also stand at it.
        EXPECT_EQ(list->getTableView()->getContentOffset().y, -30);
      }
    }
  }
}

TEST_F(WorldMapSceneTest, TheDungeonMenuClosesTheDungeon) {
  listDungeon(1, 0, {{101, 0, 0, 0}});
  dezi::lastDungeon = 1;
  // Marks a return from the preparation screen, so update opens the dungeon without a tap.
  WorldMapScene::m_PrevScene = 1;
  WorldMapScene* scene = openWorldMap();
  driver.runFor(0.5f);
  ASSERT_EQ(scene->getCurrentState(), WorldMapScene::kDungeonOpen);
  EXPECT_TRUE(driver.pressBack());
  driver.runFor(0.5f);
  // Staying in the overview also shows that m_PrevScene was used up, as a leftover 1 would open
  // the dungeon again.
  EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kMapOverview);
  auto* map = dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag));
  // Closing has to undo both effects of opening: the zoom of the picture and the freeze of the
  // map.
  EXPECT_FLOAT_EQ(map->getMapPicture()->getScale(), 1);
  EXPECT_FALSE(map->isFrozen());
}

}  // namespace
