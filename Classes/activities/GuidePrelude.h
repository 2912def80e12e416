// The intro card that announces a feature guide over a blurred copy of the
// current screen and sends the player to the hub, where the guide then
// starts. A card lives until the scene that holds it is replaced (its own
// button replaces it). Game thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "node/Layer.h"

class ConfigurableNode;

// The card on the running scene, and the blurred copy under it.
constexpr int kGuidePreludeZOrder = 999;
constexpr int kGuidePreludeSnapshotTag = 9090;
// Prelude animations stand this far apart along x.
constexpr float kGuidePreludeSpacing = 170;

// Where the prelude animations stand, relative to the container's centre
// raised by `y`: the first centred (odd count) or 85 to the left (even),
// then alternately 170 right of the rightmost and 170 left of the leftmost.
std::vector<engine::Point> guidePreludePlaces(int count, float y);
// The animations of a guide's row: skeleton, atlas and animation of each
// parameter 10-16 holding exactly three ';'-separated parts, stopping at the
// first empty one.
std::vector<std::vector<std::string>> guidePreludeAnimations(int guideType);

class GuidePrelude : public engine::Layer {
public:
  // The card of a guide type; null when its layout cannot be built.
  static GuidePrelude* create(int guideType);
  ~GuidePrelude() override;
  // True from the moment a card is built until a card is destroyed.
  static bool m_bIsShow;

  int guideType() const { return m_guideType; }
  ConfigurableNode* layout() const { return m_layout; }
  // The button: the hub replaces the running scene.
  void onButton(engine::Object* sender);

private:
  bool initWithType(int guideType);
  int m_guideType = -1;
  ConfigurableNode* m_layout = nullptr;  // a child
};
