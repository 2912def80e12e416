/*
 * Builds a menu from a list of items and turns one touch at a time into selecting and activating
 * one of them. ccTouchBegan moves the state from waiting to tracking and holds a reference on the
 * item hit, moves select or unselect that same item, and finishTouch gives the reference back and
 * returns to waiting. Callbacks may remove items or the menu itself, so references are taken and
 * members cleared before they run.
 */
#include "menu/Menu.h"

#include <cstdarg>

#include "director/Director.h"

namespace engine {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(MenuItem* item, ...) {
  std::vector<MenuItem*> items;
  va_list args;
  va_start(args, item);
  // The list ends at the first null, so a caller must close it with a null pointer of pointer
  // size.
  for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
  va_end(args);
  return createWithItems(items);
}

Menu* Menu::createWithItem(MenuItem* item) {
  return createWithItems(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(Array* items) {
  std::vector<MenuItem*> v;
  if (items)
    for (Object* o : items->data())
      if (auto i = dynamic_cast<MenuItem*>(o)) v.push_back(i);
  return createWithItems(v);
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  return createAutoreleasedWith<Menu>([&](Menu* m) { return m->initWithItems(items); });
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  Layer::init();
  m_touchPriority = kMenuHandlerPriority;
  m_touchMode = kTouchesOneByOne;
  m_swallowsTouches = true;
  setTouchEnabled(true);
  m_enabled = true;
  Size win = Director::sharedDirector()->getWinSize();
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(win);
  setPosition(Point(win.width / 2, win.height / 2));
  int z = 0;
  // Rising z puts later items on top, and itemForTouch therefore prefers them where items overlap.
  for (MenuItem* i : items) addChild(i, z++);
  m_selectedItem = nullptr;
  m_state = kMenuStateWaiting;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void Menu::registerWithTouchDispatcher() {
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  Point p = touch->getLocation();
  // The backward scan finds the topmost item only if the children are in drawing order.
  sortAllChildren();
  for (size_t i = m_children.size(); i-- > 0;) {
    auto item = dynamic_cast<MenuItem*>(m_children[i]);
    if (item && item->isVisible() && item->containsWorldPoint(p)) return item;
  }
  return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event*) {
  if (m_state != kMenuStateWaiting || !m_enabled || !isEffectivelyVisible()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  item->retain();  // the tips may remove it
  item->showHoldingTip();
  bool claim = item->isEnabled() || item->hasHoldCallbacks() || item->hasReleaseTip();
  // The tip callback may have taken the item out of this menu, in which case the touch is not
  // claimed and the extra reference is dropped below.
  if (claim && item->getParent() == this) {
    m_pressedItem = item;  // keeps the reference taken above
    m_state = kMenuStateTrackingTouch;
    item->holdStart();
    if (item->isEnabled() && m_pressedItem == item) {
      m_selectedItem = item;
      item->selected();
    }
    return true;
  }
  item->release();
  return false;
}

void Menu::ccTouchMoved(Touch* touch, Event*) {
  if (m_state != kMenuStateTrackingTouch) return;
  MenuItem* item = itemForTouch(touch);
  // A disabled item counts as no item, so sliding back onto it does not select it.
  if (item && !item->isEnabled()) item = nullptr;
  // Only the item the touch landed on can be selected again.
  if (item != m_pressedItem) item = nullptr;
  if (item == m_selectedItem) return;
  if (m_selectedItem) m_selectedItem->unselected();
  m_selectedItem = item;
  if (m_selectedItem) m_selectedItem->selected();
}

// The members are reset before the callbacks run, so if one of them takes the menu off the scene,
// onExit finds it waiting and does not end the same press twice.
void Menu::finishTouch() {
  MenuItem* pressed = m_pressedItem;
  m_pressedItem = nullptr;
  m_state = kMenuStateWaiting;
  if (pressed) {
    pressed->runReleaseTip();
    pressed->holdEnd();
    pressed->release();
  }
}

void Menu::ccTouchEnded(Touch*, Event*) {
  if (m_state != kMenuStateTrackingTouch) return;
  MenuItem* item = m_selectedItem;
  m_selectedItem = nullptr;
  retain();  // the item's handler may remove the menu
  if (item) {
    // finishTouch gives up the press's reference, yet the item is still needed for activate. The
    // order is unselect, release tip, hold end, then activation.
    item->retain();
    item->unselected();
  }
  finishTouch();
  if (item) {
    item->activate();
    item->release();
  }
  Node::release();
}

// Tip and hold callbacks are closed as on a normal release, but the item is not activated.
void Menu::ccTouchCancelled(Touch*, Event*) {
  if (m_state != kMenuStateTrackingTouch) return;
  if (m_selectedItem) m_selectedItem->unselected();
  m_selectedItem = nullptr;
  retain();
  finishTouch();
  Node::release();
}

void Menu::onExit() {
  // Leaving the scene in mid-press must end it here, or the pressed item would stay retained and
  // the menu would refuse new touches when shown again.
  if (m_state == kMenuStateTrackingTouch) {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    finishTouch();
  }
  LayerRGBA::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  // A removed item is no longer unselected or activated by the release. If it is also the pressed
  // item, its reference stays until finishTouch, which still runs its release tip and hold end.
  if (child == m_selectedItem) m_selectedItem = nullptr;
  LayerRGBA::removeChild(child, cleanup);
}

}  // namespace engine
