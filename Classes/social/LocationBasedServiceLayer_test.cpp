// The nearby-players screen against the loopback server: the locations the
// platform reports are all let go while only the first is sent, and a
// row's talk button, tapped by a finger, opens the hub's chat addressed to
// that player; the near-players reply and push, on the screen and after it.
#include "LocationBasedServiceLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AndroidInterface.h"
#include "AreaLinks.h"
#include "ChatNode.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameService.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "SocialTestSupport.h"
#include "base/FileUtils.h"
#include "node/NodeHandle.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// Keeps every location array posted, with a reference of its own.
class LocationWitness : public engine::Object {
public:
  LocationWitness() {
    engine::NotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(LocationWitness::seen),
                                                                        kLbsOnRefreshLocation, nullptr);
  }
  ~LocationWitness() override {
    engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kLbsOnRefreshLocation);
    for (engine::Object* points : kept) points->release();
  }
  void seen(engine::Object* points) {
    if (!points) return;
    points->retain();
    kept.push_back(points);
  }
  std::vector<engine::Object*> kept;
};

class NearbyScreenTest : public ::testing::Test {
protected:
  NearbyScreenTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    setDictionaryLookup([](int id) { return "#" + std::to_string(id); });
  }
  ~NearbyScreenTest() override {
    setDictionaryLookup(nullptr);
    ChatNode::s_eAction = 0;
    ChatNode::s_strChatPersonName.clear();
    LocationBasedServiceLayer::s_NearPlayerList.Clear();
  }
  LocationBasedServiceLayer* open() {
    w.driver.director()->replaceScene(LocationBasedServiceLayer::scene());
    w.driver.frame();
    engine::Scene* scene = w.driver.director()->getRunningScene();
    return scene ? dynamic_cast<LocationBasedServiceLayer*>(scene->getChildByTag(2)) : nullptr;
  }
  size_t calls(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : w.server.Calls()) n += c == call;
    return n;
  }

  playtest::PlayServer w;
};

TEST_F(NearbyScreenTest, EveryReportedLocationIsLetGoAndOnlyTheFirstIsSent) {
  LocationWitness witness;
  ASSERT_NE(open(), nullptr);
  AndroidInterface::getInstane()->onGetLocation(31.2f, 121.5f);
  AndroidInterface::getInstane()->onGetLocation(40.0f, 116.4f);
  ASSERT_TRUE(w.settled());
  w.driver.frame();  // the frame's pool lets go of what was handed back
  EXPECT_EQ(calls("Game 1146"), 1u);
  ASSERT_EQ(witness.kept.size(), 2u);
  // Only the witness's own reference is left on either.
  for (engine::Object* points : witness.kept) EXPECT_EQ(points->retainCount(), 1u);
}

TEST_F(NearbyScreenTest, TalkOnARowOpensTheHubsChatAddressedToThatPlayer) {
  navtest::StandInScreens screens;
  std::vector<engine::Node*> chatsOpened;
  socialtest::SwappedSlot<std::function<void(engine::Node*)>> link(
      areaLinks().openHubPersonalChat, [&chatsOpened](engine::Node* hub) { chatsOpened.push_back(hub); });
  LocationBasedServiceLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  DataContract::GeoNearPlayer& rowan = *LocationBasedServiceLayer::s_NearPlayerList.add_gplist();
  rowan.mutable_userinfo()->mutable_heroinfo()->set_name("Rowan");
  rowan.mutable_userinfo()->mutable_heroinfo()->set_avatarid(2);
  rowan.set_dis(850);
  screen->createPlayerList(nullptr);
  w.driver.frame();
  ASSERT_NE(screen->table(), nullptr);
  engine::Node* row = screen->table()->cellAtIndex(0);
  ASSERT_NE(row, nullptr);
  engine::Node* buttons = row->getChildByTag(NearPlayerCell::kButtonsTag);
  ASSERT_NE(buttons, nullptr);
  socialtest::tap(w.driver, buttons->getChildByTag(NearPlayerCell::kChatTag));
  w.driver.frames(2);
  engine::Scene* hub = w.driver.director()->getRunningScene();
  ASSERT_TRUE(navigator().is(ScreenId::Hub, hub));
  ASSERT_EQ(chatsOpened.size(), 1u);
  EXPECT_EQ(chatsOpened[0], hub->getChildByTag(kHubLayerTag));
  EXPECT_EQ(ChatNode::s_eAction, 2);
  EXPECT_EQ(ChatNode::s_strChatPersonName, "Rowan");
}

