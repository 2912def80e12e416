/*
 * Control turns event bits into handler calls through a list of target, action and mask bindings,
 * and ControlButton feeds it from touches. Each state setter ends in the virtual needsLayout,
 * which for a button picks the background and title of the current state, then sizes and centres
 * them. A touch runs from ccTouchBegan through ccTouchMoved to ccTouchEnded or ccTouchCancelled,
 * with m_touchMoving marking the press and m_touchInside remembering which side of the edge the
 * finger was last on. Highlight is changed before the matching event goes out, so handlers see the
 * new look.
 */
#include "menu/ControlButton.h"

#include <algorithm>

#include "director/Director.h"

namespace engine {

bool Control::init() {
  Layer::init();
  m_touchMode = kTouchesOneByOne;
  m_swallowsTouches = true;
  m_touchPriority = 0;
  setTouchEnabled(true);
  // Position then means the centre of the control, so a resize in needsLayout grows it evenly on
  // both sides.
  ignoreAnchorPointForPosition(false);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(Size());
  return true;
}

void Control::onEnter() { LayerRGBA::onEnter(); }
void Control::onExit() { LayerRGBA::onExit(); }

void Control::registerWithTouchDispatcher() {
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

void Control::addTargetWithActionForControlEvents(Object* target, SEL_ControlHandler action, ControlEvent events) {
  if (!target || !action || !events) return;
  m_bindings.push_back({target, action, events});
}

void Control::removeTargetWithActionForControlEvents(Object* target, SEL_ControlHandler action, ControlEvent events) {
  // A null action matches each action bound for that target. Only the given bits are cleared, and
  // a binding is dropped once its mask is empty: mask 0x21 less 0x01 stays as 0x20.
  for (auto& b : m_bindings)
    if (b.target == target && (!action || b.action == action)) b.events &= ~events;
  m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(), [](const Binding& b) { return !b.events; }),
                   m_bindings.end());
}

void Control::sendActionsForControlEvents(ControlEvent events) {
  retain();  // a handler may remove the control
  // Walks the bits from lowest to highest, so events 0x21 calls the touch-down handlers before the
  // touch-up-inside ones. Bits above value-changed are ignored.
  for (ControlEvent bit = 1; bit && bit <= kControlEventValueChanged; bit <<= 1) {
    if (!(events & bit)) continue;
    // Handlers may add or remove bindings, which would invalidate an iterator into m_bindings. A
    // change made by a handler takes effect from the next bit on.
    std::vector<Binding> copy(m_bindings);
    for (const Binding& b : copy)
      if (b.events & bit) (b.target->*b.action)(this, bit);
  }
  release();
}

void Control::setEnabled(bool e) {
  m_enabled = e;
  needsLayout();
}
void Control::setSelected(bool s) {
  m_selected = s;
  needsLayout();
}
void Control::setHighlighted(bool h) {
  m_highlighted = h;
  needsLayout();
}

// The order of the tests is the precedence: a disabled control shows as disabled even while
// pressed, and a selected one shows as highlighted during a press.
ControlState Control::getState() const {
  if (!m_enabled) return kControlStateDisabled;
  if (m_highlighted) return kControlStateHighlighted;
  if (m_selected) return kControlStateSelected;
  return kControlStateNormal;
}

bool Control::isTouchInside(Touch* touch) const {
  Point p = touch->getLocation();
  // boundingBox is in the parent's space, so the touch has to be brought there before the two are
  // compared.
  if (m_parent) p = m_parent->convertToNodeSpace(p);
  return boundingBox().containsPoint(p);
}

// ---- ControlButton

ControlButton* ControlButton::create(Node* title, Node* background) {
  return createAutoreleasedWith<ControlButton>(
      [&](ControlButton* b) { return b->initWithTitleAndBackground(title, background); });
}

ControlButton* ControlButton::create(Node* background) { return create(nullptr, background); }

bool ControlButton::initWithTitleAndBackground(Node* title, Node* background) {
  if (!background || !Control::init()) return false;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  setForState(m_backgrounds, background, kControlStateNormal, 0);
  if (title) setForState(m_titles, title, kControlStateNormal, 1);
  needsLayout();
  return true;
}

// Null comes back only when neither the asked state nor the normal one has a node.
Node* ControlButton::forState(const std::map<int, Node*>& m, ControlState s) const {
  auto it = m.find(s);
  if (it != m.end()) return it->second;
  it = m.find(kControlStateNormal);
  return it == m.end() ? nullptr : it->second;
}

