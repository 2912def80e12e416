// The nearby-players screen against the loopback server: the locations the
// platform reports are all let go while only the first is sent, and a
// row's talk button, tapped by a finger, opens the hub's chat addressed to
// that player.
#include "LocationBasedServiceLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AndroidInterface.h"
#include "AreaLinks.h"
#include "ChatNode.h"
#include "DictionaryText.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "SocialTestSupport.h"
#include "base/FileUtils.h"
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

}  // namespace
