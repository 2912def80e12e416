// Data of the skeletal-animation runtime: atlases (texture pages and their
// regions) and skeleton data (bones, slots, skins, animations with events),
// read from the JSON formats described in FORMAT.md.
//
// Ownership: both are plain structs with a reference count that starts at 0
// when read. Every holder increments `refCount` and calls the matching
// dispose function when done; dispose decrements and frees the object only
// when the count has dropped to zero or below, so a reader that never took a
// reference frees it with one dispose call. Game thread (reading may happen
// on a loader thread as long as the object is not shared yet).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace spine {

struct AtlasRegion {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  bool rotate = false;
};

struct AtlasPage {
  std::string name;  // texture file, relative to the atlas file's directory
  int width = 0, height = 0;
  std::vector<AtlasRegion> regions;
};

struct Atlas {
  int refCount = 0;
  std::string directory;  // with a trailing '/', or empty
  std::vector<AtlasPage> pages;
  const AtlasRegion* findRegion(const std::string& name) const;
};

// Reads an atlas from memory; `dir` is the directory of the file it came
// from. Null (and *error set when given) on malformed input.
Atlas* Atlas_readAtlas(const char* data, size_t length, const std::string& dir, std::string* error = nullptr);
// Reads an atlas file through the engine's file utilities (search paths).
Atlas* Atlas_readAtlasFile(const std::string& path, std::string* error = nullptr);
// Drops one reference; frees at zero or below. Null is ignored.
void Atlas_dispose(Atlas* atlas);
// Atlases alive in the process (for leak checks in tests).
int Atlas_liveCount();

struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::bones
  float x = 0, y = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // setup-pose attachment, empty for none
};

struct SkinData {
  std::string name;
  std::map<std::string, std::vector<std::string>> attachments;  // slot -> names
  bool offers(const std::string& slot, const std::string& attachment) const;
};

struct EventData {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<EventData> events;  // sorted by time
};

struct SkeletonData {
  int refCount = 0;
  float x = 0, y = 0, width = 0, height = 0;  // setup-pose bounds
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkinData> skins;
  std::vector<AnimationData> animations;

  int findBoneIndex(const std::string& name) const;
  int findSlotIndex(const std::string& name) const;
  const SkinData* findSkin(const std::string& name) const;
  const AnimationData* findAnimation(const std::string& name) const;
};

void SkeletonData_dispose(SkeletonData* data);
int SkeletonData_liveCount();

// The JSON skeleton reader. `scale` multiplies every length (bone offsets and
// bounds) at read time.
class SkeletonJson {
public:
  explicit SkeletonJson(Atlas* atlas, float scale = 1.0f) : m_atlas(atlas), m_scale(scale) {}
  SkeletonData* readSkeletonData(const std::string& json);
  // The two ways readSkeletonData reads: a quick pass that takes the usual
  // documents straight into the data and declines the rest (null, no error
  // text), and a full JSON tree that reads every document or says why not.
  // Both give the same data for every document the quick pass takes.
  SkeletonData* readSkeletonDataQuick(const std::string& json);
  SkeletonData* readSkeletonDataThroughTree(const std::string& json);
  SkeletonData* readSkeletonDataFile(const std::string& path);
  const std::string& getError() const { return m_error; }
  Atlas* getAtlas() const { return m_atlas; }

private:
  Atlas* m_atlas;  // not owned; kept for the attachments' regions
  float m_scale;
  std::string m_error;
};

// A cache of atlases by file name, holding one reference per atlas.
class AtlasCache {
public:
  ~AtlasCache() { clear(); }
  // The cached atlas, or the file read and cached; null when unreadable
  // (nothing is cached then).
  Atlas* get(const std::string& file);
  Atlas* find(const std::string& file) const;
  // Page texture names of a cached atlas, each prefixed by the directory of
  // the atlas file name (up to its last '/'); empty when not cached.
  std::vector<std::string> pageFiles(const std::string& file) const;
  // Releases the cache's references; atlases held elsewhere stay alive.
  void clear();
  size_t size() const { return m_atlases.size(); }

private:
  std::map<std::string, Atlas*> m_atlases;
};

}  // namespace spine
}  // namespace engine
