// The arena against the loopback server on real 127.0.0.1 sockets: the map
// tab's refresh chain (own rank, ranking, storehouse) with seven heads and
// an empty VS list, the heads' tap rules and a drag that is no tap, the
// storehouse's gather button and a gathering that adds the stones and
// counts them up, the tab kept across a revenge but not across a challenge,
// and the spirit-stone ranking capped at 50 rows.
#include "FightRankScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ArenaRules.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "GameCues.h"
#include "HintBox.h"
#include "LingshiRankLayer.h"
#include "Navigator.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "PrepareFightLayer.h"
#include "StringUtil.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

// Other players' ids beyond 32 bits, as the server's are.
constexpr uint64_t kOtherBase = 0x500000000ULL;

class ArenaTest : public ::testing::Test {
protected:
  ArenaTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    w.heroAttr(DataContract::Ranking, 1000);  // spirit stones
    w.setConfig({{4016, "600"}, {3102, "2"}, {6304, "0;0"}, {7010, "1"}});
    w.global.configuration = [this](int id) { return w.tables.configText(id); };
    w.dictionary[5045] = "that is you";
    w.dictionary[7108] = "%d every %d";
    w.dictionary[7109] = "%d / %d, %d safe";
    w.dictionary[7066] = "unranked";
    std::vector<Row> rows;
    for (int b = 0; b < 23; ++b)
      rows.push_back({{0, std::to_string(b)},
                      {3, std::to_string(100 + b * 10) + ";" + std::to_string(200 + b * 40)},
                      {5, std::to_string(10 + b)},
                      {6, b == 12 ? "100" : "0"},
                      {9, "50;60"},
                      {12, b == 3 ? "FightRank/no.1.png" : ""}});
    w.global.m_pPvPRankTable = LoadRows<tables::PvPRankTable>(rows);
    w.global.m_ptArenaScroll = engine::Point(0, 0);
    w.play.m_nPvPCount = 3;
    FightRankScene::m_eLayer = -1;
    FightRankScene::bFromRevengeLayer = false;
    ranking(7);
    store.set_error(DataContract::ERR_OK);
    store.mutable_pvppointsh()->set_unrobpoint(30);
    store.mutable_pvppointsh()->set_robpoint(20);
    DataContract::SelfRankingMsg self;
    GameService* game = w.server.GamePeer(0);
    game->Answer("GetSelfRanking", [this] {
      DataContract::SelfRankingMsg reply;
      reply.set_error(selfError);
      reply.mutable_rankdata()->set_id(w.play.m_userInfo.heroinfo().id());
      reply.mutable_rankdata()->set_ranking(myRank);
      reply.mutable_rankdata()->set_value(0);
      return reply;
    });
    game->Answer("GetRanking", [this] { return list; });
    game->Answer("GetPvPPointSH", [this] { return store; });
    game->Answer("GatherPvPPoint", [this] {
      DataContract::PvPPointStorehouseMsg reply = store;
      store.mutable_pvppointsh()->set_unrobpoint(0);
      store.mutable_pvppointsh()->set_robpoint(0);
      return reply;
    });
  }
  ~ArenaTest() override {
    FightRankScene::m_eLayer = -1;
    FightRankScene::bFromRevengeLayer = false;
    w.global.m_pServerProxy.reset();
  }

  // The ranking reply: `n` other players at ranks 0 to n - 1.
  void ranking(int n) {
    list.Clear();
    list.set_error(DataContract::ERR_OK);
    for (int i = 0; i < n; ++i) {
      DataContract::CreatureBaseInfo* hero = list.add_info()->mutable_heroinfo();
      hero->set_id(kOtherBase + static_cast<uint64_t>(i));
      hero->set_name("P" + std::to_string(i));
      hero->set_ranking(static_cast<uint32_t>(i));
      hero->set_level(20);
      hero->set_avatarid(1);
      hero->set_position(0);
    }
  }
  engine::Scene* running() const { return engine::Director::sharedDirector()->getRunningScene(); }
  // Opens the arena and waits for the three replies of the map's refresh.
  FightRankLayer* openMap() {
    FightRankScene* scene = FightRankScene::create(true);
    EXPECT_NE(scene, nullptr);
    w.driver.director()->replaceScene(scene);
    w.driver.frame();
    w.replies.clear();
    EXPECT_TRUE(pump([&] { return w.replies.size() >= 3; }));
    return scene ? dynamic_cast<FightRankLayer*>(scene->getTabLayer()) : nullptr;
  }
  bool pump(const std::function<bool()>& done) {
    return servertest::PumpWithServer(w.network, w.server, [&] {
      w.driver.frame();
      return done();
    });
  }
  bool called(const std::string& call) const {
    for (const std::string& c : screenCalls())
      if (c == call) return true;
    return false;
  }

  PlayServer w;
  int myRank = 40;
  DataContract::ErrorCodes selfError = DataContract::ERR_OK;
  DataContract::FriendListMsg list;
  DataContract::PvPPointStorehouseMsg store;
};

