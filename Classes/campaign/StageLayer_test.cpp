/*
 * Plays the stage list, the stage panel and the essence panel through the campaign's test scene
 * and checks them by what the player would meet: rows, tints, enabled buttons, hints, screens
 * asked for and guide arrows. A test usually fills the dungeon list, and the stage table where its
 * own rows matter, before it opens the map or a panel. Panels are then driven by direct calls such
 * as GoGameStage and onSweep. The dungeon list, the recorded screen calls, the hint and the
 * campaign memory are shared state, so tests that run several cases reset what would leak from one
 * case into the next.
 */
#include "StageLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CampaignTestSupport.h"
#include "GuideTestSupport.h"
#include "ConfigurableNode.h"
#include "LayoutSweepTestSupport.h"
#include "StageEssencePrizeLayer.h"
#include "testkit/LogCapture.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace {

using campaigntest::CampaignScene;

class StageLayerTest : public ::testing::Test, protected CampaignScene {
protected:
  // The stage panel for stage index `index` of dungeon 1, on the world map.
  StageDifficultyLayer* openPanel(int dungeon, int index) {
    openWorldMap()->setCurrentDungeon(dungeon);
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // A loose cell takes the place of a tapped row: the panel reads the stage index from its tag,
    // so no list row has to exist.
    cell->setTag(index);
    StageDifficultyLayer* panel = StageDifficultyLayer::create(dungeon, nullptr, cell);
    // Creation can be refused, for instance when the layout lacks its close button; callers then
    // get null and nothing is added. The tag is the one the tests search the running scene for.
    if (panel) driver.runningScene()->addChild(panel, 0, StageDifficultyLayer::kTag);
    driver.frame();
    return panel;
  }
  // Finds a control by its layout name, cast to the type the test needs. Callers use the result
  // without a check, so the name has to exist in the panel's file.
  template <class T>
  static T* control(StageDifficultyLayer* panel, const std::string& name) {
    return panel->getLayout()->getByName<T>(name);
  }
};

TEST_F(StageLayerTest, TheListShowsTheUnlockedStagesAndDungeonTwoItsTextRow) {
  // Dungeon 1 holds stages 101, 102 and 103. LastStage 1 finds 102 and gives 1 + 1 = 2 rows;
  // LastStage 3 lies past the end and is itself the count, 3. An unlisted dungeon still gets one
  // row although its open count is 0. Dungeon 2 has 2 open stages plus the text row, so 3.
  struct Case {
    const char* name;
    int dungeon, lastStage;
    bool listed;
    int rows;
  } cases[] = {
      {"newest stage included", 1, 1, true, 2},
      {"last stage index past the row's end", 1, 3, true, 3},
      {"first stage only", 1, 0, true, 1},
      {"not listed", 1, 0, false, 1},
      {"dungeon 2 has a text row on top", 2, 1, true, 3},
  };
  for (const Case& c : cases) {
    // Without a fresh cache the unlisted case would still find dungeon 1 from the case before it.
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    if (c.listed) listDungeon(c.dungeon, c.lastStage, {});
    EXPECT_EQ(StageLayer::rowCount(c.dungeon), c.rows) << c.name;
  }
}

TEST_F(StageLayerTest, RowsCarryTheirStageIndexAndTheTextRowOpensNothing) {
  listDungeon(2, 1, {{201, 0, 0, 0}, {202, 0, 0, 0}});
  WorldMapScene* scene = openWorldMap();
  auto* list = dynamic_cast<StageLayer*>(scene->getChildByTag(WorldMapScene::kStageListTag));
  list->updateStages(2);
  engine::TableView* table = list->getTableView();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(list->tableCellSizeForIndex(table, 0).height, 64);
  EXPECT_EQ(list->tableCellSizeForIndex(table, 1).height, 106);
  engine::TableViewCell* text = list->tableCellAtIndex(table, 0);
  // The tag is what the panel takes as its stage index, so -1 marks a row without a stage, and
  // touching it must leave the scene without a panel.
  EXPECT_EQ(text->getTag(), -1);
  list->tableCellTouched(table, text);
  EXPECT_EQ(driver.runningScene()->getChildByTag(StageDifficultyLayer::kTag), nullptr);
  // In dungeon 2 the table row runs one ahead of the stage index: row 1 is index 0, stage 201.
  engine::TableViewCell* first = list->tableCellAtIndex(table, 1);
  EXPECT_EQ(first->getTag(), 0) << "the second row is stage index 0";
  list->tableCellTouched(table, first);
  EXPECT_NE(driver.runningScene()->getChildByTag(StageDifficultyLayer::kTag), nullptr);
}

