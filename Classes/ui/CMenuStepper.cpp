/*
 * Turns touches on two menu items into steps of a bounded value and reports them to a target.
 * ccTouchBegan notes the held button in m_touchedPart and starts the repeat timer, and update
 * steps the value while the hold lasts. ccTouchMoved clears the part when the finger leaves the
 * button; ccTouchEnded takes one last step if it is still set. Steps go through setValue and then
 * valueChanged, so limits apply to repeats and taps alike.
 */
#include "CMenuStepper.h"

#include <algorithm>

#include "SoundEffect.h"

#include "director/Director.h"
#include "menu/MenuItem.h"
#include "scheduler/Scheduler.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

using engine::MenuItem;
using engine::Point;

namespace {
// Until start-up sets its own, repeat steps sound through the toolkit's
// player like every other widget.
CMenuStepper::SoundFunc s_soundCallBack = &playToolkitSoundEffect;
// getTouchedPart hands these numbers to callers, and the header's initial 2 for m_touchedPart must
// stay equal to kNone.
constexpr int kMinus = 0, kPlus = 1, kNone = 2;
}  // namespace

void CMenuStepper::setSoundFunc(SoundFunc func) { s_soundCallBack = func; }
CMenuStepper::SoundFunc CMenuStepper::getSoundFunc() { return s_soundCallBack; }

CMenuStepper* CMenuStepper::create(MenuItem* minusItem, MenuItem* plusItem, engine::Object* target,
                                   engine::SEL_MenuHandler selector) {
  return engine::createAutoreleasedWith<CMenuStepper>(
      [&](CMenuStepper* s) { return s->initWithMinusSpriteAndPlusSprite(minusItem, plusItem, target, selector); });
}

CMenuStepper::~CMenuStepper() {
  unscheduleAllSelectors();
  engine::safeRelease(m_minusItem);
  engine::safeRelease(m_plusItem);
}

bool CMenuStepper::initWithMinusSpriteAndPlusSprite(MenuItem* minusItem, MenuItem* plusItem, engine::Object* target,
                                                    engine::SEL_MenuHandler selector) {
  if (!engine::LayerRGBA::init()) return false;
  setTouchEnabled(true);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  // With the anchor ignored, the position below places the layer's lower left corner at the
  // window's centre, and the items' positions count from there.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  setPosition(Point(win.width / 2, win.height / 2));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  m_enabled = true;
  m_minimum = 0;
  m_value = 0;
  m_maximum = 100;
  m_wraps = false;
  m_step = 1;
  m_target.set(target);
  m_selector = selector;
  if (minusItem) {
    // The setter only takes a reference; addChild is what puts the item on screen. Calling the
    // setter later does not change the children.
    setMinusItem(minusItem);
    addChild(minusItem);
  }
  if (plusItem) {
    setPlusItem(plusItem);
    addChild(plusItem);
  }
  return true;
}

void CMenuStepper::onEnter() {
  engine::LayerRGBA::onEnter();
  m_target.hold();
}

void CMenuStepper::onExit() {
  // A held button stops repeating when the stepper leaves.
  stopAutorepeat();
  // With no part set, a touch that ends after the exit takes no step.
  m_touchedPart = kNone;
  m_target.letGo();
  engine::LayerRGBA::onExit();
}

void CMenuStepper::registerWithTouchDispatcher() {
  // The last argument makes a claimed touch stop here instead of reaching what lies behind.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CMenuStepper::setMinimumValue(double value) {
  m_minimum = value;
  // Fits the current value to the new limit. With wrapping on, a value left outside jumps to the
  // opposite limit.
  setValue(m_value);
}

void CMenuStepper::setMaximumValue(double value) {
  m_maximum = value;
  setValue(m_value);
}

// Wrapping lands on the opposite limit itself and drops the overshoot: in 0..100, both 101 and 105
// become 0. The minimum is tested first, so it wins if the limits cross: with minimum 40 and
// maximum 30, a value of 30 becomes 40.
void CMenuStepper::setValue(double value) {
  if (value < m_minimum)
    value = m_wraps ? m_maximum : m_minimum;
  else if (value > m_maximum)
    value = m_wraps ? m_minimum : m_maximum;
  m_value = value;
}