TEST_F(ArenaTest, TheRefreshChainDrawsSevenHeadsTheOwnMarkAndTheStorehouse) {
  FightRankLayer* map = openMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(w.replies, (std::vector<std::string>{"GetSelfRanking", "GetRanking", "GetPvPPointSH"}));
  EXPECT_EQ(w.play.m_userInfo.heroinfo().ranking(), 40u);
  EXPECT_EQ(map->getHeadCount(), 7);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(map->getMapNode()->getChildByTag(FightRankLayer::kHeadTagBase + i) != nullptr, i < 7) << i;
  // Place 3 stands at its own bracket's location.
  engine::Node* fourth = map->getMapNode()->getChildByTag(FightRankLayer::kHeadTagBase + 3);
  EXPECT_FLOAT_EQ(fourth->getPosition().x, 130);
  EXPECT_FLOAT_EQ(fourth->getPosition().y, 320);
  // Rank 40 is bracket 12: the own mark 70 above its location, the gather
  // button 55 above that (capacity 100, 50 stones in).
  EXPECT_FLOAT_EQ(map->getOwnHeadPos().x, 220);
  EXPECT_FLOAT_EQ(map->getOwnHeadPos().y, 680 + 70);
  EXPECT_NE(map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag), nullptr);
  auto* box = map->getStorehouseBox();
  ASSERT_NE(box, nullptr);
  auto* text = dynamic_cast<engine::LabelTTF*>(box->getChildren().front());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->getString(), "50 / 100, 30 safe");

  // The VS list holds only the entries beyond the ten heads: none here.
  map->onMenuPK(nullptr);
  w.driver.frame();
  EXPECT_EQ(w.play.m_nSelectedOpponent, -1);
  EXPECT_EQ(w.play.m_opponents.info_size(), 0);
  EXPECT_NE(dynamic_cast<PrepareFightLayer*>(running()->getChildByTag(1)), nullptr);
}

TEST_F(ArenaTest, AStorehouseWithoutCapacityOrStonesHasNoGatherButton) {
  myRank = 5;  // bracket 5: no capacity
  FightRankLayer* map = openMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag), nullptr);
  myRank = 40;
  store.mutable_pvppointsh()->set_unrobpoint(0);
  store.mutable_pvppointsh()->set_robpoint(0);
  map = openMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag), nullptr);
  // An error reply of the storehouse draws nothing and says nothing.
  store.set_error(DataContract::ERR_CHAR_NOT_EXIST);
  map = openMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getStorehouseBox(), nullptr);
  EXPECT_TRUE(w.hints.empty());
}

