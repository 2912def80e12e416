/*
 * Describes rectangles of textures as frames and keeps them by name in a shared cache filled from
 * property-list sheets. The addSpriteFramesWithFile overloads differ in how they find the texture;
 * each reads the sheet with readSheet and hands it to load, which creates the frames. The cache
 * holds one reference per entry and records which names a sheet brought in, so that a sheet can be
 * removed as a whole. The set of loaded sheets makes a repeated add return at once, and removing
 * frames by sheet or clearing unused ones lets a sheet be read again.
 */
#include "sprite/SpriteFrame.h"

#include <memory>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "sprite/Plist.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
// Returns the pointer by reference so that a purge can empty it; the next sharedSpriteFrameCache
// call then makes a new cache, and pointers to the old one are invalid.
std::unique_ptr<SpriteFrameCache>& instance() {
  static std::unique_ptr<SpriteFrameCache> c;
  return c;
}
}  // namespace

// Stores just the file name; the image is requested on the first getTexture call.
SpriteFrame* SpriteFrame::create(const char* textureFile, const Rect& rect) {
  auto* f = new SpriteFrame;
  f->m_textureFile = textureFile ? textureFile : "";
  f->m_rect = rect;
  f->m_originalSize = rect.size;
  f->autorelease();
  return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, PointZero, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                            const Size& originalSize) {
  auto* f = new SpriteFrame;
  f->setTexture(texture);
  if (texture) f->m_textureFile = texture->getFile();
  f->m_rect = rect;
  f->m_rotated = rotated;
  f->m_offset = offset;
  f->m_originalSize = originalSize;
  f->autorelease();
  return f;
}

SpriteFrame::~SpriteFrame() { safeRelease(m_texture); }

// A frame whose texture was set to null but which has a file name fetches the texture again here.
Texture2D* SpriteFrame::getTexture() {
  if (!m_texture && !m_textureFile.empty())
    setTexture(TextureCache::sharedTextureCache()->addImage(m_textureFile.c_str()));
  return m_texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
  if (texture) texture->retain();
  safeRelease(m_texture);
  m_texture = texture;
}

// Shares the texture instead of copying it. If none is loaded yet, the clone gets the file name
// and fetches the texture when asked.
SpriteFrame* SpriteFrame::clone() const {
  auto* f = new SpriteFrame;
  f->setTexture(m_texture);
  f->m_textureFile = m_textureFile;
  f->m_rect = m_rect;
  f->m_rotated = m_rotated;
  f->m_offset = m_offset;
  f->m_originalSize = m_originalSize;
  f->autorelease();
  return f;
}

SpriteFrameCache* SpriteFrameCache::sharedSpriteFrameCache() {
  if (!instance()) instance().reset(new SpriteFrameCache);
  return instance().get();
}

