// The screen-flow driver on the booted game: the player's input reaches the
// controls a layout put on screen, and a run-until never times out the
// call it waits for.
#include "FlowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>

#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "Global.h"
#include "SceneState.h"
#include "LayoutDocuments.h"
#include "MyDirectoryProxy.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "base/Clock.h"
#include "ScreenCalls.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

// Two buttons and an edit box centred on a 400 x 300 panel.
const char* const kPanel =
    "<Node name='root' size='400,300'/>"
    "<Menu name='menu'>"
    "  <MenuItemImage name='go' image='login_layer/closeBtn2.png' relation='root' anchor='Center' re_anchor='Center'/>"
    "  <MenuItemImage name='hidden' image='login_layer/closeBtn2.png' relation='root' anchor='BottomLeft'"
    "      re_anchor='BottomLeft'/>"
    "</Menu>"
    "<EditBox name='name' size='200,40' image='login_layer/closeBtn2.png' relation='root' anchor='Top'"
    "    re_anchor='Top'/>";

// A panel layer that claims every touch first, as a scene blocker does.
class PanelClaimingAll : public engine::Layer {
public:
  static PanelClaimingAll* create() {
    auto* layer = new PanelClaimingAll;
    layer->init();
    layer->autorelease();
    layer->setTouchMode(engine::kTouchesOneByOne);
    layer->setTouchPriority(-1000);
    layer->setSwallowsTouches(true);
    layer->setTouchEnabled(true);
    return layer;
  }
  bool ccTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};

class FlowDriverTest : public testing::Test {
protected:
  FlowDriverTest()
      : documents([](const std::string& name, std::string* bytes) {
          if (name != "panel.xml") return false;
          *bytes = kPanel;
          return true;
        }) {}

  // A panel at `at` (world point of its bottom-left corner) on the running
  // scene, its "go" button counting taps in `taps`.
  ConfigurableNode* addPanel(const engine::Point& at, int& taps, int z) {
    ConfigurableNode* panel = ConfigurableNode::create(engine::Size(400, 300), "panel.xml", nullptr, documents);
    panel->setPosition(at);
    flow.runningScene()->addChild(panel, z);
    panel->getByName<engine::MenuItem>("go")->setCallback([&taps](engine::Object*) { ++taps; });
    panel->getByName("hidden")->setVisible(false);
    return panel;
  }

  LayoutDocumentCache documents;
  FlowDriver flow;
};

