// Easing: wrappers that run an inner interval action through a time curve.
// The reverse of an eased action runs the reversed inner action through the
// mirrored curve, so it retraces the original exactly. Game thread only.
#pragma once

#include "actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
  // Runs `action` through the identity curve; null for a null action.
  static ActionEase* create(ActionInterval* action);
  ~ActionEase() override;
  bool initWithAction(ActionInterval* inner);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* reverse() override;
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* getInnerAction() const { return m_inner; }
  // The curve: 0 -> 0 and 1 -> 1.
  virtual float ease(float t) const { return t; }

protected:
  ActionInterval* m_inner = nullptr;
};

class EaseRateAction : public ActionEase {
public:
  float getRate() const { return m_rate; }
  void setRate(float r) { m_rate = r; }

protected:
  float m_rate = 1;
};

#define ENGINE_EASE_RATE(Class)                               \
  class Class : public EaseRateAction {                       \
  public:                                                     \
    static Class* create(ActionInterval* action, float rate); \
    float ease(float t) const override;                       \
    Object* copyWithZone(Zone* zone) override;                \
  };
ENGINE_EASE_RATE(EaseIn)
ENGINE_EASE_RATE(EaseOut)
ENGINE_EASE_RATE(EaseInOut)
#undef ENGINE_EASE_RATE

#define ENGINE_EASE(Class)                        \
  class Class : public ActionEase {               \
  public:                                         \
    static Class* create(ActionInterval* action); \
    float ease(float t) const override;           \
    Object* copyWithZone(Zone* zone) override;    \
  };
ENGINE_EASE(EaseExponentialIn)
ENGINE_EASE(EaseExponentialOut)
ENGINE_EASE(EaseSineOut)
ENGINE_EASE(EaseBackOut)
ENGINE_EASE(EaseBounceOut)
#undef ENGINE_EASE

class EaseElasticOut : public ActionEase {
public:
  static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
  float ease(float t) const override;
  Object* copyWithZone(Zone* zone) override;
  float getPeriod() const { return m_period; }

private:
  float m_period = 0.3f;
};

// The mirror image of another ease's curve: 1 - f(1 - t).
class EaseMirror : public ActionEase {
public:
  static EaseMirror* create(ActionInterval* action, ActionEase* curve);
  ~EaseMirror() override;
  float ease(float t) const override;
  Object* copyWithZone(Zone* zone) override;
  ActionInterval* reverse() override;

private:
  ActionEase* m_curve = nullptr;
};

}  // namespace engine
