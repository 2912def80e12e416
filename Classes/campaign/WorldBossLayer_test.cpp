/*
 * Drives the world boss screen against a scripted game server and a server clock set by hand, and
 * checks what each reply or tap leaves behind. The boss state exists twice: the client's cached
 * copy in world.play and the server's copy in state.state; setBoss makes them equal, and a test
 * then changes one side to see whether a reply carries the difference over. Clock, hit points and
 * fight flag must be set before the screen opens, because they pick the sub-layer. A test then
 * calls a handler or taps a control, pumps until the server has counted the call and no callback
 * waits, and compares. Battle records come separately, pushed through peers.front().
 */
#include "WorldBossLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "BattleService.h"
#include "BlockingLayer.h"
#include "CampaignTestSupport.h"
#include "ConfigurableNode.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "InstalledService.h"
#include "MenuPanel.h"
#include "NavigatorTestSupport.h"
#include "WorldBossMainLayer.h"
#include "WorldBossRules.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace {

using campaigntest::LoadRows;
using campaigntest::Row;

// Sunday 12 November 2023, 12:00 UTC; the boss's window opens at 12:30 for
// 60 minutes.
constexpr int64_t kNoon = 1699790400;
// 12:30 UTC, the text in column 3 of the fixture's boss row; both must change together, or the
// sub-layer tests look at the wrong side of the start.
constexpr int64_t kStart = kNoon + 30 * 60;
// 13:30, from the 60 minutes in column 6. The end itself is already outside the window: at exactly
// kEnd the finish layer is expected.
constexpr int64_t kEnd = kStart + 60 * 60;
// Stands in the boss row and in the cached state alike; the screen finds the row of the boss
// through this id.
constexpr int kBossId = 7;

// What the scripted server answers and what it was asked. BossGame's handlers hold a plain pointer
// to this object, so a test changes the next reply by writing a field here. The counters run on
// through a test, so loops take a baseline and compare differences.
struct BossServer {
  DataContract::WorldBossInfoMsg state;
  // Counts refused fights too, since the handler counts before it answers killError.
  int kills = 0;
  int encouragements = 0;
  std::vector<uint32_t> encourageKinds;  // useMoney of each AddEncourage
  int coolDownPurchases = 0;
  DataContract::UserInfo user;
  // The errors the encouragement and the cool-down purchase answer, and the
  // user-info requests (the hero's data refreshed after a redraw).
  DataContract::ErrorCodes encourageError = DataContract::ERR_OK;
  DataContract::ErrorCodes coolDownError = DataContract::ERR_OK;
  int userRequests = 0;
  // The entry's and the fight's errors, the entries, the state refreshes
  // and the action-point prices asked, and what the last fight carried.
  DataContract::ErrorCodes enterError = DataContract::ERR_OK;
  DataContract::ErrorCodes killError = DataContract::ERR_OK;
  int entries = 0;
  int refreshes = 0;
  int actionPointPrices = 0;
  // The whole argument of the latest fight call, for checking the boss id, the way of paying and
  // the one unit sent.
  DataContract::__RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__ lastKill;
};

// Answers the calls by their RPC name out of BossServer. Apart from the counters and the recorded
// arguments the handlers change nothing there: a purchase shows in its own reply, but the next
// GetWorldBossInfo brings the old state again unless the test has changed it.
class BossGame : public GameResponder {
public:
  explicit BossGame(BossServer* s) {
    // Sends the state together with its error field, so a test can make a refresh say "played
    // today" and still carry hit points.
    Answer("GetWorldBossInfo", [s](const DataContract::__RPC_Game_GetWorldBossInfo_ARG_int32_id__&) {
      ++s->refreshes;
      return s->state;
    });
    Answer("BuyWorldBossFightCD", [s] {
      ++s->coolDownPurchases;
      DataContract::WorldBossInfoMsg r = s->state;
      // Clears the cool-down in the reply's copy only. A later refresh therefore brings the old
      // lasttime back, which the automatic-fight cases rely on. A refused reply carries the 0 as
      // well, so a client that took over a refused reply's state would be caught.
      r.mutable_info()->mutable_mydamage()->set_lasttime(0);
      if (s->coolDownError != DataContract::ERR_OK) r.set_error(s->coolDownError);
      return r;
    });
    // The reply is a bare error code. The damage is not in it: it comes later as a BattleMsg that
    // the test pushes itself.
    Answer(
        "KillWorldBoss",
        [s](const DataContract::__RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__& a) {
          ++s->kills;
          s->lastKill.CopyFrom(a);
          return s->killError;
        });
    Answer("AddEncourage", [s](const DataContract::__RPC_Game_AddEncourage_ARG_uint32_useMoney__& arg) {
      ++s->encouragements;
      s->encourageKinds.push_back(arg.usemoney());
      DataContract::EncourageMsg r;
      r.set_error(s->encourageError);
      // useMoney 0 buys with diamonds and anything else with gold, so exactly one of the two
      // counts goes up. From 2 and 1, a gold purchase answers 2 and 2. The counts are raised in a
      // refused reply too, which lets a test see that the client leaves them alone.
      r.set_diamondencourage(static_cast<int>(s->state.info().mydamage().diamondencourage()) +
                             (arg.usemoney() ? 0 : 1));
      r.set_moneyencourage(static_cast<int>(s->state.info().mydamage().moneyencourage()) + (arg.usemoney() ? 1 : 0));
      return r;
    });
    Answer("EnterWorldBoss", [s] {
      ++s->entries;
      return s->enterError;
    });
    Answer("UpdateActionPointsInfo",
           [s](const DataContract::__RPC_Game_UpdateActionPointsInfo_ARG_int32_placeholders__&) {
             ++s->actionPointPrices;
             DataContract::BuyAPMsg r;
             r.set_error(DataContract::ERR_OK);
             FillRequiredDefaults(r);
             return r;
           });
    Answer("GetUserInfo", [s] {
      ++s->userRequests;
      DataContract::UserInfoMsg r;
      r.set_error(DataContract::ERR_OK);
      // Sends the hero the fixture's constructor filled in, not the client's current user info.
      r.mutable_info()->CopyFrom(s->user);
      return r;
    });
  }
};

