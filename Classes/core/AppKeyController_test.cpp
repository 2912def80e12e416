/*
 * Checks when the back key brings up the quit dialog, and separately how Global settles its
 * character scale. The fixture runs a scene under a test driver with its own Global, and counts
 * the dialogs among the scene's children.
 */
#include "AppKeyController.h"

#include <gtest/gtest.h>

#include "BlockingLayer.h"
#include "Dialog.h"
#include "Global.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

class AppKeyControllerTest : public ::testing::Test {
protected:
  AppKeyControllerTest() : m_global(m_network) {
    Global::setShared(&m_global);
    m_global.m_bSdkReady = true;
    m_global.m_pWaitingLayer = NoTouchLayer_Image::create();
    // This reference keeps the layer alive when the test takes it off the scene again.
    m_global.m_pWaitingLayer->retain();
    m_scene = engine::Scene::create();
    m_driver.director()->runWithScene(m_scene);
    m_driver.frame();
    keys().init();
  }
  ~AppKeyControllerTest() override {
    // The controller is a process-wide singleton, so an enabled state would carry over into the
    // next test.
    keys().setEnabled(false);
    Global::setShared(nullptr);
  }
  static AppKeyController& keys() { return *AppKeyController::getInstance(); }
  int dialogs() const {
    int n = 0;
    for (engine::Node* c : m_scene->getChildren()) n += dynamic_cast<Dialog*>(c) != nullptr;
    return n;
  }

  engine::TestDriver m_driver;
  NetworkManager m_network;
  Global m_global;
  engine::Scene* m_scene = nullptr;
};

TEST_F(AppKeyControllerTest, AskBeforeQuittingOnlyWhenEnabledAndNothingBlocks) {
  m_driver.pressBack();
  EXPECT_EQ(dialogs(), 0);  // disabled

  keys().setEnabled(true);
  // Having a parent is what makes the waiting layer count as up; its mere existence did not block
  // anything.
  m_scene->addChild(m_global.m_pWaitingLayer);
  m_driver.pressBack();
  EXPECT_EQ(dialogs(), 0);
  m_global.m_pWaitingLayer->removeFromParent();

  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_driver.pressBack();
  EXPECT_EQ(dialogs(), 0);
  BlockingLayerHelper().removeTemporaryBlockingLayer();

  m_driver.pressBack();
  m_driver.pressBack();  // the second press replaces the first dialog
  ASSERT_EQ(dialogs(), 1);
  EXPECT_EQ(keys().quitDialog()->getParent(), m_scene);
  EXPECT_EQ(keys().quitDialog()->getZOrder(), 1000000);

  keys().onConfirmQuit(nullptr);
  m_driver.frame();
  EXPECT_TRUE(m_driver.director()->isEnded());
}

TEST_F(AppKeyControllerTest, CharacterScaleIsKeptOnceAboveZero) {
  std::string base = "0";
  m_global.configuration = [&base](int id) { return id == 1010 ? base : std::string(); };
  EXPECT_FLOAT_EQ(m_global.getGlobalCharacterScaleFactor(), 0);
  base = "1.5";
  float h = m_driver.director()->getWinSize().height;
  EXPECT_FLOAT_EQ(m_global.getGlobalCharacterScaleFactor(), 1.5f * h / 768);
  // The factor from 1.5 was above zero and is kept, so 3 has no effect; the earlier 0 was not
  // kept, which let 1.5 through.
  base = "3";
  EXPECT_FLOAT_EQ(m_global.getGlobalCharacterScaleFactor(), 1.5f * h / 768);
}

}  // namespace
