/*
 * Checks the screen actions against values worked out by hand. A table test builds a new node and
 * action per case, starts the action without a scene, steps it to one point and compares the node
 * with the expected fields. The later tests mostly run actions through a scene and the test
 * driver, where what counts is how they end, add up or stop with their node. Shakes are made
 * repeatable by giving the engine's generator and the C library's the same seed.
 */
#include "CustomActions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actions/ActionComposite.h"
#include "base/Random.h"
#include "director/Director.h"
#include "node/Node.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

using engine::Action;
using engine::ActionInterval;
using engine::Node;
using engine::NodeRGBA;
using engine::Point;

namespace {

const Point kStart(10, 20);

// What a node shows after an action ran to some point; unset fields are not
// checked.
struct Expect {
  // The table fills these fields by position, so their order matters: {{}, 0} skips the position
  // and sets the opacity, and {{}, {}, Point(1, 0.5f)} reaches the anchor.
  std::optional<Point> position{};
  std::optional<int> opacity{};
  std::optional<Point> anchor{};
  std::optional<int> z{};
  std::optional<float> scale{};
};

// The two offsets a shake draws after srand48(seed), each in [-s, s), times
// their factor: worked out from the C library directly.
Point shakeOffset(long seed, float sx, float sy, float factor) {
  ::srand48(seed);
  // The x draw has to come before the y draw, as in the shake itself; with unequal strengths such
  // as 8 and 3 a swap would give another offset. A draw of half the range gives rx = 0.5 and so no
  // offset, a draw of 0 gives -sx.
  const float rx = static_cast<float>(::lrand48()) / 2147483648.0f;
  const float ry = static_cast<float>(::lrand48()) / 2147483648.0f;
  return Point((-sx + rx * 2 * sx) * factor, (-sy + ry * 2 * sy) * factor);
}

class CustomActionsTest : public ::testing::Test {
protected:
  // A node at kStart with anchor (0, 0), opacity 128, z 0 and scale 1 in a
  // parent (so that z orders go through the parent's reordering).
  NodeRGBA* freshNode() {
    // Releases what the previous case left pending. Nodes and actions from before this call must
    // not be used after it, and the new parent, which is not retained here, lives until the next
    // clear.
    engine::AutoreleasePool::clear();
    parent = Node::create();
    NodeRGBA* n = NodeRGBA::create();
    n->setPosition(kStart);
    n->setAnchorPoint(Point(0, 0));
    n->setOpacity(128);
    parent->addChild(n);
    return n;
  }

