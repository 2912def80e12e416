// Skeletal animations of the game's figures and effects, over the engine's
// skeletal-animation runtime. `SpineAnimation` is a skeleton animation node
// made from a skeleton file, an atlas file and an optional skin through the
// process-wide caches below; `SpineAnimationOperator` turns its operations
// into engine actions so that timed sequences (play this, wait, play that)
// are ordinary action sequences. Both reach the animation of any node that
// implements `SpineAnimationProtocol` (a bare animation returns itself, a
// figure its inner animation).
//
// Ownership: atlases and skeleton data carry a reference count. The atlas
// cache holds one reference per cached atlas; every animation holds one to
// its atlas and one to its skeleton data, dropped when it is destroyed, so an
// atlas lives while the cache or any animation still uses it. Skeleton data
// is never shared between `create` calls, only between an animation and its
// clones. Game thread only; the file caches are filled by the background
// preload and only read here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "base/Object.h"
#include "skeleton/SkeletonAnimation.h"

class SpineAnimation;

// A node that shows a skeletal animation.
class SpineAnimationProtocol {
public:
  virtual ~SpineAnimationProtocol() = default;
  virtual SpineAnimation* GetSpineAnimation() = 0;
};

// An atlas file's bytes read ahead of time, with the directory of the file
// (the atlas's page textures are relative to it).
struct SpineAtlasFile {
  std::string bytes;
  std::string directory;
};

// Atlases by file name, exactly as given to `create`; each one holds a
// counted reference, dropped when it is released or the cache goes. A null
// entry stands for an atlas known to be unusable.
class SpineAtlasCache {
public:
  SpineAtlasCache() = default;
  ~SpineAtlasCache() { releaseAll(); }
  SpineAtlasCache(const SpineAtlasCache&) = delete;
  SpineAtlasCache& operator=(const SpineAtlasCache&) = delete;

  bool contains(const std::string& file) const { return m_atlases.count(file) != 0; }
  // Null when absent or when the entry is null.
  engine::spine::Atlas* find(const std::string& file) const;
  // Takes one reference to `atlas` (may be null) under the name; an entry
  // already there is released first.
  void put(const std::string& file, engine::spine::Atlas* atlas);
  // Drops the cache's reference to every atlas and forgets them.
  void releaseAll();
  size_t size() const { return m_atlases.size(); }

private:
  std::map<std::string, engine::spine::Atlas*> m_atlases;
};

class SpineAnimation : public engine::spine::SkeletonAnimation, public SpineAnimationProtocol {
public:
  // Null when the atlas or the skeleton cannot be read (nothing is logged;
  // callers check). An atlas read here stays cached even when the skeleton
  // then fails.
  static SpineAnimation* create(const char* skeletonFile, const char* atlasFile, const char* skin);
  // Releases the cache's reference to every cached atlas (the low-memory
  // handler calls it); atlases of live animations stay alive through them.
  static void Dispose();

  static SpineAtlasCache sAtlasCache;
  // Filled by the background preload, keyed by file name.
  static std::map<std::string, SpineAtlasFile> sAtlasFileCache;
  static std::map<std::string, std::string> sSkeletonFileCache;

  // Track 0 is the only track used. A name equal to the running one's
  // changes nothing (no restart, loop flag kept).
  void PlayAnimation(const char* name, bool loop);
  // "" when track 0 has no animation. The text belongs to the skeleton
  // data (or is a shared empty one): copy it to keep it past the node.
  const std::string& getAnimationName() const;
  void SetLoop(bool loop);
  // True with no animation on track 0 or once its time reached its end.
  bool IsAnimationComplete() const;
  // Cross-fade seconds from one named animation to another.
  void MixAnimationState(const char* from, const char* to, float duration);
  void SetSkin(const char* skin);
  void SetAttachment(const char* slot, const char* attachment);
  void setFlipx(int flip);
  int getFlipx() const;
  std::vector<std::string> getAllAnimations() const;
  std::vector<std::string> getAllBones() const;
  // A new animation (pending release) on the same skeleton data and atlas,
  // in this one's skin, pose, flips and scale, with nothing on its track 0.
  SpineAnimation* clone();

  SpineAnimation* GetSpineAnimation() override { return this; }

  const std::string& getAtlasFile() const { return m_atlasFile; }

  // The effect-table row this animation shows; -1 for none.
  int effectId = -1;

  // Prefer create; takes a reference to `data` and to `atlas`.
  SpineAnimation(engine::spine::SkeletonData* data, engine::spine::Atlas* atlas);

private:
  // Initialises a new animation on this data and atlas; null (deleted)
  // when initialisation fails.
  static SpineAnimation* make(engine::spine::SkeletonData* data, engine::spine::Atlas* atlas);
  std::string m_atlasFile;
};

// Whether the reset step of CreateAnimationAction loops "default"; read when
// a sequence is built.
extern bool CreateAnimationActionDefaultLoop;

// The callbacks that let actions play, loop and remove animations. It keeps
// no state; the one instance lives for the whole process.
class SpineAnimationOperator : public engine::Object {
public:
  static SpineAnimationOperator* sharedOperator();
  bool init() { return true; }

  // `data` is the animation name (a C text); played once.
  void PlayAnimationND(engine::Node* node, void* data);
  // Loops when `data` is not null.
  void SetLoopND(engine::Node* node, void* data);
  // Removes the node's animation (a figure's inner one, not the figure).
  void removeAni(engine::Node* node);

  // "default" (looping by CreateAnimationActionDefaultLoop), 0.1 s later
  // the named animation with the loop flag, then `duration` seconds. The
  // sequence keeps its own copy of the name.
  engine::FiniteTimeAction* CreateAnimationAction(const char* name, float duration, bool loop);
  // The same without the reset to "default".
  engine::FiniteTimeAction* CreateAnimationActionNOReset(const char* name, float duration, bool loop);
  // An instant action removing its target's animation.
  engine::FiniteTimeAction* createAniRemove();
};