class WorldBossTest : public ::testing::Test, protected campaigntest::ServedCampaignScene<BossGame, BossServer> {
protected:
  // Leaves the clock before the start, no fight done and no fight pending. A test that needs the
  // fight panel moves the clock and sets the fought flag, mostly through openFightPanel.
  WorldBossTest() {
    // Column 10 holds level:stage pairs picked by the boss level index, so index 1 gives level 40
    // and stage 900002. Column 11 holds gold:diamonds pairs picked by the fights done; the X in
    // front is no part of the number, as the first price is expected to be 1000. Column 13 is the
    // award rule, whose fourth entry caps the award.
    Row boss{{0, std::to_string(kBossId)}, {1, "Old Root"},          {3, "12:30"},        {6, "60"},
             {10, "30:900001;40:900002"},  {11, "X1000:10;2000:20"}, {13, "1000;0;5;40"}, {19, "0"}};
    world.tables.worldBosses = LoadRows<tables::WorldBossTable>({boss});
    // Tests depend on both values: the encouragement counts read as "1/5", and a second cool-down
    // purchase inside 60 seconds is refused.
    world.setConfig({{3220, "5"}, {3221, "60"}});
    // Every text names its own dictionary id, so a hint of "text5099" tells which refusal was
    // shown and not just that there was one.
    for (int id : {5099, 5104, 6106, 6107, 7173, 22017, 22023}) world.dictionary[id] = "text" + std::to_string(id);
    world.dictionary[22031] = "w";
    world.dictionary[22018] = "No.%d";
    world.dictionary[22028] = "text22028 %d %d";
    // The format must take the arguments the code passes, in number and type; the plain "text"
    // entries above suit messages without arguments.
    world.dictionary[22019] = "text22019 %d %d %d %.1f %d";
    world.dictionary[22013] = "%d/%d";
    world.state.serverTime = kNoon;
    global.m_bWorldBossFought = false;
    // True means that no fight waits for its record. Tests that push a record set it to false
    // first, as a record for a settled fight is ignored.
    global.m_bFightSettled = true;
    setBoss(1000, 400, 1);
    // Starts from the client's own user info and adds a hero in the server's copy; the client sees
    // this hero once it asks for the user info.
    state.user.CopyFrom(world.play.m_userInfo);
    auto* me = state.user.mutable_heroinfo();
    me->set_id(1);
    me->set_name("Me");
    me->set_avatarid(1);
    me->set_level(30);
    me->set_position(0);
    hero = engine::Node::create();
    // create() hands out an autoreleased node, so the fixture takes its own reference; otherwise
    // the hero would be gone after a frame while the link below still returned it. The destructor
    // gives the reference back.
    hero->retain();
    areaLinks().heroFighter = [this] { return hero; };
  }
  ~WorldBossTest() override {
    // The link captured this fixture, so it is replaced before anything is torn down. The fighter
    // slots are emptied next, as they may point at the hero, and the hero is released last.
    areaLinks().heroFighter = [] { return static_cast<engine::Node*>(nullptr); };
    for (auto*& f : global.m_pFighters) f = nullptr;
    hero->release();
  }

  // Sets the cached state and copies it to the server, which also clears an error left there by an
  // earlier case. Fields not named here, such as the encouragement counts and the damage rows,
  // keep their values, so a loop that needs them fixed must set them again.
  void setBoss(uint32_t maxHp, uint32_t hp, int open) {
    DataContract::WorldBossInfoMsg& m = world.play.m_worldBoss;
    m.set_error(DataContract::ERR_OK);
    auto* b = m.mutable_info();
    b->set_id(kBossId);
    b->set_maxhp(maxHp);
    b->set_hp(hp);
    b->set_state(open);
    // An index into the boss row's level:stage pairs, counted from 0: the second pair, level 40
    // and stage 900002.
    b->set_bosslevelindex(1);
    auto* mine = b->mutable_mydamage();
    mine->set_playerid(1);
    // No fights done yet, so the next one costs the first price pair, 1000 gold or 10 diamonds.
    mine->set_count(0);
    mine->set_rank(3);
    mine->set_damage(250);
    mine->set_lasttime(0);
    state.state.CopyFrom(m);
  }
  // Appends one table row per damage for another player (id 9). The rank is the row's place,
  // counted from 1, so the caller lists the damages from highest to lowest.
  void addDamages(const std::vector<uint32_t>& damages) {
    auto* b = world.play.m_worldBoss.mutable_info();
    for (uint32_t d : damages) {
      auto* row = b->add_damages();
      row->set_playerid(9);
      row->set_count(1);
      row->set_rank(b->damages_size());
      row->set_damage(d);
      row->set_lasttime(0);
      row->set_name("P" + std::to_string(b->damages_size()));
    }
    // Keeps the two copies equal; without it the next refresh would take the rows away again.
    state.state.CopyFrom(world.play.m_worldBoss);
  }

