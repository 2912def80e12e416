// The server's pushes over the areas' real screens: the chat cues on the
// hub and the social screen (the private line's mark on the hub's chat
// button), the refreshes a value update asks of each
// area, a marriage on the social screen, the kick-off from the hub, and an
// achievement's effect.
#include "MyServerProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActivityScreens.h"
#include "DevServer.h"
#include "Dialog.h"
#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "GameCues.h"
#include "GameService.h"
#include "GameState.h"
#include "Global.h"
#include "LoginScreens.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "SocialScreens.h"
#include "TableTestUtil.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

// The loopback server and the client's Global on one stepped clock, the
// client's "Login&Game" connection made and its proxy in the Global.
class ServerProxyTest : public ::testing::Test {
protected:
  ServerProxyTest() : server(servertest::SteppedServerOptions(clock)), network(clock.AsClock()), global(network) {
    Global::setShared(&global);
    GameState::install(&global.m_state);
    screenCalls().clear();
    NoticeLayer::m_Notices.clear();
    ChatNode::Chat_opened = ChatNode::SetGameCue_Blink = ChatNode::SetGameCue_RedPoint = false;
    network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
    proxy = global.m_pServerProxy.get();
  }
  ~ServerProxyTest() override {
    ChatNode::Chat_opened = ChatNode::SetGameCue_Blink = ChatNode::SetGameCue_RedPoint = false;
    ChatNode::releaseSharedInstance();
    NoticeLayer::m_Notices.clear();
    GameState::install(nullptr);
    Global::setShared(nullptr);
  }
  bool pumpUntil(const std::function<bool()>& done) { return servertest::PumpWithServer(network, server, done); }
  // The server's side of this client; waits until the server has seen it.
  GameService& peer() {
    EXPECT_TRUE(pumpUntil([&] { return server.GamePeer(0) != nullptr; }));
    return *server.GamePeer(0);
  }
  // Makes the server learn this client (a first request answered).
  void greet() {
    bool answered = false;
    proxy->GetServerTime(0, [&](const int64_t&) { answered = true; }, {});
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
  }

  // Shows `scene` as the running scene.
  void show(engine::Scene* scene) {
    driver.director()->runWithScene(scene);
    driver.frame();
    screenCalls().clear();
  }
  // Waits until `count` more pushes have been handled.
  void pushed(int count = 1) {
    awaited += count;
    ASSERT_TRUE(pumpUntil([&] { return pushes >= awaited; }));
  }
  void countPushes() {
    network.RegisterRecievedCallback([this](bool isReply, const char*, const char*) { pushes += !isReply; });
  }
  void loggedIn() {
    global.m_bLoginCompleted = true;
    global.m_nServerTime = *clock.now / kSecond;
  }
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }

  engine::TestDriver driver;
  SteppedClock clock;
  DevServer server;
  NetworkManager network;
  Global global;
  MyServerProxy* proxy = nullptr;
  int pushes = 0;
  int awaited = 0;
};

// The cue of a world line by the login, the server clock, the chat window
// and the line's age, with the hub on screen.
TEST_F(ServerProxyTest, WorldLineCues) {
  struct Case {
    const char* name;
    bool login;
    bool clockKnown;
    bool open;
    int channel;
    int age;  // seconds before the server clock
    bool blacklisted;
    bool blink;      // the chat button blinks afterwards
    bool cue;        // the world-channel cue is pushed
    bool refreshed;  // the hub's chat is refreshed
  };
  const Case cases[] = {
      {"before login", false, true, false, 0, 0, false, false, false, true},
      {"clock unknown", true, false, false, 0, 0, false, false, false, false},
      {"closed, recent", true, true, false, 0, 3, false, true, false, true},
      {"closed, 5 s old", true, true, false, 0, 5, false, true, false, true},
      {"closed, old", true, true, false, 0, 6, false, false, false, true},
      {"closed, from the future", true, true, false, 0, -4, false, true, false, true},
      {"open on world", true, true, true, 0, 1, false, false, false, true},
      {"open on personal", true, true, true, 1, 1, false, false, true, true},
      {"open on personal, old", true, true, true, 1, 9, false, false, false, true},
      {"blacklisted", true, true, false, 0, 1, true, false, false, true},
  };
  greet();
  countPushes();
  show(GameMainLayer::scene());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    global.m_bLoginCompleted = c.login;
    global.m_nServerTime = c.clockKnown ? *clock.now / kSecond : 0;
    ChatNode::Chat_opened = c.open;
    ChatNode::SetGameCue_Blink = false;
    ChatNode::sharedInstance()->setCurrentChannel(c.channel);
    global.m_state.blackList.clear();
    if (c.blacklisted) global.m_state.blackList.emplace_back().mutable_heroinfo()->set_name("rude");
    screenCalls().clear();
    const size_t before = global.m_chatRecords.m_worldChat.size();
    server.PushChatLine(*clock.now / kSecond - c.age, c.blacklisted ? "rude" : "friend", "line");
    pushed();
    EXPECT_EQ(global.m_chatRecords.m_worldChat.size(), before + 1) << "always stored";
    // The hub's world-channel cue blinks the chat button as well.
    EXPECT_EQ(ChatNode::SetGameCue_Blink, c.blink || c.cue);
    EXPECT_EQ(called("GameMainLayer::chatNodePushWorldChannelCue"), c.cue);
    EXPECT_EQ(called("GameMainLayer::requireUpdateChat"), c.refreshed);
    EXPECT_EQ(called("CGameCue::pushPrivateChatCue"), c.refreshed);
  }
}

