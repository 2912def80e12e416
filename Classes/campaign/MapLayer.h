// The campaign map (child 1001 of the world map): one large picture the
// player drags, with a flag for every listed dungeon of the difficulty shown,
// the routes between them, a star column beside each normal dungeon, the
// dungeon names and looping decorations. A tap on a flag zooms in on it and
// opens the dungeon (normal) or its essence-stage panel (elite, hell). The
// picture's position is remembered across scenes (dezi::lastMapPosition).
//
// Game thread only. Everything of the map is a child of the picture, which
// is the layer's child; the layer lives with its scene.
#pragma once

#include <vector>

#include "base/Geometry.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"

namespace engine {
class Sprite;
}
class BlockingLayer;

// New-player guide 9 leads to the star prizes over these steps: the first
// flag, the first prize icon, the claim button, the prize's close button
// and the map menu's back button.
constexpr int kStarPrizeGuide = 9;
constexpr int kStarPrizeGuideSteps[] = {18, 19, 20, 21, 22};

class DungeonFlag : public engine::MenuItemImage {
public:
  // Null for id -1 or a dungeon the cached list lacks.
  static DungeonFlag* create(int dungeonId, int difficulty);
  int getDungeonId() const { return m_dungeonId; }
  int getDifficulty() const { return m_difficulty; }
  // 0 ordinary, 1 new (newest stage unplayed), 2 complete (all stars).
  int getLook() const { return m_look; }
  // The hero's level reaches the dungeon's (a dungeon without a row opens).
  bool opensAtHeroLevel() const;
  void onTouched(engine::Object* sender);

private:
  void hideNewMarkWhileOpen(float dt);
  int m_dungeonId = -1;
  int m_difficulty = 0;
  int m_look = 0;
  engine::Node* m_newMark = nullptr;  // a child
};

class MapLayer : public engine::Layer {
public:
  static constexpr int kTouchPriority = 256;
  static constexpr int kFlagMenuPriority = 128;
  static constexpr int kGlideTag = 9876578;
  // Border of the picture kept outside the window when a drag ends.
  static constexpr float kMarginX = 18;
  static constexpr float kMarginY = 24;
  // Tags that reach a flag from the layer: the picture, its flag menu, and
  // each flag tagged with its dungeon id (the screen-flow driver taps a flag
  // at #1001/1/5000/<dungeon id>).
  static constexpr int kMapTag = 1;
  static constexpr int kFlagMenuTag = 5000;

  static MapLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  void updateFlags(int difficulty);
  void removaAllFlags();
  void updateDungeonNames();
  void addDecorations();
  // Moves the picture so that `flag` stands in the middle of the map area.
  void focusOn(engine::Node* flag);
  void zoomIn(DungeonFlag* flag, float duration);
  void zoomInDungeon(int dungeonId);
  void zoomOut();
  void freezeMap(bool frozen);
  bool isFrozen() const { return m_freeze != nullptr; }
  void setStageTableViewOffset();
  void updateAllStarAwardNotice();

  // The flags on the picture.
  int getDungeonCount() const;
  // Stage rows of lastDungeon: LastStage + 1 when the row has a stage there,
  // else LastStage; 0 when the dungeon is not listed.
  static int getStageCount();

  engine::Sprite* getMapPicture() const { return m_map; }
  DungeonFlag* getFirstDungeonFlag() const { return m_firstFlag; }
  const std::vector<DungeonFlag*>& getFlagArray() const { return m_flags; }
  engine::Node* getExplorerLayer() const { return m_explorer; }
  void setExplorerLayer(engine::Node* layer);

  static engine::Point m_OldPosition;  // (0, 0) after logout
  static bool m_bFirstTime;            // true after logout

private:
  void switchToDungeon(engine::Node* node);
  void mapGuideHook();
  engine::Point clampSettled(engine::Point p, float scale) const;

  engine::Sprite* m_map = nullptr;    // a child
  std::vector<DungeonFlag*> m_flags;  // children of the flag menu
  DungeonFlag* m_firstFlag = nullptr;
  DungeonFlag* m_zoomTarget = nullptr;
  std::vector<engine::Node*> m_decorations;  // children of the picture
  std::vector<engine::Node*> m_names;        // children of the picture
  engine::Point m_lastStep;
  engine::Layer* m_freeze = nullptr;   // a child while frozen
  engine::Node* m_explorer = nullptr;  // a child of the picture while exploring
};