  // Replaces the running scene and returns its boss screen, or null when there is none. Nodes of
  // the screen opened before must not be used afterwards unless the test has retained them.
  WorldBossLayer* openScreen() {
    driver.director()->replaceScene(WorldBossLayer::scene());
    // The director swaps scenes at the next frame; until then runningScene() is still the old one.
    driver.frame();
    for (engine::Node* child : driver.runningScene()->getChildren())
      if (auto* screen = dynamic_cast<WorldBossLayer*>(child)) return screen;
    return nullptr;
  }
  // Null when the screen shows another sub-layer, so callers assert on the result before they use
  // it.
  WorldBossMainLayer* mainLayer(WorldBossLayer* screen) {
    return dynamic_cast<WorldBossMainLayer*>(screen->bg()->getChildByTag(worldboss::kMain));
  }
  // Gives an empty string both for a label that is not there and for a label without text, so
  // comparing with an empty string would not prove that the label exists.
  static std::string labelText(ConfigurableNode* layout, const std::string& name) {
    auto* l = layout->findControl<engine::LabelTTF>(name);
    return l ? l->getString() : "";
  }
  // A finger's tap at the middle of a control of `layout`, through the
  // touch dispatcher.
  void tapControl(ConfigurableNode* layout, const char* name) {
    engine::Node* control = layout->findControl(name);
    // A failed assertion leaves this helper only, not the calling test; the test then goes on and
    // usually fails at the wait after the tap.
    ASSERT_NE(control, nullptr) << name;
    ASSERT_TRUE(control->isVisible()) << name;
    const engine::Size size = control->getContentSize();
    driver.tap(control->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
  }
  // One minute into the window with the fought flag set, the screen opens on the fight panel;
  // without the flag it would show the prepare layer. The boss needs hit points, as a dead one
  // leads to the finish layer and this returns null.
  WorldBossMainLayer* openFightPanel() {
    world.state.serverTime = kStart + 60;
    global.m_bWorldBossFought = true;
    shown = openScreen();
    return shown ? mainLayer(shown) : nullptr;
  }

  engine::Node* hero = nullptr;
  WorldBossLayer* shown = nullptr;  // the screen openFightPanel opened
};

// The bar leaves out the action points.
TEST_F(WorldBossTest, TheStatusBarLeavesOutTheActionPoints) {
  // Records which screens the navigator was asked to open and with what arguments, in place of the
  // real ones.
  navtest::StandInScreens stands;
  setBoss(1000, 1000, 1);
  ASSERT_NE(openScreen(), nullptr);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  // Compares the whole set of items, so hiding a second item by mistake fails here too.
  EXPECT_TRUE(bar->statusItems == StatusBarItems{}.show(StatusItem::Ap, false));
}

// The order of the checks shows in the cases: no hit points or a clock at or past the end gives
// the finish layer even with the fought flag set; otherwise the flag decides between fight panel
// and prepare layer.
TEST_F(WorldBossTest, TheScreenOpensOnTheSubLayerOfTheClockTheHitPointsAndTheFight) {
  struct Case {
    const char* name;
    int64_t now;
    uint32_t hp;
    bool fought;
    int layer;
  } cases[] = {
      {"before the start", kNoon, 400, false, worldboss::kPrepare},
      {"in the window", kStart + 60, 400, false, worldboss::kPrepare},
      {"back from a fight", kStart + 60, 400, true, worldboss::kMain},
      {"the boss is dead", kStart + 60, 0, true, worldboss::kFinish},
      {"exactly at the end", kEnd, 400, true, worldboss::kFinish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.state.serverTime = c.now;
    global.m_bWorldBossFought = c.fought;
    // Must come before openScreen, like the clock and the flag: the sub-layer is chosen while the
    // screen opens.
    setBoss(1000, c.hp, 1);
    WorldBossLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownSubLayer(), c.layer);
    EXPECT_EQ(global.m_nScreenId, 1058);
  }
}

// The screen opens half an hour early. The clock is then put on the first second of the window,
// which already counts as started.
TEST_F(WorldBossTest, ThePrepareCountdownGivesWayToTheEnterButtonAtTheStart) {
  WorldBossLayer* screen = openScreen();
  ASSERT_NE(screen, nullptr);
  auto* prepare = dynamic_cast<WorldBossPrepareLayer*>(screen->bg()->getChildByTag(worldboss::kPrepare));
  ASSERT_NE(prepare, nullptr);
  EXPECT_FALSE(prepare->layout()->findControl("enter")->isVisible());
  EXPECT_TRUE(prepare->layout()->findControl("bossBeginLeftTime1Text")->isVisible());
  world.state.serverTime = kStart;
  // Called directly in place of waiting for the layer's timer.
  prepare->refresh();
  EXPECT_TRUE(prepare->layout()->findControl("enter")->isVisible());
  EXPECT_FALSE(prepare->layout()->findControl("bossBeginLeftTime1Text")->isVisible());
  screen->EnterWorldBossMainLayer();
  EXPECT_EQ(screen->shownSubLayer(), worldboss::kMain);
}

TEST_F(WorldBossTest, TheNextFightsPriceFollowsTheFightsDoneAndRepeatsTheLast) {
  // The count of fights done is the index of the price pair: 0 gives 1000:10, 1 gives 2000:20.
  // With 5 the index runs past the two pairs and the last one is used again.
  for (const auto& [fights, gold, diamonds] : {std::tuple<int, int, int>{0, 1000, 10}, {1, 2000, 20}, {5, 2000, 20}}) {
    world.play.m_worldBoss.mutable_info()->mutable_mydamage()->set_count(static_cast<uint32_t>(fights));
    EXPECT_EQ(WorldBossLayer::getBossFightConsume(0), gold) << fights;
    EXPECT_EQ(WorldBossLayer::getBossFightConsume(1), diamonds) << fights;
  }
  // Index 1 is the last entry of "30:900001;40:900002"; index 2 lies past the end and gives -1.
  EXPECT_EQ(WorldBossLayer::GetBossLevel(1), 40);
  EXPECT_EQ(WorldBossLayer::GetBossStageID(2), -1);
}

// The table shows damages above 99999 in ten thousands and hides the rows
// nobody fills; a boss without hit points gives 0 percent, not a fault.
TEST_F(WorldBossTest, TheDamageTableWritesLargeDamagesShortAndHidesEmptyRows) {
  world.state.serverTime = kStart + 60;
  global.m_bWorldBossFought = true;
  // Maximum 0 is the divisor of the percentages, while the 400 hit points left keep the boss
  // alive, so the fight panel opens and not the finish layer.
  setBoss(0, 400, 1);
  addDamages({100000, 99999, 5});
  WorldBossLayer* screen = openScreen();
  ASSERT_NE(screen, nullptr);
  WorldBossMainLayer* main = mainLayer(screen);
  ASSERT_NE(main, nullptr);
  ConfigurableNode* layout = main->layout();
  // 100000 / 10000 = 10, followed by dictionary text 22031, the "w". The next damage, 99999, is
  // the largest still written in full.
  EXPECT_EQ(labelText(layout, "hurt1Value"), "10w");
  EXPECT_EQ(labelText(layout, "hurt2Value"), "99999");
  EXPECT_EQ(labelText(layout, "hurt1No"), "No.1");
  EXPECT_EQ(labelText(layout, "hurt1Percent"), "0.0%");
  EXPECT_TRUE(layout->findControl("hurt3BG")->isVisible());
  // Three damages were added, so the rows from the fourth on stay empty; the fourth and the tenth
  // are looked at.
  EXPECT_FALSE(layout->findControl("hurt4BG")->isVisible());
  EXPECT_FALSE(layout->findControl("hurt10BG")->isVisible());
}

TEST_F(WorldBossTest, EncouragementsStopAtTheirCap) {
  world.state.serverTime = kStart + 60;
  global.m_bWorldBossFought = true;
  world.play.m_worldBoss.mutable_info()->mutable_mydamage()->set_diamondencourage(5);
  // The server builds its reply from its own counts, so it needs the 5 as well; the gold reply
  // then says 5 and 1 and leaves the diamond count alone.
  state.state.CopyFrom(world.play.m_worldBoss);
  WorldBossLayer* screen = openScreen();
  WorldBossMainLayer* main = screen ? mainLayer(screen) : nullptr;
  ASSERT_NE(main, nullptr);
  main->OnDiamondBuffClicked(nullptr);
  // Read without pumping: the client refuses by itself, before any call. The count of 1 below
  // confirms that only the gold purchase reached the server.
  EXPECT_EQ(hint(), "text6106");
  main->OnMoneyBuffClicked(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return hint() == "text7173"; }));
  EXPECT_EQ(state.encouragements, 1);
  EXPECT_EQ(world.play.m_worldBoss.info().mydamage().moneyencourage(), 1u);
  EXPECT_EQ(labelText(main->layout(), "moneyBuffCountText"), "1/5");
}

