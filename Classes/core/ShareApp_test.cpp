#include "ShareApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "CGamePlay.h"
#include "GameResponder.h"
#include "Global.h"
#include "InviteCode.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "TableTestUtil.h"
#include "TaskLayer.h"
#include "VendorSdk.h"
#include "ConfigurableNode.h"
#include "LayoutSweepTestSupport.h"
#include "base/FileUtils.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

struct ShareServer {
  std::vector<std::string> calls;
};

class ShareGame : public GameResponder {
public:
  explicit ShareGame(ShareServer* state) {
    Answer("ShareBLog", [state] {
      state->calls.push_back("ShareBLog");
      return DataContract::ERR_OK;
    });
    Answer("GetTodayQuonTask", [state] {
      state->calls.push_back("GetTodayQuonTask");
      DataContract::TaskListMsg reply;
      FillRequiredDefaults(reply);
      FillRequiredDefaults(*reply.add_tasks());
      FillRequiredDefaults(*reply.add_tasks());
      return reply;
    });
  }
};

// A Game server on 127.0.0.1, a fresh Global over the client's manager with
// the share texts, and the player's hero at level 10.
class ShareTest : public ::testing::Test {
protected:
  ShareTest() : server(serverClock.AsClock()), client(clientClock.AsClock()), global(client) {
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<StubProxy<ShareGame>>(c, server, &state));
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    client.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    client.RegisterRecievedCallback([this](bool reply, const char*, const char*) { replies += reply; });
    Global::setShared(&global);
    global.m_pServerProxy = std::make_unique<MyServerProxy>(client.GetSocket("Login&Game")->GetConnection(), global);
    global.configuration = [this](int id) { return id == 4026 ? taskLevel : std::string(); };
    std::vector<tables::test::Row> rows{{{0, "7"}, {3, "battle"}, {4, "my code %s"}, {5, "lottery"}, {6, "pets"}}};
    global.m_pSharedSDKTable = tables::test::LoadRows<tables::SharedSDKTable>(rows);
    CGamePlay::install(&play);
    play.m_userInfo.mutable_heroinfo()->set_id(123456789);
    play.m_userInfo.mutable_heroinfo()->set_level(10);
    clearVendorSdkCalls();
    screenCalls().clear();
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  ~ShareTest() override {
    shareApp::getShareAppInstance()->releaseSnapshot();
    CGamePlay::install(nullptr);
    Global::setShared(nullptr);
    global.m_pServerProxy.reset();
    peers.clear();
  }
  void replied(int n) {
    EXPECT_TRUE(PumpUntil(client, [&] {
      server.Run();
      return replies >= n;
    }));
  }
  // True when, everything sent so far answered and handled, the server was
  // asked no more than n calls.
  bool noCallBeyond(size_t n) {
    const bool drained = Drain(
        {{[this]() -> ProxyBase* { return global.m_pServerProxy.get(); }, "Game", 1002}},
        [this] {
          client.Run();
          server.Run();
        },
        [this] { return static_cast<long>(state.calls.size()); });
    return drained && state.calls.size() <= n;
  }

  engine::TestDriver driver;
  SteppedClock serverClock, clientClock;
  NetworkManager server, client;
  ShareServer state;
  std::vector<std::unique_ptr<StubProxy<ShareGame>>> peers;
  Global global;
  CGamePlay play;
  std::string taskLevel = "20";
  engine::Scene* scene = nullptr;
  int replies = 0;
};

TEST_F(ShareTest, TheMenuGetsPictureAndTextAndTheShareIsReported) {
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareLottery, kShareWeChat);
  const std::string picture = driver.writablePath() + "LotteryShared.png";
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(vendorSdkCalls(), std::vector<std::string>{"C2DXShareSDK::showShareMenu all content=lottery image=" +
                                                       picture + " type=2 100,100 1"});
  replied(1);
  EXPECT_EQ(state.calls, std::vector<std::string>{"ShareBLog"});
  EXPECT_TRUE(noCallBeyond(1));  // level 10 is below the daily-task level 20
}

TEST_F(ShareTest, AnInvitationCarriesTheCodeAndAFormationIsReportedTwice) {
  char code[32];
  itob24(123456789, code, sizeof code);
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareInvitation, kShareSinaWeibo);
  ASSERT_EQ(vendorSdkCalls().size(), 1u);
  EXPECT_NE(vendorSdkCalls()[0].find(std::string("content=my code ") + code + " "), std::string::npos);

  // The formation panel reports first, then the share itself.
  global.shareResultHandle(1);
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareFormation, kShareSinaWeibo);
  replied(3);
  EXPECT_EQ(state.calls.size(), 3u);
  shareApp::getShareAppInstance()->shareAppToPlatform(9, 0);  // no such content
  EXPECT_EQ(vendorSdkCalls().size(), 2u);
}

