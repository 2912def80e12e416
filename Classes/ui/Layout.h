// Placement of nodes by named anchors: the nine anchors of a node's box, the
// anchor positions of a node as seen by its siblings or by its own children,
// and Layout, which puts one node's anchor at another node's anchor moved by
// an offset. Plain functions over engine nodes; game thread only (they read
// and set node geometry). Nothing is kept between calls.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

// Anchor codes, in the order code uses them; layout files name them.
enum AnchorCode {
  kAnchorTopLeft = 0,
  kAnchorTopRight = 1,
  kAnchorBottomLeft = 2,
  kAnchorBottomRight = 3,
  kAnchorTop = 4,
  kAnchorLeft = 5,
  kAnchorBottom = 6,
  kAnchorRight = 7,
  kAnchorCenter = 8,
};

// `node` as a scroll view, or null: dynamic_cast's answer, found at once
// for the engine's common plain kinds (a cast that fails walks the class
// tree). Null for a null node.
engine::ScrollView* asScrollView(engine::Node* node);

// The unit point of a code ((0, 0) bottom-left, (1, 1) top-right). Raises
// GameException "Invalid anchor point!" for a code outside 0-8.
engine::Point GetAnchorPoint(int anchor);

// The point of `node`'s box at `anchor`. With `inParent` the box is the
// node's own space (0, 0, content size), as its children see it; otherwise
// it is the node's scaled box in its parent's space (a scroll view counts
// with its visible size). (0, 0) for a null node or a code outside 0-8.
engine::Point getAnchorPosition(engine::Node* node, int anchor, bool inParent);

// The anchor position moved by `offset`: outward from a sibling's corner or
// edge, inward from a parent's; along an edge the other axis is a plain
// addition. (0, 0) for a code outside 0-8.
engine::Point getAnchorPositionWithOffset(engine::Node* node, int anchor, const engine::Point& offset, bool inParent);

// Sets `node`'s anchor point to its anchor's unit point and its position to
// `reference`'s `referenceAnchor` moved by `offset`. `referenceIsParent`
// says the reference is (or will be) the node's parent, so the position is
// in the reference's own space. Raises GameException for a bad anchor code.
void Layout(engine::Node* node, int anchor, engine::Node* reference, int referenceAnchor, const engine::Point& offset,
            bool referenceIsParent);

// Layout for a scroll (or table) view: the `anchor` point of its view
// rectangle goes to `reference`'s `referenceAnchor` moved by `offset`. A
// view that ignores its anchor point for its position (a layer's default)
// stands with its bottom left at its position whatever its anchor point,
// so Layout would put that corner where the anchor was meant to go; this
// moves the corner instead and leaves the anchor point alone. A view that
// honours its anchor point is placed as Layout places any node.
void LayoutView(engine::ScrollView* view, int anchor, engine::Node* reference, int referenceAnchor,
                const engine::Point& offset, bool referenceIsParent);
