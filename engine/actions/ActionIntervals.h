// Interval actions that change a node over time: movement, scale, rotation,
// skew, jumps, curves, blinking, opacity, tint, frame animation, progress,
// property tweens, and grid stand-ins (duration only). "By" actions are
// relative and reverse into their opposite; "to" actions are absolute and
// do not reverse (null). Game thread only.
#pragma once

#include <string>

#include "actions/Action.h"

namespace engine {

class Array;
class PointArray;

class MoveBy : public ActionInterval {
public:
  static MoveBy* create(float duration, const Point& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  MoveBy* reverse() override;
  const Point& getDelta() const { return m_delta; }

protected:
  // m_start is valid only after startWithTarget(). In MoveTo, m_delta is also set there, so
  // getDelta() says nothing useful about a MoveTo that has not started.
  Point m_delta, m_start;
};

class MoveTo : public MoveBy {
public:
  static MoveTo* create(float duration, const Point& position);
  void startWithTarget(Node* target) override;
  Object* copyWithZone(Zone* zone) override;
  // The starting point is unknown until the action runs, so no opposite can be built. Callers must
  // be ready for null, as with the other actions here that return it.
  MoveTo* reverse() override { return nullptr; }

private:
  // Kept apart from m_delta, which is recomputed at each start, so that a copy or a second run
  // still aims at the same place.
  Point m_end;
};

class ScaleTo : public ActionInterval {
public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  ScaleTo* reverse() override { return nullptr; }

protected:
  // For ScaleTo the end values are final scales; ScaleBy stores factors in the same fields. The
  // start and delta values are rewritten at each start.
  float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1, m_deltaX = 0, m_deltaY = 0;
};

// Inherits update() and changes only how the deltas are computed, so both classes move the scale
// in a straight line.
class ScaleBy : public ScaleTo {
public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  Object* copyWithZone(Zone* zone) override;
  // Returns null if either factor is 0.
  ScaleBy* reverse() override;
};

class RotateTo : public ActionInterval {
public:
  static RotateTo* create(float duration, float angle);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  RotateTo* reverse() override { return nullptr; }

private:
  // m_diff is the signed turn chosen at the start, between -180 and 180 degrees.
  float m_end = 0, m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
  static RotateBy* create(float duration, float angle);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  RotateBy* reverse() override;

private:
  // m_angle is signed and may exceed a full turn.
  float m_angle = 0, m_start = 0;
};

class SkewTo : public ActionInterval {
public:
  static SkewTo* create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  SkewTo* reverse() override { return nullptr; }

private:
  float m_endX = 0, m_endY = 0, m_startX = 0, m_startY = 0;
};

class JumpBy : public ActionInterval {
public:
  static JumpBy* create(float duration, const Point& delta, float height, unsigned int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  JumpBy* reverse() override;

private:
  Point m_delta, m_start;
  // Height of each jump above the straight path, not above the highest end point.
  float m_height = 0;
  // With 0 jumps the node slides along the straight path, since the jump fraction stays 0.
  unsigned int m_jumps = 1;
};

// The meaning of the points depends on the user: BezierBy takes them as offsets from the node's
// position at the start, BezierTo as absolute positions.
struct BezierConfig {
  Point endPosition;
  Point controlPoint_1;
  Point controlPoint_2;
};

class BezierBy : public ActionInterval {
public:
  static BezierBy* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  BezierBy* reverse() override;

protected:
  // In BezierTo this is derived data, overwritten at every start.
  BezierConfig m_config;
  Point m_start;
};

class BezierTo : public BezierBy {
public:
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  Object* copyWithZone(Zone* zone) override;
  BezierTo* reverse() override { return nullptr; }

private:
  // The points as given by the caller; the source for every start and every copy.
  BezierConfig m_absolute;
};

// Through absolute control points on a cardinal spline; tension 0 is a
// Catmull-Rom curve.
class CardinalSplineTo : public ActionInterval {
public:
  // Returns null for a null or empty list.
  static CardinalSplineTo* create(float duration, PointArray* points, float tension);
  ~CardinalSplineTo() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  // Unlike the other "To" actions this one can be reversed, because its path is fully given by the
  // points and does not depend on where the node was.
  CardinalSplineTo* reverse() override;
  PointArray* getPoints() const { return m_points; }

private:
  // One reference is held until destruction. create() refuses a null list, so the methods use it
  // without a check.
  PointArray* m_points = nullptr;
  // Scales the tangents by (1 - tension) / 2. At 1 they vanish and the node follows straight lines
  // between the points.
  float m_tension = 0;
};

// Shows and hides the target `times` times; restores its visibility at the end.
class Blink : public ActionInterval {
public:
  static Blink* create(float duration, unsigned int times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  // A blink looks the same backwards for this purpose, so its reverse is a plain copy.
  ActionInterval* reverse() override { return copy(); }

private:
  unsigned int m_times = 1;
  // Recorded at each start and put back by stop(); a node that was hidden before is hidden again
  // afterwards.
  bool m_originalVisible = true;
};

// Opacity actions act on targets with the colour protocol; others are left alone.
class FadeIn : public ActionInterval {
public:
  static FadeIn* create(float duration);
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  // Gives a FadeOut of the same length, which runs from full opacity and not from the value this
  // fade had reached.
  ActionInterval* reverse() override;
};

class FadeOut : public ActionInterval {
public:
  static FadeOut* create(float duration);
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override;
};

class FadeTo : public ActionInterval {
public:
  // The opacity is clamped to 0..255.
  static FadeTo* create(float duration, int opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  FadeTo* reverse() override { return nullptr; }

private:
  // m_from is the opacity found at the start; m_to never changes after creation.
  unsigned char m_to = 0, m_from = 0;
};

class TintTo : public ActionInterval {
public:
  // Channels are clamped to 0..255.
  static TintTo* create(float duration, int r, int g, int b);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  TintTo* reverse() override { return nullptr; }

private:
  Color3B m_to, m_from;
};

class TintBy : public ActionInterval {
public:
  static TintBy* create(float duration, short dr, short dg, short db);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  TintBy* reverse() override;

private:
  // Signed changes per channel: negative values darken.
  short m_dr = 0, m_dg = 0, m_db = 0;
  // Starting channels, wide enough to be added to the changes before the result is clamped.
  short m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// Implemented by nodes that show one frame of an animation (sprites).
class FrameDisplay {
public:
  virtual ~FrameDisplay() = default;
  // The frame is passed as a plain Object, so the implementing node has to check that it is a kind
  // it can show.
  virtual void setDisplayFrame(Object* frame) = 0;
  virtual Object* getDisplayFrame() const = 0;
};

// A list of frames (retained objects, sprite frames in practice) shown for
// `delayPerUnit` seconds each, `loops` times.
class Animation : public Object {
public:
  static Animation* create();
  static Animation* createWithFrames(Array* frames, float delayPerUnit, unsigned int loops = 1);
  ~Animation() override;
  bool init() { return true; }
  void addFrame(Object* frame);
  // The list gives no extra references: a frame used beyond the animation's life must be retained.
  const std::vector<Object*>& getFrames() const { return m_frames; }
  float getDelayPerUnit() const { return m_delay; }
  void setDelayPerUnit(float d) { m_delay = d; }
  unsigned int getLoops() const { return m_loops; }
  void setLoops(unsigned int n) { m_loops = n; }
  bool getRestoreOriginalFrame() const { return m_restore; }
  void setRestoreOriginalFrame(bool r) { m_restore = r; }
  // Length of a single pass, without the loops: 4 frames of 0.1 seconds give 0.4. Animate
  // multiplies it by the loop count.
  float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }
  Animation* copy() const;

private:
  // Holds one reference per entry, released in the destructor, so a frame added twice is retained
  // twice.
  std::vector<Object*> m_frames;
  float m_delay = 0;
  unsigned int m_loops = 1;
  // If set, stopping an Animate puts back the frame the node showed before it started.
  bool m_restore = false;
};

class Animate : public ActionInterval {
public:
  // Returns null for a null animation; the animation is retained and shared, not copied.
  static Animate* create(Animation* animation);
  ~Animate() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  Animate* reverse() override;
  Animation* getAnimation() const { return m_animation; }

private:
  // Not null after create(), which is why update() and stop() read it unchecked.
  Animation* m_animation = nullptr;
  // The frame shown when the action started, held with a reference of its own so that it survives
  // while other frames are on display.
  Object* m_originalFrame = nullptr;
  // Holds the last step counted across all loops, not an index into the frames. With a single
  // frame and 3 loops it still runs from 0 to 2.
  long m_lastIndex = -1;
};

// Implemented by nodes with a percentage (progress timers).
class PercentageTarget {
public:
  virtual ~PercentageTarget() = default;
  virtual void setPercentage(float percent) = 0;
  virtual float getPercentage() const = 0;
};

class ProgressTo : public ActionInterval {
public:
  static ProgressTo* create(float duration, float percent);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  ProgressTo* reverse() override { return nullptr; }

private:
  // m_from is read from the node at the start, so a progress bar continues from where it stands.
  float m_to = 0, m_from = 0;
};

// Needs no startWithTarget() of its own: both ends are given, and the node jumps to the first
// value at the first update whatever it showed before.
class ProgressFromTo : public ActionInterval {
public:
  static ProgressFromTo* create(float duration, float from, float to);
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  ProgressFromTo* reverse() override;

private:
  float m_from = 0, m_to = 0;
};

// Implemented by nodes that take tweened named properties.
class ActionTweenDelegate {
public:
  virtual ~ActionTweenDelegate() = default;
  // Receives the current value, not the change since the last call, together with the name given
  // at creation.
  virtual void updateTweenAction(float value, const char* key) = 0;
};

class ActionTween : public ActionInterval {
public:
  static ActionTween* create(float duration, const char* key, float from, float to);
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  ActionTween* reverse() override;
  const std::string& getKey() const { return m_key; }

private:
  std::string m_key;
  float m_from = 0, m_to = 0;
};

// Grid effects are not drawn here: they keep their duration and finish.
class GridAction : public ActionInterval {
public:
  static GridAction* create(float duration, const Size& gridSize);
  Object* copyWithZone(Zone* zone) override;
  // There is no visible effect to undo, so the reverse only has to last equally long.
  ActionInterval* reverse() override { return copy(); }
  const Size& getGridSize() const { return m_gridSize; }

private:
  Size m_gridSize;
};

// Amplitude wrappers of grid actions: duration only; the inner action is
// kept (retained) but not run.
class AmplitudeAction : public ActionInterval {
public:
  ~AmplitudeAction() override;
  Action* getInnerAction() const { return m_other; }

protected:
  bool initWith(Action* other, float duration);
  // May be null. It is held only so that it can be read back and copied.
  Action* m_other = nullptr;
};

class AccelDeccelAmplitude : public AmplitudeAction {
public:
  static AccelDeccelAmplitude* create(Action* action, float duration);
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override { return copy(); }
};

class AccelAmplitude : public AmplitudeAction {
public:
  static AccelAmplitude* create(Action* action, float duration);
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override { return copy(); }
};

class DeccelAmplitude : public AmplitudeAction {
public:
  static DeccelAmplitude* create(Action* action, float duration);
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override { return copy(); }
};

// The camera action is a plain interval action here.
class ActionCamera : public ActionInterval {
public:
  static ActionCamera* create(float duration);
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override { return copy(); }
};

}  // namespace engine
