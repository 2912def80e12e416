// The game callbacks over the areas' real screens: what an object's icon
// opens, the back button with the guide and the activity it came from,
// the pet sort choice, the status bar after a purchase and a player's
// lineup.
#include "GameCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ActivityScreens.h"
#include "ConfigurableNode.h"
#include "CoreTestSupport.h"
#include "GameCallbacksTestSupport.h"
#include "Dialog.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "LayoutSweepTestSupport.h"
#include "LoginScreens.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "PetScreens.h"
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

// The areas' screens leave a running guide and the activity they came from
// behind; each test forgets both.
struct AreasReset {
  // A member of a derived fixture is destroyed before its base class, so this runs while the
  // support fixture's driver and world still stand. It also runs when an ASSERT has left a test
  // early.
  ~AreasReset() {
    GuideManager::GetSingletonPtr()->GuideEnd();
    ActivityMainLayer::m_sActivityType = -1;
  }
};

class CallbacksTest : public callbackstest::CallbacksTest {
  AreasReset reset;
};

class ServerCallbacksTest : public callbackstest::ServerCallbacksTest {
  AreasReset reset;
};

// Which screen or dialog each kind of object opens when its icon is tapped.
TEST_F(CallbacksTest, TheInfoDialogRoutesEachObjectKind) {
  // One tap and all it may cause: `calls` has to match the recorded screen calls exactly and in
  // order, so an empty list means that no screen opens.
  struct Case {
    const char* name;
    int64_t id;
    std::vector<std::string> calls;
    const char* layout;  // the dialog's layout; null: no dialog
    const char* hint;    // a hint instead; null: none
  };
  // Each fragment is expected to end where the whole object would: 1003 opens the same equipment
  // screen as 20001, and 1004 opens a pet lineup, for type 50002. The kinds without a row expect
  // no screen and no dialog.
  const std::vector<Case> cases = {
      {"pet",
       50001,
       {"PetLineupLayer::createWithPetTypeId 50001 0 2", "PetLineupLayer::resetTouchPriority"},
       nullptr,
       nullptr},
      {"equipment", 20001, {"EquipInfoLayer::create 0"}, nullptr, nullptr},
      {"equipment without a row", 20002, {}, nullptr, nullptr},
      {"item", 1001, {}, "QibaoTower/itemDes.xml", nullptr},
      {"item with a long description", 1002, {}, "QibaoTower/itemDes2.xml", nullptr},
      {"fragment of equipment", 1003, {"EquipInfoLayer::create 0"}, nullptr, nullptr},
      {"fragment of a pet",
       1004,
       {"PetLineupLayer::createWithPetTypeId 50002 0 2", "PetLineupLayer::resetTouchPriority"},
       nullptr,
       nullptr},
      {"fragment of nothing", 1005, {}, nullptr, "Part of nothing."},
      {"item without a row", 9999, {}, nullptr, nullptr},
      // Beyond 32 bits: not read as the pet 705032705 its low bits name.
      {"id beyond 32 bits", 5000000001LL, {}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call record and the hint box both outlive a case. Without clearing them, a screen or
    // hint left by the previous row could satisfy this one.
    screenCalls().clear();
    HintBox::destroySelf();
    GAME_CALLBACKS::shared()->onObjectClicked(iconWithId(c.id));
    EXPECT_EQ(screenCalls(), c.calls);
    if (c.layout) {
      // The assertion leaves the test when there is no dialog, because the lines after it
      // dereference the pointer.
      ASSERT_NE(dialog(), nullptr);
      EXPECT_EQ(dialog()->getZOrder(), InfoDialog::kZOrder);
      EXPECT_EQ(dialog()->getObjectId(), c.id);
      auto* layout = dynamic_cast<ConfigurableNode*>(dialog()->getLayoutNode());
      ASSERT_NE(layout, nullptr);
      EXPECT_EQ(layout->getLayoutFile(), c.layout);
    } else {
      EXPECT_EQ(dialog(), nullptr);
    }
    if (c.hint) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), c.hint);
    }
    // The dialog has to go before the next row, since rows with a null layout expect dialog() to
    // find nothing.
    if (Node* d = dialog()) d->removeFromParent();
    driver.frame();
  }
}

