// Progress timers: a sprite shown in part, by a percentage from 0 to 100,
// either as a bar growing from its midpoint along the change rate's axes or
// as a radial sweep around the midpoint. Game thread only.
#pragma once

#include "actions/ActionIntervals.h"
#include "node/Node.h"

namespace engine {

class Sprite;

enum ProgressTimerType { kProgressTimerTypeRadial = 0, kProgressTimerTypeBar = 1 };

class ProgressTimer : public NodeRGBA, public PercentageTarget {
public:
  // Null for a null sprite.
  static ProgressTimer* create(Sprite* sprite);
  ~ProgressTimer() override;
  bool initWithSprite(Sprite* sprite);

  Sprite* getSprite() const { return m_sprite; }
  void setSprite(Sprite* sprite);
  ProgressTimerType getType() const { return m_type; }
  void setType(ProgressTimerType t) { m_type = t; }
  // Clamped to 0..100.
  void setPercentage(float percent) override;
  float getPercentage() const override { return m_percentage; }
  // Each coordinate clamped to 0..1.
  void setMidpoint(const Point& p);
  const Point& getMidpoint() const { return m_midpoint; }
  void setBarChangeRate(const Point& r) { m_barChangeRate = r; }
  const Point& getBarChangeRate() const { return m_barChangeRate; }
  void setReverseProgress(bool r) { m_reverse = r; }
  bool isReverseDirection() const { return m_reverse; }

  // Bar type: the part of the sprite shown, in node space. Along an axis
  // with change rate 1 the shown length is percentage x size; with rate 0
  // the whole length; the shown part keeps the midpoint fixed.
  Rect barRect() const;

  void draw() override;
  ENGINE_RGBA_PROTOCOL_IMPL

private:
  Sprite* m_sprite = nullptr;  // retained
  ProgressTimerType m_type = kProgressTimerTypeRadial;
  float m_percentage = 0;
  Point m_midpoint{0.5f, 0.5f};
  Point m_barChangeRate{1, 1};
  bool m_reverse = false;
};

}  // namespace engine
