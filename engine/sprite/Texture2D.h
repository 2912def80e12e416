// Textures and the texture cache.
//
// A Texture2D is a reference-counted size (in pixels; points = pixels here)
// with the file it came from; no pixels are kept. A file that cannot be read
// as an image gives a placeholder texture of kPlaceholderSize with a log line,
// so screens keep their layout.
//
// The TextureCache keys textures by the full path the file utilities resolve.
// addImage runs on the game thread. addImageAsync may be called from any
// thread (the table thread preloads); its completion always runs on the game
// thread, inside a later frame's scheduler pass: a request seen by the
// cache's per-frame step is read there and completed at the next step. The
// cache schedules that step on the director's scheduler; call
// sharedTextureCache() once on the game thread after the director exists
// (and again after a director reset). The director's purge of cached data
// removes the sprite frames and textures nothing else holds.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Geometry.h"
#include "base/Object.h"
#include "render/DrawText.h"

namespace engine {

class Scheduler;

constexpr int kPlaceholderSize = 32;

class Texture2D : public Object {
public:
  static Texture2D* create(int pixelsWide, int pixelsHigh, const std::string& file = "");
  Texture2D(int pixelsWide, int pixelsHigh, std::string file, bool placeholder = false);

  int getPixelsWide() const { return m_w; }
  int getPixelsHigh() const { return m_h; }
  Size getContentSize() const { return Size(static_cast<float>(m_w), static_cast<float>(m_h)); }
  Size getContentSizeInPixels() const { return getContentSize(); }
  // The whole texture as a rectangle from the origin.
  Rect getWholeRect() const { return Rect(0, 0, getContentSize().width, getContentSize().height); }
  const std::string& getFile() const { return m_file; }
  // The file as the draw log is given it (it never changes).
  DrawText fileText() const { return DrawText(m_file, &m_fileSlot); }
  bool isPlaceholder() const { return m_placeholder; }
  // Linear filtering (anti-aliased) or nearest.
  void setAntiAliasTexParameters() { m_linear = true; }
  void setAliasTexParameters() { m_linear = false; }
  bool isAntiAlias() const { return m_linear; }
  bool hasPremultipliedAlpha() const { return true; }
  // Re-reads the size from the file (after it changed on disk).
  void reload();
  // The name the texture was asked for by (what reload() reads).
  void setSourceName(const std::string& name) { m_source = name; }
  void resize(int w, int h) {
    m_w = w;
    m_h = h;
  }

private:
  int m_w, m_h;
  std::string m_file;
  mutable DrawTextSlot m_fileSlot;  // the draw log's
  std::string m_source;
  bool m_placeholder;
  bool m_linear = true;
};

class TextureCache : public Object {
public:
  typedef std::function<void(Texture2D*)> AsyncCallback;

  static TextureCache* sharedTextureCache();
  static void purgeSharedTextureCache();

  TextureCache();
  ~TextureCache() override;

  // The cached texture or a new one (a placeholder for a missing image).
  // Null only for an empty path.
  Texture2D* addImage(const char* path);
  // Any thread. The callback (game thread, later frame) gets the texture.
  // The target is retained until then; a request from another thread retains
  // it only when the game thread reads the request (reference counts are not
  // atomic), so such a caller keeps it alive until the next frame.
  void addImageAsync(const char* path, Object* target, SEL_CallFuncO selector);
  void addImageAsync(const char* path, AsyncCallback callback);
  // Adds a texture made elsewhere (render textures) under a key; retained.
  void addTexture(Texture2D* texture, const std::string& key);
  Texture2D* textureForKey(const char* key) const;
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const char* key);
  void removeAllTextures();
  // Drops the textures nothing else holds.
  void removeUnusedTextures();
  // Every texture reads its file again (after a re-created GL context);
  // recorded as "reloadAllTextures".
  void reloadAllTextures();
  size_t textureCount() const { return m_textures.size(); }
  size_t pendingAsyncCount() const;

  // The per-frame step (scheduled by the cache itself).
  void update(float dt) override;

private:
  struct Request {
    std::string path;
    Object* target = nullptr;  // retained once targetRetained
    bool targetRetained = false;
    SEL_CallFuncO selector = nullptr;
    AsyncCallback callback;
    Texture2D* texture = nullptr;  // retained once read
  };
  std::string keyFor(const char* path) const;
  void ensureScheduled();

  std::map<std::string, Texture2D*> m_textures;  // retained
  mutable std::mutex m_mutex;                    // guards m_incoming
  std::vector<Request> m_incoming;               // any thread
  std::vector<Request> m_ready;                  // game thread: read, complete next step
  Scheduler* m_scheduler = nullptr;
  std::thread::id m_gameThread;  // the creating thread
};

}  // namespace engine
