#include "skeleton/SkeletonAnimation.h"

#include <cmath>

#include "base/Log.h"
#include "render/DrawLog.h"
#include "render/ShaderCache.h"

namespace engine {
namespace spine {

namespace {
const std::string kEmpty;
const std::string kDefaultSkin = "default";
// Loop completions reported in one step at most; a huge delta on a very
// short animation must not flood the listener.
constexpr int kMaxLoopsPerStep = 1000;

template <class T>
T* makeNode(SkeletonData* data, Atlas* atlas) {
  if (!data) return nullptr;
  T* node = new T(data, atlas);
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

template <class T>
T* makeFromFiles(const char* skeletonFile, const char* atlasFile, float scale) {
  if (!skeletonFile || !atlasFile) return nullptr;
  std::string error;
  Atlas* atlas = Atlas_readAtlasFile(atlasFile, &error);
  if (!atlas) {
    logMessage("skeleton: atlas %s: %s", atlasFile, error.c_str());
    return nullptr;
  }
  SkeletonJson reader(atlas, scale);
  SkeletonData* data = reader.readSkeletonDataFile(skeletonFile);
  if (!data) {
    logMessage("skeleton: %s: %s", skeletonFile, reader.getError().c_str());
    Atlas_dispose(atlas);
    return nullptr;
  }
  T* node = makeNode<T>(data, atlas);
  if (!node) {
    SkeletonData_dispose(data);
    Atlas_dispose(atlas);
  }
  return node;
}
}  // namespace

// ---- Skeleton

Skeleton::Skeleton(SkeletonData* data, Atlas* atlas) : m_data(data), m_atlas(atlas) {
  ++m_data->refCount;
  if (m_atlas) ++m_atlas->refCount;
}

Skeleton::~Skeleton() {
  SkeletonData_dispose(m_data);
  Atlas_dispose(m_atlas);
}

Skeleton* Skeleton::createWithFile(const char* skeletonFile, const char* atlasFile, float scale) {
  return makeFromFiles<Skeleton>(skeletonFile, atlasFile, scale);
}

Skeleton* Skeleton::createWithData(SkeletonData* data, Atlas* atlas) { return makeNode<Skeleton>(data, atlas); }

bool Skeleton::init() {
  setContentSize(Size(std::fabs(m_data->width), std::fabs(m_data->height)));
  setShaderProgram(ShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureColor));
  setToSetupPose();
  scheduleUpdate();
  return true;
}

void Skeleton::update(float) {}

void Skeleton::draw() {
  ++m_drawCount;
  DrawLog* log = DrawLog::shared();
  log->beginDraw(this, classNameText<Skeleton>("Skeleton"), shaderText(), DrawText(m_poseAnimation, &m_poseSlot));
  if (m_shaderProgram) m_shaderProgram->prepareDraw(m_modelView);
  if (m_drawCallback) m_drawCallback(this);
  log->endDraw();
}

void Skeleton::setAtlas(Atlas* atlas) {
  if (atlas) ++atlas->refCount;
  Atlas_dispose(m_atlas);
  m_atlas = atlas;
}

void Skeleton::setToSetupPose() {
  std::vector<Bone> added;
  for (const auto& b : m_bones)
    if (b.added) added.push_back(b);
  m_bones.clear();
  for (const auto& b : m_data->bones) m_bones.push_back(Bone{b.name, b.parent, b.x, b.y, false});
  // Bones added at run time belong to the instance, not to the pose.
  for (const auto& b : added) m_bones.push_back(b);
  m_attachments.clear();
  for (const auto& s : m_data->slots) m_attachments.push_back(s.attachment);
}

Rect Skeleton::contentBounds() const {
  float sx = m_flipX ? -1.f : 1.f, sy = m_flipY ? -1.f : 1.f;
  float x0 = m_data->x * sx, x1 = (m_data->x + m_data->width) * sx;
  float y0 = m_data->y * sy, y1 = (m_data->y + m_data->height) * sy;
  return Rect(std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

bool Skeleton::setSkin(const std::string& skinName) {
  if (!skinName.empty() && !m_data->findSkin(skinName)) return false;
  m_skin = skinName;
  return true;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
  int slot = m_data->findSlotIndex(slotName);
  if (slot < 0) return false;
  if (!attachmentName.empty()) {
    const SkinData* skin = m_skin.empty() ? nullptr : m_data->findSkin(m_skin);
    const SkinData* def = m_data->findSkin(kDefaultSkin);
    bool offered = (skin && skin->offers(slotName, attachmentName)) || (def && def->offers(slotName, attachmentName));
    if (!offered) return false;
  }
  m_attachments[static_cast<size_t>(slot)] = attachmentName;
  return true;
}

std::string Skeleton::getAttachment(const std::string& slotName) const {
  int slot = m_data->findSlotIndex(slotName);
  return slot < 0 ? std::string() : m_attachments[static_cast<size_t>(slot)];
}

const Bone* Skeleton::findBone(const std::string& name) const {
  for (const auto& b : m_bones)
    if (b.name == name) return &b;
  return nullptr;
}

Point Skeleton::boneWorld(int index) const {
  float x = 0, y = 0;
  // Parents always come first, so the walk ends; the guard keeps a corrupted
  // chain from looping.
  for (size_t guard = 0; index >= 0 && guard <= m_bones.size(); ++guard) {
    const Bone& b = m_bones[static_cast<size_t>(index)];
    x += b.x;
    y += b.y;
    index = b.parent;
  }
  return Point(m_flipX ? -x : x, m_flipY ? -y : y);
}

bool Skeleton::getBonePosition(const std::string& name, Point* out) const {
  for (size_t i = 0; i < m_bones.size(); ++i) {
    if (m_bones[i].name == name) {
      *out = boneWorld(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool Skeleton::addBone(const std::string& name, const std::string& parent, const Point& offset) {
  if (name.empty() || findBone(name)) return false;
  const Bone* p = findBone(parent);
  if (!p) return false;
  m_bones.push_back(Bone{name, static_cast<int>(p - m_bones.data()), offset.x, offset.y, true});
  return true;
}

bool Skeleton::moveBone(const std::string& name, const std::string& parent, const Point& offset) {
  const Bone* b = findBone(name);
  if (!b) return addBone(name, parent, offset);
  const Bone* p = findBone(parent);
  if (!p) return false;
  int self = static_cast<int>(b - m_bones.data());
  int newParent = static_cast<int>(p - m_bones.data());
  for (int i = newParent, guard = 0; i >= 0 && guard <= static_cast<int>(m_bones.size()); ++guard) {
    if (i == self) return false;  // would make a cycle
    i = m_bones[static_cast<size_t>(i)].parent;
  }
  Bone& bone = m_bones[static_cast<size_t>(self)];
  bone.parent = newParent;
  bone.x = offset.x;
  bone.y = offset.y;
  return true;
}

void Skeleton::setPose(const AnimationData* animation, float time) {
  m_poseTime = time;
  if (!animation) {
    static const std::string kNone;
    namePose(kNone, nullptr);
    return;
  }
  if (animation == m_poseAnimationData) return;
  const auto& own = m_data->animations;
  const bool owned = !own.empty() && !std::less<const AnimationData*>()(animation, own.data()) &&
                     std::less<const AnimationData*>()(animation, own.data() + own.size());
  namePose(animation->name, owned ? animation : nullptr);
}

std::vector<std::string> Skeleton::getAnimationNames() const {
  std::vector<std::string> out;
  for (const auto& a : m_data->animations) out.push_back(a.name);
  return out;
}

std::vector<std::string> Skeleton::getBoneNames() const {
  std::vector<std::string> out;
  for (const auto& b : m_data->bones) out.push_back(b.name);
  return out;
}

// ---- AnimationState

const std::string& TrackEntry::name() const { return animation ? animation->name : kEmpty; }

void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
  m_mix[{from, to}] = duration;
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
  auto it = m_mix.find({from, to});
  return it == m_mix.end() ? m_defaultMix : it->second;
}

void AnimationState::ensureTrack(size_t i) {
  if (i >= trackCount()) m_moreTracks.resize(i);
}

TrackEntry* AnimationState::current(int track) {
  if (track < 0 || static_cast<size_t>(track) >= trackCount()) return nullptr;
  TrackEntry& e = this->track(static_cast<size_t>(track));
  return e.animation ? &e : nullptr;
}

// The time within a looping animation: exactly std::fmod(t, d) for t >= 0
// and d > 0, without its cost. Every value involved (t, d, the multiples of
// d and the remainder) is a multiple of the float ulp of d below 2^53 of
// them while the quotient stays under 2^28, so each double step is exact;
// a quotient one off from truncation is corrected, again exactly.
static float loopTime(float t, float d) {
  if (t < d) return t;
  const double td = t, dd = d;
  const double q = td / dd;
  if (!(q < 268435456.0)) return std::fmod(t, d);  // 2^28; also inf and NaN
  double r = td - static_cast<double>(static_cast<long long>(q)) * dd;
  if (r < 0)
    r += dd;
  else if (r >= dd)
    r -= dd;
  return static_cast<float>(r);
}

void AnimationState::apply(Skeleton* skeleton) const {
  if (!skeleton) return;
  const TrackEntry& e = m_track0;
  if (!e.animation) {
    skeleton->setPose(static_cast<const AnimationData*>(nullptr), 0);
    return;
  }
  float t = e.time < 0 ? 0 : e.time;
  float d = e.duration;
  if (d > 0) t = e.loop ? loopTime(t, d) : std::fmin(t, d);
  skeleton->setPose(e.animation, t);
}

// ---- SkeletonAnimation

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithFile(const char* skeletonFile, const char* atlasFile, float scale) {
  return makeFromFiles<SkeletonAnimation>(skeletonFile, atlasFile, scale);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, Atlas* atlas) {
  return makeNode<SkeletonAnimation>(data, atlas);
}

float SkeletonAnimation::getAnimationLength(const std::string& name) const {
  const AnimationData* a = m_data->findAnimation(name);
  return a ? a->duration : 0;
}

void SkeletonAnimation::notify(int track, EventType type, const EventData* event, int loops) {
  if (m_listener) m_listener(this, track, type, event, loops);
}

void SkeletonAnimation::endEntry(int track) {
  if (static_cast<size_t>(track) >= m_state.trackCount() || !m_state.track(static_cast<size_t>(track)).animation)
    return;
  m_state.track(static_cast<size_t>(track)) = TrackEntry();
  notify(track, ANIMATION_END, nullptr, 0);
}

// A fresh entry playing `anim` once or in a loop, ending with the animation.
static TrackEntry entryOf(const AnimationData* anim, bool loop) {
  TrackEntry e;
  e.animation = anim;
  e.endTime = anim->duration;
  e.duration = anim->duration;
  e.loop = loop;
  return e;
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
  if (trackIndex < 0) return nullptr;
  const AnimationData* anim = m_data->findAnimation(name);
  if (!anim) {
    logMessage("skeleton: no animation \"%s\"", name.c_str());
    return nullptr;
  }
  auto& queues = m_state.queues();
  m_state.ensureTrack(static_cast<size_t>(trackIndex));
  if (queues.size() <= static_cast<size_t>(trackIndex)) queues.resize(static_cast<size_t>(trackIndex) + 1);
  queues[static_cast<size_t>(trackIndex)].clear();
  std::string previous = m_state.track(static_cast<size_t>(trackIndex)).name();
  endEntry(trackIndex);
  TrackEntry e = entryOf(anim, loop);
  e.previous = previous;
  e.mixDuration = previous.empty() ? 0 : m_state.getMix(previous, name);
  m_state.track(static_cast<size_t>(trackIndex)) = std::move(e);
  notify(trackIndex, ANIMATION_START, nullptr, 0);
  return m_state.current(trackIndex);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
  if (trackIndex < 0) return nullptr;
  if (!getCurrent(trackIndex)) return setAnimation(trackIndex, name, loop);
  const AnimationData* anim = m_data->findAnimation(name);
  if (!anim) return nullptr;
  auto& queues = m_state.queues();
  if (queues.size() <= static_cast<size_t>(trackIndex)) queues.resize(static_cast<size_t>(trackIndex) + 1);
  TrackEntry e = entryOf(anim, loop);
  e.delay = delay;
  queues[static_cast<size_t>(trackIndex)].push_back(e);
  return &queues[static_cast<size_t>(trackIndex)].back();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
  if (trackIndex < 0) return;
  auto& queues = m_state.queues();
  if (static_cast<size_t>(trackIndex) < queues.size()) queues[static_cast<size_t>(trackIndex)].clear();
  endEntry(trackIndex);
}

void SkeletonAnimation::clearTracks() {
  for (size_t i = 0; i < m_state.trackCount(); ++i) clearTrack(static_cast<int>(i));
}

void SkeletonAnimation::update(float dt) {
  float delta = dt * m_timeScale;
  // A listener may remove (and so release) this node.
  retain();
  for (size_t ti = 0; ti < m_state.trackCount(); ++ti) {
    int track = static_cast<int>(ti);
    TrackEntry& entry = m_state.track(ti);
    const AnimationData* anim = entry.animation;
    if (!anim) continue;
    // The first step of a fresh entry also fires events at time 0.
    float last = entry.lastTime < 0 ? -1 : entry.time;
    entry.lastTime = entry.time;
    entry.time += delta;
    float now = entry.time;
    float dur = entry.duration;
    bool loop = entry.loop;
    // Listeners may replace the entry; stop reading it as soon as they do.
    // A listener adding a track may move tracks 1 and up, so the entry is
    // looked up again after every call.
    auto stillSame = [&]() {
      return ti < m_state.trackCount() && m_state.track(ti).animation == anim && m_state.track(ti).time == now;
    };
    auto fire = [&](float from, float to) {
      for (const auto& ev : anim->events) {
        if (ev.time > from && ev.time <= to) {
          notify(track, ANIMATION_EVENT, &ev, 0);
          if (!stillSame()) return false;
        }
      }
      return true;
    };
    // Events and completions go to the listener only: without one, a step
    // only moves the time (and a queued entry in, below).
    const bool heard = static_cast<bool>(m_listener);
    if (loop && dur > 0) {
      if (!heard) continue;
      int lastLoop = last < 0 ? 0 : static_cast<int>(std::floor(last / dur));
      int curLoop = static_cast<int>(std::floor(now / dur));
      if (curLoop - lastLoop > kMaxLoopsPerStep) lastLoop = curLoop - kMaxLoopsPerStep;
      float from = last < 0 ? -1 : last - lastLoop * dur;
      bool ok = true;
      for (int k = lastLoop; ok && k <= curLoop; ++k) {
        float to = k == curLoop ? now - k * dur : dur;
        ok = fire(from, to);
        if (ok && k < curLoop) {
          notify(track, ANIMATION_COMPLETE, nullptr, k + 1);
          ok = stillSame();
        }
        from = -1e-6f;  // a new loop starts at time 0; events at 0 fire again
      }
      continue;
    }
    if (heard) {
      if (!fire(last, std::fmin(now, dur))) continue;
      const float end = m_state.track(ti).endTime;
      if (last < end && now >= end) {
        notify(track, ANIMATION_COMPLETE, nullptr, 1);
        if (!stillSame()) continue;
      }
    }
    // A queued entry follows once the current one has ended and its delay passed.
    auto& queues = m_state.queues();
    if (ti < queues.size() && !queues[ti].empty()) {
      TrackEntry next = queues[ti].front();
      if (now >= m_state.track(ti).endTime + next.delay) {
        queues[ti].erase(queues[ti].begin());
        std::vector<TrackEntry> rest = queues[ti];
        setAnimation(track, next.name(), next.loop);
        if (ti < m_state.queues().size()) m_state.queues()[ti] = rest;
      }
    }
  }
  m_state.apply(this);
  release();
}

}  // namespace spine
}  // namespace engine
