// Menu: a layer of menu items that is its own targeted, swallowing touch
// handler (default priority kMenuHandlerPriority, -128). Waiting, it claims
// a touch that lands on a visible item (only while the menu and all its
// ancestors are visible and it is enabled) and tracks it: the item under the
// finger is selected; on release it is unselected and activated. The item's
// tip callbacks run when the touch lands (enabled or disabled tip) and when
// it is released; a touch landing on a disabled item is claimed only when
// that item has a release tip or hold callbacks. Game thread only.
#pragma once

#include <vector>

#include "menu/MenuItem.h"
#include "node/Layer.h"

namespace engine {

class Array;

constexpr int kMenuHandlerPriority = -128;

enum MenuState { kMenuStateWaiting = 0, kMenuStateTrackingTouch = 1 };

class Menu : public LayerRGBA {
public:
  static Menu* create();
  // Null-terminated list of items.
  static Menu* create(MenuItem* item, ...);
  static Menu* createWithItem(MenuItem* item);
  static Menu* createWithArray(Array* items);
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  bool init() override;
  bool initWithItems(const std::vector<MenuItem*>& items);

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(Touch* touch, Event* event) override;
  void ccTouchMoved(Touch* touch, Event* event) override;
  void ccTouchEnded(Touch* touch, Event* event) override;
  void ccTouchCancelled(Touch* touch, Event* event) override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;

  // Touches change nothing while disabled.
  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  int getState() const { return m_state; }
  MenuItem* getSelectedItem() const { return m_selectedItem; }
  void setHandlerPriority(int priority) { setTouchPriority(priority); }

protected:
  // The topmost visible item under the touch, enabled or not.
  MenuItem* itemForTouch(Touch* touch);
  void finishTouch();

  bool m_enabled = true;
  int m_state = kMenuStateWaiting;
  MenuItem* m_selectedItem = nullptr;  // enabled item under the finger
  MenuItem* m_pressedItem = nullptr;   // item the touch landed on (retained)
};

}  // namespace engine
