// Actions: timed changes of a node, stepped by the ActionManager. An action
// runs on one target at a time (startWithTarget .. stop). `update(t)` takes
// the normalised time 0..1; `step(dt)` advances by seconds. `copyWithZone`
// (the virtual behind `copy`) and `reverse` return new actions with a
// pending release, like `create`; `reverse` of an absolute ("to") action is
// null. Game thread only.
#pragma once

#include <functional>

#include "base/Geometry.h"
#include "base/Object.h"

namespace engine {

class Node;

constexpr int kActionTagInvalid = -1;

class Action : public Object {
public:
  static Action* create();
  bool init() { return true; }

  virtual bool isDone() { return true; }
  virtual void startWithTarget(Node* target);
  virtual void stop();
  virtual void step(float dt) { (void)dt; }
  virtual void update(float t) { (void)t; }
  // Subclasses override this; the zone is unused.
  virtual Object* copyWithZone(Zone* zone);
  Action* copy() { return static_cast<Action*>(copyWithZone(nullptr)); }
  virtual Action* reverse() { return nullptr; }

  Node* getTarget() const { return m_target; }
  void setTarget(Node* target) { m_target = target; }
  Node* getOriginalTarget() const { return m_originalTarget; }
  void setOriginalTarget(Node* target) { m_originalTarget = target; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

protected:
  Node* m_target = nullptr;
  Node* m_originalTarget = nullptr;
  int m_tag = kActionTagInvalid;
};

class FiniteTimeAction : public Action {
public:
  float getDuration() const { return m_duration; }
  void setDuration(float d) { m_duration = d; }
  FiniteTimeAction* reverse() override { return nullptr; }
  FiniteTimeAction* copy() { return static_cast<FiniteTimeAction*>(copyWithZone(nullptr)); }

protected:
  float m_duration = 0;
};

// An action that lasts `duration` seconds. The elapsed time grows by each
// step's delta, at most by the step cap when one is set (0 = none).
class ActionInterval : public FiniteTimeAction {
public:
  static ActionInterval* create(float duration);
  bool initWithDuration(float d);
  bool init() { return true; }

  bool isDone() override { return m_elapsed >= m_duration; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* copy() { return static_cast<ActionInterval*>(copyWithZone(nullptr)); }
  ActionInterval* reverse() override { return nullptr; }

  float getElapsed() const { return m_elapsed; }
  // The largest delta one step may add (the slow panel fades use 0.05 s).
  void setMaxStep(float seconds) { m_maxStep = seconds; }
  float getMaxStep() const { return m_maxStep; }

protected:
  void copyBase(ActionInterval* to) const {
    to->m_duration = m_duration;
    to->m_maxStep = m_maxStep;
    to->m_tag = m_tag;
  }
  float m_elapsed = 0;
  float m_maxStep = 0;
};

// An action that happens at once: one step runs update(1).
class ActionInstant : public FiniteTimeAction {
public:
  bool isDone() override { return true; }
  void step(float dt) override;
  // An instant is its own reverse by default.
  ActionInstant* reverse() override { return static_cast<ActionInstant*>(copy()); }
};

// Repeats its inner action for ever; never done.
class RepeatForever : public Action {
public:
  static RepeatForever* create(ActionInterval* action);
  explicit RepeatForever(ActionInterval* inner);
  ~RepeatForever() override;
  bool init() { return m_inner != nullptr; }
  bool isDone() override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  Object* copyWithZone(Zone* zone) override;
  RepeatForever* reverse() override;
  ActionInterval* getInnerAction() const { return m_inner; }

private:
  ActionInterval* m_inner;
};

}  // namespace engine
