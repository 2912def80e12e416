// The account screen against the loopback server over real sockets: it
// takes the enter-game screen's place, its password box is masked and
// emptied by typing a new name, an incomplete form sends nothing, a login
// goes through the account poller with the password's digest, and the
// device-account switch asks the directory for a number kept for the chosen
// server.
#include "LoginLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "AccountTestSupport.h"
#include "CResetPasswordLayer.h"
#include "Dialog.h"
#include "MyDirectoryProxy.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "Session.h"
#include "base/UserDefault.h"
#include "menu/Menu.h"
#include "views/EditBox.h"

namespace {

class AccountScreen : public accounttest::AccountWorld {
protected:
  AccountScreen() { useHooks(); }
  LoginLayer* open() {
    scene->addChild(engine::Node::create(), 0, 1);
    scene->addChild(engine::Node::create(), 1, 2);
    EXPECT_EQ(LoginLayer::scene(), scene);
    driver.frame();
    return dynamic_cast<LoginLayer*>(scene->getChildByTag(2));
  }
  void tapAt(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Rect box = node->boundingBoxInWorld();
    driver.tap(engine::Point(box.getMidX(), box.getMidY()));
  }
  void tapLogin(LoginLayer* layer) {
    tapAt(layer->getChildByTag(LoginLayer::kLoginMenuTag)->getChildByTag(LoginLayer::kLoginButtonTag));
  }
};

TEST_F(AccountScreen, TakesThePlaceOfTheEnterGameScreen) {
  setState(45);
  LoginLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(global.m_nScreenId, 1014);
  EXPECT_EQ(scene->getChildByTag(1), nullptr);
  EXPECT_EQ(state(), 0);
  layer->passwordBox()->typeText("secret");
  EXPECT_EQ(layer->passwordBox()->getDisplayedText(), "******");
  layer->userNameBox()->typeText("ann");
  EXPECT_STREQ(layer->passwordBox()->getText(), "");  // a new name empties the password
  // The reset screen, which no control opens, goes over the running scene.
  layer->onResetPassword(nullptr);
  EXPECT_EQ(scene->getChildren().back()->getZOrder(), 2);
  EXPECT_NE(dynamic_cast<CResetPasswordLayer*>(scene->getChildren().back()), nullptr);
}

TEST_F(AccountScreen, AnIncompleteFormSendsNothing) {
  LoginLayer* layer = open();
  for (const char* name : {"", "ann"}) {
    HintBox::destroySelf();
    layer->userNameBox()->setText(name);
    layer->passwordBox()->setText(std::string(name).empty() ? "secret" : "");
    tapLogin(layer);
    EXPECT_EQ(hint(), text(2062)) << name;
    EXPECT_EQ(state(), 0);
  }
}

// The account poller logs in with the user name and the digest; a wrong
// password stops it in 45.
TEST_F(AccountScreen, LogsInWithThePasswordDigest) {
  server.GetAccounts().AddUser("ann", md5Pwd("secret"));
  LoginLayer* layer = open();
  layer->userNameBox()->typeText("ann");
  layer->passwordBox()->typeText("wrong!");
  tapLogin(layer);
  ASSERT_TRUE(frameUntil([&] { return state() == 45; }));
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_WRONG_PWD});

  layer->passwordBox()->typeText("secret");
  tapLogin(layer);
  ASSERT_TRUE(frameUntil([&] { return global.m_nLoginStyle == 1; }));  // the login's reply
  EXPECT_EQ(global.m_strUserName, "ann");
  EXPECT_EQ(global.m_strPassword, md5Pwd("secret"));
  EXPECT_EQ(global.m_nLoginStyle, 1);
}

// The device account: a question first unless the account is a user-name
// one; the number the directory hands out is kept for the chosen server and
// the enter-game screen comes back.
TEST_F(AccountScreen, BackToTheDeviceAccount) {
  LoginLayer* layer = open();
  global.m_nLoginStyle = 0;
  layer->onMenuLocalAccount(nullptr, engine::kControlEventTouchUpInside);
  bool asked = false;
  for (engine::Node* child : layer->getChildren()) asked = asked || dynamic_cast<Dialog*>(child);
  EXPECT_TRUE(asked);

  network.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  ASSERT_NE(global.m_pDirectoryProxy, nullptr);
  EXPECT_EQ(state(), SceneState::kDirectoryConnected);
  screenCalls().clear();
  layer->schedule(schedule_selector(LoginLayer::updateGetUniqueNumber));
  ASSERT_TRUE(frameUntil([&] { return !global.m_strUniqueNumber.empty(); }));
  EXPECT_EQ(global.m_strUniqueNumber, "100000001");
  EXPECT_EQ(engine::UserDefault::sharedUserDefault()->getStringForKey("Loopback_UniqueNumber"), "100000001");
  EXPECT_EQ(global.m_nScreenId, 1015);
}

}  // namespace
