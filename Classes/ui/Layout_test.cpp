/*
 * Checks the functions that place one node against another by an anchor code from 0 to 8: the
 * code's unit point, the matching spot on the reference's box, the offset from it and the final
 * placing. The last bool argument picks the space: true measures the reference in its own space,
 * as a child of it needs, and false in the space of its parent, as a sibling needs. The later
 * cases turn to scroll views, which count by their visible rectangle and not by their content, and
 * to the cast that recognises them.
 */
#include "Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "menu/MenuItem.h"
#include "node/Node.h"
#include "sprite/Sprite.h"
#include "testing/TestDriver.h"
#include "views/ScrollView.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

class LayoutTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so every test starts with a driver of its own.
  engine::TestDriver driver;

  // A 200 x 100 panel at (100, 100), anchored at its centre.
  Node* Panel() {
    Node* panel = Node::create();
    panel->setContentSize(Size(200, 100));
    panel->setAnchorPoint(Point(0.5f, 0.5f));
    panel->setPosition(Point(100, 100));
    return panel;
  }
};

TEST_F(LayoutTest, AnchorPointsAndTheirBounds) {
  // The index is the anchor code: four corners, then top, left, bottom, right and centre.
  // LinearLayout numbers its alignments row by row instead, so code 1 is the top right here and
  // the top centre there.
  const Point expected[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}};
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(GetAnchorPoint(code), expected[code]) << code;
  for (int bad : {-1, 9}) {
    try {
      GetAnchorPoint(bad);
      // Reached only if the call above did not throw.
      ADD_FAILURE() << bad;
    } catch (const GameException& e) {
      EXPECT_STREQ(e.what(), "Invalid anchor point!");
    }
    // Unlike GetAnchorPoint, the position functions answer a bad code with the origin instead of
    // throwing, and the offset (5, 5) is not added to it either.
    EXPECT_EQ(getAnchorPosition(Panel(), bad, false), Point());
    EXPECT_EQ(getAnchorPositionWithOffset(Panel(), bad, Point(5, 5), true), Point());
  }
  EXPECT_EQ(getAnchorPosition(nullptr, kAnchorCenter, false), Point());
}

TEST_F(LayoutTest, AnchorPositionsAndOffsetSigns) {
  // The panel's box in its parent's space is (0, 50)-(200, 150); in its own
  // space (0, 0)-(200, 100). Offset (10, 5).
  struct Case {
    int anchor;
    Point sibling;  // outward
    Point parent;   // inward
  };
  // Outward moves away from the named edge and inward moves into the box. For the top left, the
  // sibling case goes from (0, 150) to (-10, 155) and the parent case from (0, 100) to (10, 95).
  // On an axis where the anchor is in the middle the offset is added unchanged, so the centre
  // gains (10, 5) in both spaces.
  const std::vector<Case> cases = {
      {kAnchorTopLeft, {-10, 155}, {10, 95}},  {kAnchorTopRight, {210, 155}, {190, 95}},
      {kAnchorBottomLeft, {-10, 45}, {10, 5}}, {kAnchorBottomRight, {210, 45}, {190, 5}},
      {kAnchorTop, {110, 155}, {110, 95}},     {kAnchorLeft, {-10, 105}, {10, 55}},
      {kAnchorBottom, {110, 45}, {110, 5}},    {kAnchorRight, {210, 105}, {190, 55}},
      {kAnchorCenter, {110, 105}, {110, 55}},
  };
  Node* panel = Panel();
  for (const Case& c : cases) {
    EXPECT_EQ(getAnchorPositionWithOffset(panel, c.anchor, Point(10, 5), false), c.sibling) << c.anchor;
    EXPECT_EQ(getAnchorPositionWithOffset(panel, c.anchor, Point(10, 5), true), c.parent) << c.anchor;
  }
}

