// The Game stubs and the loopback Game service over real loopback sockets,
// the connection scrambled ("Simple") as the game server's is: round trips of
// the main-road calls, the fight request and its battle record, one-way calls
// and pushes, the reply time-out; and the method numbers of the requester and
// the provider against the declaration order of the Game argument wrappers.
// Client and server are pumped by turns on the test's thread; both clocks
// are stepped.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "FixtureWorld.h"
#include "GameResponder.h"
#include "GameQuonServiceRequester.h"
#include "GameService.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ProxyBase.h"
#include "RecordingGameRequester.h"

using namespace nettest;
using namespace DataContract;

namespace {

// One server connection's proxy: the Game service over the peer's Connection.
using ServerProxy = StubProxy<GameService>;
// The client's proxy; every push is written down as "<push> <value>".
using ClientProxy = StubProxy<RecordingGameRequester>;

// A Game server with the fixture world on a scrambled ROUTER socket, and a
// client connected to it the way the game connects "Login&Game".
class GameLoop : public ::testing::Test {
protected:
  GameLoop() : server(serverClock.AsClock()), client(clientClock.AsClock()) {
    server.OnPeerConnected([this](const std::string&, Connection* connection) {
      if (connection) peers.push_back(std::make_unique<ServerProxy>(connection, server, world));
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    client.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    proxy = std::make_unique<ClientProxy>(client.GetSocket("Login&Game")->GetConnection(), client);
    client.RegisterSendCallback([this](bool reply, const char* service, const char* method) {
      hooks.push_back(std::string("send ") + (reply ? "call " : "one-way ") + service + " " + method);
    });
    client.RegisterRecievedCallback([this](bool reply, const char* service, const char* method) {
      hooks.push_back(std::string("received ") + (reply ? "reply " : "push ") + service + " " + method);
    });
    client.OnServiceUnavailable([this](const std::string& service) { unavailable.push_back(service); });
  }
  ~GameLoop() override {
    proxy.reset();
    peers.clear();
  }

  bool Pump(const std::function<bool()>& done) {
    return PumpUntil(client, [&] {
      server.Run();
      return done();
    });
  }
  // Both sides until everything sent so far has been answered and handled,
  // for checks that nothing more arrives: a GetServerTime probe comes back
  // after every earlier answer.
  void Settle() {
    ASSERT_TRUE(Drain(
        {{[this]() -> ProxyBase* { return proxy.get(); }, "Game", 1002}},
        [this] {
          client.Run();
          server.Run();
        },
        [this] { return static_cast<long>(hooks.size()); }));
  }
  // Makes sure the server knows the client's connection (its proxy exists).
  ServerProxy& Peer() {
    if (peers.empty()) {
      proxy->SaveLog("hello");
      EXPECT_TRUE(Pump([&] { return !peers.empty() && !peers[0]->OneWayCalls().empty(); }));
    }
    return *peers.at(0);
  }

  SteppedClock serverClock;
  SteppedClock clientClock;
  NetworkManager server;
  NetworkManager client;
  FixtureWorld world;
  std::vector<std::unique_ptr<ServerProxy>> peers;
  std::unique_ptr<ClientProxy> proxy;
  std::vector<std::string> hooks;
  std::vector<std::string> unavailable;
};

float getAttributeValue(const CreatureBaseInfo& card, AttributeCodes key) {
  for (const AttribItem& item : card.attributes()) {
    if (item.key() == key) return item.value();
  }
  return -1.0f;
}

FightUnitInfoMsg HeroAlone() {
  FightUnitInfoMsg fighters;
  fighters.set_error(ERR_OK);
  FightUnitInfo* hero = fighters.add_info();
  hero->set_type(UT_PLAYER);
  hero->set_id(FixtureWorld::kHeroId);
  hero->set_position(0);
  return fighters;
}

}  // namespace

TEST_F(GameLoop, UserInfoAndServerTime) {
  UserInfoMsg info;
  int64_t time = -1;
  proxy->GetUserInfo(
      0, [&](const UserInfoMsg& m) { info = m; }, nullptr);
  proxy->GetServerTime(
      0, [&](const int64_t& t) { time = t; }, nullptr);
  ASSERT_TRUE(Pump([&] { return info.has_error() && time >= 0; }));

  EXPECT_EQ(info.error(), ERR_OK);
  EXPECT_EQ(info.info().heroinfo().id(), FixtureWorld::kHeroId);
  EXPECT_EQ(info.info().heroinfo().name(), "Loopback");
  EXPECT_EQ(info.info().heroinfo().equip_size(), 3);
  ASSERT_EQ(info.info().petinfo_size(), 4);  // two pets, two empty places
  EXPECT_EQ(info.info().petinfo(0).typeid_(), 50001u);
  EXPECT_EQ(info.info().petinfo(3).id(), 0u);
  EXPECT_EQ(time, *serverClock.now / kSecond);
  EXPECT_EQ(hooks, (std::vector<std::string>{"send call Game GetUserInfo", "send call Game GetServerTime",
                                             "received reply Game GetUserInfo", "received reply Game GetServerTime"}));
  EXPECT_TRUE(unavailable.empty());
}

TEST_F(GameLoop, MainRoadReadsOfTheWorld) {
  FriendListMsg friends, blacklist;
  ExDataMsg exData;
  DungeonInfoMsg dungeons;
  PetListMsg pets;
  FormationMsg formation;
  BagMsg bag;
  int answers = 0;
  StringArray keys;
  keys.add_items("interludeArchive");
  keys.add_items("guidArchive");
  keys.add_items("nothing");
  proxy->GetBlackList(
      0, [&](const FriendListMsg& m) { blacklist = m, ++answers; }, nullptr);
  proxy->GetFriendList(
      0, [&](const FriendListMsg& m) { friends = m, ++answers; }, nullptr);
  proxy->GetExDatas(
      keys, [&](const ExDataMsg& m) { exData = m, ++answers; }, nullptr);
  proxy->GetDungeonInfo(
      0, [&](const DungeonInfoMsg& m) { dungeons = m, ++answers; }, nullptr);
  proxy->GetAllPetsInfo(
      0, [&](const PetListMsg& m) { pets = m, ++answers; }, nullptr);
  proxy->GetFormation(
      0, [&](const FormationMsg& m) { formation = m, ++answers; }, nullptr);
  proxy->GetBagInfo(
      0, [&](const BagMsg& m) { bag = m, ++answers; }, nullptr);
  ASSERT_TRUE(Pump([&] { return answers == 7; }));

  ASSERT_EQ(blacklist.info_size(), 1);
  EXPECT_EQ(blacklist.info(0).heroinfo().name(), "Grumble");
  EXPECT_EQ(friends.info_size(), 2);
  ASSERT_EQ(exData.data_size(), 3);
  EXPECT_EQ(exData.data(0).items_size(), 1);
  EXPECT_EQ(exData.data(2).items_size(), 0);
  ASSERT_EQ(dungeons.info_size(), 2);
  EXPECT_EQ(dungeons.info(0).info_size(), 3);
  EXPECT_EQ(pets.info().pets_size(), 3);
  EXPECT_EQ(pets.info().currentpets_size(), 4);
  EXPECT_EQ(formation.formation().pets(0).ids(0), FixtureWorld::kFirstPetId);
  EXPECT_EQ(bag.bag().items_size(), 3);

  // A one-way store reaches the world and the next read.
  Int64Array seen;
  seen.add_items(7);
  proxy->SetExData("interludeArchive", seen);
  ExDataMsg again;
  proxy->GetExData(
      "interludeArchive", [&](const ExDataMsg& m) { again = m; }, nullptr);
  ASSERT_TRUE(Pump([&] { return again.has_error(); }));
  ASSERT_EQ(again.data_size(), 1);
  ASSERT_EQ(again.data(0).items_size(), 1);
  EXPECT_EQ(again.data(0).items(0), 7);
}

// A saved formation is the next read's; one without its active lists is
// refused and changes nothing.
TEST_F(GameLoop, GatheredSpiritStonesGoIntoTheHerosPurse) {
  const float before = world.HeroValue(Ranking);
  PvPPointStorehouseMsg gathered;
  proxy->GatherPvPPoint(
      0, [&](const PvPPointStorehouseMsg& m) { gathered = m; }, nullptr);
  ASSERT_TRUE(Pump([&] { return gathered.has_error(); }));
  const std::uint64_t total = gathered.pvppointsh().unrobpoint() + gathered.pvppointsh().robpoint();
  ASSERT_GT(total, 0u);
  EXPECT_FLOAT_EQ(world.HeroValue(Ranking), before + static_cast<float>(total));
  // An empty storehouse books nothing more.
  PvPPointStorehouseMsg again;
  proxy->GatherPvPPoint(
      0, [&](const PvPPointStorehouseMsg& m) { again = m; }, nullptr);
  ASSERT_TRUE(Pump([&] { return again.has_error(); }));
  EXPECT_FLOAT_EQ(world.HeroValue(Ranking), before + static_cast<float>(total));
}

// Objects held as the hero's attributes go there, by the ids the client books
// them under; any other object goes into the bag.
TEST(FixtureWorldGive, CurrenciesGoToTheHeroAndItemsToTheBag) {
  const struct {
    std::int32_t object;
    AttributeCodes code;
  } currencies[] = {{1, Gold},         {2, Diamond}, {3, Exp},      {4, Heart},          {5, BindedDiamond},
                    {6, ActionPoints}, {7, Ranking}, {8, PvpPoint}, {11, BindedDiamond}, {12, AchPoint}};
  for (const auto& c : currencies) {
    SCOPED_TRACE(c.object);
    FixtureWorld world;
    const float before = world.HeroValue(c.code);
    const int bagged = world.bag.items_size();
    world.Give(c.object, 9);
    EXPECT_FLOAT_EQ(world.HeroValue(c.code), before + 9);
    EXPECT_EQ(world.bag.items_size(), bagged);
  }
  FixtureWorld world;
  const int bagged = world.bag.items_size();
  world.Give(13, 2);
  EXPECT_EQ(world.bag.items_size(), bagged + 1);
}

TEST_F(GameLoop, SaveFormationKeepsAWholeRecord) {
  FormationInfo moved = FixtureWorld().formation;
  moved.mutable_info(0)->set_items(1, 6);
  FormationInfo broken;
  broken.set_index(1);
  std::vector<ErrorCodes> answers;
  proxy->SaveFormation(
      moved, [&](const ErrorCodes& e) { answers.push_back(e); }, nullptr);
  proxy->SaveFormation(
      broken, [&](const ErrorCodes& e) { answers.push_back(e); }, nullptr);
  FormationMsg read;
  proxy->GetFormation(
      0, [&](const FormationMsg& m) { read = m; }, nullptr);
  ASSERT_TRUE(Pump([&] { return read.has_error(); }));
  EXPECT_EQ(answers, (std::vector<ErrorCodes>{ERR_OK, ERR_INVALID_MESSAGE}));
  EXPECT_EQ(read.formation().info(0).items(1), 6);
  EXPECT_EQ(read.formation().index(), 0);
}

// What entering the game after a login asks for: today's tasks, the
// activities, and the extra award of a listed user only.
TEST_F(GameLoop, EnteringTheGameReadsOfTheWorld) {
  world.extraAwardUsers.insert("ann");
  TaskListMsg tasks;
  ActivityInfoMsg activities;
  std::vector<ErrorCodes> awards;
  int answers = 0;
  StringArray ann, bob, none;
  ann.add_items("ann");
  bob.add_items("bob");
  proxy->GetTodayQuonTask(
      0, [&](const TaskListMsg& m) { tasks = m, ++answers; }, nullptr);
  proxy->GetActivityInfo(
      0, [&](const ActivityInfoMsg& m) { activities = m, ++answers; }, nullptr);
  for (const auto* args : {&ann, &bob, &none})
    proxy->GetExtraAwardInfo(
        1, *args, [&](const ErrorCodes& e) { awards.push_back(e), ++answers; }, nullptr);
  proxy->GetExtraAwardInfo(
      2, ann, [&](const ErrorCodes& e) { awards.push_back(e), ++answers; }, nullptr);
  ASSERT_TRUE(Pump([&] { return answers == 6; }));

  EXPECT_EQ(tasks.error(), ERR_OK);
  ASSERT_EQ(tasks.tasks_size(), 2);
  EXPECT_EQ(tasks.completedtasks(), 0u);
  EXPECT_EQ(tasks.maxtaskcount(), 5u);
  EXPECT_EQ(tasks.tasks(0).objectid(), 50001u);
  // The festival, then the event activities (accumulated recharge, timed
  // pet gamble).
  ASSERT_EQ(activities.items_size(), 3);
  EXPECT_EQ(activities.items(0).name(), "Loopback Festival");
  EXPECT_EQ(awards,
            (std::vector<ErrorCodes>{ERR_OK, ERR_ITEM_DO_NOT_EXIST, ERR_ITEM_DO_NOT_EXIST, ERR_ITEM_DO_NOT_EXIST}));
}

// The reply comes first, then the battle record as the FightResult push.
TEST_F(GameLoop, FightRequestThenFightResult) {
  std::vector<std::string> order;
  ErrorCodes code = ERR_UNKNOWN;
  proxy->FightRequest(
      FixtureWorld::kDungeonId, 101, 0, HeroAlone(),
      [&](const ErrorCodes& c) {
        code = c;
        order.push_back("reply");
      },
      nullptr);
  ASSERT_TRUE(Pump([&] { return !proxy->battles.empty(); }));

  EXPECT_EQ(code, ERR_OK);
  EXPECT_EQ(order, std::vector<std::string>{"reply"});
  EXPECT_EQ(hooks, (std::vector<std::string>{"send call Game FightRequest", "received reply Game FightRequest",
                                             "received push Game FightResult"}));
  const BattleMsg& battle = proxy->battles.at(0);
  EXPECT_EQ(battle.error(), ERR_OK);
  ASSERT_EQ(battle.info_size(), 2);  // the hero sent and the monster
  EXPECT_EQ(battle.info(0).id(), FixtureWorld::kHeroId);
  EXPECT_EQ(battle.info(1).position() % 2, 1u);
  EXPECT_EQ(battle.result(), BR_STAGE_WIN);
  EXPECT_EQ(battle.stageinfo().star(), 1u) << "stage 101 has one stage group";
  ASSERT_EQ(battle.rounds_size(), 1);
  EXPECT_EQ(battle.rounds(0).actions(0).playerid(), 0u);

  // A stage the world lacks, or a fighter on the opponents' side, is
  // refused and no record follows.
  FightUnitInfoMsg wrongSide = HeroAlone();
  wrongSide.mutable_info(0)->set_position(3);
  std::vector<ErrorCodes> refusals;
  proxy->FightRequest(
      FixtureWorld::kDungeonId, 999, 0, HeroAlone(), [&](const ErrorCodes& c) { refusals.push_back(c); }, nullptr);
  proxy->FightRequest(
      FixtureWorld::kDungeonId, 102, 0, wrongSide, [&](const ErrorCodes& c) { refusals.push_back(c); }, nullptr);
  ASSERT_TRUE(Pump([&] { return refusals.size() == 2; }));
  EXPECT_EQ(refusals, (std::vector<ErrorCodes>{ERR_STAGE_ID_NOT_EXIST, ERR_FIGHT_POS_ERROR}));
  Settle();
  EXPECT_EQ(proxy->battles.size(), 1u);
}

// Each stage's records in the order the server sends them, and what the
// world keeps of them: the award, and the stage's stars and runs by the
// campaign's rule, a win counted once however many waves it took.
TEST(FixtureBattles, EachStageEndsItsOwnWay) {
  struct Case {
    std::uint32_t dungeon, stage;
    std::int32_t group;
    std::vector<BattleResult> results;  // one record per request
    std::uint32_t award;                // experience of the last record
    bool upgraded;
    std::uint32_t star;  // of the last record
    // The stage's record afterwards, "stars/runs today/runs ever", then
    // the dungeon's LastStage and its number of stage records.
    std::string kept;
    std::uint32_t lostStage = FixtureWorld::kLostStage;  // the world's
  };
  const Case cases[] = {
      {FixtureWorld::kDungeonId, FixtureWorld::kWonStage, 0, {BR_STAGE_WIN}, 100, false, 1, "1/2/3 @2 of 3"},
      {FixtureWorld::kDungeonId,
       FixtureWorld::kTwoWaveStage,
       2,
       {BR_BATTLE_WIN, BR_STAGE_WIN},
       100,
       false,
       3,
       "3/2/3 @2 of 3"},
      {FixtureWorld::kDungeonId,
       FixtureWorld::kLostStage,
       0,
       {BR_BATTLE_LOSE, BR_BATTLE_LOSE},
       0,
       false,
       0,
       "0/0/0 @2 of 3"},
      {FixtureWorld::kSecondDungeonId, FixtureWorld::kLevelUpStage, 0, {BR_STAGE_WIN}, 12000, true, 1, "1/1/1 @1 of 2"},
      // With no lost stage, the newest stage of the first dungeon is won
      // and that win completes the dungeon.
      {FixtureWorld::kDungeonId, FixtureWorld::kLostStage, 0, {BR_STAGE_WIN}, 100, false, 1, "1/1/1 @3 of 3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    FixtureWorld world;
    world.lostStage = c.lostStage;
    ASSERT_TRUE(world.HasStage(c.dungeon, c.stage));
    const std::uint32_t level = world.user.heroinfo().level();
    BattleMsg battle;
    for (BattleResult expected : c.results) {
      battle = world.Battle(c.dungeon, c.stage, FightUnitInfoMsg(), c.group);
      world.Settle(c.stage, c.group, battle);
      EXPECT_EQ(battle.result(), expected);
      EXPECT_TRUE(battle.IsInitialized());
    }
    EXPECT_EQ(battle.stageinfo().award().exp(), c.award);
    EXPECT_EQ(battle.has_upgradeduserinfo(), c.upgraded);
    EXPECT_EQ(battle.stageinfo().star(), c.star);
    const bool won = battle.result() == BR_STAGE_WIN;
    EXPECT_EQ(world.user.heroinfo().level(), level + (c.upgraded ? 1u : 0u));
    EXPECT_EQ(getAttributeValue(world.user.heroinfo(), Exp), won ? static_cast<float>(c.award) : 0.0f);
    EXPECT_EQ(getAttributeValue(world.user.heroinfo(), Gold), won ? 500.0f : 0.0f);
    std::string kept = "no record";
    for (const DungeonInfo& d : world.dungeons) {
      for (const StageInfo& s : d.info()) {
        if (s.id() != c.stage) continue;
        kept = std::to_string(s.starcnt()) + "/" + std::to_string(s.playedcnt()) + "/" +
               std::to_string(s.totalplayed()) + " @" + std::to_string(d.laststage()) + " of " +
               std::to_string(d.info_size());
      }
    }
    EXPECT_EQ(kept, c.kept);
    // After a stage's end its next fight starts from the first wave.
    EXPECT_EQ(world.stageWaves.count(c.stage), 0u);
  }
  // The first wave of the two-wave stage drops a chest; experience in it
  // is for the award, not for flying.
  FixtureWorld world;
  const BattleMsg wave = world.Battle(FixtureWorld::kDungeonId, FixtureWorld::kTwoWaveStage, FightUnitInfoMsg());
  ASSERT_EQ(wave.stageinfo().treasure_size(), 2);
  EXPECT_EQ(wave.stageinfo().treasure(1).objectid(), 3);
}

// A new player's first fight strikes with the tutorial's skill; once a
// guide is finished, or on another stage, the strike is the plain one.
TEST(FixtureBattle, ANewPlayersFirstFightStrikesWithTheTutorialSkill) {
  const struct {
    std::vector<std::int64_t> archive;
    std::uint32_t stage;
    std::uint32_t skill;
  } cases[] = {
      {{}, FixtureWorld::kWonStage, FixtureWorld::kTutorialSkill},
      {{0, 0}, FixtureWorld::kWonStage, FixtureWorld::kTutorialSkill},
      {{2}, FixtureWorld::kWonStage, FixtureWorld::kStrikeSkill},
      {{}, FixtureWorld::kTwoWaveStage, FixtureWorld::kStrikeSkill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    FixtureWorld world;
    world.exData["guidArchive"] = c.archive;
    const BattleMsg battle = world.Battle(FixtureWorld::kDungeonId, c.stage, FightUnitInfoMsg());
    ASSERT_GT(battle.rounds_size(), 0);
    EXPECT_EQ(battle.rounds(0).actions(0).skills(0).id(), c.skill);
  }
}

// The hero carries every attribute the client's screens read (a missing one
// reads -1 there), and a level-up's record and the stored hero both grow by
// the level's stats, as the level-up panel shows them before and after.
TEST(FixtureHero, CarriesWhatTheScreensReadAndGrowsOnLevelUp) {
  FixtureWorld world;
  for (AttributeCodes code : {Level, Exp, ActionPoints, MaxActionPoints, Gold, Diamond, BindedDiamond, Heart, AchPoint,
                              PvpPoint, MaxHp, PhyAttack, PhyDefence}) {
    SCOPED_TRACE(code);
    EXPECT_GE(getAttributeValue(world.user.heroinfo(), code), 0.0f);
  }
  const CreatureBaseInfo before = world.user.heroinfo();
  const BattleMsg battle =
      world.Battle(FixtureWorld::kSecondDungeonId, FixtureWorld::kLevelUpStage, FightUnitInfoMsg(), 0);
  ASSERT_TRUE(battle.has_upgradeduserinfo());
  world.Settle(FixtureWorld::kLevelUpStage, 0, battle);
  for (const CreatureBaseInfo* after : {&battle.upgradeduserinfo().heroinfo(), &world.user.heroinfo()}) {
    EXPECT_EQ(after->level(), before.level() + 1);
    for (AttributeCodes code : {Level, MaxHp, PhyAttack, PhyDefence, MaxActionPoints}) {
      SCOPED_TRACE(code);
      EXPECT_GT(getAttributeValue(*after, code), getAttributeValue(before, code));
    }
    EXPECT_EQ(getAttributeValue(*after, Level), static_cast<float>(after->level()));
  }
}

// The daily gifts move one half of PresentInfo each way and only while
// both sides still may; a request answered leaves the list, and an
// accepted one becomes a friend who may be sent a gift.
TEST(FixtureFriends, GiftsRequestsAndTheBlacklistFollowTheWorld) {
  FixtureWorld world;
  auto person = [](std::uint64_t id, const char* name, std::uint32_t present) {
    UserInfo u;
    u.mutable_heroinfo()->set_id(id);
    u.mutable_heroinfo()->set_name(name);
    u.mutable_heroinfo()->set_presentinfo(present);
    return u;
  };
  world.friends = {person(1, "Fern", 0x10001), person(2, "Oskar", 1)};
  world.incomingRequests = {person(3, "Ivy", 0)};
  world.user.mutable_heroinfo()->set_presentinfo(0x10001);  // one receive, one send left
  const float points = getAttributeValue(world.user.heroinfo(), ActionPoints);
  const size_t blacklisted = world.blacklist.size();
  struct Step {
    const char* name;
    std::function<ErrorCodes()> act;
    ErrorCodes want;
  } steps[] = {
      {"Oskar has no gift waiting", [&] { return world.ReceiveGift(2); }, ERR_AWARD_HAS_TAKEN},
      {"Fern's gift", [&] { return world.ReceiveGift(1); }, ERR_OK},
      {"no second gift from her", [&] { return world.ReceiveGift(1); }, ERR_AWARD_HAS_TAKEN},
      {"a gift to Oskar", [&] { return world.SendGift(2); }, ERR_OK},
      {"no sends left", [&] { return world.SendGift(1); }, ERR_AWARD_HAS_TAKEN},
      {"a stranger", [&] { return world.SendGift(99); }, ERR_AWARD_HAS_TAKEN},
      {"Ivy accepted", [&] { return world.AnswerFriendRequest(3, true); }, ERR_OK},
      {"no such request", [&] { return world.AnswerFriendRequest(3, false); }, ERR_INVALID_MESSAGE},
      {"Oskar blacklisted", [&] { return world.MoveToBlackListByName("Oskar"); }, ERR_OK},
      {"a name nobody has", [&] { return world.MoveToBlackListByName("Nobody"); }, ERR_CHAR_NOT_EXIST},
      {"Oskar let go", [&] { return world.RemoveFromBlackList(2); }, ERR_OK},
      {"Fern deleted", [&] { return world.DeleteFriend(1); }, ERR_OK},
      {"Fern again", [&] { return world.DeleteFriend(1); }, ERR_INVALID_MESSAGE},
  };
  for (Step& step : steps) EXPECT_EQ(step.act(), step.want) << step.name;
  EXPECT_EQ(world.user.heroinfo().presentinfo(), 0u);
  EXPECT_EQ(getAttributeValue(world.user.heroinfo(), ActionPoints), points + 5);
  EXPECT_TRUE(world.incomingRequests.empty());
  EXPECT_EQ(world.blacklist.size(), blacklisted);
  ASSERT_EQ(world.friends.size(), 1u);
  EXPECT_EQ(world.friends[0].heroinfo().name(), "Ivy");
  EXPECT_EQ(world.friends[0].heroinfo().presentinfo(), 1u);
}

// The other five fight requests are accepted, each followed by a record of
// its battle type.
TEST_F(GameLoop, EveryFightRequestIsFollowedByItsRecord) {
  std::vector<ErrorCodes> codes;
  auto note = [&](const ErrorCodes& c) { codes.push_back(c); };
  proxy->JoinActivity(1000, 101, HeroAlone(), note, nullptr);
  proxy->Towerchallange(HeroAlone(), note, nullptr);
  const auto beaten = static_cast<std::int64_t>(FixtureBattle::kFirstPlayerId + FixtureBattle::kBeatenPlace);
  proxy->WhosSwardMaster(40, beaten, FixtureBattle::kBeatenPlace, HeroAlone(), 0, note, nullptr);
  proxy->Revenge(1101, 0, HeroAlone(), note, nullptr);
  proxy->KillWorldBoss(1, HeroAlone(), 1, 0, note, nullptr);
  ASSERT_TRUE(Pump([&] { return proxy->battles.size() == 5; }));
  EXPECT_EQ(codes, std::vector<ErrorCodes>(5, ERR_OK));
  std::vector<std::pair<BattleType, BattleResult>> got;
  for (const BattleMsg& b : proxy->battles) got.emplace_back(b.type(), b.result());
  EXPECT_EQ(got, (std::vector<std::pair<BattleType, BattleResult>>{{BT_ACTIVITY, BR_STAGE_WIN},
                                                                   {BT_QIBAOTOWER, BR_STAGE_WIN},
                                                                   {BT_PVP, BR_BATTLE_WIN},
                                                                   {BT_PVP, BR_BATTLE_WIN},
                                                                   {BT_BOSS, BR_BATTLE_LOSE}}));
  EXPECT_EQ(proxy->battles.at(2).newranking(), static_cast<std::uint32_t>(FixtureBattle::kBeatenPlace));
}

TEST_F(GameLoop, OneWayCallsReachTheServer) {
  proxy->SaveLog("Activity,Show");
  proxy->LootMinions(1, 102, 350);
  proxy->GetChat(0);
  ASSERT_TRUE(Pump([&] { return !peers.empty() && peers[0]->OneWayCalls().size() == 3; }));
  EXPECT_EQ(peers[0]->OneWayCalls(),
            (std::vector<std::string>{"SaveLog Activity,Show", "LootMinions 1 102 350", "GetChat"}));
  EXPECT_EQ(hooks, (std::vector<std::string>{"send one-way Game SaveLog", "send one-way Game LootMinions",
                                             "send one-way Game GetChat"}));
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);
}

TEST_F(GameLoop, PushesReachTheClient) {
  ServerProxy& peer = Peer();
  peer.NotifyKickOff(ERR_OTHER_ONE_LOGIN);
  peer.UpdateValue(MASK_BAG_INFO);
  peer.PushBattle(FixtureWorld::kDungeonId, 102);
  peer.NotifyKickOff(0);
  ASSERT_TRUE(Pump([&] { return proxy->events.size() == 4; }));
  EXPECT_EQ(proxy->events, (std::vector<std::string>{"NotifyKickOff 47", "UpdateValue 4", "FightResult error 1 units 4",
                                                     "NotifyKickOff 0"}));
  EXPECT_EQ(proxy->battles.at(0).info(0).id(), FixtureWorld::kHeroId);  // the formation's fighters
}

// Nobody answers: after the reply time-out the call is given up and the
// service reported unavailable; the answer that comes later finds no one.
TEST_F(GameLoop, UnansweredCallReportsServiceUnavailable) {
  client.ReplyTimeout = 50;
  int replies = 0;
  int timeouts = 0;
  proxy->GetUserInfo(
      0, [&](const UserInfoMsg&) { ++replies; }, nullptr);
  proxy->GetServerTime(
      0, [&](const int64_t&) { ++replies; },
      [&] {
        ++timeouts;
        return true;
      });
  client.Run();  // the server is not pumped
  clientClock.Advance(50 * kMs);
  client.Run();
  EXPECT_TRUE(unavailable.empty());  // due, not yet past
  clientClock.Advance(1 * kMs);
  client.Run();
  EXPECT_EQ(unavailable, (std::vector<std::string>{"Game", "Game"}));
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(proxy->GetWaitingCallbackCount(), 0u);

  // Now the server answers both; the replies are dropped.
  std::vector<std::string> serverLog;
  server.RegisterLogger([&](const char* text) { serverLog.push_back(text); });
  ASSERT_TRUE(Pump([&] { return serverLog.size() == 2; }));
  Settle();
  EXPECT_EQ(replies, 0);
  EXPECT_EQ(hooks, (std::vector<std::string>{"send call Game GetUserInfo", "send call Game GetServerTime"}));
}

// A rename is answered only while the world asks for one (after a server
// merge); the names of other players and the hero's own are in use, and the
// accepted name is the one the next user info carries.
TEST_F(GameLoop, RenameAfterAServerMerge) {
  auto rename = [&](const std::string& name) {
    ErrorCodes code = ERR_UNKNOWN;
    bool answered = false;
    proxy->PlayerRename(
        name, [&](const ErrorCodes& c) { code = c, answered = true; }, nullptr);
    EXPECT_TRUE(Pump([&] { return answered; })) << name;
    return code;
  };
  EXPECT_EQ(rename("Anna"), ERR_UNABLE_RENAME);
  world.user.set_ablemodifyname(true);
  const struct {
    std::string name;
    ErrorCodes code;
  } refused[] = {
      {"", ERR_INVALID_MESSAGE},     {std::string(257, 'n'), ERR_NAME_TOO_LONG},
      {"Loopback", ERR_NAME_IN_USE},  // the hero's own
      {"Fern", ERR_NAME_IN_USE},      // a friend's
      {"Grumble", ERR_NAME_IN_USE},   // the blacklisted player's
  };
  for (const auto& c : refused) EXPECT_EQ(rename(c.name), c.code) << c.name;
  EXPECT_EQ(world.user.heroinfo().name(), "Loopback");
  EXPECT_EQ(rename("Anna"), ERR_OK);
  UserInfoMsg info;
  bool got = false;
  proxy->GetUserInfo(
      0, [&](const UserInfoMsg& m) { info = m, got = true; }, nullptr);
  ASSERT_TRUE(Pump([&] { return got; }));
  EXPECT_EQ(info.info().heroinfo().name(), "Anna");
  EXPECT_FALSE(info.info().ablemodifyname());
  EXPECT_EQ(rename("Berta"), ERR_UNABLE_RENAME);
}

// The star-prize claim answers from the dungeon list the fights keep
// (dungeon 1 has three stars): refused below the prize's stars, the first
// prize given once, its items to the hero,
// and the next GetDungeonInfo shows the prize taken.
TEST_F(GameLoop, AStarPrizeIsClaimedOnceFromTheDungeonList) {
  std::vector<ItemRecievedMsg> claims;
  auto note = [&](const ItemRecievedMsg& m) { claims.push_back(m); };
  proxy->GetAllStarAward(FixtureWorld::kDungeonId, 1, note, nullptr);  // three stars of the six it needs
  ASSERT_TRUE(Pump([&] { return claims.size() == 1; }));
  EXPECT_EQ(claims[0].error(), ERR_STAGE_NOT_COMPLETED);

  proxy->GetAllStarAward(FixtureWorld::kDungeonId, 0, note, nullptr);
  proxy->GetAllStarAward(FixtureWorld::kDungeonId, 0, note, nullptr);
  DungeonInfoMsg list;
  proxy->GetDungeonInfo(
      0, [&](const DungeonInfoMsg& m) { list = m; }, nullptr);
  ASSERT_TRUE(Pump([&] { return claims.size() == 3 && list.info_size() > 0; }));
  EXPECT_EQ(claims[1].error(), ERR_OK);
  ASSERT_EQ(claims[1].items_size(), 1);
  EXPECT_EQ(claims[1].items(0).objectid(), 1);
  EXPECT_EQ(claims[1].items(0).count(), 5000u);
  EXPECT_EQ(claims[2].error(), ERR_AWARD_HAS_TAKEN);
  EXPECT_EQ(list.info(0).taken(), 1);
  float gold = -1;
  for (const AttribItem& a : world.user.heroinfo().attributes())
    if (a.key() == Gold) gold = a.value();
  EXPECT_EQ(gold, 5000.0f) << "the prize's gold is the hero's";
}

// A stage won over the wire shows in the next GetDungeonInfo, and the claim
// answers from that list: dungeon 2's first prize needs one star, which the
// win of its never-played first stage gives; the win also opens stage 202.
TEST_F(GameLoop, AWonStageShowsInTheNextDungeonListAndUnlocksItsPrize) {
  std::vector<ItemRecievedMsg> claims;
  auto claim = [&] {
    proxy->GetAllStarAward(
        FixtureWorld::kSecondDungeonId, 0, [&](const ItemRecievedMsg& m) { claims.push_back(m); }, nullptr);
  };
  auto dungeonList = [&] {
    DungeonInfoMsg list;
    proxy->GetDungeonInfo(
        0, [&](const DungeonInfoMsg& m) { list = m; }, nullptr);
    EXPECT_TRUE(Pump([&] { return list.has_error(); }));
    for (const DungeonInfo& d : list.info())
      if (d.id() == FixtureWorld::kSecondDungeonId) return d;
    ADD_FAILURE() << "dungeon 2 not listed";
    return DungeonInfo();
  };
  claim();
  ASSERT_TRUE(Pump([&] { return claims.size() == 1; }));
  EXPECT_EQ(claims[0].error(), ERR_STAGE_NOT_COMPLETED);

  ErrorCodes code = ERR_UNKNOWN;
  proxy->FightRequest(
      FixtureWorld::kSecondDungeonId, FixtureWorld::kLevelUpStage, 0, HeroAlone(),
      [&](const ErrorCodes& c) { code = c; }, nullptr);
  ASSERT_TRUE(Pump([&] { return !proxy->battles.empty(); }));
  EXPECT_EQ(code, ERR_OK);
  const DungeonInfo won = dungeonList();
  EXPECT_EQ(won.laststage(), 1);
  ASSERT_EQ(won.info_size(), 2);
  EXPECT_EQ(won.info(0).starcnt(), 1u);
  EXPECT_EQ(won.info(0).playedcnt(), 1u);
  EXPECT_EQ(won.info(0).totalplayed(), 1u);
  EXPECT_EQ(won.info(1).id(), 202u);
  EXPECT_EQ(won.info(1).starcnt(), 0u);
  // The next stage is open to a fight now.
  proxy->FightRequest(
      FixtureWorld::kSecondDungeonId, 202, 0, HeroAlone(), [&](const ErrorCodes& c) { code = c; }, nullptr);
  ASSERT_TRUE(Pump([&] { return proxy->battles.size() == 2; }));
  EXPECT_EQ(code, ERR_OK);

  claim();
  claim();
  ASSERT_TRUE(Pump([&] { return claims.size() == 3; }));
  EXPECT_EQ(claims[1].error(), ERR_OK);
  ASSERT_EQ(claims[1].items_size(), 1);
  EXPECT_EQ(claims[1].items(0).count(), 8000u);
  EXPECT_EQ(claims[2].error(), ERR_AWARD_HAS_TAKEN);
  EXPECT_EQ(dungeonList().taken(), 1);
  // Two won stages of 500 gold, then the prize.
  EXPECT_EQ(getAttributeValue(world.user.heroinfo(), Gold), 9000.0f);
}

// Calls the world does not know get complete default replies, so they parse.
TEST_F(GameLoop, UnknownCallsGetWellFormedDefaults) {
  int answers = 0;
  TowerDataMsg tower;
  BuyAPMsg actionPoints;
  ItemRecievedMsg items;
  int32_t count = -1;
  ErrorCodes code = ERR_UNKNOWN;
  proxy->GetTowerData(
      0, [&](const TowerDataMsg& m) { tower = m, ++answers; }, nullptr);
  proxy->BuyActionPoints(
      5, [&](const BuyAPMsg& m) { actionPoints = m, ++answers; }, nullptr);
  proxy->UseObjectByUUID(
      0, [&](const ItemRecievedMsg& m) { items = m, ++answers; }, nullptr);
  // An object the world does not hold is counted as none.
  proxy->GetObjectCount(
      9999, [&](const int32_t& c) { count = c, ++answers; }, nullptr);
  proxy->GetOrderSerial(
      "", [&](const ErrorCodes& c) { code = c, ++answers; }, nullptr);
  ASSERT_TRUE(Pump([&] { return answers == 5; }));
  EXPECT_TRUE(tower.has_error());
  EXPECT_TRUE(actionPoints.has_diamond());
  EXPECT_EQ(items.error(), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(code, ERR_OK);
}

// ----------------------------------------------------------- method numbers

namespace {

enum Kind { kCall, kOneWay, kPush };

struct Numbered {
  uint32_t id;
  std::string name;
  Kind kind;
};

// The methods in the declaration order of their argument wrappers, numbered
// by the rule of the Game service: 1000 to 1178 in turn, then 2200, then
// 2210 to 2221; the kinds are the service's eleven pushes and four one-way
// calls.
std::vector<Numbered> MethodsFromTheSchema() {
  const std::set<uint32_t> pushes = {1015, 1064, 1065, 1066, 1082, 1087, 1111, 1117, 1118, 1147, 2219};
  const std::set<uint32_t> oneWay = {1043, 1154, 2210, 2213};
  const google::protobuf::FileDescriptor* file = __RPC_Game_GetUserInfo_ARG_int32_placeholder__::descriptor()->file();
  std::vector<Numbered> out;
  for (int i = 0; i < file->message_type_count(); ++i) {
    const std::string& name = file->message_type(i)->name();
    const size_t arg = name.find("_ARG_");
    if (arg == std::string::npos) continue;
    const uint32_t n = static_cast<uint32_t>(out.size());
    const uint32_t id = n < 179 ? 1000 + n : n == 179 ? 2200 : 2210 + (n - 180);
    const std::string method = name.substr(11, arg - 11);
    out.push_back({id, method, pushes.count(id) ? kPush : oneWay.count(id) ? kOneWay : kCall});
  }
  return out;
}

// Stands for any argument, reply function or time-out predicate: a default
// value, except that a fighter list and a formation get the required fields
// that let them be sent.
struct Any {
  template <class T>
  operator T() const {
    T value{};
    if constexpr (std::is_same<T, FightUnitInfoMsg>::value) value.set_error(ERR_OK);
    if constexpr (std::is_same<T, FormationInfo>::value) value.set_index(0);
    return value;
  }
};

void CallEveryMethod(GameQuonServiceRequester& r) {
  const Any z;
  r.GetUserInfo(z, z, z);
  r.CreateNewCharacter(z, z, z, z);
  r.GetServerTime(z, z, z);
  r.GetFriendList(z, z, z);
  r.GetFriendRequestList(z, z, z);
  r.SendFriendRequestByUUID(z, z, z);
  r.SendFriendRequestByName(z, z, z);
  r.AcceptFriendRequest(z, z, z, z);
  r.DeleteFriend(z, z, z);
  r.MoveToBlackListByUUID(z, z, z);
  r.MoveToBlackListByName(z, z, z);
  r.GetFightFriendList(z, z, z);
  r.GetBlackList(z, z, z);
  r.RemoveFromBlackList(z, z, z);
  r.FightRequest(z, z, z, z, z, z);
  r.Sweep(z, z, z, z, z);
  r.GetDungeonInfo(z, z, z);
  r.ChangeEquip(z, z, z, z);
  r.SellObject(z, z, z);
  r.SwapProfession(z, z, z);
  r.SaveFormation(z, z, z);
  r.GetFormation(z, z, z);
  r.GetBagInfo(z, z, z);
  r.GetUserDetailInfo(z, z, z);
  r.GetUserDetailInfoByName(z, z, z);
  r.GetAllPetsInfo(z, z, z);
  r.ChangePet(z, z, z);
  r.UpgradePet(z, z, z, z);
  r.SellPet(z, z, z);
  r.LockPet(z, z, z);
  r.ChangePetEquip(z, z, z, z, z);
  r.EvolvePet(z, z, z, z);
  r.SendMailByUserName(z, z, z, z, z, z);
  r.SendMailByUUID(z, z, z, z, z, z);
  r.RecieveMail(z, z, z);
  r.ProcessMail(z, z, z);
  r.UseObjectByUUID(z, z, z);
  r.UseObjectByTypeId(z, z, z);
  r.GetAuctionInfo(z, z, z);
  r.AuctionBid(z, z, z, z);
  r.GetExDatas(z, z, z);
  r.GetExData(z, z, z);
  r.SetExData(z, z);
  r.SignIn(z, z, z);
  r.GetSignInInfo(z, z, z);
  r.Exchange(z, z, z);
  r.GetActionPoint(z, z, z);
  r.BuyActionPoints(z, z, z);
  r.BuyPvPPoints(z, z, z);
  r.UpdateActionPointsInfo(z, z, z);
  r.WhosSwardMaster(z, z, z, z, z, z, z);
  r.Revenge(z, z, z, z, z);
  r.GetRanking(z, z, z);
  r.GetBattleRecordList(z, z, z);
  r.GetBattleRecord(z, z, z);
  r.SaveBattleRecord(z, z, z);
  r.DeleteBattleRecord(z, z, z);
  r.SetStuntman(z, z, z);
  r.GetPetGallery(z, z, z);
  r.ChanllageMe(z, z, z);
  r.GetRevengeList(z, z, z);
  r.GetObjectCount(z, z, z);
  r.GetOrderSerial(z, z, z);
  r.GetTodayQuonTask(z, z, z);
  r.CompleteTask(z, z, z);
  r.RefreshTask(z, z, z);
  r.ExchangePVPAward(z, z, z);
  r.SellObjectInBourse(z, z, z, z, z);
  r.CancelSellInBourse(z, z, z);
  r.GetMyGoodsList(z, z, z);
  r.GetGoodsListInBourse(z, z, z);
  r.BuyObjectInBourse(z, z, z);
  r.GetRecentObjectPrice(z, z, z);
  r.Propose(z, z, z, z);
  r.AcceptPropose(z, z, z, z);
  r.Divorce(z, z, z);
  r.CompositeDiamond(z, z, z);
  r.StudDiamond(z, z, z, z, z);
  r.DismemberPet(z, z, z);
  r.GetContinuousLoginCount(z, z, z);
  r.GetContinuousLoginAward(z, z, z);
  r.GetAllStarAward(z, z, z, z);
  r.GetAchReward(z, z, z);
  r.RequestAchievementList(z, z, z);
  r.RequestAchievementListFromType(z, z, z);
  r.GetAchievmentProgress(z, z, z);
  r.AchievmentsProgress(z, z, z);
  r.GetAchKeyParam(z, z, z);
  r.GetLastPvpAwardTime(z, z, z);
  r.GetPlayerNameById(z, z, z);
  r.EatPeach(z, z, z);
  r.GetPeachState(z, z, z);
  r.KillWorldBoss(z, z, z, z, z, z);
  r.GetWorldBossInfo(z, z, z);
  r.AddEncourage(z, z, z);
  r.GetEncourage(z, z, z);
  r.EnterWorldBoss(z, z, z);
  r.LeaveWorldBoss(z, z, z);
  r.JoinActivity(z, z, z, z, z);
  r.GetInviteeInfo(z, z, z);
  r.GetInviteeAward(z, z, z);
  r.Invite(z, z, z);
  r.GetExtraAward(z, z, z, z);
  r.GetExtraAwardInfo(z, z, z, z);
  r.SendReceipt(z, z, z, z);
  r.GetNextFreeDrawTime(z, z, z);
  r.FreeDraw(z, z, z);
  r.GetUserAttr(z, z, z);
  r.GetUserObjCount(z, z, z);
  r.GetAlipayOrderNo(z, z, z);
  r.ShareBLog(z, z, z);
  r.GatherPvPPoint(z, z, z);
  r.GetPvPPointSH(z, z, z);
  r.BuyGrowthFund(z, z, z);
  r.SendActionPoint(z, z, z);
  r.RecieveActionPoint(z, z, z);
  r.ActiveGamblePet(z, z, z);
  r.ActiveGamblePetData(z, z, z);
  r.GetEquipmentList(z, z, z);
  r.GetPetFosterInfo(z, z, z);
  r.FosterPet(z, z, z, z);
  r.SavePetFoster(z, z, z);
  r.RestorePet(z, z, z);
  r.UpgradeEquip(z, z, z, z);
  r.EvolveEquip(z, z, z);
  r.DismemberEquip(z, z, z);
  r.SetCompanion(z, z, z);
  r.Evolve(z, z, z);
  r.GetFosterInfo(z, z, z);
  r.Foster(z, z, z);
  r.SaveFoster(z, z, z);
  r.ExchangeGift(z, z, z);
  r.GetComRankingList(z, z, z);
  r.GetSelfRanking(z, z, z);
  r.GetLastComRankingList(z, z, z);
  r.GetLastSelfRanking(z, z, z);
  r.LBSAddPlayerIn(z, z, z, z);
  r.LBSGetNearPlayers(z, z, z, z);
  r.LBSChat(z, z, z);
  r.RefreshExchangeList(z, z, z, z);
  r.ExchangeItem(z, z, z, z);
  r.ExchangeList(z, z, z);
  r.BuyStagePlayedCountPerDay(z, z, z, z, z);
  r.GetDefrayalPlatformGoodId(z, z, z, z);
  r.LootMinions(z, z, z);
  r.GetOrderSerial2(z, z, z, z, z);
  r.GetGameCueList(z, z, z);
  r.ActivityData(z, z, z);
  r.GetOpenServeiceTime(z, z, z);
  r.ShakeCoinResult(z, z, z);
  r.GetShakeAward(z, z, z);
  r.GetShakeData(z, z, z);
  r.WishMarry(z, z, z);
  r.AddInMatriMonyAgencyList(z, z, z);
  r.FightFriendCooldwonTime(z, z, z);
  r.AddictedStatus(z, z, z);
  r.AddictedTime(z, z, z);
  r.ChatAchEvent(z, z, z);
  r.GetActivityInfo(z, z, z);
  r.GetLoveTreeData(z, z, z);
  r.WateringLoveTree(z, z, z);
  r.PickLoveTreeGift(z, z, z);
  r.IsNotWaterAsToday(z, z, z);
  r.GetTowerData(z, z, z);
  r.Towerchallange(z, z, z);
  r.TowerSweep(z, z, z);
  r.BuyTowerBuff(z, z, z);
  r.GetTowerFriendList(z, z, z);
  r.GetPvPRankingList(z, z, z);
  r.SaveIDFA(z, z, z);
  r.SaveLog(z);
  r.BumpintoBogy(z, z, z);
  r.GetBumpintoBogyData(z, z, z);
  r.GetChat(z);
  r.BuyWorldBossFightCD(z, z, z);
  r.MonthSignIn(z, z, z);
  r.GetMonthSignInInfo(z, z, z);
  r.SendIldorOrderSerial(z, z, z);
  r.GetJanekoOrderSerial(z, z, z);
  r.VertifyOrder(z, z, z, z, z, z);
  r.PlayerRename(z, z, z);
}

}  // namespace

TEST(GameMethodNumbers, SchemaRuleGivesTheServiceCounts) {
  const std::vector<Numbered> methods = MethodsFromTheSchema();
  ASSERT_EQ(methods.size(), 192u);
  EXPECT_EQ(methods.front().name, "GetUserInfo");
  EXPECT_EQ(methods[178].id, 1178u);
  EXPECT_EQ(methods[178].name, "GetPvPRankingList");
  EXPECT_EQ(methods[179].name, "SaveIDFA");
  EXPECT_EQ(methods.back().id, 2221u);
  EXPECT_EQ(methods.back().name, "PlayerRename");
  int kinds[3] = {0, 0, 0};
  for (const Numbered& m : methods) ++kinds[m.kind];
  EXPECT_EQ(kinds[kCall], 177);
  EXPECT_EQ(kinds[kOneWay], 4);
  EXPECT_EQ(kinds[kPush], 11);
}

// The compiled schema that the responder answers from names the same
// methods, numbers and kinds as the rule over the argument wrappers.
TEST(GameMethodNumbers, CompiledSchemaFollowsTheRule) {
  std::map<uint32_t, std::pair<std::string, int>> rule;
  for (const Numbered& m : MethodsFromTheSchema()) rule[m.id] = {m.name, m.kind};
  std::map<uint32_t, std::pair<std::string, int>> schema;
  const int kinds[] = {kCall, kOneWay, kPush};
  for (const GameMethod& m : GameMethods()) schema[m.id] = {m.name, kinds[m.kind]};
  EXPECT_EQ(schema, rule);
}

// Every requester method, in turn, against a scripted ROUTER peer: its
// header number and packet id, its send report; then every push number
// from the peer reaches its handler.
TEST(GameMethodNumbers, Requester) {
  SteppedClock clock;
  NetworkManager manager(clock.AsClock());
  RawPeer router(ZMQ_ROUTER);
  const std::string endpoint = router.Bind();
  manager.Connect("Login&Game", endpoint, ZMQ_DEALER, false, "");
  ClientProxy proxy(manager.GetSocket("Login&Game")->GetConnection(), manager);
  std::vector<std::string> sent;
  manager.RegisterSendCallback([&](bool reply, const char*, const char* method) {
    sent.push_back(std::string(method) + (reply ? "" : " one-way"));
  });

  CallEveryMethod(proxy);

  std::vector<Numbered> expected;
  for (const Numbered& m : MethodsFromTheSchema()) {
    if (m.kind != kPush) expected.push_back(m);
  }
  ASSERT_EQ(sent.size(), expected.size());
  std::string identity;
  uint32_t nextPacket = 1;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(sent[i], expected[i].name + (expected[i].kind == kOneWay ? " one-way" : ""));
    const Frames got = router.Receive();
    ASSERT_EQ(got.size(), 3u);
    identity = got[0];
    ServiceDesc header;
    ASSERT_TRUE(header.ParseFromString(got[1]));
    EXPECT_EQ(header.servicename(), "Game");
    EXPECT_EQ(header.id(), expected[i].id);
    ASSERT_TRUE(header.has_packetid());
    EXPECT_EQ(header.packetid(), expected[i].kind == kCall ? nextPacket++ : 0u);
  }
  EXPECT_EQ(proxy.GetWaitingCallbackCount(), 177u);

  // Each push number from the server reaches the handler of that name; a
  // call's number sent as a push finds none.
  std::vector<std::string> pushed;
  for (const Numbered& m : MethodsFromTheSchema()) {
    if (m.kind == kPush) pushed.push_back(m.name);
    if (m.kind == kPush || m.id == 1000) router.Send({identity, Header("Game", m.id, 0), ""});
  }
  ASSERT_TRUE(PumpUntil(manager, [&] { return proxy.events.size() >= pushed.size(); }));
  std::vector<std::string> names;
  for (const std::string& e : proxy.events) names.push_back(e.substr(0, e.find(' ')));
  EXPECT_EQ(names, pushed);
  manager.ClearAllTimedEvent();
}

// Every method number dispatched to the provider: calls answer under the
// name of the method, one-way calls are taken without an answer, push
// numbers find no handler.
TEST(GameMethodNumbers, Provider) {
  SteppedClock clock;
  NetworkManager manager(clock.AsClock());
  FixtureWorld world;
  ServerProxy provider(nullptr, manager, world);  // no connection: answers go nowhere
  std::vector<std::string> log;
  manager.RegisterLogger([&](const char* text) { log.push_back(text); });
  ServiceDispatcher* game = provider.GetService("Game");
  ASSERT_NE(game, nullptr);

  std::vector<std::string> answered;
  std::vector<std::string> expected;
  uint32_t packet = 1;
  for (const Numbered& m : MethodsFromTheSchema()) {
    SCOPED_TRACE(m.name);
    log.clear();
    ServiceDesc header;
    header.set_servicename("Game");
    header.set_id(m.id);
    header.set_packetid(m.kind == kCall ? packet++ : 0);
    MessageQueue frames = ToQueue({""});  // every parameter absent
    game->Dispatch(header, frames);
    if (m.kind == kCall) {
      EXPECT_EQ(log, std::vector<std::string>{m.name + " called from client."});
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
  EXPECT_EQ(provider.OneWayCalls(),
            (std::vector<std::string>{"SetExData ", "LootMinions 0 0 0", "SaveLog ", "GetChat"}));
}

// The social answers read the world's social part: the mail box with its
// expiry from now, and the nearby players pushed after the request.
TEST_F(GameLoop, TheMailBoxAndTheNearbyPlayersComeFromTheSocialWorld) {
  MailListMsg mail;
  GeoNearPlayerList near;
  ErrorCodes located = ERR_INVALID_MESSAGE;
  int answers = 0;
  proxy->RecieveMail(
      0, [&](const MailListMsg& m) { mail = m, ++answers; }, nullptr);
  proxy->LBSGetNearPlayers(
      1.5, 2.5, [&](const ErrorCodes& e) { located = e, ++answers; }, nullptr);
  ASSERT_TRUE(Pump([&] { return answers == 2; }));
  EXPECT_EQ(mail.error(), ERR_OK);
  EXPECT_EQ(mail.mails().mails_size(), 3);
  EXPECT_EQ(located, ERR_OK);
}
