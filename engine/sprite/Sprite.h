// Sprites: a textured rectangle node. A sprite shows a rectangle of a
// texture (the whole texture by default) or a sprite frame, flipped, tinted
// and blended, drawn with a shader program ("ShaderPositionTextureColor"
// unless set). Drawing opens a draw-log entry, binds the program, sets its
// built-in uniforms and then calls the sprite's draw callback, so that a
// caller can set uniforms of its own. Game thread only.
//
// An image file that cannot be read gives the texture cache's placeholder
// (see Texture2D.h), so creation from a file fails only for an empty name.
#pragma once

#include <functional>
#include <string>

#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "node/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// Blend factors, with the values of the usual graphics API.
constexpr unsigned int kBlendZero = 0;
constexpr unsigned int kBlendOne = 1;
constexpr unsigned int kBlendSrcAlpha = 0x0302;
constexpr unsigned int kBlendOneMinusSrcAlpha = 0x0303;
constexpr unsigned int kBlendDstColor = 0x0306;

struct BlendFunc {
  unsigned int src = kBlendOne;
  unsigned int dst = kBlendOneMinusSrcAlpha;
  bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

class Sprite : public NodeRGBA, public FrameDisplay, public Flippable {
public:
  static Sprite* create();
  static Sprite* create(const char* file);
  static Sprite* create(const char* file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // Null when the cache has no frame of that name.
  static Sprite* createWithSpriteFrameName(const char* name);
  // Makes MenuItemImage build its images as sprites of the files.
  static void installMenuImageFactory();

  Sprite();
  ~Sprite() override;
  bool init() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  bool initWithFile(const char* file);
  bool initWithFile(const char* file, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // Retained. Keeps the rectangle unless it was empty (then the whole texture).
  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture; }
  void setTextureRect(const Rect& rect);
  // The content size becomes the untrimmed size.
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }

  void setDisplayFrame(SpriteFrame* frame);
  void setDisplayFrame(Object* frame) override;
  Object* getDisplayFrame() const override;
  // The frame the sprite shows now, as on the platform engine: a sprite made
  // from a file or a texture has one too, made of its texture, rectangle and
  // size (autoreleased); null only without a texture. A frame set on the
  // sprite and still shown is that frame.
  SpriteFrame* displayFrame() const;
  // True when `frame` shows what the sprite shows: its texture, rectangle
  // and offset.
  bool isFrameDisplayed(SpriteFrame* frame) const;
  void setDisplayFrameWithAnimationName(const char* name, unsigned int index);

  void setFlipX(bool f) override { m_flipX = f; }
  void setFlipY(bool f) override { m_flipY = f; }
  bool isFlipX() const override { return m_flipX; }
  bool isFlipY() const override { return m_flipY; }
  void setBlendFunc(const BlendFunc& b) { m_blend = b; }
  const BlendFunc& getBlendFunc() const { return m_blend; }
  const Point& getOffsetPosition() const { return m_offsetPosition; }

  // Called by draw() after the program is bound and its built-in uniforms
  // are set; empty removes it.
  void setDrawCallback(std::function<void(Sprite*)> cb) { m_drawCallback = std::move(cb); }
  bool hasDrawCallback() const { return static_cast<bool>(m_drawCallback); }

  void draw() override;
  // Class name in the draw log.
  virtual DrawText drawType() const { return classNameText<Sprite>("Sprite"); }
  // Detail in the draw log; refers to the sprite's own state.
  virtual DrawText drawDetail() const;

  ENGINE_RGBA_PROTOCOL_IMPL

protected:
  Texture2D* m_texture = nullptr;  // retained
  SpriteFrame* m_frame = nullptr;  // retained
  Rect m_rect;
  bool m_rectRotated = false;
  bool m_flipX = false, m_flipY = false;
  Point m_offsetPosition;
  BlendFunc m_blend;
  std::function<void(Sprite*)> m_drawCallback;
};

}  // namespace engine
