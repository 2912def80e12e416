// The pop-up announcing a received reward: a banner with the object's icon,
// its name and its count that pops up in the middle of the screen after a
// delay, rises and fades. Screens show one per object with growing delays
// (and x offsets), so several rewards come up one after the other.
//
// Game thread only. GainItemEffect is a short-lived factory: creating one
// puts the banner on the running scene (z order 10007), where the banner's
// own actions remove it at their end; the factory object itself is only
// autoreleased. A module of the application core: it reads the tables and
// marks the server-data caches stale.
#pragma once

#include <cstdint>
#include <string>

#include "node/Layer.h"

class GainItemEffect : public engine::Layer {
public:
  static constexpr int kZOrder = 10007;
  static constexpr float kIconSize = 80;

  // The banner of object `objectId` (item, equipment or pet) with `count`
  // (pets show no count), the whole server count shown. Null when layer
  // initialisation fails.
  static GainItemEffect* create(int64_t objectId, int64_t count, float delay, float xOffset);
  // The same with a prepared icon and text; a count below 0 shows none.
  static GainItemEffect* create(engine::Node* icon, const std::string& text, int64_t count, float delay, float xOffset);

private:
  // Adds the banner to the running scene.
  static void showBanner(engine::Node* icon, const std::string& text, int64_t count, float delay, float xOffset);
};
