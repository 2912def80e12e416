/*
 * Runs the panel inside a live scene over a prepared player state and checks the layout, the
 * return codes, the numbers and the held hint. The build helper follows the order the panel
 * expects: add the items, lay out, attach, then run a frame. A probe registered behind the panel
 * counts the touches it leaves unclaimed, which is how the tests tell a claimed touch from one
 * passed on.
 */
#include "CComTopPropmtPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "HintBox.h"
#include "SceneTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "testing/TestDriver.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

using coretest::ScreenProbe;

// A panel of 600 x 60 at the top-left of a running scene, over a player
// with 1234 gold, 56 diamonds and 7 bound diamonds, and a probe for the
// screen behind it.
class PropmtPanelTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  PropmtPanelTest() {
    // Bar sizes are read while an item is added, so they must be configured before the first
    // build: gold is 120 by 40, the other types 100 by 40.
    world.setConfig({{2002, "120;40"}, {2003, "100;40"}});
    world.dictionary = {{900, "You hold %s gold"}, {901, "%s bound diamonds"}};
    world.heroAttr(DataContract::Gold, 1234);
    world.heroAttr(DataContract::Diamond, 56);
    world.heroAttr(DataContract::BindedDiamond, 7);
    world.heroAttr(DataContract::AchPoint, 3);
    // Priority 0 comes after the panel's -1, so the probe sees only what the panel refuses.
    engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&probe, 0, true);
  }
  // The probe is a member of the fixture and must leave the dispatcher before it is destroyed.
  ~PropmtPanelTest() override { engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(&probe); }
  CComTopPropmtPanel* build(const std::vector<std::pair<int, int>>& items) {
    CComTopPropmtPanel* panel = CComTopPropmtPanel::create();
    // Each pair is an item type and its hint text id, -1 for none.
    for (auto [type, hint] : items) panel->AddPropmtItem(type, hint);
    panel->CreatePropmtPanel(Size(600, 60), "unused");
    panel->setPosition(Point(0, 580));
    scene->addChild(panel);
    driver.frame();
    return panel;
  }
  static std::string numberOf(Node* bar) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(bar->getChildByTag(CComTopPropmtPanel::kNumberTag));
    // The marker tells a missing label from one with an empty text.
    return label ? label->getString() : "<none>";
  }
  static Point centreInWorld(Node* bar) {
    const Size size = bar->getContentSize();
    return bar->convertToWorldSpace(Point(size.width / 2, size.height / 2));
  }

  coretest::CoreWorld world;
  ScreenProbe probe;
};

TEST_F(PropmtPanelTest, BarsRunLeftToRightThirtyFivePointsApartInTypeOrder) {
  // Added out of order: the bars still follow the type order.
  CComTopPropmtPanel* panel = build({{3, -1}, {1, -1}});
  Node* gold = panel->GetPropmtItem(1);
  Node* bound = panel->GetPropmtItem(3);
  ASSERT_NE(gold, nullptr);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(panel->GetPropmtItem(2), nullptr);
  EXPECT_EQ(gold->getParent(), panel);
  EXPECT_EQ(gold->getContentSize(), Size(120, 40));
  EXPECT_EQ(bound->getContentSize(), Size(100, 40));
  EXPECT_EQ(gold->getAnchorPoint(), Point(0, 0.5f));
  // x is the margin of 20 plus the spacing of 35, and y is half the panel's height of 60.
  EXPECT_EQ(gold->getPosition(), Point(55, 30));
  EXPECT_EQ(bound->getPosition(), Point(55 + 120 + 35, 30));
  EXPECT_EQ(numberOf(gold), "1234");
  EXPECT_EQ(numberOf(bound), "7");
  EXPECT_EQ(panel->getContentSize(), Size(600, 60));
}

TEST_F(PropmtPanelTest, AddingReturnsByTypeAndReplacesAnItemOfTheSameType) {
  CComTopPropmtPanel* panel = CComTopPropmtPanel::create();
  scene->addChild(panel);
  EXPECT_EQ(panel->AddPropmtItem(4, -1), 1);
  EXPECT_EQ(panel->AddPropmtItem(0, -1), 0);
  EXPECT_EQ(panel->AddPropmtItem(9, -1), 0);
  // Only type 0 was kept. Type 9 is out of range and returns 0 just as a successful add does, so
  // the size is what tells them apart.
  EXPECT_EQ(panel->items().size(), 1u);
  Node* first = panel->GetPropmtItem(0);
  // The bars are held before the panel is laid out: a frame's pool
  // release does not free them.
  driver.frame();
  EXPECT_EQ(numberOf(first), "3");
  panel->AddPropmtItem(0, 900);
  // The new bar is made before the old one is released, so the two addresses differ even if the
  // replacement frees the old bar.
  EXPECT_NE(panel->GetPropmtItem(0), first);
  EXPECT_EQ(panel->items().at(0).hintTextId, 900);
}

TEST_F(PropmtPanelTest, NumbersFollowTheAttributesWithoutRebuildingTheBars) {
  CComTopPropmtPanel* panel = build({{1, -1}, {2, -1}});
  Node* gold = panel->GetPropmtItem(1);
  EXPECT_EQ(panel->SetPropmtItemText(1, "x"), 1);
  EXPECT_EQ(numberOf(gold), "x");
  // Type 3 was never added, so there is no number to set.
  EXPECT_EQ(panel->SetPropmtItemText(3, "x"), 0);
  // Changing the attributes leaves the labels alone; the reset below is what copies the new
  // values, and it also overwrites the "x".
  world.play.setuseInfoAttribute(DataContract::Gold, 99);
  world.play.setuseInfoAttribute(DataContract::Diamond, 12);
  panel->ResetAllItemLbStr();
  EXPECT_EQ(panel->GetPropmtItem(1), gold);
  EXPECT_EQ(numberOf(gold), "99");
  EXPECT_EQ(numberOf(panel->GetPropmtItem(2)), "12");

  panel->PropmtPanelClearn();
  EXPECT_TRUE(panel->items().empty());
  // The map's reference is gone, but the panel still holds the bar as its child.
  EXPECT_EQ(gold->getParent(), panel);  // the bars stay
}

TEST_F(PropmtPanelTest, ABarWithAHintShowsItHeldUntilTheFingerLifts) {
  CComTopPropmtPanel* panel = build({{1, 900}, {3, -1}});
  const int id = driver.touchBegin(centreInWorld(panel->GetPropmtItem(1)));
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "You hold 1234 gold");
  EXPECT_EQ(HintBox::current()->getType(), HintBox::kTextGreen);
  EXPECT_EQ(probe.began, 0);  // claimed by the panel
  driver.runFor(5);
  ASSERT_NE(HintBox::current(), nullptr);  // held while the finger is down
  driver.touchEnd(id);
  // Time is run after the lift before the box is expected to be gone.
  driver.runFor(2);
  EXPECT_EQ(HintBox::current(), nullptr);

  // No hint on the bound-diamond bar: the touch goes on to the screen.
  driver.tap(centreInWorld(panel->GetPropmtItem(3)));
  EXPECT_EQ(HintBox::current(), nullptr);
  EXPECT_EQ(probe.began, 1);
  // Nor beside the bars.
  driver.tap(Point(590, 610));
  // The tap falls at (590, 30) inside the panel, right of the last bar, which spans x 210 to 310.
  EXPECT_EQ(probe.began, 2);
}

}  // namespace
