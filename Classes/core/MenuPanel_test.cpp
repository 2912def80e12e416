#include "MenuPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "CueTestSupport.h"
#include "GameCues.h"
#include "Global.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "SceneTestSupport.h"
#include "ScrollMenu.h"
#include "SpineAnimation.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

using coretest::ScreenProbe;

// A screen object with a back handler of its own.
struct BackTarget : engine::Object {
  void onBack(engine::Object*) { ++taps; }
  int taps = 0;
};

// The game's pictures over a running scene of 960 x 640, the rules' tables
// and player state (CoreWorld), a Global of the test's own, and a probe at
// priority 1 standing for the screen below the panel.
class MenuPanelTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  MenuPanelTest() : global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    clearVendorSdkCalls();
    world.setConfig({{9201, "8"}, {4026, "10"}, {4028, "12"}});
    world.dictionary = {{11078, "opens at level %d"}, {5068, "arena not open"}};
    world.play.m_userInfo.mutable_heroinfo()->set_level(20);
    dispatcher()->addTargetedDelegate(&probe, 1, true);
  }
  ~MenuPanelTest() override {
    dispatcher()->removeDelegate(&probe);
    if (global.m_pMenuPanel) global.m_pMenuPanel->release();
    global.m_pMenuPanel = nullptr;
    Global::setShared(nullptr);
  }
  static engine::TouchDispatcher* dispatcher() { return engine::Director::sharedDirector()->getTouchDispatcher(); }

  // Builds a panel onto the running scene at the window's right edge.
  engine::Sprite* show(const MenuPanelConfig& config, engine::Array* extra = nullptr, bool tight = false) {
    engine::Sprite* panel = buildMenuPanel(config, extra, tight, false);
    panel->setAnchorPoint(Point(1, 0));
    panel->setPosition(Point(960, 0));
    scene->addChild(panel);
    driver.frame();
    return panel;
  }
  static BlockingScrollView* viewOf(Node* panel) {
    return dynamic_cast<BlockingScrollView*>(panel->getChildByTag(kMenuPaneScrollView));
  }
  static ScrollMenu* menuOf(Node* panel) { return dynamic_cast<ScrollMenu*>(viewOf(panel)->getContainer()); }
  // The buttons' tags from the bottom of the panel up.
  static std::vector<int> tagsBottomUp(Node* panel) {
    std::vector<engine::MenuItem*> items;
    for (Node* child : menuOf(panel)->getChildren())
      if (auto* item = dynamic_cast<engine::MenuItem*>(child)) items.push_back(item);
    std::stable_sort(items.begin(), items.end(),
                     [](engine::MenuItem* a, engine::MenuItem* b) { return a->getPositionY() < b->getPositionY(); });
    std::vector<int> tags;
    for (engine::MenuItem* item : items) tags.push_back(item->getTag());
    return tags;
  }
  static engine::MenuItem* button(Node* panel, int tag) {
    return dynamic_cast<engine::MenuItem*>(menuOf(panel)->getChildByTag(tag));
  }
  // Whether the button shows a cue mark.
  static bool marked(Node* panel, int tag) {
    Node* mark = button(panel, tag)->getChildByTag(20010);
    return mark && mark->isVisible();
  }
  // The world point of a button's centre.
  static Point centreOf(engine::MenuItem* item) {
    const Size size = item->getContentSize();
    return item->convertToWorldSpace(Point(size.width / 2, size.height / 2));
  }
  bool calledScreen(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }

  navtest::StandInScreens screens;
  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
  coretest::CueCounts cues;
  ScreenProbe probe;
};

MenuPanelConfig defaults() {
  MenuPanelConfig config;
  config.resetPannelConfig();
  return config;
}

