// The battle scene with its figures, bars, scenery and effects in place: a
// record played against the demo tables opens on the stage's background and
// wave banner with bars on every figure, shows the skills' effects on the
// figures, hides a dying figure's bar as it fades; between waves the
// player's figures change places by touch.
#include <gtest/gtest.h>

#include "CCProgerssBar.h"
#include "Character.h"
#include "DemoBattleSupport.h"
#include "FightBars.h"
#include "FightLayer.h"
#include "FightScenery.h"
#include "PlaybackTestSupport.h"
#include "RageBar.h"
#include "SpineAnimation.h"
#include "TeamDrag.h"

namespace {

class FightStageTest : public ::testing::Test {
protected:
  FightStageTest() : battle(GAME_RESOURCES_DIR) {
    // Stage 102 of dungeon 1: two waves, the dungeon's far and front images
    // (no ground image), changing places allowed.
    battle.global.m_nCurDungeonId = 1;
    battle.global.m_nCurStageId = 102;
  }

  FightLayer* start() {
    FightLayer* layer = battle.start(battletest::loadRecord("one_wave.txtpb"));
    EXPECT_NE(layer, nullptr);
    return layer;
  }

  // The skeletal animations on the layer at z-order `z`.
  static std::vector<SpineAnimation*> skeletonsAt(FightLayer* layer, int z) {
    std::vector<SpineAnimation*> out;
    for (engine::Node* child : layer->getChildren())
      if (auto* s = dynamic_cast<SpineAnimation*>(child); s && child->getZOrder() == z) out.push_back(s);
    return out;
  }

  DemoBattle battle;
};

TEST_F(FightStageTest, TheFightOpensOnTheStagesSceneryWithBarsOnEveryFigure) {
  FightLayer* layer = start();
  for (int tag : {FightScenery::kFrontTag, FightScenery::kFrontTag + 1, FightScenery::kFarTag,
                  FightScenery::kFarTag + 1})
    EXPECT_NE(layer->getChildByTag(tag), nullptr) << tag;
  EXPECT_EQ(layer->getChildByTag(FightScenery::kGroundTag), nullptr);
  EXPECT_EQ(layer->getChildByTag(FightScenery::kFrontTag)->getZOrder(), 2101);
  EXPECT_EQ(layer->getChildByTag(FightScenery::kFarTag)->getZOrder(), -1);
  EXPECT_EQ(layer->waveCount, 2);
  EXPECT_EQ(layer->waveIndex, 1);

  // The opening shows the banner of wave 1 of 2 after 0.2 s.
  battle.driver.runFor(0.3f);
  const std::vector<SpineAnimation*> banners = skeletonsAt(layer, FightScenery::kBannerZ);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->getAnimationName(), "2-1");

  for (int p : {0, 1, 2, 3}) {
    Character* figure = layer->GetFighterByPos(p);
    ASSERT_NE(figure, nullptr) << p;
    SpineAnimation* skeleton = figure->GetSpineAnimation();
    CCProgerssBar* bar = fightbars::hpBarOf(figure);
    ASSERT_NE(bar, nullptr) << p;
    EXPECT_EQ(bar->getParent(), skeleton);
    EXPECT_TRUE(bar->isVisible()) << p;
    // The bar keeps its size whatever the row's depth scale.
    EXPECT_NEAR(bar->getScale() * skeleton->getScale(), 1.f, 1e-4) << p;
    ASSERT_NE(figure->rageBar, nullptr) << p;
    EXPECT_EQ(figure->rageBar->getParent(), bar);
  }
  EXPECT_EQ(layer->GetFighterByPos(0)->rageBar->getValue(), 1);
  EXPECT_EQ(layer->GetFighterByPos(0)->rageBar->getMaximum(), 4);
}

TEST_F(FightStageTest, SkillEffectsPlayOnTheFiguresAndADyingFiguresBarGoes) {
  FightLayer* layer = start();
  Character* dying = layer->GetFighterByPos(3);
  ASSERT_NE(dying, nullptr);
  // The fireball (skill 1002) shows its cast effect on the caster and its
  // hit effect on the target while the fight plays.
  bool effectShown = false;
  for (int k = 0; k < 60 * 60 && !battle.over; ++k) {
    battle.frame(1.0f / 30);
    for (int p : {0, 1, 2, 3})
      if (Character* f = layer->GetFighterByPos(p)) effectShown = effectShown || !f->instantEffects.empty();
  }
  ASSERT_TRUE(battle.over);
  EXPECT_TRUE(effectShown);
  // Monster 3 died: its bar is hidden and it fades out (configuration 1025).
  battle.driver.runFor(2);
  ASSERT_EQ(layer->GetFighterByPos(3), dying);
  EXPECT_TRUE(dying->isDead);
  EXPECT_FALSE(fightbars::hpBarOf(dying)->isVisible());
  EXPECT_EQ(dying->GetSpineAnimation()->getOpacity(), 0);
  EXPECT_TRUE(fightbars::hpBarOf(layer->GetFighterByPos(1))->isVisible());
}

TEST_F(FightStageTest, BetweenWavesTouchesMoveThePlayersFigures) {
  FightLayer* layer = start();
  ASSERT_TRUE(battle.runToEnd(60 * 60, 1.0f / 30));
  Character* first = layer->GetFighterByPos(0);
  Character* second = layer->GetFighterByPos(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto on = [layer](int position) { return layer->calculateFightPosition(position) + engine::Point(0, 10); };
  auto drag = [this, &on](int from, int to) {
    const int id = battle.driver.touchBegin(on(from));
    battle.driver.touchMove(id, on(to));
    battle.driver.touchEnd(id);
  };

  // Not allowed yet: a touch moves nothing.
  drag(0, 2);
  EXPECT_EQ(layer->GetFighterByPos(0), first);
  EXPECT_FALSE(layer->teamChanged);

  layer->showChangeTeam(true);
  EXPECT_TRUE(layer->teamChangeEnabled);
  for (int slot = 0; slot < TeamDrag::kSlots; ++slot)
    EXPECT_TRUE(layer->getChildByTag(TeamDrag::kRingTag + slot)->isVisible()) << slot;
  // Onto an occupied place the two swap.
  drag(0, 2);
  EXPECT_EQ(layer->GetFighterByPos(0), second);
  EXPECT_EQ(layer->GetFighterByPos(2), first);
  EXPECT_EQ(first->position, 2);
  EXPECT_EQ(first->GetSpineAnimation()->getPosition(), layer->calculateFightPosition(2));
  EXPECT_EQ(first->GetSpineAnimation()->getZOrder(), FightLayer::zOrderOfPosition(2));
  EXPECT_TRUE(layer->teamChanged);

  // The next wave is asked for: no more changes, the rings go.
  layer->showChangeTeam(false);
  EXPECT_FALSE(layer->teamChangeEnabled);
  EXPECT_FALSE(layer->getChildByTag(TeamDrag::kRingTag)->isVisible());
  drag(0, 2);
  EXPECT_EQ(layer->GetFighterByPos(0), second);
}

}  // namespace
