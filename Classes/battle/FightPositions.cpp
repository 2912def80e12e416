/*
 * Turns configured measures, given for a screen 768 high, into points and z-orders on the real
 * window. pointOf works out a left-side point, scales it by the window height and mirrors odd
 * positions to the right; minionZorderOf calls it for the three row heights. Nothing is kept
 * between calls, so a changed configuration shows at once.
 */
#include "FightPositions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "ConfigTexts.h"
#include "GameTables.h"

namespace fightpos {

namespace {

constexpr float kPi = 3.14159265358979f;

float configNumber(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

// "x;y": exactly two numbers, else (0, 0), as every configured point reads.
engine::Point configPoint(int id) { return parsePosition(GameTables::current().configText(id).c_str()); }

// 1 / tan; a column angle of 0 would stand the rows infinitely apart, so it
// puts them above one another instead.
float cotangent(float radians) {
  const float t = std::tan(radians);
  return t == 0 ? 0.f : 1.f / t;
}

// The height is tested first, so an empty window divides nothing. 960 x 640 is exactly 1.5 and
// stays false; 1136 x 640 gives 1.775 and is true.
bool widened(const engine::Size& window) {
  return window.height > 0 && window.width / window.height > 1.5f && window.width > 960;
}

}  // namespace

engine::Point pointOf(int position, const engine::Size& window) {
  const float w = window.width, h = window.height;
  const float s = h / 768.f;
  const bool wide = widened(window);
  const float c = wide ? (w - 960) * 0.08f : 0.f;
  const float back = configNumber(1011) * kPi / 180.f;
  const float front = back + 5.f * kPi / 180.f;
  const engine::Point o = configPoint(1012);
  const float f = configNumber(1013);
  const float r = configNumber(1014);
  float x = 0, y = 0;
  switch (position) {
    case 0:
    case 1:
      x = o.x + 2 * r * cotangent(front) + f + c;
      y = o.y + 2 * r;
      break;
    case 2:
    case 3:
      x = o.x + r * cotangent(front) + f + c;
      y = o.y + r;
      break;
    case 4:
    case 5:
      x = o.x + f + c;
      y = o.y;
      break;
    case 6:
    case 7:
      x = o.x + 2 * r * cotangent(back);
      y = o.y + 2 * r;
      break;
    case 8:
    case 9:
      x = o.x + r * cotangent(back);
      y = o.y + r;
      break;
    case 10:
    case 11:
      x = o.x;
      y = o.y;
      break;
    default: break;
  }
  x *= s;
  y *= s;
  // Added after the scaling, so it is in window points, unlike c, which is scaled with x: at 1136
  // x 640, c is 14.08 and moves the front line by 11.73.
  const float push = wide ? (w - 960) * configNumber(1015) : 0.f;
  // Compared with 0, not 1, because -1 % 2 is -1 in C++.
  if (position % 2 != 0)
    x = w - x - push;
  else
    x += push;
  return engine::Point(x, y);
}

engine::Point centerPoint(const engine::Size& window) {
  const float s = window.height / 768.f;
  return engine::Point(window.width / 2, (configPoint(1012).y + configNumber(1014)) * s);
}

// At height 640 one step d is 12.5, so 40 points below the top row gives 2003.2, cut to 2003.
int minionZorderOf(float y, const engine::Size& window) {
  const float d = window.height * 150 / 768 / 10;
  if (d <= 0) return 2000;  // no window yet: no rows to stand between
  const float y0 = pointOf(0, window).y, y2 = pointOf(2, window).y, y4 = pointOf(4, window).y;
  float z;
  if (y > y0)
    z = 2000 - (y - y0) / d;
  else if (y2 < y && y < y0)
    z = 2000 + (y0 - y) / d;
  else if (y4 < y && y < y2)
    z = 2010 + (y2 - y) / d;
  else
    z = 2020 + (y4 - y) / d;
  // Far off the screen the value would leave the int range.
  if (!(z > -1e9f)) z = -1e9f;
  if (z > 1e9f) z = 1e9f;
  return static_cast<int>(z);
}

}  // namespace fightpos
