// The sweep screen, as far as the campaign opens it: a layer alone on a new
// scene, after the campaign wrote the dungeon, stage and stage group to
// sweep into Global. Not built yet: it records the call (ScreenCalls.h).
// Game thread only.
#pragma once

#include "node/Layer.h"

class SweepLayer : public engine::Layer {
public:
  static SweepLayer* create();
};