TEST_F(WorldBossTest, ARefreshThatSaysPlayedTodayIsKeptAndTheFightButtonSaysSo) {
  world.state.serverTime = kStart + 60;
  global.m_bWorldBossFought = true;
  WorldBossLayer* screen = openScreen();
  WorldBossMainLayer* main = screen ? mainLayer(screen) : nullptr;
  ASSERT_NE(main, nullptr);
  // Changes the server's side alone, so the cached error can become "played today" only through
  // the refresh's reply.
  state.state.set_error(DataContract::ERR_PLAYED_TODAY);
  main->UpdateWorldBossData();
  ASSERT_TRUE(pumpUntil([&] { return world.play.m_worldBoss.error() == DataContract::ERR_PLAYED_TODAY; }));
  main->OnFightClicked(nullptr);
  EXPECT_EQ(hint(), "text5099");
  EXPECT_EQ(state.kills, 0);
  // A boss whose fight is not open refuses as well.
  world.play.m_worldBoss.set_error(DataContract::ERR_OK);
  world.play.m_worldBoss.mutable_info()->set_state(0);
  main->OnFightClicked(nullptr);
  EXPECT_EQ(hint(), "text5104");
}

// With auto fight on, a bought cool-down starts the next fight at once; the
// automatic fight's record shows its award, capped at e3 (40).
TEST_F(WorldBossTest, ABoughtCoolDownStartsTheNextAutomaticFightAndItsAwardIsCapped) {
  world.state.serverTime = kStart + 60;
  global.m_bWorldBossFought = true;
  // A lasttime 540 s ahead of the clock (kStart + 600 against kStart + 60) keeps the player
  // cooling down.
  world.play.m_worldBoss.mutable_info()->mutable_mydamage()->set_lasttime(static_cast<uint64_t>(kStart + 600));
  state.state.CopyFrom(world.play.m_worldBoss);
  WorldBossLayer* screen = openScreen();
  WorldBossMainLayer* main = screen ? mainLayer(screen) : nullptr;
  ASSERT_NE(main, nullptr);
  main->OnAutoFight(nullptr);
  EXPECT_TRUE(main->autoFight());
  // Runs the periodic refresh by hand. It is what starts an automatic fight, so no fight after it
  // shows that the cool-down holds it back.
  main->RefreshBossActivityRemainTime();
  EXPECT_EQ(state.kills, 0) << "cooling down";
  main->OnReliveClicked(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return state.kills == 1; }));
  EXPECT_EQ(state.coolDownPurchases, 1);
  // A second purchase within configuration 3221's 60 s is refused here.
  main->OnReliveClicked(nullptr);
  EXPECT_EQ(hint(), "text22023");

  // The client must have its receiver for the record in place before one is pushed, or the record
  // would reach nobody.
  ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->m_FightResult != nullptr; }));
  // The refresh after the fight brings the server's state (its cool-down).
  ASSERT_TRUE(pumpUntil([&] { return world.play.m_worldBoss.info().mydamage().lasttime() != 0; }));
  // The fight's time-out has no configured length here and may already have settled the fight; the
  // flag is cleared so that the record still counts.
  global.m_bFightSettled = false;
  DataContract::BattleMsg record;
  record.set_error(DataContract::ERR_OK);
  record.set_totaldamage(90000);
  // Read after the refresh has arrived, because that reply replaces the cached state and its count
  // along with it.
  const uint32_t before = world.play.m_worldBoss.info().mydamage().count();
  peers.front()->FightResult(record);
  // The hint names the damage and the award. The 90000 damage earns more than the rule allows, so
  // the award stops at 40; 6000 damage, in the last test, gives 30 and stays below the cap.
  ASSERT_TRUE(pumpUntil([&] { return hint() == "text22028 90000 40"; }));
  EXPECT_EQ(world.play.m_worldBoss.info().mydamage().count(), before + 1);
}

