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
#include "LoginPollerTestSupport.h"
#include "LoginTestSupport.h"
#include "Session.h"
#include "base/UserDefault.h"
#include "menu/ControlButton.h"
#include "text/Label.h"

using namespace DataContract;

namespace {

using namespace loginpoller;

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
