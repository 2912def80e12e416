/*
 * Lets the player rearrange fighters by dragging, writing the result straight into the fighter
 * slots in Global. initChangeTeam must run first, because slotAt finds slots through the ring
 * nodes and without them no drag can begin. touchBegan picks the figure up, touchMoved carries it
 * and follows the finger with the highlight, and touchEnded swaps, moves or returns it. A non-null
 * dragFigure means a drag is under way; the later touch handlers do nothing without it.
 */
#include "TeamDrag.h"

#include "Character.h"
#include "FightPositions.h"
#include "Global.h"
#include "actions/Action.h"
#include "actions/ActionComposite.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Node.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kRingZ = 20;
constexpr int kHighlightZ = 2102;

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }

// Returns a reference, so place and touchEnded can assign the slot through it.
engine::Node*& slotOf(int slot) { return Global::sharedGlobal()->m_pFighters[slot]; }

// Null for an empty slot and for a node that is not a Character.
Character* figureIn(int slot) { return dynamic_cast<Character*>(slotOf(slot)); }

// The two factors cancel out, so each marker comes back to its own scale after every one-second
// cycle.
engine::Action* pulse() {
  return engine::RepeatForever::create(
      engine::Sequence::create({engine::ScaleBy::create(0.5f, 1.1f), engine::ScaleBy::create(0.5f, 1 / 1.1f)}));
}

// Puts `figure` on the player's slot: position, tag, point, z-order; its
// scale goes from the depth of `fromPosition` to that of the slot's.
void place(Character* figure, int slot, int fromPosition) {
  // The player's slots sit on the even positions: slot 4 is position 8.
  const int p = 2 * slot;
  SpineAnimation* a = figure->GetSpineAnimation();
  figure->position = p;
  figure->setTag(slot + 100);
  a->setPosition(fightpos::pointOf(p, window()));
  a->setZOrder(fightpos::zOrderOf(p));
  // Dividing out the old depth factor first keeps any other scaling the figure has; multiplying
  // alone would pile up factors with each move.
  a->setScale(a->getScale() / fightpos::depthFactorOf(fromPosition) * fightpos::depthFactorOf(p));
  slotOf(slot) = figure;
}

}  // namespace

void TeamDrag::initChangeTeam() {
  for (int i = 0; i < kSlots; ++i) {
    // Gives 1, 1.1 and 1.2 for slots 0 to 2, and the same again for 3 to 5.
    const float scale = 1 + 0.1f * static_cast<float>(i % 3);
    const engine::Point at = fightpos::pointOf(2 * i, window());
    if (engine::Sprite* ring = engine::Sprite::create("FightLayer/round1.png")) {
      ring->setPosition(at);
      ring->setScale(scale);
      ring->setVisible(false);
      m_layer->addChild(ring, kRingZ, kRingTag + i);
      ring->runAction(pulse());
    }
    if (engine::Sprite* mark = engine::Sprite::create("FightLayer/groundsel.png")) {
      mark->setPosition(at + engine::Point(0, 29 * scale));
      mark->setScale(scale);
      mark->setVisible(false);
      m_layer->addChild(mark, kHighlightZ, kHighlightTag + i);
      mark->runAction(pulse());
    }
  }
}

void TeamDrag::showRings(bool show) {
  for (int i = 0; i < kSlots; ++i)
    if (engine::Node* ring = m_layer->getChildByTag(kRingTag + i)) ring->setVisible(show);
}

void TeamDrag::highlight(int slot, bool on) {
  // Lets callers pass -1 for no slot.
  if (slot < 0 || slot >= kSlots) return;
  if (engine::Node* mark = m_layer->getChildByTag(kHighlightTag + slot)) mark->setVisible(on);
}

void TeamDrag::showCharSel(bool on) { highlight(highlightedSlot, on); }

int TeamDrag::slotAt(const engine::Point& at) const {
  for (int i = 0; i < kSlots; ++i) {
    engine::Node* ring = m_layer->getChildByTag(kRingTag + i);
    if (!ring) continue;
    const engine::Point c = ring->getPosition();
    const float w = ring->getContentSize().width;
    // The area reaches upwards only from the ring's centre. With a ring 100 wide at x 200 it spans
    // x 160 to 240. Where areas overlap, the lowest slot wins.
    if (at.x >= c.x - 0.4f * w && at.x <= c.x + 0.4f * w && at.y >= c.y && at.y <= c.y + 120) return i;
  }
  return -1;
}

bool TeamDrag::touchBegan(const engine::Point& at) {
  if (!teamChangeEnabled) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (slotAt(at) != i) continue;
    Character* figure = figureIn(i);
    if (!figure || !figure->GetSpineAnimation()) continue;
    dragSlot = highlightedSlot = i;
    dragFigure = figure;
    showCharSel(true);
    return true;
  }
  return false;
}

void TeamDrag::touchMoved(const engine::Point& at, const engine::Point& delta) {
  if (!dragFigure) return;
  SpineAnimation* a = dragFigure->GetSpineAnimation();
  // Moved by the delta, not to the touch point, so the figure keeps its offset from the finger.
  a->setPosition(a->getPosition() + delta);
  const int i = slotAt(at);
  if (i == -1) {
    showCharSel(false);
    highlightedSlot = -1;
  } else if (i != highlightedSlot) {
    // The old mark must be hidden before highlightedSlot changes, since showCharSel acts on
    // whichever slot that field names.
    showCharSel(false);
    highlightedSlot = i;
    showCharSel(true);
  }
}

void TeamDrag::touchEnded(const engine::Point& at) {
  if (!dragFigure) return;
  const int from = dragSlot;
  const int i = slotAt(at);
  if (i != -1) {
    highlight(i, false);
    Character* other = figureIn(i);
    if (other && other->GetSpineAnimation()) {
      // The occupant goes to the vacated slot first, then the dragged figure overwrites slot i.
      // Dropped on its own slot, the figure is its own occupant and both calls leave it at home
      // with its scale unchanged.
      place(other, from, 2 * i);
    } else {
      slotOf(from) = nullptr;
    }
    place(dragFigure, i, 2 * from);
  } else {
    dragFigure->GetSpineAnimation()->setPosition(fightpos::pointOf(2 * from, window()));
  }
  dragFigure = nullptr;
  dragSlot = -1;
  for (int s = 0; s < kSlots; ++s) highlight(s, false);
  highlightedSlot = -1;
  teamChanged = true;
}
