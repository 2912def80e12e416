// The GL view stand-in: the device frame size, the design resolution and
// its policy, and the scale factors they give. No window exists.
//
// As on the device, the view is the platform's: one process-wide shared view
// (sharedOpenGLView) that outlives directors, and a director has none until
// start-up gives it the shared one. So a renderer start that finds the
// director already holding a view knows the GL context was re-created, not
// started for the first time. The test driver replaces the shared view with
// a fresh one for every test. Game thread.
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
  // The platform's view, made on first use.
  static View* sharedOpenGLView();
  // Replaces the shared view with a fresh one (tests); a director still
  // pointing at the old one must be given the new one.
  static void purgeSharedOpenGLView();

  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return m_frame; }
  // Also sets the render scale factor to the horizontal factor.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The frame size until a design resolution is set.
  const Size& getDesignResolutionSize() const { return m_design; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }
  Size getVisibleSize() const;
  Point getVisibleOrigin() const;
  // The frame pixels the design resolution is drawn into (origin bottom
  // left); the whole frame under exact fit.
  Rect getViewPortRect() const;
  // A point of the view as the platform reports touches (frame pixels,
  // origin top left, y down) in world points (design resolution, y up), and
  // back.
  Point convertViewToWorld(const Point& view) const;
  Point convertWorldToView(const Point& world) const;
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
