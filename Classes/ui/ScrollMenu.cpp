/*
 * Builds menus from item lists and adds a tap-or-scroll decision to the engine menu's touch
 * handling. The creators gather their items into a vector and pass it to createWithVector. During
 * a touch, began clears `scrolled`, moved may set it, and ended reads it to choose between
 * dropping the selection and letting Menu activate the item.
 */
#include "ScrollMenu.h"

#include <cmath>
#include <vector>

#include "director/Director.h"
#include "touch/TouchDispatcher.h"

using engine::Event;
using engine::MenuItem;
using engine::Touch;

ScrollMenu* ScrollMenu::createWithVector(const std::vector<MenuItem*>& items) {
  return engine::createAutoreleasedWith<ScrollMenu>([&](ScrollMenu* m) { return m->initWithItems(items); });
}

ScrollMenu* ScrollMenu::create(MenuItem* item, ...) {
  va_list args;
  va_start(args, item);
  ScrollMenu* menu = createWithItems(item, args);
  va_end(args);
  return menu;
}

ScrollMenu* ScrollMenu::createWithItems(MenuItem* first, va_list args) {
  std::vector<MenuItem*> items;
  // Reads until a null, so a call without the closing null would run past its arguments.
  for (MenuItem* i = first; i; i = va_arg(args, MenuItem*)) items.push_back(i);
  return createWithVector(items);
}

ScrollMenu* ScrollMenu::createWithArray(engine::Array* items) {
  std::vector<MenuItem*> v;
  // A null array gives an empty menu; objects that are not menu items are left out.
  if (items)
    for (engine::Object* o : items->data())
      if (auto* i = dynamic_cast<MenuItem*>(o)) v.push_back(i);
  return createWithVector(v);
}

void ScrollMenu::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
}

bool ScrollMenu::ccTouchBegan(Touch* touch, Event* event) {
  scrolled = false;
  return Menu::ccTouchBegan(touch, event);
}

void ScrollMenu::ccTouchMoved(Touch* touch, Event* event) {
  const engine::Point moved = touch->getLocation() - touch->getStartLocation();
  // Set here but never cleared, so a finger that returns to its start stays a scroll. Exactly 10
  // points is still a tap.
  if (std::fabs(moved.x) > kScrollMenuTapTolerance || std::fabs(moved.y) > kScrollMenuTapTolerance) scrolled = true;
  Menu::ccTouchMoved(touch, event);
}

void ScrollMenu::ccTouchEnded(Touch* touch, Event* event) {
  if (m_state != engine::kMenuStateTrackingTouch) return;
  if (scrolled) {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    retain();  // the release tip may remove the menu
    finishTouch();
    Node::release();
    return;
  }
  // Must precede Menu's handling, which runs the item's callback: the other handlers have lost the
  // touch by then.
  if (m_selectedItem && exclusiveTap)
    engine::Director::sharedDirector()->getTouchDispatcher()->takeTouchFromOthers(touch, this);
  Menu::ccTouchEnded(touch, event);
}