// The storehouse's unsigned counters at their extremes: the box never shows
// a negative count, and an overfull store is drawn full.
TEST_F(ArenaTest, TheStorehouseShowsUnsignedCountersHeldAtTheLargestInt) {
  struct Case {
    uint32_t unrob, rob;
    const char* text;
    bool button;
  } cases[] = {
      {4294967295u, 4294967295u, "2147483647 / 100, 2147483647 safe", true},
      {0, 4294967295u, "2147483647 / 100, 0 safe", true},
      {2147483648u, 0, "2147483647 / 100, 2147483647 safe", true},
      {150, 0, "150 / 100, 150 safe", true},
      {0, 0, "0 / 100, 0 safe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    store.mutable_pvppointsh()->set_unrobpoint(c.unrob);
    store.mutable_pvppointsh()->set_robpoint(c.rob);
    FightRankLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    auto* box = map->getStorehouseBox();
    ASSERT_NE(box, nullptr);
    auto* text = dynamic_cast<engine::LabelTTF*>(box->getChildren().front());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getString(), c.text);
    EXPECT_EQ(map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag) != nullptr, c.button);
  }
}

// The map's refresh chain, reply by reply: each reply's effect (the hero's
// rank, the heads, the storehouse boxes) and what it sends next; a refused
// reply shows its hint (the storehouse's says nothing), changes nothing and
// ends the chain.
TEST_F(ArenaTest, EachReplyOfTheRefreshChainBooksItsEffectAndSendsTheNext) {
  struct Case {
    const char* name;
    DataContract::ErrorCodes self, ranking, storehouse;
    int heads;
    bool ranked;  // the hero's rank taken from the reply
    bool boxes;
    std::vector<std::string> replies;
    bool hint;
  } cases[] = {
      {"all answered",
       DataContract::ERR_OK,
       DataContract::ERR_OK,
       DataContract::ERR_OK,
       7,
       true,
       true,
       {"GetSelfRanking", "GetRanking", "GetPvPPointSH"},
       false},
      {"own rank refused",
       DataContract::ERR_UNKNOWN,
       DataContract::ERR_OK,
       DataContract::ERR_OK,
       0,
       false,
       false,
       {"GetSelfRanking"},
       true},
      {"ranking refused",
       DataContract::ERR_OK,
       DataContract::ERR_UNKNOWN,
       DataContract::ERR_OK,
       0,
       true,
       false,
       {"GetSelfRanking", "GetRanking"},
       true},
      {"storehouse refused",
       DataContract::ERR_OK,
       DataContract::ERR_OK,
       DataContract::ERR_UNKNOWN,
       7,
       true,
       false,
       {"GetSelfRanking", "GetRanking", "GetPvPPointSH"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.play.m_userInfo.mutable_heroinfo()->set_ranking(3000);
    selfError = c.self;
    list.set_error(c.ranking);
    store.set_error(c.storehouse);
    w.hints.clear();
    FightRankScene* scene = FightRankScene::create(true);
    ASSERT_NE(scene, nullptr);
    w.replies.clear();
    w.driver.director()->replaceScene(scene);
    w.driver.frame();
    ASSERT_TRUE(w.settled());
    auto* map = dynamic_cast<FightRankLayer*>(scene->getTabLayer());
    ASSERT_NE(map, nullptr);
    std::vector<std::string> chain;
    for (const std::string& r : w.replies)
      if (r == "GetSelfRanking" || r == "GetRanking" || r == "GetPvPPointSH") chain.push_back(r);
    EXPECT_EQ(chain, c.replies);
    EXPECT_EQ(w.play.m_userInfo.heroinfo().ranking(), c.ranked ? 40u : 3000u);
    EXPECT_EQ(map->getHeadCount(), c.heads);
    EXPECT_EQ(map->getRanking().info_size(), c.heads);
    EXPECT_EQ(map->getStorehouseBox() != nullptr, c.boxes);
    EXPECT_EQ(map->getOutputBox() != nullptr, c.boxes);
    EXPECT_EQ(!w.hints.empty(), c.hint);
  }
}

// The gathering's reply: the stones gathered are added and the button
// turns off, and after the flight the storehouse is asked again; a refused
// gathering adds nothing, keeps the button and asks nothing more.
TEST_F(ArenaTest, EachGatheringReplyBooksItsWholeEffect) {
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    int gained;
    bool buttonEnabled;
    std::vector<std::string> next;
  } cases[] = {
      {"gathered", DataContract::ERR_OK, 120, false, {"GetPvPPointSH"}},
      {"refused", DataContract::ERR_UNKNOWN, 0, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.set_error(DataContract::ERR_OK);
    store.mutable_pvppointsh()->set_unrobpoint(70);
    store.mutable_pvppointsh()->set_robpoint(50);
    FightRankLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    engine::Node* menu = map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->getChildren().empty());
    auto* button = dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
    ASSERT_NE(button, nullptr);
    store.set_error(c.error);
    const int stones = getItemCount(7);
    w.hints.clear();
    w.replies.clear();
    map->GatherLingshi(button);
    ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
    EXPECT_EQ(w.replies.front(), "GatherPvPPoint");
    EXPECT_EQ(getItemCount(7) - stones, c.gained);
    EXPECT_EQ(button->isEnabled(), c.buttonEnabled);
    EXPECT_EQ(!w.hints.empty(), c.error != DataContract::ERR_OK);
    // The flight takes its distance / 300 seconds; then the storehouse.
    for (int n = 0; n < 300; ++n) w.driver.frame(0.05f);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(std::vector<std::string>(w.replies.begin() + 1, w.replies.end()), c.next);
  }
}

TEST_F(ArenaTest, AGatheringAddsTheStonesAndCountsThemUp) {
  store.mutable_pvppointsh()->set_unrobpoint(70);
  store.mutable_pvppointsh()->set_robpoint(50);
  FightRankLayer* map = openMap();
  ASSERT_NE(map, nullptr);
  w.replies.clear();
  map->GatherLingshi(map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag));
  ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
  EXPECT_EQ(getItemCount(7), 1120);
  // The flight, then the storehouse asked again, then the count-up ends.
  ASSERT_TRUE(pump([&] { return map->getGathered() <= 0.001f && w.replies.size() >= 2; }));
  EXPECT_EQ(w.replies.back(), "GetPvPPointSH");
  EXPECT_EQ(map->getMapNode()->getChildByTag(FightRankLayer::kGatherButtonTag), nullptr);  // emptied
}

