// What the social screens' tests share: a finger's tap at the middle of a
// node, given through the engine test driver's touch injection, so the
// touch dispatcher decides who serves it as it does for a player; and a
// slot of the area links replaced for one test's scope.
// Header-only; tests only; game thread.
#pragma once

#include <utility>

#include "node/Node.h"
#include "testing/TestDriver.h"

namespace socialtest {

// The middle of `node`'s box in world coordinates.
inline engine::Point middleOf(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

inline void tap(engine::TestDriver& driver, const engine::Node* node) { driver.tapMiddleOf(node); }

// True when `inner` lies inside `outer` (edges included).
inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// Puts `replacement` in `slot` (an AreaLinks member) while it lives and
// gives the slot back what it held when it goes.
template <class Slot>
class SwappedSlot {
public:
  SwappedSlot(Slot& slot, Slot replacement) : m_slot(slot), m_saved(std::move(slot)) {
    m_slot = std::move(replacement);
  }
  ~SwappedSlot() { m_slot = std::move(m_saved); }
  SwappedSlot(const SwappedSlot&) = delete;
  SwappedSlot& operator=(const SwappedSlot&) = delete;

private:
  Slot& m_slot;
  Slot m_saved;
};

}  // namespace socialtest
