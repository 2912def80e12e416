// One real stack of the shared pop-ups over a screen, to show that their
// touch priorities work together: the dialog's blocker under the dialog, the
// scene's temporary blocker, the waiting indicator over both, the network
// message over the indicator and a fatal dialog over everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockingLayer.h"
#include "Dialog.h"
#include "NoTouchLayer.h"
#include "WidgetTestSupport.h"
#include "menu/MenuItem.h"

using engine::MenuItem;
using engine::Point;
using engine::Size;

namespace {

class Screen : public engine::Node {
public:
  CREATE_FUNC(Screen)
  void ok(engine::Object*) { calls.push_back("dialog"); }
  void fatal(engine::Object*) { calls.push_back("fatal"); }
  std::vector<std::string> calls;
};

// The indicator, counting the touches that reach it.
class CountingIndicator : public NoTouchLayer_Image {
public:
  static CountingIndicator* create() { return engine::createAutoreleased<CountingIndicator>(); }
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override {
    ++reached;
    return NoTouchLayer_Image::ccTouchBegan(touch, event);
  }
  int reached = 0;
};

class WidgetStackTest : public WidgetTest {
protected:
  WidgetStackTest() {
    owner = Screen::create();
    scene->addChild(owner);
  }
  static Point CentreOf(MenuItem* item) {
    const Size s = item->getContentSize();
    return item->convertToWorldSpace(Point(s.width / 2, s.height / 2));
  }
  Dialog* OpenNotice(int priority, engine::SEL_MenuHandler handler, const Point& at) {
    Dialog* d = Dialog::createWithParams(Dialog::DT_NOTICE, "text", owner, handler, Size(0, 0), nullptr, priority);
    d->setPosition(at);
    scene->addChild(d, Dialog::kZOrder);
    driver.runFor(0.2f);
    return d;
  }
  Screen* owner = nullptr;
};

TEST_F(WidgetStackTest, EachTouchReachesTheTopmostLayerThatWantsIt) {
  // Up in the window, clear of the network message's button.
  Dialog* dialog = OpenNotice(Dialog::kDefaultPriority, menu_selector(Screen::ok), Point(480, 480));
  BlockingLayerHelper::addTemporaryBlockingLayer();
  const Point button = CentreOf(dialog->m_pConfirmBtn);
  const Point elsewhere(5, 5);

  // Dialog and blockers: the dialog's menu first, then its blocker keeps the
  // screen from every other touch.
  EXPECT_FALSE(reachesScreen(elsewhere));
  CountingIndicator* indicator = CountingIndicator::create();
  indicator->retain();
  scene->addChild(indicator);

  // The indicator over both swallows even the dialog's button, while it
  // still shows nothing.
  driver.tap(button);
  EXPECT_TRUE(owner->calls.empty());
  EXPECT_EQ(indicator->reached, 1);
  EXPECT_FALSE(indicator->getSpinner()->isVisible());

  // The network message comes over the indicator: its OK button works,
  // everything else stops at the message before the indicator sees it.
  NoTouchLayer_Dialog* message = NoTouchLayer_Dialog::create();
  message->retain();
  int okTaps = 0;
  message->registerCallback([&](engine::Object*) { ++okTaps; });
  scene->addChild(message);
  driver.tap(CentreOf(message->getOkItem()));
  driver.tap(button);
  EXPECT_EQ(okTaps, 1);
  EXPECT_EQ(indicator->reached, 1);
  EXPECT_TRUE(owner->calls.empty());

  // A fatal dialog at -100000 is served before all of them.
  Dialog* fatal = OpenNotice(-100000, menu_selector(Screen::fatal), Point(480, 320));
  driver.tap(CentreOf(fatal->m_pConfirmBtn));
  EXPECT_EQ(owner->calls, std::vector<std::string>{"fatal"});

  // As the layers go, the touch gets back down the stack.
  message->removeFromParent();
  indicator->removeFromParent();
  driver.tap(button);
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"fatal", "dialog"}));
  EXPECT_FALSE(reachesScreen(elsewhere));  // the scene's temporary blocker is still up
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  EXPECT_TRUE(reachesScreen(elsewhere));
  message->release();
  indicator->release();
}

}  // namespace
