// The record helpers over the areas that own their pieces: the battle
// area's figure dressed as a creature's type, and the hub's layer putting
// its top bar back.
#include <gtest/gtest.h>

#include "BattleScreens.h"
#include "CoreTestSupport.h"
#include "LoginScreens.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"

namespace {

using coretest::LoadRows;
using coretest::Row;
using playtest::PlayWorld;

TEST(RecordHelpersAreas, SuitGroupAndTopMenu) {
  PlayWorld w;
  DataContract::CreatureBaseInfo hero;
  hero.set_typeid_(3);
  w.figureRows({1});
  Row heroRow = {{0, "3"}};
  heroRow[88] = "weapon/sword2.png";  // RightWeapon
  heroRow[91] = "hat/hat2.png";       // Hat
  w.tables.playerExp = LoadRows<tables::PlayerExpTable>({heroRow});
  Character* model = Character::create(1);
  ASSERT_NE(model, nullptr);
  updateSuitGroup(model, hero, true);
  updateSuitGroup(nullptr, hero, false);
  EXPECT_EQ(model->GetSpineAnimation()->getAttachment("right-weapon"), "weapon/sword2.png");
  EXPECT_EQ(model->GetSpineAnimation()->getAttachment("hat"), "hat/hat2.png");
  screenCalls().clear();

  // Not on the hub: only the flag.
  w.global.m_nScreenId = 1019;
  w.global.ShowTopMenu();
  EXPECT_FALSE(w.global.m_bMenuBarShown);
  EXPECT_TRUE(screenCalls().empty());
  // On the hub without its layer: nothing fails.
  w.global.m_nScreenId = 1010;
  w.global.ShowTopMenu();
  EXPECT_TRUE(screenCalls().empty());
  // The hub's layer puts its bar back.
  w.driver.director()->replaceScene(GameMainLayer::scene());
  w.driver.frame();
  screenCalls().clear();
  w.global.m_bMenuBarShown = false;
  w.global.ShowTopMenu();
  EXPECT_TRUE(w.global.m_bMenuBarShown);
  screenCalls().clear();

  // Asking for the world-boss state without a game connection opens
  // nothing.
  w.global.enterWorldBossLayer(true);
  EXPECT_TRUE(screenCalls().empty());
}

}  // namespace