TEST_F(CallbacksTest, TheBackButtonPopsOrReplacesByWhereThePlayerCameFrom) {
  // The rows show which origin wins. A pushed scene is popped even though the task flag is 1 and
  // the activity is 11; without a push the task flag wins over activity 11 and resets it to -1;
  // activity 11 alone leads to the tower and stays 11; with none of them the hub opens.
  struct Case {
    const char* name;
    bool pushed;
    int returnToTask;
    int activityType;
    const char* screen;  // null: popped
    int activityAfter;
  };
  const std::vector<Case> cases = {
      {"pushed, from the task list", true, 1, 11, nullptr, 11},
      {"from the task list", false, 1, 11, "TaskLayer::scene", -1},
      {"from the tower activity", false, 0, 11, "QibaoTowerLayer::scene", 11},
      {"anywhere else", false, 0, -1, "GameMainLayer::scene", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame();
    if (c.pushed) {
      driver.director()->pushScene(engine::Scene::create());
      driver.frame();
    }
    // Counted after the optional push, so a pop has to leave one scene fewer, while a replacement
    // has to leave the same number.
    const size_t scenes = driver.director()->getSceneCount();
    screenCalls().clear();
    global.m_nReturnToTask = c.returnToTask;
    ActivityMainLayer::m_sActivityType = c.activityType;
    // A guide has to be running beforehand, or the check for -1 (no guide) below would pass
    // without the back button having ended anything.
    GuideManager::GetSingletonPtr()->startGuide(1022);
    GAME_CALLBACKS::shared()->onBtnPopScene(nullptr);
    driver.frame();
    EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType(), -1);
    if (c.screen) {
      EXPECT_TRUE(called(c.screen));
      EXPECT_EQ(driver.director()->getSceneCount(), scenes);
    } else {
      EXPECT_TRUE(screenCalls().empty());
      EXPECT_EQ(driver.director()->getSceneCount(), scenes - 1);
    }
    EXPECT_EQ(ActivityMainLayer::m_sActivityType, c.activityAfter);
  }
}

TEST_F(CallbacksTest, KickedOffGoesBackToLoadingAndTheFilterOpensTheSortChoice) {
  // Set first, so that the false expected below can only come from beKicked.
  global.m_bNetErrorShown = true;
  GAME_CALLBACKS::shared()->beKicked(nullptr);
  EXPECT_TRUE(called("LoadingLayer::scene"));
  EXPECT_FALSE(global.m_bNetErrorShown);
  // After this frame the loading scene is the running one, and the sort choice is looked for among
  // its children.
  driver.frame();

  engine::MenuItemImage* filter =
      engine::MenuItemImage::create("GameMainLayer/GoldIco.png", "GameMainLayer/GoldIco.png");
  filter->retain();  // the test's button, across frames
  filter->setScale(2);
  GAME_CALLBACKS::shared()->onBtnFilterPet(filter);
  PetSortLayer* sort = nullptr;
  // The choice is added straight to the running scene, so its direct children are enough to find
  // it.
  for (Node* child : driver.runningScene()->getChildren())
    if (auto* s = dynamic_cast<PetSortLayer*>(child)) sort = s;
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->getZOrder(), 101);
  EXPECT_EQ(sort->getAnchorItem(), filter);
  EXPECT_EQ(sort->getButtonSize(), Size(64, 64));
  EXPECT_EQ(sort->getDelegate(), nullptr);  // the loading layer sorts nothing
  EXPECT_FALSE(sort->isEvolution());

  // Over the evolution screen the choice reports to it, in evolution mode.
  engine::Scene* evolution = engine::Scene::create();
  PetEvolutionLayer* screen = PetEvolutionLayer::create();
  evolution->addChild(screen, 0, 2);
  driver.director()->replaceScene(evolution);
  driver.frame();
  GAME_CALLBACKS::shared()->onBtnFilterPet(filter);
  // The choice has to open on top of the evolution screen and not replace its scene.
  ASSERT_EQ(driver.runningScene(), evolution);
  // Forgets the layer found in the former scene; otherwise the assertion after the loop would pass
  // even if no new one was opened.
  sort = nullptr;
  for (Node* child : evolution->getChildren())
    if (auto* s = dynamic_cast<PetSortLayer*>(child)) sort = s;
  ASSERT_NE(sort, nullptr);
  // The cast yields the address of the screen's delegate part, which is the kind of pointer the
  // sort layer hands back.
  EXPECT_EQ(sort->getDelegate(), static_cast<PetSortDelegate*>(screen));
  EXPECT_TRUE(sort->isEvolution());

  screenCalls().clear();
  GAME_CALLBACKS::shared()->showLackRes(filter);  // tag -1
  // The button's tag chooses the resource: tag 11 turns up as the first argument of the recorded
  // call.
  filter->setTag(11);
  GAME_CALLBACKS::shared()->showLackRes(filter);
  EXPECT_TRUE(called("LackResDialog::Show 11 true"));
  filter->release();
}

