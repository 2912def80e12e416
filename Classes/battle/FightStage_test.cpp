// The battle scene with its figures, bars, scenery and effects in place: a
// record played against the demo tables opens on the stage's background and
// wave banner with bars on every figure, shows the skills' effects on the
// figures, hides a dying figure's bar as it fades; between waves the
// player's figures change places by touch.
#include <gtest/gtest.h>
#include <google/protobuf/text_format.h>

#include <deque>
#include <sstream>

#include "CCProgerssBar.h"
#include "Character.h"
#include "DemoBattleSupport.h"
#include "FightBars.h"
#include "FightLayer.h"
#include "FightScenery.h"
#include "PlaybackTestSupport.h"
#include "PreloadList.h"
#include "RageBar.h"
#include "SpineAnimation.h"
#include "TeamDrag.h"
#include "text/Label.h"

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
  for (int tag :
       {FightScenery::kFrontTag, FightScenery::kFrontTag + 1, FightScenery::kFarTag, FightScenery::kFarTag + 1})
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

// The combat texts and the miss sign are bitmap-font labels in the fonts the
// package names (configuration 1018 to 1021 and the miss font), and the
// fonts hold every character of their text: a font missing from the
// package would fall back to a plain label.
TEST_F(FightStageTest, CombatTextsUseThePackagesBitmapFonts) {
  struct Case {
    const char* operation;
    const char* text;
    const char* font;
  };
  const Case cases[] = {
      {"TargetId: 1 Result { OpType: HP Value: -5 }", "-5", "fonts/combat-2.fnt"},
      {"TargetId: 1 Result { OpType: HP Value: -9 ExValue: 121 }", "-9", "fonts/combat-4.fnt"},
      {"TargetId: 1 Result { OpType: HP Value: 7 }", "+7", "fonts/combat-5.fnt"},
      {"TargetId: 1 Result { OpType: HP Value: 8 ExValue: 121 }", "+8", "fonts/combat-6.fnt"},
      {"TargetId: 1 Result { OpType: DODGE Value: 0 }", "MISS", "fonts/combat-1.fnt"},
  };
  FightLayer* layer = start();
  ASSERT_NE(layer, nullptr);
  std::deque<DataContract::Operation> ops;  // the operation queue points into them
  for (const Case& c : cases) {
    ops.emplace_back();
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(c.operation, &ops.back())) << c.operation;
    engine::FiniteTimeAction* effect = layer->createOperationEffect(ops.back(), -1, true, true, nullptr);
    ASSERT_NE(effect, nullptr) << c.operation;
    layer->GetFighterByPos(1)->runAction(effect);
    battle.driver.runFor(0.5f);
    const engine::LabelBMFont* found = nullptr;
    for (engine::Node* child : layer->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child); label && std::string(label->getString()) == c.text)
        found = label;
    ASSERT_NE(found, nullptr) << c.operation;
    EXPECT_EQ(found->getFntFile(), c.font) << c.operation;
    EXPECT_TRUE(found->getMissingCharacters().empty()) << c.operation;
  }
}

// Every skeleton and atlas of the package's preload list is read ahead: an
// entry naming no file would leave empty text in the cache, and every
// figure or effect made from it would fail.
TEST_F(FightStageTest, ThePreloadListsFilesAreReadAhead) {
  std::string list;
  ASSERT_TRUE(demobattle::readFile(GAME_RESOURCES_DIR, "preload.list", &list));
  int entries = 0;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> fields = preloadFields(line);
    if (fields.size() < 2) continue;
    ++entries;
    if (fields[0] == "ske") {
      auto it = SpineAnimation::sSkeletonFileCache.find(fields[1]);
      ASSERT_NE(it, SpineAnimation::sSkeletonFileCache.end()) << line;
      EXPECT_FALSE(it->second.empty()) << line;
    } else if (fields[0] == "atlas") {
      auto it = SpineAnimation::sAtlasFileCache.find(fields[1]);
      ASSERT_NE(it, SpineAnimation::sAtlasFileCache.end()) << line;
      EXPECT_FALSE(it->second.bytes.empty()) << line;
    }
  }
  EXPECT_GT(entries, 0);
  // The battle's figures and effects are made from the cached text.
  ASSERT_NE(start(), nullptr);
  EXPECT_NE(battle.layer->GetFighterByPos(0), nullptr);
}

}  // namespace
