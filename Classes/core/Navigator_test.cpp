// The navigator on a fresh object: an opening records its trace line before
// the factory runs, with or without a factory; scenes replace the running
// one, layers go on it; recognisers answer for their own screen only.
#include "Navigator.h"

#include <gtest/gtest.h>

#include "DataContract1.pb.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

// Gives each test an empty navigator of its own, installed as the shared one, so that the free
// functions screenCalls() and recordScreenCall() work on the trace of m_nav. The destructor's body
// runs before the members are destroyed, so the previous navigator is back in place before m_nav
// goes away.
class NavigatorTest : public ::testing::Test {
protected:
  NavigatorTest() { m_previous = installNavigator(&m_nav); }
  ~NavigatorTest() override { installNavigator(m_previous); }

  engine::TestDriver m_driver;
  Navigator m_nav;
  Navigator* m_previous = nullptr;
};

TEST_F(NavigatorTest, TraceLinesOfEachScreen) {
  // Declared before the table so that it outlives the arguments made with withUser. The user
  // leaves no mark in the trace: the PetLineup row expects only its two numbers, "2 0".
  DataContract::UserInfo user;
  const struct {
    ScreenId id;
    ScreenArgs args;
    const char* line;
  } cases[] = {
      {ScreenId::Hub, {}, "GameMainLayer::scene"},
      {ScreenId::Loading, {}, "LoadingLayer::scene"},
      {ScreenId::LoginOK, {}, "LoginOKLayer::scene"},
      {ScreenId::Logo, {}, "LogoLayer1::scene"},
      {ScreenId::PrepareFight, {3, -1}, "PrepareFightLayer::scene 3 -1"},
      {ScreenId::PrepareFightStart, {0, 101, -1}, "PrepareFightLayer::prepareBeforeFight 0 101 -1"},
      {ScreenId::PvPResult, {1, 20, 9, 4}, "PvPResultLayer::scene 1 20 9 4"},
      {ScreenId::FightRank, {1}, "FightRankScene::create 1"},
      {ScreenId::Social, {-1}, "SocialLayer::scene -1"},
      {ScreenId::PetLineup, ScreenArgs{2, 0}.withUser(user), "PetLineupLayer::scene 2 0"},
      {ScreenId::PlayerLineup, ScreenArgs{0, 1}.withUser(user), "PetLineupLayer::create 0 1"},
      {ScreenId::PetDetails, {50001, 0, 2}, "PetLineupLayer::createWithPetTypeId 50001 0 2"},
      {ScreenId::LackRes, ScreenArgs{3}.withFlag(false), "LackResLayer::show 3 false"},
      {ScreenId::LackResDialog, ScreenArgs{1}.withFlag(true), "LackResDialog::Show 1 true"},
      {ScreenId::ShopBuyDiamond, {1}, "ShopBuyDiamondLayer::scene 1"},
      {ScreenId::Equip, {0}, "EquipLayer::scene 0"},
      {ScreenId::EquipInfo, {0}, "EquipInfoLayer::create 0"},
      {ScreenId::WorldMap, {}, "WorldMapScene::create"},
      {ScreenId::Exchange, {}, "CExchange::ExchangeInit"},
  };
  // How many arguments a line shows depends on the screen, not on the values: Hub shows none,
  // FightRank one, PvPResult all four, and a zero or -1 is written like any other number.
  for (const auto& c : cases) {
    // Cleared for each row, so that the count below is that of this one opening.
    screenCalls().clear();
    // No factory: the line is written all the same, nothing opens.
    EXPECT_EQ(m_nav.open(c.id, c.args), nullptr) << c.line;
    // An ASSERT, because the next line reads element 0 and must not run on an empty trace.
    ASSERT_EQ(screenCalls().size(), 1u) << c.line;
    EXPECT_EQ(screenCalls()[0], c.line);
  }
}

TEST_F(NavigatorTest, RecordsBeforeTheFactoryAndPassesItsArguments) {
  ScreenArgs seen;
  m_nav.add(ScreenId::PrepareFight, [&](const ScreenArgs& a) -> engine::Node* {
    // The arguments are copied out because the reference belongs to the call. `previous` is later
    // compared as an address only, never followed.
    seen = a;
    // This marker lands in the same trace as the navigator's own line, so the order of the two
    // shows which was written first.
    recordScreenCall("inside");
    return engine::Scene::create();
  });
  engine::Layer* from = engine::Layer::create();
  engine::Scene* scene = m_nav.scene(ScreenId::PrepareFight, ScreenArgs{4, 7}.withPrevious(from));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(seen.number, 4);
  EXPECT_EQ(seen.second, 7);
  EXPECT_EQ(seen.previous, from);
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"PrepareFightLayer::scene 4 7", "inside"}));
}

