// Sprite frames (a rectangle of a texture, possibly rotated and trimmed) and
// the sprite-frame cache filled from .plist sprite sheets. Game thread only;
// sharedSpriteFrameCache() is a thin accessor over one instance.
//
// Sheet formats read: 0 (x, y, width, height, offsetX, offsetY,
// originalWidth, originalHeight), 1 and 2 (frame, offset, rotated,
// sourceSize as "{..}" texts), 3 (textureRect, spriteOffset, textureRotated,
// spriteSourceSize, aliases).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Object.h"

namespace engine {

class Texture2D;
struct PlistValue;

class SpriteFrame : public Object {
public:
  static SpriteFrame* create(const char* textureFile, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                        const Size& originalSize);
  ~SpriteFrame() override;

  // Loads the texture from the file on first use when made from a file name.
  Texture2D* getTexture();
  void setTexture(Texture2D* texture);
  const std::string& getTextureFilename() const { return m_textureFile; }
  const Rect& getRect() const { return m_rect; }
  void setRect(const Rect& r) { m_rect = r; }
  bool isRotated() const { return m_rotated; }
  const Point& getOffset() const { return m_offset; }
  const Size& getOriginalSize() const { return m_originalSize; }
  SpriteFrame* clone() const;

private:
  SpriteFrame() = default;
  Texture2D* m_texture = nullptr;  // retained
  std::string m_textureFile;
  Rect m_rect;
  bool m_rotated = false;
  Point m_offset;
  Size m_originalSize;
};

class SpriteFrameCache {
public:
  static SpriteFrameCache* sharedSpriteFrameCache();
  static void purgeSharedSpriteFrameCache();
  SpriteFrameCache() = default;
  ~SpriteFrameCache();
  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  // The texture is the sheet's "metadata/textureFileName" next to the
  // plist, or the plist's name with ".png". A sheet already loaded is not
  // read again. False (and a log line) when the plist cannot be read.
  bool addSpriteFramesWithFile(const char* plist);
  bool addSpriteFramesWithFile(const char* plist, const char* textureFile);
  bool addSpriteFramesWithFile(const char* plist, Texture2D* texture);
  void addSpriteFrame(SpriteFrame* frame, const char* name);
  // The frame, or null (and a log line) when no sheet has that name.
  SpriteFrame* spriteFrameByName(const char* name) const;
  void removeSpriteFrameByName(const char* name);
  void removeSpriteFramesFromFile(const char* plist);
  void removeSpriteFrames();
  void removeUnusedSpriteFrames();
  size_t frameCount() const { return m_frames.size(); }
  bool isSheetLoaded(const std::string& plist) const { return m_loaded.count(plist) != 0; }

private:
  // Reads and parses a sheet; false (and a log line) when it cannot.
  static bool readSheet(const std::string& plist, PlistValue* root);
  bool load(const std::string& plist, const PlistValue& root, Texture2D* texture, const std::string& textureFile);
  std::map<std::string, SpriteFrame*> m_frames;  // retained
  std::map<std::string, std::string> m_aliases;
  std::map<std::string, std::vector<std::string>> m_framesOfSheet;
  std::set<std::string> m_loaded;
};

}  // namespace engine
