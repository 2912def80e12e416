// The menu panel over the areas' real screens: the mailbox mark, the
// dungeon button on the hub, the guide steps home and back end, and the
// screens the other buttons open.
#include "MenuPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ActivityScreens.h"
#include "CoreTestSupport.h"
#include "CueTestSupport.h"
#include "GameCues.h"
#include "Global.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "NetworkManager.h"
#include "PetScreens.h"
#include "ScreenCalls.h"
#include "SceneTestSupport.h"
#include "ScrollMenu.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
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
  // The call logs and the shared Global outlive a single test, so the logs are emptied here and
  // this fixture's Global is put in place before a test builds a panel.
  MenuPanelTest() : global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    clearVendorSdkCalls();
    world.setConfig({{9201, "8"}, {4026, "10"}, {4028, "12"}});
    world.dictionary = {{11078, "opens at level %d"}, {5068, "arena not open"}};
    world.play.m_userInfo.mutable_heroinfo()->set_level(20);
    // The probe is a plain member of the fixture, so the destructor has to take it off the
    // dispatcher again before it is destroyed.
    dispatcher()->addTargetedDelegate(&probe, 1, true);
  }
  // The body runs while the members still exist: the panel reference held in Global is given up
  // first, and the shared pointer is withdrawn before the Global it points to is destroyed.
  ~MenuPanelTest() override {
    dispatcher()->removeDelegate(&probe);
    // A test may end with no panel stored here, hence the check; the pointer is nulled after the
    // release so that nothing can reach the panel through it.
    if (global.m_pMenuPanel) global.m_pMenuPanel->release();
    global.m_pMenuPanel = nullptr;
    // The guide manager is a singleton, so a guide left running would carry over into the next
    // test.
    GuideManager::GetSingletonPtr()->GuideEnd();
    Global::setShared(nullptr);
  }
  static engine::TouchDispatcher* dispatcher() { return engine::Director::sharedDirector()->getTouchDispatcher(); }

  // Builds a panel onto the running scene at the window's right edge.
  engine::Sprite* show(const MenuPanelConfig& config, engine::Array* extra = nullptr, bool tight = false) {
    engine::Sprite* panel = buildMenuPanel(config, extra, tight, false);
    // With the anchor at the bottom right corner and x at 960, a panel of width w covers 960 - w
    // to 960.
    panel->setAnchorPoint(Point(1, 0));
    panel->setPosition(Point(960, 0));
    scene->addChild(panel);
    driver.frame();
    return panel;
  }
  static BlockingScrollView* viewOf(Node* panel) {
    return dynamic_cast<BlockingScrollView*>(panel->getChildByTag(kMenuPaneScrollView));
  }
  // The buttons sit in the scroll view's container, not in the panel itself. The view is used
  // unchecked, so the panel passed in must have one.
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
  // Gives null when no button has the tag or the child is not a menu item.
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
  // Compares whole entries, arguments included: "SocialLayer::scene -1" is found only under that
  // full text. Entries pile up until the log is cleared, so a test clears it before the tap it
  // wants to observe.
  bool calledScreen(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }

  // Members are built in this order and destroyed in reverse; global is constructed from network,
  // so network has to stay ahead of it.
  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
  coretest::CueCounts cues;
  ScreenProbe probe;
};

// The mark exists even with no unread mail and is merely hidden, so the first half checks its
// visibility, not its absence. A second panel is then built with three unread mails.
TEST_F(MenuPanelTest, TheMailboxDotShowsTheUnreadCount) {
  MenuPanelConfig config;
  config.m_bMailbox = true;
  CNewUserInfo::GetInstance()->m_nUnreadMail = 0;
  engine::Sprite* panel = show(config);
  Node* dot = button(panel, 107)->getChildByTag(20010);
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->isVisible());
  EXPECT_FLOAT_EQ(dot->getScale(), 0.85f);
  // Takes the first panel away so that the scene holds only the one built next.
  panel->removeFromParent();

  CNewUserInfo::GetInstance()->m_nUnreadMail = 3;
  panel = show(config);
  engine::MenuItem* mail = button(panel, 107);
  dot = mail->getChildByTag(20010);
  EXPECT_TRUE(dot->isVisible());
  // The mark sits 9 in from the button's right edge and 13 below its top: on a 100 x 80 button
  // that is (91, 67).
  EXPECT_EQ(dot->getPosition(), Point(mail->getContentSize().width - 9, mail->getContentSize().height - 13));
  auto* count = dynamic_cast<engine::LabelTTF*>(dot->getChildByTag(20011));
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(count->getString(), "3");
  // The user info is a singleton too, so the count goes back to zero for later tests.
  CNewUserInfo::GetInstance()->m_nUnreadMail = 0;
}