// A finger on the fight panel: each encouragement buys its own kind, and the
// fight button sends the fight, not the side menu's main-screen button; the
// side menu stands beside the panel, not over it.
TEST_F(WorldBossTest, AFingerReachesBothEncouragementsAndTheFightButton) {
  navtest::StandInScreens stands;
  WorldBossMainLayer* main = openFightPanel();
  ASSERT_NE(main, nullptr);
  WorldBossLayer* screen = shown;
  ASSERT_NE(screen->menuBar(), nullptr);
  const engine::Rect bar = screen->menuBar()->boundingBoxInWorld();
  const engine::Rect panel = main->layout()->boundingBoxInWorld();
  // The panel's right edge may touch the bar's left edge but not pass it; overlapping, the bar
  // could take touches meant for the fight button.
  EXPECT_LE(panel.getMaxX(), bar.getMinX()) << "the side menu covers the panel";
  const engine::Size win = driver.director()->getWinSize();
  EXPECT_TRUE(bar.getMinX() >= 0 && bar.getMinY() >= 0 && bar.getMaxX() <= win.width && bar.getMaxY() <= win.height)
      << "the side menu leaves the window";

  tapControl(main->layout(), "diamondBuff");
  ASSERT_TRUE(pumpUntil([&] { return state.encouragements == 1; }));
  tapControl(main->layout(), "moneyBuff");
  ASSERT_TRUE(pumpUntil([&] { return state.encouragements == 2; }));
  EXPECT_EQ(state.encourageKinds, (std::vector<uint32_t>{0, 1})) << "diamonds (0), then gold (1)";

  tapControl(main->layout(), "fight");
  ASSERT_TRUE(pumpUntil([&] { return state.kills == 1; }));
  // The fight's reply, handled, opens the loading screen.
  ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->m_FightResult != nullptr; }));
  // Lets the director swap in the loading scene, which the navigator check needs as the running
  // scene.
  driver.frame();
  // The hub opens from the side menu's main-screen button, so this tells that the tap went to the
  // fight button.
  EXPECT_FALSE(stands.wasOpened(ScreenId::Hub));
  EXPECT_TRUE(navigator().is(ScreenId::FightLoading, driver.runningScene()));
}

// A single fight whose pushed record carries an error sends the loading
// screen the fight opened back at once (once, and only for the first
// record) instead of leaving it to its 30-s guard.
TEST_F(WorldBossTest, ASingleFightsRecordWithAnErrorEndsItsLoadingScreen) {
  // Notes each loading scene reported as failed, so the test sees both which scene it was and how
  // often.
  struct Battle : BattleService {
    void failFightLoading(engine::Scene* loading) override { failed.push_back(loading); }
    std::vector<engine::Scene*> failed;
  } battle;
  BattleService* before = InstalledService<BattleService>::install(&battle);
  navtest::StandInScreens stands;
  WorldBossMainLayer* main = openFightPanel();
  ASSERT_NE(main, nullptr);
  main->OnFightClicked(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->m_FightResult != nullptr; }));
  driver.frame();
  engine::Scene* loading = driver.runningScene();
  ASSERT_TRUE(navigator().is(ScreenId::FightLoading, loading));
  global.m_bFightSettled = false;  // the fight call's send cleared it
  DataContract::BattleMsg record;
  record.set_error(DataContract::ERR_UNKNOWN);
  peers.front()->FightResult(record);
  // The first record settles the fight; this one must then be dropped and not report the scene a
  // second time.
  peers.front()->FightResult(record);
  ASSERT_TRUE(pumpUntil([&] { return !battle.failed.empty(); }));
  // A reply sent after both pushes comes after them: by then the second
  // record was seen too.
  global.m_pServerProxy->GetWorldBossInfo(0, [](const DataContract::WorldBossInfoMsg&) {}, {});
  ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
  // Comparing the whole list checks the number of reports and the scene in one go.
  EXPECT_EQ(battle.failed, std::vector<engine::Scene*>{loading});
  EXPECT_FALSE(hint().empty());
  InstalledService<BattleService>::install(before);
}

// The refresh's reply, reply in, effects out: a state with hit points
// replaces the cached one and redraws the panel (then the hero's data is
// fetched again); "played today" is kept as well; a boss without hit points
// ends on the finish layer; any other error shows its text and keeps the
// state.
TEST_F(WorldBossTest, EachRefreshReplyBooksItsWholeEffect) {
  // The first two values shape the server's reply; the rest is what the client must hold and show
  // afterwards.
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    uint32_t hp;
    // effects
    uint32_t cachedHp;
    DataContract::ErrorCodes cachedError;
    std::string blood;
    int layer;
    bool heroFetched, hinted;
  } cases[] = {
      {"a new state", DataContract::ERR_OK, 300, 300, DataContract::ERR_OK, "30%", worldboss::kMain, true, false},
      {"played today", DataContract::ERR_PLAYED_TODAY, 250, 250, DataContract::ERR_PLAYED_TODAY, "25%",
       worldboss::kMain, true, false},
      // The finish layer asks for the hero's data itself.
      {"the boss died", DataContract::ERR_OK, 0, 0, DataContract::ERR_OK, "40%", worldboss::kFinish, true, false},
      {"refused", DataContract::ERR_UNKNOWN, 100, 400, DataContract::ERR_OK, "40%", worldboss::kMain, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoss(1000, 400, 1);
    WorldBossMainLayer* main = openFightPanel();
    ASSERT_NE(main, nullptr);
    // Opening the panel sends calls of its own. They must be finished before the request counter
    // is read, or their replies would be taken for effects of the refresh.
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    ConfigurableNode* layout = main->layout();
    // When the boss has died the finish layer replaces the panel; the extra reference keeps the
    // old layout readable. It still says 40% then (400 of 1000), as the panel was not redrawn
    // before it went.
    layout->retain();
    state.state.set_error(c.error);
    // The cached copy stays at 400, so the expected hit points tell whether the reply was taken
    // over: 300 when accepted, still 400 when refused although the reply said 100.
    state.state.mutable_info()->set_hp(c.hp);
    const int users = state.userRequests;
    // Removes a hint left by an earlier step or case, so that the check below sees the refresh's
    // hint alone.
    HintBox::destroySelf();
    main->UpdateWorldBossData();
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    EXPECT_EQ(world.play.m_worldBoss.info().hp(), c.cachedHp);
    EXPECT_EQ(world.play.m_worldBoss.error(), c.cachedError);
    EXPECT_EQ(labelText(layout, "bossBloodText"), c.blood);
    EXPECT_EQ(shown->shownSubLayer(), c.layer);
    EXPECT_EQ(state.userRequests > users, c.heroFetched);
    EXPECT_EQ(!hint().empty(), c.hinted);
    layout->release();
  }
}

