// Binds a menu item's tap to a member of the screen or cell that holds it,
// through a weak handle: a target the item retained would keep its holder
// alive for ever, and a tap after the holder went does nothing. Header-only;
// game thread.
#pragma once

#include "menu/MenuItem.h"
#include "node/NodeHandle.h"

template <class T>
void bindItemTap(engine::MenuItem* item, T* holder, void (T::*handler)(engine::Object*)) {
  if (!item) return;
  item->setTarget(nullptr, nullptr);
  engine::NodeHandle<T> self(holder);
  item->setCallback([self, handler](engine::Object* sender) {
    if (T* h = self.get()) (h->*handler)(sender);
  });
}
