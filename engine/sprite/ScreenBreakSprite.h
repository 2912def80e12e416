// The screen-break effect: a sprite of a picture (usually a snapshot of the
// screen) that cracks and falls away, drawn with the "Shaderbreak" program.
// breakWith(speed, acceleration, done): the pieces fall with the initial
// speed (points per second) and the acceleration (points per second
// squared); the effect completes when they have fallen the picture's height,
// at once when neither value is positive. The completion runs once, from the
// node's update on the game thread; the node stays where it is (callers
// remove it). The shader's "u_progress" uniform runs from 0 to 1.
#pragma once

#include <functional>

#include "sprite/Sprite.h"

namespace engine {

class ScreenBreakSprite : public Sprite {
public:
  static ScreenBreakSprite* create(Texture2D* texture);
  static ScreenBreakSprite* create(const char* file);

  void breakWith(float speed, float acceleration, std::function<void()> done);
  bool isBreaking() const { return m_breaking; }
  bool isDone() const { return m_done; }
  float getSpeed() const { return m_speed; }
  float getAcceleration() const { return m_acceleration; }
  // Fallen distance / picture height, 0 to 1.
  float getProgress() const;

  void update(float dt) override;
  DrawText drawType() const override { return classNameText<ScreenBreakSprite>("ScreenBreakSprite"); }

private:
  void finish();
  float m_speed = 0, m_acceleration = 0, m_time = 0;
  bool m_breaking = false, m_done = false;
  std::function<void()> m_onDone;
};

}  // namespace engine