TEST_F(ServerProxyTest, PrivateLinesSetTheRedPointOnlyWhileTheChatIsClosed) {
  struct Case {
    const char* name;
    bool open;
    int age;
    bool redPoint;
  };
  const Case cases[] = {
      {"closed, recent", false, 2, true},
      {"closed, old", false, 30, false},
      {"open", true, 0, false},
  };
  greet();
  countPushes();
  loggedIn();
  show(SocialLayer::scene(-1));  // no hub: the social screen is refreshed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChatNode::Chat_opened = c.open;
    ChatNode::SetGameCue_RedPoint = false;
    screenCalls().clear();
    server.PushPrivateLine(*clock.now / kSecond - c.age, "friend", "me", "psst");
    pushed();
    EXPECT_EQ(ChatNode::SetGameCue_RedPoint, c.redPoint);
    EXPECT_TRUE(called("SocialLayer::requireUpdateChat"));
    EXPECT_TRUE(called("CGameCue::pushPrivateChatCue"));
  }
}

// The cue manager finds the running hub's chat button through the login
// area and marks it; the chat window's opening takes the mark off.
TEST_F(ServerProxyTest, APrivateLineMarksTheHubsChatButtonUntilTheChatOpens) {
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  greet();
  countPushes();
  loggedIn();
  show(GameMainLayer::scene());
  engine::Scene* scene = driver.director()->getRunningScene();
  engine::Node* hub = scene ? scene->getChildByTag(GameMainLayer::kLayerTag) : nullptr;
  ASSERT_NE(hub, nullptr);
  auto* menu = dynamic_cast<ConfigurableNode*>(hub->getChildByTag(GameMainLayer::kTopMenuTag));
  engine::Node* chat = menu ? menu->findControl("chatBtn") : nullptr;
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->getChildByTag(CueService::kMarkTag), nullptr);
  server.PushPrivateLine(*clock.now / kSecond, "friend", "me", "psst");
  pushed();
  EXPECT_NE(dynamic_cast<engine::Sprite*>(chat->getChildByTag(CueService::kMarkTag)), nullptr);
  ChatNode::sharedInstance()->chatCreateCallBack();
  EXPECT_FALSE(ChatNode::SetGameCue_RedPoint);
  EXPECT_EQ(chat->getChildByTag(CueService::kMarkTag), nullptr);
}

// Each tag marks its bit and runs its action; the cached reads ask the
// server because the bit is stale.
TEST_F(ServerProxyTest, UpdateValueMarksTheDataStaleAndRefetches) {
  struct Case {
    uint32_t tag;
    std::vector<std::string> sent;   // Game calls sent
    std::vector<std::string> calls;  // screen calls
  };
  const Case cases[] = {
      {1, {"GetUserInfo"}, {}},
      {3, {"GetAllPetsInfo"}, {}},
      {4, {"GetBagInfo"}, {}},
      {5, {"GetBlackList"}, {"SocialLayer::getBlacklistFromServer false"}},
      {6, {"GetFriendList"}, {"SocialLayer::getFriendListFromServer"}},
      {7, {"GetFriendRequestList"}, {}},
      {8, {"RecieveMail"}, {}},
      {10, {}, {}},
      // The cue pollers ask the server themselves: the server-side cues, and
      // the love tree's gift (before the panel's own refresh reads it again).
      {11, {"GetGameCueList"}, {"CGameCue::PushCueFromServer"}},
      {13,
       {"GetLoveTreeData", "GetLoveTreeData"},
       {"CGameCue::PushLoveTreeGift", "LoveTreeLayer::refreshLoveTreeByServerData false"}},
      {15, {}, {}},
  };
  greet();
  countPushes();
  loggedIn();
  engine::Scene* social = SocialLayer::scene(0);
  auto* layer = dynamic_cast<SocialLayer*>(social->getChildByTag(1));
  layer->setLoveTreeLayer(LoveTreeLayer::create());
  show(social);
  std::vector<std::string> sent;
  network.RegisterSendCallback([&](bool reply, const char*, const char* method) {
    if (reply) sent.push_back(method);
  });
  CNewUserInfo::GetInstance();  // made before, so its first fetches are not counted
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    global.m_nCacheMask = 0;
    sent.clear();
    screenCalls().clear();
    server.PushUpdateValue(c.tag);
    pushed();
    EXPECT_EQ(global.m_nCacheMask & (1u << c.tag), 1u << c.tag);
    EXPECT_EQ(sent, c.sent);
    for (const std::string& call : c.calls) EXPECT_TRUE(called(call)) << call;
    if (c.calls.empty()) {
      EXPECT_TRUE(screenCalls().empty());
    }
  }
}