TEST_F(ArenaTest, TappingAHeadFollowsTheChallengeRules) {
  struct Case {
    const char* what;
    int mine, left, place;
    const char* call;  // "" none
    bool prepared;
  };
  const Case cases[] = {
      {"ranked 15, none left, place 3", 15, 0, 3, "LackResLayer::show 6 true", false},
      {"ranked 25, none left: the preparation", 25, 0, 3, "PrepareFightLayer::scene 1 -1", true},
      {"ranked 15, challenges left", 15, 2, 1, "PrepareFightLayer::scene 1 -1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    myRank = c.mine;
    w.play.m_nPvPCount = c.left;
    FightRankLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    screenCalls().clear();
    map->tapHead(c.place);
    w.driver.frame();
    EXPECT_TRUE(called(c.call)) << testing::PrintToString(screenCalls());
    if (!c.prepared) continue;
    ASSERT_EQ(w.play.m_opponents.info_size(), 1);
    EXPECT_EQ(w.play.m_opponents.info(0).heroinfo().id(), kOtherBase + static_cast<uint64_t>(c.place));
    EXPECT_EQ(w.play.m_nSelectedOpponent, 0);
  }
  // The own head among the ten: a hint, nothing opens.
  myRank = 2;
  list.mutable_info(2)->mutable_heroinfo()->set_id(w.play.m_userInfo.heroinfo().id());
  FightRankLayer* map = openMap();
  ASSERT_NE(map, nullptr);
  screenCalls().clear();
  map->tapHead(2);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "that is you");
  EXPECT_TRUE(screenCalls().empty());
}

