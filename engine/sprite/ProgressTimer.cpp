/*
 * Shows a sprite in part by a percentage, holding one reference to that sprite. Percentage and
 * midpoint are clamped when stored, so barRect can use them unchecked. Drawing adds a draw-log
 * entry carrying the whole-number percentage, and adds none without a sprite or at 0 percent.
 */
#include "sprite/ProgressTimer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "render/DrawLog.h"
#include "sprite/Sprite.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  if (!sprite) return nullptr;
  auto* p = new ProgressTimer;
  p->initWithSprite(sprite);
  p->autorelease();
  return p;
}

ProgressTimer::~ProgressTimer() { safeRelease(m_sprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

// Size and shader program are taken over once, here; a null sprite leaves the last ones in place.
void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite == m_sprite) return;
  if (sprite) sprite->retain();
  safeRelease(m_sprite);
  m_sprite = sprite;
  if (m_sprite) {
    setContentSize(m_sprite->getContentSize());
    setShaderProgram(m_sprite->getShaderProgram());
  }
}

void ProgressTimer::setPercentage(float percent) { m_percentage = std::min(100.f, std::max(0.f, percent)); }

void ProgressTimer::setMidpoint(const Point& p) {
  m_midpoint = Point(std::min(1.f, std::max(0.f, p.x)), std::min(1.f, std::max(0.f, p.y)));
}

// A width of 200 at 25 percent, with rate 1 and midpoint 0.5, gives w = 50 and x = 150 * 0.5 = 75.
Rect ProgressTimer::barRect() const {
  float a = m_percentage / 100;
  float w = m_contentSize.width * ((1 - m_barChangeRate.x) + a * m_barChangeRate.x);
  float h = m_contentSize.height * ((1 - m_barChangeRate.y) + a * m_barChangeRate.y);
  return Rect((m_contentSize.width - w) * m_midpoint.x, (m_contentSize.height - h) * m_midpoint.y, w, h);
}

void ProgressTimer::draw() {
  if (!m_sprite || m_percentage <= 0) return;
  char percent[4];  // 1..100
  // to_chars writes no terminator, so the view's length comes from ptr; 99.9 is cut to 99.
  const auto printed = std::to_chars(percent, percent + sizeof percent, static_cast<int>(m_percentage));
  DrawLog* log = DrawLog::shared();
  log->beginDraw(this, "ProgressTimer", shaderText(),
                 std::string_view(percent, static_cast<size_t>(printed.ptr - percent)));
  log->endDraw();
}

}  // namespace engine
