// The enter-game screen inside the loading scene: its place and controls,
// entering the game (no server, a server in maintenance, a normal server),
// the back-key dialog, and the default-server choice of a server-list
// reply. A release build has no developer tap areas.
#include "LoginOKLayer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Dialog.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "LoginTestSupport.h"
#include "base/Random.h"
#include "base/UserDefault.h"
#include "menu/Menu.h"
#include "text/Label.h"

namespace {

class LoginOKLayerTest : public ::testing::Test, public logintest::LoginWorld {
protected:
  LoginOKLayerTest() {
    LoginOKLayer::s_nMaintainUnlock = LoginOKLayer::kUnlockStart;
    takeServerList();
    // The loading scene's three children.
    scene->addChild(engine::Layer::create(), -1, 0);
    scene->addChild(CLogoLayer::create(), 0, 1);
    scene->addChild(engine::Layer::create(), 1, 2);
  }
  ~LoginOKLayerTest() override { LoginOKLayer::s_nMaintainUnlock = LoginOKLayer::kUnlockStart; }

  void chooseListed(int state) {
    auto* s = global.m_serverList.mutable_servers(0);
    s->set_state(static_cast<ServerStatus>(state));
    global.setServerNameAddr(s->name(), s->address(), s->serverid());
  }
  LoginOKLayer* show() {
    LoginOKLayer::scene();
    return dynamic_cast<LoginOKLayer*>(scene->getChildByTag(2));
  }
  std::string hintText() const {
    HintBox* box = HintBox::current();
    return box ? box->getHint() : std::string();
  }
};

TEST_F(LoginOKLayerTest, TakesTheScreensPlaceInTheLoadingScene) {
  chooseListed(1);
  engine::Node* logo = scene->getChildByTag(1);
  LoginOKLayer* screen = show();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(driver.runningScene(), scene);
  EXPECT_EQ(scene->getChildByTag(1), logo);
  EXPECT_EQ(screen->getZOrder(), 1);
  EXPECT_EQ(global.m_nScreenId, 1015);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(screen->getChildByTag(ChooseServerLayer::kTag), nullptr);  // the chosen server is listed

  // Hidden until a flow shows them; a release build has no tap areas.
  EXPECT_FALSE(screen->getChangeAccountButton()->isVisible());
  EXPECT_FALSE(screen->getAccountLabel()->isVisible());
  EXPECT_EQ(screen->getAccountText(), dictionaryText(LoginOKLayer::kDeviceAccountText));
  if (!LoginOKLayer::hasDeveloperTaps()) {
    auto* menu = dynamic_cast<engine::Menu*>(screen->getEnterButton()->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    int menus = 0;
    for (engine::Node* child : screen->getChildren()) menus += dynamic_cast<engine::Menu*>(child) != nullptr;
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(screen->getTapArea(0), nullptr);
    EXPECT_EQ(screen->getClearAccountItem(), nullptr);
  }

  // The logo layer is put back when the scene has none.
  scene->removeChildByTag(1);
  global.m_nLoginStyle = 1;
  global.m_strUserName = "ann";
  engine::UserDefault::sharedUserDefault()->setStringForKey("Loopback_UserName", "ann");  // ResetAccount reads it
  screen = show();
  EXPECT_NE(dynamic_cast<CLogoLayer*>(scene->getChildByTag(1)), nullptr);
  EXPECT_EQ(screen->getAccountText(), "ann");
  EXPECT_STREQ(screen->getAccountLabel()->getString(), "ann");
}

TEST_F(LoginOKLayerTest, UnlistedServerOpensTheList) {
  global.setServerNameAddr("Gone", "tcp://127.0.0.1:1", 9);
  LoginOKLayer* screen = show();
  ASSERT_NE(screen->getChildByTag(ChooseServerLayer::kTag), nullptr);
  EXPECT_TRUE(screen->getChildByTag(ChooseServerLayer::kTag)->isVisible());
}

TEST_F(LoginOKLayerTest, EnterGame) {
  // No address: the list instead of a connection.
  global.setServerNameAddr("", "", -1);
  LoginOKLayer* screen = show();
  screen->getChildByTag(ChooseServerLayer::kTag)->setVisible(false);
  screen->onMenuEnterGame(nullptr);
  EXPECT_TRUE(screen->getChildByTag(ChooseServerLayer::kTag)->isVisible());
  EXPECT_EQ(network.GetSocket("Login&Game"), nullptr);

  // In maintenance: hint 9002, state 4 and a fresh list, no connection.
  chooseListed(3);
  screen = show();
  sent.clear();
  screen->onMenuEnterGame(nullptr);
  EXPECT_EQ(hintText(), dictionaryText(LoginOKLayer::kMaintenanceText));
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(sent, std::vector<std::string>{"Directory GetServerList"});
  ASSERT_TRUE(stepUntil([&] { return global.m_serverList.servers(0).state() != 3; }));  // the server's own list
  EXPECT_EQ(global.m_strServerName, "Loopback");
  EXPECT_EQ(global.m_strServerAddr, server.GameEndpoint());
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(network.GetSocket("Login&Game"), nullptr);

  // Unlocked (or not in maintenance): the connection and the channel SDK.
  chooseListed(3);
  LoginOKLayer::s_nMaintainUnlock = 0;
  global.m_nCacheMask = 0;
  screen->onMenuEnterGame(nullptr);
  EXPECT_NE(network.GetSocket("Login&Game"), nullptr);
  EXPECT_EQ(state(), 14);
  EXPECT_EQ(global.m_nCacheMask, 0xffffu);
  ASSERT_TRUE(stepUntil([&] { return !sdkCalls.empty(); }));
  EXPECT_EQ(sdkCalls, std::vector<std::string>{"login"});
  EXPECT_TRUE(reachState(29));
}

// The back key asks; its confirmation is this screen's own quit (the SDK
// shut down, the director ended).
TEST_F(LoginOKLayerTest, BackKeyAsksBeforeQuitting) {
  chooseListed(1);
  LoginOKLayer* screen = show();
  EXPECT_TRUE(driver.pressBack());
  Dialog* dialog = nullptr;
  for (engine::Node* child : screen->getChildren())
    if ((dialog = dynamic_cast<Dialog*>(child))) break;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getZOrder(), LoginOKLayer::kQuitDialogZOrder);
  EXPECT_EQ(dialog->getType(), Dialog::DT_QUESTION);
  ASSERT_NE(dialog->m_pConfirmBtn, nullptr);
  dialog->m_pConfirmBtn->activate();
  EXPECT_EQ(sdkCalls, std::vector<std::string>{"destroy"});
  driver.frame(0);
  EXPECT_TRUE(driver.director()->isEnded());
}

TEST_F(LoginOKLayerTest, EnterButtonPulsesUntilPressed) {
  chooseListed(1);
  LoginOKLayer* screen = show();
  engine::MenuItem* enter = screen->getEnterButton();
  EXPECT_EQ(enter->getSoundNumber(), LoginOKLayer::kEnterSound);
  EXPECT_NE(enter->getActionByTag(CCLogInMenuItem::kPulseTag), nullptr);
  driver.frames(30);  // 0.5 s: at the top of the pulse
  EXPECT_NEAR(enter->getScale(), 1.1f, 0.01f);
  enter->selected();
  EXPECT_EQ(enter->numberOfRunningActions(), 0u);
  enter->unselected();
  EXPECT_NE(enter->getActionByTag(CCLogInMenuItem::kPulseTag), nullptr);
}

// The default server of a list: the remembered name when listed (else
// none), else a random recommended server, else the first.
TEST_F(LoginOKLayerTest, ServerListReplyChoosesTheDefault) {
  auto listOf = [](const std::vector<std::pair<std::string, int>>& entries) {
    ServerList list;
    for (const auto& [name, state] : entries) {
      auto* s = list.add_servers();
      s->set_name(name);
      s->set_address("tcp://host-" + name + ":8888");
      s->set_state(static_cast<ServerStatus>(state));
    }
    return list;
  };
  const ServerList three = listOf({{"A", 1}, {"Resource", 1}, {"B", 5}, {"Announcement", 1}, {"C", 5}});
  const struct {
    std::string remembered;
    ServerList list;
    std::set<std::string> chosen;  // empty: none chosen
  } cases[] = {
      {"", three, {"B", "C"}},
      {"", listOf({{"A", 1}, {"B", 2}}), {"A"}},
      {"", listOf({{"A", 1}, {"B", 5}, {"C", 2}}), {"B"}},  // exactly one recommended
      {"A", three, {"A"}},
      {"Gone", three, {}},
      {"", listOf({}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered + " of " + std::to_string(c.list.servers_size()));
    for (long seed = 0; seed < 8; ++seed) {
      engine::seedRandom48(seed);
      global.setServerNameAddr(c.remembered, "tcp://old:1", 1);
      applyServerList(c.list);
      if (c.chosen.empty()) {
        EXPECT_EQ(global.m_strServerAddr, "");
      } else {
        EXPECT_EQ(c.chosen.count(global.m_strServerName), 1u) << global.m_strServerName;
        EXPECT_EQ(global.m_strServerAddr, "tcp://host-" + global.m_strServerName + ":8888");
      }
    }
  }
  applyServerList(three);
  EXPECT_EQ(global.m_serverList.servers_size(), 3);
  EXPECT_EQ(global.m_strAnnounceUrl, "tcp://host-Announcement:8888");
}

}  // namespace
