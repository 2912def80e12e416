// Actions made of actions: sequence, spawn, repeat, delay, reverse time and
// an action aimed at another node. Composites retain their children and
// expose them, so game code can walk a tree of actions (children in order,
// repeat counts, inner actions, tags and durations). Game thread only.
#pragma once

#include <vector>

#include "actions/Action.h"

namespace engine {

class Array;

// The retained, ordered child list of Sequence and Spawn and their factories.
template <class Derived>
class ActionList : public ActionInterval {
public:
  // Null-terminated argument list.
  static Derived* create(FiniteTimeAction* first, ...);
  static Derived* create(const std::vector<FiniteTimeAction*>& actions);
  static Derived* create(Array* actions);
  static Derived* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
  ~ActionList() override { releaseActions(); }
  bool initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return static_cast<Derived*>(this)->initWithActions({a, b});
  }
  const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

protected:
  // Retains the new children in place of the old ones; false, with nothing
  // changed, when the list is empty or holds a null.
  bool setActions(const std::vector<FiniteTimeAction*>& actions);
  void releaseActions();
  // A copy of every child, in order.
  std::vector<FiniteTimeAction*> copiedActions() const;

  std::vector<FiniteTimeAction*> m_actions;
};

// Runs its actions one after another; its duration is their sum.
class Sequence : public ActionList<Sequence> {
public:
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  Sequence* reverse() override;

private:
  std::vector<float> m_starts;
  std::vector<int> m_state;  // 0 not started, 1 running, 2 finished
};

// Runs its actions together; its duration is the longest one's.
class Spawn : public ActionList<Spawn> {
public:
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  Spawn* reverse() override;

private:
  std::vector<int> m_state;
};

// Runs its inner action `times` times.
class Repeat : public ActionInterval {
public:
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  Repeat(FiniteTimeAction* inner, unsigned int times);
  ~Repeat() override;
  bool init() { return m_inner != nullptr; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  Repeat* reverse() override;
  FiniteTimeAction* getInnerAction() const { return m_inner; }
  unsigned int getTimes() const { return m_times; }

private:
  FiniteTimeAction* m_inner;
  unsigned int m_times;
  unsigned int m_done = 0;
  bool m_innerRunning = false;
};

// Waits.
class DelayTime : public ActionInterval {
public:
  static DelayTime* create(float duration);
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override { return copy(); }
};

// Runs its inner action backwards in time.
class ReverseTime : public ActionInterval {
public:
  static ReverseTime* create(FiniteTimeAction* action);
  explicit ReverseTime(FiniteTimeAction* inner);
  ~ReverseTime() override;
  bool init() { return m_inner != nullptr; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  // The inner action itself (null when it is not an interval action).
  ActionInterval* reverse() override;
  FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
  FiniteTimeAction* m_inner;
};

// Runs its inner action on a fixed node, whatever node runs this one.
class TargetedAction : public ActionInterval {
public:
  static TargetedAction* create(Node* target, FiniteTimeAction* action);
  TargetedAction(Node* target, FiniteTimeAction* inner);
  ~TargetedAction() override;
  bool init() { return m_inner != nullptr && m_forcedTarget != nullptr; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  TargetedAction* reverse() override;
  FiniteTimeAction* getAction() const { return m_inner; }
  Node* getForcedTarget() const { return m_forcedTarget; }

private:
  Node* m_forcedTarget;
  FiniteTimeAction* m_inner;
};

}  // namespace engine