// The purchases' replies: an encouragement stores both counts of the reply
// and redraws its count and the bonus; a bought cool-down replaces the
// state, shows the fight button and starts the next automatic fight when
// automatic fighting is on; a refused purchase changes nothing.
TEST_F(WorldBossTest, EachPurchaseReplyBooksItsWholeEffect) {
  // Minutes and seconds style text for the cool-down; after a purchase it reads "0:0".
  world.dictionary[22008] = "%d:%d";
  world.dictionary[22012] = "+%d%%";
  // Every case starts at 2 diamond and 1 gold encouragements out of 5, and the counts here are
  // those expected after the reply.
  struct Encourage {
    const char* name;
    bool gold;
    DataContract::ErrorCodes error;
    uint32_t diamond, money;
    std::string hintText, diamondText, moneyText;
  } encouragements[] = {
      {"diamonds", false, DataContract::ERR_OK, 3, 1, "text7173", "3/5", "1/5"},
      {"gold", true, DataContract::ERR_OK, 2, 2, "text7173", "2/5", "2/5"},
      {"refused", true, DataContract::ERR_NOT_ENOUGH_MONEY, 2, 1, "", "2/5", "1/5"},
  };
  for (const Encourage& c : encouragements) {
    SCOPED_TRACE(c.name);
    setBoss(1000, 400, 1);
    // setBoss leaves these counts as the case before set them, so they are put back here and then
    // copied to the server.
    world.play.m_worldBoss.mutable_info()->mutable_mydamage()->set_diamondencourage(2);
    world.play.m_worldBoss.mutable_info()->mutable_mydamage()->set_moneyencourage(1);
    state.state.CopyFrom(world.play.m_worldBoss);
    state.encourageError = c.error;
    WorldBossMainLayer* main = openFightPanel();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    HintBox::destroySelf();
    const int sent = state.encouragements;
    tapControl(main->layout(), c.gold ? "moneyBuff" : "diamondBuff");
    ASSERT_TRUE(pumpUntil([&] { return state.encouragements == sent + 1; }));
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    // The refused case gives no text to expect, so its hint is not checked; its unchanged counts
    // are.
    if (!c.hintText.empty()) {
      EXPECT_EQ(hint(), c.hintText);
    }
    EXPECT_EQ(world.play.m_worldBoss.info().mydamage().diamondencourage(), c.diamond);
    EXPECT_EQ(world.play.m_worldBoss.info().mydamage().moneyencourage(), c.money);
    EXPECT_EQ(labelText(main->layout(), "diamondBuffCountText"), c.diamondText);
    EXPECT_EQ(labelText(main->layout(), "moneyBuffCountText"), c.moneyText);
  }

  // The last three values are the cached lasttime, whether the fight button stands in place of the
  // cool-down button, and the fights started by the purchase.
  struct CoolDown {
    const char* name;
    DataContract::ErrorCodes error;
    bool automatic;
    // effects
    uint64_t lastTime;
    bool fightShown;
    int kills;
  } coolDowns[] = {
      {"bought", DataContract::ERR_OK, false, 0, true, 0},
      // The automatic fight's own refresh brings the server's state again.
      {"bought while fighting automatically", DataContract::ERR_OK, true, kStart + 600, true, 1},
      {"refused", DataContract::ERR_NOT_ENOUGH_DIAMOND, true, kStart + 600, false, 0},
  };
  for (const CoolDown& c : coolDowns) {
    SCOPED_TRACE(c.name);
    setBoss(1000, 400, 1);
    world.play.m_worldBoss.mutable_info()->mutable_mydamage()->set_lasttime(static_cast<uint64_t>(kStart + 600));
    state.state.CopyFrom(world.play.m_worldBoss);
    state.coolDownError = c.error;
    // A new panel per case is needed: the clock is the same in all of them, and a second purchase
    // on one panel would be refused for the 60 seconds of configuration 3221.
    WorldBossMainLayer* main = openFightPanel();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    if (c.automatic) main->OnAutoFight(nullptr);
    // Draws the cool-down's buttons by hand, since tapControl insists that "relive" is visible.
    // With automatic fighting on, the cool-down keeps this from starting a fight already.
    main->RefreshBossActivityRemainTime();
    const int kills = state.kills, bought = state.coolDownPurchases;
    HintBox::destroySelf();
    tapControl(main->layout(), "relive");
    ASSERT_TRUE(pumpUntil([&] { return state.coolDownPurchases == bought + 1; }));
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    EXPECT_EQ(world.play.m_worldBoss.info().mydamage().lasttime(), c.lastTime);
    EXPECT_EQ(main->layout()->findControl("fight")->isVisible(), c.fightShown);
    // The two buttons take turns: exactly one of them shows at a time.
    EXPECT_EQ(main->layout()->findControl("relive")->isVisible(), !c.fightShown);
    EXPECT_EQ(state.kills - kills, c.kills);
    if (c.error == DataContract::ERR_OK) {
      EXPECT_EQ(hint(), "text22017");
      EXPECT_EQ(labelText(main->layout(), "rebornTimeText"), "0:0");
    }
  }
}