TEST_F(StageLayerTest, StageNumbersAreTintedByKind) {
  // The two dungeons get the same pair of numbers, 03 and 04, so a difference in tint between them
  // can only come from the dungeon. Column 4 is set after the helper has built the row, and only
  // on the 04 rows.
  world.tables.stages = campaigntest::LoadRows<tables::StageTable>({
      campaigntest::stageRow(101, "03.Three", 6, 5, 0, {true}),
      [] {
        auto r = campaigntest::stageRow(102, "04.Boss", 6, 5, 0, {true});
        r[4] = "1";
        return r;
      }(),
      campaigntest::stageRow(201, "03.Other", 6, 5, 0, {true}),
      [] {
        auto r = campaigntest::stageRow(202, "04.Named", 6, 5, 0, {true});
        r[4] = "1";
        return r;
      }(),
  });
  listDungeon(1, 1, {{101, 0, 0, 0}, {102, 0, 0, 0}});
  listDungeon(2, 1, {{201, 0, 0, 0}, {202, 0, 0, 0}});
  WorldMapScene* scene = openWorldMap();
  auto* list = dynamic_cast<StageLayer*>(scene->getChildByTag(WorldMapScene::kStageListTag));
  // Rebuilds the list for the dungeon and returns the colour of the first sprite on the row's
  // background whose texture file has "Numbers" in its name. When there is none the result is
  // empty, which equals no expected colour, so a missing number fails the test.
  auto tintOf = [&](int dungeon, unsigned row) {
    list->updateStages(dungeon);
    engine::TableViewCell* cell = list->tableCellAtIndex(list->getTableView(), row);
    engine::Node* bg = cell->getChildByTag(1000);
    for (engine::Node* child : bg->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite && sprite->getTexture() && sprite->getTexture()->getFile().find("Numbers") != std::string::npos) {
        const engine::Color3B c = sprite->getColor();
        return std::vector<int>{c.r, c.g, c.b};
      }
    }
    return std::vector<int>{};
  };
  EXPECT_EQ(tintOf(1, 0), (std::vector<int>{46, 204, 64})) << "dungeon 1 is always green";
  EXPECT_EQ(tintOf(1, 1), (std::vector<int>{46, 204, 64}));
  // Rows 1 and 2 here are stages 201 and 202, since row 0 is the text row; in dungeon 1 the same
  // stages' places are rows 0 and 1.
  EXPECT_EQ(tintOf(2, 1), (std::vector<int>{255, 220, 0})) << "03 elsewhere: yellow";
  EXPECT_EQ(tintOf(2, 2), (std::vector<int>{255, 65, 54})) << "04, a named boss: red";
}

