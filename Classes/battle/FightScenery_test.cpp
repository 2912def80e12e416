#include "FightScenery.h"

#include <gtest/gtest.h>

#include <string>

#include "FigureTestSupport.h"
#include "Character.h"
#include "SpineAnimation.h"
#include "node/Layer.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

using figuretest::FigureWorld;

class FightSceneryTest : public ::testing::Test, public FigureWorld {
protected:
  FightSceneryTest() : layer(engine::Layer::create()), scenery(layer) { scene->addChild(layer); }
  std::string imageOf(int tag) {
    auto* sprite = dynamic_cast<engine::Sprite*>(layer->getChildByTag(tag));
    if (!sprite) return "";
    const std::string file = sprite->getTexture()->getFile();
    const size_t at = file.find("Battle/");
    return at == std::string::npos ? file : file.substr(at);
  }
  float xOf(int tag) { return layer->getChildByTag(tag)->getPosition().x; }
  engine::Layer* layer;
  FightScenery scenery;
};

// A stage's own image replaces only the layer it names; image 1 is never
// shown; the tiles sit where the layers start.
TEST_F(FightSceneryTest, BackgroundTilesFromTheStageAndItsDungeon) {
  auto& stage = *global.m_pStageTable->records.at(102);
  stage.BGImages = {"", "Battle/bg_2_0.png", "Battle/bg_2_2.png", ""};
  scenery.initBG(1, 102, 0);
  const float s = 640.f / 384;
  EXPECT_FLOAT_EQ(scenery.getScale(), s);
  EXPECT_EQ(imageOf(FightScenery::kFarTag), "Battle/bg_1_0.png");    // the dungeon's
  EXPECT_EQ(imageOf(FightScenery::kFrontTag), "Battle/bg_2_2.png");  // the stage's
  EXPECT_EQ(imageOf(FightScenery::kFrontTag + 1), "Battle/bg_2_2.png");
  EXPECT_EQ(layer->getChildByTag(FightScenery::kGroundTag), nullptr);  // no image 3 anywhere
  EXPECT_EQ(layer->getChildByTag(FightScenery::kFrontTag)->getZOrder(), 2101);
  EXPECT_EQ(layer->getChildByTag(FightScenery::kFarTag)->getZOrder(), -1);
  EXPECT_FLOAT_EQ(xOf(FightScenery::kFrontTag), 2);
  EXPECT_FLOAT_EQ(xOf(FightScenery::kFrontTag + 1), 2 + 1022 * s);  // pairs join 1022 apart
  EXPECT_FLOAT_EQ(layer->getChildByTag(FightScenery::kFarTag)->getPosition().y, 640 - 256 * s);
  EXPECT_EQ(scenery.getWaveCount(), 2);
  EXPECT_EQ(scenery.getWaveIndex(), 1);
}

TEST_F(FightSceneryTest, DecorationsOnTheirLayerOrAmongTheFighters) {
  scenery.initBG(1, 101, 0);
  // Row 1 (far layer) once on each far tile; row 2 among the fighters, once
  // per tile 2048 apart, behind them since its Y lies above position 0.
  for (int tag : {FightScenery::kFarTag, FightScenery::kFarTag + 1}) {
    engine::Node* far = layer->getChildByTag(tag);
    ASSERT_EQ(far->getChildrenCount(), 1u) << tag;
    auto* bird = dynamic_cast<SpineAnimation*>(far->getChildren()[0]);
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getAnimationName(), "animation");
    EXPECT_FLOAT_EQ(bird->getScale(), 0.5f);
  }
  ASSERT_EQ(scenery.getScrollingDecorations().size(), 2u);
  const float s = scenery.getScale();
  SpineAnimation* bug0 = scenery.getScrollingDecorations()[0];
  SpineAnimation* bug1 = scenery.getScrollingDecorations()[1];
  EXPECT_EQ(bug0->getZOrder(), 1990);
  EXPECT_FLOAT_EQ(bug0->getPosition().x, 1200 * s / 2);
  EXPECT_FLOAT_EQ(bug1->getPosition().x, (2048 + 1200) * s / 2);
  // Low enough it stands among the rows instead.
  global.m_pMinionTable->records.at(2)->Y = 90;
  FightScenery again(layer);
  again.initBG(1, 101, 0);
  EXPECT_EQ(again.getScrollingDecorations()[0]->getZOrder(), 2020);  // at 75, just below the lowest row
}

