// Render textures: an off-screen target of width x height pixels with the
// sprite that shows it (a child, anchor (0.5, 0.5) at the centre, flipped
// vertically as textures drawn off screen are). Between begin() and end(),
// visiting nodes appends their draw-log entries with this texture's id as
// the target. Pixels exist only as the clear colour: saveToFile writes a PNG
// of the right size filled with it (transparent when never cleared).
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "node/Node.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

enum Texture2DPixelFormat {
  kTexture2DPixelFormat_RGBA8888 = 0,
  kTexture2DPixelFormat_RGB888 = 1,
  kTexture2DPixelFormat_RGB565 = 2,
  kTexture2DPixelFormat_A8 = 3,
  kTexture2DPixelFormat_RGBA4444 = 6,
};
enum ImageFormat { kImageFormatJPEG = 0, kImageFormatPNG = 1 };
constexpr unsigned int kDepth24Stencil8 = 0x88F0;

class RenderTexture : public Node {
public:
  // Null for a width or height below 1.
  static RenderTexture* create(int w, int h);
  static RenderTexture* create(int w, int h, Texture2DPixelFormat format);
  static RenderTexture* create(int w, int h, Texture2DPixelFormat format, unsigned int depthStencilFormat);
  ~RenderTexture() override;
  bool initWithWidthAndHeight(int w, int h, Texture2DPixelFormat format, unsigned int depthStencilFormat);

  Sprite* getSprite() const { return m_sprite; }
  void setSprite(Sprite* sprite);
  Texture2D* getTexture() const;
  Texture2DPixelFormat getPixelFormat() const { return m_format; }
  unsigned int getDepthStencilFormat() const { return m_depthStencil; }
  // The draw-log target id of this texture (its object id).
  int targetId() const { return static_cast<int>(getID()); }

  void begin();
  // Colour channels 0 to 1.
  void beginWithClear(float r, float g, float b, float a);
  void beginWithClear(float r, float g, float b, float a, float depth);
  void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
  void end();
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return m_drawing; }
  unsigned int getBeginCount() const { return m_beginCount; }
  const Color4B& getClearColor() const { return m_clearColor; }

  // A new image of the texture's pixels; the caller owns it.
  Image* newImage() const;
  // Writes below the writable path; `fileName` must be relative and must not
  // climb out of it (".."). Only PNG is written; false for JPEG or a write
  // error.
  bool saveToFile(const char* fileName, ImageFormat format = kImageFormatPNG);
  // The full path the last successful save wrote.
  const std::string& getLastSavedPath() const { return m_lastSaved; }

private:
  Sprite* m_sprite = nullptr;  // retained, and a child
  int m_width = 0, m_height = 0;
  Texture2DPixelFormat m_format = kTexture2DPixelFormat_RGBA8888;
  unsigned int m_depthStencil = 0;
  bool m_drawing = false;
  Rect m_savedViewport;  // the viewport begin() replaced, restored by end()
  unsigned int m_beginCount = 0;
  Color4B m_clearColor{0, 0, 0, 0};
  std::string m_lastSaved;
};

}  // namespace engine
