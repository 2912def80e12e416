// The login pollers against the loopback server over real sockets: each
// road from the game-server connection to the hub or to character creation,
// the refusals each one stops at, and replies that arrive after the screen
// has gone.
#include "LoginBaseLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginQuonType.pb.h"
#include "LoginScreens.h"
#include "LoginTestSupport.h"
#include "Session.h"
#include "base/UserDefault.h"
#include "menu/ControlButton.h"
#include "text/Label.h"

using namespace DataContract;

namespace {

// Frames of one reply to a request: its own header, then the body.
std::vector<std::string> replyWith(const ServiceDesc& request, const google::protobuf::Message& body) {
  return {request.SerializeAsString(), body.SerializeAsString()};
}

class LoginPollerTest : public ::testing::Test, public logintest::LoginWorld {
protected:
  LoginPollerTest() {
    takeServerList();
    const auto& server = global.m_serverList.servers(0);
    global.setServerNameAddr(server.name(), server.address(), server.serverid());
    layer = engine::createAutoreleased<LoginBaseLayer>();
    scene->addChild(layer, 1, 2);
  }
  // A new scene running with a new screen at tag 2 (the hub replaces the
  // scene a road ends in).
  LoginBaseLayer* freshScreen() {
    scene = engine::Scene::create();
    layer = engine::createAutoreleased<LoginBaseLayer>();
    scene->addChild(layer, 1, 2);
    driver.director()->replaceScene(scene);
    driver.frame(0);
    return layer;
  }

  // The user-info call answered with `error` from now on.
  void userInfoFails(ErrorCodes error) {
    server.OverrideAnswer("Game", 1000, [error](const ServiceDesc& request, const std::string&) {
      UserInfoMsg reply;
      reply.set_error(error);
      return replyWith(request, reply);
    });
  }
  // A Login call whose reply is an error code answered with `error`.
  template <class Ret>
  void loginFails(uint32_t method, ErrorCodes error) {
    server.OverrideAnswer("Login", method, [error](const ServiceDesc& request, const std::string&) {
      Ret reply;
      reply.set_returnvalue(error);
      return replyWith(request, reply);
    });
  }

  LoginBaseLayer* layer = nullptr;
};

// The calls of the road from a login to the hub, in the order they leave.
const std::vector<std::string> kToTheHub = {"Game GetUserInfo", "Game GetBlackList", "Game GetFriendList",
                                            "Game GetServerTime", "Game GetExDatas"};

bool sentInOrder(const std::vector<std::string>& sent, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const std::string& s : sent)
    if (at < wanted.size() && s == wanted[at]) ++at;
  return at == wanted.size();
}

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

