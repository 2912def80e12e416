// Actions made of actions: sequence, spawn, repeat, delay, reverse time and
// an action aimed at another node. Composites retain their children and
// expose them, so game code can walk a tree of actions (children in order,
// repeat counts, inner actions, tags and durations). Game thread only.
#pragma once

#include <vector>

#include "actions/Action.h"

namespace engine {

class Array;

// Runs its actions one after another; its duration is their sum.
class Sequence : public ActionInterval {
public:
  // Null-terminated argument list.
  static Sequence* create(FiniteTimeAction* first, ...);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(Array* actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
  ~Sequence() override;
  bool initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  Sequence* reverse() override;
  const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
  void clear();
  std::vector<FiniteTimeAction*> m_actions;
  std::vector<float> m_starts;
  std::vector<int> m_state;  // 0 not started, 1 running, 2 finished
};

// Runs its actions together; its duration is the longest one's.
class Spawn : public ActionInterval {
public:
  static Spawn* create(FiniteTimeAction* first, ...);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(Array* actions);
  static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
  ~Spawn() override;
  bool initWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Object* copyWithZone(Zone* zone) override;
  Spawn* reverse() override;
  const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
  std::vector<FiniteTimeAction*> m_actions;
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