// A row's friend request: the row's own name goes to the server; taken,
// the sent text in green, refused, the error's hint and no sent text.
TEST_F(NearbyScreenTest, ARowsFriendRequestSendsItsPlayersNameAndShowsTheAnswer) {
  const struct Case {
    const char* name;
    DataContract::ErrorCodes answer;
  } cases[] = {{"asked", DataContract::ERR_OK}, {"refused", DataContract::ERR_FRIEND_EXIST}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer(
        "SendFriendRequestByName",
        [&asked, answer](const DataContract::__RPC_Game_SendFriendRequestByName_ARG_string_name__& a) {
          asked.push_back(a.name());
          return answer;
        });
    LocationBasedServiceLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    LocationBasedServiceLayer::s_NearPlayerList.Clear();
    for (const char* name : {"Rowan", "Ivy"}) {
      DataContract::GeoNearPlayer& near = *LocationBasedServiceLayer::s_NearPlayerList.add_gplist();
      near.mutable_userinfo()->mutable_heroinfo()->set_name(name);
      near.mutable_userinfo()->mutable_heroinfo()->set_avatarid(1);
      near.set_dis(120);
    }
    screen->createPlayerList(nullptr);
    w.driver.frame();
    ASSERT_NE(screen->table(), nullptr);
    engine::Node* row = screen->table()->cellAtIndex(1);
    ASSERT_NE(row, nullptr);
    engine::Node* buttons = row->getChildByTag(NearPlayerCell::kButtonsTag);
    ASSERT_NE(buttons, nullptr);
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    w.hints.clear();
    socialtest::tap(w.driver, buttons->getChildByTag(NearPlayerCell::kAddTag));
    ASSERT_TRUE(w.settled());
    const bool ok = c.answer == DataContract::ERR_OK;
    EXPECT_EQ(asked, std::vector<std::string>{"Ivy"});
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.answer});
    HintBox* box = HintBox::current();
    EXPECT_EQ(box != nullptr && box->getHint() == "#2019" && box->getType() == HintBox::kTextGreen, ok);
  }
}

// The near-players reply and the push that follows it, while the screen
// shows and after the player left it: a refused reply or a push with an
// error shows a hint and keeps nothing; a list pushed to the screen is kept
// and listed in order, the "wait" label hidden; anything that comes while
// another screen shows is dropped.
TEST_F(NearbyScreenTest, TheListPushedAfterTheReplyIsKeptAndListedOnlyOnTheScreen) {
  const struct Case {
    const char* name;
    DataContract::ErrorCodes reply, push;
    bool leftFirst;  // the player left before the answers came
    int kept;        // entries kept and listed
  } cases[] = {
      {"the reply refused", DataContract::ERR_INVALID_MESSAGE, DataContract::ERR_OK, false, 0},
      {"the push refused", DataContract::ERR_OK, DataContract::ERR_INVALID_MESSAGE, false, 0},
      {"the player left first", DataContract::ERR_OK, DataContract::ERR_OK, true, 0},
      {"a list of two", DataContract::ERR_OK, DataContract::ERR_OK, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameService* game = w.server.GamePeer(0);
    ASSERT_NE(game, nullptr);
    const DataContract::ErrorCodes reply = c.reply, push = c.push;
    const uint64_t first = w.server.GetFixture().social.NearbyList(0).gplist(0).geoplayer().playerid();
    // The loopback world's two players near any place, in its order.
    DataContract::GeoNearPlayerList list = w.server.GetFixture().social.NearbyList(0);
    ASSERT_EQ(list.gplist_size(), 2);
    list.set_error(push);
    game->Answer("LBSGetNearPlayers",
                 [game, reply, list](const DataContract::__RPC_Game_LBSGetNearPlayers_ARG_double_lng_double_lat__&) {
                   if (reply == DataContract::ERR_OK)
                     dynamic_cast<ProxyBase*>(game)->GetManager().RegisterEndTickCallback(
                         [game, list] { game->LBSSendNearPlayers(list); });
                   return reply;
                 });
    if (MyServerProxy* proxy = Global::serverProxy()) proxy->m_LBSSendNearPlayers = nullptr;
    LocationBasedServiceLayer::s_NearPlayerList.Clear();
    w.hints.clear();
    LocationBasedServiceLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    engine::NodeHandle<LocationBasedServiceLayer> held(screen);
    AndroidInterface::getInstane()->onGetLocation(31.2f, 121.5f);
    if (c.leftFirst) {
      w.driver.director()->replaceScene(engine::Scene::create());
      w.global.m_nScreenId = 1010;
    }
    ASSERT_TRUE(w.settled());
    w.driver.frame();
    EXPECT_EQ(LocationBasedServiceLayer::s_NearPlayerList.gplist_size(), c.kept);
    const int refused = c.leftFirst ? 0 : c.reply != DataContract::ERR_OK ? c.reply : c.push;
    EXPECT_EQ(w.hints, refused ? std::vector<int>{refused} : std::vector<int>{});
    if (c.leftFirst) continue;
    ASSERT_NE(held.get(), nullptr);
    engine::Node* wait = screen->layout()->findControl("wait");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->isVisible(), c.kept == 0);
    EXPECT_EQ(screen->table() != nullptr, c.kept > 0);
    if (screen->table()) {
      EXPECT_EQ(screen->numberOfCellsInTableView(screen->table()), 2u);
      EXPECT_EQ(LocationBasedServiceLayer::s_NearPlayerList.gplist(0).geoplayer().playerid(), first);
    }
  }
  // The handler the last case installed stays after the screen: a list
  // pushed while another screen shows is dropped.
  ASSERT_NE(Global::serverProxy(), nullptr);
  ASSERT_TRUE(static_cast<bool>(Global::serverProxy()->m_LBSSendNearPlayers));
  LocationBasedServiceLayer::s_NearPlayerList.Clear();
  w.global.m_nScreenId = 1010;
  DataContract::GeoNearPlayerList late = w.server.GetFixture().social.NearbyList(0);
  late.set_error(DataContract::ERR_OK);
  w.server.GamePeer(0)->LBSSendNearPlayers(late);
  ASSERT_TRUE(w.settled());
  w.driver.frame();
  EXPECT_EQ(LocationBasedServiceLayer::s_NearPlayerList.gplist_size(), 0);
}

}  // namespace
