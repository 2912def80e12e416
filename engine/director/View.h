// The GL view stand-in: the device frame size, the design resolution and
// its policy, and the scale factors they give. No window exists. Game thread.
#pragma once

#include "base/Geometry.h"

namespace engine {

enum ResolutionPolicy {
  // Stretches the design resolution over the whole frame (axes scaled apart).
  kResolutionExactFit = 0,
  // Uniform scale filling the frame; part of the design may be cut off.
  kResolutionNoBorder = 1,
  // Uniform scale showing the whole design; borders may remain.
  kResolutionShowAll = 2,
  kResolutionFixedHeight = 3,
  kResolutionFixedWidth = 4,
};

class View {
public:
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return m_frame; }
  // Also sets the render scale factor to the horizontal factor.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The frame size until a design resolution is set.
  const Size& getDesignResolutionSize() const { return m_design; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }
  Size getVisibleSize() const;
  Point getVisibleOrigin() const;
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // A third factor beside the two axis factors; render-texture snapshots set
  // it to 1 while they draw.
  void setRenderScaleFactor(float f) { m_renderScale = f; }
  float getRenderScaleFactor() const { return m_renderScale; }

private:
  Size m_frame{960, 640};
  Size m_design{960, 640};
  ResolutionPolicy m_policy = kResolutionExactFit;
  float m_scaleX = 1, m_scaleY = 1, m_renderScale = 1;
  bool m_designSet = false;
};

}  // namespace engine