TEST_F(ArenaTest, ATouchThatMovesFifteenPointsIsADrag) {
  myRank = 25;
  FightRankLayer* map = openMap();
  ASSERT_NE(map, nullptr);
  engine::Node* head = map->getMapNode()->getChildByTag(FightRankLayer::kHeadTagBase + 1);
  const engine::Point at = map->getMapNode()->convertToWorldSpace(head->getPosition());
  screenCalls().clear();
  const int drag = w.driver.touchBegin(at);
  w.driver.touchMove(drag, at + engine::Point(0, 15));
  w.driver.touchEnd(drag);
  EXPECT_FALSE(called("PrepareFightLayer::scene 1 -1"));
  const engine::Point now = map->getMapNode()->convertToWorldSpace(head->getPosition());
  w.driver.tap(now);
  w.driver.frame();
  EXPECT_TRUE(called("PrepareFightLayer::scene 1 -1")) << testing::PrintToString(screenCalls());
}

// What the other areas ask of the arena (the PvP shop's back key, the
// redirect to the arena): a running arena shows its map tab again; any other
// scene, or none, is left as it is.
TEST_F(ArenaTest, TheAreasAskForTheMapTabOfARunningArena) {
  FightRankScene* arena = FightRankScene::create(false);
  ASSERT_NE(arena, nullptr);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  arena->onMenuPVPShop(nullptr);
  ASSERT_EQ(FightRankScene::m_eLayer, FightRankScene::kShopTab);
  areaLinks().showArenaMap(engine::Scene::create());
  areaLinks().showArenaMap(nullptr);
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kShopTab);
  areaLinks().showArenaMap(arena);
  w.driver.frame();
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kMapTab);
  EXPECT_NE(dynamic_cast<FightRankLayer*>(arena->getTabLayer()), nullptr);
}

// A ranking push redraws the enemies cue on the enemies tab's button on
// every tab but the enemies list, which asks for its list again instead.
TEST_F(ArenaTest, ARankingPushRedrawsTheEnemiesCueOnEveryTabButTheEnemiesList) {
  coretest::CueCounts cues;
  FightRankScene* arena = FightRankScene::create(false);
  ASSERT_NE(arena, nullptr);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  struct Case {
    const char* name;
    void (FightRankScene::*open)(engine::Object*);
    bool redrawn;
  } cases[] = {
      {"the map", &FightRankScene::onMenuMain, true},
      {"the shop", &FightRankScene::onMenuPVPShop, true},
      {"the stone ranking", &FightRankScene::onMenuStoneRank, true},
      {"the enemies list", &FightRankScene::onMenuEnemy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (arena->*c.open)(nullptr);
    w.driver.frame();
    cues.counts[FightRankScene::kEnemiesCue] = 1;
    ASSERT_EQ(arena->getEnemyItem()->getChildByTag(CueService::kMarkTag), nullptr);
    w.global.TryRefreshPvPRanking();
    EXPECT_EQ(arena->getEnemyItem()->getChildByTag(CueService::kMarkTag) != nullptr, c.redrawn);
    cues.counts.erase(FightRankScene::kEnemiesCue);
  }
}

// The enemies page (the social area's layer) asks for the map tab from its
// own back key, through the core link: the arena drops that very page while
// its key handler runs and shows the map.
TEST_F(ArenaTest, TheEnemiesPagesBackKeyShowsTheMapTab) {
  struct EnemiesPage : engine::Layer {
    bool init() override {
      if (!engine::Layer::init()) return false;
      setKeypadEnabled(true);
      return true;
    }
    void keyBackClicked() override { areaLinks().showArenaMap(engine::Director::sharedDirector()->getRunningScene()); }
  };
  navtest::StandInScreens stands;
  stands.nav.add(ScreenId::Social, [](const ScreenArgs&) -> engine::Node* {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<EnemiesPage>(), 0, kSceneLayerTag);
    return scene;
  });
  FightRankScene* arena = FightRankScene::create(false);
  ASSERT_NE(arena, nullptr);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  arena->onMenuEnemy(nullptr);
  w.driver.frame();
  ASSERT_EQ(FightRankScene::m_eLayer, FightRankScene::kEnemiesTab);
  ASSERT_NE(dynamic_cast<EnemiesPage*>(arena->getTabLayer()), nullptr);
  w.driver.pressBack();
  w.driver.frame();
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kMapTab);
  EXPECT_NE(dynamic_cast<FightRankLayer*>(arena->getTabLayer()), nullptr);
  EXPECT_EQ(running(), arena) << "still in the arena";
}

