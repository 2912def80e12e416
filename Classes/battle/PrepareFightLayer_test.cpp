// The battle preparation against the loopback server on real 127.0.0.1
// sockets: a stage fight from its entry through the accepted request, the
// pushed record and the loading screen's hand-over; which entry opens the
// preparation screen; the record and the battle time-out settling a request
// exactly once, in every order; the refused requests by error code; the
// time-out's confirmation by screen; and the lineup's drops, each saving
// the formation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "AreaLinks.h"
#include "AreaLinksTestSupport.h"
#include "Dialog.h"
#include "FightResultLayer.h"
#include "FightLoadingLayer.h"
#include "HintBox.h"
#include "NetTick.h"
#include "NoTouchLayer.h"
#include "PlayTestSupport.h"
#include "PrepareFightLayer.h"
#include "PrepareFightUnit.h"
#include "PvPResultLayer.h"
#include "FixtureWorld.h"

using DataContract::BattleMsg;
using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

namespace {

// A stage row: id, name, friends offered.
Row stageRow(int id, const char* name, int friends) {
  return {{0, std::to_string(id)}, {1, name}, {10, std::to_string(friends)}};
}

class PrepareFightTest : public ::testing::Test {
protected:
  PrepareFightTest() {
    w.setConfig({{5020, "15"}, {4034, "30"}});
    w.global.configuration = [this](int id) { return w.tables.configText(id); };
    w.tables.stages = LoadRows<tables::StageTable>({stageRow(101, "01.Forest Path", 0), stageRow(103, "03.Den", 1)});
    // Figure rows for the avatars the tests' heroes (0, 1) and pets (0, 10 to 12) show.
    w.figureRows({0, 1, 10, 11, 12});
    w.global.m_nCurDungeonId = 1;
    w.global.m_nCurStageId = 101;
    w.play.initUseInfo(w.server.GetFixture().user);
    w.global.m_pNetDialog = NoTouchLayer_Dialog::create();
    w.global.m_pNetDialog->retain();
    PrepareFightLayer::m_AllowRemindTimes = 1;
    PrepareFightLayer::m_bEnterFight = false;
  }
  ~PrepareFightTest() override { w.global.m_pServerProxy.reset(); }

  engine::Scene* running() const { return engine::Director::sharedDirector()->getRunningScene(); }
  template <class T>
  T* shown() const {
    return running() ? dynamic_cast<T*>(running()->getChildByTag(1)) : nullptr;
  }
  void show(engine::Scene* scene) {
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
  }
  bool blocked() const { return running() && running()->getTemporaryBlockingLayer() != nullptr; }
  bool called(const std::string& call) const {
    for (const std::string& c : screenCalls())
      if (c == call) return true;
    return false;
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }
  // Steps frames (whose pump runs the network too) with the server served.
  bool pumpUntil(const std::function<bool()>& done) {
    return servertest::PumpWithServer(w.network, w.server, [&] {
      w.driver.frame();
      return done();
    });
  }

  PlayServer w;
};

BattleMsg record(DataContract::ErrorCodes error) {
  BattleMsg battle;
  battle.set_error(error);
  return battle;
}

}  // namespace

// The main road of a campaign stage: no preparation screen, the request
// with an empty unit list, the loading screen, the record, the hand-over.
TEST_F(PrepareFightTest, AStageFightGoesFromTheRequestToTheBattle) {
  w.global.m_bFightSettled = false;  // the send hook's part
  PrepareFightLayer::prepareBeforeFight(DataContract::BT_NORMAL, 0, -1);
  EXPECT_TRUE(blocked());
  ASSERT_TRUE(pumpUntil([&] { return shown<FightLoadingLayer>() != nullptr; }));
  EXPECT_EQ(w.global.m_nScreenId, FightLoadingLayer::kScreenId);
  EXPECT_TRUE(PrepareFightLayer::m_bEnterFight);
  ASSERT_TRUE(pumpUntil([&] { return w.play.m_nBattleSeq == 1; }));
  EXPECT_TRUE(w.global.m_bFightSettled);
  EXPECT_FALSE(blocked());
  // The server fought with its saved formation: hero, two pets, the monster.
  EXPECT_EQ(w.play.m_currentBattle.info_size(), 4);
  EXPECT_EQ(w.play.m_currentBattle.result(), DataContract::BR_STAGE_WIN);
  // Without tables nothing is to be loaded: the battle takes over at once.
  screenCalls().clear();
  w.driver.frames(3);
  EXPECT_TRUE(called("FightLayer::scene"));
  EXPECT_NE(shown<FightLayer>(), nullptr);
}

