/*
 * Builds skeletal animation nodes from cached or freshly read files, and wraps their operations in
 * engine actions. `create` looks for an atlas in the atlas cache, then among the preloaded bytes,
 * then on disk, and parses the skeleton against it; `make` does the construction for both `create`
 * and `clone`. The operator's sequences run callbacks that find the animation behind the target
 * node when they fire, not when the sequence is built.
 */
#include "SpineAnimation.h"

#include <memory>

#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/Log.h"

using engine::Node;
using engine::spine::Atlas;
using engine::spine::SkeletonData;

// ---- SpineAtlasCache

Atlas* SpineAtlasCache::find(const std::string& file) const {
  // Null has two meanings here, no entry or a null entry, which is why `create` asks `contains`
  // first.
  auto it = m_atlases.find(file);
  return it == m_atlases.end() ? nullptr : it->second;
}

void SpineAtlasCache::put(const std::string& file, Atlas* atlas) {
  // Counted before the old entry is disposed: putting an atlas over itself goes from 1 to 2 and
  // back to 1, where the other order would reach 0 and free it.
  if (atlas) ++atlas->refCount;
  auto it = m_atlases.find(file);
  if (it != m_atlases.end()) {
    engine::spine::Atlas_dispose(it->second);
    it->second = atlas;
  } else {
    m_atlases.emplace(file, atlas);
  }
}

void SpineAtlasCache::releaseAll() {
  std::map<std::string, Atlas*> atlases;
  // The map is emptied before the first atlas is disposed, so it holds no pointer to a freed one.
  atlases.swap(m_atlases);
  for (auto& entry : atlases) engine::spine::Atlas_dispose(entry.second);
}

// ---- SpineAnimation

SpineAtlasCache SpineAnimation::sAtlasCache;
std::map<std::string, SpineAtlasFile> SpineAnimation::sAtlasFileCache;
std::map<std::string, std::string> SpineAnimation::sSkeletonFileCache;

SpineAnimation::SpineAnimation(SkeletonData* data, Atlas* atlas) : SkeletonAnimation(data, atlas) {}