TEST_F(LayoutTest, PlacesAButtonAgainstItsPanel) {
  Node* panel = Panel();
  Node* button = Node::create();
  button->setContentSize(Size(40, 20));
  // The button has no parent yet: the result rests on the panel's box and the bool alone, so
  // placing may come before addChild.
  Layout(button, kAnchorBottomLeft, panel, kAnchorBottomLeft, Point(10, 5), true);
  EXPECT_EQ(button->getAnchorPoint(), Point(0, 0));
  EXPECT_EQ(button->getPosition(), Point(10, 5));
  panel->addChild(button);
  EXPECT_EQ(button->boundingBox().origin, Point(10, 5));

  // Not the parent: the panel's bottom-left (0, 50) moved outward.
  Layout(button, kAnchorBottomLeft, panel, kAnchorBottomLeft, Point(10, 5), false);
  EXPECT_EQ(button->getPosition(), Point(-10, 45));
  // Layout lets the exception for a bad code through, where getAnchorPosition would return the
  // origin.
  EXPECT_THROW(Layout(button, 12, panel, kAnchorTop, Point(), false), GameException);
}

TEST_F(LayoutTest, ReferenceBoxesFollowScaleAndVisibleSize) {
  Node* sprite = Node::create();
  sprite->setContentSize(Size(50, 50));
  sprite->setScale(2);
  sprite->setAnchorPoint(Point(0, 0));
  EXPECT_EQ(getAnchorPosition(sprite, kAnchorTopRight, false), Point(100, 100));
  // In its own space the scale does not count.
  EXPECT_EQ(getAnchorPosition(sprite, kAnchorTopRight, true), Point(50, 50));

  engine::ScrollView* scroll = engine::ScrollView::create(Size(300, 200));
  scroll->setContentSize(Size(300, 1000));
  scroll->setAnchorPoint(Point(0, 0));
  // The visible height of 200 counts; the content's height would have given (300, 1000).
  EXPECT_EQ(getAnchorPosition(scroll, kAnchorTopRight, false), Point(300, 200));
}

// A table's view rectangle lands where its anchor names, whether the view
// ignores its anchor point (a layer's default) or honours it, and however
// tall its content grows.
TEST_F(LayoutTest, AViewIsPlacedByItsViewRectangle) {
  Node* panel = Node::create();
  panel->setContentSize(Size(400, 300));
  for (bool honoursAnchor : {false, true}) {
    SCOPED_TRACE(honoursAnchor);
    engine::ScrollView* view = engine::ScrollView::create(Size(200, 100));
    view->setContentSize(Size(200, 900));
    view->ignoreAnchorPointForPosition(!honoursAnchor);
    panel->addChild(view);
    LayoutView(view, kAnchorTopLeft, panel, kAnchorTopLeft, Point(10, 20), true);
    const engine::Rect box = view->boundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 10);
    // The panel is 300 high and the offset goes 20 inward, so the view's top is at 280 and its
    // bottom, 100 lower, at 180.
    EXPECT_FLOAT_EQ(box.getMaxY(), 280);
    EXPECT_FLOAT_EQ(box.getMinY(), 180);
    // Placing the same view a second time must start from the panel again and not add to the first
    // position.
    LayoutView(view, kAnchorTop, panel, kAnchorTop, Point(0, 0), true);
    EXPECT_FLOAT_EQ(view->boundingBox().getMidX(), 200);
    EXPECT_FLOAT_EQ(view->boundingBox().getMaxY(), 300);
  }
}

// The quick answer for the common plain kinds is dynamic_cast's, and a
// kind derived from one of them (here a scroll view's subclass and a
// sprite's) still gets the cast's answer.
TEST_F(LayoutTest, AScrollViewIsToldFromEveryOtherKind) {
  struct OwnSprite : engine::Sprite {};
  struct OwnScroll : engine::ScrollView {};
  // The local kinds are made with new because create() would build their base class; autorelease
  // then takes over the reference that new gave.
  auto* ownSprite = new OwnSprite;
  ownSprite->autorelease();
  auto* ownScroll = new OwnScroll;
  ownScroll->autorelease();
  auto* item = new engine::MenuItemImage;
  item->autorelease();
  engine::ScrollView* scroll = engine::ScrollView::create(Size(10, 10));
  Node* kinds[] = {Node::create(),
                   engine::Sprite::create(),
                   item,
                   ownSprite,
                   scroll,
                   ownScroll,
                   ConfigurableNode::create(Size(10, 10), "")};
  for (Node* node : kinds) {
    // Has to stop the test on null, since the message below dereferences the node.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(asScrollView(node), dynamic_cast<engine::ScrollView*>(node)) << typeid(*node).name();
  }
  EXPECT_EQ(asScrollView(nullptr), nullptr);
}

}  // namespace
