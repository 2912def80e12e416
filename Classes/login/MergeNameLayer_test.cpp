// The rename dialog over the hub, against the loopback server: the current
// name offered, a refused name keeping the dialog and the text, an accepted
// one rebuilding the hub, and no touch reaching the hub meanwhile.
#include "MergeNameLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "LayoutSweepTestSupport.h"
#include "LoginScreens.h"
#include "PlayTestSupport.h"
#include "SceneTestSupport.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "touch/TouchDispatcher.h"
#include "views/EditBox.h"

namespace {

class RenameTest : public ::testing::Test {
protected:
  RenameTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.server.GamePeer(0)->Answer("PlayerRename",
                                 [this](const DataContract::__RPC_Game_PlayerRename_ARG_string_newName__& a) {
                                   sent.push_back(a.newname());
                                   return answer;
                                 });
    w.play.m_userInfo.mutable_heroinfo()->set_name("Old Name");
    w.driver.director()->replaceScene(GameMainLayer::scene());
    w.driver.frame();
    hub = w.driver.runningScene()->getChildByTag(2);
    dialog = MergeNameLayer::create();
    hub->addChild(dialog, 10004);
    w.driver.frame();
    // The hub's own entry calls are answered first.
    w.driver.runFor(0.3f);
    EXPECT_TRUE(w.settled());
    w.global.m_state.netMask = 0;
  }
  void confirm() {
    w.driver.tapMiddleOf(dialog->layout()->getByName<engine::MenuItem>("confirmItem"));
    ASSERT_TRUE(w.answered(w.replies.size() + 1));
  }

  playtest::PlayServer w;
  DataContract::ErrorCodes answer = DataContract::ERR_OK;
  std::vector<std::string> sent;
  engine::Node* hub = nullptr;
  MergeNameLayer* dialog = nullptr;
};

TEST_F(RenameTest, ARefusedNameKeepsTheDialogAndWhatWasTyped) {
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->input()->getText(), "Old Name");
  // The unchanged name is sent as it is: the server decides.
  answer = DataContract::ERR_NAME_IN_USE;
  confirm();
  dialog->input()->setText("Much Too Long A Name");
  answer = DataContract::ERR_NAME_TOO_LONG;
  confirm();
  EXPECT_EQ(sent, (std::vector<std::string>{"Old Name", "Much Too Long A Name"}));
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_NAME_IN_USE, DataContract::ERR_NAME_TOO_LONG}));
  EXPECT_EQ(dialog->getParent(), hub);
  EXPECT_STREQ(dialog->input()->getText(), "Much Too Long A Name");
  EXPECT_FALSE(w.global.m_state.isStale(DataContract::MASK_USER_INFO));
}

TEST_F(RenameTest, AnAcceptedNameRebuildsTheHub) {
  ASSERT_NE(dialog, nullptr);
  dialog->input()->setText("New Name");
  confirm();
  w.driver.frame();
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_USER_INFO));
  engine::Node* rebuilt = w.driver.runningScene()->getChildByTag(2);
  ASSERT_NE(dynamic_cast<GameMainLayer*>(rebuilt), nullptr);
  EXPECT_NE(rebuilt, hub);
  EXPECT_EQ(w.global.m_nScreenId, 1010);
}

TEST_F(RenameTest, NoTouchReachesTheHubWhileTheDialogIsShown) {
  ASSERT_NE(dialog, nullptr);
  coretest::ScreenProbe probe;  // the hub's buttons
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(&probe, -128, true);
  w.driver.tap(engine::Point(5, 5));
  w.driver.tap(engine::Point(480, 320));
  EXPECT_EQ(probe.began, 0);
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(&probe);
}

// A finger uses the dialog: a tap on the box opens the keyboard, a tap on the
// confirm button sends what was typed. The dialog has no way out but an
// accepted name, so the back key offers no quit dialog either: under the
// dialog's claim on every touch no finger could answer one.
TEST_F(RenameTest, AFingerUsesTheDialogAndTheBackKeyShowsNoUnanswerableQuit) {
  ASSERT_NE(dialog, nullptr);
  auto middle = [](engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
  };
  const size_t childrenBefore = w.driver.runningScene()->getChildrenCount();
  w.driver.pressBack();
  w.driver.frame();
  EXPECT_EQ(w.driver.runningScene()->getChildrenCount(), childrenBefore) << "no quit dialog";

  w.driver.tap(middle(dialog->input()));
  EXPECT_TRUE(dialog->input()->isEditing());
  dialog->input()->typeText("Anna");
  answer = DataContract::ERR_NAME_IN_USE;
  w.driver.tap(middle(dialog->layout()->getByName<engine::MenuItem>("confirmItem")));
  ASSERT_TRUE(w.answered(w.replies.size() + 1));
  EXPECT_EQ(sent, std::vector<std::string>{"Anna"});
  EXPECT_EQ(dialog->getParent(), hub);
}

// The dialog's file is package data: without its button or its input the
// dialog is refused (the lookup logs the miss), without any other control
// it opens; nothing aborts.
TEST_F(RenameTest, ADialogFileLackingAControlOpensOrIsRefused) {
  dialog->removeFromParent();
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("activity/rename_username.xml", [&](const std::string& name) {
        MergeNameLayer* made = MergeNameLayer::create();
        const bool needed = name == "confirmItem" || name == "input";
        if (needed) {
          EXPECT_EQ(made, nullptr) << name;
        }
        if (made) {
          hub->addChild(made, 10004);
          w.driver.frame();
          made->removeFromParent();
        }
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
}

}  // namespace
