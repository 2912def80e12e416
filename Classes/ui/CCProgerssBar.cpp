/*
 * Cuts three rectangles out of one image and lays them side by side to show a fraction of the
 * bar's width. Initialisation makes the pieces with nothing visible; after that updatePercent is
 * the one place that sizes and moves them. runChg turns an animation into a counted run of
 * stepChange calls, each of which works out a fraction and hands it to updatePercent. The pieces
 * must exist before updatePercent runs, since it uses them unchecked.
 */
#include "CCProgerssBar.h"

#include <algorithm>

#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

using engine::Point;
using engine::Rect;
using engine::Size;
using engine::Sprite;

namespace {

// A zero-size texture rectangle leaves a piece with no area, which hides it without touching its
// visibility.
const Rect kNothing(0, 0, 0, 0);

// A piece of the bar: anchored and placed at the origin, over the background.
Sprite* piece(engine::Texture2D* texture, const Rect& rect, int tag) {
  Sprite* s = Sprite::createWithTexture(texture, rect);
  s->setAnchorPoint(engine::PointZero);
  s->setPosition(engine::PointZero);
  s->setTag(tag);
  return s;
}

}  // namespace

CCProgerssBar* CCProgerssBar::create(const char* image, float capWidth, const char* background) {
  return create(image, capWidth, 0, background);
}

CCProgerssBar* CCProgerssBar::create(const char* image, float capWidth, float barWidth, const char* background) {
  return engine::createAutoreleasedWith<CCProgerssBar>(
      [&](CCProgerssBar* b) { return b->initWithImage(image, capWidth, barWidth, background); });
}

bool CCProgerssBar::initWithImage(const char* image, float capWidth, float barWidth, const char* background) {
  if (!image) return false;
  engine::Texture2D* texture = engine::TextureCache::sharedTextureCache()->addImage(image);
  if (!texture) return false;
  m_imageSize = texture->getContentSize();
  m_capWidth = capWidth;
  // Exactly 0 selects the image's own width, so a 64-point image gives a 64-point bar.
  m_barWidth = barWidth == 0 ? m_imageSize.width : barWidth;
  setContentSize(Size(m_barWidth, m_imageSize.height));

  m_left = piece(texture, kNothing, 0);
  m_middle = piece(texture, Rect(m_imageSize.width / 2, 0, 1, m_imageSize.height), 1);
  // The middle's rectangle is not empty, so scale 0 is what hides it until the first update.
  m_middle->setScaleX(0);
  m_right = piece(texture, kNothing, 2);
  addChild(m_left, 1);
  addChild(m_middle, 1);
  addChild(m_right, 1);

  if (background) {
    m_background = engine::Scale9Sprite::create(background);
    if (m_background) {
      const Size bg = m_background->getOriginalSize();
      // Only a 2-point strip at the centre stretches: a 40-point background gets its strip at x =
      // 19.
      m_background->setCapInsets(Rect(bg.width / 2 - 1, 0, 2, bg.height));
      m_background->setPreferredSize(Size(m_barWidth, bg.height));
      m_background->setAnchorPoint(engine::PointZero);
      m_background->setPosition(engine::PointZero);
      addChild(m_background, -2);
    }
  }
  return true;
}

void CCProgerssBar::updatePercent(float fraction) {
  const float f = std::max(0.0f, std::min(1.0f, fraction));
  // m_fraction starts at -1, outside the clamped range, so the first call gets past this test even
  // for 0.
  if (f == m_fraction) return;
  m_fraction = f;
  const float h = m_imageSize.height;
  const float half = m_barWidth * f / 2;
  if (half < m_capWidth) {
    // Shorter than two caps: each cap shows its outer half-fill; a sliver
    // is widened to 3 points so that it stays visible.
    float e = half;
    if (e > 0.01f && e < 3) e = 3;
    m_left->setTextureRect(Rect(0, 0, e, h));
    // The middle keeps its old position and scale here; the empty rectangle hides it, and the next
    // longer fill sets all three again.
    m_middle->setTextureRect(kNothing);
    m_right->setTextureRect(Rect(m_imageSize.width - half, 0, half, h));
    m_right->setPosition(Point(half, 0));
    return;
  }
  // The share of the bar between the caps. For a 200-point bar with 10-point caps at 0.5 it is 0.5
  // - 0.1 = 0.4, so the middle spans 80 points and the right cap starts at 90.
  const float g = f - 2 * m_capWidth / m_barWidth;
  m_left->setTextureRect(Rect(0, 0, m_capWidth, h));
  m_middle->setTextureRect(Rect(m_imageSize.width / 2, 0, 1, h));
  m_middle->setPosition(Point(m_capWidth, 0));
  // The source column is one point wide, so the scale equals the width in points.
  m_middle->setScaleX(g * m_barWidth);
  m_right->setTextureRect(Rect(m_imageSize.width - m_capWidth, 0, m_capWidth, h));
  m_right->setPosition(Point(m_capWidth + g * m_barWidth, 0));
}

void CCProgerssBar::runChg(float from, float to, float duration) {
  // Comes before the early return below, so that an immediate change also cancels a running one.
  unschedule(schedule_selector(CCProgerssBar::stepChange));
  // Truncates: 0.02 s gives 0.6 and so no step, while 1 s gives 30.
  const int steps = static_cast<int>(duration * kStepsPerSecond);
  if (steps <= 0) {
    // Too short for one step (or no time at all): the end at once.
    m_stepCount = 0;
    updatePercent(to);
    return;
  }
  // Nothing is drawn for the start value: the bar keeps its present fill until the first step.
  m_changeFrom = from;
  m_changeTo = to;
  m_changeDuration = duration;
  m_stepCount = steps;
  m_stepsDone = 0;
  // Spreads the whole steps over the full duration: 1.05 s makes 31 steps of about 0.034 s.
  const float interval = duration / static_cast<float>(steps);
  // The repeat count leaves out the first firing, hence steps - 1.
  schedule(schedule_selector(CCProgerssBar::stepChange), interval, static_cast<unsigned int>(steps - 1), interval);
}

// Progress follows the number of calls, not the elapsed time passed in.
void CCProgerssBar::stepChange(float) {
  ++m_stepsDone;
  // The last step lands on the end itself, free of rounding.
  const float f = m_stepsDone >= m_stepCount
                      ? m_changeTo
                      : m_changeFrom + (m_changeTo - m_changeFrom) / static_cast<float>(m_stepCount) * m_stepsDone;
  updatePercent(f);
  if (m_stepsDone >= m_stepCount) unschedule(schedule_selector(CCProgerssBar::stepChange));
}

void CCProgerssBar::setOpacity(int opacity) {
  NodeRGBA::setOpacity(opacity);
  for (Sprite* s : {m_left, m_middle, m_right})
    if (s) s->setOpacity(opacity);
}
