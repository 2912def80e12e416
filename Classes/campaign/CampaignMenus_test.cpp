/*
 * Tests the menus at three depths: the prize rule alone on hand-made lists, the two layers inside
 * an opened world map with a few table rows, and the prize panel filled by a scripted server
 * reply. Most tests call the layers' handlers directly and then read the hint, the scene's state
 * or the panel's children; the last one sends a real tap through the driver. The fixtures put
 * their tables into the global object before a map is opened and take them out again in their
 * destructors.
 */
#include "CampaignMenus.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ActivityTables.h"
#include "CampaignTestSupport.h"
#include "ExplorerLayer.h"
#include "GameResponder.h"
#include "GuideTables.h"
#include "MenuPanel.h"
#include "NavigatorTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "views/ScrollView.h"

namespace {

using campaigntest::LoadRows;

// Each tuple is rate, reach, finished: {10, 10, false} is a ready prize and {5, 10, false} a
// pending one. Ids count up from 1, so they match the achievement rows of MapPrizeTest. The error
// is set to ERR_OK because the menu drops a reply with any other value.
DataContract::AchievementTraceList prizes(std::vector<std::tuple<uint32_t, uint32_t, bool>> entries) {
  DataContract::AchievementTraceList list;
  list.set_error(DataContract::ERR_OK);
  uint32_t id = 1;
  for (const auto& [rate, reach, finished] : entries) {
    auto* e = list.add_achlist();
    e->set_achid(id++);
    e->set_achrate(rate);
    e->set_achreachnum(reach);
    e->set_groupfinished(finished);
  }
  return list;
}

TEST(CampaignMenuRules, TheLevelPrizeShownIsTheFirstReadyElseTheNextToReach) {
  struct Case {
    const char* name;
    DataContract::AchievementTraceList list;
    // The expected position in the list, counted from 0, or -1 when no panel should appear.
    int shown;
  } cases[] = {
      {"a ready prize wins over an earlier pending one", prizes({{5, 10, false}, {10, 10, false}}), 1},
      {"a finished group is not ready", prizes({{10, 10, true}, {5, 10, false}}), 1},
      {"nothing ready: the first pending", prizes({{10, 10, true}, {3, 20, false}, {4, 30, false}}), 1},
      {"nothing reached or pending", prizes({{10, 10, true}}), -1},
      {"an empty list", prizes({}), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(campaignmenu::levelPrizeToShow(c.list), c.shown) << c.name;
}

class CampaignMenusTest : public ::testing::Test, protected campaigntest::CampaignScene {
protected:
  CampaignMenusTest() {
    // Each pair is a column and its text: column 2 holds the type and column 3 the level. The 1016
    // row proves that other types are passed over; if its 90 counted, the elite button would still
    // be locked at level 35.
    global.m_pGuideTable = LoadRows<tables::GuideTable>({
        {{0, "1"}, {2, "1015"}, {3, "20"}},
        {{0, "2"}, {2, "1015"}, {3, "35"}},
        {{0, "3"}, {2, "1016"}, {3, "90"}},
    });
    // The explore activity, open from level 25.
    world.tables.activities = LoadRows<tables::ActivityTable>({{{0, "1009"}, {11, "25"}}});
    world.dictionary[1012] = "text1012 %d";
    world.dictionary[11078] = "text11078 %d";
    listDungeon(1, 0, {{101, 0, 0, 0}});
  }
  // Takes back the table and the flag that this fixture and its tests put into the global object.
  ~CampaignMenusTest() override {
    global.m_pGuideTable.reset();
    global.m_nReturnToTask = 0;
  }
  MapMenuLayer* mapMenu(WorldMapScene* scene) {
    return dynamic_cast<MapMenuLayer*>(scene->getChildByTag(WorldMapScene::kMapMenuTag));
  }
  // The buttons lie two levels down, in the container of a scroll view that is a child of the
  // panel. Null means that no button has the tag, which the back-button tests rely on.
  static engine::Node* panelButton(engine::Node* panel, int tag) {
    for (engine::Node* child : panel->getChildren())
      if (auto* view = dynamic_cast<engine::ScrollView*>(child))
        for (engine::Node* item : view->getContainer()->getChildren())
          if (item->getTag() == tag) return item;
    return nullptr;
  }
};

TEST_F(CampaignMenusTest, TheEliteButtonWaitsForEveryGuideLevelAndNeedsAnEliteDungeon) {
  WorldMapScene* scene = openWorldMap();
  MapMenuLayer* menu = mapMenu(scene);
  ASSERT_NE(menu, nullptr);
  menu->makeVisible();
  // Level 30 passes the row of 20 but not the row of 35, so the hint must name 35.
  setHero(DataContract::Level, 30);
  menu->onMenuDifficulty(menu->eliteButton());
  EXPECT_EQ(hint(), "text1012 35") << "the first row not reached";
  EXPECT_EQ(scene->getCurrentDifficulty(), 0);
  // Level 35 meets both rows, so the tap now gets as far as the scene, which refuses because only
  // a normal dungeon is listed.
  setHero(DataContract::Level, 35);
  menu->onMenuDifficulty(menu->eliteButton());
  EXPECT_EQ(hint(), "text1005") << "no elite dungeon listed";
  EXPECT_EQ(scene->getCurrentDifficulty(), 0);
  // With an elite dungeon listed, the same tap succeeds.
  listDungeon(1001, 0, {{1101, 0, 0, 0}});
  menu->onMenuDifficulty(menu->eliteButton());
  EXPECT_EQ(scene->getCurrentDifficulty(), 1);
  // The normal button is never gated.
  setHero(DataContract::Level, 1);
  // Level 1 is below both rows, so this would fail if the gate applied to the normal button too.
  menu->onMenuDifficulty(menu->normalButton());
  EXPECT_EQ(scene->getCurrentDifficulty(), 0);
}

TEST_F(CampaignMenusTest, TheExploreButtonFollowsItsSwitchAndItsLevel) {
  // The empty text is the edge case: only "0" hides the button.
  for (const char* value : {"0", "1", ""}) {
    world.setConfig({{1029, "400"}, {1000, "120"}, {7505, value}});
    WorldMapScene* scene = openWorldMap();
    MapMenuLayer* menu = mapMenu(scene);
    menu->makeVisible();
    EXPECT_EQ(menu->exploreButton()->isVisible(), std::string(value) != "0") << value;
  }
  WorldMapScene* scene = openWorldMap();
  MapMenuLayer* menu = mapMenu(scene);
  menu->makeVisible();
  // 24 and 25 lie on either side of the activity's level, so a wrong comparison would show in one
  // of the two taps.
  setHero(DataContract::Level, 24);
  menu->onMenuExplore(menu->exploreButton());
  EXPECT_EQ(hint(), "text11078 25");
  auto* map = dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag));
  EXPECT_EQ(map->getExplorerLayer(), nullptr);
  setHero(DataContract::Level, 25);
  menu->onMenuExplore(menu->exploreButton());
  EXPECT_NE(dynamic_cast<ExplorerLayer*>(map->getExplorerLayer()), nullptr);
}

TEST_F(CampaignMenusTest, TheMapMenusBackButtonExistsOnlyWhenComingFromTheTasks) {
  for (int fromTasks : {0, 1}) {
    // Set before the panel is built, since that is when the back button is put in or left out.
    global.m_nReturnToTask = fromTasks;
    WorldMapScene* scene = openWorldMap();
    MapMenuLayer* menu = mapMenu(scene);
    menu->makeVisible();
    EXPECT_EQ(panelButton(menu->panel(), kMenuPaneBack) != nullptr, fromTasks == 1) << fromTasks;
  }
}

TEST_F(CampaignMenusTest, TheBackKeyActsOnTheMenuThatIsShown) {
  WorldMapScene* scene = openWorldMap();
  MapMenuLayer* menu = mapMenu(scene);
  auto* dungeonMenu = dynamic_cast<DungeonMenuLayer*>(scene->getChildByTag(WorldMapScene::kDungeonMenuTag));
  ASSERT_NE(dungeonMenu, nullptr);
  scene->setCurrentDungeon(1);
  // Opening the dungeon hides the map menu, although both layers stay in the scene and can still
  // be sent keys.
  scene->setCurrentState(WorldMapScene::kDungeonOpen);
  driver.frame();
  ASSERT_FALSE(menu->isVisible());
  menu->keyBackClicked();
  // A scene change would show only after a frame, so one is run before checking that nothing
  // happened.
  driver.frame();
  EXPECT_EQ(driver.runningScene(), scene) << "the hidden map menu does nothing";
  dungeonMenu->keyBackClicked();
  // The dungeon menu puts its close off to the next frame, so the state is read only after this
  // one.
  driver.frame();
  EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kMapOverview);
  EXPECT_NE(panelButton(dungeonMenu->panel(), kMenuPaneBack), nullptr);
}

