// The world map's two menu layers on the right-hand menu panel: the map menu
// (child 1002: difficulty, exploration, level prizes) and the dungeon menu
// (child 1005: star ranking, and the back button that closes the open
// dungeon). Not built yet beyond what the world map needs to switch its
// states: each shows itself, records the call (ScreenCalls.h), and the
// dungeon menu's back button and back key close the dungeon.
// Game thread only; each layer lives with its scene.
#pragma once

#include "node/Layer.h"

class MapMenuLayer : public engine::Layer {
public:
  static MapMenuLayer* create();
  void makeVisible();
};

class DungeonMenuLayer : public engine::Layer {
public:
  static DungeonMenuLayer* create();
  bool init() override;
  void makeVisible();
  // Sets the world map to state 1 and zooms the map out.
  void onMenuBack(engine::Object* sender);
  void keyBackClicked() override;
};
