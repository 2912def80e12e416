// The two splash logos shown before the loading scene: logo 1 for 1 s, a
// 1 s cross-fade, logo 2 for 1.5 s, then the loading scene without a
// transition. Each is the only layer of its scene; the timers are the
// layer's own schedules and end with it. Game thread only.
#pragma once

#include "node/Layer.h"

namespace engine {
class Scene;
}

class LogoLayer1 : public engine::Layer {
public:
  static constexpr float kShowSeconds = 1.0f;
  static constexpr float kFadeSeconds = 1.0f;
  // A new scene holding a LogoLayer1; Global::PrepareRunScene runs it.
  static engine::Scene* scene();
  void onEnter() override;
  // Cross-fades to logo 2.
  void showLogo2(float dt);
};

class LogoLayer2 : public engine::Layer {
public:
  // Counted once the cross-fade has ended.
  static constexpr float kShowSeconds = 1.5f;
  static engine::Scene* scene();
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  // Replaces the running scene with the loading scene.
  void enterLoadingScene(float dt);
};