SpineAnimation* SpineAnimation::make(SkeletonData* data, Atlas* atlas) {
  auto* node = new SpineAnimation(data, atlas);
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

SpineAnimation* SpineAnimation::create(const char* skeletonFile, const char* atlasFile, const char* skin) {
  if (!skeletonFile || !atlasFile) return nullptr;
  Atlas* atlas = nullptr;
  if (sAtlasCache.contains(atlasFile)) {
    atlas = sAtlasCache.find(atlasFile);
    // A null entry counts as a known failure: the file is not read again.
    if (!atlas) return nullptr;
  } else {
    auto preloaded = sAtlasFileCache.find(atlasFile);
    if (preloaded != sAtlasFileCache.end()) {
      const SpineAtlasFile& f = preloaded->second;
      atlas = engine::spine::Atlas_readAtlas(f.bytes.data(), f.bytes.size(), f.directory);
    } else {
      atlas = engine::spine::Atlas_readAtlasFile(atlasFile);
    }
    // A failed read leaves no entry, so the next call tries the file again.
    if (!atlas) return nullptr;
    // The cache's reference comes before the node exists, so a node that fails to initialise and
    // drops its own does not take the atlas with it.
    sAtlasCache.put(atlasFile, atlas);
  }

  engine::spine::SkeletonJson reader(atlas, 1.0f);
  SkeletonData* data = nullptr;
  auto preloaded = sSkeletonFileCache.find(skeletonFile);
  if (preloaded != sSkeletonFileCache.end())
    data = reader.readSkeletonData(preloaded->second);
  else
    data = reader.readSkeletonDataFile(skeletonFile);
  if (!data) return nullptr;

  // The node takes its own references to both; a failed one frees the
  // data with it and leaves the atlas to the cache.
  SpineAnimation* node = make(data, atlas);
  if (!node) return nullptr;
  node->m_atlasFile = atlasFile;
  node->update(0);  // applies the setup pose
  if (skin && *skin) node->setSkin(skin);
  return node;
}

// The preloaded file bytes stay, so a later `create` can rebuild a preloaded atlas without reading
// its file.
void SpineAnimation::Dispose() { sAtlasCache.releaseAll(); }

void SpineAnimation::PlayAnimation(const char* name, bool loop) {
  // The null test must come first, since comparing a string with a null pointer is undefined.
  if (!name || getAnimationName() == name) return;
  setAnimation(0, name, loop);
}

const std::string& SpineAnimation::getAnimationName() const {
  static const std::string none;
  auto* self = const_cast<SpineAnimation*>(this);
  engine::spine::TrackEntry* entry = self->getCurrent(0);
  return entry ? entry->name() : none;
}

void SpineAnimation::SetLoop(bool loop) {
  // Changes just the entry now on the track; an animation started later brings its own flag, so
  // call this after PlayAnimation.
  if (engine::spine::TrackEntry* entry = getCurrent(0)) entry->loop = loop;
}

bool SpineAnimation::IsAnimationComplete() const {
  auto* self = const_cast<SpineAnimation*>(this);
  engine::spine::TrackEntry* entry = self->getCurrent(0);
  // The loop flag is not consulted: with an end time of 1.0, a time of 1.0 or more gives true
  // either way.
  return !entry || entry->time >= entry->endTime;
}

void SpineAnimation::MixAnimationState(const char* from, const char* to, float duration) {
  if (from && to) setMix(from, to, duration);
}

void SpineAnimation::SetSkin(const char* skin) { setSkin(skin ? skin : ""); }

void SpineAnimation::SetAttachment(const char* slot, const char* attachment) {
  if (slot) setAttachment(slot, attachment ? attachment : "");
}

void SpineAnimation::setFlipx(int flip) { setFlipX(flip != 0); }

int SpineAnimation::getFlipx() const { return getFlipX() ? 1 : 0; }

std::vector<std::string> SpineAnimation::getAllAnimations() const { return getAnimationNames(); }

std::vector<std::string> SpineAnimation::getAllBones() const { return getBoneNames(); }

SpineAnimation* SpineAnimation::clone() {
  SpineAnimation* copy = make(m_data, m_atlas);
  if (!copy) return nullptr;
  copy->m_atlasFile = m_atlasFile;
  copy->update(0);
  if (!getSkinName().empty()) copy->setSkin(getSkinName());
  // Poses the copy from this animation's state. It follows update(0), whose setup pose would
  // otherwise replace it, and the copy's own track stays empty.
  getState()->apply(copy);
  copy->setFlipX(getFlipX());
  copy->setFlipY(getFlipY());
  copy->setScaleX(getScaleX());
  copy->setScaleY(getScaleY());
  return copy;
}

// ---- SpineAnimationOperator

bool CreateAnimationActionDefaultLoop = true;

namespace {

// The animation a callback acts on, or null after logging the failed check
// the way the game logs assertions.
SpineAnimation* animationOf(Node* node, const char* operation, int line) {
  // A cast across to an unrelated base; a null node and a node without the protocol both end in
  // the log line.
  auto* shown = dynamic_cast<SpineAnimationProtocol*>(node);
  SpineAnimation* animation = shown ? shown->GetSpineAnimation() : nullptr;
  if (!animation) engine::logMessage("%s function:%s line:%d", "SpineAnimation", operation, line);
  return animation;
}

// Any non-null pointer: SetLoopND reads only whether its data is null.
void* loopData(bool loop) {
  static char on;
  return loop ? &on : nullptr;
}

}  // namespace

SpineAnimationOperator* SpineAnimationOperator::sharedOperator() {
  // Lives for the whole process: actions built by it may still run at exit.
  static SpineAnimationOperator* instance = new SpineAnimationOperator;
  return instance;
}

void SpineAnimationOperator::PlayAnimationND(Node* node, void* data) {
  if (SpineAnimation* a = animationOf(node, "PlayAnimationND", __LINE__))
    a->PlayAnimation(static_cast<const char*>(data), false);
}

void SpineAnimationOperator::SetLoopND(Node* node, void* data) {
  if (SpineAnimation* a = animationOf(node, "SetLoopND", __LINE__)) a->SetLoop(data != nullptr);
}

void SpineAnimationOperator::removeAni(Node* node) {
  if (SpineAnimation* a = animationOf(node, "removeAni", __LINE__)) a->removeFromParent();
}

namespace {

// Plays `name` once on the target; the name is owned by the action.
engine::FiniteTimeAction* playStep(SpineAnimationOperator* op, const char* name) {
  // The action may run long after the caller's text is gone, so the callback shares ownership of a
  // copy. A null name becomes an empty one.
  auto text = std::make_shared<std::string>(name ? name : "");
  return engine::CallFuncND::create(
      [op, text](Node* node, void*) { op->PlayAnimationND(node, const_cast<char*>(text->c_str())); }, nullptr);
}

engine::FiniteTimeAction* loopStep(SpineAnimationOperator* op, bool loop) {
  // Only the pointer's being null or not carries the flag, and the static it may point to outlives
  // any action.
  return engine::CallFuncND::create(op, callfuncND_selector(SpineAnimationOperator::SetLoopND), loopData(loop));
}

}  // namespace

engine::FiniteTimeAction* SpineAnimationOperator::CreateAnimationAction(const char* name, float duration, bool loop) {
  // Each play step starts its animation unlooped, so the loop step has to follow it. Going through
  // "default" also lets a name that is already running start over, as PlayAnimation ignores a
  // repeated name. With a duration of 2, `name` starts at 0.1 s and the sequence ends at 2.1 s.
  return engine::Sequence::create({playStep(this, "default"), loopStep(this, CreateAnimationActionDefaultLoop),
                                   engine::DelayTime::create(0.1f), playStep(this, name), loopStep(this, loop),
                                   engine::DelayTime::create(duration)});
}

engine::FiniteTimeAction* SpineAnimationOperator::CreateAnimationActionNOReset(const char* name, float duration,
                                                                               bool loop) {
  // If `name` is already running it carries on from where it is, and just its loop flag changes.
  return engine::Sequence::create({playStep(this, name), loopStep(this, loop), engine::DelayTime::create(duration)});
}

engine::FiniteTimeAction* SpineAnimationOperator::createAniRemove() {
  return engine::CallFuncN::create(this, callfuncN_selector(SpineAnimationOperator::removeAni));
}
