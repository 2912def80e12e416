// The server list panel: the grid's shape and state texts, the choice with
// the account data remembered per server (and the device number asked for
// a device account without one), and closing by a touch outside.
#include "ChooseServerLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "CredentialStore.h"
#include "LoginScreens.h"
#include "LoginTestSupport.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

class ChooseServerTest : public ::testing::Test, public logintest::LoginWorld {
protected:
  // Servers "S0".. with the given states, all at the loopback game socket.
  void servers(const std::vector<int>& states) {
    global.m_serverList.Clear();
    for (size_t i = 0; i < states.size(); ++i) {
      auto* s = global.m_serverList.add_servers();
      s->set_name("S" + std::to_string(i));
      s->set_address(server.GameEndpoint());
      s->set_state(static_cast<ServerStatus>(states[i]));
      s->set_serverid(static_cast<int>(10 + i));
    }
  }
  // The screen the panel opens over, at tag 2 of the scene.
  LoginBaseLayer* screen() {
    if (!m_screen) {
      m_screen = engine::createAutoreleased<LoginBaseLayer>();
      scene->addChild(m_screen, 1, 2);
    }
    return m_screen;
  }
  ChooseServerLayer* open() {
    ChooseServerLayer::showServerList(screen());
    return dynamic_cast<ChooseServerLayer*>(screen()->getChildByTag(ChooseServerLayer::kTag));
  }
  static const char* labelText(engine::Node* button, int tag) {
    auto* label = dynamic_cast<engine::LabelTTF*>(button ? button->getChildByTag(tag) : nullptr);
    return label ? label->getString() : "";
  }

  LoginBaseLayer* m_screen = nullptr;
};

TEST_F(ChooseServerTest, GridShowsEveryServerWithItsState) {
  servers({1, 2, 3, 4, 5});
  ChooseServerLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  GridView* grid = panel->getGrid();
  EXPECT_EQ(panel->rowsInGridView(grid), 3u);
  EXPECT_EQ(panel->columnsInGridView(grid), 2u);
  EXPECT_EQ(panel->cellSizeForTable(grid).width, grid->getViewSize().width / 2);
  EXPECT_EQ(panel->cellSizeForTable(grid).height, grid->getViewSize().height / 4);

  const struct {
    int state;
    int text;
    engine::Color3B colour;
  } looks[] = {{1, 2131, {132, 255, 57}}, {2, 2132, {252, 255, 0}},  {3, 2133, {161, 169, 174}},
               {4, 2134, {255, 78, 0}},   {5, 4080, {132, 255, 57}}, {0, 2134, {255, 78, 0}}};
  for (const auto& l : looks) {
    SCOPED_TRACE(l.state);
    const ChooseServerLayer::StateLook look = ChooseServerLayer::stateLook(l.state);
    EXPECT_EQ(look.textId, l.text);
    EXPECT_EQ(look.colour, l.colour);
  }
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    engine::TableViewCell* cell = grid->cellAtIndex(static_cast<unsigned>(i));
    ASSERT_NE(cell, nullptr);
    engine::Node* button = cell->getChildByTag(ChooseServerLayer::kButtonTag);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize().width, 220);
    EXPECT_STREQ(labelText(button, ChooseServerLayer::kNameTag), ("S" + std::to_string(i)).c_str());
    EXPECT_EQ(labelText(button, ChooseServerLayer::kStateTag), dictionaryText(looks[i].text));
    auto* state = dynamic_cast<engine::LabelTTF*>(button->getChildByTag(ChooseServerLayer::kStateTag));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getColor(), looks[i].colour);
  }
  // The fifth server is alone in the third row, in the first column.
  EXPECT_EQ(grid->cellAtIndex(4)->getPositionX(), grid->cellAtIndex(0)->getPositionX());
  EXPECT_LT(grid->cellAtIndex(4)->getPositionY(), grid->cellAtIndex(2)->getPositionY());

  // Shown again, not made again.
  panel->chooseServer(0);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(open(), panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->isTouchEnabled());
}

