// The world boss screen (screen 1058): background, title, status bar and
// menu bar, and one of three sub-layers in its "bg" node: the prepare layer
// (tag 0; the countdown to the start, then the enter button), the fight
// panel (tag 1, WorldBossMainLayer.h) and the finish layer (tag 2; the final
// damage table and, once after a fight, the player's summary). The sub-layer
// follows the server clock, today's WorldBossTable row (the boss of the day)
// and the cached boss state (CGamePlay's m_worldBoss), which
// Global::enterWorldBossLayer fetched. Rules in WorldBossRules.h.
//
// Game thread only. The screen lives while its scene runs; the sub-layers
// are its children and stop their timers when they leave.
#pragma once

#include <cstdint>
#include <string>

#include "CampaignTables.h"
#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class WorldBossLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1058;
  static constexpr int kSubLayerZ = 2104;
  static constexpr int kSnapshotZ = 2103;

  // Screen 1058: the layer and the notice strip.
  static engine::Scene* scene();
  static WorldBossLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // The price of the player's next fight from today's cached boss's row:
  // kind 0 gold, 1 diamonds; -1 when its ConsumConfig has no such price.
  static int getBossFightConsume(int kind);
  // The level or stage id of boss level index `index` of today's cached
  // boss; -1 when its StageId has no such entry.
  static int GetBossLevel(int index);
  static int GetBossStageID(int index);
  // The window of the cached boss today (server time, seconds): its start
  // and end; false without the boss's row or a readable start.
  static bool bossWindow(int64_t& start, int64_t& end);

  void EnterWorldBossMainLayer();
  void EnterWorldBossFinishLayer();
  void OnMenuBack(engine::Object* sender);

  // The shown sub-layer's tag, -1 for none.
  int shownSubLayer() const;
  engine::Node* bg() const { return m_bg; }
  // The side menu bar (the menu panel with the back button).
  engine::Node* menuBar() const { return m_menuBar; }
  const tables::WorldBossTableRecord& bossRow() const { return m_row; }

private:
  void InitBGMap();
  void InitTitleUI();
  void addSnapshot();
  ConfigurableNode* m_layout = nullptr;
  engine::Node* m_bg = nullptr;        // in the layout
  engine::Node* m_clip = nullptr;      // the battle background, in m_bg
  engine::Node* m_snapshot = nullptr;  // in m_bg
  engine::Node* m_menuBar = nullptr;   // child
  tables::WorldBossTableRecord m_row;
};

// The countdown to the window's start, then the enter button.
class WorldBossPrepareLayer : public engine::Layer {
public:
  static WorldBossPrepareLayer* create(WorldBossLayer* screen, const engine::Size& size);
  void onEnter() override;
  void onExit() override;
  // Redraws the countdown; stops once the window has started.
  void refresh(float dt = 0);
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool build(WorldBossLayer* screen, const engine::Size& size);
  WorldBossLayer* m_screen = nullptr;  // the parent screen
  ConfigurableNode* m_layout = nullptr;
};

// The final damage table, the player's line and the summary after a fight.
class WorldBossFinishLayer : public engine::Layer {
public:
  static WorldBossFinishLayer* create(WorldBossLayer* screen, const engine::Size& size);
  void onEnter() override;
  // Once after a fight: the summary dialog, when today's boss has an award
  // rule; it clears Global's world-boss-fought flag.
  void ShowFinishDialog(float dt = 0);
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool build(WorldBossLayer* screen, const engine::Size& size);
  WorldBossLayer* m_screen = nullptr;
  ConfigurableNode* m_layout = nullptr;
};

// The boss table's damage rows and the player's line, for the fight panel
// (one decimal) and the finish layer (two).
void fillBossDamageTable(ConfigurableNode* layout, const char* percentFormat);
// The boss figure of today's row, playing "wait", mirrored, scaled 0.6, in
// the layout's "spineAni"; null without one.
engine::Node* addBossFigure(ConfigurableNode* layout, const tables::WorldBossTableRecord& row);