// The row and the panel drop a name's leading stage number and dot, and
// only that: a name too short for it, or without it, shows whole.
TEST_F(StageLayerTest, ANameLosesItsStageNumberOnlyWhenItHasOne) {
  // "12.A" is the shortest name that loses its prefix. "01." would have nothing left after the dot
  // and stays whole; "Den" and "Cave Mouth" have no dot in third place.
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"01.Wood Path", "Wood Path"}, {"12.A", "A"}, {"01.", "01."}, {"Den", "Den"},
      {"Cave Mouth", "Cave Mouth"},  {"", ""},
  };
  for (const Case& c : cases) {
    world.tables.stages =
        campaigntest::LoadRows<tables::StageTable>({campaigntest::stageRow(101, c.name, 6, 5, 0, {true})});
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    listDungeon(1, 0, {{101, 0, 0, 0}});
    StageDifficultyLayer* panel = openPanel(1, 0);
    ASSERT_NE(panel, nullptr) << c.name;
    EXPECT_EQ(std::string(control<engine::LabelTTF>(panel, "stageName")->getString()), c.shown) << c.name;
    // The panel has to go before the next case adds its own under the same tag.
    panel->removeFromParent();
    auto* list = dynamic_cast<StageLayer*>(driver.runningScene()->getChildByTag(WorldMapScene::kStageListTag));
    engine::TableViewCell* cell = list->tableCellAtIndex(list->getTableView(), 0);
    // The row's first label is its name (the cost and the runs follow).
    std::string shown = "no label";
    // The starting text "no label" keeps a row without a label apart from the case whose name is
    // empty; with an empty start that case would pass without any label.
    for (engine::Node* child : cell->getChildByTag(1000)->getChildren()) {
      if (auto* text = dynamic_cast<engine::LabelTTF*>(child)) {
        shown = text->getString();
        break;
      }
    }
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

TEST_F(StageLayerTest, TheNameAndStarsStartBesideTheBossPortrait) {
  listDungeon(1, 0, {{101, 0, 1, 1}});
  WorldMapScene* scene = openWorldMap();
  auto* list = dynamic_cast<StageLayer*>(scene->getChildByTag(WorldMapScene::kStageListTag));
  list->updateStages(1);
  engine::TableViewCell* cell = list->tableCellAtIndex(list->getTableView(), 0);
  engine::Node* bg = cell->getChildByTag(1000);
  ASSERT_NE(bg, nullptr);
  engine::Node* portrait = nullptr;
  engine::Node* name = nullptr;
  std::vector<engine::Node*> stars;
  // The portrait, the name and the stars are told apart by label text or texture file, not by
  // tags, so renaming those image files or the stage breaks the search.
  for (engine::Node* child : bg->getChildren()) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) {
      if (std::string(label->getString()) == "Wood Path") name = label;
      continue;
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    // A child that is no sprite, or has no texture, gets an empty file name and matches neither
    // search below.
    const std::string file = sprite && sprite->getTexture() ? sprite->getTexture()->getFile() : "";
    if (file.find("Portrait") != std::string::npos) portrait = sprite;
    if (file.find("Map/star") != std::string::npos) stars.push_back(sprite);
  }
  ASSERT_NE(portrait, nullptr);
  ASSERT_NE(name, nullptr);
  ASSERT_EQ(stars.size(), 3u);
  // These nodes share one parent, the background, so their bounding boxes are in the same
  // coordinates and can be compared directly.
  const engine::Rect face = portrait->boundingBox();
  EXPECT_FLOAT_EQ(face.getMinX(), 0) << "the portrait's left edge on the background's";
  EXPECT_FLOAT_EQ(face.getMidY(), bg->getContentSize().height / 2);
  EXPECT_FLOAT_EQ(name->boundingBox().getMinX(), face.getMaxX() + 6);
  EXPECT_FLOAT_EQ(stars.front()->boundingBox().getMinX(), face.getMaxX() + 6);
}

TEST_F(StageLayerTest, GroupRowsFollowTheEnabledGroupsAndSweepsNeedTheirStar) {
  // The first and third groups are enabled, the second is not. The panel closes the gap: the third
  // group takes row 2 and row 3 is hidden, so a row's number is its place among the enabled
  // groups.
  world.tables.stages = campaigntest::LoadRows<tables::StageTable>({
      campaigntest::stageRow(101, "01.Two Groups", 6, 5, 0, {true, false, true}),
  });
  listDungeon(1, 0, {{101, 1, 1, 1}});
  StageDifficultyLayer* panel = openPanel(1, 0);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(control<engine::Node>(panel, "challengeBk1")->isVisible());
  EXPECT_TRUE(control<engine::Node>(panel, "challengeBk2")->isVisible());
  EXPECT_FALSE(control<engine::Node>(panel, "challengeBk3")->isVisible());
  EXPECT_TRUE(control<engine::MenuItem>(panel, "sweepBtn1")->isEnabled());
  EXPECT_FALSE(control<engine::MenuItem>(panel, "sweepBtn2")->isEnabled()) << "needs two stars";
  EXPECT_TRUE(control<engine::MenuItem>(panel, "dekaronBtn2")->isEnabled()) << "one star unlocks the next group";
  EXPECT_FALSE(control<engine::MenuItem>(panel, "dekaronBtn3")->isEnabled());
  // Counted from 0 among the enabled groups, so 1 is the panel's second row, not the disabled
  // second entry of the table.
  EXPECT_EQ(panel->getSelectedGroup(), 1) << "the hardest unlocked group";
  EXPECT_EQ(std::string(control<engine::LabelTTF>(panel, "stageName")->getString()), "Two Groups");
  // The stage allows 5 runs a day and the record has 1 played: 5 - 1 = 4.
  EXPECT_EQ(std::string(control<engine::LabelTTF>(panel, "surplus")->getString()), "text5084 4");
  EXPECT_TRUE(control<engine::Node>(panel, "2-2")->isVisible());
  EXPECT_FALSE(control<engine::Node>(panel, "1-2")->isVisible());
}