TEST_F(ServerCallbacksTest, APurchaseSetsTheValuesAndRunsThePendingAction) {
  // A real status bar in the scene, so that the purchase is checked on the shown label as well as
  // in the hero's values.
  CharInfoLayer* bar = CharInfoLayer::create();
  scene->addChild(bar);
  int ran = 0;
  GAME_CALLBACKS::setPendingAction(engine::CallFunc::create([&ran] { ++ran; }));
  GAME_CALLBACKS::shared()->buyAP(nullptr);
  // The number goes up with each request of the test: 1 for this purchase, 2 for the refused one
  // further down.
  answer(1);
  driver.frame();
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::ActionPoints), 120);
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::BindedDiamond), 5);
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::Diamond), 70);
  EXPECT_STREQ(bar->valueLabel(CharInfoLayer::kAp)->getString(), "120");  // the bar was refreshed
  EXPECT_EQ(ran, 1);
  // The action is let go once it has run, so a later purchase cannot run it again.
  EXPECT_EQ(GAME_CALLBACKS::s_pFunc, nullptr);

  // A refused purchase changes nothing and keeps the action.
  state.error = DataContract::ERR_NOT_ENOUGH_DIAMOND;
  // The first purchase used up its action, so a new one is needed to show that a refusal keeps it.
  GAME_CALLBACKS::setPendingAction(engine::CallFunc::create([&ran] { ++ran; }));
  GAME_CALLBACKS::shared()->buyAP(nullptr);
  answer(2);
  driver.frame();
  EXPECT_EQ(errors, std::vector<int>{DataContract::ERR_NOT_ENOUGH_DIAMOND});
  // Still the 120 of the first purchase, and the counter stays at 1: the refused call touched
  // neither the values nor the action.
  EXPECT_FLOAT_EQ(world.heroValue(DataContract::ActionPoints), 120);
  EXPECT_EQ(ran, 1);
  EXPECT_NE(GAME_CALLBACKS::s_pFunc, nullptr);
}

TEST_F(ServerCallbacksTest, PlayerDetailsKeepTheIdsSixtyFourBitsAndOpenTheLineup) {
  // As a decimal this is 4294967298. Cut to 32 bits anywhere on the way, the request would ask for
  // player 2 instead.
  const int64_t id = 0x100000002LL;  // 2 in its low 32 bits
  Node* from = engine::Node::create();
  scene->addChild(from);
  showPlayerInfo(id, from);
  answer(1);
  EXPECT_EQ(state.detailIds, std::vector<uint64_t>{0x100000002ULL});
  EXPECT_EQ(lastPlayerInfoReply().info().heroinfo().name(), "Other");
  EXPECT_TRUE(called("PetLineupLayer::create 0 1"));
  // Lookup by id and lookup by name open the same lineup, but only the one by name resets its
  // touch priority (checked below).
  EXPECT_FALSE(called("PetLineupLayer::resetTouchPriority"));

  screenCalls().clear();
  showPlayerInfoByName("Other", from);
  answer(2);
  EXPECT_EQ(state.detailNames, std::vector<std::string>{"Other"});
  EXPECT_TRUE(called("PetLineupLayer::create 0 1"));
  EXPECT_TRUE(called("PetLineupLayer::resetTouchPriority"));
  // Looks up the real layer in the running scene, because the recorded call shows neither its
  // drawing order nor the node it returns to.
  PetLineupLayer* lineup = nullptr;
  for (Node* child : driver.runningScene()->getChildren())
    if (auto* l = dynamic_cast<PetLineupLayer*>(child)) lineup = l;
  ASSERT_NE(lineup, nullptr);
  EXPECT_EQ(lineup->getZOrder(), 10000);
  EXPECT_EQ(lineup->m_pReturnTo, from);

  // Emptied so that the last check proves the refused request opened no lineup; the refusal only
  // adds its code to `errors`.
  screenCalls().clear();
  state.error = DataContract::ERR_ITEM_DO_NOT_EXIST;
  showPlayerInfo(id, from);
  answer(3);
  EXPECT_EQ(errors, std::vector<int>{DataContract::ERR_ITEM_DO_NOT_EXIST});
  EXPECT_TRUE(screenCalls().empty());
}

}  // namespace