// Taps the same handler twice, first over the fixture's plain scene and then over the hub; only
// the at-home value in the reported event should differ.
TEST_F(MenuPanelTest, TheDungeonButtonReportsWhetherItWasTappedAtHome) {
  MenuPanelCallback::shared()->onDungeon(nullptr);
  driver.frame();
  ASSERT_FALSE(vendorSdkCalls().empty());
  EXPECT_EQ(vendorSdkCalls().back(), "TDCCTalkingDataGA::onEvent menu-dungeon,at-home=0");
  EXPECT_TRUE(calledScreen("WorldMapScene::create"));

  driver.director()->replaceScene(GameMainLayer::scene());
  // The replacement takes effect with a frame, so the hub is the running scene by the second tap.
  driver.frame();
  // Without this the first tap's event would still satisfy the check that something was reported.
  clearVendorSdkCalls();
  MenuPanelCallback::shared()->onDungeon(nullptr);
  ASSERT_FALSE(vendorSdkCalls().empty());
  EXPECT_EQ(vendorSdkCalls().back(), "TDCCTalkingDataGA::onEvent menu-dungeon,at-home=1");
}

// Guide type 3 appears under both handlers: home ends it and back leaves it running, so the
// outcome depends on the handler as well as on the type.
TEST_F(MenuPanelTest, HomeAndBackEndOnlyTheirGuideSteps) {
  struct Case {
    void (MenuPanelCallback::*handler)(engine::Object*);
    int guideType;
    bool ends;
    const char* screen;
  };
  const std::vector<Case> cases = {
      {&MenuPanelCallback::onHome, 3, true, "GameMainLayer::scene"},
      {&MenuPanelCallback::onHome, 1023, true, "GameMainLayer::scene"},
      {&MenuPanelCallback::onHome, 4, false, "GameMainLayer::scene"},
      {&MenuPanelCallback::onBack, 5, true, "TaskLayer::scene"},
      {&MenuPanelCallback::onBack, 3, false, "TaskLayer::scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guideType);
    screenCalls().clear();
    GuideManager::GetSingletonPtr()->startGuide(c.guideType);
    (MenuPanelCallback::shared()->*c.handler)(nullptr);
    EXPECT_TRUE(calledScreen(c.screen));
    // A current type of -1 means that no guide is running. For home with type 4 the comparison
    // must come out false, as that guide goes on.
    EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType() == -1, c.ends);
    // Ends the guides that the handler left running, so the next case starts from none.
    GuideManager::GetSingletonPtr()->GuideEnd();
    // Lets the screen change asked for by the handler happen before the next case begins.
    driver.frame();
  }
}

TEST_F(MenuPanelTest, TheOtherHandlersOpenTheirScreens) {
  struct Case {
    void (MenuPanelCallback::*handler)(engine::Object*);
    const char* call;
  };
  const std::vector<Case> cases = {
      {&MenuPanelCallback::onBag, "PacketLayer::scene"},
      {&MenuPanelCallback::onSocial, "SocialLayer::scene -1"},
      {&MenuPanelCallback::onMailbox, "MailLayer::scene"},
      {&MenuPanelCallback::onShop, "GameShopLayer::scene"},
      {&MenuPanelCallback::onEncyclopedia, "EncyclopediaLayer::scene"},
      {&MenuPanelCallback::onExchangeHouse, "CExchange::ExchangeInit"},
      {&MenuPanelCallback::onRecord, "FightRecordLayer::scene"},
      {&MenuPanelCallback::onHelp, "HelpLayer::ShowHelper"},
      {&MenuPanelCallback::onTeam, "PetLineupLayer::create 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    screenCalls().clear();
    (MenuPanelCallback::shared()->*c.handler)(nullptr);
    EXPECT_TRUE(calledScreen(c.call));
    driver.frame();
  }
  // The lineup goes over the running scene at z order 10000.
  screenCalls().clear();
  // Taken before the tap, so the search below looks in the scene that was on screen when the
  // button was pressed.
  engine::Scene* running = driver.runningScene();
  MenuPanelCallback::shared()->onTeam(nullptr);
  PetLineupLayer* lineup = nullptr;
  for (Node* child : running->getChildren())
    if (auto* l = dynamic_cast<PetLineupLayer*>(child)) lineup = l;
  ASSERT_NE(lineup, nullptr);
  EXPECT_EQ(lineup->getZOrder(), 10000);
  EXPECT_EQ(lineup->m_nMode, 0);
  EXPECT_EQ(lineup->m_pReturnTo, nullptr);
  MenuPanelCallback::shared()->onDiamondMine(nullptr);
  // The log was cleared before the lineup was opened, which accounts for the single entry; the
  // diamond mine handler must therefore add none.
  EXPECT_EQ(screenCalls().size(), 1u);
}

}  // namespace
