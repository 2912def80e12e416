// The world boss's defeat panel: its price rule, the wipe-out that halts
// the battle under the panel, and the revival with and without the
// change-team tick.
#include "BossFailLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Character.h"
#include "FightUILayer.h"
#include "PlaybackTestSupport.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "scheduler/Scheduler.h"
#include "sprite/Sprite.h"

using battletest::BattleWorld;

// Runs the price rule at the first entry, in the middle, at the last entry and past the end, then
// on configs that must give -1 for both kinds.
TEST(BossFailRules, TheNextFightsPriceAndTheFightsLeft) {
  const struct {
    const char* config;
    int fights, gold, diamonds;
  } cases[] = {
      {"X0:0;100:10;200:20", 0, 0, 0},
      {"X0:0;100:10;200:20", 1, 100, 10},
      {"X0:0;100:10;200:20", 2, 200, 20},
      {"X0:0;100:10;200:20", 9, 200, 20},  // the last entry holds on
      {"0:0;100:10", 1, -1, -1},           // no leading X
      {"X", 0, -1, -1},                    // nothing after it
      {"", 0, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bossfail::fightPrice(c.config, c.fights, 0), c.gold) << c.config << " " << c.fights;
    EXPECT_EQ(bossfail::fightPrice(c.config, c.fights, 1), c.diamonds) << c.config << " " << c.fights;
  }
  // This fight itself is taken off too: 50 - 0 - 1 is 49, and after 49 earlier fights none is
  // left.
  EXPECT_EQ(bossfail::fightsLeft(50, 0), 49);
  EXPECT_EQ(bossfail::fightsLeft(50, 49), 0);
}

