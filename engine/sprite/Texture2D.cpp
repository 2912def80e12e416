#include "sprite/Texture2D.h"

#include <thread>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "director/Director.h"
#include "image/Image.h"
#include "render/DrawLog.h"
#include "scheduler/Scheduler.h"
#include "sprite/SpriteFrame.h"

namespace engine {

namespace {
// Never destroyed at exit: the director it is scheduled with may be gone.
TextureCache*& instance() {
  static TextureCache* c = nullptr;
  return c;
}
std::mutex g_instanceMutex;

// Size of an image file, or the placeholder's with a log line.
Texture2D* loadTexture(const std::string& key, const std::string& name) {
  Image image;
  // Read by the name asked for: the resolved key is not itself a name the
  // file utilities resolve again when the package root is relative.
  if (image.initWithImageFile(name)) {
    auto* t = new Texture2D(image.getWidth(), image.getHeight(), key);
    t->setSourceName(name);
    return t;
  }
  logMessage("texture: cannot read image \"%s\"; using a %dx%d placeholder", name.c_str(), kPlaceholderSize,
             kPlaceholderSize);
  auto* t = new Texture2D(kPlaceholderSize, kPlaceholderSize, key, true);
  t->setSourceName(name);
  return t;
}
}  // namespace

Texture2D* Texture2D::create(int w, int h, const std::string& file) {
  auto* t = new Texture2D(w, h, file);
  t->autorelease();
  return t;
}

Texture2D::Texture2D(int w, int h, std::string file, bool placeholder)
    : m_w(w), m_h(h), m_file(std::move(file)), m_placeholder(placeholder) {}

void Texture2D::reload() {
  const std::string& name = m_source.empty() ? m_file : m_source;
  if (name.empty()) return;
  Image image;
  if (image.initWithImageFile(name)) {
    m_w = image.getWidth();
    m_h = image.getHeight();
    m_placeholder = false;
  }
}

TextureCache* TextureCache::sharedTextureCache() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!instance()) instance() = new TextureCache;
  return instance();
}

void TextureCache::purgeSharedTextureCache() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  safeRelease(instance());
}

TextureCache::TextureCache() : m_gameThread(std::this_thread::get_id()) { ensureScheduled(); }

TextureCache::~TextureCache() {
  if (m_scheduler && m_scheduler == Director::sharedDirector()->getScheduler())
    m_scheduler->unscheduleUpdateForTarget(this);
  for (auto& kv : m_textures) kv.second->release();
  for (auto* list : {&m_incoming, &m_ready}) {
    for (auto& r : *list) {
      if (r.targetRetained) safeRelease(r.target);
      safeRelease(r.texture);
    }
  }
}

void TextureCache::ensureScheduled() {
  // A director reset (tests) brings a new scheduler; follow it.
  Scheduler* s = Director::sharedDirector()->getScheduler();
  if (s == m_scheduler) return;
  m_scheduler = s;
  s->scheduleUpdateForTarget(this, kPrioritySystem, false);
  // The director's purge of cached data drops what nothing uses any more;
  // the hook goes through the shared accessors, so it never holds a cache.
  Director::sharedDirector()->addPurgeHook([] {
    SpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    if (TextureCache* c = instance()) c->removeUnusedTextures();
  });
}

std::string TextureCache::keyFor(const char* path) const {
  return FileUtils::sharedFileUtils()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const char* path) {
  if (!path || !*path) return nullptr;
  ensureScheduled();
  std::string key = keyFor(path);
  auto it = m_textures.find(key);
  if (it != m_textures.end()) return it->second;
  Texture2D* t = loadTexture(key, path);
  m_textures[key] = t;  // the cache keeps the creation reference
  return t;
}

void TextureCache::addImageAsync(const char* path, Object* target, SEL_CallFuncO selector) {
  if (!path || !*path) return;
  Request r;
  r.path = path;
  r.target = target;
  r.selector = selector;
  // Reference counts are not atomic: another thread must not touch them, so
  // its target is retained when the game thread reads the request.
  r.targetRetained = target && std::this_thread::get_id() == m_gameThread;
  if (r.targetRetained) target->retain();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_incoming.push_back(std::move(r));
}

void TextureCache::addImageAsync(const char* path, AsyncCallback callback) {
  if (!path || !*path) return;
  Request r;
  r.path = path;
  r.callback = std::move(callback);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_incoming.push_back(std::move(r));
}

size_t TextureCache::pendingAsyncCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_incoming.size() + m_ready.size();
}

void TextureCache::update(float) {
  // Completions first: these were read at the previous step.
  std::vector<Request> done;
  done.swap(m_ready);
  retain();  // a callback may purge the shared cache
  for (auto& r : done) {
    std::string key = keyFor(r.path.c_str());
    Texture2D* t;
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
      t = it->second;  // added synchronously meanwhile
    } else {
      t = r.texture;
      t->retain();
      m_textures[key] = t;
    }
    if (r.target && r.selector) (r.target->*r.selector)(t);
    if (r.callback) r.callback(t);
    safeRelease(r.target);
    safeRelease(r.texture);
  }
  std::vector<Request> fresh;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    fresh.swap(m_incoming);
  }
  for (auto& r : fresh) {
    if (r.target && !r.targetRetained) {
      r.target->retain();
      r.targetRetained = true;
    }
    std::string key = keyFor(r.path.c_str());
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
      r.texture = it->second;
      r.texture->retain();
    } else {
      r.texture = loadTexture(key, r.path);
    }
    m_ready.push_back(std::move(r));
  }
  release();
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
  if (!texture) return;
  texture->retain();
  auto it = m_textures.find(key);
  if (it != m_textures.end()) it->second->release();
  m_textures[key] = texture;
}

Texture2D* TextureCache::textureForKey(const char* key) const {
  if (!key) return nullptr;
  auto it = m_textures.find(keyFor(key));
  if (it == m_textures.end()) it = m_textures.find(key);
  return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
    if (it->second == texture) {
      it->second->release();
      m_textures.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const char* key) {
  if (Texture2D* t = textureForKey(key)) removeTexture(t);
}

void TextureCache::removeAllTextures() {
  for (auto& kv : m_textures) kv.second->release();
  m_textures.clear();
}

void TextureCache::removeUnusedTextures() { releaseUnusedEntries(m_textures); }

void TextureCache::reloadAllTextures() {
  DrawLog::shared()->recordStateEvent("reloadAllTextures");
  for (auto& kv : m_textures) kv.second->reload();
}

}  // namespace engine