// The battle background: the default dungeon 12's pictures, each replaced by
// the boss stage's own StageTable picture where it has one (picture 1 is
// never used); the stage's dungeon's pictures play no part.
TEST_F(WorldBossTest, TheBackgroundTakesTheBossStagesOwnPictures) {
  // Writes the pictures into consecutive columns from `first` on, in a copy of the row: picture k
  // stands in column 138 + k for a dungeon and 66 + k for a stage.
  auto withPictures = [](campaigntest::Row row, int first, std::vector<std::string> pictures) {
    for (size_t k = 0; k < pictures.size(); ++k) row[first + static_cast<int>(k)] = pictures[k];
    return row;
  };
  // Dungeon 12 supplies the defaults. Dungeon 40 contains the boss's stage and has different
  // pictures, so a background taken from the stage's own dungeon would show up as a wrong file
  // name.
  world.tables.dungeons = LoadRows<tables::DungeonTable>({
      withPictures(campaigntest::dungeonRow(12, 1, {1201}, 0, 0), 138,
                   {"worldboss/bg03.png", "worldboss/bg04.png", "worldboss/bg05.png", "worldboss/title_bg.png"}),
      withPictures(campaigntest::dungeonRow(40, 1, {900002}, 0, 0), 138,
                   {"worldboss/enter_1.png", "worldboss/enter_2.png", "worldboss/auto_1.png", "worldboss/auto_2.png"}),
  });
  world.tables.stages = LoadRows<tables::StageTable>({
      withPictures(campaigntest::stageRow(900002, "Root", 0, 1, 0, {true}), 66,
                   {"worldboss/fight_1.png", "worldboss/fight_2.png", "", ""}),
  });
  WorldBossMainLayer* main = openFightPanel();  // boss level index 1: stage 900002
  ASSERT_NE(main, nullptr);
  WorldBossLayer* screen = shown;
  // Looks two levels below "bg", because the sprites sit in a background node inside it. Gives an
  // empty string when no sprite has the tag or the sprite has no texture.
  auto pictureAt = [&](int tag) -> std::string {
    for (engine::Node* child : screen->bg()->getChildren())
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child->getChildByTag(tag)))
        return sprite->getTexture() ? sprite->getTexture()->getFile() : "";
    return "";
  };
  auto endsWith = [](const std::string& s, const std::string& end) {
    // The length is compared first: the sizes are unsigned, and a shorter `s` would otherwise give
    // a huge start position. Comparing the end alone leaves out whatever folder stands before the
    // name.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  EXPECT_TRUE(endsWith(pictureAt(1004), "worldboss/fight_1.png")) << pictureAt(1004);   // picture 0: the stage's
  EXPECT_TRUE(endsWith(pictureAt(1000), "worldboss/bg05.png")) << pictureAt(1000);      // picture 2: dungeon 12's
  EXPECT_TRUE(endsWith(pictureAt(1002), "worldboss/title_bg.png")) << pictureAt(1002);  // picture 3: dungeon 12's
}

// Three entries lack the cap and count as no award rule; four make one. The fought flag tells the
// two apart, because the summary dialog clears it when it shows.
TEST_F(WorldBossTest, TheFinishSummaryNeedsAnAwardRuleAndClearsTheFightFlag) {
  for (const char* rule : {"1000;0;5", "1000;0;5;40"}) {
    SCOPED_TRACE(rule);
    world.tables.worldBosses = LoadRows<tables::WorldBossTable>(
        {{{0, std::to_string(kBossId)}, {3, "12:30"}, {6, "60"}, {10, "30:900001"}, {13, rule}}});
    // One second past the end, so the finish layer opens although the boss still has hit points.
    world.state.serverTime = kEnd + 1;
    global.m_bWorldBossFought = true;
    WorldBossLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->shownSubLayer(), worldboss::kFinish);
    // The summary does not come in the frame that opens the screen, so a few more are run before
    // the flag is read.
    driver.frames(10);
    const bool shown = std::string(rule) == "1000;0;5;40";
    EXPECT_EQ(global.m_bWorldBossFought, !shown);
  }
}

// The entry's reply: accepted, the hero is marked as in the boss fight;
// refused, the hint shows and the mark stays off. The screen's back button
// clears the mark and leads to the hub.
TEST_F(WorldBossTest, EachEntryReplyBooksItsWholeEffect) {
  navtest::StandInScreens stands;
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    uint32_t mark;
    bool hinted;
  } cases[] = {
      {"entered", DataContract::ERR_OK, 1, false},
      {"refused", DataContract::ERR_UNKNOWN, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to 0 before each case, so a mark of 1 can come only from this case's reply.
    world.play.m_userInfo.mutable_heroinfo()->set_worldboss(0);
    state.enterError = c.error;
    HintBox::destroySelf();
    const int entered = state.entries;
    WorldBossMainLayer* main = openFightPanel();
    ASSERT_NE(main, nullptr);
    // Opening the fight panel sends the entry by itself; no tap is needed.
    ASSERT_TRUE(pumpUntil([&] { return state.entries == entered + 1; }));
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    EXPECT_EQ(world.play.m_userInfo.heroinfo().worldboss(), c.mark);
    EXPECT_EQ(!hint().empty(), c.hinted);
    // Searches the menu bar depth first for the menu item with the back tag. It is a std::function
    // held by name, and not a plain lambda, because it has to call itself.
    std::function<engine::Node*(engine::Node*)> back = [&](engine::Node* n) -> engine::Node* {
      if (dynamic_cast<engine::MenuItem*>(n) && n->getTag() == kMenuPaneBack) return n;
      for (engine::Node* child : n->getChildren())
        if (engine::Node* found = back(child)) return found;
      return nullptr;
    };
    engine::Node* backButton = back(shown->menuBar());
    ASSERT_NE(backButton, nullptr);
    driver.tapMiddleOf(backButton);
    // Holds for both cases: leaving clears a mark that was set and keeps one that was never set at
    // 0.
    EXPECT_EQ(world.play.m_userInfo.heroinfo().worldboss(), 0u);
    EXPECT_TRUE(stands.wasOpened(ScreenId::Hub));
  }
}

