/*
 * Turns anchor codes into points and places one node against another. Layout takes a unit point
 * for the node itself and a position from getAnchorPositionWithOffset, which adds signed offsets
 * to what getAnchorPosition finds. Codes index the tables directly, so each lookup follows a range
 * check.
 */
#include "Layout.h"

#include <typeinfo>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "menu/MenuItem.h"
#include "node/Node.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

// Ordered by AnchorCode value; the sign tables below follow the same order and must change with
// it.
const Point kAnchorPoints[] = {
    Point(0, 1),    Point(1, 1),    Point(0, 0),    Point(1, 0),       Point(0.5f, 1),
    Point(0, 0.5f), Point(0.5f, 0), Point(1, 0.5f), Point(0.5f, 0.5f),
};

bool ValidAnchor(int anchor) { return anchor >= kAnchorTopLeft && anchor <= kAnchorCenter; }

// Offset signs (x, y) by anchor: outward from a sibling, inward from a parent.
const int kSiblingSigns[][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {1, -1}, {1, 1}, {1, 1}};
// Offset (10, 5) at the top right moves a point by (10, 5) from a sibling but by (-10, -5) in a
// parent.
const int kParentSigns[][2] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {1, 1}};

}  // namespace

engine::ScrollView* asScrollView(Node* node) {
  if (!node) return nullptr;
  // The type objects' addresses: a name comparison on every miss would
  // cost what the cast does. A type whose object is not the one seen here
  // goes to the cast.
  const std::type_info* type = &typeid(*node);
  // These compare exact types, so a class derived from one of them still goes to the cast.
  if (type == &typeid(engine::MenuItemImage) || type == &typeid(engine::Sprite) ||
      type == &typeid(engine::Scale9Sprite) || type == &typeid(engine::LabelTTF) || type == &typeid(Node) ||
      type == &typeid(ConfigurableNode))
    return nullptr;
  return dynamic_cast<engine::ScrollView*>(node);
}

Point GetAnchorPoint(int anchor) {
  if (!ValidAnchor(anchor)) throw GameException("Invalid anchor point!");
  return kAnchorPoints[anchor];
}

Point getAnchorPosition(Node* node, int anchor, bool inParent) {
  if (!node || !ValidAnchor(anchor)) return Point();
  float w, h, left, top;
  if (inParent) {
    // Scale is left out here because children are placed in the node's unscaled space.
    w = node->getContentSize().width;
    h = node->getContentSize().height;
    left = 0;
    top = h;
  } else {
    Size size = node->getContentSize();
    if (engine::ScrollView* scroll = asScrollView(node)) size = scroll->getViewSize();
    w = size.width * node->getScaleX();
    h = size.height * node->getScaleY();
    const Point& p = node->getPosition();
    const Point& a = node->getAnchorPoint();
    // An unscaled 100 x 40 node at (200, 100) with a centre anchor has left 150 and top 120, so
    // its bottom left is (150, 80).
    left = p.x - w * a.x;
    top = p.y + (1 - a.y) * h;
  }
  const Point& unit = kAnchorPoints[anchor];
  return Point(left + w * unit.x, top - h * (1 - unit.y));
}

Point getAnchorPositionWithOffset(Node* node, int anchor, const Point& offset, bool inParent) {
  if (!ValidAnchor(anchor)) return Point();
  const Point p = getAnchorPosition(node, anchor, inParent);
  const int* signs = inParent ? kParentSigns[anchor] : kSiblingSigns[anchor];
  return Point(p.x + signs[0] * offset.x, p.y + signs[1] * offset.y);
}

void Layout(Node* node, int anchor, Node* reference, int referenceAnchor, const Point& offset, bool referenceIsParent) {
  // A bad anchor raises before the node is touched, whereas a bad referenceAnchor raises nothing
  // and gives position (0, 0).
  node->setAnchorPoint(GetAnchorPoint(anchor));
  node->setPosition(getAnchorPositionWithOffset(reference, referenceAnchor, offset, referenceIsParent));
}

void LayoutView(engine::ScrollView* view, int anchor, Node* reference, int referenceAnchor, const Point& offset,
                bool referenceIsParent) {
  if (!view->isIgnoreAnchorPointForPosition()) {
    Layout(view, anchor, reference, referenceAnchor, offset, referenceIsParent);
    return;
  }
  const Point unit = GetAnchorPoint(anchor);
  const Size size = view->getViewSize();
  const Point target = getAnchorPositionWithOffset(reference, referenceAnchor, offset, referenceIsParent);
  // Steps back from the target to the bottom-left corner: a 200 x 100 view at scale 1, with its
  // top right meant for (300, 300), goes to (100, 200).
  view->setPosition(
      Point(target.x - unit.x * size.width * view->getScaleX(), target.y - unit.y * size.height * view->getScaleY()));
}
