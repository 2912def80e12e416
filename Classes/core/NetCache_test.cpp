// The server-data cache against the loopback server over real sockets on
// 127.0.0.1 (its fixture world answers, a test's answer takes a method's
// place for the error cases), both sides on stepped clocks: the mask table,
// each cached read fetched while stale and answered from its copy once
// fresh, error replies leaving the data stale, the player names cache, and
// the archives with their bounds.
#include "NetCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BattleService.h"
#include "CGamePlay.h"
#include "DevServer.h"
#include "GameService.h"
#include "Global.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "SocialService.h"
#include "GameCues.h"
#include "InstalledService.h"
#include "MyServerProxy.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

using namespace nettest;
using namespace DataContract;

namespace {

class NetCacheTest : public ::testing::Test {
protected:
  NetCacheTest() : client(clock.AsClock()), server(servertest::SteppedServerOptions(clock)), global(client) {
    client.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(client.GetSocket("Login&Game")->GetConnection(), global);
    proxy = global.m_pServerProxy.get();
    client.RegisterSendCallback([this](bool, const char* service, const char* method) {
      sent.push_back(method);
      global.checkToResetMask(service, method);
    });
    global.showErrorHint = [this](int code) { hints.push_back(code); };
    CGamePlay::install(&play);
    socialService().friendList().Clear();
    // The server learns the connection from its first message.
    static_cast<GameQuonServiceRequester&>(*proxy).SaveLog("hello");
    EXPECT_TRUE(pump([&] { return server.GamePeer(0) && !server.GamePeer(0)->OneWayCalls().empty(); }));
    sent.clear();
  }
  ~NetCacheTest() override {
    CGamePlay::install(nullptr);
    socialService().friendList().Clear();
    global.m_pServerProxy.reset();
  }

  bool pump(const std::function<bool()>& done) { return servertest::PumpWithServer(client, server, done); }
  // Both sides until what was sent has been answered and handled.
  void settle() {
    ASSERT_TRUE(servertest::DrainWithServer(client, server, global, [this] { return static_cast<long>(sent.size()); }));
  }
  GameService& peer() { return *server.GamePeer(0); }
  bool stale(int bit) const { return (global.m_nCacheMask >> bit) & 1u; }

  engine::TestDriver driver;
  SteppedClock clock;
  NetworkManager client;
  DevServer server;
  Global global;
  MyServerProxy* proxy = nullptr;
  CGamePlay play;
  std::vector<std::string> sent;
  std::vector<int> hints;
};

// One cached read as the tests drive it: the answer's error and the number
// of entries it carries (-1: no answer yet).
struct Answer {
  int error = -1;
  int entries = -1;
};

struct Read {
  const char* name;  // the Game call a stale read sends
  int bit;
  int fixtureEntries;  // what the fixture world holds
  std::function<void(Global&, Answer&)> read;
  // Friends and equipment hint an error and do not call back.
  bool callsBackOnError;
};

std::vector<Read> reads() {
  return {
      {"GetUserInfo", MASK_USER_INFO, 1,
       [](Global& g, Answer& a) {
         g.GetCachedUserInfo(0, [&a](const UserInfoMsg& m) { a = {m.error(), m.info().heroinfo().id() ? 1 : 0}; });
       },
       true},
      {"GetAllPetsInfo", MASK_ALL_PETS_INFO, 3,
       [](Global& g, Answer& a) {
         g.GetCachedAllPetsInfo(0, [&a](const PetListMsg& m) { a = {m.error(), m.info().pets_size()}; });
       },
       true},
      {"GetBagInfo", MASK_BAG_INFO, -2,
       [](Global& g, Answer& a) {
         g.GetCachedBagInfo(0xffffffffu, [&a](const BagMsg& m) { a = {m.error(), m.bag().items_size()}; });
       },
       true},
      {"GetBlackList", MASK_BLACKLIST, 1,
       [](Global& g, Answer& a) {
         g.GetCachedBlackList(0, [&a](const FriendListMsg& m) { a = {m.error(), m.info_size()}; });
       },
       true},
      {"GetFriendList", MASK_FRIENDLIST, 2,
       [](Global& g, Answer& a) {
         g.GetCachedFriendList(0, [&a](const FriendListMsg& m) { a = {m.error(), m.info_size()}; });
       },
       false},
      {"GetEquipmentList", MASK_EQUIP_LIST, 3,
       [](Global& g, Answer& a) {
         g.GetCachedEquipmentList(0, [&a](const EquipmentInfoMsg& m) { a = {m.error(), m.equips_size()}; });
       },
       false},
  };
}

}  // namespace

