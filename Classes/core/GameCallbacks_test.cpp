/*
 * Checks the shared tap handlers, the description dialog and the action-point purchase by driving
 * them against a running scene and reading back the nodes they leave there. The dialog and hint
 * cases work on the fixture's table rows alone, while the purchase cases also talk to a socket
 * server whose answers come from the fixture's state. Those cases set the state, make the call,
 * then pump with answer() until the reply has been handled, and only then look at the screen.
 */
#include "GameCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CoreTestSupport.h"
#include "GameCallbacksTestSupport.h"
#include "Dialog.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "HintBox.h"
#include "LayoutSweepTestSupport.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SceneTestSupport.h"
#include "ScreenCalls.h"
#include "actions/ActionInstants.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

using namespace nettest;
using engine::Node;
using engine::Point;
using engine::Size;

namespace {

using callbackstest::CallbacksTest;
using callbackstest::ServerCallbacksTest;

TEST_F(CallbacksTest, TheDescriptionDialogShowsTheTextsAndClosesByItsButton) {
  InfoDialog::ShowInfoDialog(1001, nullptr);
  ASSERT_NE(dialog(), nullptr);
  auto* layout = static_cast<ConfigurableNode*>(dialog()->getLayoutNode());
  Node* bg = layout->getByName("mainBg");
  std::vector<engine::LabelTTF*> labels;
  // Collects the labels in child order, which the checks below rely on: name, then type, then
  // description, matching columns 1, 3 and 16 of item row 1001.
  for (Node* child : bg->getChildren())
    if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) labels.push_back(label);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_STREQ(labels[0]->getString(), "Herb");
  EXPECT_EQ(labels[0]->getFontSize(), 30);
  const engine::Color3B purple{233, 106, 248};  // quality 2
  EXPECT_EQ(labels[0]->getTextDefinition().m_fontFillColor, purple);
  EXPECT_STREQ(labels[1]->getString(), "Material");
  EXPECT_STREQ(labels[2]->getString(), "A herb.");
  EXPECT_EQ(labels[2]->getFontSize(), 16);
  // Each text stands 5 points below the one before.
  EXPECT_FLOAT_EQ(labels[1]->boundingBox().getMaxY(), labels[0]->boundingBox().getMinY() - 5);
  EXPECT_FLOAT_EQ(labels[2]->boundingBox().getMaxY(), labels[1]->boundingBox().getMinY() - 5);

  // A second dialog replaces the first.
  InfoDialog* first = dialog();
  InfoDialog::ShowInfoDialog(1001, nullptr);
  EXPECT_NE(dialog(), first);
  int dialogs = 0;
  // Counts by walking all children, because a lookup by tag yields a single node and would hide a
  // second dialog left underneath.
  for (Node* child : driver.runningScene()->getChildren()) dialogs += dynamic_cast<InfoDialog*>(child) != nullptr;
  EXPECT_EQ(dialogs, 1);

