/*
 * Sends a particle from a start point to a circle around a target node and then keeps it turning
 * there. startTipPointer gets the centre from tipTargetCentre, records it in the shared
 * hubTipPoints, and derives the flight time from configuration. The turning starts from a callback
 * once the flight has ended. Touches on controls are announced separately, through the
 * notification centre.
 */
#include "TipPointer.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "CustomActions.h"
#include "GameTables.h"
#include "VisualHelpers.h"
#include "actions/ActionInstants.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "base/NotificationCenter.h"
#include "base/Object.h"
#include "node/Node.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Texture2D.h"

namespace {

constexpr const char* kPointerParticle = "effect/zhiyin.plist";
constexpr const char* kPointerTexture = "effect/zhiyin.png";

// Text that does not start with a number gives 0, which startTipPointer handles as an instant
// flight or no turning.
float configNumber(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

}  // namespace

HubTipPoints& hubTipPoints() {
  static HubTipPoints points;
  return points;
}

void postTipButtonClicked(int code) {
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      kTipButtonClicked, engine::String::create(std::to_string(code)));
}

engine::Point tipTargetCentre(engine::Node* target, float shiftY) {
  if (!target) return engine::Point(0, 0);
  const engine::Point position = target->getPosition();
  // A node's position is in its parent's space; without a parent it is taken as a world point
  // already.
  const engine::Point world = target->getParent() ? target->getParent()->convertToWorldSpace(position) : position;
  const engine::Size size = target->getContentSize();
  const engine::Point anchor = target->getAnchorPoint();
  const float sx = target->getScaleX();
  const float sy = target->getScaleY();
  // Goes back from the anchor to the left edge: at world x 300, with width 100, scale 2 and anchor
  // 0.5, the edge is 200 and the centre 300 again.
  const float left = world.x - anchor.x * size.width * sx;
  const float bottom = world.y - anchor.y * size.height * sy;
  return engine::Point(left + size.width * sx / 2, bottom + size.height * sy / 2 + shiftY);
}

engine::ParticleSystemQuad* startTipPointer(engine::Node* parent, engine::Node* target, const engine::Point& start,
                                            float shiftY) {
  if (!parent || !target) return nullptr;
  engine::ParticleSystemQuad* pointer = engine::ParticleSystemQuad::create(kPointerParticle);
  if (!pointer) return nullptr;
  pointer->setTexture(engine::TextureCache::sharedTextureCache()->addImage(kPointerTexture));
  pointer->setPosition(start);
  parent->addChild(pointer);

  const engine::Point centre = tipTargetCentre(target, shiftY);
  hubTipPoints().centre = centre;
  const engine::Size size = target->getContentSize();
  // The mean of half the width and half the height: 120 by 80 at scale 1 gives 50.
  const float radius = (size.width + size.height) * target->getScale() * 0.25f;
  const engine::Point end = tangentPoint(centre, start, radius);
  const float distance = std::hypot(end.x - start.x, end.y - start.y);
  const float speed = configNumber(kTipPointerSpeedConfig);
  const float period = configNumber(kTipPointerTurnConfig);
  // A distance of 300 at speed 600 takes 0.5 seconds; the test also avoids dividing by zero.
  const float seconds = speed > 0 ? distance / speed : 0;
  // The callback runs after this function has returned, so it captures the centre and period by
  // value.
  pointer->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, end),
                                              engine::CallFunc::create([pointer, centre, period] {
                                                if (period > 0)
                                                  pointer->runAction(CircleMoveAction::create(period, centre, true));
                                              }),
                                              nullptr));
  return pointer;
}