TEST(NetMaskTable, CallsMarkTheirBitsAndNothingElse) {
  engine::TestDriver driver;
  NetworkManager network;
  Global global(network);
  EXPECT_EQ(global.m_nCacheMask, 0xffffu);
  EXPECT_EQ(global.m_mapNetMask, netcache::defaultCallMasks());
  EXPECT_EQ(global.m_mapNetMask,
            (std::map<std::string, int>{{"ChangeEquip", 6}, {"EnhanceEquip", 6}, {"SwapSkill", 6}}));
  // A value that names bit 0 and bits above 15 too.
  global.m_mapNetMask["Everything"] = -1;

  struct Case {
    const char* service;
    const char* method;
    uint32_t before;
    uint32_t after;
  } cases[] = {
      {"Game", "ChangeEquip", 0, 0x6}, {"Game", "EnhanceEquip", 0x400, 0x406},
      {"Game", "SwapSkill", 0x1, 0x7}, {"Game", "Everything", 0, 0xfffe},  // bits 1 to 15 only
      {"Game", "GetUserInfo", 0, 0},                                       // not in the table
      {"Login", "ChangeEquip", 0, 0},                                      // another service
      {"Game", "changeequip", 0, 0},                                       // names match exactly
      {nullptr, "ChangeEquip", 0, 0},  {"Game", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.service ? c.service : "null") + "." + (c.method ? c.method : "null"));
    global.m_nCacheMask = c.before;
    global.checkToResetMask(c.service, c.method);
    EXPECT_EQ(global.m_nCacheMask, c.after);
  }

  global.m_nCacheMask = 0;
  global.resetNetMask(MASK_BAG_INFO);
  EXPECT_EQ(global.m_nCacheMask, 1u << 4);
  global.resetNetMask(static_cast<NetMask>(32 + 5));  // n mod 32
  EXPECT_EQ(global.m_nCacheMask, (1u << 4) | (1u << 5));
  global.resetAllNetMask();
  EXPECT_EQ(global.m_nCacheMask, 0xffffu);
  global.m_nCacheMask = 0;
  global.initNetMask();
  EXPECT_EQ(global.m_nCacheMask, 0xffffu);
  EXPECT_EQ(global.m_mapNetMask, netcache::defaultCallMasks());
}

// Stale (as after construction), a read asks the server and answers from
// the reply; the reply clears the bit, and the next read answers from the
// copy at once, before it returns, with error 0 and the same entries.
TEST_F(NetCacheTest, StaleReadsFetchFreshReadsAnswerFromTheCopy) {
  for (const Read& r : reads()) {
    SCOPED_TRACE(r.name);
    sent.clear();
    ASSERT_TRUE(stale(r.bit));
    Answer first;
    r.read(global, first);
    EXPECT_EQ(first.error, -1);  // nothing answered yet
    EXPECT_EQ(sent, std::vector<std::string>{r.name});
    ASSERT_TRUE(pump([&] { return first.error != -1; }));
    EXPECT_EQ(first.error, ERR_OK);
    const int entries = r.fixtureEntries == -2 ? first.entries : r.fixtureEntries;
    EXPECT_GT(first.entries, 0);
    EXPECT_EQ(first.entries, entries);
    EXPECT_FALSE(stale(r.bit));

    sent.clear();
    Answer second;
    r.read(global, second);
    EXPECT_EQ(second.error, ERR_OK);
    EXPECT_EQ(second.entries, entries);
    EXPECT_TRUE(sent.empty());
  }
  // The user-info reply asked for the chat lines that wait for the player.
  settle();
  EXPECT_EQ(peer().OneWayCalls().back(), "GetChat");
  EXPECT_EQ(play.m_userInfo.heroinfo().id(), FixtureWorld::kHeroId);
  EXPECT_EQ(global.m_allPets.pets_size(), 3);
}