TEST_F(StageLayerTest, StartingAFightChecksPointsAndRunsOnTheClient) {
  // The second case lacks both points and runs, and the offer for points is the one expected, so
  // points are checked before runs. In the next two only the purchases already made differ: after
  // 1 another is offered, after 2 only the hint is left.
  struct Case {
    const char* name;
    bool listed;
    int actionPoints, played, charged;
    std::string call;  // the screen asked for, or "" for a hint
    const char* hint;
  } cases[] = {
      {"both: to the preparation", true, 50, 0, 0, "PrepareFightLayer::prepareBeforeFight 0 1 -1", ""},
      {"too few points: the offer", true, 3, 5, 0, "LackResLayer::show 3 true", ""},
      {"runs used, purchases left", true, 50, 5, 1, "LackResLayer::show 9 true", ""},
      {"runs and purchases used", true, 50, 5, 2, "", "text1003"},
      {"the stage is not listed", false, 50, 0, 0, "", "text1004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    // Stage 102 has to be the second record: the panel takes records by place, and it is opened at
    // index 1.
    if (c.listed) listDungeon(1, 1, {{101, 0, 3, 1}, {102, static_cast<int>(c.played), 1, 1, c.charged}});
    setHero(DataContract::ActionPoints, static_cast<float>(c.actionPoints));
    StageDifficultyLayer* panel = openPanel(1, 1);
    ASSERT_NE(panel, nullptr);
    // Cleared after the panel is open, so that what is recorded below comes from GoGameStage
    // alone.
    screenCalls().clear();
    HintBox::destroySelf();
    panel->GoGameStage(1);
    if (!c.call.empty()) {
      EXPECT_TRUE(called(c.call)) << (screenCalls().empty() ? "" : screenCalls().back());
    }
    // Compared in every case, so one that asks for a screen must also show no hint.
    EXPECT_EQ(hint(), c.hint);
    // Only a fight that really starts is checked for the campaign memory. One dungeon is listed,
    // and LastStage 1 finds stage 102, so the stage count is 1 + 1 = 2.
    if (c.call.rfind("PrepareFightLayer", 0) == 0) {
      EXPECT_EQ(global.m_nCurDungeonId, 1);
      EXPECT_EQ(global.m_nCurStageId, 102);
      EXPECT_EQ(dezi::lastDungeonCount, 1);
      EXPECT_EQ(dezi::lastStageCount, 2);
      EXPECT_FALSE(dezi::isNoPosition(dezi::lastStageOffset));
    }
  }
}

// The boundary of the points check: cost 0 against 0 points must pass, so having exactly the cost
// is enough. A check that wanted more points than the cost, or refused at zero points, would fail
// here.
TEST_F(StageLayerTest, AFreeStageCanBeFoughtWithNoActionPoints) {
  world.tables.stages =
      campaigntest::LoadRows<tables::StageTable>({campaigntest::stageRow(101, "01.A", 0, 5, 0, {true})});
  listDungeon(1, 0, {{101, 0, 0, 0}});
  setHero(DataContract::ActionPoints, 0);
  StageDifficultyLayer* panel = openPanel(1, 0);
  ASSERT_NE(panel, nullptr);
  screenCalls().clear();
  panel->GoGameStage(0);
  EXPECT_TRUE(called("PrepareFightLayer::prepareBeforeFight 0 0 -1"));
}

TEST_F(StageLayerTest, ASweepOpensTheSweepScreenUnlessTheRunsAreUsedUp) {
  listDungeon(1, 0, {{101, 2, 3, 4}});
  StageDifficultyLayer* panel = openPanel(1, 0);
  ASSERT_NE(panel, nullptr);
  screenCalls().clear();
  panel->onSweep(control<engine::MenuItem>(panel, "sweepBtn3"));
  EXPECT_TRUE(called("SweepLayer::create"));
  // Button 3 stands for group 2, as the buttons count from 1 and the groups from 0.
  EXPECT_EQ(global.m_nCurStageGroup, 2);
  EXPECT_EQ(WorldMapScene::m_PrevScene, 2);
  EXPECT_EQ(dezi::lastStageCount, 1);
  EXPECT_TRUE(dezi::isNoPosition(dezi::lastStageOffset)) << "a sweep keeps no scroll offset";

  dezi::dungeonInfoCache = dezi::DungeonInfoCache();
  // All 5 runs are now played, so the same press must end in the hint.
  listDungeon(1, 0, {{101, 5, 3, 9}});
  panel = openPanel(1, 0);
  // The first half recorded SweepLayer::create; if it stayed, the check that no sweep opens would
  // fail.
  screenCalls().clear();
  panel->onSweep(control<engine::MenuItem>(panel, "sweepBtn1"));
  EXPECT_FALSE(called("SweepLayer::create"));
  EXPECT_EQ(hint(), "text1003") << "no purchases for stage 101";
}

// The panel's file is package data: with any one of its controls missing a
// tapped stage row opens a panel whose groups can be chosen (each choice
// lays out the rows and the drop list again) or, when the close button is
// gone, none (the player could not leave it); the miss is logged with the
// file and the control.
TEST_F(StageLayerTest, APanelFileLackingAControlOpensWithoutItOrNotAtAll) {
  listDungeon(1, 1, {{101, 3, 3, 3}, {102, 0, 0, 0}});
  std::vector<std::string> log;
  std::vector<std::string> notLogged, refused;
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("gameStage/stageInfo.xml", [&](const std::string& name) {
        // The log outlives each call, so lines from the previous control must not count for this
        // one.
        log.clear();
        StageDifficultyLayer* panel = nullptr;
        {
          // The capture covers opening the panel and choosing groups, and ends with this block,
          // before the log is searched.
          engine::LogCapture capture(log);
          panel = openPanel(1, 0);
          if (panel) {
            // The order 1, 2, 0 makes neighbouring choices differ, so the panel switches group
            // each time rather than choosing the same one twice.
            for (int group : {1, 2, 0}) {
              engine::Node* choice = engine::Node::create();
              // A bare node is enough as sender, because the group is carried by its tag.
              choice->setTag(group);
              panel->OnSelectDifficulty(choice);
            }
          }
        }
        if (panel)
          panel->removeFromParent();
        else
          refused.push_back(name);
        // Holds for both outcomes: a removed panel and a refused one leave nothing under the tag.
        EXPECT_EQ(driver.runningScene()->getChildByTag(StageDifficultyLayer::kTag), nullptr) << name;
        const std::string line = "layout gameStage/stageInfo.xml: no control named \"" + name + "\"";
        // This list may hold names, since a control the panel never looks up causes no log line.
        // Only the names listed at the end have to be absent from it.
        if (std::find(log.begin(), log.end(), line) == log.end()) notLogged.push_back(name);
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "closeBtn"), 1);
  // A missing drop setting must not cost the player the whole panel.
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "maxDropCount"), 0);
  // Among the names the panel looks up, the drop list's own.
  for (const char* name : {"closeBtn", "dropListContainer", "maxDropCount", "dropItemMargin", "d100Offset", "block"})
    EXPECT_EQ(std::count(notLogged.begin(), notLogged.end(), name), 0) << name;
}

