// The target of a widget's target-and-selector callback. A widget may only
// call its target while it is in the running scene (touches and its own
// timers reach it only then), so it holds a reference to the target from
// entering the scene to leaving it: the target cannot die while it may be
// called, and a target that owns the widget (the usual case: the screen that
// added it) is not kept alive by it once the widget leaves. Game thread
// only; owned by value by the widget.
#pragma once

#include "base/Object.h"

class CallbackTarget {
public:
  CallbackTarget() = default;
  CallbackTarget(const CallbackTarget&) = delete;
  CallbackTarget& operator=(const CallbackTarget&) = delete;
  ~CallbackTarget() { letGo(); }

  // Replaces the target; a held old target is let go, and the new one is
  // held when the widget holds its target at the moment.
  void set(engine::Object* target) {
    if (target == m_target) return;
    const bool holding = m_held;
    letGo();
    m_target = target;
    if (holding) hold();
  }
  engine::Object* get() const { return m_target; }

  // The widget entered the running scene.
  void hold() {
    if (m_held || !m_target) return;
    m_target->retain();
    m_held = true;
  }
  // The widget left it (or dies).
  void letGo() {
    if (!m_held) return;
    m_held = false;
    m_target->release();
  }
  bool isHeld() const { return m_held; }

  // Calls `selector` on the target with `argument`, keeping the target for
  // the length of the call. Nothing without a selector or without a
  // target: a member call on no object is undefined even when the member
  // does not use it.
  template <class Selector, class Arg>
  void call(Selector selector, Arg argument) const {
    engine::Object* target = m_target;
    if (!selector || !target) return;
    target->retain();
    (target->*selector)(argument);
    target->release();
  }

private:
  engine::Object* m_target = nullptr;
  bool m_held = false;
};
