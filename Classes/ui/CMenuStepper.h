// A minus/plus value stepper: two menu items that lower or raise a value by
// a step within limits (or wrap around them), on release of a tap and with
// accelerating repetition while a button is held. The repetition ticks every
// 0.01 s on the scheduler: the first repeat comes after 50 ticks (0.5 s),
// then the wait shrinks by a factor of 1.36 down to 3 ticks.
//
// Game thread only. The stepper retains its two items (also its children)
// and holds the target of its value-changed callback while it is in the
// running scene (CallbackTarget.h). The sound of a repeat step goes through
// one process-wide function (setSoundFunc), by default the toolkit's sound
// player (SoundEffect.h).
#pragma once

#include "CallbackTarget.h"
#include "node/Layer.h"

namespace engine {
class MenuItem;
}

class CMenuStepper : public engine::LayerRGBA {
public:
  typedef void (*SoundFunc)(int sound);

  static CMenuStepper* create(engine::MenuItem* minusItem, engine::MenuItem* plusItem, engine::Object* target,
                              engine::SEL_MenuHandler selector);
  static void setSoundFunc(SoundFunc func);
  static SoundFunc getSoundFunc();

  CMenuStepper() = default;
  ~CMenuStepper() override;
  bool initWithMinusSpriteAndPlusSprite(engine::MenuItem* minusItem, engine::MenuItem* plusItem, engine::Object* target,
                                        engine::SEL_MenuHandler selector);

  // The repeat tick.
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void registerWithTouchDispatcher() override;

  virtual void setMinimumValue(double value);
  virtual void setMaximumValue(double value);
  // Clamps (or wraps) and stores; does not call the callback.
  virtual void setValue(double value);
  virtual double getValue() const { return m_value; }
  virtual void setStepValue(double value) { m_step = value; }
  virtual double getStepValue() const { return m_step; }
  virtual engine::MenuItem* getMinusItem() const { return m_minusItem; }
  virtual void setMinusItem(engine::MenuItem* item);
  virtual engine::MenuItem* getPlusItem() const { return m_plusItem; }
  virtual void setPlusItem(engine::MenuItem* item);

  double getMinimumValue() const { return m_minimum; }
  double getMaximumValue() const { return m_maximum; }
  void setWraps(bool wraps) { m_wraps = wraps; }
  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  void setAutorepeat(bool on) { m_autorepeat = on; }
  void setSoundNumber(int sound) { m_soundNumber = sound; }
  // 0 minus, 1 plus, 2 none.
  int getTouchedPart() const { return m_touchedPart; }

  void startAutorepeat();
  void stopAutorepeat();

private:
  bool isTouchItem(engine::MenuItem* item, engine::Touch* touch) const;
  bool updateLayoutUsingTouchLocation(engine::Touch* touch);
  void valueChanged();

  engine::MenuItem* m_minusItem = nullptr;  // retained
  double m_value = 0;
  bool m_enabled = false;
  bool m_wraps = false;
  double m_minimum = 0;
  double m_maximum = 0;
  double m_step = 0;
  int m_touchedPart = 2;
  int m_repeatCount = 0;
  float m_repeatThreshold = 100;
  CallbackTarget m_target;
  engine::SEL_MenuHandler m_selector = nullptr;
  int m_soundNumber = 0;
  bool m_autorepeat = true;
  engine::MenuItem* m_plusItem = nullptr;  // retained
};
