// One finger on the screen: its id and its start, previous and current
// locations, both in world (design-resolution) points, y up, and in view
// coordinates as the platform hands them (frame pixels, origin top left, y
// down). The two are tied by the director's GL view at the time each
// location arrives (world and view are equal without a view). Game thread
// only.
#pragma once

#include <set>
#include <vector>

#include "base/Geometry.h"
#include "base/Object.h"

namespace engine {

class Touch : public Object {
public:
  // At a world point.
  static Touch* create(int id, const Point& location);
  // At a point of the view, as the platform reports a touch.
  static Touch* createInView(int id, const Point& viewLocation);
  Touch(int id, const Point& location);
  bool init() { return true; }
  int getID() const { return m_id; }
  Point getLocation() const { return m_point; }
  Point getPreviousLocation() const { return m_prev; }
  Point getStartLocation() const { return m_start; }
  Point getDelta() const { return m_point - m_prev; }
  Point getLocationInView() const { return m_viewPoint; }
  Point getPreviousLocationInView() const { return m_viewPrev; }
  Point getStartLocationInView() const { return m_viewStart; }
  // The touch's new location, at a world point or at a point of the view.
  void moveTo(const Point& p);
  void moveToInView(const Point& viewPoint);

private:
  void place(const Point& world, const Point& view);
  int m_id;
  Point m_start, m_prev, m_point;
  Point m_viewStart, m_viewPrev, m_viewPoint;
};

// Placeholder for the platform event handed beside touches.
class Event : public Object {
public:
  bool init() { return true; }
};

typedef std::vector<Touch*> TouchSet;

}  // namespace engine
