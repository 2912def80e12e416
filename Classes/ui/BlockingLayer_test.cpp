/*
 * Drives taps through the touch dispatcher and checks who receives them: a blocker's effect is
 * seen as the touch failing to arrive at the screen or at a probe registered behind it. The
 * temporary blocker is checked through the scene's slot and child count as well, and the set-up of
 * BlurLayer is tested here too.
 */
#include "BlockingLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "BlurLayer.h"
#include "WidgetTestSupport.h"
#include "sprite/Sprite.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

class BlockingLayerTest : public WidgetTest {};

// Each case builds its own parent, area and blocker and takes them down again, so that no blocker
// from an earlier case can swallow a later touch.
TEST_F(BlockingLayerTest, BlocksTouchesAtItsPriorityWhileVisibleAlongItsParentChain) {
  struct Case {
    const char* name;
    bool hideLayer, hideParent, useArea;
    Point touch;
    bool blocked;
  };
  // The area is a 100 x 50 node at (200, 100).
  const std::vector<Case> cases = {
      {"everywhere", false, false, false, Point(10, 10), true},
      {"hidden", true, false, false, Point(10, 10), false},
      {"parent hidden", false, true, false, Point(10, 10), false},
      {"inside the area", false, false, true, Point(250, 120), true},
      {"on the area's corner", false, false, true, Point(300, 150), true},
      {"outside the area", false, false, true, Point(301, 120), false},
      {"below the area", false, false, true, Point(250, 99), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* area = Node::create();
    area->setContentSize(Size(100, 50));
    area->setPosition(Point(200, 100));
    scene->addChild(area);
    BlockingLayer* blocker = BlockingLayer::create(-5, c.useArea ? area : nullptr);
    // The blocker hangs under parent and the area beside it, so hiding the parent tests the
    // visibility chain without touching the area.
    parent->addChild(blocker);
    blocker->setVisible(!c.hideLayer);
    parent->setVisible(!c.hideParent);
    EXPECT_EQ(dispatcher()->priorityOf(blocker), -5);
    EXPECT_EQ(reachesScreen(c.touch), !c.blocked);
    // Removing the parent takes the blocker off stage with it; its onExit must unregister it,
    // which the last check confirms.
    parent->removeFromParent();
    area->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(blocker));
  }
}

TEST_F(BlockingLayerTest, ALayerServedAfterTheBlockerNeverSeesTheTouch) {
  TouchProbe before;
  TouchProbe after;
  // Lower numbers come first, so the order is -11, -10, -9. The first probe does not swallow,
  // which lets the touch go on to the blocker.
  dispatcher()->addTargetedDelegate(&before, -11, false);
  dispatcher()->addTargetedDelegate(&after, -9, true);
  scene->addChild(BlockingLayer::create(-10, nullptr));
  driver.tap(Point(5, 5));
  EXPECT_EQ(before.began, 1);
  EXPECT_EQ(after.began, 0);
  EXPECT_EQ(screen.began, 0);
  // The probes live on the stack, so the dispatcher must drop them before the test returns.
  dispatcher()->removeDelegate(&before);
  dispatcher()->removeDelegate(&after);
}

TEST_F(BlockingLayerTest, TheTemporaryBlockerIsSharedByNestedCallsAndLiftedByTheFirstRemoval) {
  BlockingLayerHelper::addTemporaryBlockingLayer();
  engine::Layer* blocker = scene->getTemporaryBlockingLayer();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->getParent(), scene);
  EXPECT_EQ(dispatcher()->priorityOf(blocker), BlockingLayer::kTemporaryPriority);
  BlockingLayerHelper::addTemporaryBlockingLayer();
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), blocker);
  // Still one child: the second call found the slot taken and added nothing.
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_FALSE(reachesScreen(Point(10, 10)));

  BlockingLayerHelper().removeTemporaryBlockingLayer();
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_TRUE(reachesScreen(Point(10, 10)));
  BlockingLayerHelper().removeTemporaryBlockingLayer();  // none left: nothing happens
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(BlockingLayerHelperTest, DoesNothingWithoutARunningScene) {
  // The driver alone provides a director with no running scene, the case in which both helpers
  // return early.
  engine::TestDriver driver;
  BlockingLayerHelper::addTemporaryBlockingLayer();
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  EXPECT_EQ(engine::Director::sharedDirector()->getRunningScene(), nullptr);
}

TEST_F(BlockingLayerTest, BlurLayerShowsTheBlurredNodeFromItsCorner) {
  Node* node = Node::create();
  node->setContentSize(Size(400, 240));
  BlurLayer* layer = BlurLayer::create(node);
  ASSERT_NE(layer, nullptr);
  engine::Sprite* blurred = layer->getBlurredSprite();
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(blurred->getParent(), layer);
  EXPECT_EQ(layer->getContentSize(), blurred->getContentSize());
  EXPECT_EQ(blurred->getAnchorPoint(), Point(0, 0));
  EXPECT_EQ(blurred->getPosition(), Point(0, 0));
  EXPECT_EQ(blurred->shaderKey(), "ShaderBlur");
}

}  // namespace