// A refused channel session: the hint, back to 42, and the SDK is not
// opened again by the poller.
TEST_F(LoginPollerTest, RefusedChannelLoginWaitsInFortyTwo) {
  sdkAccepts = 0;
  layer->startLogin(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
  ASSERT_TRUE(stepUntil([&] { return !hints.empty(); }));
  settle();
  EXPECT_EQ(state(), 42);
  EXPECT_EQ(hints, std::vector<int>{ERR_NOT_LOGIN});
  EXPECT_EQ(sdkCalls, std::vector<std::string>{"login"});
  EXPECT_EQ(countSent("Game GetUserInfo"), 0);
}

// A refused account login stops in 45 with the poller gone; a failure
// state reached by the channel poller shows text 2066 and stops too.
TEST_F(LoginPollerTest, RefusedAccountLoginStops) {
  server.GetAccounts().AddUser("ann", md5Pwd("hunter2"));
  global.m_strUserName = "ann";
  global.m_strPassword = md5Pwd("wrong");
  layer->startLogin(schedule_selector(LoginBaseLayer::updateLoginByAccount));
  ASSERT_TRUE(reachState(45));
  EXPECT_EQ(hints, std::vector<int>{ERR_WRONG_PWD});
  setState(38);  // a poller still scheduled would go on from here
  settle();
  EXPECT_EQ(state(), 38);

  layer->schedule(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
  setState(39);
  step();
  EXPECT_EQ(state(), 45);
  setState(38);
  settle();
  EXPECT_EQ(state(), 38);
}

// No character: state 27 and the creation screen in the screen's place,
// the poller gone. Another user-info error stops the poller with its hint.
TEST_F(LoginPollerTest, UserInfoErrors) {
  userInfoFails(ERR_CHAR_NOT_EXIST);
  layer->startLogin(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
  // 27 is set by the reply and taken by the poller within one pass; the
  // creation screen then starts again from 0.
  ASSERT_TRUE(stepUntil([&] { return dynamic_cast<CreateCharLayer*>(scene->getChildByTag(2)) != nullptr; }));
  EXPECT_EQ(global.m_nScreenId, 1003);
  EXPECT_TRUE(hints.empty());
  EXPECT_EQ(countSent("Game GetBlackList"), 0);

  auto* second = engine::createAutoreleased<LoginBaseLayer>();
  scene->removeChildByTag(2);
  scene->addChild(second, 1, 2);
  global.m_pServerProxy.reset();
  network.Disconnect("Login&Game");
  userInfoFails(ERR_INVALID_MESSAGE);
  second->startLogin(schedule_selector(LoginBaseLayer::updateLoginBySorviAccount));
  ASSERT_TRUE(stepUntil([&] { return !hints.empty(); }));
  EXPECT_EQ(hints, std::vector<int>{ERR_INVALID_MESSAGE});
  EXPECT_EQ(state(), 26);
  setState(31);
  settle();
  EXPECT_EQ(state(), 31);  // nobody entered the hub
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

// The device road's refusals, and a refusal that arrives after the screen
// has left the scene and died: nothing touches the dead layer.
TEST_F(LoginPollerTest, DeviceRefusalsAndRepliesAfterTheScreenWent) {
  const struct {
    const char* name;
    bool layerGone;
  } cases[] = {{"screen shown", false}, {"screen gone", true}};
  loginFails<__RPC_Login_NewUserByMac_RET_ErrorCodes__>(2000, ERR_SERVER_FULL);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    global.m_strUniqueNumber = std::string("1000001") + (c.layerGone ? "2" : "1");
    auto* screen = engine::createAutoreleased<LoginBaseLayer>();
    scene->removeChildByTag(2);
    scene->addChild(screen, 1, 2);
    screen->startLogin(schedule_selector(LoginBaseLayer::updateLoginByMac));
    ASSERT_TRUE(reachState(19));  // NewUserByMac is on its way
    if (c.layerGone) {
      scene->removeChildByTag(2);
      driver.frame(0);  // the pool lets it go
    }
    ASSERT_TRUE(stepUntil([&] { return !hints.empty(); }));
    EXPECT_EQ(hints, std::vector<int>{ERR_SERVER_FULL});
    EXPECT_EQ(state(), 21);
    setState(22);
    settle();
    EXPECT_EQ(state(), 22);  // the poller stopped
    global.m_pServerProxy.reset();
    network.Disconnect("Login&Game");
  }
}

TEST_F(LoginPollerTest, ServerButtonShowsTheChosenServer) {
  engine::ControlButton* button = layer->getServerButton();
  ASSERT_NE(button, nullptr);
  auto* title = dynamic_cast<engine::LabelTTF*>(button->getTitleLabel());
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->getString(), "Loopback");
  EXPECT_EQ(button->getPreferredSize().width, 170);
  EXPECT_EQ(button->getPosition().x, layer->getContentSize().width / 2);  // configuration 1004 "0;150"
  EXPECT_EQ(button->getPosition().y, 150);
  global.m_strServerName = "Other";
  layer->refreshServerBtn();
  title = dynamic_cast<engine::LabelTTF*>(button->getTitleLabel());
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->getString(), "Other");
  layer->callbackChangeServer(nullptr, engine::kControlEventTouchUpInside);
  EXPECT_NE(layer->getChildByTag(10000), nullptr);
}

}  // namespace
