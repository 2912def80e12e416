/*
 * Builds touches and moves them, converting each location through the director's GL view so that
 * the world and view forms advance together.
 */
#include "touch/Touch.h"

#include "director/Director.h"
#include "director/View.h"

namespace engine {

namespace {
Point worldToView(const Point& world) {
  View* v = Director::sharedDirector()->getOpenGLView();
  return v ? v->convertWorldToView(world) : world;
}
Point viewToWorld(const Point& view) {
  View* v = Director::sharedDirector()->getOpenGLView();
  return v ? v->convertViewToWorld(view) : view;
}
}  // namespace

Touch* Touch::create(int id, const Point& location) { return createAutoreleased<Touch>(id, location); }

Touch* Touch::createInView(int id, const Point& viewLocation) {
  Touch* t = create(id, viewToWorld(viewLocation));
  // The constructor derived these from the world point; the platform's own value replaces them, so
  // a round trip through both conversions can't alter it.
  t->m_viewStart = t->m_viewPrev = t->m_viewPoint = viewLocation;
  return t;
}

Touch::Touch(int id, const Point& location) : m_id(id), m_start(location), m_prev(location), m_point(location) {
  m_viewStart = m_viewPrev = m_viewPoint = worldToView(location);
}

// Both spaces shift together: from (0, 0), moves to (5, 0) and then (9, 0) leave a delta of (4,
// 0).
void Touch::place(const Point& world, const Point& view) {
  m_prev = m_point;
  m_point = world;
  m_viewPrev = m_viewPoint;
  m_viewPoint = view;
}

void Touch::moveTo(const Point& p) { place(p, worldToView(p)); }

void Touch::moveToInView(const Point& viewPoint) { place(viewToWorld(viewPoint), viewPoint); }

}  // namespace engine
