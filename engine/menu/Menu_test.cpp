/*
 * Exercises menus and their items, either by sending simulated touches to a menu in a running
 * scene or by calling the items directly, and reads the results from recorded handler calls,
 * sounds, tips and image visibility. The fixture gives every test its own scene and handler, and
 * places items by window coordinates so that touch points can be compared with them directly.
 * Sound functions and the image and label factories are process-wide, so one that captures a
 * test's locals must not stay installed for later tests.
 */
#include "menu/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// Records calls instead of acting on them. Keeping the sender of each tap lets a test check which
// item fired as well as how often, and the text log shows the order of the hold events.
struct Handler : Object {
  void onTap(Object* sender) { taps.push_back(sender); }
  void onHoldStart(Object*) { log.push_back("hold-start"); }
  void onHoldEnd(Object*) { log.push_back("hold-end"); }
  std::vector<Object*> taps;
  std::vector<std::string> log;
};

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene = Scene::create();
    scene->init();
    driver.director()->runWithScene(scene);
    // One frame runs before any test adds nodes; a layer registers for touches only while it is in
    // a running scene.
    driver.frame();
    handler = new Handler;
  }
  void TearDown() override {
    // The function set by a test captures a local vector by reference, so it must not outlive the
    // test. Items retain their target, so the release below gives up only the test's own reference
    // to the handler.
    MenuItem::setSoundFunction(nullptr);
    handler->release();
  }
  // A 100 x 40 item centred at (x, y) of the window (the menu sits at the centre).
  MenuItem* addItem(Menu* menu, float x, float y) {
    MenuItem* item = MenuItem::create(handler, menu_selector(Handler::onTap));
    item->setContentSize(Size(100, 40));
    Size win = driver.director()->getWinSize();
    // Turns a window point into an offset from the window's centre. In a 960 x 640 window, (200,
    // 200) becomes (200 - 480, 200 - 320) = (-280, -120).
    item->setPosition(Point(x - win.width / 2, y - win.height / 2));
    menu->addChild(item);
    return item;
  }
  TestDriver driver;
  Scene* scene = nullptr;
  Handler* handler = nullptr;
};