TEST_F(ShareTest, FromTheTaskLevelOnTheOpenTaskListIsRefreshed) {
  taskLevel = "10";
  TaskLayer* tasks = TaskLayer::create();
  tasks->setTaskListOpen(true);
  scene->addChild(tasks, 0, 101);
  global.shareResultHandle(0);  // not a success: nothing
  EXPECT_TRUE(noCallBeyond(0));
  global.shareResultHandle(1);
  replied(2);
  EXPECT_EQ(state.calls, (std::vector<std::string>{"ShareBLog", "GetTodayQuonTask"}));
  EXPECT_EQ(play.m_tasks.size(), 2u);
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"TaskLayer::reloadTaskList", "TaskLayer::updateMenuRefresh 2"}));
}

// The pop-up reads its layout from the package and its pictures from the
// build's resource tree.
class SharePopTest : public ShareTest {
protected:
  SharePopTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    pop = sharePopLayer::create();
    pop->retain();  // kept to look at after it removes itself
    scene->addChild(pop);
    driver.frame();
  }
  ~SharePopTest() override { pop->release(); }
  engine::Point centreOf(const char* control) const {
    engine::Rect box = pop->getPanel()->getByName(control)->boundingBoxInWorld();
    return engine::Point(box.getMidX(), box.getMidY());
  }
  sharePopLayer* pop = nullptr;
};

// The pop-up's file is package data: with any one of its controls missing
// it still opens, without that control; nothing aborts.
TEST_F(SharePopTest, APopUpFileLackingAControlStillOpens) {
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("shareApp/shareApp.xml", [&](const std::string& name) {
        sharePopLayer* made = sharePopLayer::create();
        ASSERT_NE(made, nullptr) << name;
        scene->addChild(made);
        driver.frame();
        made->removeFromParent();
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
}

TEST_F(SharePopTest, ThePopUpIsItsFrameWithThreeTaggedPlatformButtons) {
  ASSERT_NE(pop, nullptr);
  ConfigurableNode* panel = pop->getPanel();
  auto* frame = dynamic_cast<engine::Scale9Sprite*>(panel->getByName("bg"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(pop->getContentSize().width, frame->getContentSize().width);
  EXPECT_EQ(pop->getContentSize().height, frame->getContentSize().height);
  EXPECT_EQ(pop->getTouchPriority(), -130);
  EXPECT_EQ(pop->getTouchMode(), engine::kTouchesOneByOne);
  EXPECT_TRUE(pop->isTouchEnabled());
  EXPECT_EQ(panel->getByName<engine::Menu>("menu")->getTouchPriority(), -131);  // served before the pop-up
  EXPECT_EQ(panel->getByName("sina")->getTag(), kShareSinaWeibo);
  EXPECT_EQ(panel->getByName("tencent")->getTag(), kShareTencentWeibo);
  EXPECT_EQ(panel->getByName("weixin")->getTag(), kShareWeChat);
  EXPECT_EQ(pop->getContentType(), kShareFightResult);
  pop->setVisible(false);  // only recorded
  EXPECT_FALSE(pop->visibleFlag());
  EXPECT_TRUE(pop->isVisible());
}

TEST_F(SharePopTest, AButtonClosesThePopUpAndSharesItsContentThere) {
  pop->setContentType(kShareLottery);
  driver.tap(centreOf("tencent"));
  EXPECT_EQ(pop->getParent(), nullptr);
  ASSERT_EQ(vendorSdkCalls().size(), 1u);
  EXPECT_EQ(vendorSdkCalls()[0].rfind("C2DXShareSDK::showShareMenu all content=lottery ", 0), 0u);
  replied(1);
  EXPECT_EQ(state.calls, std::vector<std::string>{"ShareBLog"});
}

TEST_F(SharePopTest, ATouchEndingOutsideClosesItAndOneInsideDoesNot) {
  engine::Rect box = pop->boundingBoxInWorld();
  driver.tap(engine::Point(box.getMinX() + 4, box.getMinY() + 4));  // inside, off the buttons
  EXPECT_EQ(pop->getParent(), scene);
  driver.tap(engine::Point(box.getMaxX() + 40, box.getMaxY() + 40));
  EXPECT_EQ(pop->getParent(), nullptr);
  EXPECT_TRUE(vendorSdkCalls().empty());
}

}  // namespace
