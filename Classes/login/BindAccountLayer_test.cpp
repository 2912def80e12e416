// The account-binding screen against the loopback server over real
// sockets: a device account bound in quit mode 0 (the screen connects, back
// pops its scene) whose new user name then logs in, the local checks, quit
// mode 1 (the connection is up, back returns to the hub) and a refusal.
#include "BindAccountLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "AccountTestSupport.h"
#include "CredentialStore.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "ScreenCalls.h"
#include "Session.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "views/EditBox.h"

namespace {

const char kDevice[] = "100000007";

class BindScreen : public accounttest::AccountWorld {
protected:
  BindScreen() {
    useHooks();
    server.GetAccounts().AddDevice(kDevice);
    global.m_strUniqueNumber = kDevice;
    BindAccountLayer::eQuitType = 0;
  }
  ~BindScreen() override { BindAccountLayer::eQuitType = 0; }

  // The binding scene pushed over the running one.
  BindAccountLayer* open() {
    driver.director()->pushScene(BindAccountLayer::scene());
    driver.frame();
    EXPECT_EQ(global.m_nScreenId, 1001);
    return dynamic_cast<BindAccountLayer*>(driver.runningScene()->getChildren().front());
  }
  void fill(BindAccountLayer* layer, const char* name, const char* password, const char* phone, const char* mail) {
    layer->userNameBox()->setText(name);
    layer->passwordBox()->setText(password);
    layer->phoneBox()->setText(phone);
    layer->mailBox()->setText(mail);
  }
  void tapButton(BindAccountLayer* layer, int tag) {
    engine::Node* item = layer->getChildByTag(BindAccountLayer::kButtonMenuTag)->getChildByTag(tag);
    ASSERT_NE(item, nullptr);
    const engine::Rect box = item->boundingBoxInWorld();
    driver.tap(engine::Point(box.getMidX(), box.getMidY()));
  }
};

TEST_F(BindScreen, ABoundDeviceAccountLogsInByItsNewName) {
  BindAccountLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  fill(layer, "ann_7", "", "", "");
  layer->passwordBox()->typeText("secret");
  EXPECT_EQ(layer->passwordBox()->getDisplayedText(), "******");  // masked
  tapButton(layer, BindAccountLayer::kConfirmTag);                // empty phone and mail are sent as they are
  ASSERT_TRUE(frameUntil([&] { return hint() == text(2065); }));
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(global.m_nLoginStyle, 1);
  EXPECT_EQ(global.m_strUserName, "ann_7");
  EXPECT_EQ(global.m_strPassword, md5Pwd("secret"));
  EXPECT_EQ(global.m_strUniqueNumber, "");
  EXPECT_EQ(global.m_pCredentials->get("Loopback_PassWord"), md5Pwd("secret"));
  // Back pops the binding scene once the hint has been read.
  ASSERT_TRUE(frameUntil([&] { return driver.runningScene() == scene; }));
  EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);

  global.LoginByUserNamePwd();
  ASSERT_TRUE(frameUntil([&] { return state() != 0; }));
  EXPECT_EQ(state(), SceneState::kAccountLoginSucceeded);
}

TEST_F(BindScreen, ChecksTheFormBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    const char* password;
    const char* phone;
    int hint;
  } cases[] = {
      {"", "secret", "", 8217},
      // Upper case is not among configuration 1030's characters.
      {"Ann", "secret", "", 1020},
      {"ann x", "secret", "", 1020},
      {"ann", "secret", "138-0000", 2063},
      {"ann", "", "13800000000", 2062},
      {"ann", "12345", "", 2060},
  };
  BindAccountLayer::eQuitType = 1;
  BindAccountLayer* layer = open();
  for (const Case& c : cases) {
    HintBox::destroySelf();
    setState(29);
    fill(layer, c.name, c.password, c.phone, "a@b.c");
    tapButton(layer, BindAccountLayer::kConfirmTag);
    EXPECT_EQ(hint(), text(c.hint)) << c.name << " " << c.password << " " << c.phone;
    EXPECT_EQ(state(), 29);
  }
}

// In quit mode 1 the game connection is up: confirming goes to 15 at once;
// a name in use is refused by the server and the form stays; back returns
// to the hub.
TEST_F(BindScreen, FromTheHubTheConnectionIsReused) {
  server.GetAccounts().AddUser("taken", md5Pwd("whatever"));
  global.m_pServerProxy->LoginByMac(kDevice, 1, [](const DataContract::ErrorCodes&) {}, {});
  BindAccountLayer::eQuitType = 1;
  BindAccountLayer* layer = open();
  fill(layer, "taken", "secret", "13800000000", "a@b.c");
  tapButton(layer, BindAccountLayer::kConfirmTag);
  EXPECT_EQ(state(), 15);
  ASSERT_TRUE(frameUntil([&] { return !hint().empty(); }));
  EXPECT_EQ(hint(), errorString(DataContract::ERR_USER_NAME_IN_USE, true));
  EXPECT_EQ(state(), 0);
  EXPECT_STREQ(layer->userNameBox()->getText(), "taken");
  EXPECT_EQ(global.m_nLoginStyle, 0);

  screenCalls().clear();
  tapButton(layer, BindAccountLayer::kBackTag);
  EXPECT_EQ(state(), 29);
}

}  // namespace
