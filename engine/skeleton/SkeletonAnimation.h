// The skeleton node and the skeleton animation node of the skeletal-animation
// runtime. A Skeleton draws one skeleton instance (bones, slot attachments,
// skin, flips) built on shared SkeletonData; a SkeletonAnimation adds an
// animation state with tracks, mix durations and an event listener, advanced
// every frame by the node's update (scaled by the time scale).
//
// Ownership: the node holds one counted reference to its skeleton data and,
// when it has one, to its atlas; both are disposed in the destructor. Game
// thread only. Names in this namespace are the runtime's own (the script
// bindings use the part after "::").
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionInstants.h"
#include "node/Node.h"
#include "skeleton/SkeletonData.h"

namespace engine {
namespace spine {

// A bone of a skeleton instance: the data's bones first, then bones added at
// run time. Positions are offsets from the parent, in skeleton space.
struct Bone {
  std::string name;
  int parent = -1;
  float x = 0, y = 0;
  bool added = false;
};

class Skeleton : public NodeRGBA, public Flippable {
public:
  // Reads both files (search paths apply); null when either cannot be read.
  static Skeleton* createWithFile(const char* skeletonFile, const char* atlasFile, float scale = 1);
  // On shared data; the node takes a reference to `data` and to `atlas`
  // (which may be null).
  static Skeleton* createWithData(SkeletonData* data, Atlas* atlas = nullptr);
  ~Skeleton() override;

  bool init() override;
  void update(float dt) override;
  void draw() override;

  SkeletonData* getSkeletonData() const { return m_data; }
  Atlas* getAtlas() const { return m_atlas; }
  // Replaces the atlas, taking a reference to the new one.
  void setAtlas(Atlas* atlas);

  void setTimeScale(float s) { m_timeScale = s; }
  float getTimeScale() const { return m_timeScale; }

  // The setup-pose bounds around the skeleton's origin, flips applied; the
  // node's transform (scale, rotation, position) places them, so
  // boundingBox() and boundingBoxInWorld() through a Node* give the
  // skeleton's real box. The content size is the bounds' size.
  Rect contentBounds() const override;

  // Switches to the named skin; false (skin unchanged) when the data has none
  // of that name. An empty name selects no skin.
  bool setSkin(const std::string& skinName);
  const std::string& getSkinName() const { return m_skin; }
  // Shows an attachment in a slot; an empty name clears the slot. False when
  // the slot is unknown or neither the skin nor "default" offers the name.
  bool setAttachment(const std::string& slotName, const std::string& attachmentName);
  // The attachment shown in the slot ("" for none or an unknown slot).
  std::string getAttachment(const std::string& slotName) const;
  // Restores every slot's setup-pose attachment and every data bone's offset.
  void setToSetupPose();

  void setFlipX(bool f) override { m_flipX = f; }
  void setFlipY(bool f) override { m_flipY = f; }
  bool isFlipX() const override { return m_flipX; }
  bool isFlipY() const override { return m_flipY; }
  bool getFlipX() const { return m_flipX; }
  bool getFlipY() const { return m_flipY; }

  // Bones. Positions are in the node's space (flips applied, node scale not).
  const std::vector<Bone>& getBones() const { return m_bones; }
  const Bone* findBone(const std::string& name) const;
  bool getBonePosition(const std::string& name, Point* out) const;
  // Adds a bone under `parent` at `offset`; false when the name exists or the
  // parent is unknown.
  bool addBone(const std::string& name, const std::string& parent, const Point& offset);
  // Moves an existing bone to `offset` under `parent` (a new parent is
  // allowed when it is not the bone itself or below it); when the bone does
  // not exist it is added. False when the parent is unknown.
  bool moveBone(const std::string& name, const std::string& parent, const Point& offset);

  std::vector<std::string> getAnimationNames() const;
  std::vector<std::string> getBoneNames() const;

  // The pose last applied from an animation state (see AnimationState::apply).
  const std::string& getPoseAnimation() const { return m_poseAnimation; }
  float getPoseTime() const { return m_poseTime; }
  void setPose(const std::string& animation, float time) {
    namePose(animation, nullptr);
    m_poseTime = time;
  }
  // The same with an animation of any skeleton data (null for none). The
  // name is copied only when the animation changes.
  void setPose(const AnimationData* animation, float time);

  // Times draw() ran. Each draw makes a "Skeleton" draw-log entry (shader
  // key; detail: the posed animation), uses the node's shader program, sets
  // its built-in uniforms and then calls the draw callback, as a sprite does.
  unsigned int getDrawCount() const { return m_drawCount; }
  // Called by draw() once the program is in use and its built-in uniforms
  // are set, inside the draw-log entry; empty removes it.
  void setDrawCallback(std::function<void(Skeleton*)> cb) { m_drawCallback = std::move(cb); }
  bool hasDrawCallback() const { return static_cast<bool>(m_drawCallback); }

