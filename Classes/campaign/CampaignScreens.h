// The campaign screens and the process-wide campaign values the application
// core uses. The world map and its map are built (WorldMapScene.h,
// MapLayer.h); the tower, world boss and trial screens are stand-ins: each
// scene is empty but for the children (and tags) the core looks up, sets the
// shown screen number where the real one does, and records the call
// (ScreenCalls.h). Game thread only.
#pragma once

#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

#include "MapLayer.h"
#include "WorldMapScene.h"

// The trial hub overlay (tag 6 on the running scene).
class TrialLayer : public engine::Layer {
public:
  static TrialLayer* create();
  static bool reOpen;  // false after logout
};

class QibaoTowerLayer : public engine::Layer {
public:
  // Its tag in its scene.
  static constexpr int kTag = 9;
  // Screen 1037: the layer at tag kTag and the notice strip.
  static engine::Scene* scene();
  // Asks for the tower data again (a challenge found it stale).
  void refresh();
};

class WorldBossLayer : public engine::Layer {
public:
  // Screen 1058: the layer and the notice strip.
  static engine::Scene* scene();
};