TEST_F(FlowDriverTest, PlayerInputReachesTheControlsOnScreen) {
  ASSERT_TRUE(flow.start()) << flow.error();
  int below = 0, above = 0;
  addPanel(engine::Point(0, 0), below, 1);
  ConfigurableNode* top = addPanel(engine::Point(300, 200), above, 2);
  flow.frame();

  // By name: the layout added last; the tap lands where its button is.
  EXPECT_TRUE(flow.tap("go")) << flow.error();
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // By tag path: the same button through the scene's children.
  top->setTag(77);
  engine::Node* menu = top->getByName("menu");
  menu->setTag(5);
  top->getByName("go")->setTag(9);
  EXPECT_TRUE(flow.tapPath({77, 5, 9})) << flow.error();
  EXPECT_EQ(above, 2);

  // What is not there or not shown is refused, and nothing is tapped.
  EXPECT_FALSE(flow.tap("nowhere"));
  EXPECT_EQ(flow.error(), "no control \"nowhere\" in a layout on screen");
  EXPECT_FALSE(flow.tap("hidden"));
  EXPECT_EQ(flow.error(), "control \"hidden\" is hidden");
  EXPECT_FALSE(flow.tapPath({77, 5, 4}));
  EXPECT_EQ(above + below, 2);

  // Typing: by name and by tag path, as the keyboard delivers it.
  EXPECT_TRUE(flow.type("name", "Aldric")) << flow.error();
  EXPECT_EQ(top->getByName<engine::EditBox>("name")->getText(), std::string("Aldric"));
  top->getByName("name")->setTag(8);
  EXPECT_TRUE(flow.type("#77/8", "Brann")) << flow.error();
  EXPECT_EQ(top->getByName<engine::EditBox>("name")->getText(), std::string("Brann"));
  EXPECT_FALSE(flow.type("go", "x"));
  EXPECT_EQ(flow.error(), "no edit box \"go\" on screen");

  // A finger that cannot reach the control fails at once and leaves no
  // touch behind: hidden by a parent, outside the window, under a layer
  // that takes the touch first.
  top->getByName("menu")->setVisible(false);
  EXPECT_FALSE(flow.tap("go"));
  EXPECT_EQ(flow.error(), "control \"go\" is hidden");
  top->getByName("menu")->setVisible(true);
  top->setPosition(engine::Point(5000, 200));
  EXPECT_FALSE(flow.tap("go"));
  EXPECT_EQ(flow.error(), "control \"go\" is off screen at (5200, 350)");
  top->setPosition(engine::Point(300, 200));
  BlockingLayer* blocker = BlockingLayer::create(BlockingLayer::kTemporaryPriority, nullptr);
  flow.runningScene()->addChild(blocker, 3);
  EXPECT_FALSE(flow.tap("go"));
  EXPECT_EQ(flow.error(), "control \"go\" is under BlockingLayer, which takes the touch first at (500, 350)");
  EXPECT_FALSE(flow.drag("go", "10,10", 3));
  EXPECT_EQ(flow.error(), "go is under BlockingLayer, which takes the touch first at (500, 350)");
  blocker->removeFromParentAndCleanup(true);
  EXPECT_EQ(above, 2);
  EXPECT_TRUE(flow.tap("go")) << flow.error();
  EXPECT_EQ(above, 3);
  // A hold is a tap that stays down; a drag that leaves the button is no tap.
  EXPECT_TRUE(flow.hold("go", 0.5f)) << flow.error();
  EXPECT_EQ(above, 4);
  EXPECT_TRUE(flow.drag("go", "10,10", 3)) << flow.error();
  EXPECT_EQ(above, 4);
  EXPECT_FALSE(flow.drag("go", "10,x", 3));
  EXPECT_EQ(flow.error(), "\"10,x\" is not a point like 480,320");

  // The back key goes to a layer that takes it.
  auto* keys = engine::Layer::create();
  flow.runningScene()->addChild(keys);
  keys->setKeypadEnabled(true);
  EXPECT_TRUE(flow.back());
}