TEST_F(FightSceneryTest, ScrollMovesEachLayerByItsSpeedAndWraps) {
  auto& stage = *global.m_pStageTable->records.at(101);
  stage.BGImages = {"", "", "", "Battle/bg_1_2.png"};
  scenery.initBG(1, 101, 0);
  const float s = scenery.getScale();
  const float front = xOf(FightScenery::kFrontTag), ground = xOf(FightScenery::kGroundTag);
  const float far = xOf(FightScenery::kFarTag);
  Character* enemy = Character::create(100);
  ASSERT_NE(enemy, nullptr);
  enemy->GetSpineAnimation()->setPosition(engine::Point(700, 100));
  scenery.moveBGImpl(1, 1.0f, {enemy});
  EXPECT_FLOAT_EQ(xOf(FightScenery::kFrontTag), front - 15);
  EXPECT_FLOAT_EQ(xOf(FightScenery::kGroundTag), ground - 10);
  EXPECT_FLOAT_EQ(xOf(FightScenery::kFarTag), far - 5);
  EXPECT_FLOAT_EQ(xOf(FightScenery::kFarTag + 1), xOf(FightScenery::kFarTag) + 1022 * s);  // the pair stays joined
  EXPECT_EQ(enemy->GetSpineAnimation()->getPosition(), engine::Point(690, 100));

  // A large count moves by the remainder modulo 2048 and wraps what left on
  // the left; the time scale counts as steps do.
  scenery.moveBGImpl(1000, 2.0f, {});  // 5 x 1 x 2000 = 10000: 10000 mod 2048 = 1808
  const float x0 = xOf(FightScenery::kFarTag), x1 = xOf(FightScenery::kFarTag + 1);
  EXPECT_GE(std::min(x0, x1), -1022 * s);
  EXPECT_FLOAT_EQ(std::abs(x1 - x0), 1022 * s);
  for (SpineAnimation* deco : scenery.getScrollingDecorations()) EXPECT_GE(deco->getPosition().x, -1022 * s);
  scenery.moveBGImpl(2000000000, 1e30f, {});  // far beyond the int range: still held within one wrap
  EXPECT_GE(xOf(FightScenery::kFrontTag), -1022 * s - 2048);
}

TEST_F(FightSceneryTest, WaveBannerByBattleTypeAndWave) {
  auto banner = [&]() -> std::string {
    for (engine::Node* n : layer->getChildren())
      if (auto* a = dynamic_cast<SpineAnimation*>(n); a && n->getZOrder() == FightScenery::kBannerZ)
        return a->getAnimationName();
    return "";
  };
  scenery.initBG(1, 103, 0);  // two waves, a named boss
  scenery.showRoundInfo(DataContract::BT_NORMAL, true);
  EXPECT_EQ(banner(), "2-1");
  driver.runFor(1.3f);
  EXPECT_EQ(banner(), "");  // gone after playing once
  scenery.setWaveIndex(2);
  scenery.showRoundInfo(DataContract::BT_NORMAL, true);
  EXPECT_EQ(banner(), "boss");
  driver.runFor(2);
  scenery.showRoundInfo(DataContract::BT_ACTIVITY, false);
  EXPECT_EQ(banner(), "2-2");
  driver.runFor(2);
  scenery.showRoundInfo(DataContract::BT_PVP, false);
  EXPECT_EQ(banner(), "boss");
  driver.runFor(2);
  scenery.showRoundInfo(99, false);
  EXPECT_EQ(banner(), "");
}

}  // namespace
