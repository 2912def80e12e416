/*
 * Builds nine-slice sprites from a file, a sprite frame or a frame name, and works out where the
 * nine parts lie. The create functions lead to initWithTexture, which sets anchor and program and
 * leaves texture, rectangle and insets to updateWithBatchNode. Insets are measured in the image's
 * rectangle, while sliceRects lays the parts out in the content size, so resizing the node leaves
 * the insets as they are. The inset getters and setters go through effectiveCapInsets, so a zero
 * rectangle behaves as the middle third there too.
 */
#include "sprite/Scale9Sprite.h"

#include <algorithm>

#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
// From a cached image; a null rect takes the whole image.
Scale9Sprite* fromFile(const char* file, const Rect* rect, const Rect& capInsets) {
  // The whole-image rectangle can be read only once the texture is loaded, so a null rect is
  // resolved inside the callback; without a texture the initialisation fails.
  return createAutoreleasedWith<Scale9Sprite>([&](Scale9Sprite* s) {
    Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
    return t && s->initWithTexture(t, rect ? *rect : t->getWholeRect(), capInsets);
  });
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
  // A sprite without texture and of zero size is valid here; updateWithBatchNode can give it an
  // image later.
  return createAutoreleasedWith<Scale9Sprite>(
      [](Scale9Sprite* s) { return s->initWithTexture(nullptr, RectZero, RectZero); });
}
Scale9Sprite* Scale9Sprite::create(const char* file) { return fromFile(file, nullptr, RectZero); }
Scale9Sprite* Scale9Sprite::create(const char* file, const Rect& rect) { return create(file, rect, RectZero); }
Scale9Sprite* Scale9Sprite::create(const char* file, const Rect& rect, const Rect& capInsets) {
  return fromFile(file, &rect, capInsets);
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const char* file) {
  return fromFile(file, nullptr, capInsets);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, RectZero); }
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  return createAutoreleasedWith<Scale9Sprite>(
      [&](Scale9Sprite* s) { return frame && s->initWithTexture(frame->getTexture(), frame->getRect(), capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const char* name) {
  return createWithSpriteFrameName(name, RectZero);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const char* name, const Rect& capInsets) {
  SpriteFrame* f = SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  return f ? createWithSpriteFrame(f, capInsets) : nullptr;
}

Scale9Sprite::~Scale9Sprite() { safeRelease(m_texture); }

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureColor));
  return updateWithBatchNode(texture, rect, false, capInsets);
}

// Also resets the content size to the image rectangle's size, so a preferred size has to be set
// after this call.
bool Scale9Sprite::updateWithBatchNode(Texture2D* texture, const Rect& rect, bool, const Rect& capInsets) {
  // Retaining first keeps the texture alive when the same one is passed again and this sprite
  // holds its last reference.
  if (texture) texture->retain();
  safeRelease(m_texture);
  m_texture = texture;
  m_rect = rect;
  m_capInsets = capInsets;
  setContentSize(rect.size);
  return true;
}

void Scale9Sprite::setPreferredSize(const Size& s) { setContentSize(s); }
void Scale9Sprite::setContentSize(const Size& s) { Node::setContentSize(s); }

// A 30 x 60 image with zero insets gives Rect(10, 20, 10, 20), so each of the four borders is a
// third of its side.
Rect Scale9Sprite::effectiveCapInsets() const {
  if (m_capInsets.equals(RectZero)) {
    float w = m_rect.size.width / 3, h = m_rect.size.height / 3;
    return Rect(w, h, w, h);
  }
  return m_capInsets;
}

float Scale9Sprite::getInsetLeft() const { return effectiveCapInsets().origin.x; }
float Scale9Sprite::getInsetBottom() const { return effectiveCapInsets().origin.y; }
// Right and top are what remains beyond the centre part: in an image 30 wide, a centre from 10 to
// 20 leaves a right inset of 10.
float Scale9Sprite::getInsetRight() const { return m_rect.size.width - effectiveCapInsets().getMaxX(); }
float Scale9Sprite::getInsetTop() const { return m_rect.size.height - effectiveCapInsets().getMaxY(); }

// Moves one edge of the centre and keeps the opposite edge, so the width changes too. With the
// default thirds of a 30-wide image, setInsetLeft(4) stores x = 4 and width 20 - 4 = 16, and the
// right inset stays 10. The stored rectangle is then no longer zero, which fixes the other borders
// at their current values.
void Scale9Sprite::setInsetLeft(float v) {
  Rect c = effectiveCapInsets();
  m_capInsets = Rect(v, c.origin.y, c.getMaxX() - v, c.size.height);
}
void Scale9Sprite::setInsetBottom(float v) {
  Rect c = effectiveCapInsets();
  m_capInsets = Rect(c.origin.x, v, c.size.width, c.getMaxY() - v);
}
// Keeps the left edge and derives the width: 30 wide, left 10 and v = 5 give 30 - 5 - 10 = 15.
void Scale9Sprite::setInsetRight(float v) {
  Rect c = effectiveCapInsets();
  m_capInsets = Rect(c.origin.x, c.origin.y, m_rect.size.width - v - c.origin.x, c.size.height);
}
void Scale9Sprite::setInsetTop(float v) {
  Rect c = effectiveCapInsets();
  m_capInsets = Rect(c.origin.x, c.origin.y, c.size.width, m_rect.size.height - v - c.origin.y);
}

std::array<Rect, 9> Scale9Sprite::sliceRects() const {
  float left = getInsetLeft(), right = getInsetRight(), bottom = getInsetBottom(), top = getInsetTop();
  float W = m_contentSize.width, H = m_contentSize.height;
  // Shrinks two opposite borders by one factor when they don't fit: 20 and 10 in a total of 15
  // become 10 and 5. The test for a sum of zero or less keeps the division from running on zero.
  auto fit = [](float a, float b, float total) {
    float sum = a + b;
    if (sum <= total || sum <= 0) return std::make_pair(a, b);
    float k = total / sum;
    return std::make_pair(a * k, b * k);
  };
  auto xs = fit(left, right, W);
  auto ys = fit(bottom, top, H);
  // The far column and row are placed back from the content's far edge, so they end exactly there.
  float cx[3] = {0, xs.first, W - xs.second};
  // After shrinking, rounding could leave the middle slightly below zero, hence the lower bound.
  float cw[3] = {xs.first, std::max(0.f, W - xs.first - xs.second), xs.second};
  float cy[3] = {0, ys.first, H - ys.second};
  float ch[3] = {ys.first, std::max(0.f, H - ys.first - ys.second), ys.second};
  std::array<Rect, 9> out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[size_t(row * 3 + col)] = Rect(cx[col], cy[row], cw[col], ch[row]);
  return out;
}

void Scale9Sprite::draw() {
  DrawLog* log = DrawLog::shared();
  log->beginDraw(this, classNameText<Scale9Sprite>("Scale9Sprite"), shaderText(),
                 m_texture ? m_texture->fileText() : DrawText());
  log->endDraw();
}

}  // namespace engine
