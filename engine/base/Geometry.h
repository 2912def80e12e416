// Value types of the engine: points, sizes, rectangles, colours, the 2D
// affine transform and a retained point array. Plain values, any thread.
// Units are points of the design resolution; angles are degrees.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Object.h"

namespace engine {

struct Size;

struct Point {
  float x = 0, y = 0;
  Point() = default;
  Point(float x_, float y_) : x(x_), y(y_) {}
  explicit Point(const Size& s);
  Point& operator=(const Size& s);
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  Point operator-() const { return {-x, -y}; }
  Point operator*(float a) const { return {x * a, y * a}; }
  Point operator/(float a) const { return {x / a, y / a}; }
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return !(*this == o); }
  void setPoint(float x_, float y_) {
    x = x_;
    y = y_;
  }
  bool equals(const Point& o) const { return *this == o; }
  // Both coordinates within `variance` of the other point's.
  bool fuzzyEquals(const Point& o, float variance) const;
  float getLength() const;
  float getLengthSq() const { return x * x + y * y; }
  float getDistanceSq(const Point& o) const { return (*this - o).getLengthSq(); }
  float getDistance(const Point& o) const { return (*this - o).getLength(); }
};

struct Size {
  float width = 0, height = 0;
  Size() = default;
  Size(float w, float h) : width(w), height(h) {}
  explicit Size(const Point& p) : width(p.x), height(p.y) {}
  Size& operator=(const Point& p) {
    width = p.x;
    height = p.y;
    return *this;
  }
  Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  Size operator*(float a) const { return {width * a, height * a}; }
  Size operator/(float a) const { return {width / a, height / a}; }
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
  void setSize(float w, float h) {
    width = w;
    height = h;
  }
  bool equals(const Size& o) const { return *this == o; }
};

struct Rect {
  Point origin;
  Size size;
  Rect() = default;
  Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  void setRect(float x, float y, float w, float h) {
    origin = Point(x, y);
    size = Size(w, h);
  }
  bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
  bool operator==(const Rect& o) const { return equals(o); }
  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const { return origin.x + size.width / 2; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const { return origin.y + size.height / 2; }
  // Edges included.
  bool containsPoint(const Point& p) const;
  bool intersectsRect(const Rect& o) const;
};

// A colour channel or opacity given as a wider integer (a script number, a
// layout attribute): clamped to 0..255, never wrapped (300 is 255, not 44).
constexpr uint8_t clampChannel(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

struct Color3B {
  uint8_t r = 0, g = 0, b = 0;
  Color3B() = default;
  // Channels are clamped (clampChannel).
  Color3B(int r_, int g_, int b_) : r(clampChannel(r_)), g(clampChannel(g_)), b(clampChannel(b_)) {}
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  Color4B() = default;
  // Channels are clamped (clampChannel).
  Color4B(int r_, int g_, int b_, int a_)
      : r(clampChannel(r_)), g(clampChannel(g_)), b(clampChannel(b_)), a(clampChannel(a_)) {}
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline Point ccp(float x, float y) { return Point(x, y); }
inline Color3B ccc3(int r, int g, int b) { return Color3B(r, g, b); }
inline Color4B ccc4(int r, int g, int b, int a) { return Color4B(r, g, b, a); }

extern const Point PointZero;
extern const Size SizeZero;
extern const Rect RectZero;
extern const Color3B white3B;
extern const Color3B black3B;

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static AffineTransform identity() { return {}; }
  // this applied after `inner`.
  AffineTransform concat(const AffineTransform& inner) const;
  AffineTransform invert() const;
  Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const;
  bool operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

// Column-major 4x4 matrix, the form a model-view matrix is read in.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 fromAffine(const AffineTransform& t);
  Mat4 operator*(const Mat4& o) const;
};

// A retained, growable list of points (control points of splines).
class PointArray : public Object {
public:
  static PointArray* create(size_t capacity = 0);
  bool init() { return true; }
  void addControlPoint(const Point& p) { m_points.push_back(p); }
  void insertControlPoint(const Point& p, size_t index);
  void replaceControlPoint(const Point& p, size_t index);
  void removeControlPointAtIndex(size_t index);
  // Clamped to the valid range; zero point when empty.
  Point getControlPointAtIndex(long index) const;
  size_t count() const { return m_points.size(); }
  PointArray* copy() const;
  PointArray* reverse() const;
  const std::vector<Point>& points() const { return m_points; }

private:
  std::vector<Point> m_points;
};

}  // namespace engine
