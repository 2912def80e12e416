#include "ShareApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "ActivityService.h"
#include "InstalledService.h"
#include "ShareTestSupport.h"
#include "SocialService.h"
#include "ConfigurableNode.h"
#include "LayoutSweepTestSupport.h"
#include "base/FileUtils.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

using sharetest::ShareTest;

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

// The invitation code is the social area's: the core asks its service for
// the player's.
TEST_F(ShareTest, AnInvitationCarriesTheCodeAndAFormationIsReportedTwice) {
  struct Codes : SocialService {
    std::string inviteCode(uint64_t playerId) const override { return playerId == 123456789 ? "K7Q" : "?"; }
  } codes;
  SocialService* before = InstalledService<SocialService>::install(&codes);
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareInvitation, kShareSinaWeibo);
  InstalledService<SocialService>::install(before);
  ASSERT_EQ(vendorSdkCalls().size(), 1u);
  EXPECT_NE(vendorSdkCalls()[0].find("content=my code K7Q "), std::string::npos);

  // The formation panel reports first, then the share itself.
  global.shareResultHandle(1);
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareFormation, kShareSinaWeibo);
  replied(3);
  EXPECT_EQ(state.calls.size(), 3u);
  shareApp::getShareAppInstance()->shareAppToPlatform(9, 0);  // no such content
  EXPECT_EQ(vendorSdkCalls().size(), 2u);
}

// From the task level on, today's tasks are fetched; the open task list
// (the activities') takes them.
TEST_F(ShareTest, FromTheTaskLevelOnTheOpenTaskListIsRefreshed) {
  struct Tasks : ActivityService {
    bool taskListOpen() override { return open; }
    void reloadTaskList(const DataContract::TaskListMsg& reply) override { reloaded.push_back(reply.tasks_size()); }
    bool open = true;
    std::vector<int> reloaded;
  } tasks;
  ActivityService* before = InstalledService<ActivityService>::install(&tasks);
  taskLevel = "10";
  global.shareResultHandle(0);  // not a success: nothing
  EXPECT_TRUE(noCallBeyond(0));
  global.shareResultHandle(1);
  replied(2);
  EXPECT_EQ(state.calls, (std::vector<std::string>{"ShareBLog", "GetTodayQuonTask"}));
  EXPECT_EQ(play.m_tasks.size(), 2u);
  EXPECT_EQ(tasks.reloaded, std::vector<int>{2});

  // A closed list takes nothing.
  tasks.open = false;
  play.m_tasks.clear();
  global.shareResultHandle(1);
  replied(4);
  EXPECT_TRUE(play.m_tasks.empty());
  EXPECT_EQ(tasks.reloaded.size(), 1u);
  InstalledService<ActivityService>::install(before);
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
