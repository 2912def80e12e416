/*
 * Redirects drawing by changing the shared draw log: begin() pushes a target and swaps in a
 * viewport of the texture's size, and end() undoes both. Nodes visited in between need not know
 * about it. The clear colour takes a separate path: clear() stores it as bytes, newImage() fills a
 * picture with it and saveToFile() writes that picture, so what was drawn never reaches the file.
 * The sprite is held twice, by m_sprite and as a child.
 */
#include "render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "image/Image.h"
#include "render/DrawLog.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 2 gives 255. A NaN
// ends as 0, because std::max keeps its first argument when the comparison fails.
uint8_t channel(float v) { return static_cast<uint8_t>(std::min(1.f, std::max(0.f, v)) * 255.f + 0.5f); }

// A relative name that stays below its root.
bool safeRelativeName(const std::string& name) {
  // Checks part by part, so "a/../../b.png" fails at its second part while a name such as
  // "a..b.png" passes. An empty last part ("dir/") names no file and fails too.
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == ".." || (part.empty() && slash == std::string::npos)) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}
}  // namespace

RenderTexture* RenderTexture::create(int w, int h) { return create(w, h, kTexture2DPixelFormat_RGBA8888, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2DPixelFormat format) { return create(w, h, format, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2DPixelFormat format, unsigned int depthStencilFormat) {
  return createAutoreleasedWith<RenderTexture>(
      [&](RenderTexture* rt) { return rt->initWithWidthAndHeight(w, h, format, depthStencilFormat); });
}

RenderTexture::~RenderTexture() {
  // A texture destroyed between begin() and end() still gives back the target and viewport, or
  // later draws would be logged under its id.
  if (m_drawing) {
    DrawLog::shared()->popTarget();
    DrawLog::shared()->setViewport(m_savedViewport);
  }
  safeRelease(m_sprite);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2DPixelFormat format, unsigned int depthStencil) {
  if (w < 1 || h < 1) return false;
  m_width = w;
  m_height = h;
  m_format = format;
  m_depthStencil = depthStencil;
  // The size fields must be set before setSprite() below, which centres by them: 30 x 20 puts the
  // sprite at (15, 10).
  auto* texture = new Texture2D(w, h, "");
  Sprite* sprite = Sprite::createWithTexture(texture);
  texture->release();
  if (!sprite) return false;
  sprite->setFlipY(true);
  sprite->setBlendFunc(BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha});
  setContentSize(Size(static_cast<float>(w), static_cast<float>(h)));
  setSprite(sprite);
  return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
  if (sprite == m_sprite) return;
  // The old sprite leaves the tree before its reference is dropped, so it is still alive while it
  // is being removed.
  if (m_sprite) {
    m_sprite->removeFromParentAndCleanup(true);
    m_sprite->release();
  }
  m_sprite = sprite;
  if (m_sprite) {
    m_sprite->retain();
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    m_sprite->setPosition(Point(m_width / 2.f, m_height / 2.f));
    addChild(m_sprite);
  }
}

Texture2D* RenderTexture::getTexture() const { return m_sprite ? m_sprite->getTexture() : nullptr; }

void RenderTexture::begin() {
  // The early return also protects m_savedViewport: saving again would overwrite the outer
  // viewport with the texture's own. One end() closes any number of begin() calls.
  if (m_drawing) return;  // nested begin on the same texture: one target entry
  m_drawing = true;
  ++m_beginCount;
  DrawLog* log = DrawLog::shared();
  log->pushTarget(targetId());
  m_savedViewport = log->viewport();
  log->setViewport(Rect(0, 0, static_cast<float>(m_width), static_cast<float>(m_height)));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  clear(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float) { beginWithClear(r, g, b, a); }
void RenderTexture::beginWithClear(float r, float g, float b, float a, float, int) { beginWithClear(r, g, b, a); }

void RenderTexture::end() {
  if (!m_drawing) return;
  m_drawing = false;
  DrawLog::shared()->popTarget();
  DrawLog::shared()->setViewport(m_savedViewport);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  m_clearColor = Color4B(channel(r), channel(g), channel(b), channel(a));
}

Image* RenderTexture::newImage() const {
  // Four bytes a pixel whatever m_format says; widening before multiplying keeps large sizes from
  // overflowing int.
  std::vector<uint8_t> px(size_t(m_width) * size_t(m_height) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = m_clearColor.r;
    px[i + 1] = m_clearColor.g;
    px[i + 2] = m_clearColor.b;
    px[i + 3] = m_clearColor.a;
  }
  auto* image = new Image;
  image->initWithRawData(std::move(px), m_width, m_height);
  return image;
}

bool RenderTexture::saveToFile(const char* fileName, ImageFormat format) {
  if (!fileName || !safeRelativeName(fileName)) {
    logMessage("render texture: refusing to save to \"%s\" (not a name below the writable path)",
               fileName ? fileName : "");
    return false;
  }
  if (format != kImageFormatPNG) {
    logMessage("render texture: only PNG files can be written (%s)", fileName);
    return false;
  }
  // Reached only after the name and format checks. m_lastSaved changes on success alone, so a
  // failed save leaves the earlier path.
  std::string path = FileUtils::sharedFileUtils()->getWritablePath() + fileName;
  Image* image = newImage();
  bool ok = image->saveToFile(path);
  delete image;
  if (!ok) {
    logMessage("render texture: cannot write %s", path.c_str());
    return false;
  }
  m_lastSaved = path;
  return true;
}

}  // namespace engine
