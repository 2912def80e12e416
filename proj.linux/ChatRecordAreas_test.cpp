// The chat records over the hub that shows their unread mark.
#include <gtest/gtest.h>

#include "ChatRecord.h"
#include "CoreTestSupport.h"
#include "LoginScreens.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

// The order of the members matters: the engine driver is built before the world and the records,
// and is destroyed after them.
class ChatRecordTest : public ::testing::Test {
protected:
  engine::TestDriver driver;
  coretest::CoreWorld world;
  ChatRecords book;
};

TEST_F(ChatRecordTest, UnreadLineShowsTheHubMarkOnlyForOthersLines) {
  engine::Scene* scene = engine::Scene::create();
  GameMainLayer* hub = GameMainLayer::create();
  ASSERT_NE(hub, nullptr);
  engine::Node* mark = hub->getChildByTag(1)->getChildByTag(22222);
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->isVisible());
  scene->addChild(hub, 0, 2);
  driver.director()->runWithScene(scene);
  driver.frame();

  // The player's own line goes first: with the mark still hidden after it, the later appearance
  // can only come from the second call.
  book.ReceiveNewRecord(2, true);  // the player's own line
  EXPECT_FALSE(mark->isVisible());
  book.ReceiveNewRecord(1, false);
  EXPECT_TRUE(book.m_bUnreadPrivate);
  EXPECT_TRUE(mark->isVisible());
}

}  // namespace
