// One finger on the screen: its id and its start, previous and current
// locations in world (design-resolution) points. Game thread only.
#pragma once

#include <set>
#include <vector>

#include "base/Geometry.h"
#include "base/Object.h"

namespace engine {

class Touch : public Object {
public:
  static Touch* create(int id, const Point& location);
  Touch(int id, const Point& location) : m_id(id), m_start(location), m_prev(location), m_point(location) {}
  bool init() { return true; }
  int getID() const { return m_id; }
  Point getLocation() const { return m_point; }
  Point getPreviousLocation() const { return m_prev; }
  Point getStartLocation() const { return m_start; }
  Point getDelta() const { return m_point - m_prev; }
  // The platform reports the touch's new location.
  void moveTo(const Point& p) { m_prev = m_point; m_point = p; }

private:
  int m_id;
  Point m_start, m_prev, m_point;
};

// Placeholder for the platform event handed beside touches.
class Event : public Object {
public:
  bool init() { return true; }
};

typedef std::vector<Touch*> TouchSet;

}  // namespace engine
