/*
 * Checks the bars built over a fighter: which images a team and unit type get, where the parts
 * hang, and how full the bar starts. Each test makes a figure with known values, calls
 * createHpBarForCharacter and inspects the nodes under the figure's animation. The builder reads
 * the player's hero id and the boss record through the installed CGamePlay, so tests steer it by
 * editing play.
 */
#include "FightBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FigureTestSupport.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "Character.h"
#include "RageBar.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

using figuretest::FigureWorld;

// Play is a member, so it exists before the constructor body installs it and is uninstalled in the
// destructor before it is destroyed.
class FightBarsTest : public ::testing::Test, public FigureWorld {
protected:
  FightBarsTest() {
    CGamePlay::install(&play);
    play.m_userInfo.mutable_heroinfo()->set_id(kHero);
  }
  ~FightBarsTest() override { CGamePlay::install(nullptr); }

  // Unit type and id decide the images and profession the icon, so these vary by test. Hit points
  // and rage are fixed at 500 and 1 of 3 for the later checks.
  Character* figure(int unitType, uint64_t id, int profession = 0) {
    Character* c = Character::create(1);
    if (!c) return nullptr;
    c->unitType = unitType;
    c->m_creatureInfo.set_id(id);
    c->profession = profession;
    c->maxHp = c->hp = 500;
    c->maxRage = 3;
    c->rage = 1;
    scene->addChild(c->GetSpineAnimation());
    scene->addChild(c);
    return c;
  }
  // Compares only the tail, so a directory in front of the texture's file name does not matter.
  // The size test comes first, as the subtraction would wrap for a shorter text.
  static bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  static constexpr uint64_t kHero = 77;
  CGamePlay play;
};

TEST_F(FightBarsTest, ImagesByTeamAndKind) {
  struct Case {
    int team, unitType;
    uint64_t id;
    const char* image;
  } cases[] = {
      {fightbars::kEnemyTeam, DataContract::UT_PLAYER, 5, "FightLayer/HPBar.png"},
      {fightbars::kEnemyTeam, DataContract::UT_MONSTER, kHero, "FightLayer/HPBar.png"},
      {fightbars::kOwnTeam, DataContract::UT_PLAYER, kHero, "FightLayer/HPBarMe.png"},
      {fightbars::kOwnTeam, DataContract::UT_PET, 5, "FightLayer/HPBarMe.png"},
      {fightbars::kOwnTeam, DataContract::UT_MONSTER, 5, "FightLayer/HPBarMe.png"},
      {fightbars::kOwnTeam, DataContract::UT_PLAYER, 5, "FightLayer/HPBarMinion.png"},  // a friend fighting along
      {fightbars::kOwnTeam, DataContract::UT_STUNTMAN, kHero, "FightLayer/HPBarMinion.png"},
  };
  // The enemy's monster carrying the hero's id and the stuntman carrying it both show that the id
  // matters only for a player on the own side.
  for (const Case& k : cases) {
    Character* c = figure(k.unitType, k.id);
    ASSERT_NE(c, nullptr);
    CCProgerssBar* bar = fightbars::createHpBarForCharacter(k.team, c, false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(fightbars::hpBarOf(c), bar);
    EXPECT_TRUE(endsWith(bar->getLeft()->getTexture()->getFile(), k.image)) << k.image;
    EXPECT_FLOAT_EQ(bar->getPercent(), 1);
    EXPECT_EQ(bar->getPosition(), engine::Point(0, 200));  // the row's height 180 + 20
    EXPECT_EQ(bar->getZOrder(), 1);
    auto* delta = dynamic_cast<CCProgerssBar*>(bar->getChildByTag(fightbars::kHpDeltaTag));
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->getZOrder(), -1);
    EXPECT_EQ(delta->getOpacity(), 180);
  }
}

TEST_F(FightBarsTest, RoleIconAndRageGauge) {
  // Profession 4 is the fifth icon, fairy_heal-x.
  Character* c = figure(DataContract::UT_PET, 5, 4);
  ASSERT_NE(c, nullptr);
  CCProgerssBar* bar = fightbars::createHpBarForCharacter(fightbars::kOwnTeam, c, false);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(c->rageBar, nullptr);
  EXPECT_EQ(c->rageBar->getParent(), bar);
  EXPECT_EQ(c->rageBar->getZOrder(), 100);
  EXPECT_EQ(c->rageBar->getMaximum(), 3);
  EXPECT_EQ(c->rageBar->getValue(), 1);
  // The gauge is at least as wide as the bar, and hangs under its left end.
  EXPECT_GE(c->rageBar->getBackground()->getContentSize().width, static_cast<int>(bar->getContentSize().width));
  EXPECT_FLOAT_EQ(c->rageBar->getPosition().y, 0);
  int icons = 0;
  // The icon has no tag, so it is found by its texture among the bar's children; counting also
  // catches one added twice.
  for (engine::Node* child : bar->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    if (!sprite || !endsWith(sprite->getTexture()->getFile(), "CommonRes/fairy_heal-x.png")) continue;
    ++icons;
    EXPECT_FLOAT_EQ(sprite->getPosition().x, 0);  // its right edge on the bar's left edge
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 1);
  }
  EXPECT_EQ(icons, 1);
  // A profession outside 0 to 5 has no icon.
  Character* other = figure(DataContract::UT_PET, 6, 9);
  // The bar must still be built when there is no icon.
  ASSERT_NE(fightbars::createHpBarForCharacter(fightbars::kOwnTeam, other, false), nullptr);
}

// A boss hurt before starts partly empty; the bar's share is guarded
// against a boss record without maximum hit points.
TEST_F(FightBarsTest, WorldBossStartsAtItsShareLeft) {
  // The shares are 2500 / 10000 = 0.25, then 0 for an empty boss, 0 for a maximum of 0, and 1
  // where 1.2 is held down.
  struct Case {
    uint32_t hp, maxHp;
    float share;
  } cases[] = {{2500, 10000, 0.25f}, {0, 10000, 0}, {300, 0, 0}, {12000, 10000, 1}};
  for (const Case& k : cases) {
    play.m_worldBoss.mutable_info()->set_hp(k.hp);
    play.m_worldBoss.mutable_info()->set_maxhp(k.maxHp);
    Character* boss = figure(DataContract::UT_MONSTER, 9);
    ASSERT_NE(boss, nullptr);
    CCProgerssBar* bar = fightbars::createHpBarForCharacter(fightbars::kEnemyTeam, boss, true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), k.share) << k.hp << "/" << k.maxHp;
    // Hit points are copied unclamped: the last case gives the figure 12000 although its bar shows
    // only full.
    EXPECT_EQ(boss->hp, static_cast<int>(k.hp));
  }
  // Outside a world-boss battle the enemy starts full.
  Character* monster = figure(DataContract::UT_MONSTER, 10);
  EXPECT_FLOAT_EQ(fightbars::createHpBarForCharacter(fightbars::kEnemyTeam, monster, false)->getPercent(), 1);
  // The boss record still holds 12000 of 10000 here, so keeping 500 shows that it is ignored
  // without the flag.
  EXPECT_EQ(monster->hp, 500);
  EXPECT_FLOAT_EQ(fightbars::hpShare(-5, 10), 0);
}

}  // namespace
