/*
 * Does the arithmetic behind the value types and edits the retained point list. A composite
 * transform is built with concat, then used by apply, undone through invert or widened by
 * Mat4::fromAffine for matrix products. Transform operations return new values, while PointArray
 * edits its own vector in place.
 */
#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Point PointZero;
const Size SizeZero;
const Rect RectZero;
const Color3B white3B(255, 255, 255);
const Color3B black3B(0, 0, 0);

Point::Point(const Size& s) : x(s.width), y(s.height) {}

Point& Point::operator=(const Size& s) {
  x = s.width;
  y = s.height;
  return *this;
}

bool Point::fuzzyEquals(const Point& o, float variance) const {
  return x - variance <= o.x && o.x <= x + variance && y - variance <= o.y && o.y <= y + variance;
}

float Point::getLength() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(const Point& p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Strict comparisons make touching edges count: spans 0..10 and 10..20 intersect.
bool Rect::intersectsRect(const Rect& o) const {
  return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
}

// The inner transform runs first, so its translation passes through this one's linear part before
// tx is added: scale 2 over an inner shift of 5 gives tx 10, and x = 1 lands on 12.
AffineTransform AffineTransform::concat(const AffineTransform& in) const {
  AffineTransform r;
  r.a = a * in.a + c * in.b;
  r.b = b * in.a + d * in.b;
  r.c = a * in.c + c * in.d;
  r.d = b * in.c + d * in.d;
  r.tx = a * in.tx + c * in.ty + tx;
  r.ty = b * in.tx + d * in.ty + ty;
  return r;
}

AffineTransform AffineTransform::invert() const {
  float det = a * d - b * c;
  // A transform that flattens the plane, such as scale 0 on one axis, has no inverse; returning
  // identity avoids dividing by zero.
  if (det == 0) return identity();
  float inv = 1.0f / det;
  AffineTransform r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = (c * ty - d * tx) * inv;
  r.ty = (b * tx - a * ty) * inv;
  return r;
}

Rect AffineTransform::apply(const Rect& r) const {
  // Any corner can become the extreme after a rotation, so all four are needed: a quarter turn (a
  // 0, b 1, c -1, d 0) takes 0,0,2,1 to -1,0,1,2.
  Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (auto& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
  Mat4 r;
  r.m[0] = t.a;
  r.m[1] = t.b;
  r.m[4] = t.c;
  r.m[5] = t.d;
  // Column 3 starts at index 12; entries not set here keep the identity defaults, so z passes
  // through.
  r.m[12] = t.tx;
  r.m[13] = t.ty;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[col * 4 + k];
      r.m[col * 4 + row] = s;
    }
  return r;
}

PointArray* PointArray::create(size_t capacity) {
  PointArray* a = createAutoreleased<PointArray>();
  a->m_points.reserve(capacity);
  return a;
}

void PointArray::insertControlPoint(const Point& p, size_t index) {
  // An index past the end appends: 9 in a list of 3 becomes 3.
  index = std::min(index, m_points.size());
  m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(index), p);
}

void PointArray::replaceControlPoint(const Point& p, size_t index) {
  if (index < m_points.size()) m_points[index] = p;
}

void PointArray::removeControlPointAtIndex(size_t index) {
  if (index < m_points.size()) m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
}

Point PointArray::getControlPointAtIndex(long index) const {
  // Must come first: with no points, last would be -1 and the cast below would index far outside
  // the vector.
  if (m_points.empty()) return Point();
  long last = static_cast<long>(m_points.size()) - 1;
  index = std::min(std::max(index, 0L), last);
  return m_points[static_cast<size_t>(index)];
}

PointArray* PointArray::copy() const {
  PointArray* a = create(m_points.size());
  a->m_points = m_points;
  return a;
}

PointArray* PointArray::reverse() const {
  PointArray* a = copy();
  std::reverse(a->m_points.begin(), a->m_points.end());
  return a;
}

}  // namespace engine