// A tap, drag or hold fails unless the handler that serves the node takes
// the touch first: not another item of the node's own menu lying over it,
// not the node's own layer claiming every touch before its menu; a picture
// its layer hit-tests itself is served by that layer.
TEST_F(FlowDriverTest, ATapFailsWhenTheNodesOwnLineDoesNotServeIt) {
  ASSERT_TRUE(flow.start()) << flow.error();
  int gold = 0, diamond = 0, fight = 0;
  const auto itemAt = [](const engine::Rect& box, int& taps) {
    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(box.size);
    item->setAnchorPoint(engine::Point(0, 0));
    item->setPosition(box.origin);
    item->setCallback([&taps](engine::Object*) { ++taps; });
    return item;
  };
  // Two encouragements in one menu, the gold one over the diamond one's
  // middle.
  engine::MenuItem* diamondItem = itemAt(engine::Rect(100, 100, 100, 40), diamond);
  engine::MenuItem* goldItem = itemAt(engine::Rect(140, 100, 100, 40), gold);
  engine::Menu* encouragements = engine::Menu::createWithItems({diamondItem, goldItem});
  encouragements->ignoreAnchorPointForPosition(true);
  encouragements->setPosition(engine::Point(0, 0));
  flow.runningScene()->addChild(encouragements, 10, 31);
  diamondItem->setTag(1);
  goldItem->setTag(2);
  flow.frame();
  EXPECT_FALSE(flow.tapPath({31, 1}));
  EXPECT_EQ(
      flow.error(),
      "the node at #31/1 is under engine::MenuItem tag 2 of its own menu, which takes the touch first at (150, 120)");
  EXPECT_FALSE(flow.hold("#31/1", 0.2f));
  EXPECT_FALSE(flow.drag("#31/1", "10,10", 2));
  EXPECT_EQ(gold + diamond, 0);
  EXPECT_TRUE(flow.tapPath({31, 2})) << flow.error();
  EXPECT_EQ(gold, 1);

  // A panel that claims every touch before its own fight button's menu.
  PanelClaimingAll* panel = PanelClaimingAll::create();
  engine::Menu* fightMenu = engine::Menu::createWithItems({itemAt(engine::Rect(600, 300, 100, 40), fight)});
  fightMenu->ignoreAnchorPointForPosition(true);
  fightMenu->setPosition(engine::Point(0, 0));
  panel->addChild(fightMenu, 0, 1);
  fightMenu->getChildren().front()->setTag(1);
  auto* picture = engine::Node::create();
  picture->setContentSize(engine::Size(50, 50));
  picture->setPosition(engine::Point(900, 300));
  panel->addChild(picture, 0, 2);
  flow.runningScene()->addChild(panel, 20, 32);
  flow.frame();
  EXPECT_FALSE(flow.tapPath({32, 1, 1}));
  EXPECT_EQ(flow.error(),
            "the node at #32/1/1 is under (anonymous namespace)::PanelClaimingAll, which takes the touch first at "
            "(650, 320)");
  EXPECT_EQ(fight, 0);
  // The picture has no handler of its own: the layer serves it.
  EXPECT_TRUE(flow.tapPath({32, 2})) << flow.error();
  // Behind the panel the encouragements are out of reach.
  EXPECT_FALSE(flow.tapPath({31, 2}));
  EXPECT_EQ(gold, 1);
}