// Setting the node already held changes nothing, and a null node just empties the state so that
// forState falls back to normal. Callers must run needsLayout afterwards, because
// m_currentBackground or m_currentTitle may still name the removed child.
void ControlButton::setForState(std::map<int, Node*>& m, Node* node, ControlState s, int z) {
  auto it = m.find(s);
  if (it != m.end()) {
    if (it->second == node) return;
    removeChild(it->second, true);
    m.erase(it);
  }
  if (!node) return;
  node->setAnchorPoint(Point(0.5f, 0.5f));
  addChild(node, z);
  m[s] = node;
}

void ControlButton::setBackgroundSpriteForState(Node* bg, ControlState s) {
  setForState(m_backgrounds, bg, s, 0);
  needsLayout();
}
Node* ControlButton::getBackgroundSpriteForState(ControlState s) const { return forState(m_backgrounds, s); }

void ControlButton::setTitleLabelForState(Node* title, ControlState s) {
  setForState(m_titles, title, s, 1);
  needsLayout();
}
Node* ControlButton::getTitleLabelForState(ControlState s) const { return forState(m_titles, s); }

void ControlButton::setPreferredSize(const Size& size) {
  m_preferredSize = size;
  needsLayout();
}

void ControlButton::setMargins(float h, float v) {
  m_marginH = h;
  m_marginV = v;
  needsLayout();
}

void ControlButton::needsLayout() {
  ControlState s = getState();
  m_currentBackground = forState(m_backgrounds, s);
  m_currentTitle = forState(m_titles, s);
  for (auto& kv : m_backgrounds) kv.second->setVisible(kv.second == m_currentBackground);
  for (auto& kv : m_titles) kv.second->setVisible(kv.second == m_currentTitle);
  Size titleSize = m_currentTitle ? m_currentTitle->getContentSize() : Size();
  // With a preferred size of 170 x 56, margins 12 and 2 and a 300 x 26 title, the width is
  // max(170, 300 + 24) = 324 and the height is max(56, 26 + 4) = 56.
  Size size(std::max(m_preferredSize.width, titleSize.width + 2 * m_marginH),
            std::max(m_preferredSize.height, titleSize.height + 2 * m_marginV));
  // With neither a preferred size nor a title the formula would give just the margins, so the
  // background's own size is used.
  if (m_preferredSize.width <= 0 && m_preferredSize.height <= 0 && !m_currentTitle && m_currentBackground)
    size = m_currentBackground->getContentSize();
  // The background is stretched to the button (a nine-slice sprite keeps its
  // corners when its content size changes).
  for (auto& kv : m_backgrounds) {
    kv.second->setContentSize(size);
    kv.second->setPosition(Point(size.width / 2, size.height / 2));
  }
  for (auto& kv : m_titles) kv.second->setPosition(Point(size.width / 2, size.height / 2));
  setContentSize(size);
}

bool ControlButton::ccTouchBegan(Touch* touch, Event*) {
  if (!isTouchInside(touch) || !m_enabled || !isEffectivelyVisible()) return false;
  m_touchMoving = true;
  m_touchInside = true;
  setHighlighted(true);
  sendActionsForControlEvents(kControlEventTouchDown);
  return true;
}

void ControlButton::ccTouchMoved(Touch* touch, Event*) {
  if (!m_enabled || !m_touchMoving) return;
  // Crossing the edge sends one enter or exit in place of the inside or outside event for that
  // move. m_touchInside keeps the previous side until the send is over.
  bool inside = isTouchInside(touch);
  if (inside && !m_touchInside) {
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDragEnter);
  } else if (inside) {
    sendActionsForControlEvents(kControlEventTouchDragInside);
  } else if (m_touchInside) {
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchDragExit);
  } else {
    sendActionsForControlEvents(kControlEventTouchDragOutside);
  }
  m_touchInside = inside;
}

void ControlButton::ccTouchEnded(Touch* touch, Event*) {
  m_touchMoving = false;
  setHighlighted(false);
  // Sending comes last, since a handler may drop the button and no member is touched after it.
  sendActionsForControlEvents(isTouchInside(touch) ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void ControlButton::ccTouchCancelled(Touch*, Event*) {
  m_touchMoving = false;
  setHighlighted(false);
  sendActionsForControlEvents(kControlEventTouchCancel);
}

}  // namespace engine
