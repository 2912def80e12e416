// The stage list of an open normal dungeon (child 1006 of the world map) and
// the stage panel over the scene (tag 124381): one row per unlocked stage;
// the panel chooses a stage group, starts its fight or sweeps it. Starting a
// fight checks action points and daily runs on the client, offers to buy
// what is lacking, stores where the player was (the campaign memory) and
// hands over to the battle preparation.
//
// Game thread only. The list owns its panel and table view; the stage panel
// is a layer on the running scene that lives until closed or the scene goes.
#pragma once

#include <vector>

#include "ConfigTexts.h"
#include "ConfigurableDataSource.h"
#include "node/Layer.h"
#include "views/TableView.h"

class ConfigurableNode;

// The new-player guides whose arrow leads down the stage list to the stage
// panel's first challenge button, and the one that shows its dialog over
// the list and ends on the next touch.
constexpr int kStageArrowGuides[] = {4, 8};
constexpr int kStageDialogGuide = 11;

class StageLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr int kPanelTag = 1001;
  static constexpr int kTableTag = 1000;

  static StageLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void updateStages(int dungeonId);
  void makeVisible();
  void refreshTable();
  void notifyRefresh(engine::Object* sender);
  int getDungeonId() const { return m_dungeon; }
  engine::TableView* getTableView() const;

  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;

  // Rows of a dungeon's list: LastStage + 1 when the table row has a stage
  // at LastStage, else LastStage; 1 for a dungeon not listed; dungeon 2 has
  // one text row more at the top.
  static int rowCount(int dungeonId);

private:
  // After the entrance: guides 4 and 8 point at the last stage row, guide
  // 11 shows its dialog.
  void guideHook();
  engine::Node* m_panel = nullptr;  // a child
  int m_dungeon = -1;
};

class StageDifficultyLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kTag = 124381;

  // The panel of the stage of `cell` (its tag is the stage index).
  static StageDifficultyLayer* create(int dungeonId, engine::TableView* table, engine::TableViewCell* cell);
  void onEnter() override;
  void onExit() override;

  void OnSelectDifficulty(engine::Object* sender);
  void OnConfigureableMenuCallFunction(engine::Object* sender);
  void GoGameStage(int group);
  void onSweep(engine::Object* sender);
  void refresh();
  void notifyRefresh(engine::Object* sender);

  int getSelectedGroup() const { return m_group; }
  ConfigurableNode* getLayout() const { return m_layout; }

private:
  bool build(int dungeonId, engine::TableViewCell* cell);
  // Guides 4 and 8: the arrow on the first challenge button.
  void guideHook();
  ConfigurableNode* m_layout = nullptr;  // a child
  engine::Node* m_closeButton = nullptr;
  int m_dungeon = -1;
  int m_stageIndex = -1;
  int m_stageId = -1;
  int m_group = 0;
  std::vector<ObjectData> m_regular;
  std::vector<std::vector<ObjectData>> m_first;
  std::vector<std::vector<ObjectData>> m_battle;
};

// The campaign's hint at the middle of the map area, of dictionary text `id`
// (formatted with `arg` when it is not -1).
void showCampaignHint(int textId, int arg = -1, int colourType = 0);