TEST_F(MenuPanelTest, ResetGivesTheDefaultButtonsAndPriorities) {
  MenuPanelConfig config;
  config.m_bSystem = config.m_bBag = config.m_bAchievement = config.m_bShowBackground = true;
  config.m_nScrollPriority = 7;
  BackTarget target;
  config.m_pBackTarget = &target;
  config.m_backSelector = menu_selector(BackTarget::onBack);
  config.resetPannelConfig();
  EXPECT_FALSE(config.m_bShowBackground || config.m_bSystem || config.m_bBag || config.m_bSocial || config.m_bMailbox ||
               config.m_bAchievement);
  EXPECT_TRUE(config.m_bShop && config.m_bDungeon && config.m_bArena && config.m_bHome && config.m_bTask &&
              config.m_bLottery);
  EXPECT_EQ(config.m_nMenuPriority, -128);
  EXPECT_EQ(config.m_nScrollPriority, 0);
  EXPECT_EQ(config.m_backSelector, nullptr);
  EXPECT_EQ(config.m_pBackTarget, nullptr);
}

// The buttons each configuration enables, in their fixed order from the
// bottom up, with the home button on top and the back button above it; the
// cue marks come from each button's cue type.
TEST_F(MenuPanelTest, ConfigurationRecordsGiveTheirButtonsInOrderWithTheirCueMarks) {
  for (int cue : {508, 3001, 1012, 1005, 1006, 2001}) gameCues().PushCue(false, cue, 1, -1, false);
  MenuPanelConfig all = defaults();
  all.m_bSystem = all.m_bSocial = all.m_bMailbox = all.m_bBag = all.m_bAchievement = true;
  MenuPanelConfig homeOnly;
  homeOnly.m_bHome = true;
  MenuPanelConfig socialBag;
  socialBag.m_bSocial = socialBag.m_bBag = true;
  struct Case {
    const char* name;
    MenuPanelConfig config;
    int returnToTask;
    std::vector<int> tags;
  };
  const std::vector<Case> cases = {
      {"defaults", defaults(), 0, {110, 111, 118, 114, 112, 121}},
      {"defaults from the task list", defaults(), 1, {110, 111, 118, 114, 112, 121, 120}},
      {"everything", all, 0, {102, 106, 107, 105, 113, 110, 111, 118, 114, 112, 121}},
      {"home alone", homeOnly, 0, {121}},
      {"home alone from the task list", homeOnly, 1, {121, 120}},
      {"no home", socialBag, 1, {106, 105}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    global.m_nReturnToTask = c.returnToTask;
    engine::Sprite* panel = show(c.config);
    EXPECT_EQ(tagsBottomUp(panel), c.tags);
    for (int tag : c.tags) {
      SCOPED_TRACE(tag);
      const bool cued = tag == 113 || tag == 110 || tag == 111 || tag == 118 || tag == 114 || tag == 112;
      if (tag != 107) {
        EXPECT_EQ(marked(panel, tag), cued);
      }
    }
    panel->removeFromParent();
  }
}

TEST_F(MenuPanelTest, ButtonsStackSevenPointsApartFromTheMiddleOfThePanel) {
  global.m_nReturnToTask = 1;
  engine::Sprite* panel = show(defaults());
  EXPECT_EQ(panel->getContentSize(), Size(136, 640));
  float y = 3;  // kGlobalMargin.y - kButtonMargin.y
  for (int tag : {110, 111, 118, 114, 112, 121}) {
    SCOPED_TRACE(tag);
    engine::MenuItem* item = button(panel, tag);
    EXPECT_EQ(item->getAnchorPoint(), Point(0.5f, 0));
    EXPECT_FLOAT_EQ(item->getPositionX(), 68);
    EXPECT_FLOAT_EQ(item->getPositionY(), y + 7);
    y = item->getPositionY() + item->getContentSize().height;
  }
  // The back button stands 10 points above the home button's top.
  EXPECT_FLOAT_EQ(button(panel, 120)->getPositionY(), y + 10);
  // The home button does not count for the content: five 96-point buttons.
  const float lastTop = 3 + 5 * (7 + 96);
  EXPECT_FLOAT_EQ(viewOf(panel)->getContentSize().height, lastTop - 19 + 640);
  EXPECT_EQ(viewOf(panel)->getContentOffset(), viewOf(panel)->minContainerOffset());
  panel->removeFromParent();

  panel = show(defaults(), nullptr, true);
  EXPECT_FLOAT_EQ(viewOf(panel)->getContentSize().height, lastTop + 10);
}

TEST_F(MenuPanelTest, TheScrollViewAndMenuTakeTheConfiguredPriorities) {
  MenuPanelConfig config = defaults();
  config.m_nMenuPriority = -300;
  config.m_nScrollPriority = -200;
  engine::Sprite* panel = show(config);
  BlockingScrollView* view = viewOf(panel);
  EXPECT_EQ(view->getTouchPriority(), -200);
  EXPECT_EQ(menuOf(panel)->getTouchPriority(), -300);
  EXPECT_EQ(view->getDirection(), engine::kScrollViewDirectionVertical);
  EXPECT_FLOAT_EQ(view->getDecelerationAdjust(), 0.03f);
  EXPECT_EQ(view->getViewSize(), Size(136, 640));

  // A view at the buttons' priority would take their taps: the buttons
  // then come just before it.
  config.m_nMenuPriority = -128;
  config.m_nScrollPriority = -128;
  panel = show(config);
  EXPECT_EQ(viewOf(panel)->getTouchPriority(), -128);
  EXPECT_EQ(menuOf(panel)->getTouchPriority(), -129);
}

TEST_F(MenuPanelTest, AnOwnBackHandlerIsUsedWhateverTheTaskFlagSays) {
  BackTarget target;
  MenuPanelConfig config = defaults();
  config.m_bShop = config.m_bDungeon = config.m_bArena = config.m_bTask = config.m_bLottery = false;
  config.m_backSelector = menu_selector(BackTarget::onBack);
  config.m_pBackTarget = &target;
  global.m_nReturnToTask = 0;
  engine::Sprite* panel = show(config);
  ASSERT_NE(button(panel, 120), nullptr);
  driver.tap(centreOf(button(panel, 120)));
  EXPECT_EQ(target.taps, 1);
  EXPECT_FALSE(calledScreen("TaskLayer::scene"));
  panel->removeFromParent();
  driver.frame();
}

TEST_F(MenuPanelTest, ExtraItemsHangFromTheTopOfThePanel) {
  engine::Array* extra = engine::Array::create();
  std::vector<engine::MenuItem*> items;
  for (int i = 0; i < 2; ++i) {
    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(Size(80, 50));
    extra->addObject(item);
    items.push_back(item);
  }
  engine::Sprite* panel = show(defaults(), extra);
  const float top = menuOf(panel)->getContentSize().height;
  EXPECT_EQ(items[0]->getAnchorPoint(), Point(0.5f, 1));
  EXPECT_EQ(items[0]->getPosition(), Point(68, top - 3 - 7));
  EXPECT_EQ(items[1]->getPosition(), Point(68, top - 3 - 7 - 50 - 7));
  EXPECT_EQ(items[1]->getParent(), menuOf(panel));
}

// Transparent or not, the panel keeps taps on it from the screen below.
TEST_F(MenuPanelTest, ATransparentPanelStillBlocksTouches) {
  for (bool opaque : {false, true}) {
    SCOPED_TRACE(opaque);
    MenuPanelConfig config = defaults();
    config.m_bShowBackground = opaque;
    engine::Sprite* panel = show(config);
    EXPECT_EQ(panel->getOpacity(), opaque ? 255 : 0);
    const int before = probe.began;
    driver.tap(Point(960 - 5, 620));  // on the panel, between buttons
    EXPECT_EQ(probe.began, before);
    driver.tap(Point(400, 300));  // beside it
    EXPECT_EQ(probe.began, before + 1);
    panel->removeFromParent();
    driver.frame();
  }
  // Once the panel left, nothing of it is registered any more.
  const int before = probe.began;
  driver.tap(Point(960 - 5, 620));
  EXPECT_EQ(probe.began, before + 1);
}

// A tap on a button opens its screen; a finger that moves beyond the menu's
// tolerance scrolls the panel and opens nothing.
TEST_F(MenuPanelTest, ButtonsKeepTheScrollMenusTapTolerance) {
  // The panel starts at its minimum offset, with only the top 19 points of
  // its buttons above the window's bottom: pull it up to reach the dungeon
  // button (the top one, 422 to 518 in the content).
  const Point pulledUp(0, -200);
  engine::Sprite* panel = show(defaults());
  BlockingScrollView* view = viewOf(panel);
  EXPECT_FLOAT_EQ(button(panel, kMenuPaneDungeon)->convertToWorldSpace(Point(0, 96)).y, 19);
  struct Case {
    float moved;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{{0, true}, {6, true}, {10, true}, {10.5f, false}, {40, false}}) {
    SCOPED_TRACE(c.moved);
    screenCalls().clear();
    view->setContentOffset(pulledUp, false);
    const Point dungeon = centreOf(button(panel, kMenuPaneDungeon));
    const int id = driver.touchBegin(dungeon);
    for (int step = 1; step <= 4; ++step) {
      driver.touchMove(id, dungeon + Point(0, c.moved * step / 4));
      driver.frame();
    }
    driver.touchEnd(id);
    EXPECT_EQ(calledScreen("WorldMapScene::create"), c.opens);
    if (c.moved > kScrollMenuTapTolerance) {
      EXPECT_GT(view->getContentOffset().y, pulledUp.y);
    }
    driver.frames(30);  // the glide, and the scene change of a tap
    if (c.opens) {
      scene = driver.runningScene();
      panel = show(defaults());
      view = viewOf(panel);
    }
  }
  EXPECT_EQ(probe.began, 0);
}

TEST_F(MenuPanelTest, ResetMenuPanelScrollsBackToTheStart) {
  engine::Sprite* panel = show(defaults());
  BlockingScrollView* view = viewOf(panel);
  view->setContentOffset(Point(0, 0), false);
  resetMenuPanel(panel);
  EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
  resetMenuPanel(nullptr);
  resetMenuPanel(scene);  // no scroll view among its children: nothing
}

// Panels built with the keep flag share one background, moved from the old
// screen to the new one and emptied first.
TEST_F(MenuPanelTest, KeptPanelsShareOneBackground) {
  engine::Sprite* first = buildMenuPanel(defaults(), nullptr, false, true);
  scene->addChild(first);
  EXPECT_EQ(global.m_pMenuPanel, first);
  MenuPanelConfig config;
  config.m_bHome = true;
  engine::Sprite* second = buildMenuPanel(config, nullptr, false, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(second->getChildrenCount(), 1u);  // only the new scroll view
  EXPECT_EQ(tagsBottomUp(second), std::vector<int>{121});
  // Without the flag a panel is new and Global keeps its own.
  engine::Sprite* third = buildMenuPanel(config, nullptr, false, false);
  EXPECT_NE(third, first);
  EXPECT_EQ(global.m_pMenuPanel, first);
}

// The level checks of the lottery, task and arena buttons.
TEST_F(MenuPanelTest, LevelChecksShowAHintOrOpenTheScreen) {
  struct Case {
    void (MenuPanelCallback::*handler)(engine::Object*);
    int level;
    const char* screen;  // null: a hint instead
    const char* hint;
  };
  const std::vector<Case> cases = {
      {&MenuPanelCallback::onLottery, 7, nullptr, "opens at level 7"},
      {&MenuPanelCallback::onLottery, 8, "LotteryLayer::scene", nullptr},
      {&MenuPanelCallback::onTask, 9, nullptr, "opens at level 9"},
      {&MenuPanelCallback::onTask, 10, "TaskLayer::scene", nullptr},
      {&MenuPanelCallback::onArena, 11, nullptr, "arena not open"},
      {&MenuPanelCallback::onArena, 12, "FightRankScene::create 1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    screenCalls().clear();
    HintBox::destroySelf();
    global.m_nReturnToTask = 0;
    world.play.m_userInfo.mutable_heroinfo()->set_level(c.level);
    (MenuPanelCallback::shared()->*c.handler)(nullptr);
    if (c.screen) {
      EXPECT_TRUE(calledScreen(c.screen));
      EXPECT_EQ(HintBox::current(), nullptr);
    } else {
      EXPECT_TRUE(screenCalls().empty());
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), c.hint);
      EXPECT_EQ(HintBox::current()->getType(), HintBox::kTextRed);
    }
    // Only an opened task list remembers where the player came from.
    EXPECT_EQ(global.m_nReturnToTask, c.handler == &MenuPanelCallback::onTask && c.screen ? 1 : 0);
    driver.frame();
  }
}

// Panels share one bake of the background, made again once the picture's
// texture is a new one (a resource update brought it) or the platform
// reports a re-created GL context: each bake is the 136-point strip of the
// window's height.
TEST_F(MenuPanelTest, TheBakedBackgroundIsSharedUntilThePictureOrTheContextChanges) {
  auto bakeOf = [&] {
    engine::Sprite* panel = buildMenuPanel(defaults(), nullptr, false, false);
    scene->addChild(panel);
    EXPECT_EQ(panel->getContentSize(), Size(kMenuPanelWidth, 640));
    EXPECT_TRUE(panel->isFlipY());
    return panel->getTexture();
  };
  engine::Texture2D* first = bakeOf();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bakeOf(), first);

  engine::TextureCache::sharedTextureCache()->removeTextureForKey("CommonRes/MenuBackground.png");
  engine::Texture2D* afterUpdate = bakeOf();
  EXPECT_NE(afterUpdate, first);
  EXPECT_EQ(bakeOf(), afterUpdate);

  engine::NotificationCenter::sharedNotificationCenter()->postNotification("event_come_to_foreground");
  engine::Texture2D* afterContext = bakeOf();
  EXPECT_NE(afterContext, afterUpdate);
  EXPECT_EQ(bakeOf(), afterContext);
}