TEST_F(NavigatorTest, ScenesReplaceTheRunningOneAndLayersGoOnIt) {
  engine::Scene* first = engine::Scene::create();
  m_driver.director()->runWithScene(first);
  m_driver.frame();

  // A layer is not a scene: nothing replaces the running scene.
  m_nav.add(ScreenId::Hub, [](const ScreenArgs&) -> engine::Node* { return engine::Layer::create(); });
  EXPECT_FALSE(m_nav.replaceScene(ScreenId::Hub));
  m_driver.frame();
  EXPECT_EQ(m_driver.runningScene(), first);

  // Set from inside the factory, so the test can compare the very scene that was built with the
  // one the director runs after the frame.
  engine::Scene* next = nullptr;
  m_nav.add(ScreenId::WorldMap, [&](const ScreenArgs&) -> engine::Node* { return next = engine::Scene::create(); });
  EXPECT_TRUE(m_nav.replaceScene(ScreenId::WorldMap));
  m_driver.frame();
  EXPECT_EQ(m_driver.runningScene(), next);

  // The Hub factory registered above, which returns a layer, is still in place. The same result
  // that replaceScene refused is accepted here, and it goes on `next`, the scene now running;
  // 10000 becomes its z-order.
  engine::Node* layer = m_nav.addToRunning(ScreenId::Hub, {}, 10000);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getParent(), next);
  EXPECT_EQ(layer->getZOrder(), 10000);
}

// No scene is ever run in this test. Unlike open, which writes its line even without a factory,
// addToRunning must stop before both the trace and the factory; `built` would show a factory that
// ran for a layer nobody could place.
TEST_F(NavigatorTest, NoRunningSceneOpensNoLayerAndRecordsNothing) {
  bool built = false;
  m_nav.add(ScreenId::Help, [&](const ScreenArgs&) -> engine::Node* {
    built = true;
    return engine::Layer::create();
  });
  screenCalls().clear();
  EXPECT_EQ(m_nav.addToRunning(ScreenId::Help, {}, 1), nullptr);
  EXPECT_FALSE(built);
  EXPECT_TRUE(screenCalls().empty());
}

TEST_F(NavigatorTest, RecognisersAnswerForTheirScreenOnly) {
  engine::Layer* hub = engine::Layer::create();
  // The empty braces stand for the factory. The recogniser compares addresses, so another layer of
  // the same type is refused, and so is nullptr. Fight has no recogniser at all and answers false.
  m_nav.add(ScreenId::Hub, {}, [hub](engine::Node* n) { return n == hub; });
  EXPECT_TRUE(m_nav.is(ScreenId::Hub, hub));
  EXPECT_FALSE(m_nav.is(ScreenId::Hub, engine::Layer::create()));
  EXPECT_FALSE(m_nav.is(ScreenId::Hub, nullptr));
  EXPECT_FALSE(m_nav.is(ScreenId::Fight, hub));
  EXPECT_FALSE(m_nav.has(ScreenId::Hub));  // a recogniser without a factory
}

TEST(NavigatorInstall, TheSharedOneIsTheInstalledOneUntilRestored) {
  Navigator& own = navigator();
  Navigator fresh;
  // Installing hands back the navigator that was there before, which the test needs to restore it.
  // The checks up to that point are EXPECTs, so a failed one does not skip the restore and leave
  // the shared pointer on `fresh` after it is destroyed.
  Navigator* previous = installNavigator(&fresh);
  EXPECT_EQ(&navigator(), &fresh);
  recordScreenCall("in the fresh one");
  EXPECT_EQ(fresh.calls(), (std::vector<std::string>{"in the fresh one"}));
  installNavigator(previous);
  EXPECT_EQ(&navigator(), &own);
}

// A screen's choice of status-bar items beats the bar's own, the last
// choice of an item wins, and `only` switches every item it does not name
// off, the last one (item 15) included.
TEST(StatusBarItems, AChoiceBeatsTheBarsOwnAndOnlySwitchesTheRestOff) {
  // With no choice made, shown() gives back its second argument, the bar's own setting, whether
  // that is true or false.
  StatusBarItems none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.shown(StatusItem::Level, true));
  EXPECT_FALSE(none.shown(StatusItem::Heart, false));

  StatusBarItems some;
  some.show(StatusItem::Level, false).show(StatusItem::Heart, true).show(StatusItem::Gold, true);
  some.show(StatusItem::Gold, false);
  // For each chosen item the bar's own setting is the opposite of the choice, so a right answer
  // cannot come from the fallback. Ap was not chosen and keeps the bar's true.
  EXPECT_FALSE(some.shown(StatusItem::Level, true));
  EXPECT_TRUE(some.shown(StatusItem::Heart, false));
  EXPECT_FALSE(some.shown(StatusItem::Gold, true));
  EXPECT_TRUE(some.shown(StatusItem::Ap, true));

  const StatusBarItems few = StatusBarItems::only({StatusItem::Setting, StatusItem::Diamond});
  EXPECT_TRUE(few.shown(StatusItem::Setting, false));
  EXPECT_TRUE(few.shown(StatusItem::Diamond, false));
  EXPECT_FALSE(few.shown(StatusItem::Help, true));
  EXPECT_FALSE(few.shown(StatusItem::Item15, true));
  EXPECT_TRUE(few.shown(StatusItem::Count, true));  // not an item: left alone

  // The same choice made through ScreenArgs, which is how it travels with an opening.
  ScreenArgs args = ScreenArgs{}.withStatusItem(StatusItem::Ap, false);
  EXPECT_FALSE(args.statusItems.shown(StatusItem::Ap, true));
}

}  // namespace