TEST_F(ArenaTest, TheTabStaysAcrossARevengeButNotAcrossAChallenge) {
  // A challenge from the map: the arena opens on the map afterwards.
  FightRankScene* arena = FightRankScene::create(true);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  arena->onMenuStoneRank(nullptr);
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kStoneRankTab);
  EXPECT_NE(dynamic_cast<LingshiRankLayer*>(arena->getTabLayer()), nullptr);
  arena->onMenuMain(nullptr);
  arena->setFightPending();
  navigator().replaceScene(ScreenId::PrepareFight, ScreenArgs{DataContract::BT_PVP, -1});
  w.driver.frame();
  EXPECT_EQ(FightRankScene::m_eLayer, -1);
  // A revenge from the enemies tab comes back to that tab.
  arena = FightRankScene::create(false);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  arena->onMenuEnemy(nullptr);
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kEnemiesTab);
  navigator().replaceScene(ScreenId::PrepareFight, ScreenArgs{DataContract::BT_PVP, 3});
  w.driver.frame();
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kEnemiesTab);
  arena = FightRankScene::create(false);
  w.driver.director()->replaceScene(arena);
  w.driver.frame();
  EXPECT_EQ(FightRankScene::m_eLayer, FightRankScene::kEnemiesTab);
  EXPECT_EQ(w.global.m_nScreenId, FightRankScene::kScreenId);
}

TEST_F(ArenaTest, TheStoneRankingListsAtMostFiftyRows) {
  w.global.m_pComRankingTable =
      LoadRows<tables::ComRankingTable>({{{0, "1"}, {7, "100"}, {12, "J1:2:50000,1:7,5;2:11:20001,1"}}});
  DataContract::ComRankingDataListMsg reply;
  reply.set_error(DataContract::ERR_OK);
  for (int i = 0; i < 80; ++i) {
    DataContract::RankingDataForClient* row = reply.add_ranklist();
    row->set_id(kOtherBase + static_cast<uint64_t>(i));
    row->set_name("R" + std::to_string(i));
    row->set_typeid_(1);
    row->set_level(3);
    row->set_value(static_cast<uint64_t>(900 - i));
  }
  reply.set_selfrank(-1);
  reply.set_selfscore(12);
  int asked = -1;
  w.server.GamePeer(0)->Answer("GetComRankingList",
                               [&](const DataContract::__RPC_Game_GetComRankingList_ARG_int32_id__& a) {
                                 asked = a.id();
                                 return reply;
                               });
  w.driver.director()->replaceScene(engine::Scene::create());
  w.driver.frame();
  LingshiRankLayer* tab = LingshiRankLayer::create();
  ASSERT_NE(tab, nullptr);
  running()->addChild(tab);
  w.replies.clear();
  ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
  EXPECT_EQ(asked, 1);
  auto* table = findControlIn<engine::TableView>(tab->getLayout(), "rankListTableView");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(tab->numberOfCellsInTableView("rankListTableView", table), 50u);
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(tab->getLayout(), "myrankValue")->getString(), "unranked");
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(tab->getLayout(), "myscoreValue")->getString(), "12");
  // Two reward brackets; the first one's pet reward shows an effigy and
  // its icons carry their object ids.
  ASSERT_EQ(tab->getAwardRows().size(), 2u);
  auto* grid = findControlIn<engine::TableView>(tab->getLayout(), "itemGridView");
  engine::TableViewCell* cell = tab->tableCellAtIndex("itemGridView", grid, 0);
  ASSERT_NE(cell, nullptr);
  auto* layout = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
  ASSERT_NE(layout, nullptr);
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(layout, "text1")->getString(), "1");
  auto* first = findControlIn<engine::MenuItem>(layout, "item0");
  auto* third = findControlIn<engine::MenuItem>(layout, "item2");
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->getTag(), 50000);
  EXPECT_FALSE(third->isVisible());
}