// Marriage: the user info is fetched again and, on the social screen, the
// friend list after it, whose reply tells the screen.
TEST_F(ServerProxyTest, AMarriageRefreshesTheUserInfoThenTheFriendsOfTheSocialScreen) {
  greet();
  countPushes();
  loggedIn();
  show(SocialLayer::scene(-1));
  global.m_nScreenId = 1033;
  std::vector<std::string> sent;
  network.RegisterSendCallback([&](bool reply, const char*, const char* method) {
    if (reply) sent.push_back(method);
  });
  server.PushUpdateValue(14);
  ASSERT_TRUE(pumpUntil([&] { return called("SocialLayer::onMarriageStatusChanged"); }));
  // An unmarried player's screen then turns to the dating agency, which
  // joins it.
  EXPECT_EQ(sent, (std::vector<std::string>{"GetUserInfo", "GetFriendList", "AddInMatriMonyAgencyList"}));
}

// The kicked-off message over everything, and the connection gone when the
// next frame starts; the OK goes back to the loading scene.
TEST_F(ServerProxyTest, AKickOffShowsTheMessageAndTearsDownAfterThePass) {
  greet();
  show(GameMainLayer::scene());
  global.m_pWaitingLayer = NoTouchLayer_Image::create();
  global.m_pWaitingLayer->retain();
  global.addLoadingLayer(driver.runningScene());
  global.m_bWaiting = true;
  server.PushKickOff();
  ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy == nullptr; }));
  EXPECT_EQ(network.GetSocket("Login&Game"), nullptr);
  EXPECT_FALSE(global.m_bWaiting);
  EXPECT_EQ(global.m_pWaitingLayer->getParent(), nullptr);
  Dialog* dialog = nullptr;
  for (engine::Node* child : driver.runningScene()->getChildren())
    if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getZOrder(), 100000);
  global.m_bNetErrorShown = true;
  dialog->onBtnConfirm(nullptr);
  driver.frame();
  EXPECT_TRUE(called("LoadingLayer::scene"));
  EXPECT_FALSE(global.m_bNetErrorShown);
}

TEST_F(ServerProxyTest, AReachedAchievementPaysItsRewardsAndPlaysItsEffect) {
  using tables::test::Row;
  // Ids, then achType (18), the first two reward pairs (20 to 23), delayEffect (38).
  std::vector<Row> rows{
      {{0, "1"}, {18, "1"}, {20, "30001"}, {21, "5"}, {22, "-1"}, {23, "0"}, {38, "0"}},
      {{0, "2"}, {18, "1"}, {20, "30001"}, {21, "7"}, {22, "-1"}, {23, "0"}, {38, "1"}},
      {{0, "3"}, {18, "2"}, {20, "-1"}, {38, "0"}},
  };
  for (int k = 2; k < 8; ++k)
    for (Row& r : rows) r.emplace(20 + 2 * k, "-1");
  global.m_pAchievementTable = tables::test::LoadRows<tables::AchievementTable>(rows);
  greet();
  countPushes();
  show(GameMainLayer::scene());
  screenCalls().clear();  // the hub's own entry
  auto progress = [&](uint32_t id, uint32_t rate, uint32_t reach) {
    DataContract::AchTraceItem item;
    item.set_achid(id);
    item.set_achrate(rate);
    item.set_achreachnum(reach);
    peer().AchievmentProgress(item);
    pushed();
  };
  const int before = getItemCount(30001);
  progress(1, 2, 3);   // not reached yet: nothing
  progress(99, 1, 1);  // not in the table: nothing
  EXPECT_EQ(getItemCount(30001), before);
  auto banners = [&] {
    std::vector<int> ids;
    for (engine::Node* child : driver.runningScene()->getChildren())
      if (auto* banner = dynamic_cast<CAchievementEffectLayer*>(child)) ids.push_back(banner->achievementId());
    return ids;
  };
  EXPECT_TRUE(banners().empty());
  progress(1, 3, 3);
  EXPECT_EQ(getItemCount(30001), before + 5);
  EXPECT_EQ(banners(), std::vector<int>{1});
  progress(2, 4, 4);  // a delayed effect is only queued
  EXPECT_EQ(getItemCount(30001), before + 12);
  EXPECT_EQ(CAchEffectManager::GetSingletonPtr()->queued().back(), 2);
  coretest::CueCounts cues;
  progress(3, 0, 9);
  EXPECT_EQ(cues.CensusCueNum(508, -1), 1);
}

}  // namespace
