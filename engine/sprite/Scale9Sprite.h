// Nine-slice sprites: an image cut by cap insets into corners (kept at their
// size), edges (stretched along one axis) and a centre (stretched both
// ways), shown at a preferred size. Cap insets are a rectangle in the
// image's rectangle (its centre part); a zero rectangle means the middle
// third each way. Game thread only.
#pragma once

#include <array>
#include <string>

#include "node/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public NodeRGBA {
public:
  static Scale9Sprite* create();
  static Scale9Sprite* create(const char* file);
  static Scale9Sprite* create(const char* file, const Rect& rect);
  static Scale9Sprite* create(const char* file, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* create(const Rect& capInsets, const char* file);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
  // Null when the cache has no such frame.
  static Scale9Sprite* createWithSpriteFrameName(const char* name);
  static Scale9Sprite* createWithSpriteFrameName(const char* name, const Rect& capInsets);
  ~Scale9Sprite() override;

  bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

  // The preferred size is the content size; both set each other.
  void setPreferredSize(const Size& s);
  const Size& getPreferredSize() const { return m_contentSize; }
  void setContentSize(const Size& s) override;
  void setCapInsets(const Rect& r) { m_capInsets = r; }
  const Rect& getCapInsets() const { return m_capInsets; }
  // The cap insets in effect (the middle third for a zero rectangle).
  Rect effectiveCapInsets() const;
  const Size& getOriginalSize() const { return m_rect.size; }
  void setInsetLeft(float v);
  void setInsetTop(float v);
  void setInsetRight(float v);
  void setInsetBottom(float v);
  float getInsetLeft() const;
  float getInsetTop() const;
  float getInsetRight() const;
  float getInsetBottom() const;
  Texture2D* getTexture() const { return m_texture; }
  bool updateWithBatchNode(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);

  // The nine parts in node space, bottom row first, left to right. When the
  // preferred size is smaller than the corners, the corners shrink
  // proportionally and the middle parts have zero size.
  std::array<Rect, 9> sliceRects() const;

  void draw() override;
  ENGINE_RGBA_PROTOCOL_IMPL

private:
  Texture2D* m_texture = nullptr;  // retained
  Rect m_rect;
  Rect m_capInsets;
};

}  // namespace engine