  driver.frame();
  auto* close = static_cast<ConfigurableNode*>(dialog()->getLayoutNode())->getByName<engine::MenuItem>("closeItem");
  const Size size = close->getContentSize();
  // The tap takes a point in world space, so the button's centre, half its size in its own
  // coordinates, is converted first.
  driver.tap(close->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
  driver.frame();
  EXPECT_EQ(dialog(), nullptr);
}

// The description dialog's file is package data: with any one of its
// controls missing the dialog opens without it or not at all (the lookup
// logs the miss); nothing aborts.
TEST_F(CallbacksTest, ADescriptionFileLackingAControlOpensOrIsRefused) {
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("QibaoTower/itemDes.xml", [&](const std::string&) {
        InfoDialog::ShowInfoDialog(1001, nullptr);
        driver.frame();
        // Takes the dialog down again so that each round starts from a scene without one; a
        // variant that refused to open leaves nothing to remove.
        if (InfoDialog* shown = dialog()) shown->removeFromParent();
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
}

TEST_F(CallbacksTest, NameHintsAndProfessionHints) {
  // The templates the expected hints are built from: 1014 is filled with the item's name and its
  // column 25, giving "Herb from Forest", and 2165 is followed by 2168, giving "Class: Mage".
  world.dictionary = {{1014, "%s from %s"}, {2165, "Class: "}, {2168, "Mage"}};
  struct Case {
    void (GAME_CALLBACKS::*handler)(engine::Object*);
    int64_t tag;
    const char* hint;  // null: none
  };
  const std::vector<Case> cases = {
      {&GAME_CALLBACKS::onItemImageClicked, 1001, "Herb"},
      {&GAME_CALLBACKS::onItemImageClicked, 20001, "Sword"},
      {&GAME_CALLBACKS::onItemImageClicked, 50001, "Wolf"},
      {&GAME_CALLBACKS::onItemImageClicked, 7777, nullptr},
      {&GAME_CALLBACKS::OnItemImageClickedEnabledTips, 1001, "Herb from Forest"},
      {&GAME_CALLBACKS::onProfessionIconClicked, 2, "Class: Mage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Clears the hint of the previous case. Otherwise the hint "Wolf" could still be current when
    // tag 7777, which has no row, is expected to show none.
    HintBox::destroySelf();
    (GAME_CALLBACKS::shared()->*c.handler)(iconWithId(c.tag));
    if (!c.hint) {
      EXPECT_EQ(HintBox::current(), nullptr);
      continue;
    }
    ASSERT_NE(HintBox::current(), nullptr);
    EXPECT_EQ(HintBox::current()->getHint(), c.hint);
    EXPECT_EQ(HintBox::current()->getType(), HintBox::kTextGreen);
  }
}

TEST(BuyApPrice, ThePriceOfEachPurchaseOfTheDay) {
  struct Case {
    const char* prices;
    int count;
    const char* price;
  };
  // Counts are 0-based, so 3 picks the fourth price, "40". A count of 9 runs past the five entries
  // and stays at the last one, "50".
  const std::vector<Case> cases = {
      {"10;20;30;40;50", 0, "10"},
      {"10;20;30;40;50", 3, "40"},
      {"10;20;30;40;50", 4, "50"},
      {"10;20;30;40;50", 9, "50"},
      {"10", 5, "10"},
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(buyApPrice(c.prices, c.count), c.price) << c.prices << " " << c.count;
}

TEST_F(ServerCallbacksTest, TheBuyDialogQuotesTodaysPrice) {
  world.setConfig({{2015, "10;20;30;40;50"}, {2016, "60 points"}});
  world.dictionary = {{2114, "Spend %d diamonds for %s?"}};
  struct Case {
    uint32_t count;
    const char* text;
  };
  const std::vector<Case> cases = {{3, "Spend 40 diamonds for 60 points?"}, {9, "Spend 50 diamonds for 60 points?"}};
  // Running total of replies awaited. The fixture's counter is not reset between rounds, so
  // waiting for 1 again in the second round would be satisfied by the first reply.
  int asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Must be set before the request, since the server reads it while building its answer. With 3
    // the fourth price, 40, is quoted.
    state.count = c.count;
    Node* screen = engine::Node::create();
    scene->addChild(screen);
    addBuyApDialog(screen, nullptr, nullptr);
    answer(++asked);
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    auto* dialog = dynamic_cast<Dialog*>(screen->getChildren()[0]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getType(), Dialog::DT_CHOICE);
    std::string shown;
    // Held in a std::function so that the lambda can call itself; it joins the text of every label
    // below the panel, hence the search for a substring afterwards.
    std::function<void(Node*)> walk = [&](Node* n) {
      if (auto* label = dynamic_cast<engine::LabelTTF*>(n)) shown += label->getString();
      for (Node* child : n->getChildren()) walk(child);
    };
    walk(dialog->getPanel());
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
    screen->removeFromParent();
    driver.frame();
  }
}

// The screen that asked may be gone when the reply comes: it was held, and
// the dialog still goes onto it, not onto freed memory.
TEST_F(ServerCallbacksTest, TheAskingNodeIsHeldUntilTheReply) {
  world.setConfig({{2015, "10"}, {2016, "60"}});
  Node* screen = engine::Node::create();
  scene->addChild(screen);
  addBuyApDialog(screen, nullptr, nullptr);
  screen->removeFromParent();
  driver.frame();    // the pool would have freed it
  // Retained only after the frame has run: an earlier retain would keep the node alive by itself
  // and the test would pass even if the call held nothing.
  screen->retain();  // to look at it after the call has let it go
  answer(1);
  EXPECT_EQ(screen->getChildrenCount(), 1u);
  screen->release();
}

}  // namespace
