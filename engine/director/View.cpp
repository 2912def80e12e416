/*
 * Turns a frame size, a design resolution and a policy into two axis scales, from which the
 * viewport, the visible area and the point conversions are computed on demand. Both setters lead
 * to setDesignResolutionSize, so the scales follow whichever input changes last. The two
 * conversions are inverses and share getViewPortRect.
 */
#include "director/View.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<View>& sharedView() {
  static std::unique_ptr<View> v;
  return v;
}
}  // namespace

View* View::sharedOpenGLView() {
  if (!sharedView()) sharedView().reset(new View);
  return sharedView().get();
}

void View::purgeSharedOpenGLView() { sharedView().reset(new View); }

void View::setFrameSize(float width, float height) {
  m_frame = Size(width, height);
  if (m_designSet)
    setDesignResolutionSize(m_design.width, m_design.height, m_policy);
  else
    m_design = m_frame;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // Sizes of zero or less are ignored and the old state stays, which also keeps the divisions
  // below from dividing by zero.
  if (width <= 0 || height <= 0) return;
  m_designSet = true;
  m_design = Size(width, height);
  m_policy = policy;
  m_scaleX = m_frame.width / width;
  m_scaleY = m_frame.height / height;
  switch (policy) {
    case kResolutionExactFit: break;
    case kResolutionNoBorder: m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY); break;
    case kResolutionShowAll: m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY); break;
    case kResolutionFixedHeight:
      // The design width gives way to the frame's shape: 960 x 640 on a 1280 x 720 frame scales by
      // 1.125 and becomes about 1138 wide.
      m_scaleX = m_scaleY;
      m_design.width = m_frame.width / m_scaleX;
      break;
    case kResolutionFixedWidth:
      m_scaleY = m_scaleX;
      m_design.height = m_frame.height / m_scaleY;
      break;
  }
  m_renderScale = m_scaleX;
}

Size View::getVisibleSize() const {
  if (m_policy == kResolutionNoBorder) return Size(m_frame.width / m_scaleX, m_frame.height / m_scaleY);
  return m_design;
}

Point View::getVisibleOrigin() const {
  if (m_policy == kResolutionNoBorder) {
    Size v = getVisibleSize();
    // Centres the visible part: a 960 x 640 design on a 960 x 480 frame shows 480 units of height,
    // starting at y = 80.
    return Point((m_design.width - v.width) / 2, (m_design.height - v.height) / 2);
  }
  return Point();
}

Rect View::getViewPortRect() const {
  float w = m_design.width * m_scaleX, h = m_design.height * m_scaleY;
  return Rect((m_frame.width - w) / 2, (m_frame.height - h) / 2, w, h);
}

Point View::convertViewToWorld(const Point& v) const {
  Rect vp = getViewPortRect();
  float yUp = m_frame.height - v.y;
  return Point((v.x - vp.origin.x) / m_scaleX, (yUp - vp.origin.y) / m_scaleY);
}

Point View::convertWorldToView(const Point& w) const {
  Rect vp = getViewPortRect();
  float yUp = vp.origin.y + w.y * m_scaleY;
  return Point(vp.origin.x + w.x * m_scaleX, m_frame.height - yUp);
}

}  // namespace engine