void CMenuStepper::setMinusItem(MenuItem* item) {
  if (item == m_minusItem) return;
  if (item) item->retain();
  engine::safeRelease(m_minusItem);
  m_minusItem = item;
}

void CMenuStepper::setPlusItem(MenuItem* item) {
  if (item == m_plusItem) return;
  if (item) item->retain();
  engine::safeRelease(m_plusItem);
  m_plusItem = item;
}

// Resets the threshold as well as the count, so each hold starts at the slow pace again.
void CMenuStepper::startAutorepeat() {
  m_repeatCount = 0;
  m_repeatThreshold = 50;
  schedule(schedule_selector(CMenuStepper::update), 0.01f, engine::kRepeatForever, 0);
}

void CMenuStepper::stopAutorepeat() { unschedule(schedule_selector(CMenuStepper::update)); }

void CMenuStepper::valueChanged() { m_target.call(m_selector, static_cast<engine::Object*>(this)); }

void CMenuStepper::update(float) {
  if (++m_repeatCount < m_repeatThreshold) return;
  m_repeatCount = 0;
  // Cut to whole ticks, the waits run 50, 36, 26, 19, 13, 9, 6, 4 and then stay at 3.
  m_repeatThreshold = std::max(3.0f, static_cast<float>(static_cast<int>(m_repeatThreshold / 1.36f)));
  if (m_touchedPart == kMinus || m_touchedPart == kPlus) {
    setValue(m_touchedPart == kMinus ? m_value - m_step : m_value + m_step);
    if (s_soundCallBack) s_soundCallBack(m_soundNumber);
  }
  // Runs even when no part is set, as when a button is pressed at its limit: the target is called
  // with the value unchanged.
  valueChanged();
}

bool CMenuStepper::isTouchItem(MenuItem* item, engine::Touch* touch) const {
  if (!item || !item->isVisible() || !item->isEnabled()) return false;
  // In the item's own space its area starts at 0, 0, wherever the item stands.
  const Point p = item->convertTouchToNodeSpace(touch);
  const engine::Size& size = item->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// Returns whether a button was hit, not whether the value can move: a button at its limit is still
// highlighted and claims the touch, but sets no part.
bool CMenuStepper::updateLayoutUsingTouchLocation(engine::Touch* touch) {
  if (isTouchItem(m_minusItem, touch)) {
    m_minusItem->selected();
    if (m_value > m_minimum) m_touchedPart = kMinus;
    return true;
  }
  if (isTouchItem(m_plusItem, touch)) {
    m_plusItem->selected();
    if (m_value < m_maximum) m_touchedPart = kPlus;
    return true;
  }
  m_touchedPart = kNone;
  return false;
}

bool CMenuStepper::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!isVisible() || !m_enabled) return false;
  if (!updateLayoutUsingTouchLocation(touch)) return false;
  if (m_autorepeat) startAutorepeat();
  return true;
}

void CMenuStepper::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  const struct {
    MenuItem* item;
    int part;
  } items[] = {{m_minusItem, kMinus}, {m_plusItem, kPlus}};
  for (const auto& entry : items) {
    // A button still under the finger is skipped. Sliding back on does not set the part again, so
    // leaving the button ends the hold for good.
    if (!entry.item || isTouchItem(entry.item, touch)) continue;
    entry.item->unselected();
    if (m_touchedPart == entry.part) {
      if (m_enabled) stopAutorepeat();
      m_touchedPart = kNone;
    }
  }
}

void CMenuStepper::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  if (m_enabled) stopAutorepeat();
  // The item's own handler or the callback may release the stepper.
  retain();
  // The finger must still be on the button that was pressed. The item's own handler runs before
  // the step and so sees the old value.
  if (m_touchedPart == kMinus && isTouchItem(m_minusItem, touch)) {
    m_minusItem->activate();
    // Without autorepeat a tap only activates the item and leaves the value alone.
    if (m_autorepeat) {
      setValue(m_value - m_step);
      valueChanged();
    }
  } else if (m_touchedPart == kPlus && isTouchItem(m_plusItem, touch)) {
    m_plusItem->activate();
    if (m_autorepeat) {
      setValue(m_value + m_step);
      valueChanged();
    }
  }
  m_touchedPart = kNone;
  if (m_minusItem) m_minusItem->unselected();
  if (m_plusItem) m_plusItem->unselected();
  // May drop the last reference, so no member may be used after it.
  release();
}