// The fight's reply, single and automatic, reply in, effects out: what it
// marks (the boss fought), what it opens or asks next (the loading screen
// and the boss stage, the action-point purchase, the state refresh), the
// blocker and the hint, the time-out armed; then the pushed record: a
// single fight's counts as the battle to play, an automatic fight's adds
// one fight and shows its award without a battle.
TEST_F(WorldBossTest, EachFightReplyBooksItsWholeEffect) {
  // The reply decides everything listed here; the record that follows an accepted fight is checked
  // further down with expectations that depend on `automatic`.
  struct Case {
    const char* name;
    bool automatic;
    DataContract::ErrorCodes error;
    // effects of the reply
    bool fought, loading, hinted;
    int pricesAsked, refreshes;
  } cases[] = {
      {"a single fight", false, DataContract::ERR_OK, true, true, false, 0, 0},
      {"a single fight short of action points", false, DataContract::ERR_NOT_ENOUGH_ACTION_POINTS, false, false, false,
       1, 0},
      {"a single fight refused", false, DataContract::ERR_UNKNOWN, false, false, true, 0, 0},
      {"an automatic fight", true, DataContract::ERR_OK, true, false, false, 0, 1},
      {"an automatic fight short of action points", true, DataContract::ERR_NOT_ENOUGH_ACTION_POINTS, false, false,
       true, 0, 0},
      {"an automatic fight refused", true, DataContract::ERR_UNKNOWN, false, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setBoss(1000, 400, 1);
    state.killError = c.error;
    WorldBossMainLayer* main = openFightPanel();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    // openFightPanel has just set this flag to reach the panel; it is cleared so that the check
    // below sees whether the reply sets it.
    global.m_bWorldBossFought = false;
    // No dungeon or stage has the id -1, so an unchanged -1 afterwards means that the reply
    // selected nothing.
    global.m_nCurDungeonId = -1;
    global.m_nCurStageId = -1;
    HintBox::destroySelf();
    const int kills = state.kills, prices = state.actionPointPrices, refreshes = state.refreshes;
    // Kept now because the loading screen takes over as the running scene, while the blocker to be
    // checked belongs to this one.
    engine::Scene* panelScene = driver.runningScene();
    global.m_bFightSettled = false;  // as the fight call's send does
    if (c.automatic) {
      tapControl(main->layout(), "autoFight");
      main->RefreshBossActivityRemainTime();  // the 1-s refresh starts the fight
    } else {
      tapControl(main->layout(), "fight");
    }
    ASSERT_TRUE(pumpUntil([&] { return state.kills == kills + 1; }));
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }))
        << global.m_pServerProxy->GetWaitingCallbackCount();
    // The panel and its scene go once the loading screen has replaced them.
    const bool fighting = main->fightInProgress();
    // Read before the next frame, while the panel's scene still exists.
    const bool blocked = panelScene->getTemporaryBlockingLayer() != nullptr;
    driver.frame();
    EXPECT_EQ(state.lastKill.id(), kBossId);
    EXPECT_EQ(state.lastKill.money(), 1);
    EXPECT_EQ(state.lastKill.t(), 0);
    ASSERT_EQ(state.lastKill.info().info_size(), 1);
    // The request carries one unit, the player's hero at position 0.
    EXPECT_EQ(state.lastKill.info().info(0).type(), DataContract::UT_PLAYER);
    EXPECT_EQ(state.lastKill.info().info(0).position(), 0u);
    EXPECT_EQ(global.m_bWorldBossFought, c.fought);
    EXPECT_EQ(navigator().is(ScreenId::FightLoading, driver.runningScene()), c.loading);
    EXPECT_EQ(global.m_nCurDungeonId, c.loading ? 1 : -1);
    // Boss level index 1 selects 900002. An automatic fight plays no battle and leaves both ids at
    // -1.
    EXPECT_EQ(global.m_nCurStageId, c.loading ? 900002 : -1);
    EXPECT_EQ(state.actionPointPrices - prices, c.pricesAsked);
    EXPECT_EQ(state.refreshes - refreshes, c.refreshes);
    EXPECT_EQ(!hint().empty(), c.hinted);
    if (c.error != DataContract::ERR_OK) {
      EXPECT_FALSE(blocked);
      // The flag was cleared by hand above, so finding it still false after all replies shows that
      // nothing is counting down to settle a fight that never began.
      EXPECT_FALSE(global.m_bFightSettled) << "no time-out armed";
      continue;
    }
    EXPECT_EQ(fighting, c.automatic);
    // The time-out (configuration 4034, none here) settles a fight no
    // record reached.
    ASSERT_TRUE(pumpUntil([&] { return global.m_bFightSettled; })) << "the time-out was not armed";
    // A record that comes in time settles the fight and lifts the blocker.
    global.m_bFightSettled = false;
    // Put up by hand, so that its absence at the end shows that the record took it away.
    BlockingLayerHelper::addTemporaryBlockingLayer();
    HintBox::destroySelf();
    DataContract::BattleMsg record;
    record.set_error(DataContract::ERR_OK);
    record.set_totaldamage(6000);
    // Both baselines are read right before the push, after the replies have settled, so the
    // differences belong to the record alone.
    const int seq = world.play.m_nBattleSeq;
    const uint32_t count = world.play.m_worldBoss.info().mydamage().count();
    peers.front()->FightResult(record);
    ASSERT_TRUE(pumpUntil([&] { return global.m_bFightSettled; }));
    EXPECT_EQ(world.play.m_currentBattle.totaldamage(), 6000u);
    // Only a single fight has a battle to play and moves the sequence on; an automatic one raises
    // the player's fight count in its place.
    EXPECT_EQ(world.play.m_nBattleSeq - seq, c.automatic ? 0 : 1);
    EXPECT_EQ(world.play.m_worldBoss.info().mydamage().count() - count, c.automatic ? 1u : 0u);
    EXPECT_EQ(hint(), c.automatic ? "text22028 6000 30" : "");
    EXPECT_EQ(driver.runningScene()->getTemporaryBlockingLayer(), nullptr);
    // Leaves no pending fight behind for the next case, which opens the panel anew.
    global.m_bFightSettled = true;
  }
}

}  // namespace