TEST_F(MenuTest, TapActivatesWithSoundAndSwallows) {
  std::vector<int> sounds;
  MenuItem::setSoundFunction([&](int n) { sounds.push_back(n); });
  Menu* menu = Menu::create();
  scene->addChild(menu);
  MenuItem* item = addItem(menu, 200, 200);
  item->setSoundNumber(7);
  // Counts the touches that get past the menu and claims each one.
  struct Behind : Layer {
    bool ccTouchBegan(Touch*, Event*) override {
      ++seen;
      return true;
    }
    int seen = 0;
  };
  auto* behind = new Behind;
  behind->autorelease();
  // A layer starts in all-at-once mode, where touches do not come through ccTouchBegan, so the
  // counter would stay at 0 without this.
  behind->setTouchMode(kTouchesOneByOne);
  behind->setTouchPriority(0);
  behind->setTouchEnabled(true);
  scene->addChild(behind);
  EXPECT_EQ(menu->getTouchPriority(), kMenuHandlerPriority);

  // The item spans x 150 to 250 and y 180 to 220, so this point is off its centre but still on it.
  driver.tap(Point(230, 210));
  ASSERT_EQ(handler->taps.size(), 1u);
  EXPECT_EQ(handler->taps[0], item);
  EXPECT_EQ(sounds, (std::vector<int>{7}));
  EXPECT_EQ(behind->seen, 0);

  driver.tap(Point(400, 400));  // no item there: the layer behind gets it
  EXPECT_EQ(behind->seen, 1);
  EXPECT_EQ(handler->taps.size(), 1u);

  // A disabled item neither plays its sound nor swallows the touch, so the layer behind counts a
  // second one.
  item->setEnabled(false);
  driver.tap(Point(200, 200));
  EXPECT_EQ(handler->taps.size(), 1u);
  EXPECT_EQ(behind->seen, 2);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(MenuTest, TrackingSelectsOnlyWhileOverTheItem) {
  Menu* menu = Menu::create();
  scene->addChild(menu);
  MenuItem* item = addItem(menu, 200, 200);
  int id = driver.touchBegin(Point(200, 200));
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(menu->getState(), kMenuStateTrackingTouch);
  // Leaving the item deselects it, so the release that follows activates nothing and only returns
  // the menu to waiting.
  driver.touchMove(id, Point(500, 500));
  EXPECT_FALSE(item->isSelected());
  driver.touchEnd(id);
  EXPECT_TRUE(handler->taps.empty());
  EXPECT_EQ(menu->getState(), kMenuStateWaiting);
  // A hidden ancestor makes the menu ignore touches.
  Node* holder = Node::create();
  scene->addChild(holder);
  // Removal drops the scene's reference to the menu; this extra one keeps it alive until the
  // holder has taken its own.
  menu->retain();
  menu->removeFromParentAndCleanup(false);
  holder->addChild(menu);
  menu->release();
  holder->setVisible(false);
  driver.tap(Point(200, 200));
  EXPECT_TRUE(handler->taps.empty());
}

TEST_F(MenuTest, TipAndHoldCallbacksRunOnLandingAndRelease) {
  Menu* menu = Menu::create();
  scene->addChild(menu);
  MenuItem* item = addItem(menu, 200, 200);
  std::vector<std::string> tips;
  item->setTipCallbacks([&](MenuItem*) { tips.push_back("enabled"); }, [&](MenuItem*) { tips.push_back("disabled"); },
                        [&](MenuItem*) { tips.push_back("release"); });
  item->setHoldCallbacks(handler, menu_selector(Handler::onHoldStart), menu_selector(Handler::onHoldEnd));
  // One tap covers both ends: landing runs the enabled tip and hold start, lifting runs the
  // release tip and hold end.
  driver.tap(Point(200, 200));
  EXPECT_EQ(tips, (std::vector<std::string>{"enabled", "release"}));
  EXPECT_EQ(handler->log, (std::vector<std::string>{"hold-start", "hold-end"}));
  EXPECT_EQ(handler->taps.size(), 1u);

  tips.clear();
  item->setEnabled(false);
  int id = driver.touchBegin(Point(200, 200));
  EXPECT_EQ(tips, (std::vector<std::string>{"disabled"}));
  // A cancelled touch also counts as a release for the tips, even on a disabled item.
  driver.touchCancel(id);
  EXPECT_EQ(tips, (std::vector<std::string>{"disabled", "release"}));
  EXPECT_EQ(handler->taps.size(), 1u);  // disabled: never activated

  tips.clear();
  // Called without any touch, it still picks the tip by the enabled state, which is disabled here.
  item->showHoldingTip();
  EXPECT_EQ(tips, (std::vector<std::string>{"disabled"}));
}

TEST_F(MenuTest, HandlerMayRemoveTheMenu) {
  Menu* menu = Menu::create();
  scene->addChild(menu);
  MenuItem* item = addItem(menu, 200, 200);
  // The callback removes the menu, and with it the item that is still in the middle of its own
  // activation.
  item->setCallback([menu](Object*) { menu->removeFromParentAndCleanup(true); });
  // Clears the target given by addItem, so only the callback runs.
  item->setTarget(nullptr, nullptr);
  driver.tap(Point(200, 200));
  driver.frame();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // With the menu gone, a tap at the same place must reach nothing that was removed.
  driver.tap(Point(200, 200));
}

TEST_F(MenuTest, ToggleCyclesAndSpriteItemShowsItsStateImage) {
  auto image = [](float w) {
    Node* n = Node::create();
    n->setContentSize(Size(w, 30));
    return n;
  };
  MenuItemSprite* s = MenuItemSprite::create(image(50), image(50), image(50));
  EXPECT_TRUE(s->getNormalImage()->isVisible());
  EXPECT_FALSE(s->getSelectedImage()->isVisible());
  s->selected();
  EXPECT_TRUE(s->getSelectedImage()->isVisible());
  EXPECT_FALSE(s->getNormalImage()->isVisible());
  s->unselected();
  s->setEnabled(false);
  EXPECT_TRUE(s->getDisabledImage()->isVisible());

  // The trailing nullptr ends the variable argument list. With two items the index goes 0, 1, 0,
  // and the toggle's own target is called both times.
  MenuItemToggle* t = MenuItemToggle::createWithTarget(handler, menu_selector(Handler::onTap), MenuItem::create(),
                                                       MenuItem::create(), nullptr);
  EXPECT_EQ(t->getSelectedIndex(), 0u);
  t->activate();
  EXPECT_EQ(t->getSelectedIndex(), 1u);
  t->activate();
  EXPECT_EQ(t->getSelectedIndex(), 0u);
  EXPECT_EQ(handler->taps.size(), 2u);

  // Without a factory the images are sprites of the files (placeholders
  // here: the files do not exist).
  MenuItemImage* plain = MenuItemImage::create("a.png", "b.png");
  ASSERT_NE(plain, nullptr);
  auto* normal = dynamic_cast<Sprite*>(plain->getNormalImage());
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->getTexture()->getFile(), "a.png");
  EXPECT_NE(dynamic_cast<Sprite*>(plain->getSelectedImage()), nullptr);
  MenuItemImage::setImageFactory([&](const std::string&) { return image(64); });
  MenuItemImage* img = MenuItemImage::create("a.png", "b.png");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->getContentSize(), Size(64, 30));
  MenuItemImage::setImageFactory(nullptr);

  // Without a factory the label is a TTF label in the process-wide font.
  MenuItemFont* plainText = MenuItemFont::create("Start");
  ASSERT_NE(plainText, nullptr);
  auto* ttf = dynamic_cast<LabelTTF*>(plainText->getLabel());
  ASSERT_NE(ttf, nullptr);
  EXPECT_EQ(ttf->string(), "Start");
  // Expects the start-up size, so it must come before the change to 20 below.
  EXPECT_EQ(ttf->getFontSize(), 32);
  MenuItemFont::setFontSize(20);
  // Makes the width depend on both text and size: 5 letters * 20 / 2 = 50, the width expected
  // below.
  MenuItemFont::setLabelFactory([&](const std::string& text, const std::string&, float size) {
    return image(static_cast<float>(text.size()) * size / 2);
  });
  MenuItemFont* f = MenuItemFont::create("Start", handler, menu_selector(Handler::onTap));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getContentSize(), Size(50, 30));
  EXPECT_EQ(f->getText(), "Start");
  MenuItemFont::setLabelFactory(nullptr);
}

}  // namespace
}  // namespace engine
