// Changing places between the waves of a multi-wave stage: the ground
// markers of the player's six slots (a ring at each slot's point and a
// highlight over it, both pulsing, hidden until asked for) and the drag of a
// figure from one slot to another: onto an occupied slot the two swap, onto
// an empty one the figure moves, elsewhere it returns home. The figures are
// those of the player's six fighter slots in Global; a moved figure takes the
// new slot's position, tag, z-order and depth scale.
//
// Ownership: the markers are children of the battle layer given at
// construction, which outlives this object; the dragged figure is held by
// its slot, not here. Game thread only.
#pragma once

#include "base/Geometry.h"

class Character;

namespace engine {
class Node;
}

class TeamDrag {
public:
  static constexpr int kRingTag = 450;        // + slot, z-order 20
  static constexpr int kHighlightTag = 3000;  // + slot, z-order 2102
  static constexpr int kSlots = 6;

  explicit TeamDrag(engine::Node* layer) : m_layer(layer) {}

  // Builds the twelve markers.
  void initChangeTeam();
  // Shows or hides the rings of the six slots.
  void showRings(bool show);
  // Shows or hides the highlight of `highlightedSlot` (nothing for -1).
  void showCharSel(bool on);

  // Touches, in the layer's space; only while enabled. A touch that begins
  // on an occupied slot's area is taken (true).
  bool touchBegan(const engine::Point& at);
  void touchMoved(const engine::Point& at, const engine::Point& delta);
  void touchEnded(const engine::Point& at);

  // The slot whose hit area holds the point, -1 for none: the rectangle over
  // the ring's centre, 0.8 of its width wide and 120 high.
  int slotAt(const engine::Point& at) const;

  bool teamChangeEnabled = false;
  int dragSlot = -1;
  Character* dragFigure = nullptr;  // not retained: its slot holds it
  int highlightedSlot = -1;
  bool teamChanged = false;

private:
  void highlight(int slot, bool on);
  engine::Node* m_layer;
};