  ENGINE_RGBA_PROTOCOL_IMPL

  // Prefer the create functions; takes a reference to `data` (not null) and
  // to `atlas` (may be null).
  Skeleton(SkeletonData* data, Atlas* atlas);

protected:
  Point boneWorld(int index) const;
  // The one place the pose's name changes: `data` is the animation it names
  // when known (see m_poseAnimationData), and the draw log's slot is emptied.
  void namePose(const std::string& name, const AnimationData* data) {
    m_poseAnimation = name;
    m_poseAnimationData = data;
    m_poseSlot = DrawTextSlot();
  }

  SkeletonData* m_data;
  Atlas* m_atlas;
  float m_timeScale = 1;
  bool m_flipX = false, m_flipY = false;
  std::string m_skin;
  std::vector<Bone> m_bones;
  std::vector<std::string> m_attachments;  // per data slot
  std::string m_poseAnimation;
  // The animation m_poseAnimation names, kept only when it belongs to m_data
  // (which this node keeps alive, so the pointer cannot be reused by another
  // animation); null when unknown.
  const AnimationData* m_poseAnimationData = nullptr;
  float m_poseTime = 0;
  unsigned int m_drawCount = 0;
  std::function<void(Skeleton*)> m_drawCallback;
  // The draw log's, for m_poseAnimation (emptied whenever it changes).
  DrawTextSlot m_poseSlot;
};

enum EventType { ANIMATION_START = 0, ANIMATION_END = 1, ANIMATION_COMPLETE = 2, ANIMATION_EVENT = 3 };

struct TrackEntry {
  const AnimationData* animation = nullptr;
  float time = 0;
  float lastTime = -1;  // -1 until the entry's first step
  float endTime = 0;
  // The animation's duration, copied when the entry is made (read data
  // never changes), so a step need not reach the animation itself.
  float duration = 0;
  bool loop = false;
  float delay = 0;  // queued entries: seconds after the previous one's end
  float mixDuration = 0;
  std::string previous;  // the animation this one was mixed from
  const std::string& name() const;
};

// Mix durations and tracks, owned by a SkeletonAnimation.
class AnimationState {
public:
  explicit AnimationState(const SkeletonData* data) : m_data(data) {}
  void setMix(const std::string& from, const std::string& to, float duration);
  // 0 when no pair was set.
  float getMix(const std::string& from, const std::string& to) const;
  void setDefaultMix(float d) { m_defaultMix = d; }

  const SkeletonData* data() const { return m_data; }
  // Track 0 always exists (its entry may be empty); more are made on demand.
  size_t trackCount() const { return 1 + m_moreTracks.size(); }
  TrackEntry& track(size_t i) { return i == 0 ? m_track0 : m_moreTracks[i - 1]; }
  // Makes tracks up to `i`.
  void ensureTrack(size_t i);
  std::vector<std::vector<TrackEntry>>& queues() { return m_queues; }
  TrackEntry* current(int track);

  // Poses `skeleton` with track 0's current animation and time.
  void apply(Skeleton* skeleton) const;

private:
  const SkeletonData* m_data;
  float m_defaultMix = 0;
  std::map<std::pair<std::string, std::string>, float> m_mix;
  // Track 0 lives in the node itself: it is the one stepped every frame.
  TrackEntry m_track0;                            // empty entry = none
  std::vector<TrackEntry> m_moreTracks;           // tracks 1 and up
  std::vector<std::vector<TrackEntry>> m_queues;  // entries waiting per track
};

class SkeletonAnimation : public Skeleton {
public:
  typedef std::function<void(SkeletonAnimation* node, int trackIndex, EventType type, const EventData* event,
                             int loopCount)>
      Listener;

  static SkeletonAnimation* createWithFile(const char* skeletonFile, const char* atlasFile, float scale = 1);
  static SkeletonAnimation* createWithData(SkeletonData* data, Atlas* atlas = nullptr);
  ~SkeletonAnimation() override;

  void update(float dt) override;

  AnimationState* getState() { return &m_state; }
  void setMix(const std::string& from, const std::string& to, float duration) { m_state.setMix(from, to, duration); }
  // Replaces the track's entry (and clears its queue); null when the data has
  // no animation of that name (the track is left as it was).
  TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
  // Queues an entry after the current one (immediately when the track is
  // empty); null for an unknown name.
  TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
  TrackEntry* getCurrent(int trackIndex = 0) { return m_state.current(trackIndex); }
  void clearTrack(int trackIndex = 0);
  void clearTracks();

  // Duration of a named animation; 0 when there is none of that name.
  float getAnimationLength(const std::string& name) const;

  void setAnimationListener(Listener listener) { m_listener = std::move(listener); }

  using Skeleton::Skeleton;

private:
  void notify(int track, EventType type, const EventData* event, int loops);
  void endEntry(int track);

  AnimationState m_state{m_data};
  Listener m_listener;
};

}  // namespace spine
}  // namespace engine
