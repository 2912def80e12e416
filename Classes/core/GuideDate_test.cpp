/*
 * Checks the arrow's position for several directions, the arrow step built from a running one, and
 * how copying, assigning and cleaning a step treat its alignment.
 */
#include "GuideDate.h"

#include <gtest/gtest.h>

#include <string>

#include "node/Node.h"
#include "testing/TestDriver.h"

namespace {

using engine::Point;

TEST(GuideArrowPosition, SixtySixPointsOffTheEdgeOppositeToTheDirection) {
  engine::TestDriver driver;
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(100, 40));
  // The middle anchor makes (500, 300) the node's centre, from which the expected points are
  // measured.
  node->setAnchorPoint(Point(0.5f, 0.5f));
  node->setPosition(Point(500, 300));
  const struct {
    Point dir;
    Point pos;
  } positions[] = {
      {{1, 1}, {384, 214}}, {{-1, 0}, {616, 300}}, {{0, -1}, {500, 386}}, {{0, 0}, {500, 300}}, {{-1, 1}, {616, 214}},
  };
  // For (1, 1) the arrow stands at 500 - (66 + 50) = 384 and 300 - (66 + 20) = 214; for (0, 0) it
  // stays on the centre.
  for (const auto& c : positions) {
    SCOPED_TRACE(std::to_string(c.dir.x) + "," + std::to_string(c.dir.y));
    const Point p = ComputeArrowPos(node, c.dir);
    EXPECT_FLOAT_EQ(p.x, c.pos.x);
    EXPECT_FLOAT_EQ(p.y, c.pos.y);
  }

  // A hook's arrow step keeps the rest of the step and may scale the point.
  GuideDate running;
  // Values other than the defaults of -1, so a step that was not copied would show.
  running.guideType = 9;
  running.step = 18;
  running.showKind = kGuideShowDialog;
  const GuideDate next = guideArrowStep(running, node, Point(1, 1), 1.1f);
  EXPECT_EQ(next.guideType, 9);
  EXPECT_EQ(next.step, 18);
  EXPECT_EQ(next.showKind, kGuideShowArrow);
  EXPECT_FLOAT_EQ(next.arrowDir.x, 1);
  EXPECT_FLOAT_EQ(next.arrowPos.x, 384 * 1.1f);
  EXPECT_FLOAT_EQ(next.arrowPos.y, 214 * 1.1f);
}

TEST(GuideDateValue, AssignmentLaysEveryDialogOutWithAlignmentFour) {
  GuideDate asked;
  asked.guideType = 1005;
  // 0 differs from both the default 3 and the stored 4, so the checks can tell copying, assigning
  // and cleaning apart.
  asked.dialogAlign = 0;
  asked.step = 7;
  const GuideDate copied(asked);
  EXPECT_EQ(copied.dialogAlign, 0);
  GuideDate stored;
  stored = asked;
  EXPECT_EQ(stored.dialogAlign, kGuideStoredDialogAlign);
  EXPECT_EQ(stored.step, 7);
  stored.clean();
  EXPECT_EQ(stored.guideType, -1);
  EXPECT_EQ(stored.dialogAlign, 3);
  EXPECT_EQ(stored.dialogTrigger, kGuideDialogTriggerNewPlayer);
  EXPECT_EQ(stored.swing, 10);
}

}  // namespace