// The preparation screen opens only for a stage that offers friends, with
// the hero at configuration 5020; otherwise the fight is requested at once.
TEST_F(PrepareFightTest, OnlyAStageWithFriendsOpensThePreparationScreen) {
  struct Case {
    const char* name;
    int stage;
    uint32_t level;
    bool screen;
  };
  const Case cases[] = {
      {"friends offered, level reached", 103, 15, true},
      {"friends offered, level below", 103, 14, false},
      {"no friends offered", 101, 30, false},
      {"a stage without its row", 999, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(engine::Scene::create());
    screenCalls().clear();
    w.global.m_nCurStageId = c.stage;
    w.play.m_userInfo.mutable_heroinfo()->set_level(c.level);
    PrepareFightLayer::prepareBeforeFight(DataContract::BT_NORMAL, 2, -1);
    w.driver.frame();
    auto* layer = shown<PrepareFightLayer>();
    EXPECT_EQ(layer != nullptr, c.screen);
    EXPECT_EQ(blocked(), !c.screen) << "a request is out";
    if (layer) {
      EXPECT_EQ(layer->getFightParam(), 2);
      EXPECT_EQ(w.global.m_nScreenId, PrepareFightLayer::kScreenId);
    }
    EXPECT_EQ(FightResultLayer::PLAYER_LEVEL_BEFORE_FIGHT, static_cast<int>(c.level));
    BlockingLayerHelper().removeTemporaryBlockingLayer();
  }
}

TEST(PrepareFightTitle, AStageNumberIsTakenOffOnlyWhenWrittenInFull) {
  const std::pair<const char*, const char*> cases[] = {
      {"01.Forest", "Forest"}, {"1.Forest", "1.Forest"}, {"01Forest", "01Forest"}, {"01.", "01."}, {"", ""}};
  for (const auto& [name, shown] : cases) EXPECT_EQ(PrepareFightLayer::stageTitleName(name), shown) << name;
}

// Whichever of the record and the time-out comes first settles the request;
// the other, and any later record, does nothing.
TEST_F(PrepareFightTest, TheRecordAndTheTimeOutSettleARequestOnce) {
  struct Case {
    const char* name;
    std::string steps;  // p: a record, e: a record with an error, t: the time-out
    int counted;        // records taken
    bool notice;        // the time-out's message shows
    bool loadFailed;
  };
  const Case cases[] = {
      {"record, then time-out", "pt", 1, false, false}, {"time-out, then record", "tp", 0, true, false},
      {"two records", "pp", 1, false, false},           {"two time-outs", "tt", 0, true, false},
      {"an error record", "et", 0, false, true},        {"error after the time-out", "te", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene* loading = FightLoadingLayer::scene();
    show(loading);
    w.global.m_pNetDialog->removeFromParentAndCleanup(false);
    w.play.m_nBattleSeq = 0;
    w.play.m_currentBattle.Clear();
    w.global.m_bFightSettled = false;
    BlockingLayerHelper::addTemporaryBlockingLayer();
    const engine::NodeHandle<engine::Scene> handle(loading);
    for (char step : c.steps) {
      if (step == 't')
        w.global.m_pNetTick->fightRequestTick(0);
      else
        PrepareFightLayer::onBattlePushed(PrepareFightLayer::kFightRequest, handle,
                                          record(step == 'p' ? DataContract::ERR_OK : DataContract::ERR_UNKNOWN));
    }
    EXPECT_TRUE(w.global.m_bFightSettled);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(w.play.m_nBattleSeq, c.counted);
    EXPECT_EQ(w.play.m_currentBattle.has_error(), c.counted > 0);
    EXPECT_EQ(w.global.m_pNetDialog->getParent() != nullptr, c.notice);
    EXPECT_EQ(shown<FightLoadingLayer>()->loadFailed, c.loadFailed);
  }
}

// A record with an error after its loading scene was replaced (by the 30 s
// guard, say) touches nothing of it.
TEST_F(PrepareFightTest, ARecordAfterItsLoadingSceneLeftTouchesNothing) {
  engine::Scene* loading = FightLoadingLayer::scene();
  show(loading);
  auto* layer = shown<FightLoadingLayer>();
  layer->retain();
  const engine::NodeHandle<engine::Scene> handle(loading);
  show(engine::Scene::create());
  w.global.m_bFightSettled = false;
  PrepareFightLayer::onBattlePushed(PrepareFightLayer::kFightRequest, handle, record(DataContract::ERR_UNKNOWN));
  EXPECT_FALSE(layer->loadFailed);
  EXPECT_TRUE(w.global.m_bFightSettled);
  layer->release();
}

// A refused request lifts the blocker and says why, by the request and the
// code; the screen stays.
TEST_F(PrepareFightTest, ARefusedRequestSaysWhyByItsCode) {
  using K = PrepareFightLayer;
  struct Case {
    const char* name;
    K::RequestKind kind;
    DataContract::ErrorCodes code;
    std::function<engine::Scene*()> screen;
    std::string call;  // "" none
    std::string hint;
  };
  auto plain = [] { return engine::Scene::create(); };
  // The tower screen is the campaign's: here a scene whose refresh through
  // the area links writes the tower's line.
  engine::Scene* towerScene = nullptr;
  auto tower = [&towerScene] { return towerScene = engine::Scene::create(); };
  const auto refreshTower = areaLinks().refreshTower;
  areaLinks().refreshTower = [&towerScene](engine::Node* running) {
    if (running && running == towerScene) recordScreenCall("QibaoTowerLayer::refresh");
  };
  auto arena = [] { return PrepareFightLayer::scene(DataContract::BT_PVP, -1); };
  w.dictionary[6007] = "No character";
  const Case cases[] = {
      {"action points", K::kFightRequest, DataContract::ERR_NOT_ENOUGH_ACTION_POINTS, plain,
       "LackResLayer::show 3 true", ""},
      {"pet bag full", K::kFightRequest, DataContract::ERR_PET_MAX_COUNT_EXCEED, plain,
       "LackResDialog::Show 100000 true", ""},
      {"action points, activity", K::kJoinActivity, DataContract::ERR_NOT_ENOUGH_ACTION_POINTS, plain,
       "LackResLayer::show 3 true", ""},
      {"pet bag full, tower: only the hint", K::kTowerChallenge, DataContract::ERR_PET_MAX_COUNT_EXCEED, plain, "",
       "60"},
      {"tower data stale", K::kTowerChallenge, DataContract::ERR_NEED_UPDATE_TOWER_DATA, tower,
       "QibaoTowerLayer::refresh", ""},
      {"tower data stale, tower not shown", K::kTowerChallenge, DataContract::ERR_NEED_UPDATE_TOWER_DATA, plain, "",
       ""},
      {"any other code", K::kFightRequest, DataContract::ERR_CHAR_NOT_EXIST, plain, "", "No character"},
      {"challenges used up", K::kArenaChallenge, DataContract::ERR_ITEM_NOT_ENOUGH, plain, "LackResLayer::show 6 true",
       ""},
      {"ranks moved, revenge: the hint", K::kRevenge, DataContract::ERR_RANKING_WRONG, plain, "", "86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene* screen = c.screen();
    show(screen);
    screenCalls().clear();
    BlockingLayerHelper::addTemporaryBlockingLayer();
    if (HintBox::current()) HintBox::current()->removeFromParentAndCleanup(true);
    K::onRequestReply(c.kind, c.code);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(running(), screen);
    EXPECT_EQ(c.call.empty() ? screenCalls().empty() : called(c.call), true) << testing::PrintToString(screenCalls());
    EXPECT_EQ(hint(), c.hint);
  }
  areaLinks().refreshTower = refreshTower;
  // Ranks that moved before a challenge ask whether to go back to the arena.
  engine::Scene* screen = arena();
  show(screen);
  K::onRequestReply(K::kArenaChallenge, DataContract::ERR_RANKING_WRONG);
  Dialog* dialog = nullptr;
  for (engine::Node* child : running()->getChildren())
    if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  screenCalls().clear();
  dialog->onBtnConfirm(nullptr);
  EXPECT_TRUE(called("FightRankScene::create 0"));
}

// The confirmation of the time-out's message, by what is on screen.
TEST_F(PrepareFightTest, TheTimeOutsConfirmationDependsOnTheScreen) {
  struct Case {
    const char* name;
    std::function<engine::Scene*()> screen;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"preparation",
       [] { return PrepareFightLayer::scene(DataContract::BT_PVP, 2); },
       {"PrepareFightLayer::scene 0 -1"}},
      {"battle", [] { return FightLayer::scene(); }, {"LoadingLayer::scene"}},
      {"battle loading", [] { return FightLoadingLayer::scene(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.screen());
    w.global.m_bFightSettled = false;
    w.global.m_pNetTick->fightRequestTick(0);
    ASSERT_NE(w.global.m_pNetDialog->getParent(), nullptr);
    screenCalls().clear();
    w.global.m_pNetDialog->okMenuItemCallback(nullptr);
    EXPECT_EQ(w.global.m_pNetDialog->getParent(), nullptr);
    EXPECT_EQ(screenCalls(), c.calls);
  }
}

// Every drop on a slot saves the formation; a drop off the slots returns
// the figure and saves nothing; a tap saves again and opens the details.
TEST_F(PrepareFightTest, EachDropOnTheLineupSavesTheFormation) {
  w.play.initUseInfo();
  w.global.m_allPets.add_currentpets(FixtureWorld::kFirstPetId);
  w.global.m_allPets.add_currentpets(FixtureWorld::kFirstPetId + 1);
  w.formation(0, {0, 2, 4, -1, -1, -1, -1}, {FixtureWorld::kFirstPetId, FixtureWorld::kFirstPetId + 1, 0, 0});
  show(PrepareFightLayer::scene(DataContract::BT_NORMAL, -1));
  auto* layer = shown<PrepareFightLayer>();
  ASSERT_NE(layer, nullptr);
  auto idAt = [&](int slot) -> uint64_t {
    Character* f = layer->getFighter(slot);
    return f ? f->m_creatureInfo.id() : 0;
  };
  ASSERT_EQ(idAt(0), FixtureWorld::kHeroId);
  ASSERT_EQ(idAt(1), FixtureWorld::kFirstPetId);
  ASSERT_EQ(idAt(2), FixtureWorld::kFirstPetId + 1);
  auto centre = [&](int slot) {
    PrepareFightUnit* unit = layer->getUnit(slot);
    const engine::Size s = unit->getContentSize();
    return unit->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
  };
  auto drag = [&](int from, engine::Point to) {
    const int id = w.driver.touchBegin(centre(from));
    w.driver.touchMove(id, to);
    w.driver.touchEnd(id);
  };
  struct Step {
    const char* name;
    int from;
    int to;                       // -1: off every slot
    std::vector<uint64_t> after;  // ids on slots 0 to 3
    size_t saves;
  };
  const uint64_t hero = FixtureWorld::kHeroId, a = FixtureWorld::kFirstPetId, b = FixtureWorld::kFirstPetId + 1;
  const Step steps[] = {
      {"onto an empty slot: moved", 1, 3, {hero, 0, b, a}, 1},
      {"onto the hero: swapped", 3, 0, {a, 0, b, hero}, 2},
      {"off the slots: back home", 2, -1, {a, 0, b, hero}, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    drag(s.from, s.to == -1 ? engine::Point(-500, -500) : centre(s.to));
    EXPECT_EQ((std::vector<uint64_t>{idAt(0), idAt(1), idAt(2), idAt(3)}), s.after);
    EXPECT_TRUE(pumpUntil([&] { return w.script.saved.size() == s.saves; }));
  }
  // The pet moved to slot 0 fights at position 0.
  const DataContract::FormationInfo& saved = w.script.saved.back();
  EXPECT_EQ(saved.info(0).items(1), 0);
  // A tap saves once more and opens the pet's details.
  screenCalls().clear();
  const int id = w.driver.touchBegin(centre(2));
  w.driver.touchEnd(id);
  EXPECT_TRUE(pumpUntil([&] { return w.script.saved.size() == 3; }));
  EXPECT_TRUE(called("PetLineupLayer::createWithPetTypeId " +
                     std::to_string(layer->getFighter(2)->m_creatureInfo.typeid_()) + " 0 2"));
  // The fight button sends the lineup in slot order.
  const DataContract::FightUnitInfoMsg units = layer->buildUnitList();
  ASSERT_EQ(units.info_size(), 3);
  EXPECT_EQ(units.info(0).id(), a);
  EXPECT_EQ(units.info(0).type(), DataContract::UT_PET);
  EXPECT_EQ(units.info(2).position(), 6u);
  EXPECT_EQ(units.info(2).type(), DataContract::UT_PLAYER);
}

// A friend fighter dropped off the slots leaves the lineup, found by its
// full 64-bit id.
TEST_F(PrepareFightTest, AFriendDroppedOffTheSlotsLeavesTheLineup) {
  show(PrepareFightLayer::scene(DataContract::BT_NORMAL, -1));
  auto* layer = shown<PrepareFightLayer>();
  ASSERT_NE(layer, nullptr);
  DataContract::CreatureBaseInfo stuntman;
  stuntman.set_id(0x100000000ull + 7);  // above 32 bits
  stuntman.set_typeid_(50001);
  stuntman.set_level(20);
  layer->initPet(stuntman, 8, 0, 3);
  ASSERT_NE(layer->getFighter(4), nullptr);
  EXPECT_EQ(layer->getUnit(4)->m_friendMarker, 3);
  PrepareFightUnit* unit = layer->getUnit(4);
  const engine::Size s = unit->getContentSize();
  const int id = w.driver.touchBegin(unit->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2)));
  w.driver.touchMove(id, engine::Point(-500, -500));
  w.driver.touchEnd(id);
  EXPECT_EQ(layer->getFighter(4), nullptr);
  EXPECT_EQ(layer->getUnit(4)->m_friendMarker, -1);
  EXPECT_TRUE(w.script.saved.empty());
}

// Without a friend fighter the first press asks once; the next press until
// the logout fights at once.
TEST_F(PrepareFightTest, TheMissingFriendReminderShowsOnce) {
  w.global.m_nCurStageId = 103;
  show(PrepareFightLayer::scene(DataContract::BT_NORMAL, -1));
  auto* layer = shown<PrepareFightLayer>();
  ASSERT_NE(layer, nullptr);
  auto dialogs = [&] {
    int n = 0;
    for (engine::Node* child : layer->getChildren()) n += dynamic_cast<Dialog*>(child) != nullptr;
    return n;
  };
  layer->onMenu(nullptr);
  EXPECT_EQ(dialogs(), 1);
  EXPECT_FALSE(blocked());
  EXPECT_EQ(PrepareFightLayer::m_AllowRemindTimes, 0);
  layer->onMenu(nullptr);
  EXPECT_EQ(dialogs(), 1);
  EXPECT_TRUE(blocked()) << "the request went out";
}

// Each guide this screen carries ends at its own moment and only then: the
// arena's at the challenge and the elite dungeon's once its fight is
// accepted, both marked finished; the friend fighter's at the fight button,
// left for the friend list to mark. Another running guide stays.
TEST_F(PrepareFightTest, EachGuideEndsAtItsOwnMomentAndIsMarkedFinished) {
  using K = PrepareFightLayer;
  auto challenge = [](K* layer) { layer->OnMenuFightChallenge(nullptr); };
  auto fight = [](K* layer) { layer->onMenu(nullptr); };
  auto accepted = [](K*) { K::onRequestReply(K::kFightRequest, DataContract::ERR_OK); };
  auto refused = [](K*) { K::onRequestReply(K::kFightRequest, DataContract::ERR_CHAR_NOT_EXIST); };
  const struct {
    const char* name;
    int running;
    std::function<void(K*)> act;
    bool ends;
    std::vector<int> finished;
  } cases[] = {
      {"challenge, arena guide", 1005, challenge, true, {1005}},
      {"challenge, elite guide", 1015, challenge, false, {}},
      {"stage fight accepted, elite guide", 1015, accepted, true, {1015}},
      {"stage fight accepted, arena guide", 1005, accepted, false, {}},
      {"stage fight refused, any guide", 1022, refused, true, {}},
      {"fight button, friend fighter guide", 1006, fight, true, {}},
      {"fight button, arena guide", 1005, fight, false, {}},
  };
  w.global.m_nCurStageId = 103;
  w.global.m_bFightSettled = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    K::m_AllowRemindTimes = 0;
    show(K::scene(DataContract::BT_NORMAL, -1));
    auto* layer = shown<K>();
    ASSERT_NE(layer, nullptr);
    linkstest::RunningGuide guide;
    guide.startGuide(c.running);
    c.act(layer);
    EXPECT_EQ(guide.ends(), c.ends ? 1 : 0);
    EXPECT_EQ(guide.finished, c.finished);
  }
}

// An arena challenge asks for the opponent's storehouse by the low half of
// his id first: unchanged stones fight at once; changed ones are confirmed,
// and the confirm asks the ranking again and reopens the screen on the
// fresh entry, or on the offered list when the opponent left it.
TEST_F(PrepareFightTest, AChallengeConfirmsChangedStonesBeforeItFights) {
  constexpr uint64_t kOpponent = 0x700000009ULL;
  uint32_t asked = 0;
  uint32_t robbable = 12;
  w.server.GamePeer(0)->Answer("GetPvPPointSH",
                               [&](const DataContract::__RPC_Game_GetPvPPointSH_ARG_uint32_placeholders__& a) {
                                 asked = a.placeholders();
                                 DataContract::PvPPointStorehouseMsg reply;
                                 reply.set_error(DataContract::ERR_OK);
                                 reply.mutable_pvppointsh()->set_robpoint(robbable);
                                 return reply;
                               });
  DataContract::FriendListMsg ranking;
  ranking.set_error(DataContract::ERR_OK);
  for (int i = 0; i < 12; ++i) {
    auto* hero = ranking.add_info()->mutable_heroinfo();
    hero->set_id(0x800000000ULL + static_cast<uint64_t>(i));
    hero->set_name("R" + std::to_string(i));
    hero->set_avatarid(1);
    hero->set_level(9);
    hero->set_position(0);
    hero->set_ranking(static_cast<uint32_t>(i));
  }
  w.server.GamePeer(0)->Answer("GetRanking", [&] { return ranking; });
  auto challenge = [&] {
    w.play.m_opponents.Clear();
    DataContract::UserInfo* entry = w.play.m_opponents.add_info();
    entry->mutable_heroinfo()->set_id(kOpponent);
    entry->mutable_heroinfo()->set_ranking(3);
    entry->mutable_heroinfo()->set_name("Rival");
    entry->mutable_pvpstorehouse()->set_robpoint(12);
    w.play.m_nSelectedOpponent = 0;
    show(PrepareFightLayer::scene(DataContract::BT_PVP, -1));
    shown<PrepareFightLayer>()->OnMenuFightChallenge(nullptr);
  };
  size_t from = 0;  // the requests before the current challenge
  auto sent = [&](const char* call) {
    const auto& requests = w.server.Requests();
    for (size_t i = from; i < requests.size(); ++i)
      if (requests[i].call == call) return true;
    return false;
  };
  auto dialog = [&]() -> Dialog* {
    for (engine::Node* child : running()->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) return d;
    return nullptr;
  };

  challenge();
  ASSERT_TRUE(pumpUntil([&] { return shown<FightLoadingLayer>() != nullptr; }));
  EXPECT_EQ(asked, 9u);
  EXPECT_TRUE(sent("Game 1051"));
  EXPECT_EQ(PvPResultLayer::m_ChallengedPlayer.heroinfo().name(), "Rival");

  struct Case {
    const char* what;
    bool listed;  // the opponent is still in the ranking
    int chosen;
    int opponents;
  };
  const Case cases[] = {{"still listed", true, 0, 1}, {"left the ranking", false, -1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ranking.mutable_info(4)->mutable_heroinfo()->set_id(c.listed ? kOpponent : 0x800000004ULL);
    ranking.mutable_info(4)->mutable_heroinfo()->set_ranking(5);
    robbable = 20;
    from = w.server.Requests().size();
    challenge();
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr; }));
    EXPECT_FALSE(sent("Game 1051"));
    PrepareFightLayer* before = shown<PrepareFightLayer>();
    dialog()->onBtnConfirm(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return shown<PrepareFightLayer>() && shown<PrepareFightLayer>() != before; }));
    EXPECT_EQ(w.play.m_nSelectedOpponent, c.chosen);
    ASSERT_EQ(w.play.m_opponents.info_size(), c.opponents);
    if (c.listed) {
      EXPECT_EQ(w.play.m_opponents.info(0).heroinfo().ranking(), 5u);  // the fresh entry
    }
    EXPECT_FALSE(sent("Game 1051"));
  }
}