// Until a reply comes the bit stays set: two reads in a row both ask.
// Sending a call of the mask table makes the user info stale again.
TEST_F(NetCacheTest, TheBitIsClearedOnlyByAReply) {
  int answers = 0;
  global.GetCachedUserInfo(0, [&](const UserInfoMsg&) { ++answers; });
  global.GetCachedUserInfo(0, [&](const UserInfoMsg&) { ++answers; });
  EXPECT_EQ(sent, (std::vector<std::string>{"GetUserInfo", "GetUserInfo"}));
  ASSERT_TRUE(pump([&] { return answers == 2; }));
  EXPECT_FALSE(stale(MASK_USER_INFO));

  static_cast<GameQuonServiceRequester&>(*proxy).ChangeEquip(0, 0, nullptr, nullptr);
  EXPECT_TRUE(stale(MASK_USER_INFO));
  EXPECT_TRUE(stale(MASK_SUIT_INFO));
  sent.clear();
  global.GetCachedUserInfo(0, [&](const UserInfoMsg&) { ++answers; });
  EXPECT_EQ(sent, (std::vector<std::string>{"GetUserInfo"}));
}

// A reply with an error leaves the bit set and the copy as it was: the next
// read asks the server again instead of answering the old copy as fresh.
// User info, pets, bag and blacklist hand the error to the caller; friends
// and equipment show it as a hint and do not call back.
TEST_F(NetCacheTest, AnErrorReplyLeavesTheDataStale) {
  for (const Read& r : reads()) {
    SCOPED_TRACE(r.name);
    peer().AnswerWith(r.name, [](const google::protobuf::Message&, google::protobuf::Message& reply) {
      const google::protobuf::FieldDescriptor* error = reply.GetDescriptor()->FindFieldByName("Error");
      if (error->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_ENUM)
        reply.GetReflection()->SetEnumValue(&reply, error, ERR_USR_NOT_EXIST);
      else
        reply.GetReflection()->SetInt32(&reply, error, ERR_USR_NOT_EXIST);
    });
    sent.clear();
    hints.clear();
    Answer got;
    r.read(global, got);
    if (r.callsBackOnError) {
      ASSERT_TRUE(pump([&] { return got.error != -1; }));
      EXPECT_EQ(got.error, ERR_USR_NOT_EXIST);
      EXPECT_TRUE(hints.empty());
    } else {
      ASSERT_TRUE(pump([&] { return !hints.empty(); }));
      EXPECT_EQ(hints, std::vector<int>{ERR_USR_NOT_EXIST});
      EXPECT_EQ(got.error, -1);
    }
    EXPECT_TRUE(stale(r.bit));

    Answer again;
    r.read(global, again);
    EXPECT_EQ(again.error, -1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(r.name)), 2);
    pump([&] { return again.error != -1 || hints.size() == 2; });
  }
  EXPECT_EQ(play.m_userInfo.heroinfo().id(), 0u);
  EXPECT_EQ(global.m_allPets.pets_size(), 0);
  EXPECT_TRUE(socialService().friendList().info().empty());
}

// With no game connection a stale read sends nothing and answers nothing;
// the bit stays set. A fresh one still answers from its copy.
TEST_F(NetCacheTest, WithoutAConnectionAStaleReadAnswersNothing) {
  global.m_pServerProxy.reset();
  for (const Read& r : reads()) {
    SCOPED_TRACE(r.name);
    Answer got;
    r.read(global, got);
    EXPECT_EQ(got.error, -1);
    EXPECT_TRUE(stale(r.bit));
  }
  EXPECT_TRUE(sent.empty());
  global.m_nCacheMask = 0;
  Answer fresh;
  reads()[0].read(global, fresh);
  EXPECT_EQ(fresh.error, ERR_OK);
}

