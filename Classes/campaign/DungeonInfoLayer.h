// The dungeon panel of an open normal dungeon (child 1004 of the world map):
// name and description, a teaser of the next main task through the dungeon,
// the star progress and up to three star prizes; and the prize dialog
// (tag 142376) that shows a prize and claims it from the server
// (GetAllStarAward), after which the player's data and the dungeon list are
// fetched again.
//
// Game thread only. Reply handlers hold the dialog through a weak handle: a
// dialog closed before its reply is not touched.
#pragma once

#include <vector>

#include "ConfigTexts.h"
#include "ConfigurableDataSource.h"
#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class MenuItem;
}

class DungeonInfoLayer : public engine::Layer {
public:
  static DungeonInfoLayer* create();
  bool init() override;
  void onEnter() override;

  // Rebuilds the panel's content; nothing for a dungeon the table lacks.
  void updateInfo(int dungeonId);
  void makeVisible();
  void ShowStarPrizeLayer(engine::Object* sender);
  void showMainTaskInfo(engine::Object* sender);
  void closeMainTaskInfo(engine::Object* sender);

  engine::Node* getPanel() const { return m_panel; }
  engine::Node* getFirstPrizeIcon() const { return m_firstPrize; }

private:
  // The panel, once: on entering, or on the first update or entrance of a
  // layer that has not entered yet (which must not pass as running).
  void buildPanel();

  engine::Node* m_panel = nullptr;       // a child
  engine::Node* m_firstPrize = nullptr;  // in the panel's prize menu
};

class DungeonPrizeLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kTag = 142376;

  // The dungeon panel passes 10 as the second argument, which is not used.
  static DungeonPrizeLayer* create(int dungeonId, int unused, int prizeIndex);

  void OnConfigureableMenuCallFunction(engine::Object* sender);
  void OnGetItemHite(engine::Object* sender);

  // The layout's "itemTableView": one cell per prize object.
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  engine::MenuItem* getClaimButton() const { return m_claim; }
  const std::vector<ObjectData>& getPrizes() const { return m_prizes; }

private:
  bool build(int dungeonId, int prizeIndex);
  void claim();
  // Closing in guide 9: its arrow goes on to the map menu's back button.
  void closeGuideStep();
  ConfigurableNode* m_layout = nullptr;  // a child
  engine::MenuItem* m_claim = nullptr;
  engine::MenuItem* m_close = nullptr;
  engine::TableView* m_table = nullptr;
  int m_dungeon = -1;
  int m_prize = -1;
  std::vector<ObjectData> m_prizes;
};