// The account data remembered for the chosen server replaces Global's; a
// device account without a number asks the directory for one and keeps it
// under the chosen server's key (not under the last login's server).
TEST_F(ChooseServerTest, ChoosingLoadsTheServersAccount) {
  servers({1, 1, 1, 1});
  defaults().setStringForKey("LastLoginServerName", "S3");
  defaults().setStringForKey("S0_LastLoginStyle", "1");
  defaults().setStringForKey("S0_UserName", "ann");
  defaults().setStringForKey("S0_UniqueNumber", "");
  global.m_pCredentials->put("S0_PassWord", "digest-of-ann");
  defaults().setStringForKey("S2_LastLoginStyle", "2");  // a style no road knows
  const struct {
    int index;
    int style;
    std::string user, digest;
    bool asks;
  } cases[] = {{0, 1, "ann", "digest-of-ann", false}, {1, 0, "", "", true}, {2, 0, "", "", true}};
  ChooseServerLayer* panel = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const std::string name = "S" + std::to_string(c.index);
    global.m_strUserName = "left over";
    global.m_strPassword = "left over";
    global.m_strUniqueNumber.clear();
    sent.clear();
    panel->chooseServer(c.index);
    EXPECT_EQ(global.m_strServerName, name);
    EXPECT_EQ(global.m_strServerAddr, server.GameEndpoint());
    EXPECT_EQ(global.m_nServerId, 10 + c.index);
    EXPECT_EQ(global.m_nLoginStyle, c.style);
    EXPECT_EQ(global.m_strUserName, c.user);
    EXPECT_EQ(global.m_strPassword, c.digest);
    if (c.asks) {
      ASSERT_TRUE(stepUntil([&] { return !global.m_strUniqueNumber.empty(); }));
      EXPECT_EQ(defaults().getStringForKey((name + "_UniqueNumber").c_str()), global.m_strUniqueNumber);
    } else {
      settle();
      EXPECT_EQ(global.m_strUniqueNumber, "");
    }
    EXPECT_EQ(countSent("Directory GetUniqueNumber"), c.asks ? 1 : 0);
    auto* title = dynamic_cast<engine::LabelTTF*>(screen()->getServerButton()->getTitleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), name);
  }
  EXPECT_EQ(defaults().getStringForKey("S3_UniqueNumber"), "");
  EXPECT_EQ(defaults().getStringForKey("LastLoginServerName"), "S3");  // the login writes it, not the choice
}

// A number that comes after another server was chosen belongs to the
// server it was asked for.
TEST_F(ChooseServerTest, LateDeviceNumberStaysWithItsServer) {
  servers({1, 1});
  defaults().setStringForKey("S1_LastLoginStyle", "1");
  ChooseServerLayer* panel = open();
  panel->chooseServer(0);
  panel->chooseServer(1);
  ASSERT_TRUE(stepUntil([] { return !defaults().getStringForKey("S0_UniqueNumber").empty(); }));
  EXPECT_EQ(global.m_strServerName, "S1");
  EXPECT_EQ(global.m_strUniqueNumber, "");
}

TEST_F(ChooseServerTest, TouchOutsideThePanelCloses) {
  servers({1, 1});
  ChooseServerLayer* panel = open();
  const engine::Rect box = panel->getPanel()->boundingBoxInWorld();
  driver.tap(engine::Point(box.getMidX(), box.getMaxY() - 20));  // the title, inside
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(global.m_strServerName, "");
  driver.tap(engine::Point(box.getMinX() - 5, box.getMinY() - 5));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->isTouchEnabled());
  EXPECT_EQ(global.m_strServerName, "");

  // A tap on a button chooses its server.
  open();
  engine::Node* button = panel->getGrid()->cellAtIndex(1)->getChildByTag(ChooseServerLayer::kButtonTag);
  const engine::Rect on = button->boundingBoxInWorld();
  driver.tap(engine::Point(on.getMidX(), on.getMidY()));
  EXPECT_EQ(global.m_strServerName, "S1");
  EXPECT_FALSE(panel->isVisible());
}

}  // namespace
