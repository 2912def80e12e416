// The password-reset screen against the loopback server over real sockets:
// a reset whose new password then logs in, the local checks, the code
// request's count-down, and a reply that comes after the screen has gone.
#include "CResetPasswordLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "AccountTestSupport.h"
#include "CredentialStore.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "Session.h"
#include "base/UserDefault.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

const char kPhone[] = "13800000000";

class ResetScreen : public accounttest::AccountWorld {
protected:
  ResetScreen() {
    useHooks();
    server.GetAccounts().AddUser(kPhone, md5Pwd("old-secret"));
    global.m_strUserName = kPhone;
  }
  CResetPasswordLayer* open() {
    CResetPasswordLayer* layer = CResetPasswordLayer::create();
    scene->addChild(layer, 2);
    driver.frame();
    return layer;
  }
  void tapButton(CResetPasswordLayer* layer, int tag) {
    auto* menu = layer->getChildByTag(CResetPasswordLayer::kButtonMenuTag);
    ASSERT_NE(menu, nullptr);
    tapAt(menu->getChildByTag(tag));
  }
  void tapAt(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Rect box = node->boundingBoxInWorld();
    driver.tap(engine::Point(box.getMidX(), box.getMidY()));
  }
  void tapRequest(CResetPasswordLayer* layer) { tapAt(layer->requestMenu()->getChildren().front()); }
};

// The fault mended: the new password's digest goes once hashed, as logins
// send it, so the reset password logs in afterwards.
TEST_F(ResetScreen, AResetPasswordLogsIn) {
  CResetPasswordLayer* layer = open();
  EXPECT_NE(network.GetSocket("Login&Game"), nullptr);
  EXPECT_EQ(state(), SceneState::kGameServerConnected);
  EXPECT_STREQ(layer->phoneBox()->getText(), kPhone);  // filled with the user name
  tapRequest(layer);
  ASSERT_TRUE(frameUntil([&] { return hint() == text(8007); }));

  layer->codeBox()->typeText(LoginAccounts::kIdentifyCode);
  layer->newPasswordBox()->typeText("new-secret");
  EXPECT_EQ(layer->newPasswordBox()->getInputFlag(), engine::kEditBoxInputFlagPassword);
  EXPECT_EQ(layer->newPasswordBox()->getDisplayedText(), "**********");
  layer->retain();
  tapButton(layer, CResetPasswordLayer::kConfirmTag);
  ASSERT_TRUE(frameUntil([&] { return hint() == text(8207); }));
  EXPECT_NE(scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(global.m_nLoginStyle, 1);
  EXPECT_EQ(global.m_strUserName, kPhone);
  EXPECT_EQ(global.m_strPassword, md5Pwd("new-secret"));
  EXPECT_EQ(global.m_strUniqueNumber, "");
  EXPECT_EQ(engine::UserDefault::sharedUserDefault()->getStringForKey("Loopback_LastLoginStyle"), "1");
  EXPECT_EQ(global.m_pCredentials->get("Loopback_PassWord"), md5Pwd("new-secret"));
  // Once the hint has been read the screen goes back: blocker lifted,
  // connection closed, layer removed.
  ASSERT_TRUE(frameUntil([&] { return layer->getParent() == nullptr; }));
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(network.GetSocket("Login&Game"), nullptr);
  layer->release();

  // An account login with what was remembered.
  network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
  global.LoginByUserNamePwd();
  ASSERT_TRUE(frameUntil([&] { return state() != SceneState::kGameServerConnected; }));
  EXPECT_EQ(state(), SceneState::kAccountLoginSucceeded);
}

// Nothing is sent while the form is incomplete; a code with a letter passes
// (only the phone is checked for digits), and the server's refusal is shown.
TEST_F(ResetScreen, ChecksTheFormInOrder) {
  struct Case {
    const char* phone;
    const char* code;
    const char* password;
    std::string hint;
  } cases[] = {
      {"", "1234", "new-secret", text(2112)},
      {"138 0000", "1234", "new-secret", text(2063)},
      {kPhone, "123", "new-secret", text(8005)},
      {kPhone, "12345", "new-secret", text(8005)},
      {kPhone, "12a4", "", text(2062)},
      {kPhone, "12a4", "12345", text(2060)},
      // No code was asked for this phone: the server refuses.
      {kPhone, "12a4", "123456", errorString(DataContract::ERR_INDENTIFYCODE_ERROR, true)},
  };
  CResetPasswordLayer* layer = open();
  for (const Case& c : cases) {
    HintBox::destroySelf();
    layer->phoneBox()->setText(c.phone);
    layer->codeBox()->setText(c.code);
    layer->newPasswordBox()->setText(c.password);
    tapButton(layer, CResetPasswordLayer::kConfirmTag);
    ASSERT_TRUE(frameUntil([&] { return !hint().empty(); })) << c.phone << " " << c.code << " " << c.password;
    EXPECT_EQ(hint(), c.hint) << c.phone << " " << c.code << " " << c.password;
  }
  EXPECT_EQ(global.m_nLoginStyle, 0);  // nothing remembered
}

TEST_F(ResetScreen, TheCodeCanBeAskedAgainAfterThirtyFiveSeconds) {
  CResetPasswordLayer* layer = open();
  layer->phoneBox()->setText("");
  tapRequest(layer);
  EXPECT_EQ(hint(), text(2112));
  layer->phoneBox()->setText("1380000000x");
  tapRequest(layer);
  EXPECT_EQ(hint(), text(2063));
  EXPECT_EQ(layer->countDownLabel()->getString(), text(8200));

  layer->phoneBox()->setText(kPhone);
  tapRequest(layer);
  EXPECT_STREQ(layer->countDownLabel()->getString(), "35");
  EXPECT_FALSE(layer->requestMenu()->isEnabled());
  driver.runFor(10.5f);
  EXPECT_STREQ(layer->countDownLabel()->getString(), "25");
  driver.runFor(25);  // 35.5 s: the last second
  EXPECT_STREQ(layer->countDownLabel()->getString(), "0");
  EXPECT_FALSE(layer->requestMenu()->isEnabled());
  driver.runFor(1);
  EXPECT_EQ(layer->countDownLabel()->getString(), text(8200));
  EXPECT_TRUE(layer->requestMenu()->isEnabled());
}

// A reply that arrives once the screen has left the scene does nothing.
TEST_F(ResetScreen, AReplyAfterTheScreenLeftIsIgnored) {
  CResetPasswordLayer* layer = open();
  layer->retain();
  tapRequest(layer);
  layer->removeFromParent();
  // A later call's reply: by then the code request's reply has been handled.
  bool answered = false;
  global.m_pServerProxy->GetServerTime(0, [&](const int64_t&) { answered = true; }, {});
  ASSERT_TRUE(frameUntil([&] { return answered; }));
  driver.frames(5);
  EXPECT_EQ(hint(), "");
  layer->release();
}

}  // namespace
