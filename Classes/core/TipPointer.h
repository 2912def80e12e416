// The guiding tip of the hub's figure bubbles: where the player touched the
// bubble (the lineup and the equipment panel start their pointer there), and
// the pointer itself, a particle that flies from a start point to a circle
// around the control the tip names and then turns around it for ever.
//
// Game thread only. The points live for the process; the pointer is an
// ordinary node owned by the parent it is added to.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
class ParticleSystemQuad;
}  // namespace engine

// The world position of the touched bubble, and the centre of the circle
// the pointer last went to.
struct HubTipPoints {
  engine::Point start{0, 0};
  engine::Point centre{0, 0};
};
HubTipPoints& hubTipPoints();

// Posted with the NextAction code (as a text) of a control the player
// touched, so that a pointer at that control goes away.
constexpr const char* kTipButtonClicked = "go_to_tip_button_clicked";
void postTipButtonClicked(int code);

// Pointer flight speed (points per second) and the period of one turn
// (seconds), both read as numbers.
constexpr int kTipPointerSpeedConfig = 5042;
constexpr int kTipPointerTurnConfig = 5043;

// The world-space centre of `target` from its parent's transform of its
// position, its anchor, content size and scale, moved up by `shiftY`.
engine::Point tipTargetCentre(engine::Node* target, float shiftY);

// Adds the pointer particle ("effect/zhiyin.plist" with "effect/zhiyin.png")
// to `parent` at `start` (a world point, taken as the parent's space as the
// pointer screens do) and sends it around `target`: a straight flight to the
// tangent point of the circle of radius (width + height) x scale / 4 around
// tipTargetCentre(target, shiftY), at the configured speed, then clockwise
// turns around that centre. The centre goes into hubTipPoints().centre. A
// speed that is not positive makes the flight instant and a turn period that
// is not positive leaves the pointer where it lands. Null when the parent or
// target is missing or the particle file cannot be read.
engine::ParticleSystemQuad* startTipPointer(engine::Node* parent, engine::Node* target, const engine::Point& start,
                                            float shiftY);
