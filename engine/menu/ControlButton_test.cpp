/*
 * Drives one button through a real scene with simulated touches and checks its size, which
 * background shows and which events reach a listener. The steps build on each other: the same
 * button is pressed, dragged off, widened by a new title and at last disabled, with the recorded
 * events cleared between steps.
 */
#include "menu/ControlButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// Records events in arrival order, so the checks cover order as well as content.
struct Screen : Object {
  void onEvent(Object*, ControlEvent e) { events.push_back(e); }
  std::vector<ControlEvent> events;
};

Node* box(float w, float h) {
  Node* n = Node::create();
  n->setContentSize(Size(w, h));
  return n;
}

TEST(ControlButtonTest, PreferredSizeHighlightAndTouchUpInside) {
  TestDriver driver;
  Scene* scene = Scene::create();
  scene->init();
  driver.director()->runWithScene(scene);
  driver.frame();
  Node* bg = box(20, 20);
  Node* highlighted = box(20, 20);
  ControlButton* b = ControlButton::create(box(60, 26), bg);
  b->setBackgroundSpriteForState(highlighted, kControlStateHighlighted);
  b->setPreferredSize(Size(170, 56));
  b->setPosition(Point(300, 200));
  scene->addChild(b);
  EXPECT_EQ(b->getContentSize(), Size(170, 56));
  EXPECT_EQ(bg->getContentSize(), Size(170, 56));
  EXPECT_TRUE(bg->isVisible());
  EXPECT_FALSE(highlighted->isVisible());

  Screen screen;
  b->addTargetWithActionForControlEvents(&screen, cccontrol_selector(Screen::onEvent),
                                         kControlEventTouchUpInside | kControlEventTouchDown);
  // The centred button spans x 215 to 385 and y 172 to 228, so this point is inside though off
  // centre.
  int id = driver.touchBegin(Point(250, 180));
  EXPECT_TRUE(b->isHighlighted());
  EXPECT_EQ(b->getBackgroundSprite(), highlighted);
  driver.touchEnd(id);
  EXPECT_EQ(screen.events, (std::vector<ControlEvent>{kControlEventTouchDown, kControlEventTouchUpInside}));
  EXPECT_FALSE(b->isHighlighted());

  // Released outside: no touch-up-inside.
  screen.events.clear();
  id = driver.touchBegin(Point(300, 200));
  driver.touchMove(id, Point(600, 200));
  driver.touchEnd(id);
  // Drag exit and touch-up-outside are sent too, but the binding's mask leaves them out.
  EXPECT_EQ(screen.events, (std::vector<ControlEvent>{kControlEventTouchDown}));

  // A title wider than the preferred size widens the button.
  b->setTitleLabelForState(box(300, 26), kControlStateNormal);
  // The 300 wide title plus the default margin of 12 on both sides.
  EXPECT_FLOAT_EQ(b->getContentSize().width, 324);

  b->setEnabled(false);
  screen.events.clear();
  driver.tap(Point(300, 200));
  EXPECT_TRUE(screen.events.empty());
}

}  // namespace
}  // namespace engine
