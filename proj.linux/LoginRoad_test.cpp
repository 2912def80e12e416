// The login roads that cross the areas: from the game-server connection
// through the social area's blacklist and the archives to the hub, with
// every area's screens and services, as in the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginPollerTestSupport.h"
#include "Session.h"
#include "base/UserDefault.h"

using namespace DataContract;

namespace {

using namespace loginpoller;

TEST_F(LoginPollerTest, EachPollerReachesTheHub) {
  server.GetAccounts().AddUser("ann", md5Pwd("hunter2"));
  server.GetAccounts().AddDevice("100000077");
  const struct {
    const char* name;
    engine::SEL_SCHEDULE poller;
    std::function<void(Global&)> account;
    std::vector<std::string> login;  // the login calls, in order
    int style;                       // stored afterwards
  } cases[] = {
      {"channel",
       schedule_selector(LoginBaseLayer::updateLoginBySorviAccount),
       [](Global&) {},
       {"Login LoginSVBySid"},
       0},
      {"account",
       schedule_selector(LoginBaseLayer::updateLoginByAccount),
       [](Global& g) {
         g.m_strUserName = "ann";
         g.m_strPassword = md5Pwd("hunter2");
       },
       {"Login LoginByUserNamePwd"},
       1},
      {"device with a user",
       schedule_selector(LoginBaseLayer::updateLoginByMac),
       [](Global& g) { g.m_strUniqueNumber = "100000077"; },
       {"Login GetUserList", "Login LoginByMac"},
       0},
      {"device without a user",
       schedule_selector(LoginBaseLayer::updateLoginByMac),
       [](Global& g) { g.m_strUniqueNumber = "100000078"; },
       {"Login GetUserList", "Login NewUserByMac", "Login LoginByMac"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    global.m_nLoginStyle = 0;
    c.account(global);
    sent.clear();
    screenCalls().clear();
    freshScreen()->startLogin(c.poller);
    EXPECT_EQ(state(), 14);  // the connection is reported inside the call
    ASSERT_TRUE(reachState(29));
    std::vector<std::string> road = c.login;
    road.insert(road.end(), kToTheHub.begin(), kToTheHub.end());
    EXPECT_TRUE(sentInOrder(sent, road));
    EXPECT_EQ(countSent("Login NewUserByMac"), c.login.size() == 3 ? 1 : 0);
    EXPECT_TRUE(stepUntil([&] { return calledScreen("GameMainLayer::scene"); }));
    EXPECT_TRUE(hints.empty());
    engine::UserDefault* defaults = engine::UserDefault::sharedUserDefault();
    EXPECT_EQ(defaults->getStringForKey("LastLoginServerName"), "Loopback");
    EXPECT_EQ(defaults->getStringForKey("Loopback_LastLoginStyle"), std::to_string(c.style));
    EXPECT_TRUE(defaults->getBoolForKey("bSavePwd"));
    ASSERT_NE(global.m_pAccount, nullptr);
    EXPECT_EQ(global.m_pAccount->id(), std::to_string(server.GetFixture().user.heroinfo().id()));
    global.m_pServerProxy.reset();
    network.Disconnect("Login&Game");
  }
  EXPECT_EQ(sdkCalls, std::vector<std::string>{"login"});
}

// A failed blacklist request empties the list, shows its hint and still
// leads to the server time, the archives and the hub.
TEST_F(LoginPollerTest, BlacklistFailureStillEntersTheHub) {
  server.OverrideAnswer("Game", 1012, [](const ServiceDesc& request, const std::string&) {
    FriendListMsg reply;
    reply.set_error(ERR_INVALID_MESSAGE);
    return replyWith(request, reply);
  });
  layer->startLogin(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
  ASSERT_TRUE(reachState(29));
  EXPECT_EQ(hints, std::vector<int>{ERR_INVALID_MESSAGE});
  EXPECT_TRUE(global.m_state.blackList.empty());
  EXPECT_TRUE(sentInOrder(sent, {"Game GetBlackList", "Game GetServerTime", "Game GetExDatas"}));
}

}  // namespace