// The tree of a failure message names what a reader looks for: the class,
// the tag, the layout's name for the node, its picture or text, hidden.
TEST_F(FlowDriverTest, TheSceneTreeNamesEachNodesControlPictureAndText) {
  ASSERT_TRUE(flow.start()) << flow.error();
  int taps = 0;
  ConfigurableNode* panel = addPanel(engine::Point(0, 0), taps, 1);
  panel->setTag(77);
  panel->addChild(engine::LabelTTF::create("Hello there", "Arial", 20), 0, 5);
  const std::string tree = flow.sceneTree();
  EXPECT_NE(tree.find("\n  ConfigurableNode tag=77\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("    engine::Menu tag=-1 name=menu\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" name=hidden"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" name=hidden hidden\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("picture=login_layer/closeBtn2.png"), std::string::npos) << tree;
  EXPECT_NE(tree.find("    engine::LabelTTF tag=5 text=\"Hello there\"\n"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("N6engine"), std::string::npos) << tree;
}

TEST(FlowDriverWait, ARunUntilNeverTimesOutTheCallItWaitsFor) {
  FlowDriver::Options options;
  options.untilWallSeconds = 0.3;
  options.prepare = [](FlowDriver& flow) {
    flow.server().OverrideAnswer("Directory", 4002,
                                 [](const ServiceDesc&, const std::string&) { return std::vector<std::string>{}; });
  };
  FlowDriver flow(options);
  ASSERT_TRUE(flow.start()) << flow.error();
  // The loading scene asks the version, which never comes.
  ASSERT_TRUE(flow.runUntil([&flow] {
                    return flow.global().m_pDirectoryProxy &&
                           flow.global().m_pDirectoryProxy->GetWaitingCallbackCount() == 1;
                  })
                  .reached);

  const FlowDriver::Outcome waited = flow.runUntil([] { return false; }, 60);
  EXPECT_FALSE(waited.reached);
  EXPECT_GT(waited.frames, 0);
  EXPECT_EQ(flow.global().m_pDirectoryProxy->GetWaitingCallbackCount(), 1u);
  EXPECT_EQ(flow.global().m_pNetDialog->getParent(), nullptr);

  // Game time passing lets the reply time out: the network message shows.
  flow.runFor(11);
  EXPECT_EQ(flow.global().m_pDirectoryProxy->GetWaitingCallbackCount(), 0u);
  EXPECT_NE(flow.global().m_pNetDialog->getParent(), nullptr);
  EXPECT_TRUE(flow.messageShown());
  EXPECT_EQ(flow.serverCalls(), std::vector<std::string>{"Directory 4002"});
}

// A frame that moves the clock first lets in the reply on its way, as a
// device's network would within the frame, so game time never runs past a
// reply the server is about to send: the loading scene waiting for the
// version (state 11) has it by the next frame, whatever the machine's load.
TEST(FlowDriverWait, AFrameThatMovesTheClockFirstLetsInTheReplyOnItsWay) {
  for (int run = 0; run < 5; ++run) {
    FlowDriver flow;
    ASSERT_TRUE(flow.start()) << flow.error();
    ASSERT_TRUE(flow.runUntil([&flow] { return flow.global().m_pSceneState->getCurSceneState() == 11; }).reached);
    flow.frame();
    EXPECT_NE(flow.global().m_pSceneState->getCurSceneState(), 11) << "run " << run;
  }
}

// With the server polling on its own thread the start goes as before: the
// version call is answered and the announcement comes; the run counts the
// round trips it waited for, and the server's calls are read once its
// thread is stopped.
TEST(FlowDriverWait, TheServerOnItsOwnThreadAnswersTheStart) {
  FlowDriver::Options options;
  options.serverOnOwnThread = true;
  FlowDriver flow(options);
  ASSERT_TRUE(flow.start()) << flow.error();
  const FlowDriver::Outcome panel = flow.runUntil([&flow] { return flow.control("close") != nullptr; });
  EXPECT_TRUE(panel.reached) << flow.error();
  EXPECT_GE(panel.roundTrips, 1);
  EXPECT_GT(flow.serverThreadCpuSeconds(), 0);
  flow.stopServerThread();
  EXPECT_EQ(flow.serverThreadCpuSeconds(), 0);
  const std::vector<std::string>& calls = flow.serverCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Directory 4002"), calls.end());
}

// One clock for the engine, the client and the server, started where the
// options say, moved by frames only.
TEST(FlowDriverClock, StartsWhereTheOptionsSayAndMovesWithFrames) {
  FlowDriver::Options options;
  options.clockSeconds = 1798450200;  // 2026-12-28 09:30 UTC
  FlowDriver flow(options);
  EXPECT_EQ(engine::Clock::nowNanoseconds() / 1000000000, 1798450200);
  EXPECT_EQ(flow.server().GetManager().Now() / 1000000000, 1798450200);
  EXPECT_EQ(flow.network().Now() / 1000000000, 1798450200);
  flow.runFor(2);
  const std::int64_t now = engine::Clock::nowNanoseconds();
  EXPECT_NEAR(static_cast<double>(now - 1798450200LL * 1000000000LL), 2e9, 1e6);
  EXPECT_EQ(flow.server().GetManager().Now(), now);
  EXPECT_EQ(flow.network().Now(), now);
}

TEST(FlowDriverTags, PathsAreIntegersBetweenSlashes) {
  std::vector<int> tags;
  EXPECT_TRUE(parseTagPath("2", tags));
  EXPECT_EQ(tags, std::vector<int>{2});
  EXPECT_TRUE(parseTagPath("2/-1/10009", tags));
  EXPECT_EQ(tags, (std::vector<int>{2, -1, 10009}));
  for (const char* bad : {"", "/", "2/", "/2", "2//1", "a", "2/1x"}) EXPECT_FALSE(parseTagPath(bad, tags)) << bad;
}

}  // namespace
