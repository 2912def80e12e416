// The decorations' gold and the coins: taps on a decoration pay their share
// into the HUD's count until the decoration's gold is spent, only in the
// battles that pay; thrown coins bounce lower each time and vanish.
#include "MinionGuadian.h"

#include <gtest/gtest.h>

#include <vector>

#include "BattleGold.h"
#include "CGamePlay.h"
#include "Character.h"
#include "FightLayer.h"
#include "FightScenery.h"
#include "FigureTestSupport.h"
#include "SceneTestSupport.h"
#include "SpineAnimation.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "sprite/Sprite.h"

namespace {

using figuretest::FigureWorld;
using tables::test::LoadRows;

class MinionGoldTest : public ::testing::Test, public FigureWorld {
protected:
  MinionGoldTest() : layer(engine::Layer::create()), scenery(layer) {
    scene->addChild(layer);
    // A hundred gold in four even shares.
    global.m_pConfigTable = LoadRows<tables::ConfigTable>({{{0, "1039"}, {3, "4"}}, {{0, "1040"}, {3, "0"}}});
    global.m_nCurStageId = 101;
    global.m_pStageTable->records.at(101)->DoesMinionHaveGold = true;
    global.m_pMinionTable->records.at(2)->X = 600;  // on the screen
    CGamePlay::getInstance()->m_currentBattle.set_type(DataContract::BT_NORMAL);
    scenery.onMinionGold = [this](int g) { gold.push_back(g); };
    engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&behind, 0, true);
  }
  ~MinionGoldTest() override { engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(&behind); }

  // The guardian of the first decoration among the fighters.
  MinionGuadian* guardian() {
    if (scenery.getScrollingDecorations().empty()) return nullptr;
    for (engine::Node* child : scenery.getScrollingDecorations()[0]->getChildren())
      if (auto* g = dynamic_cast<MinionGuadian*>(child)) return g;
    return nullptr;
  }
  void tapOn(MinionGuadian* g) {
    engine::Sprite* area = g->touchArea();
    const engine::Size size = area->getContentSize();
    driver.tap(area->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
    driver.frame(0.1f);
  }

  engine::Layer* layer;
  FightScenery scenery;
  std::vector<int> gold;
  coretest::ScreenProbe behind;  // takes what the guardian lets through
};

TEST_F(MinionGoldTest, TapsPayAnEvenShareUntilTheGoldIsSpent) {
  scenery.initBG(1, 101, 0);
  driver.frame(0.05f);
  MinionGuadian* g = guardian();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->remainingGold(), 100);
  SpineAnimation* bug = scenery.getScrollingDecorations()[0];
  const float scale = bug->getScale();
  for (int k = 0; k < 4; ++k) tapOn(g);
  EXPECT_EQ(gold, (std::vector<int>{25, 25, 25, 25}));
  EXPECT_EQ(g->remainingGold(), 0);
  EXPECT_EQ(behind.began, 0);
  EXPECT_FLOAT_EQ(bug->getScale(), scale);  // grown for the tap and back
  // Spent: the next tap passes through to what lies behind.
  tapOn(g);
  EXPECT_EQ(gold.size(), 4u);
  EXPECT_EQ(behind.began, 1);
}

TEST_F(MinionGoldTest, ATapOffTheAreaOrInABattleThatDoesNotPayPassesThrough) {
  struct Case {
    const char* name;
    DataContract::BattleType type;
    bool stageHasGold;
  };
  const Case cases[] = {{"arena", DataContract::BT_PVP, true},
                        {"replay", DataContract::BT_RECORD, true},
                        {"world boss", DataContract::BT_BOSS, true},
                        {"stage without gold", DataContract::BT_NORMAL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGamePlay::getInstance()->m_currentBattle.set_type(c.type);
    global.m_pStageTable->records.at(101)->DoesMinionHaveGold = c.stageHasGold;
    FightScenery fresh(layer);
    fresh.onMinionGold = [this](int g) { gold.push_back(g); };
    fresh.initBG(1, 101, 0);
    driver.frame(0.05f);
    MinionGuadian* g = nullptr;
    for (engine::Node* child : fresh.getScrollingDecorations()[0]->getChildren())
      if (auto* m = dynamic_cast<MinionGuadian*>(child)) g = m;
    ASSERT_NE(g, nullptr);
    const int before = behind.began;
    tapOn(g);
    EXPECT_TRUE(gold.empty());
    EXPECT_EQ(behind.began, before + 1);
    EXPECT_EQ(g->remainingGold(), 100);
    layer->removeAllChildren();
  }
  CGamePlay::getInstance()->m_currentBattle.set_type(DataContract::BT_NORMAL);
  global.m_pStageTable->records.at(101)->DoesMinionHaveGold = true;
  scenery.initBG(1, 101, 0);
  driver.frame(0.05f);
  driver.tap(engine::Point(5, 5));
  EXPECT_TRUE(gold.empty());
}

TEST_F(MinionGoldTest, AStruckGoldMonsterThrowsTheConfiguredCoins) {
  global.m_pConfigTable = LoadRows<tables::ConfigTable>({{{0, "2048"}, {3, "4;4"}}, {{0, "2049"}, {3, "30;50"}}});
  // Off the scene: only its children, the coins, are looked at.
  FightLayer* battle = FightLayer::create();
  ASSERT_NE(battle, nullptr);
  Character* monster = Character::create(100);
  ASSERT_NE(monster, nullptr);
  monster->position = 1;
  battle->coinJump(monster);
  std::vector<DroppedGold*> coins;
  for (engine::Node* child : battle->getChildren())
    if (auto* coin = dynamic_cast<DroppedGold*>(child)) coins.push_back(coin);
  ASSERT_EQ(coins.size(), 4u);
  for (DroppedGold* coin : coins) {
    EXPECT_GE(coin->height(), 0);  // decayed by the table's factor (0 here)
    EXPECT_GE(coin->getZOrder(), 2000);
    EXPECT_LE(coin->getZOrder(), 2022);
  }
  driver.frame(0);  // the layer goes while this world's Global is there
}

TEST_F(MinionGoldTest, CoinsBounceLowerEachTimeAndVanish) {
  DroppedGoldParams& p = DroppedGoldParams::shared();
  p = DroppedGoldParams();
  p.coinScale = 1;
  p.timePerHeight = 0.01f;
  p.bounceDecay = 0.5f;
  p.distancePerHeight = 1;
  p.depthFactor = 0.5f;
  auto alive = [this](DroppedGold* coin) {
    for (engine::Node* child : layer->getChildren())
      if (child == coin) return true;
    return false;
  };
  // Low from the start: it lands once and goes.
  DroppedGold* low = DroppedGold::create(engine::Point(300, 200), engine::Point(1, 0), 10);
  ASSERT_NE(low, nullptr);
  layer->addChild(low);
  // 40, then 20, then spent: 0.4 s and 0.2 s of jumps.
  DroppedGold* high = DroppedGold::create(engine::Point(300, 200), engine::Point(1, 0), 40);
  layer->addChild(high);
  driver.runFor(0.3f);
  EXPECT_FALSE(alive(low));
  EXPECT_TRUE(alive(high));
  EXPECT_TRUE(high->isVisible());
  driver.runFor(0.2f);
  EXPECT_TRUE(alive(high));
  driver.runFor(0.3f);
  EXPECT_FALSE(alive(high));
}

}  // namespace
