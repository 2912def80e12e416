// A menu that can sit inside a scroll or table view: it does not swallow
// touches, so the view behind it still scrolls under a finger that landed on
// a button, and it activates no item when the finger moved more than
// kScrollMenuTapTolerance points from where it landed (that touch was a
// scroll, not a tap). With `exclusiveTap` set, a tap that activates an item
// is first taken away from every other targeted handler, so a table cell
// under the button does not also see it. An engine node: game thread only,
// alive while its parent or a retain keeps it.
#pragma once

#include <cstdarg>

#include "menu/Menu.h"

// Points a touch may move, along either axis, and still count as a tap.
constexpr float kScrollMenuTapTolerance = 10.0f;

class ScrollMenu : public engine::Menu {
public:
  // Null-terminated list of items.
  static ScrollMenu* create(engine::MenuItem* item, ...);
  static ScrollMenu* createWithItems(engine::MenuItem* first, va_list args);
  static ScrollMenu* createWithArray(engine::Array* items);
  static ScrollMenu* create() { return createWithArray(nullptr); }

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  // True while the current touch has moved too far to be a tap.
  bool isScrolled() const { return scrolled; }

  // True in a new menu; screens whose cells must also see the tap clear it.
  bool exclusiveTap = true;

protected:
  bool scrolled = false;

private:
  static ScrollMenu* createWithVector(const std::vector<engine::MenuItem*>& items);
};