// The dungeon button's glow: panels share the skeleton read from the
// preloaded text while that text stays; a changed text is read again, and
// so is the atlas once the low-memory release has let it go.
TEST_F(MenuPanelTest, TheDungeonGlowFollowsItsPreloadedSkeletonAndAtlas) {
  const std::string file = "fubenbutton.json";
  std::string text;
  ASSERT_TRUE(engine::FileUtils::sharedFileUtils()->readFile(file, &text));
  std::map<std::string, std::string>& preloaded = SpineAnimation::sSkeletonFileCache;
  struct Restore {
    std::map<std::string, std::string>& cache;
    ~Restore() { cache.erase("fubenbutton.json"); }
  } restore{preloaded};
  preloaded[file] = text;
  auto glowOf = [&]() -> SpineAnimation* {
    engine::Sprite* panel = buildMenuPanel(defaults(), nullptr, false, false);
    scene->addChild(panel);
    engine::MenuItem* dungeon = button(panel, kMenuPaneDungeon);
    for (Node* child : dungeon->getChildren())
      if (auto* glow = dynamic_cast<SpineAnimation*>(child)) {
        EXPECT_EQ(glow->getAnimationName(), "animation");
        return glow;
      }
    ADD_FAILURE() << "no glow on the dungeon button";
    return nullptr;
  };
  SpineAnimation* first = glowOf();
  SpineAnimation* second = glowOf();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
  EXPECT_EQ(first->getAllBones(), std::vector<std::string>{"root"});

  std::string changed = text;
  changed.replace(changed.find("[{\"name\": \"root\"}]"), 18,
                  "[{\"name\": \"root\"}, {\"name\": \"ray\", \"parent\": \"root\"}]");
  preloaded[file] = changed;
  SpineAnimation* updated = glowOf();
  ASSERT_NE(updated, nullptr);
  EXPECT_NE(updated->getSkeletonData(), first->getSkeletonData());
  EXPECT_EQ(updated->getAllBones(), (std::vector<std::string>{"root", "ray"}));

  SpineAnimation::Dispose();
  SpineAnimation* afterRelease = glowOf();
  ASSERT_NE(afterRelease, nullptr);
  EXPECT_NE(SpineAnimation::sAtlasCache.find("actor/fubenbutton.atlas"), nullptr);
  EXPECT_EQ(afterRelease->getAtlas(), SpineAnimation::sAtlasCache.find("actor/fubenbutton.atlas"));
  EXPECT_EQ(afterRelease->getAllBones(), (std::vector<std::string>{"root", "ray"}));
}

}  // namespace