namespace {

// A boss fight (one own pet at 0, one monster at 1) with the battle HUD; the
// end of the played record is left alone.
class BossPanelWorld : public BattleWorld {
public:
  // Puts the record and the boss id into the player state before the battle scene is made, then
  // hooks the layer's output before the scene starts to run, so that the trace misses no line
  // shown from then on.
  BossPanelWorld() {
    DataContract::BattleMsg record = battletest::loadRecord("no_rounds.txtpb");
    record.set_type(DataContract::BT_BOSS);
    // The panel reads this as the fight's damage when it is built.
    record.set_totaldamage(1200);
    play.m_currentBattle = record;
    ++play.m_nBattleSeq;
    play.m_worldBoss.mutable_info()->set_id(1);
    FightLayer::hudFactory = nullptr;
    engine::Scene* battle = FightLayer::scene();
    layer = static_cast<FightLayer*>(battle->getChildByTag(1));
    layer->onDisplay = [this](const std::string& line) { trace.push_back({nowMs(), line}); };
    layer->onFightOver = [](FightLayer*) {};
    driver.director()->replaceScene(battle);
    driver.frame(0);
    run(3);
    // Stays null when the HUD is of another type, which is why a test checks ui before using it.
    ui = dynamic_cast<FightUILayer*>(layer->hud);
  }
  // Matches whole lines only; part of a line does not count.
  bool has(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  // Walks from the defeat layer to its panel, menu and item. Each missing step gives null, also
  // once the defeat layer is gone, so a test can assert on the result instead of crashing.
  engine::MenuItem* item(int tag) const {
    engine::Node* panel =
        layer->bossFailLayer ? layer->bossFailLayer->getChildByTag(BossFailLayer::kPanelTag) : nullptr;
    engine::Node* menu = panel ? panel->getChildByTag(BossFailLayer::kMenuTag) : nullptr;
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
  }
  // The own pet falls, then the side is wiped out.
  Character* wipeOut() {
    Character* pet = layer->GetFighterByPos(0);
    if (!pet) return nullptr;
    // The fall is set by hand, not played: the flag marks the pet dead and the zero opacity stands
    // for its fade-out, so that a later 255 can only come from the revival. bossFightEnd is then
    // called directly.
    pet->isDead = true;
    pet->GetSpineAnimation()->setOpacity(0);
    layer->bossFightEnd();
    return pet;
  }

  FightUILayer* ui = nullptr;
};

}  // namespace

TEST(BossFailPanel, AWipeOutHaltsTheFightUnderThePanel) {
  BossPanelWorld w;
  ASSERT_NE(w.ui, nullptr);
  // Set to 2 beforehand, so that reading 1 after the wipe-out shows that the speed was reset and
  // not just left at its default.
  w.driver.scheduler()->setTimeScale(2);
  Character* pet = w.wipeOut();
  ASSERT_NE(pet, nullptr);
  ASSERT_NE(w.layer->bossFailLayer, nullptr);
  EXPECT_EQ(w.layer->bossFailLayer->getParent(), w.layer);
  EXPECT_EQ(w.layer->bossFailLayer->getZOrder(), BossFailLayer::kZOrder);
  EXPECT_TRUE(w.ui->halted);
  EXPECT_FLOAT_EQ(w.driver.scheduler()->getTimeScale(), 1);
  EXPECT_EQ(w.layer->GetFighterByPos(1), nullptr);  // the boss's side leaves
  EXPECT_EQ(w.layer->GetFighterByPos(0), pet);      // the fallen stay to rise again
  for (int tag : {BossFailLayer::kDiamondItemTag, BossFailLayer::kGoldItemTag, BossFailLayer::kCloseItemTag,
                  BossFailLayer::kChangeTeamItemTag, BossFailLayer::kCheckItemTag})
    EXPECT_NE(w.item(tag), nullptr) << tag;
  // Both the button and the box toggle the tick, which starts clear.
  BossFailLayer* panel = w.layer->bossFailLayer;
  ASSERT_NE(panel->tick(), nullptr);
  EXPECT_FALSE(panel->tick()->isVisible());
  // activate runs the item's callback as a tap would. The box switches the tick on and the button
  // switches it off again, so both are shown to act on the same flag.
  w.item(BossFailLayer::kCheckItemTag)->activate();
  EXPECT_TRUE(panel->changeTeamTicked());
  EXPECT_TRUE(panel->tick()->isVisible());
  w.item(BossFailLayer::kChangeTeamItemTag)->activate();
  EXPECT_FALSE(panel->changeTeamTicked());
}

// With the tick clear, one tap on the gold button closes the panel, revives the pet and asks for
// the next round in the same call, before any further frame runs.
TEST(BossFailPanel, ReviveWithoutTheTickFightsOnAtOnce) {
  BossPanelWorld w;
  Character* pet = w.wipeOut();
  ASSERT_NE(pet, nullptr);
  ASSERT_NE(w.item(BossFailLayer::kGoldItemTag), nullptr);
  w.item(BossFailLayer::kGoldItemTag)->activate();
  EXPECT_EQ(w.layer->bossFailLayer, nullptr);
  EXPECT_TRUE(w.layer->payWithGold);
  EXPECT_FALSE(pet->isDead);
  EXPECT_TRUE(w.has("team revived"));
  EXPECT_TRUE(w.has("boss round gold"));  // the next round is asked for at once
  EXPECT_FALSE(w.ui->halted);
  // The opacity rises over time, so frames must pass before it is read.
  w.run(2);
  EXPECT_EQ(pet->GetSpineAnimation()->getOpacity(), 255);  // faded in
}

// With the tick set, the revival and the next round are split: the tap revives and opens the team
// change, and the round is asked for only when the next button is used.
TEST(BossFailPanel, ReviveWithTheTickWaitsForTheNextButton) {
  BossPanelWorld w;
  Character* pet = w.wipeOut();
  ASSERT_NE(pet, nullptr);
  // Ticked before the revive tap, since the panel and its flag are gone after it.
  w.layer->bossFailLayer->onMenuChangeTeam(nullptr);
  w.item(BossFailLayer::kDiamondItemTag)->activate();
  EXPECT_EQ(w.layer->bossFailLayer, nullptr);
  EXPECT_FALSE(w.layer->payWithGold);
  EXPECT_FALSE(pet->isDead);
  EXPECT_FALSE(w.has("boss round diamonds"));
  EXPECT_TRUE(w.layer->teamChangeEnabled);
  ASSERT_NE(w.ui->nextItem, nullptr);
  EXPECT_TRUE(w.ui->nextItem->isVisible());
  // The request names diamonds, so the currency chosen on the panel was remembered while the team
  // could be changed.
  w.layer->onMenuNext(nullptr);
  EXPECT_TRUE(w.has("boss round diamonds"));
}

TEST(BossFailPanel, GivingUpLeavesThePanelForTheDefeat) {
  BossPanelWorld w;
  ASSERT_NE(w.wipeOut(), nullptr);
  w.item(BossFailLayer::kCloseItemTag)->activate();
  EXPECT_EQ(w.layer->bossFailLayer, nullptr);
  EXPECT_TRUE(w.has("boss given up"));
  // Lets time pass before the checks, so a round asked for with a delay would be caught too.
  w.run(3);
  EXPECT_FALSE(w.has("boss round gold"));
  EXPECT_FALSE(w.has("boss round diamonds"));
}