// Names are asked once per id and kept; an error reply shows its hint and
// keeps nothing, so the next read asks again.
TEST_F(NetCacheTest, PlayerNamesAreAskedOncePerId) {
  int asked = 0;
  peer().Answer("GetPlayerNameById", [&asked](const __RPC_Game_GetPlayerNameById_ARG_uint64_id__& arg) {
    ++asked;
    PlayerNameMsg reply;
    reply.set_error(arg.id() == 7 ? ERR_USR_NOT_EXIST : ERR_OK);
    reply.set_name("player " + std::to_string(arg.id()));
    return reply;
  });
  std::vector<std::string> names;
  auto keep = [&](const PlayerNameMsg& m) { names.push_back(m.name()); };
  global.GetCachedPlayerNameById(1ull << 40, keep);
  ASSERT_TRUE(pump([&] { return names.size() == 1; }));
  global.GetCachedPlayerNameById(1ull << 40, keep);
  EXPECT_EQ(names, (std::vector<std::string>{"player 1099511627776", "player 1099511627776"}));
  EXPECT_EQ(asked, 1);

  global.GetCachedPlayerNameById(7, keep);
  ASSERT_TRUE(pump([&] { return !hints.empty(); }));
  EXPECT_EQ(hints, std::vector<int>{ERR_USR_NOT_EXIST});
  EXPECT_EQ(global.m_mapPlayerNames.count(7), 0u);
  global.GetCachedPlayerNameById(7, keep);
  ASSERT_TRUE(pump([&] { return hints.size() == 2; }));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(names.size(), 2u);
}

// saveArchive grows the archive to the bit's word, sets the bit and stores
// the whole archive with SetExData; negative and absurd bit numbers are
// refused: no words, nothing sent. testArchive reads 0 beyond the words and
// adds none.
TEST_F(NetCacheTest, ArchivesSetTestAndBounds) {
  server.GetFixture().exData.clear();
  global.saveArchive("guidArchive", 130);
  ASSERT_TRUE(pump([&] { return server.GetFixture().exData.count("guidArchive") != 0; }));
  EXPECT_EQ(server.GetFixture().exData["guidArchive"], (std::vector<int64_t>{0, 0, 4}));
  EXPECT_EQ(global.m_mapArchives["guidArchive"].items_size(), 3);
  EXPECT_EQ(global.testArchive("guidArchive", 130), 1);
  EXPECT_EQ(global.testArchive("guidArchive", 129), 0);
  EXPECT_EQ(global.testArchive("guidArchive", 1000), 0);
  EXPECT_EQ(global.m_mapArchives["guidArchive"].items_size(), 3);
  EXPECT_EQ(global.testArchive("interludeArchive", 3), 0);
  EXPECT_EQ(global.m_mapArchives["interludeArchive"].items_size(), 0);

  sent.clear();
  for (int refused : {-1, -64, netcache::kMaxArchiveBit + 1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(refused);
    global.saveArchive("interludeArchive", refused);
    EXPECT_EQ(global.m_mapArchives["interludeArchive"].items_size(), 0);
    EXPECT_EQ(global.testArchive("interludeArchive", refused), 0);
  }
  EXPECT_TRUE(sent.empty());

  global.saveArchive("interludeArchive", netcache::kMaxArchiveBit);
  EXPECT_EQ(global.m_mapArchives["interludeArchive"].items_size(), netcache::kMaxArchiveBit / 64 + 1);
  EXPECT_EQ(global.testArchive("interludeArchive", netcache::kMaxArchiveBit), 1);
  EXPECT_EQ(sent, std::vector<std::string>{"SetExData"});
  ASSERT_TRUE(pump([&] { return server.GetFixture().exData.count("interludeArchive") != 0; }));
  EXPECT_EQ(server.GetFixture().exData["interludeArchive"].size(), 1024u);
}

// After a ranking push the cues are fetched from the server and the battle
// area is asked to refresh the arena it may show.
TEST(PvPRankingRefresh, FetchesTheCuesAndAsksTheArenaToRefresh) {
  struct Arena : BattleService {
    void refreshArena() override { ++refreshes; }
    int refreshes = 0;
  } arena;
  engine::TestDriver driver;
  NetworkManager network;
  Global global(network);
  BattleService* before = InstalledService<BattleService>::install(&arena);
  CueService* cues = installGameCues(nullptr);
  screenCalls().clear();
  global.TryRefreshPvPRanking();
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"CGameCue::PushCueFromServer"});
  EXPECT_EQ(arena.refreshes, 1);
  installGameCues(cues);
  InstalledService<BattleService>::install(before);
  screenCalls().clear();
}
