// The campaign screens and the process-wide campaign values the application
// core uses. Stand-ins until the campaign is built: each scene is empty but
// for the children (and tags) the core looks up, sets the shown screen
// number where the real one does, and records the call (ScreenCalls.h).
// Game thread only.
#pragma once

#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace dezi {
// The campaign's last choices; the logout resets them to these starting
// values.
extern int lastDifficulty;              // 0
extern engine::Point lastMapPosition;   // (-9999, 9999)
extern int lastDungeon;                 // -1
}  // namespace dezi

class WorldMapScene : public engine::Scene {
public:
  // Null when initialisation fails.
  static WorldMapScene* create();
  // Which screen opened the world map; the menu sets 0.
  static int m_PrevScene;
};

class MapLayer {
public:
  static engine::Point m_OldPosition;  // (0, 0) after logout
  static bool m_bFirstTime;            // true after logout
};

class TrialLayer {
public:
  static bool reOpen;  // false after logout
};

class QibaoTowerLayer : public engine::Layer {
public:
  // Screen 1037: the layer at tag 9 and the notice strip.
  static engine::Scene* scene();
};

class WorldBossLayer : public engine::Layer {
public:
  // Screen 1058: the layer and the notice strip.
  static engine::Scene* scene();
};
