/*
 * Checks the tip pointer against a scaled control inside a shifted panel, so a result that ignored
 * the panel's offset or the control's scale would miss the expected points. The fixture sets speed
 * and turn values and builds the two nodes. The tests then advance frames and compare the
 * pointer's position with the straight flight line and the circle round the control.
 */
#include "TipPointer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "SceneTestSupport.h"
#include "VisualHelpers.h"
#include "node/Node.h"
#include "sprite/ParticleSystem.h"

using engine::Node;
using engine::Point;

namespace {

class TipPointerTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  // The base class is built before this body runs, so the scene can already take the panel.
  TipPointerTest() {
    world.setConfig({{kTipPointerSpeedConfig, "600"}, {kTipPointerTurnConfig, "1"}});
    // A 40 x 20 control at (300, 200) of a panel moved to (100, 50), scaled
    // by 2 about its lower-left corner: its world centre is (440, 270).
    panel = Node::create();
    panel->setPosition(Point(100, 50));
    scene->addChild(panel);
    target = Node::create();
    target->setContentSize(engine::Size(40, 20));
    target->setAnchorPoint(Point(0, 0));
    target->setScale(2);
    target->setPosition(Point(300, 200));
    panel->addChild(target);
  }
  static float distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

  coretest::CoreWorld world;
  Node* panel = nullptr;
  Node* target = nullptr;
};

TEST_F(TipPointerTest, TheCentreComesFromTheParentsTransformAnchorSizeAndScale) {
  // In world terms the control starts at (400, 250); half its doubled size adds (40, 20), and the
  // offset 5 lifts y from 270 to 275.
  const Point centre = tipTargetCentre(target, 5);
  EXPECT_FLOAT_EQ(centre.x, 440);
  EXPECT_FLOAT_EQ(centre.y, 275);
  target->setAnchorPoint(Point(0.5f, 0.5f));
  // With the anchor in the middle, the position itself is the centre: (400, 250), less 5 in y.
  EXPECT_FLOAT_EQ(tipTargetCentre(target, -5).x, 400);
  EXPECT_FLOAT_EQ(tipTargetCentre(target, -5).y, 245);
}

TEST_F(TipPointerTest, ThePointerFliesToTheTangentPointAtTheSpeedThenTurnsClockwise) {
  const Point start(0, 0);
  engine::ParticleSystemQuad* pointer = startTipPointer(scene, target, start, 5);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->getParent(), scene);
  EXPECT_NE(pointer->getTexture(), nullptr);
  const Point centre(440, 275);
  EXPECT_EQ(hubTipPoints().centre, centre);
  // Gives 30: a quarter of the scaled width plus height, 80 + 40.
  const float radius = (40 + 20) * 2 * 0.25f;
  const Point end = tangentPoint(centre, start, radius);
  const float seconds = distance(start, end) / 600;

  // Half-way through the flight the pointer is on the straight line.
  driver.frames(static_cast<int>(seconds * 60 / 2));
  const Point mid = pointer->getPosition();
  EXPECT_NEAR(distance(start, mid) + distance(mid, end), distance(start, end), 1.0f);
  EXPECT_GT(distance(mid, end), 10);

  // Each cast to int may drop part of a frame, so three extra frames make sure the flight has
  // ended.
  driver.frames(static_cast<int>(seconds * 60 / 2) + 3);
  EXPECT_NEAR(distance(pointer->getPosition(), centre), radius, 0.5f);
  // Clockwise: the cross product of successive radii is negative.
  const Point a = pointer->getPosition() - centre;
  driver.frames(5);
  const Point b = pointer->getPosition() - centre;
  EXPECT_LT(a.x * b.y - a.y * b.x, 0);
  EXPECT_NEAR(distance(pointer->getPosition(), centre), radius, 0.5f);
}

TEST_F(TipPointerTest, BadConfigurationAndMissingNodesNeitherHangNorBreakThePointer) {
  EXPECT_EQ(startTipPointer(nullptr, target, Point(0, 0), 0), nullptr);
  EXPECT_EQ(startTipPointer(scene, nullptr, Point(0, 0), 0), nullptr);

  // No speed: the pointer lands at once; no period: it stays where it lands.
  world.setConfig({{kTipPointerSpeedConfig, "0"}, {kTipPointerTurnConfig, "x"}});
  engine::ParticleSystemQuad* pointer = startTipPointer(scene, target, Point(0, 0), 5);
  ASSERT_NE(pointer, nullptr);
  driver.frames(2);
  const Point landed = pointer->getPosition();
  EXPECT_TRUE(std::isfinite(landed.x) && std::isfinite(landed.y));
  // The landing point is on the circle of radius 30, not at the centre.
  EXPECT_NEAR(distance(landed, Point(440, 275)), 30, 0.5f);
  driver.frames(10);
  EXPECT_EQ(pointer->getPosition(), landed);
}

}  // namespace