  engine::TestDriver driver;
  Node* parent = nullptr;
};

TEST_F(CustomActionsTest, FormulasAtChosenTimes) {
  const long seed = 4242;
  struct Case {
    std::string name;
    std::function<Action*()> make;
    // Progress t of an interval action (reached in one step of t x d
    // seconds); frames stepped for the endless circle.
    float at;
    Expect expect;
  };
  // The factories build a new action at each call, so a case can copy or reverse one without
  // touching the action of another case.
  const auto acc = [] { return AccMoveBy::create(2, Point(100, -40), Point(10, 0)); };
  const auto jump = [] { return ParaCurve::create(2, 100, 61.8f, false); };
  const auto jumpLeft = [] { return ParaCurve::create(2, 100, 61.8f, true); };
  const auto blink = [] { return OpacityBlink::create(1.5f, 3); };
  const auto depth = [] { return CCMoveByZ::create(2, Point(0, -35), 10, 0.1f); };
  const auto circle = [](bool clockwise) {
    // 180 degrees per second: 3 degrees a frame at 60 frames per second.
    return [clockwise] { return CircleMoveAction::create(2, Point(10, 0), clockwise); };
  };
  // The expected shake offsets are computed while this table is built, before an action runs.
  // Worked rows: the jump at a quarter has x = 25 and y = -15.45 + 61.8 = 46.35. The blink at 0.4
  // is 0.067 into its second slice of 0.333, so in the dark half. The depth move ends 35 down,
  // which is 3 whole steps: z 3 and scale 1.3. Reversed it is 3 steps up: z -3 and scale 1 / 1.3.
  const std::vector<Case> cases = {
      // a = 2 (delta - d V) / d^2 = (40, -20); offset = V tt + a tt^2 / 2.
      {"acc t=0.5", acc, 0.5f, {Point(10 + 10 + 20, 20 - 10)}},
      {"acc t=1", acc, 1, {Point(10 + 100, 20 - 40)}},
      {"acc copy t=0.5", [&] { return acc()->copy(); }, 0.5f, {Point(40, 10)}},
      {"acc from rest t=0.5", [] { return AccMoveBy::create(1, Point(100, 0), Point()); }, 0.5f, {Point(10 + 25, 20)}},
      // y = -4h/X^2 x^2 + 4h/X x.
      {"jump t=0.25", jump, 0.25f, {Point(10 + 25, 20 + 46.35f)}},
      {"jump t=0.5", jump, 0.5f, {Point(10 + 50, 20 + 61.8f)}},
      {"jump t=1", jump, 1, {Point(10 + 100, 20)}},
      {"jump reverse t=0.5", [&] { return jump()->reverse(); }, 0.5f, {Point(10 - 50, 20 + 61.8f)}},
      {"jump reverse t=1", [&] { return jump()->reverse(); }, 1, {Point(10 - 100, 20)}},
      {"jump copy t=0.25", [&] { return jump()->copy(); }, 0.25f, {Point(35, 66.35f)}},
      {"left jump t=0.5", jumpLeft, 0.5f, {Point(10 - 50, 20 + 61.8f)}},
      {"left jump copy t=1", [&] { return jumpLeft()->copy(); }, 1, {Point(10 - 100, 20)}},
      {"left jump reverse t=1", [&] { return jumpLeft()->reverse(); }, 1, {Point(10 + 100, 20)}},
      // slice 1/3: opacity 255 in the second half of each slice.
      {"blink t=0.1", blink, 0.1f, {{}, 0}},
      {"blink t=0.25", blink, 0.25f, {{}, 255}},
      {"blink t=0.3", blink, 0.3f, {{}, 255}},
      {"blink t=0.4", blink, 0.4f, {{}, 0}},
      {"blink copy t=0.25", [&] { return blink()->copy(); }, 0.25f, {{}, 255}},
      {"blink reverse t=0.1", [&] { return blink()->reverse(); }, 0.1f, {{}, 0}},
      {"shake growing t=0.5",
       [] { return CCShake::create(2, 8, true); },
       0.5f,
       {kStart + shakeOffset(seed, 8, 8, 0.5f)}},
      {"shake full t=0.5",
       [] { return CCShake::createWithStrength(2, 8, 3, false); },
       0.5f,
       {kStart + shakeOffset(seed, 8, 3, 1)}},
      // k = (d - elapsed) / d.
      {"fall-off t=0.25",
       [] { return CCFallOffShake::create(2, 6); },
       0.25f,
       {kStart + shakeOffset(seed, 6, 6, 0.75f)}},
      {"fall-off t=0.75",
       [] { return CCFallOffShake::createWithStrength(2, 6, 2); },
       0.75f,
       {kStart + shakeOffset(seed, 6, 2, 0.25f)}},
      {"anchor t=0.5", [] { return CCMoveAnchorTo::create(2, Point(1, 0.5f)); }, 0.5f, {{}, {}, Point(0.5f, 0.25f)}},
      {"anchor t=1", [] { return CCMoveAnchorTo::create(2, Point(1, 0.5f)); }, 1, {{}, {}, Point(1, 0.5f)}},
      // One step of depth per 10 points down; scale x (1 + 0.1 k).
      {"depth t=0.28", depth, 0.28f, {Point(10, 20 - 9.8f), {}, {}, 0, 1}},
      {"depth t=0.3", depth, 0.3f, {Point(10, 20 - 10.5f), {}, {}, 1, 1.1f}},
      {"depth t=0.5", depth, 0.5f, {Point(10, 20 - 17.5f), {}, {}, 1, 1.1f}},
      {"depth t=1", depth, 1, {Point(10, 20 - 35), {}, {}, 3, 1.3f}},
      {"depth copy t=1", [&] { return depth()->copy(); }, 1, {Point(10, -15), {}, {}, 3, 1.3f}},
      {"depth reverse t=1", [&] { return depth()->reverse(); }, 1, {Point(10, 20 + 35), {}, {}, -3, 1 / 1.3f}},
      // Start (10, 20) around (10, 0): a quarter turn after 30 frames.
      {"circle 30 frames", circle(false), 30, {Point(10 - 20, 0)}},
      {"circle clockwise 30 frames", circle(true), 30, {Point(10 + 20, 0)}},
      {"circle clockwise 60 frames", circle(true), 60, {Point(10, -20)}},
      {"circle copy 15 frames",
       [&] { return circle(false)()->copy(); },
       15,
       {Point(10 - 20 * 0.70710678f, 20 * 0.70710678f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The node comes before the action, since freshNode() clears the pool and would free an action
    // made earlier.
    NodeRGBA* node = freshNode();
    Action* action = c.make();
    ASSERT_NE(action, nullptr);
    action->startWithTarget(node);
    // Seeding right before the step makes the first two draws of that step the ones shakeOffset()
    // took from the same seed.
    engine::seedRandom48(seed);
    if (auto* interval = dynamic_cast<ActionInterval*>(action)) {
      // For at = 0.25 and a duration of 2 this is one step of 0.5 seconds. The expected values
      // need that first step to count in full.
      interval->step(c.at * interval->getDuration());
    } else {
      // The number of calls decides the angle here, not the frame time: 30 calls at 3 degrees make
      // the quarter turn.
      for (int i = 0; i < static_cast<int>(c.at); ++i) action->step(1.0f / 60);
    }
    const Expect& e = c.expect;
    if (e.position) {
      EXPECT_NEAR(node->getPositionX(), e.position->x, 1e-3);
      EXPECT_NEAR(node->getPositionY(), e.position->y, 1e-3);
    }
    // An optional is used because 0 is a real expectation: the dark half of a blink must give
    // opacity 0, and a depth move short of its first step must keep z 0.
    if (e.opacity) {
      EXPECT_EQ(node->getOpacity(), *e.opacity);
    }
    if (e.anchor) {
      EXPECT_FLOAT_EQ(node->getAnchorPoint().x, e.anchor->x);
      EXPECT_FLOAT_EQ(node->getAnchorPoint().y, e.anchor->y);
    }
    if (e.z) {
      EXPECT_EQ(node->getZOrder(), *e.z);
    }
    if (e.scale) {
      EXPECT_FLOAT_EQ(node->getScale(), *e.scale);
    }
  }
}

TEST_F(CustomActionsTest, WhatHasNoReverse) {
  EXPECT_EQ(AccMoveBy::create(1, Point(1, 1), Point())->reverse(), nullptr);
  EXPECT_EQ(CircleMoveAction::create(1, Point(), false)->reverse(), nullptr);
  // From rest over 100 points in 1 second the acceleration is 2 x 100 / 1 = 200, so the velocity
  // at the end is 0 + 200 x 1 = 200.
  AccMoveBy* acc = AccMoveBy::create(1, Point(100, 0), Point());
  EXPECT_FLOAT_EQ(acc->calculateFinalVelocity().x, 200);
  EXPECT_FLOAT_EQ(acc->calculateFinalVelocity().y, 0);
}

TEST_F(CustomActionsTest, MovesThatFollowOutsideMovementAddUp) {
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  Node* node = Node::create();
  node->setPosition(kStart);
  scene->addChild(node);
  // The jump adds 100 to x and comes back to its start height, the depth move takes 30 off y, and
  // the accelerated move adds 12. A move that set its position from a fixed start would wipe out
  // the others. The scale step of 0 keeps the node's size out of it.
  node->runAction(ParaCurve::create(1, 100, 50, false));
  node->runAction(CCMoveByZ::create(1, Point(0, -30), 10, 0));
  node->runAction(AccMoveBy::create(1, Point(0, 12), Point(4, 0)));
  driver.runFor(1.2f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_NEAR(node->getPositionX(), 10 + 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 20 - 30 + 12, 1e-3);
}

TEST_F(CustomActionsTest, ShakesEndAtTheStartPosition) {
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  const std::vector<std::function<Action*()>> shakes = {
      [] { return CCShake::create(0.5f, 20, false); },
      [] { return CCFallOffShake::create(0.5f, 20); },
  };
  for (const auto& shake : shakes) {
    Node* node = Node::create();
    node->setPosition(kStart);
    scene->addChild(node);
    node->runAction(shake());
    driver.frames(10);
    // Proves that the shake moved the node at all; without this an action that does nothing would
    // pass the check of the end position.
    EXPECT_NE(node->getPosition(), kStart);
    driver.runFor(0.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Compared exactly, not within a tolerance, because the end sets the stored start position
    // again.
    EXPECT_EQ(node->getPosition(), kStart);
  }
}

TEST_F(CustomActionsTest, FallOffShakeDiesDownInItsLastFrames) {
  Node* node = Node::create();
  node->setPosition(kStart);
  CCFallOffShake* shake = CCFallOffShake::create(1, 50);
  shake->startWithTarget(node);
  shake->step(0.99f);
  // At 0.99 of 1 second the factor is 0.01, so an axis is off by at most 0.5 and the diagonal by
  // about 0.71, under the bound of 0.75. That holds for whatever is drawn, so no seed is set.
  EXPECT_LE(node->getPosition().getDistance(kStart), 50 * 0.01f * 1.5f);
}

TEST_F(CustomActionsTest, BlinkLeavesNodesWithoutOpacityAloneAndStillEnds) {
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  Node* plain = Node::create();
  scene->addChild(plain);
  plain->runAction(OpacityBlink::create(0.5f, 2));
  driver.runFor(0.6f);
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
  EXPECT_TRUE(plain->isVisible());

  // On a coloured node, the end restores the visibility it had at the start.
  NodeRGBA* colored = NodeRGBA::create();
  scene->addChild(colored);
  colored->runAction(OpacityBlink::create(0.5f, 2));
  // Lets the blink start and note the node as visible before it is hidden. Hidden earlier, the
  // node would count as invisible at the start and stay so.
  driver.frames(3);
  colored->setVisible(false);
  driver.runFor(0.6f);
  EXPECT_TRUE(colored->isVisible());
}

TEST_F(CustomActionsTest, CircleNeverEndsUntilItsNodeLeaves) {
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  Node* node = Node::create();
  node->setPosition(kStart);
  scene->addChild(node);
  node->runAction(CircleMoveAction::create(1, Point(0, 0), false));
  driver.runFor(5);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  // Leaving the parent drops the parent's reference; this one keeps the node alive for the count
  // below.
  node->retain();
  node->removeFromParent();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  node->release();
}

}  // namespace