// The spirit-stone ranking's reply, reply in, effects out: the rows listed
// (each side of the 50-row bound), the own score and rank (unranked, first,
// beyond), each row's place, name and stones in the monospace font; a
// refused reply shows its hint and lists nothing.
TEST_F(ArenaTest, EachStoneRankingReplyShowsItsWholeEffect) {
  w.global.m_pComRankingTable = LoadRows<tables::ComRankingTable>({{{0, "1"}, {7, "100"}, {12, "J1:2:20001,1"}}});
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    int rows, selfRank;
    uint32_t score;
    // effects
    unsigned listed;
    std::string rank, scoreText;
    bool hinted;
  } cases[] = {
      {"49 rows, unranked", DataContract::ERR_OK, 49, -1, 0, 49, "unranked", "0", false},
      {"50 rows, first", DataContract::ERR_OK, 50, 0, 4294967295u, 50, "1", "4294967295", false},
      {"51 rows, 51st", DataContract::ERR_OK, 51, 50, 3, 50, "51", "3", false},
      {"refused", DataContract::ERR_UNKNOWN, 5, 2, 9, 0, "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataContract::ComRankingDataListMsg reply;
    reply.set_error(c.error);
    for (int i = 0; i < c.rows; ++i) {
      DataContract::RankingDataForClient* row = reply.add_ranklist();
      row->set_id(kOtherBase + static_cast<uint64_t>(i));
      row->set_name("R" + std::to_string(i));
      row->set_typeid_(1);
      row->set_level(3);
      row->set_value(0x100000000ULL + static_cast<uint64_t>(900 - i));
    }
    reply.set_selfrank(c.selfRank);
    reply.set_selfscore(c.score);
    int asked = 0;
    w.server.GamePeer(0)->Answer("GetComRankingList",
                                 [&](const DataContract::__RPC_Game_GetComRankingList_ARG_int32_id__&) {
                                   ++asked;
                                   return reply;
                                 });
    w.driver.director()->replaceScene(engine::Scene::create());
    w.driver.frame();
    w.hints.clear();
    LingshiRankLayer* tab = LingshiRankLayer::create();
    ASSERT_NE(tab, nullptr);
    running()->addChild(tab);
    w.replies.clear();
    ASSERT_TRUE(pump([&] { return !w.replies.empty(); }));
    EXPECT_EQ(asked, 1);
    auto* table = findControlIn<engine::TableView>(tab->getLayout(), "rankListTableView");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(tab->numberOfCellsInTableView("rankListTableView", table), c.listed);
    EXPECT_EQ(std::string(findControlIn<engine::LabelTTF>(tab->getLayout(), "myrankValue")->getString()), c.rank);
    EXPECT_EQ(std::string(findControlIn<engine::LabelTTF>(tab->getLayout(), "myscoreValue")->getString()), c.scoreText);
    EXPECT_EQ(w.hints, c.hinted ? std::vector<int>{DataContract::ERR_UNKNOWN} : std::vector<int>{});
    for (unsigned i : {0u, c.listed - 1}) {
      if (c.listed == 0) break;
      SCOPED_TRACE(i);
      engine::TableViewCell* cell = tab->tableCellAtIndex("rankListTableView", table, i);
      auto* layout = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100)) : nullptr;
      ASSERT_NE(layout, nullptr);
      EXPECT_EQ(std::string(findControlIn<engine::LabelTTF>(layout, "ranking")->getString()), std::to_string(i + 1));
      EXPECT_EQ(std::string(findControlIn<engine::LabelTTF>(layout, "name")->getString()), "R" + std::to_string(i));
      auto* stones = findControlIn<engine::LabelTTF>(layout, "integral");
      EXPECT_EQ(std::string(stones->getString()), std::to_string(0x100000000ULL + 900 - i));
      EXPECT_EQ(std::string(stones->getFontName()), getMonospaceFont());
    }
  }
}

}  // namespace
