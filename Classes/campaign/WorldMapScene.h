// The campaign screen (screen 1035): the dungeon map with its flags, the
// map menu, the status bar and, once a normal dungeon is open, the dungeon
// panel, the dungeon menu and the stage list. Which dungeons and stages the
// player has comes from the cached dungeon list (dezi::dungeonInfoCache);
// everything else from the dungeon and stage tables. The scene switches
// between three states and, coming back from a fight, a sweep or the
// preparation screen, reopens the dungeon and the stage list where they
// were, by the campaign memory below, which outlives the scene.
//
// Game thread only. The scene owns its child layers; the campaign memory is
// process-wide and reset by the logout.
#pragma once

#include "base/Geometry.h"
#include "MenuPanel.h"
#include "node/Scene.h"

namespace dezi {
// The campaign's last choices; the logout resets the first three to these
// starting values.
extern int lastDifficulty;             // 0
extern engine::Point lastMapPosition;  // (-9999, 9999): none
extern int lastDungeon;                // -1
// Taken when a stage fight or sweep starts: the flags on the map, the stage
// rows of lastDungeon and the stage list's scroll offset.
extern int lastDungeonCount;           // 0
extern int lastStageCount;             // 0
extern engine::Point lastStageOffset;  // (-9999, 9999): none
// The "none" value of the two remembered points.
extern const engine::Point kNoPosition;
bool isNoPosition(const engine::Point& p);
}  // namespace dezi

class WorldMapScene : public engine::Scene {
public:
  enum ChildTag {
    kMapTag = 1001,
    kMapMenuTag = 1002,
    kStatusBarTag = 1003,
    kDungeonInfoTag = 1004,
    kDungeonMenuTag = 1005,
    kStageListTag = 1006,
  };
  enum State { kWaitingForList = 0, kMapOverview = 1, kDungeonOpen = 2 };

  // Null when initialisation fails. Starts in state 1 when the dungeon list
  // is loaded, else 0, on the last difficulty and dungeon.
  static WorldMapScene* create();
  bool init() override;
  void onEnter() override;
  void update(float dt) override;

  // Shows the layers of `state` through their entrances; true.
  bool setCurrentState(int state);
  // False (and nothing changed) for a dungeon the table lacks.
  bool setCurrentDungeon(int dungeonId);
  // False for a difficulty outside 0-2 or one the server lists no dungeon of.
  bool setCurrentDifficulty(int difficulty);
  virtual int getCurrentState() const { return m_state; }
  virtual int getCurrentDifficulty() const { return m_difficulty; }
  virtual int getCurrentDungeon() const { return m_dungeon; }

  // The running scene as a world map, or null.
  static WorldMapScene* running();

  static float getStagePanelHorizontalScale();
  static engine::Size getStagePanelSize();
  static engine::Size getDungeonPanelSize();
  // Where the campaign's hints appear: the middle of the map area.
  static engine::Point mapAreaCentre();

  // Where the player comes back from: 0 nowhere, 1 the preparation screen,
  // 2 a fight or a sweep.
  static int m_PrevScene;

private:
  int m_state = 0;
  int m_difficulty = 0;
  int m_dungeon = -1;
};

// Difficulty of a dungeon id: 0 normal (1-1000), 1 elite (1001-2000),
// 2 hell (2001-3000); the index of a dungeon within its difficulty.
int dungeonIndexFor(int dungeonId, int difficulty);
bool dungeonBelongsTo(int dungeonId, int difficulty);
