// The scrolling background of the loading and login screens (the loading
// scene's child with tag 0): six pairs of pictures, each pair two copies
// side by side that slide left at their own speed and wrap, the front pair
// fastest. Each picture is 2048 x 768 design units, scaled to the window's
// height. Lives with the loading scene; game thread only.
#pragma once

#include "node/Layer.h"

class LoginBgLayer : public engine::Layer {
public:
  static constexpr int kFirstTag = 200;  // sprites 200 to 211
  static constexpr float kPictureWidth = 2048;
  static constexpr float kPictureHeight = 768;
  // A frame longer than this moves the pictures no further.
  static constexpr float kMaxStep = 0.04f;

  static LoginBgLayer* create();
  bool init() override;
  void update(float dt) override;

  // Design units per second of pair k (0 front .. 5 back), before the 0.75
  // factor.
  static float speed(int pair);
  float m_fScale = 1;
};
