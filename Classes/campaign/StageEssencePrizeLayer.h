// The essence-stage panel of an elite or hell dungeon, opened over the world
// map when the dungeon's flag is tapped: the dungeon's first stage, fought
// without a stage group, with its regular drops listed. Closing it goes back
// to the map overview; the challenge hands over to the battle preparation
// without client-side checks (the server refuses what is not allowed).
// Game thread only; a layer on the running scene, alive until closed or the
// scene goes.
#pragma once

#include <vector>

#include "ConfigTexts.h"
#include "ConfigurableDataSource.h"

class ConfigurableNode;

class StageEssencePrizeLayer : public DefaultConfigurableDataSource {
public:
  static StageEssencePrizeLayer* create(int dungeonId, int stageId);
  void onEnter() override;
  void onExit() override;

  void refresh();
  void refreshPlayedCount(engine::Object* sender = nullptr);
  void OnConfigureableMenuCallFunction(engine::Object* sender);

  // The layout's table: one cell per regular drop.
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  ConfigurableNode* getLayout() const { return m_layout; }
  const std::vector<ObjectData>& getRegularDrops() const { return m_regular; }

private:
  // Guides 4, 8 and the elite dungeon's: the arrow on the challenge button.
  void guideHook();
  bool build(int dungeonId, int stageId);
  ConfigurableNode* m_layout = nullptr;  // a child
  engine::Node* m_close = nullptr;
  engine::Node* m_challenge = nullptr;
  int m_dungeon = -1;
  int m_stage = -1;
  std::vector<ObjectData> m_regular;
  std::vector<std::vector<ObjectData>> m_first;
  std::vector<std::vector<ObjectData>> m_battle;
};
