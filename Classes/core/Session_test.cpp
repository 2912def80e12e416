// The session: the password digest, the account data per server, and the
// flows against the loopback server over real ZeroMQ sockets on 127.0.0.1
// (the logins and their scene states, the channel session's end, the
// archive and the server clock, and a full login whose traces must not hold
// its secrets). The client's network manager and the server run on the
// engine driver's manual clock; the test steps it.
#include "Session.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "AreaLinks.h"
#include "CGamePlay.h"
#include "GameCallbacks.h"
#include "NoticeLayer.h"
#include "RecordHelpers.h"
#include "TableTestUtil.h"
#include "CVersion.h"
#include "MyDirectoryProxy.h"
#include "ResourceManager.h"
#include "CredentialStore.h"
#include "DevServer.h"
#include "GameService.h"
#include "Global.h"
#include "MD5.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "SessionTestSupport.h"
#include "base/Clock.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"

using namespace DataContract;

namespace {

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PasswordDigest, SaltIsAppendedAndTheDigestIsLowerHex) {
  EXPECT_EQ(md5Pwd("abc", ""), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5Pwd("ab", "c"), md5Pwd("abc", ""));
  EXPECT_NE(md5Pwd("abc", "salt"), md5Pwd("abc", ""));
  EXPECT_EQ(md5Pwd("secret"), md5Pwd("secret", passwordSalt()));
  const std::string d = md5Pwd("密码 \xF0\x9F\x98\x80");
  ASSERT_EQ(d.size(), 32u);
  EXPECT_EQ(d.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// A fresh Global over its own network manager, built again by restart() as a
// new process would build it over the same writable folder.
class AccountDataTest : public ::testing::Test {
protected:
  AccountDataTest() { restart(); }
  ~AccountDataTest() override { Global::setShared(nullptr); }
  void restart() {
    Global::setShared(nullptr);
    m_global.reset();
    engine::UserDefault::purgeSharedUserDefault();
    m_global = std::make_unique<Global>(m_network);
    Global::setShared(m_global.get());
  }
  Global& g() { return *m_global; }

  engine::TestDriver m_driver;
  NetworkManager m_network;
  std::unique_ptr<Global> m_global;
};

TEST_F(AccountDataTest, FirstStartHasNoAccount) {
  EXPECT_EQ(g().m_nLoginStyle, 0);
  EXPECT_TRUE(g().m_bSavePwd);
  EXPECT_TRUE(defaults().getBoolForKey("bSavePwd"));
  EXPECT_EQ(g().m_strServerName, "");
  EXPECT_EQ(g().m_strUserName, "");
  EXPECT_EQ(g().m_strPassword, "");
  EXPECT_EQ(g().m_strUniqueNumber, "");
  EXPECT_EQ(g().GetFightSpeedStr(), "");
}

TEST_F(AccountDataTest, StoredLoginStyleAsLoaded) {
  const struct {
    const char* stored;  // null: absent
    int loaded;
  } cases[] = {{nullptr, 0}, {"-1", 0}, {"0", 0}, {"1", 1},
               {"2", 0},     {"7", 0},  {"x", 0}, {"", 0}};  // absent first: no key can be removed
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    defaults().setStringForKey("LastLoginServerName", "Loopback");
    if (c.stored) defaults().setStringForKey("Loopback_LastLoginStyle", c.stored);
    defaults().flush();
    restart();
    EXPECT_EQ(g().m_nLoginStyle, c.loaded);
    EXPECT_EQ(g().m_strServerName, "Loopback");
    EXPECT_EQ(g().m_strServerAddr, "");
  }
}

// Saved and loaded again after a restart; the digest goes to the credential
// store only, never into the user-defaults file.
TEST_F(AccountDataTest, SavedPerServerAndTheDigestOnlyInTheCredentialStore) {
  const std::string digest = md5Pwd("hunter2");
  g().setServerNameAddr("Loopback", "tcp://127.0.0.1:1", 1);
  g().m_nLoginStyle = 1;
  g().m_strUserName = "ann";
  g().m_strPassword = digest;
  g().m_strUniqueNumber = "100000001";
  g().saveUserLoadData();
  EXPECT_EQ(g().GetFightSpeedStr(), "LoopbackannnFightSpeed");

  restart();
  EXPECT_EQ(g().m_strServerName, "Loopback");
  EXPECT_EQ(g().m_nLoginStyle, 1);
  EXPECT_EQ(g().m_strUserName, "ann");
  EXPECT_EQ(g().m_strPassword, digest);
  EXPECT_EQ(g().m_strUniqueNumber, "100000001");
  EXPECT_EQ(g().m_nServerId, -1);
  EXPECT_EQ(FileCredentialStore(FileCredentialStore::defaultPath()).get("Loopback_PassWord"), digest);
  const std::string saved = fileText(defaults().getFilePath());
  EXPECT_NE(saved.find("ann"), std::string::npos);
  EXPECT_EQ(saved.find(digest), std::string::npos);
  EXPECT_FALSE(defaults().hasKey("Loopback_PassWord"));

  // The enter-game screen's reset brings back the stored name and digest.
  g().m_strUserName = "other";
  g().m_strPassword.clear();
  g().ResetAccount();
  EXPECT_EQ(g().m_strUserName, "ann");
  EXPECT_EQ(g().m_strPassword, digest);

  // As after a channel login: empty account data is stored empty.
  g().m_strUserName.clear();
  g().m_strPassword.clear();
  g().m_strUniqueNumber.clear();
  g().saveUserLoadData();
  EXPECT_EQ(g().GetFightSpeedStr(), "LoopbacknFightSpeed");
  restart();
  EXPECT_EQ(g().m_strUserName, "");
  EXPECT_EQ(g().m_strPassword, "");
  EXPECT_EQ(g().m_strUniqueNumber, "");
}

using sessiontest::engineNow;
using sessiontest::serverOptions;
using sessiontest::SessionFlowTest;

// Each login's reply sets its scene state; failures show their hint.
TEST_F(SessionFlowTest, LoginRepliesSetSceneStates) {
  const struct {
    const char* name;
    std::function<void(Global&)> login;
    int state;
    std::vector<int> hints;
  } cases[] = {
      {"account, right digest",
       [](Global& g) {
         g.m_strUserName = "ann";
         g.m_strPassword = md5Pwd("hunter2");
         g.LoginByUserNamePwd();
       },
       SceneState::kAccountLoginSucceeded,
       {}},
      {"account, wrong digest",
       [](Global& g) {
         g.m_strUserName = "ann";
         g.m_strPassword = md5Pwd("hunter3");
         g.LoginByUserNamePwd();
       },
       SceneState::kAccountLoginFailed,
       {ERR_WRONG_PWD}},
      {"account, no such user",
       [](Global& g) {
         g.m_strUserName = "bob";
         g.m_strPassword = md5Pwd("x");
         g.LoginByUserNamePwd();
       },
       SceneState::kAccountLoginFailed,
       {ERR_USR_NOT_EXIST}},
      {"channel, issued session",
       [](Global& g) { g.SorviSDKLogin(true, "用户7", "sess-\xF0\x9F\x98\x80-42"); },
       SceneState::kChannelLoginSucceeded,
       {}},
      {"channel, unknown session",
       [](Global& g) { g.SorviSDKLogin(true, "用户7", "forged"); },
       SceneState::kChannelLoginFailed,
       {ERR_NOT_LOGIN}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_global.m_pSceneState->setSceneState(nullptr, 0);
    m_global.m_nLoginStyle = 0;
    m_hints.clear();
    c.login(m_global);
    ASSERT_TRUE(awaitState(0));
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(m_hints, c.hints);
    EXPECT_EQ(m_global.m_nLoginStyle, c.state == SceneState::kAccountLoginSucceeded ? 1 : 0);
  }
  EXPECT_EQ(m_global.m_strSdkUserId, "用户7");
  EXPECT_EQ(m_global.m_strSdkSession, "sess-\xF0\x9F\x98\x80-42");
}

// A channel-login reply without its result code is no login: an empty body
// fails the call as one that does not parse does (the call's service is
// reported unavailable), and the player is neither in nor kept waiting.
TEST_F(SessionFlowTest, AChannelLoginReplyWithoutItsCodeFailsAsAnUnreadableOne) {
  std::vector<std::string> unavailable;
  m_network.OnServiceUnavailable([&](const std::string& service) { unavailable.push_back(service); });
  for (const std::string& body : {std::string(), std::string("\xFF")}) {
    SCOPED_TRACE(body.size());
    m_server.OverrideAnswer("Login", 2126, [body](const ServiceDesc& request, const std::string&) {
      return std::vector<std::string>{request.SerializeAsString(), body};
    });
    unavailable.clear();
    m_global.m_strSdkUserId.clear();
    m_global.m_pSceneState->setSceneState(nullptr, 0);
    m_global.SorviSDKLogin(true, "用户7", "sess-\xF0\x9F\x98\x80-42");
    ASSERT_TRUE(pump([&] { return !unavailable.empty(); }));
    EXPECT_EQ(unavailable, std::vector<std::string>{"Login"});
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(m_global.m_strSdkUserId, "");
    EXPECT_EQ(m_global.m_pServerProxy->GetWaitingCallbackCount(), 0u);
  }
}

// A failed channel report sends nothing; without the server connection the
// logins fail at once instead of waiting for a reply that cannot come.
TEST_F(SessionFlowTest, LoginsThatCannotBeSentFailAtOnce) {
  m_sent.clear();
  m_global.SorviSDKLogin(false, "用户7", "sess");
  EXPECT_EQ(state(), SceneState::kChannelLoginFailed);
  EXPECT_TRUE(m_sent.empty());

  m_global.m_pServerProxy.reset();
  m_global.LoginByUserNamePwd();
  EXPECT_EQ(state(), SceneState::kAccountLoginFailed);
  m_global.m_pSceneState->setSceneState(nullptr, 0);
  m_global.SorviSDKLogin(true, "用户7", "sess-\xF0\x9F\x98\x80-42");
  EXPECT_EQ(state(), SceneState::kChannelLoginFailed);
  EXPECT_TRUE(m_sent.empty());
  EXPECT_TRUE(m_hints.empty());
}

// After a channel login the account data is the channel's: name, digest
// and device number are empty, and so they are stored.
TEST_F(SessionFlowTest, ChannelLoginEmptiesTheAccountData) {
  m_global.m_strUserName = "ann";
  m_global.m_strPassword = md5Pwd("hunter2");
  m_global.m_strUniqueNumber = "100000001";
  m_global.SorviSDKLogin(true, "用户7", "sess-\xF0\x9F\x98\x80-42");
  ASSERT_TRUE(awaitState(0));
  EXPECT_EQ(state(), SceneState::kChannelLoginSucceeded);
  EXPECT_EQ(m_global.m_strUserName, "");
  EXPECT_EQ(m_global.m_strPassword, "");
  EXPECT_EQ(m_global.m_strUniqueNumber, "");
}

// The archive reply copies the two bit sets; error 15 gives empty sets and
// no message, another error empty sets and its message; the game is entered
// (state 31) whatever came.
TEST_F(SessionFlowTest, ArchiveRepliesFillTheBitSets) {
  m_global.loadArchive();
  EXPECT_EQ(state(), SceneState::kArchiveRequested);
  ASSERT_TRUE(awaitState(SceneState::kArchiveRequested));
  EXPECT_EQ(state(), SceneState::kArchiveReceived);
  ASSERT_EQ(m_global.m_mapArchives.size(), 2u);
  EXPECT_EQ(m_global.m_mapArchives["interludeArchive"].items_size(), 1);
  EXPECT_EQ(m_global.m_mapArchives["guidArchive"].items(0), 3 | 1 << 12);

  for (ErrorCodes error : {ERR_ITEM_DO_NOT_EXIST, ERR_INVALID_MESSAGE}) {
    SCOPED_TRACE(error);
    m_server.OverrideAnswer("Game", 1041, [error](const ServiceDesc& request, const std::string&) {
      ExDataMsg reply;
      reply.set_error(error);
      ServiceDesc header = request;
      return std::vector<std::string>{header.SerializeAsString(), reply.SerializeAsString()};
    });
    m_hints.clear();
    m_global.m_mapArchives["interludeArchive"].add_items(9);
    m_global.loadArchive();
    ASSERT_TRUE(awaitState(SceneState::kArchiveRequested));
    EXPECT_EQ(state(), SceneState::kArchiveReceived);
    EXPECT_EQ(m_global.m_mapArchives["interludeArchive"].items_size(), 0);
    EXPECT_EQ(m_global.m_mapArchives["guidArchive"].items_size(), 0);
    EXPECT_EQ(m_hints, error == ERR_ITEM_DO_NOT_EXIST ? std::vector<int>{} : std::vector<int>{error});
  }
}

// The first server time of a session starts the clock once, in 64 bits: a
// server far past 2038 keeps its seconds whole, the device clock moves it
// on every second, and every 300 s the server is asked again only while the
// game runs (state 29).
TEST_F(SessionFlowTest, ServerClockStartsOnceAndKeeps64Bits) {
  constexpr std::int64_t kServerSeconds = 5000000000LL;
  const std::int64_t device = engine::Clock::nowSeconds();
  DevServer::Options o = serverOptions();
  o.clock = [device] { return engineNow() + (kServerSeconds - device) * nettest::kSecond; };
  DevServer ahead(o);
  m_global.m_pServerProxy.reset();
  m_network.Connect("Login&Game", ahead.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  m_global.m_pServerProxy =
      std::make_unique<MyServerProxy>(m_network.GetSocket("Login&Game")->GetConnection(), m_global);
  auto pumpAhead = [&](const std::function<bool()>& done) {
    return nettest::PumpUntil(m_network, [&] {
      ahead.Poll();
      return done();
    });
  };

  m_global.loadArchive();
  ASSERT_TRUE(pumpAhead([&] { return state() == SceneState::kArchiveReceived; }));
  m_global.loadArchive();  // a second reply of the same session
  ASSERT_TRUE(pumpAhead([&] { return state() == SceneState::kArchiveReceived; }));
  EXPECT_TRUE(m_global.m_bClockStarted);
  EXPECT_TRUE(m_global.m_bLoginCompleted);
  EXPECT_EQ(m_global.m_nServerTime, kServerSeconds);
  EXPECT_EQ(m_global.m_nServerTimeOffset, kServerSeconds - device);

  auto asked = [&] { return std::count(m_sent.begin(), m_sent.end(), "Game GetServerTime"); };
  const auto before = asked();
  m_global.m_pSceneState->setSceneState(nullptr, 1);  // not in the game
  // Timers fire once the clock is strictly past their due time: each step is
  // a second and a microsecond.
  for (int s = 1; s <= 300; ++s) {
    m_driver.clock().advanceSeconds(1.000001);
    m_network.Run();
    ASSERT_EQ(m_global.m_nServerTime, kServerSeconds + s);
  }
  EXPECT_EQ(asked(), before);
  m_global.m_pSceneState->setSceneState(nullptr, 29);
  for (int s = 301; s <= 601; ++s) {
    m_driver.clock().advanceSeconds(1.000001);
    m_network.Run();
  }
  EXPECT_EQ(asked(), before + 1);  // armed once, though two replies came
  EXPECT_EQ(m_global.m_nServerTime, kServerSeconds + 601);
}

// A whole login as the screens drive it, with every log line of the engine
// and the network framework kept: neither the log nor the user-defaults
// file holds the password digest or the channel session id; the digest is
// in the credential file, which only its owner may read.
TEST_F(SessionFlowTest, FullLoginKeepsItsSecretsOutOfLogAndUserDefaults) {
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  m_network.RegisterLogger([&log](const char* text) { log.push_back(text); });
  const std::string digest = md5Pwd("hunter2");
  const std::string session = "sess-\xF0\x9F\x98\x80-42";

  m_global.m_strUserName = "ann";
  m_global.m_strPassword = digest;
  m_global.m_strUniqueNumber = "100000001";
  m_global.LoginByUserNamePwd();
  ASSERT_TRUE(awaitState(0));
  ASSERT_EQ(state(), SceneState::kAccountLoginSucceeded);
  m_global.saveUserLoadData();
  m_global.loadArchive();
  ASSERT_TRUE(awaitState(SceneState::kArchiveRequested));

  m_global.SorviSDKLogin(true, "用户7", session);
  ASSERT_TRUE(awaitState(SceneState::kArchiveReceived));
  ASSERT_EQ(state(), SceneState::kChannelLoginSucceeded);
  m_global.loadArchive();
  ASSERT_TRUE(awaitState(SceneState::kArchiveRequested));
  settle();

  for (const std::string& line : log) {
    EXPECT_EQ(line.find(digest), std::string::npos) << line;
    EXPECT_EQ(line.find(session), std::string::npos) << line;
  }
  const std::string saved = fileText(engine::UserDefault::sharedUserDefault()->getFilePath());
  EXPECT_NE(saved.find("ann"), std::string::npos);  // the file is the one written
  EXPECT_EQ(saved.find(digest), std::string::npos);
  EXPECT_EQ(saved.find(session), std::string::npos);

  const std::string credentials = FileCredentialStore::defaultPath();
  EXPECT_EQ(FileCredentialStore(credentials).get("Loopback_PassWord"), digest);
  struct stat st {};
  ASSERT_EQ(::stat(credentials.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777u, 0600u);
}

// The status check after a return from the background. The directory's
// list splits into the resource address, the announcement page and the game
// servers; the chosen server's address and id are taken again. A server
// that is gone, in maintenance, or listed at an address that is not
// tcp://host:port, or a resource version "0", restarts from the loading
// scene after the pass; an unchanged list changes nothing visible.
TEST_F(SessionFlowTest, StatusCheckAfterTheBackground) {
  CVersion* version = CVersion::GetSingletonPtr();
  version->m_Version = "1.0.0";
  version->m_LResVer = "1";
  const std::string game = m_server.GameEndpoint();
  struct Entry {
    const char* name;
    const char* address;
    ServerStatus state;
  };
  const struct {
    const char* what;
    const char* chosen;
    std::vector<Entry> list;  // empty: the server's own list (the first two cases)
    const char* versions;     // empty: the server's own
    bool restarts;
    const char* address;  // the chosen server's address after the check; null: either
  } cases[] = {
      {"unchanged", "Loopback", {}, "", false, "game"},
      {"gone", "Elsewhere", {}, "", true, ""},
      {"maintenance", "Loopback", {{"Loopback", "game", SS_MAINTAIN}}, "", true, "game"},
      {"refused address", "Loopback", {{"Loopback", "ipc:///tmp/x", SS_FINE}}, "", true, ""},
      {"address without port", "Loopback", {{"Loopback", "tcp://127.0.0.1", SS_FINE}}, "", true, ""},
      {"with resource and announcement",
       "Loopback",
       {{"Resource", "http://127.0.0.1:1/res", SS_FINE},
        {"Announcement", "http://127.0.0.1:1/news", SS_FINE},
        {"Loopback", "game", SS_BUSY}},
       "",
       false,
       "game"},
      // The version's answer restarts at the end of its pass, which ends the
      // session: the list's answer is handled when it came in the same pass,
      // else dropped with the directory proxy.
      {"resource version 0", "Loopback", {{"Loopback", "game", SS_FINE}}, "1.0.0;0", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    engine::LogCapture capture(log);
    ServerList list;
    for (const Entry& e : c.list) {
      auto* s = list.add_servers();
      s->set_name(e.name);
      s->set_address(e.address == std::string("game") ? game : e.address);
      s->set_state(e.state);
      s->set_serverid(7);
    }
    if (!c.list.empty())
      m_server.OverrideAnswer("Directory", 4000, [list](const ServiceDesc& request, const std::string&) {
        return std::vector<std::string>{request.SerializeAsString(), list.SerializeAsString()};
      });
    const std::string versions = *c.versions ? c.versions : "1.0.0;1";
    m_server.OverrideAnswer("Directory", 4002, [versions](const ServiceDesc& request, const std::string&) {
      __RPC_Directory_GetVersion_RET_string__ reply;
      reply.set_returnvalue(versions);
      return std::vector<std::string>{request.SerializeAsString(), reply.SerializeAsString()};
    });
    m_network.Connect("Directory", m_server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
    m_global.m_pDirectoryProxy =
        std::make_unique<MyDirectoryProxy>(m_network.GetSocket("Directory")->GetConnection(), m_network);
    m_global.m_strServerName = c.chosen;
    m_global.m_strServerAddr = "stale";
    screenCalls().clear();
    int replies = 0;
    m_network.RegisterRecievedCallback([&](bool, const char* service, const char*) {
      if (std::string(service) == "Directory") ++replies;
    });
    m_global.CheckServerStatus();
    ASSERT_TRUE(pump([&] { return replies == 2 || !screenCalls().empty(); }));
    m_network.Run();  // the end of the pass after the replies
    if (c.address) {
      EXPECT_EQ(replies, 2);
      EXPECT_EQ(m_global.m_strServerAddr, *c.address ? game : std::string());
    }
    EXPECT_EQ(version->m_RResVer, versions.substr(versions.find(';') + 1));
    EXPECT_EQ(screenCalls(), c.restarts ? std::vector<std::string>{"LoadingLayer::scene"} : std::vector<std::string>{});
    for (const auto& server : m_global.m_serverList.servers()) EXPECT_NE(server.name(), "Resource");
    if (c.list.size() == 3) {
      EXPECT_EQ(m_global.m_strAnnounceUrl, "http://127.0.0.1:1/news");
      EXPECT_EQ(ResourceManager::instance().m_strResServerUrl, "http://127.0.0.1:1/res");
      EXPECT_EQ(m_global.m_nServerId, 7);
    }
    const bool refusedLine = std::any_of(log.begin(), log.end(), [](const std::string& l) {
      return l.find("refused the address") != std::string::npos;
    });
    EXPECT_EQ(refusedLine, std::string(c.what).find("address") != std::string::npos && c.list.size() == 1);
  }
  m_global.m_pDirectoryProxy.reset();
  m_global.CheckServerStatus();  // without the directory proxy: nothing
}

// The re-login with the kept channel session: accepted, every cached read
// is stale, the chat lines go, the user info is fetched and the
// action-point counter restarts; refused, nothing changes.
TEST_F(SessionFlowTest, ReloginWithTheKeptChannelSession) {
  m_global.SorviSDKLogin(true, "用户7", "sess-\xF0\x9F\x98\x80-42");
  ASSERT_TRUE(awaitState(0));
  for (const char* session : {"forged", "sess-\xF0\x9F\x98\x80-42"}) {
    SCOPED_TRACE(session);
    const bool accepted = std::string(session) != "forged";
    m_global.m_strSdkSession = session;
    m_global.m_nCacheMask = 0;
    m_global.m_chatRecords.m_worldChat.add(ChatRecordUnit::create(0, "a", "b", "c", true));
    m_sent.clear();
    int replies = 0;
    m_network.RegisterRecievedCallback([&](bool reply, const char*, const char* method) {
      if (reply && std::string(method) == (accepted ? "GetUserInfo" : "LoginSVOnPause")) ++replies;
    });
    m_global.ReGetUserInfo();
    ASSERT_TRUE(pump([&] { return replies == 1; }));
    settle();
    if (!accepted) {
      EXPECT_EQ(m_sent, std::vector<std::string>{"Login LoginSVOnPause"});
      EXPECT_EQ(m_global.m_nCacheMask, 0u);
      EXPECT_EQ(m_global.m_chatRecords.m_worldChat.size(), 1u);
      continue;
    }
    EXPECT_EQ(m_global.m_chatRecords.m_worldChat.size(), 0u);
    EXPECT_EQ(m_global.m_nCacheMask, 0xffffu & ~(1u << MASK_USER_INFO));
    for (const char* call : {"Game GetUserInfo", "Game GetActionPoint"})
      EXPECT_NE(std::find(m_sent.begin(), m_sent.end(), call), m_sent.end()) << call;
  }
}

// Entering the hub: the cached reads, the formation (once), the activities,
// the dungeon list, the achievements and the extra award; then, from the
// daily-task level on, today's tasks and the hub; below it the hub at once
// unless the guide takes over; a failed dungeon list opens nothing.
// A guide that takes over entering the hub or not, as a case says;
// installed in the core's links for its lifetime.
struct HubGuide : NoGuide {
  HubGuide() : installed(areaLinks().guide) {
    areaLinks().guide = [this]() -> GuideService* { return this; };
  }
  ~HubGuide() override { areaLinks().guide = installed; }
  bool EnterGameMainLayerBeforeTryGuide() override { return takesOver; }
  bool takesOver = false;
  std::function<GuideService*()> installed;
};

}  // namespace