struct PrizeServer {
  DataContract::AchievementTraceList list;
};

class PrizeGame : public GameResponder {
public:
  explicit PrizeGame(PrizeServer* s) {
    // The list is read when the request arrives, not when the answer is set up, so a test may fill
    // it any time before it opens the map.
    Answer("RequestAchievementListFromType", [s] { return s->list; });
  }
};

class MapPrizeTest : public ::testing::Test, protected campaigntest::ServedCampaignScene<PrizeGame, PrizeServer> {
protected:
  MapPrizeTest() {
    // Ids 1 and 2 match those given out by prizes(). Without a matching row the panel would have
    // no button to tap.
    global.m_pAchievementTable = LoadRows<tables::AchievementTable>({
        {{0, "1"}, {17, "10"}, {20, "1"}, {21, "500"}},
        {{0, "2"}, {17, "20"}, {20, "2"}, {21, "30"}},
    });
    world.dictionary[7201] = "level %d";
    listDungeon(1, 0, {{101, 0, 0, 0}});
  }
  ~MapPrizeTest() override { global.m_pAchievementTable.reset(); }
};

// The map's prize button, tapped by a finger, opens the small level-prize
// panel over the list the map holds and the prize's index (not the full
// grid of the activity hub).
TEST_F(MapPrizeTest, ThePrizeButtonOpensTheSmallPanelOverTheMapsList) {
  navtest::StandInScreens stands;
  DataContract::AchievementTraceList handed;
  int index = -1;
  // This screen gets its own factory so that the test can copy the list and the index it is opened
  // with. It also adds to stands.opened, the record that wasOpened() is asked about below.
  stands.nav.add(
      ScreenId::LevelPrizeLite,
      [&](const ScreenArgs& args) -> engine::Node* {
        stands.opened.emplace_back(ScreenId::LevelPrizeLite, args);
        if (args.prizes) handed = *args.prizes;
        index = args.number;
        return navtest::StandInLayer::create(ScreenId::LevelPrizeLite, args);
      },
      [](engine::Node* node) { return navtest::standInId(node) == ScreenId::LevelPrizeLite; });
  // The ready prize is second on purpose: index 1 differs from the starting -1 and from the 0 that
  // a lost tag would give.
  state.list = prizes({{5, 10, false}, {20, 20, false}});
  WorldMapScene* scene = openWorldMap();
  auto* menu = dynamic_cast<MapMenuLayer*>(scene->getChildByTag(WorldMapScene::kMapMenuTag));
  ASSERT_NE(menu, nullptr);
  // The panel exists only once the server's reply has been handled, so the test waits for it.
  ASSERT_TRUE(pumpUntil([&] { return menu->levelPrizePanel() != nullptr; }));
  driver.frame();
  engine::MenuItem* button = nullptr;
  // Follows the nesting that showLevelPrize() builds: the button is in a menu, and the menu is a
  // child of the panel.
  for (engine::Node* child : menu->levelPrizePanel()->getChildren())
    if (auto* holder = dynamic_cast<engine::Menu*>(child))
      for (engine::Node* item : holder->getChildren())
        if (!button) button = dynamic_cast<engine::MenuItem*>(item);
  ASSERT_NE(button, nullptr);
  const engine::Size size = button->getContentSize();
  // Taps the button's centre in world coordinates, so the button must really be reachable by touch
  // and not merely have a callback.
  driver.tap(button->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
  driver.frame();
  EXPECT_FALSE(stands.wasOpened(ScreenId::LevelPrize));
  ASSERT_TRUE(stands.wasOpened(ScreenId::LevelPrizeLite));
  EXPECT_EQ(index, 1) << "the ready prize";
  // Comparing the serialized forms checks the whole list, not only the entry shown.
  EXPECT_EQ(handed.SerializeAsString(), state.list.SerializeAsString());
  bool placed = false;
  // The menu itself must add the opened dialog to the running scene, so it is looked for among
  // that scene's direct children.
  for (engine::Node* child : driver.runningScene()->getChildren())
    placed = placed || navigator().is(ScreenId::LevelPrizeLite, child);
  EXPECT_TRUE(placed) << "on the running scene";
}

}  // namespace
