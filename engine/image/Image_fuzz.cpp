// Fuzzes the picture reader as a package or update file reaches it: the
// bytes are read from memory, then written as a file below a scratch root
// and loaded through the texture cache, drawn as a plain sprite and as a
// nine-slice sprite (the size sets their rectangles), and reloaded. A size
// the reader accepts is positive and within int; a file it refuses gives the
// placeholder texture. Nothing may crash, overflow or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "director/Director.h"
#include "image/Image.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"

namespace {

struct Host {
  Host() {
    engine::setLogHook([](const std::string&) {});
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    path = driver.writablePath() + "picture.png";
  }
  engine::TestDriver driver;
  engine::Scene* scene = nullptr;
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host* host = new Host;

  engine::Image image;
  if (image.initWithImageData(data, size)) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) std::abort();
    if (image.getFormat() != engine::Image::kFmtPng && image.getFormat() != engine::Image::kFmtJpg) std::abort();
  }

  {
    std::ofstream out(host->path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::TextureCache* cache = engine::TextureCache::sharedTextureCache();
  engine::Texture2D* texture = cache->addImage(host->path.c_str());
  if (!texture) std::abort();
  if (texture->isPlaceholder() != !image.initWithImageData(data, size)) std::abort();
  if (!texture->isPlaceholder() &&
      (texture->getPixelsWide() != image.getWidth() || texture->getPixelsHigh() != image.getHeight()))
    std::abort();

  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  if (sprite) host->scene->addChild(sprite);
  const engine::Size whole = texture->getContentSize();
  const engine::Rect insets(whole.width / 3, whole.height / 3, whole.width / 3, whole.height / 3);
  engine::Scale9Sprite* slices = engine::Scale9Sprite::create(host->path.c_str(), texture->getWholeRect(), insets);
  if (slices) {
    slices->setContentSize(engine::Size(whole.width * 2, whole.height / 2));
    host->scene->addChild(slices);
  }
  host->driver.frame();
  texture->reload();
  host->driver.frame();

  host->scene->removeAllChildren();
  host->driver.frame();
  cache->removeAllTextures();
  return 0;
}
