/*
 * Holds what a sprite shows: texture, rectangle, rotation, offset and content size, set from a
 * file, a texture or a sprite frame. The create functions run one of the init functions, and these
 * meet in initWithTexture, which sets anchor, program, texture and rectangle. A frame then goes
 * through setDisplayFrame, which adds the trim offset and the untrimmed size. The sprite holds its
 * own references to the texture and to the last frame set, and that frame may no longer match what
 * is shown.
 */
#include "sprite/Sprite.h"

#include "menu/MenuItem.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture2D.h"

namespace engine {

Sprite* Sprite::create() {
  return createAutoreleasedWith<Sprite>([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const char* file) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const char* file, const Rect& rect) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return createAutoreleasedWith<Sprite>(
      [&](Sprite* s) { return texture && s->initWithTexture(texture, texture->getWholeRect()); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return texture && s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const char* name) {
  SpriteFrame* f = SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  return f ? createWithSpriteFrame(f) : nullptr;
}

void Sprite::installMenuImageFactory() {
  MenuItemImage::setImageFactory([](const std::string& file) -> Node* { return Sprite::create(file.c_str()); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
  safeRelease(m_texture);
  safeRelease(m_frame);
}

// Leaves an empty rectangle, so the first setTexture call with a texture takes that texture's
// whole area.
bool Sprite::init() { return initWithTexture(nullptr, RectZero); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureColor));
  // The texture goes first because setTexture fills in an empty rectangle; in the other order an
  // empty rect passed by the caller would be replaced by the whole texture.
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithFile(const char* file) {
  Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
  if (!t) return false;
  return initWithTexture(t, t->getWholeRect());
}

bool Sprite::initWithFile(const char* file, const Rect& rect) {
  Texture2D* t = TextureCache::sharedTextureCache()->addImage(file);
  return t && initWithTexture(t, rect);
}

// The first call sizes the sprite to the trimmed rectangle; setDisplayFrame then corrects this. A
// 40 x 30 rectangle cut from a 64 x 64 original ends with a content size of 64 x 64.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
  setDisplayFrame(frame);
  return true;
}

// The stored frame is left alone; displayFrame compares textures, so it stops returning a frame
// that no longer fits.
void Sprite::setTexture(Texture2D* texture) {
  if (texture == m_texture) return;
  if (texture) texture->retain();
  safeRelease(m_texture);
  m_texture = texture;
  // The default applies only when both sides are zero.
  if (m_texture && m_rect.size.width == 0 && m_rect.size.height == 0) setTextureRect(m_texture->getWholeRect());
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  m_rect = rect;
  m_rectRotated = rotated;
  setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) return;
  // Retained before the old frame is released, since both may be the same object.
  frame->retain();
  safeRelease(m_frame);
  m_frame = frame;
  Texture2D* t = frame->getTexture();
  // Swaps the texture directly, so an override of the virtual setTexture isn't called; the
  // rectangle is set from the frame below.
  if (t != m_texture) {
    if (t) t->retain();
    safeRelease(m_texture);
    m_texture = t;
  }
  m_offsetPosition = frame->getOffset();
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// An object of another type casts to null, which the other overload ignores.
void Sprite::setDisplayFrame(Object* frame) { setDisplayFrame(dynamic_cast<SpriteFrame*>(frame)); }

// Rotation is tested here because isFrameDisplayed doesn't compare it. Otherwise each call builds
// a new autoreleased frame, so a caller that keeps it has to retain it, and two calls don't return
// the same pointer.
SpriteFrame* Sprite::displayFrame() const {
  if (isFrameDisplayed(m_frame) && m_frame->isRotated() == m_rectRotated) return m_frame;
  if (!m_texture) return nullptr;
  return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_offsetPosition, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect &&
         frame->getOffset() == m_offsetPosition;
}

Object* Sprite::getDisplayFrame() const { return displayFrame(); }

void Sprite::setDisplayFrameWithAnimationName(const char*, unsigned int) {
  // Named animations are not cached by this engine; frames are set directly.
}

DrawText Sprite::drawDetail() const { return m_texture ? m_texture->fileText() : DrawText(); }

void Sprite::draw() {
  DrawLog* log = DrawLog::shared();
  log->beginDraw(this, drawType(), shaderText(), drawDetail());
  if (m_shaderProgram) m_shaderProgram->prepareDraw(m_modelView);
  // Runs after the program is prepared, and also when there is no program, so a callback has to
  // check for one itself.
  if (m_drawCallback) m_drawCallback(this);
  log->endDraw();
}

}  // namespace engine
