// The stand-in screens open what the real factory of each kind opens (a
// scene with its layer where the core looks for it, a layer, a layer over
// the running scene, nothing), recognise only their own screen, keep the
// trace and go away with their holder.
#include "NavigatorTestSupport.h"

#include <gtest/gtest.h>

#include "ScreenCalls.h"
#include "testing/TestDriver.h"

namespace {

using navtest::StandInLayer;
using navtest::StandInScene;
using navtest::StandInScreens;

TEST(StandInScreensTest, EachKindOpensWhatItsScreenOpens) {
  engine::TestDriver driver;
  StandInScreens screens;
  engine::Scene* running = engine::Scene::create();
  driver.director()->runWithScene(running);
  driver.frame();

  auto* hub = dynamic_cast<StandInScene*>(navigator().scene(ScreenId::Hub));
  ASSERT_NE(hub, nullptr);
  // The hub is the one screen whose layer sits at tag 2; the fight below is found at tag 1.
  EXPECT_EQ(hub->getChildByTag(2), hub->layer());
  EXPECT_TRUE(navigator().is(ScreenId::Hub, hub->layer()));
  EXPECT_FALSE(navigator().is(ScreenId::Task, hub->layer()));

  auto* fight = dynamic_cast<StandInScene*>(navigator().scene(ScreenId::PrepareFight, {3, -1}));
  ASSERT_NE(fight, nullptr);
  EXPECT_TRUE(navigator().is(ScreenId::PrepareFight, fight->getChildByTag(1)));
  EXPECT_EQ(fight->layer()->args.number, 3);

  engine::Node* sort = navigator().addToRunning(ScreenId::PetSort, {}, 101);
  ASSERT_NE(dynamic_cast<StandInLayer*>(sort), nullptr);
  EXPECT_EQ(sort->getParent(), running);

  engine::Node* lack = navigator().open(ScreenId::LackRes, ScreenArgs{3}.withFlag(false));
  ASSERT_NE(lack, nullptr);
  EXPECT_EQ(lack->getParent(), running);

  EXPECT_EQ(navigator().open(ScreenId::PvPResult, {1, 2, 3, 4}), nullptr);

  ASSERT_TRUE(navigator().replaceScene(ScreenId::Task));
  driver.frame();
  EXPECT_EQ(StandInScreens::running(), ScreenId::Task);

  // The is() calls in between leave no line, so six openings give six lines.
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"GameMainLayer::scene", "PrepareFightLayer::scene 3 -1",
                                                     "PetSortLayer::create", "LackResLayer::show 3 false",
                                                     "PvPResultLayer::scene 1 2 3 4", "TaskLayer::scene"}));
  EXPECT_TRUE(screens.wasOpened(ScreenId::PvPResult));
  EXPECT_FALSE(screens.wasOpened(ScreenId::Mail));
  // PvPResult counts although it returned nullptr: build appends to `opened` before it looks at
  // the kind.
  ASSERT_EQ(screens.opened.size(), 6u);
  EXPECT_EQ(screens.opened.back().first, ScreenId::Task);
}

TEST(StandInScreensTest, EveryScreenOpensAndTheHolderPutsTheNavigatorBack) {
  engine::TestDriver driver;
  driver.director()->runWithScene(engine::Scene::create());
  driver.frame();
  Navigator& before = navigator();
  {
    StandInScreens screens;
    EXPECT_NE(&navigator(), &before);
    for (ScreenId id : navtest::kAllScreens) {
      EXPECT_TRUE(navigator().has(id)) << static_cast<int>(id);
      // Opened with default arguments. The Scene screens are only built here, never made the
      // running scene, so the plain scene from above stays the parent of those that show
      // themselves over it.
      engine::Node* node = navigator().open(id);
      if (navtest::standInKind(id) == navtest::StandInKind::Nothing) {
        EXPECT_EQ(node, nullptr) << static_cast<int>(id);
      } else {
        EXPECT_TRUE(navigator().is(id, node)) << static_cast<int>(id);
      }
    }
  }
  EXPECT_EQ(&navigator(), &before);
}

}  // namespace
