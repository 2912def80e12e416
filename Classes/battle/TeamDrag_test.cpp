#include "TeamDrag.h"

#include <gtest/gtest.h>

#include "FigureTestSupport.h"
#include "Character.h"
#include "FightPositions.h"
#include "node/Layer.h"

namespace {

using figuretest::FigureWorld;

class TeamDragTest : public ::testing::Test, public FigureWorld {
protected:
  TeamDragTest() : layer(engine::Layer::create()), drag(layer) {
    scene->addChild(layer);
    drag.initChangeTeam();
    drag.teamChangeEnabled = true;
  }
  // A figure of the player's side placed on its slot as the battle does.
  Character* onSlot(int slot) {
    Character* c = Character::create(1);
    const int p = 2 * slot;
    c->position = p;
    c->setTag(slot + 100);
    c->GetSpineAnimation()->setScale(fightpos::depthFactorOf(p));
    c->GetSpineAnimation()->setPosition(point(p));
    layer->addChild(c->GetSpineAnimation(), fightpos::zOrderOf(p));
    layer->addChild(c);
    global.m_pFighters[slot] = c;
    return c;
  }
  static engine::Point point(int position) {
    return fightpos::pointOf(position, engine::Director::sharedDirector()->getWinSize());
  }
  // A point inside a slot's hit area (just above the ring's centre).
  static engine::Point on(int slot) { return point(2 * slot) + engine::Point(0, 10); }
  void dragFromTo(int from, const engine::Point& to) {
    ASSERT_TRUE(drag.touchBegan(on(from)));
    drag.touchMoved(to, to - on(from));
    drag.touchEnded(to);
  }
  static void expectOn(Character* c, int slot) {
    const int p = 2 * slot;
    EXPECT_EQ(c->position, p);
    EXPECT_EQ(c->getTag(), slot + 100);
    EXPECT_EQ(c->GetSpineAnimation()->getPosition(), point(p));
    EXPECT_EQ(c->GetSpineAnimation()->getZOrder(), fightpos::zOrderOf(p));
    EXPECT_FLOAT_EQ(c->GetSpineAnimation()->getScale(), fightpos::depthFactorOf(p));
  }

  engine::Layer* layer;
  TeamDrag drag;
};

TEST_F(TeamDragTest, MarkersPerSlot) {
  for (int i = 0; i < TeamDrag::kSlots; ++i) {
    engine::Node* ring = layer->getChildByTag(TeamDrag::kRingTag + i);
    engine::Node* mark = layer->getChildByTag(TeamDrag::kHighlightTag + i);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(ring->getZOrder(), 20);
    EXPECT_EQ(mark->getZOrder(), 2102);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(ring->getPosition(), point(2 * i));
    EXPECT_FLOAT_EQ(ring->getScale(), 1 + 0.1f * (i % 3));
    EXPECT_EQ(mark->getPosition(), point(2 * i) + engine::Point(0, 29 * (1 + 0.1f * (i % 3))));
  }
  drag.showRings(true);
  EXPECT_TRUE(layer->getChildByTag(TeamDrag::kRingTag + 5)->isVisible());
  driver.runFor(0.5f);  // pulsing
  EXPECT_FLOAT_EQ(layer->getChildByTag(TeamDrag::kRingTag)->getScale(), 1.1f);
}

// Onto an occupied slot the two swap; onto an empty one the figure moves and
// its old slot empties; outside every slot it goes home; onto its own slot
// nothing moves. Each drop marks the team changed.
TEST_F(TeamDragTest, DropTable) {
  struct Case {
    const char* name;
    int to;  // slot, -1 for a point outside every slot
  } cases[] = {{"swap", 1}, {"move", 4}, {"return", -1}, {"own slot", 0}};
  for (const Case& k : cases) {
    for (auto& slot : global.m_pFighters) slot = nullptr;
    Character* a = onSlot(0);
    Character* b = onSlot(1);
    drag.teamChanged = false;
    dragFromTo(0, k.to == -1 ? engine::Point(480, 600) : on(k.to));
    EXPECT_TRUE(drag.teamChanged) << k.name;
    EXPECT_EQ(drag.dragFigure, nullptr);
    EXPECT_EQ(drag.dragSlot, -1);
    EXPECT_EQ(drag.highlightedSlot, -1);
    for (int i = 0; i < TeamDrag::kSlots; ++i)
      EXPECT_FALSE(layer->getChildByTag(TeamDrag::kHighlightTag + i)->isVisible()) << k.name;
    if (k.to == 1) {
      expectOn(a, 1);
      expectOn(b, 0);
      EXPECT_EQ(global.m_pFighters[0], b);
      EXPECT_EQ(global.m_pFighters[1], a);
    } else if (k.to == 4) {
      expectOn(a, 4);
      expectOn(b, 1);
      EXPECT_EQ(global.m_pFighters[0], nullptr);
      EXPECT_EQ(global.m_pFighters[4], a);
    } else {
      expectOn(a, 0);
      expectOn(b, 1);
      EXPECT_EQ(global.m_pFighters[0], a);
    }
  }
}

TEST_F(TeamDragTest, TouchesAndTheHighlight) {
  Character* a = onSlot(2);
  // An empty slot, or a disabled change, takes no touch.
  EXPECT_FALSE(drag.touchBegan(on(3)));
  drag.teamChangeEnabled = false;
  EXPECT_FALSE(drag.touchBegan(on(2)));
  drag.teamChangeEnabled = true;

  ASSERT_TRUE(drag.touchBegan(on(2)));
  EXPECT_EQ(drag.dragFigure, a);
  EXPECT_TRUE(layer->getChildByTag(TeamDrag::kHighlightTag + 2)->isVisible());
  // The figure follows the touch; the highlight follows the slot under it.
  const engine::Point start = a->GetSpineAnimation()->getPosition();
  drag.touchMoved(on(5), engine::Point(30, -40));
  EXPECT_EQ(a->GetSpineAnimation()->getPosition(), start + engine::Point(30, -40));
  EXPECT_EQ(drag.highlightedSlot, 5);
  EXPECT_FALSE(layer->getChildByTag(TeamDrag::kHighlightTag + 2)->isVisible());
  EXPECT_TRUE(layer->getChildByTag(TeamDrag::kHighlightTag + 5)->isVisible());
  drag.touchMoved(engine::Point(480, 600), engine::Point(0, 0));
  EXPECT_EQ(drag.highlightedSlot, -1);
  EXPECT_FALSE(layer->getChildByTag(TeamDrag::kHighlightTag + 5)->isVisible());
  drag.touchEnded(engine::Point(480, 600));
  expectOn(a, 2);

  // The hit area: 0.8 of the ring's width around its centre, 120 up (the
  // top row's, where no higher slot overlaps it).
  engine::Node* ring = layer->getChildByTag(TeamDrag::kRingTag + 0);
  const float half = 0.4f * ring->getContentSize().width;
  EXPECT_EQ(drag.slotAt(ring->getPosition() + engine::Point(half - 1, 119)), 0);
  EXPECT_EQ(drag.slotAt(ring->getPosition() + engine::Point(-half + 1, 1)), 0);
  EXPECT_EQ(drag.slotAt(ring->getPosition() + engine::Point(half + 1, 10)), -1);
  EXPECT_EQ(drag.slotAt(ring->getPosition() + engine::Point(half - 1, -1)), -1);  // below it, clear of slot 1
  EXPECT_EQ(drag.slotAt(ring->getPosition() + engine::Point(0, 121)), -1);
}

}  // namespace