void SpriteFrameCache::purgeSharedSpriteFrameCache() { instance().reset(); }

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
  if (!plist) return false;
  std::string p = plist;
  if (m_loaded.count(p)) return true;
  PlistValue root;
  if (!readSheet(p, &root)) return false;
  std::string texture;
  if (const PlistValue* meta = root.get("metadata"))
    if (const PlistValue* t = meta->get("textureFileName")) texture = FileUtils::directoryOf(p) + t->asString();
  // Equal to the directory means the sheet's texture name was blank; empty means it gave none.
  // Either way the name is derived from the sheet: "ui/hud.plist" gives "ui/hud.png".
  if (texture == FileUtils::directoryOf(p) || texture.empty()) {
    size_t dot = p.find_last_of('.');
    texture = (dot == std::string::npos ? p : p.substr(0, dot)) + ".png";
  }
  return load(p, root, nullptr, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFile) {
  if (!plist || !textureFile) return false;
  // A sheet already loaded keeps the texture it was loaded with; the one passed now is ignored.
  if (m_loaded.count(plist)) return true;
  PlistValue root;
  return readSheet(plist, &root) && load(plist, root, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const char* plist, Texture2D* texture) {
  if (!plist || !texture) return false;
  if (m_loaded.count(plist)) return true;
  PlistValue root;
  return readSheet(plist, &root) && load(plist, root, texture, texture->getFile());
}

bool SpriteFrameCache::readSheet(const std::string& plist, PlistValue* root) {
  std::string error;
  if (readPlistFile(plist, root, &error)) return true;
  logMessage("sprite frames: %s: %s", plist.c_str(), error.c_str());
  return false;
}

bool SpriteFrameCache::load(const std::string& plist, const PlistValue& root, Texture2D* texture,
                            const std::string& textureFile) {
  const PlistValue* frames = root.get("frames");
  if (!frames || !frames->isDict()) {
    logMessage("sprite frames: %s has no frames", plist.c_str());
    return false;
  }
  // Without metadata the sheet is read as format 0.
  int format = 0;
  if (const PlistValue* meta = root.get("metadata"))
    if (const PlistValue* f = meta->get("format")) format = f->asInt();
  // Fetched once before the loop, so the sheet's new frames share one texture.
  if (!texture) texture = TextureCache::sharedTextureCache()->addImage(textureFile.c_str());
  auto& names = m_framesOfSheet[plist];
  for (const auto& kv : frames->dict) {
    const PlistValue& d = kv.second;
    // The skipped name isn't recorded under this sheet either, so removing this sheet leaves the
    // other sheet's frame in place. Its aliases aren't read.
    if (m_frames.count(kv.first)) continue;  // first sheet wins
    float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
    bool rotated = false, ok = true;
    auto str = [&](const char* key) {
      const PlistValue* v = d.get(key);
      return v ? v->asString() : std::string();
    };
    if (format == 0) {
      // Format 0 has a number per key, and a missing key counts as 0.
      auto num = [&](const char* key) {
        const PlistValue* v = d.get(key);
        return v ? v->asFloat() : 0.f;
      };
      x = num("x");
      y = num("y");
      w = num("width");
      h = num("height");
      ox = num("offsetX");
      oy = num("offsetY");
      sw = num("originalWidth");
      sh = num("originalHeight");
      // Without an original size the frame counts as untrimmed: width 40 and height 30 give an
      // original size of 40 x 30.
      if (sw == 0 && sh == 0) {
        sw = w;
        sh = h;
      }
    } else if (format == 1 || format == 2) {
      // Formats 1 and 2 pack the numbers into strings; the first one that fails to parse marks the
      // frame as malformed.
      ok = parsePlistRect(str("frame"), &x, &y, &w, &h) && parsePlistPoint(str("offset"), &ox, &oy) &&
           parsePlistPoint(str("sourceSize"), &sw, &sh);
      if (const PlistValue* r = d.get("rotated")) rotated = r->asBool();
    } else if (format == 3) {
      ok = parsePlistRect(str("textureRect"), &x, &y, &w, &h) && parsePlistPoint(str("spriteOffset"), &ox, &oy) &&
           parsePlistPoint(str("spriteSourceSize"), &sw, &sh);
      if (const PlistValue* r = d.get("textureRotated")) rotated = r->asBool();
      // Aliases point to the frame's name, not to the frame, so they need no reference of their
      // own and follow a frame replaced under that name.
      if (const PlistValue* a = d.get("aliases"))
        for (const auto& alias : a->array) m_aliases[alias.asString()] = kv.first;
    } else {
      logMessage("sprite frames: %s: unsupported format %d", plist.c_str(), format);
      // Returns before the sheet is marked as loaded, so a later call reads it again.
      return false;
    }
    // One malformed frame is logged and left out; the rest still load and the sheet counts as
    // loaded.
    if (!ok) {
      logMessage("sprite frames: %s: malformed frame %s", plist.c_str(), kv.first.c_str());
      continue;
    }
    SpriteFrame* f = SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), rotated, Point(ox, oy), Size(sw, sh));
    // The new frame is autoreleased; this is the cache's own reference, given back when the entry
    // is removed or replaced.
    f->retain();
    m_frames[kv.first] = f;
    names.push_back(kv.first);
  }
  m_loaded.insert(plist);
  return true;
}

// Replaces an entry of the same name, unlike load. No sheet is recorded for it, but if a loaded
// sheet lists that name, removing the sheet removes this frame too.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const char* name) {
  if (!frame || !name) return;
  // Retained before the old entry is released, so adding the same frame again under its name can't
  // free it.
  frame->retain();
  auto it = m_frames.find(name);
  if (it != m_frames.end()) it->second->release();
  m_frames[name] = frame;
}

// Real names win over aliases. An alias can outlive its frame; the second search then finds
// nothing and the lookup ends in the log line. The result isn't retained for the caller.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const char* name) const {
  if (!name) return nullptr;
  auto it = m_frames.find(name);
  if (it == m_frames.end()) {
    auto a = m_aliases.find(name);
    if (a != m_aliases.end()) it = m_frames.find(a->second);
  }
  if (it == m_frames.end()) {
    logMessage("sprite frames: no frame named \"%s\"", name);
    return nullptr;
  }
  return it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const char* name) {
  if (!name) return;
  auto it = m_frames.find(name);
  if (it == m_frames.end()) return;
  it->second->release();
  m_frames.erase(it);
}

// Names already removed one by one are passed over by removeSpriteFrameByName. The list is erased
// after the loop because the loop reads from it.
void SpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
  if (!plist) return;
  auto it = m_framesOfSheet.find(plist);
  if (it != m_framesOfSheet.end()) {
    for (const auto& n : it->second) removeSpriteFrameByName(n.c_str());
    m_framesOfSheet.erase(it);
  }
  m_loaded.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
  for (auto& kv : m_frames) kv.second->release();
  m_frames.clear();
  m_aliases.clear();
  m_framesOfSheet.clear();
  m_loaded.clear();
}

// Loading a sheet again puts back just the names that are gone, since load skips those still
// cached.
void SpriteFrameCache::removeUnusedSpriteFrames() {
  releaseUnusedEntries(m_frames);
  m_loaded.clear();  // a sheet may now be partial; let it load again
}

}  // namespace engine