// The essence-stage panel's file likewise: it opens without the control
// that is missing, or not at all without its close button.
TEST_F(StageLayerTest, AnEssencePanelFileLackingAControlOpensWithoutItOrNotAtAll) {
  listDungeon(1, 1, {{101, 3, 3, 3}});
  openWorldMap();
  std::vector<std::string> refused;
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("gameStage/stageEssenceInfo.xml", [&](const std::string& name) {
        StageEssencePrizeLayer* panel = StageEssencePrizeLayer::create(1, 101);
        if (!panel) {
          // Without a panel there is nothing to add or refresh, so the call ends here.
          refused.push_back(name);
          return;
        }
        driver.runningScene()->addChild(panel);
        driver.frame();
        // Refreshing after the first frame makes the panel lay itself out again, so a later update
        // has to cope with the missing control too.
        panel->refresh();
        panel->removeFromParent();
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "closeBtn"), 1);
}

TEST_F(StageLayerTest, NewPlayerGuidesLeadDownTheListToTheFirstChallenge) {
  // Two stages are open so that the newest row, index 2 - 1 = 1, differs from the first; an arrow
  // on row 0 would be caught.
  listDungeon(1, 1, {{101, 1, 1, 1}, {102, 0, 0, 0}});
  for (int type : kStageArrowGuides) {
    SCOPED_TRACE(type);
    coretest::RecordingGuide guide;
    // The guide has to be running before the map opens, as the list gives its step on its own once
    // its entrance is over.
    guide.run(type);
    WorldMapScene* scene = openWorldMap();
    scene->setCurrentDungeon(1);
    scene->setCurrentState(WorldMapScene::kDungeonOpen);
    driver.runFor(0.5f);  // the list's entrance
    ASSERT_FALSE(guide.resets.empty());
    // The last step is the one read, since the map may have given steps of its own before the list
    // did.
    auto* row = dynamic_cast<engine::TableViewCell*>(guide.resets.back().target);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getTag(), StageLayer::rowCount(1) - 1) << "the newest stage";
    EXPECT_EQ(guide.resets.back().date.showKind, kGuideShowArrow);
    EXPECT_FLOAT_EQ(guide.resets.back().date.arrowDir.x, 1);
    EXPECT_FLOAT_EQ(guide.resets.back().date.arrowDir.y, 0);

    StageDifficultyLayer* panel = openPanel(1, 1);
    ASSERT_NE(panel, nullptr);
    // With the panel open the arrow moves on from the row to the first challenge button and its
    // direction changes from sideways to vertical.
    EXPECT_EQ(guide.resets.back().target, control<engine::Node>(panel, "dekaronBtn1"));
    EXPECT_FLOAT_EQ(guide.resets.back().date.arrowDir.y, -1);
  }

  // Guide 11 shows its dialog over the list; the next touch ends it.
  coretest::RecordingGuide guide;
  guide.run(kStageDialogGuide);
  WorldMapScene* scene = openWorldMap();
  scene->setCurrentDungeon(1);
  guide.resets.clear();  // the map's step
  scene->setCurrentState(WorldMapScene::kDungeonOpen);
  driver.runFor(0.5f);
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, nullptr);
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowDialog);
  EXPECT_EQ(guide.resets[0].date.dialogIndex, 0);
  ASSERT_TRUE(guide.stepAction);
  // Showing the dialog must not end the guide by itself; the count goes from 0 to 1 only when the
  // step action runs, which stands for the touch.
  EXPECT_EQ(guide.ended, 0);
  guide.stepAction();
  EXPECT_EQ(guide.ended, 1);

  // No other guide touches the list.
  guide.run(1003);
  // Cleared before the map opens, unlike for guide 11, so the empty check at the end covers the
  // map, the list and the panel together.
  guide.resets.clear();
  WorldMapScene* again = openWorldMap();
  again->setCurrentDungeon(1);
  again->setCurrentState(WorldMapScene::kDungeonOpen);
  driver.runFor(0.5f);
  EXPECT_TRUE(openPanel(1, 1) != nullptr);
  EXPECT_TRUE(guide.resets.empty());
}

TEST_F(StageLayerTest, TheEssencePanelsChallengeIsTheGuidesNextTarget) {
  listDungeon(1001, 0, {{1101, 0, 0, 0}});
  // Guide 1003 is the counter-case: it must get no step from the panel, while the other three
  // must.
  for (int type : {4, 8, 1015, 1003}) {
    SCOPED_TRACE(type);
    coretest::RecordingGuide guide;
    guide.run(type);
    openWorldMap();
    guide.resets.clear();  // the map menu's own step (guide 1015: the elite button)
    StageEssencePrizeLayer* panel = StageEssencePrizeLayer::create(1001, 1101);
    ASSERT_NE(panel, nullptr);
    if (type == 1003) {
      EXPECT_TRUE(guide.resets.empty());
      continue;
    }
    // The panel has not been added to a scene here, so the step must come from its creation.
    ASSERT_EQ(guide.resets.size(), 1u);
    EXPECT_EQ(guide.resets[0].target, panel->getLayout()->getByName<engine::Node>("dekaronBtn"));
    EXPECT_FLOAT_EQ(guide.resets[0].date.arrowDir.x, 1);
  }
}

}  // namespace
