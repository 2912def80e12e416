/*
 * Draws a value against a maximum as eight slots and lays a counted freeze overlay over the gauge.
 * setValue, setMaximum and the freeze calls store their number and go through updateUi, which
 * derives each slot's state and lets the slot change its own picture. Sizes and offsets come from
 * marker controls of the layout file, read through measure. A value of -1 means not set yet, so no
 * slot is drawn before the first setValue.
 */
#include "RageBar.h"

#include <algorithm>
#include <string>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "Layout.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

enum Anchor { kTopLeft = 0, kBottomLeft = 2, kLeft = 5 };

}  // namespace

// ---- RageSlot

const char* RageSlot::imageOf(int state) {
  switch (state) {
    case kFilled: return "FightLayer/rage1.png";
    case kFull: return "FightLayer/rage2.png";
    case kOverflow: return "FightLayer/rage3.png";
    default: return "FightLayer/rage0.png";
  }
}

void RageSlot::updateUi() {
  // Without this check a redraw in the same state would start a new fade.
  if (m_newState == m_state || !m_sprite) return;
  const int old = m_state;
  if (m_newState == kUnavailable) {
    m_sprite->setVisible(false);
  } else {
    // A picture that cannot be loaded leaves the former one on the slot.
    if (engine::Texture2D* texture = engine::TextureCache::sharedTextureCache()->addImage(imageOf(m_newState))) {
      m_sprite->setTexture(texture);
      m_sprite->setTextureRect(texture->getWholeRect());
    }
    m_sprite->setVisible(true);
  }
  // The initial state -1 is outside this range, so the first drawing has nothing to fade.
  if (old >= kUnavailable && old <= kOverflow) {
    // Drops a ghost still fading from an earlier change, so quick changes do not stack them.
    m_sprite->removeAllChildrenWithCleanup(true);
    if (engine::Sprite* ghost = engine::Sprite::create(imageOf(old))) {
      const engine::Size size = m_sprite->getContentSize();
      ghost->setPosition(engine::Point(size.width / 2, size.height / 2));
      m_sprite->addChild(ghost);
      ghost->runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
    }
  }
  m_state = m_newState;
}

// ---- RageBar

RageBar* RageBar::create() {
  return engine::createAutoreleasedWith<RageBar>([](RageBar* bar) { return bar->initBar(); });
}

// The slots are plain objects, not nodes, and are deleted here; entries that a failed initBar left
// null are harmless to delete.
RageBar::~RageBar() {
  for (RageSlot* s : m_slots) delete s;
}

engine::Size RageBar::measure(const char* name) const {
  engine::Node* control = m_layout->getByName(name);
  return control ? control->getContentSize() : engine::Size();
}

bool RageBar::initBar() {
  if (!engine::Node::init()) return false;
  try {
    m_layout = ConfigurableNode::create(engine::Size(24, 24), "fight/RageBar.xml");
    if (!m_layout) return false;
    for (int i = 0; i < kSlots; ++i)
      m_slots[i] = new RageSlot(m_layout->getByName<engine::Sprite>("slot" + std::to_string(i + 1)));

    const engine::Size inset1 = measure("bkgndInsetPoint1"), inset2 = measure("bkgndInsetPoint2");
    m_background = engine::Scale9Sprite::create(engine::Rect(inset1.width, inset1.height, inset2.width, inset2.height),
                                                "FightLayer/rage_bk.png");
    const engine::Size finset1 = measure("freezedInsetPoint1"), finset2 = measure("freezedInsetPoint2");
    m_freeze = engine::Scale9Sprite::create(engine::Rect(finset1.width, finset1.height, finset2.width, finset2.height),
                                            "FightLayer/rage_freezed.png");
    if (!m_background || !m_freeze) return false;
    // Measured again on every change of value, outside this guard: a file
    // that lacks them refuses the gauge here rather than raising mid-fight.
    measure("bkgndWidthParameters");
    measure("freezedWidthParameters");

    // The bar takes the background's size before the Layout calls below align things to it.
    setContentSize(m_background->getContentSize());
    m_background->addChild(m_layout);
    const engine::Size first = measure("firstSlotOffset");
    Layout(m_layout, kLeft, m_background, kLeft, engine::Point(first.width, first.height), true);
    addChild(m_background);
    const engine::Size bgOffset = measure("bkgndOffset");
    Layout(m_background, kBottomLeft, this, kBottomLeft, engine::Point(bgOffset.width, bgOffset.height), true);
    m_freeze->setVisible(false);
    addChild(m_freeze);
    const engine::Size freezeOffset = measure("freezedOffset");
    Layout(m_freeze, kTopLeft, m_background, kTopLeft, engine::Point(freezeOffset.width, freezeOffset.height), false);
  } catch (const GameException& e) {
    engine::logMessage("RageBar: %s", e.what());
    return false;
  }
  return true;
}

// The control's height is the base width and its width the step per point, with at most four
// points counted. For a control of 11 x 6, value 2 gives 6 + 2 x 11 = 28 and value 7 gives 6 + 4 x
// 11 = 50.
float RageBar::widthFor(const char* parameters) const {
  const engine::Size p = measure(parameters);
  const int shown = std::max(0, std::min(m_value, 4));
  return std::max(p.height + static_cast<float>(shown) * p.width, m_minWidth);
}

void RageBar::updateUi() {
  const bool frozen = m_freezeCounter >= 1;
  // isVisible still tells the state before this call, so the overlay is sized only as it appears;
  // this must stay ahead of setVisible.
  if (frozen && !m_freeze->isVisible()) {
    const float h = measure("freezedInsetPoint2").height - measure("freezedInsetPoint1").height + 1;
    m_freeze->setPreferredSize(engine::Size(widthFor("freezedWidthParameters"), h));
  }
  m_freeze->setVisible(frozen);
  if (m_value == m_drawnValue) return;

  const float h = measure("bkgndInsetPoint2").height - measure("bkgndInsetPoint1").height + 1;
  m_background->setPreferredSize(engine::Size(widthFor("bkgndWidthParameters"), h));
  for (int i = 0; i < kSlots; ++i) {
    int state;
    // With maximum 3, value 2 gives filled, filled, empty and then unavailable; value 5 gives
    // three full slots, two overflow slots and three unavailable ones.
    if (i < m_value)
      state = i >= m_maximum ? RageSlot::kOverflow : m_value >= m_maximum ? RageSlot::kFull : RageSlot::kFilled;
    else
      state = i < m_maximum ? RageSlot::kEmpty : RageSlot::kUnavailable;
    m_slots[i]->setNewState(state);
    m_slots[i]->updateUi();
  }
  m_drawnValue = m_value;
}

void RageBar::setValue(int value) {
  if (value == m_value) return;
  m_value = value;
  updateUi();
}

void RageBar::setMaximum(int maximum) {
  if (maximum == m_maximum) return;
  m_maximum = maximum;
  m_drawnValue = -1;  // the slots' states depend on the maximum too
  // Before the first setValue the maximum is just stored.
  if (m_value != -1) updateUi();
}

// Takes effect at the next resize, not at once.
void RageBar::setMinWidth(float width) { m_minWidth = width; }

// Freezes are counted, so two overlapping ones need two releases.
void RageBar::freeze(bool on) {
  m_freezeCounter = on ? m_freezeCounter + 1 : std::max(0, m_freezeCounter - 1);
  updateUi();
}

void RageBar::resetFreezeCounter() {
  m_freezeCounter = 0;
  updateUi();
}
