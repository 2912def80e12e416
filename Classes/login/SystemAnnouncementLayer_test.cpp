// The announcement panel opened by the logo layer on a running scene: when
// it shows, where the page goes, and what closing it does.
#include "SystemAnnouncementLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "CLogoLayer.h"
#include "ConfigurableNode.h"
#include "Global.h"
#include "LayoutSweepTestSupport.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "SceneTestSupport.h"
#include "node/Scene.h"

namespace {

class AnnouncementTest : public testing::Test, protected coretest::RunningScene {
protected:
  AnnouncementTest() : global(network) {
    Global::setShared(&global);
    global.configuration = [](int id) { return id == 2047 ? std::string("700;500") : std::string(); };
    global.m_strAnnounceUrl = "http://127.0.0.1/notice.html";
    logo = CLogoLayer::create();
    scene->addChild(logo, 0, 1);
    SystemAnnouncementLayer::s_bShow = false;
  }
  ~AnnouncementTest() override {
    SystemAnnouncementLayer::s_bShow = false;
    Global::setShared(nullptr);
  }
  SystemAnnouncementLayer* open() {
    logo->onMenuSystemAnnouncement(nullptr);
    return logo->announcement();
  }
  int state() const { return global.m_pSceneState->getCurSceneState(); }

  NetworkManager network;
  Global global;
  CLogoLayer* logo = nullptr;
};

TEST_F(AnnouncementTest, ThePanelShowsWhenThePageFinishesOrAtTheLatestAfterItsWait) {
  SystemAnnouncementLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(SystemAnnouncementLayer::s_bShow);
  EXPECT_EQ(panel->getParent(), logo);
  EXPECT_EQ(panel->getZOrder(), CLogoLayer::kAnnouncementZOrder);
  EXPECT_NE(scene->getTemporaryBlockingLayer(), nullptr);
  EXPECT_EQ(open(), panel);  // one panel per pass
  // The page sits inside the 700 x 500 panel: 530 x 270 design units (the
  // test's frame is one pixel per unit).
  const engine::Size win = driver.director()->getWinSize();
  EXPECT_FLOAT_EQ(panel->webWidth, 530);
  EXPECT_FLOAT_EQ(panel->webHeight, 270);
  EXPECT_FLOAT_EQ(panel->webX, (win.width - 700) / 2 + 90);
  EXPECT_FLOAT_EQ(panel->webY, win.height - 500 - (win.height - 500) / 2 + 120);

  EXPECT_FALSE(panel->bgVisible());
  global.HandlePageFinished();
  EXPECT_TRUE(panel->bgVisible());

  // A page that never reports still gets its close button, after the wait.
  panel->onMenuClose(nullptr);
  SystemAnnouncementLayer* second = open();
  ASSERT_NE(second, nullptr);
  driver.runFor(SystemAnnouncementLayer::kPageWaitSeconds - 0.1f);
  EXPECT_FALSE(second->bgVisible());
  driver.runFor(0.2f);
  EXPECT_TRUE(second->bgVisible());
}

TEST_F(AnnouncementTest, WithoutAnAddressThePanelShowsAtOnce) {
  global.m_strAnnounceUrl.clear();
  SystemAnnouncementLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->bgVisible());
}

TEST_F(AnnouncementTest, ClosingReleasesTheLoadingSceneAndForgetsThePanel) {
  struct Case {
    bool continueFlag;
    int state;
  };
  for (const Case c : {Case{true, SceneState::kStartResourceUpdate}, Case{false, SceneState::kWaiting}}) {
    global.m_pSceneState->setSceneState(scene, SceneState::kWaiting);
    SystemAnnouncementLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->m_bContinue = c.continueFlag;
    global.HandlePageFinished();
    driver.frame();
    // The close button takes the tap above the scene's touch blocker.
    engine::Node* close = panel->getPanel()->getByName("close");
    const engine::Rect box = close->boundingBoxInWorld();
    driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    EXPECT_EQ(state(), c.state) << c.continueFlag;
    EXPECT_FALSE(SystemAnnouncementLayer::s_bShow);
    EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr);
    driver.frame();
    // The logo layer no longer refers to it, so the page-finished report
    // finds nothing to show.
    EXPECT_EQ(logo->announcement(), nullptr);
    global.HandlePageFinished();
  }
}

// The panel's file is package data: with any one of its controls missing the
// panel either keeps a close button the player can tap or closes itself in
// the next frame, and either way the loading scene goes on.
TEST_F(AnnouncementTest, APanelFileLackingAControlNeverHoldsTheLoadingScene) {
  int closedThemselves = 0;
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("systemAnnounceBg.xml", [&](const std::string& name) {
        global.m_pSceneState->setSceneState(scene, SceneState::kWaiting);
        SystemAnnouncementLayer* panel = open();
        ASSERT_NE(panel, nullptr) << name;
        global.HandlePageFinished();
        driver.frame();
        if (logo->announcement()) {
          engine::Node* close = panel->getPanel()->findControl("close");
          ASSERT_NE(close, nullptr) << name;
          const engine::Rect box = close->boundingBoxInWorld();
          driver.tap(engine::Point(box.getMidX(), box.getMidY()));
        } else {
          ++closedThemselves;
        }
        EXPECT_EQ(state(), SceneState::kStartResourceUpdate) << name;
        EXPECT_FALSE(SystemAnnouncementLayer::s_bShow) << name;
        EXPECT_EQ(scene->getTemporaryBlockingLayer(), nullptr) << name;
        driver.frame();
        EXPECT_EQ(logo->announcement(), nullptr) << name;
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
  // "bg" (the close button's relation), "menu" and "close" itself.
  EXPECT_EQ(closedThemselves, 3);
}

}  // namespace
