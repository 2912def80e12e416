// The share over the areas that hold its pieces: the social area's
// invitation code of the player and the activities' open task list.
#include <gtest/gtest.h>

#include "InviteCode.h"
#include "DailyTaskLayer.h"
#include "ShareTestSupport.h"
#include "TaskLayer.h"

namespace {

using sharetest::ShareTest;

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
  scene->addChild(tasks, 0, 101);
  // The screen's own entry asks the day's tasks and opens the list.
  ASSERT_TRUE(nettest::PumpUntil(client, [&] {
    server.Run();
    return tasks->isTaskListOpen();
  }));
  ASSERT_TRUE(noCallBeyond(10));
  state.calls.clear();
  replies = 0;
  global.shareResultHandle(0);  // not a success: nothing
  EXPECT_TRUE(noCallBeyond(0));
  global.shareResultHandle(1);
  replied(2);
  EXPECT_EQ(state.calls, (std::vector<std::string>{"ShareBLog", "GetTodayQuonTask"}));
  EXPECT_EQ(play.m_tasks.size(), 2u);
  EXPECT_EQ(tasks->dailyPanel()->maxTaskCount(), 5u) << "the reply's counts reach the panel";
}

}  // namespace
