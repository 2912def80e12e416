// The intro card that announces a feature guide over the current screen and
// sends the player to the hub, where the guide then starts. Game thread
// only; a card lives until the scene that holds it is replaced.
#pragma once

#include "node/Layer.h"

// The card on the running scene.
constexpr int kGuidePreludeZOrder = 999;

class GuidePrelude : public engine::Layer {
public:
  // The card of a guide type; null when it cannot be built.
  static GuidePrelude* create(int guideType);
  // True from the moment a card is built until a card is destroyed.
  static bool m_bIsShow;
};
