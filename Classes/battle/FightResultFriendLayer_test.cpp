// The friend result over a running scene with the game's package, against
// the loopback server for the friend request: the rows of one or two
// companions, the heart count-up to the cap (at once at the cap, none with
// nothing gained), the credit when the screen is left during the count,
// the friend request by the companion's full id, where the close button
// leads, and the new-player guide's lock on the effigies with its arrow at
// the close button.
#include "FightResultFriendLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AreaLinks.h"
#include "AreaLinksTestSupport.h"
#include "HintBox.h"
#include "PlayTestSupport.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

using coretest::LoadRows;

// Ids beyond 32 bits, as the server's player ids are.
constexpr int64_t kFern = 0x200000001LL;
constexpr int64_t kOskar = 0x300000002LL;

// Each test starts from the same player: 10 hearts, a cap of 100 from configuration 3028, and both
// companions in the play object's friend list. Fern has relation 0 and stands for the stranger,
// Oskar has relation 1 and is already a friend. A test picks who fought by filling the battle
// record with gained().
class FriendResultTest : public ::testing::Test {
protected:
  FriendResultTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.setConfig({{3028, "100"}});
    w.dictionary[2032] = "hearts %d";
    w.dictionary[5105] = "at the cap";
    w.dictionary[2019] = "request sent";
    w.heroAttr(DataContract::Heart, 10);
    companion(kFern, "Fern", 0);
    companion(kOskar, "Oskar", 1);
    // With no task to return to and activity type -1, the close button leads to the campaign map
    // unless a test sets something else.
    w.global.m_nReturnToTask = 0;
    areaLinks().setActivityType(-1);
    // The handler reads requestError when a request arrives, not when it is registered, so a test
    // can change the answer between two visits. The ids it saw pile up in `requested` until the
    // test clears them.
    w.server.GamePeer(0)->Answer("SendFriendRequestByUUID",
                                 [this](const DataContract::__RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__& a) {
                                   requested.push_back(a.uuid());
                                   return requestError;
                                 });
  }
  // The activity type is kept outside the fixture, so it is put back to -1 here; otherwise the
  // value left by one test would steer where the next one leads.
  ~FriendResultTest() override { areaLinks().setActivityType(-1); }
  // The relation is stored as a hero attribute, and attribute values are floats, hence the cast.
  void companion(int64_t id, const char* name, int relation) {
    DataContract::UserInfo* info = w.play.m_friends.add_info()->mutable_info();
    DataContract::CreatureBaseInfo* hero = info->mutable_heroinfo();
    hero->set_id(static_cast<uint64_t>(id));
    hero->set_name(name);
    hero->set_level(7);
    DataContract::AttribItem* a = hero->add_attributes();
    a->set_key(DataContract::Relation);
    a->set_value(static_cast<float>(relation));
  }
  void gained(std::initializer_list<std::pair<int64_t, int>> hearts) {
    auto* list = w.play.m_currentBattle.mutable_stageinfo()->mutable_friendliness();
    // Clearing first lets a test that loops over cases call this again without the earlier
    // companions staying in the list.
    list->Clear();
    for (const auto& [id, count] : hearts) {
      DataContract::IdCountPair* p = list->Add();
      p->set_objectid(id);
      p->set_count(count);
    }
  }
  FightResultFriendLayer* show() {
    w.driver.director()->replaceScene(FightResultFriendLayer::scene());
    // One frame is run before the running scene is read, so that the replacement has taken place.
    // It lasts a single tick to leave the sequence near its start. The cast gives null when no
    // layer stands at the tag, which the callers check.
    w.driver.frame(FightResultFriendLayer::kTick);
    return dynamic_cast<FightResultFriendLayer*>(w.driver.runningScene()->getChildByTag(FightResultFriendLayer::kTag));
  }
  // 0.01 s frames until `done` or `limit` frames ran.
  bool stepUntil(const std::function<bool()>& done, int limit = 2000) {
    // The default limit of 2000 frames of 0.01 s is 20 seconds of scene time. A condition that is
    // never met therefore fails the test instead of hanging it.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      w.driver.frame(FightResultFriendLayer::kTick);
    }
    // The condition is asked once more because the last frame of the loop may have fulfilled it.
    return done();
  }
  // Reads the player's own record, not the layer's counter, so the tests see what was really
  // credited.
  int hearts() const { return w.play.getuseInfoAttribute(DataContract::Heart); }
  // Searches the whole log of screen calls, so a test has to clear the log just before the step it
  // wants to observe.
  bool shown(const char* call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }

  playtest::PlayServer w;
  std::vector<uint64_t> requested;
  DataContract::ErrorCodes requestError = DataContract::ERR_OK;
};

// With 97 hearts and a cap of 100 there is room for 3, so only 3 of the 5 gained hearts count and
// the label ends at 100.
TEST_F(FriendResultTest, HeartsCountUpToTheCap) {
  w.play.setuseInfoAttribute(DataContract::Heart, 97);
  gained({{kFern, 5}});
  FightResultFriendLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->heartCount().toGain, 3);
  // Both conditions are needed: the count has to be finished and the sequence has to have moved
  // past step 3 before the label and the notice are looked at.
  ASSERT_TRUE(stepUntil([&] { return layer->heartCount().done() && layer->step() > 3; }));
  w.driver.frame(FightResultFriendLayer::kTick);
  EXPECT_EQ(hearts(), 100);
  ASSERT_NE(layer->heartLabel(), nullptr);
  EXPECT_STREQ(layer->heartLabel()->getString(), "hearts 100");
  EXPECT_NE(layer->capNotice(), nullptr);
}

TEST_F(FriendResultTest, AtTheCapNothingIsGained) {
  w.play.setuseInfoAttribute(DataContract::Heart, 100);
  gained({{kFern, 5}});
  FightResultFriendLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(stepUntil([&] { return layer->capNotice() != nullptr; }));
  ASSERT_TRUE(stepUntil([&] { return layer->heartCount().done(); }));
  // A full second more shows that nothing is credited late, after the count has reported that it
  // is done.
  w.driver.frame(1);
  EXPECT_EQ(hearts(), 100);
  EXPECT_STREQ(layer->heartLabel()->getString(), "hearts 100");
}

TEST_F(FriendResultTest, LeavingDuringTheCountCreditsTheHearts) {
  gained({{kFern, 30}, {kOskar, 70}});
  FightResultFriendLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->heartCount().toGain, 90);  // 100 gained, 90 of room
  // The screen has to be left in the middle of the count: at least one heart counted here, and not
  // yet done on the check that follows.
  ASSERT_TRUE(stepUntil([&] { return layer->heartCount().counted > 0; }));
  ASSERT_FALSE(layer->heartCount().done());
  w.driver.director()->replaceScene(engine::Scene::create());
  // The frame carries out the replacement, so the old layer exits. The player then has 10 + 90 =
  // 100 hearts, the whole gain and not just the part counted so far.
  w.driver.frame();
  EXPECT_EQ(hearts(), 100);
}

// The second case lists the friend first, so the first row must keep its button hidden even though
// a stranger stands in the second row.
TEST_F(FriendResultTest, RowsShowTheCompanionsAndOfferFriendship) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, int>> gained;
    bool second;
    bool addFirst;  // the first row offers the friend request
  } cases[] = {
      {"one stranger", {{kFern, 2}}, false, true},
      {"a friend and a stranger", {{kOskar, 2}, {kFern, 3}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* list = w.play.m_currentBattle.mutable_stageinfo()->mutable_friendliness();
    list->Clear();
    for (const auto& [id, count] : c.gained) {
      DataContract::IdCountPair* p = list->Add();
      p->set_objectid(id);
      p->set_count(count);
    }
    FightResultFriendLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(stepUntil([&] { return layer->unit(0) != nullptr; }));
    EXPECT_TRUE(layer->unit(0)->hasCompanion());
    EXPECT_EQ(layer->unit(1) != nullptr, c.second);
    // The button exists for a friend too and is merely hidden, so the test checks its visibility
    // and not whether it is there.
    ASSERT_NE(layer->unit(0)->addFriendButton(), nullptr);
    EXPECT_EQ(layer->unit(0)->addFriendButton()->isVisible(), c.addFirst);
  }
}

// An entry with a count of 0 still gives its companion a row, but no heart label is made and the
// player keeps the initial 10 hearts.
TEST_F(FriendResultTest, NothingGainedShowsTheRowsAlone) {
  gained({{kFern, 0}});
  FightResultFriendLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  w.driver.frame(2);
  w.driver.frame(2);
  EXPECT_NE(layer->unit(0), nullptr);
  EXPECT_EQ(layer->heartLabel(), nullptr);
  EXPECT_EQ(hearts(), 10);
}

// Fern's id is 0x200000001. Cut to 32 bits it would be 1, so the comparison fails if the id is
// narrowed anywhere on its way to the server.
TEST_F(FriendResultTest, AFriendRequestGoesByTheFullId) {
  gained({{kFern, 2}});
  FightResultFriendLayer* layer = show();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(stepUntil([&] { return layer->unit(0) != nullptr; }));
  engine::MenuItem* add = layer->unit(0)->addFriendButton();
  ASSERT_NE(add, nullptr);
  w.driver.tapMiddleOf(add);
  // Checked before the reply is waited for: the tap itself has to disable the button, so a second
  // tap cannot send another request.
  EXPECT_FALSE(add->isEnabled());
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(requested.size(), 1u);
  EXPECT_EQ(requested[0], static_cast<uint64_t>(kFern));
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "request sent");
}

// Each case sets the return-to-task flag and the activity type, then leaves and looks for the
// expected screen in the call log.
TEST_F(FriendResultTest, CloseLeadsBackWhereTheFightBegan) {
  struct Case {
    const char* name;
    int task;
    int activity;
    const char* screen;
  } cases[] = {
      {"task", 1, -1, "TaskLayer::scene"},
      {"timed activity", 0, 10, "GameMainLayer::scene"},
      {"tower", 0, 11, "QibaoTowerLayer::scene"},
      {"campaign", 0, -1, "WorldMapScene::create"},
  };
  gained({{kFern, 1}});
  // The activities area keeps the activity type in the game.
  linkstest::KeptActivityType activity;
  // The close button and the back key lead the same way.
  for (bool backKey : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (backKey ? " by the back key" : " by the close button"));
      w.global.m_nReturnToTask = c.task;
      areaLinks().setActivityType(c.activity);
      FightResultFriendLayer* layer = show();
      ASSERT_NE(layer, nullptr);
      engine::Node* menu = layer->getChildByTag(FightResultFriendLayer::kCloseMenuTag);
      engine::Node* close = menu ? menu->getChildByTag(FightResultFriendLayer::kCloseTag) : nullptr;
      ASSERT_NE(close, nullptr);
      // Cleared only after the layer is up, so that calls made while it was being shown cannot
      // pass for the one made by leaving.
      screenCalls().clear();
      if (backKey)
        EXPECT_TRUE(w.driver.pressBack());
      else
        w.driver.tapMiddleOf(close);
      w.driver.frame();
      EXPECT_TRUE(shown(c.screen)) << (screenCalls().empty() ? "" : screenCalls().back());
    }
}

// While a new-player guide runs the companion's effigy shows nothing and
// the count puts an arrow at the close button; a feature guide, or none,
// leaves the effigy open and draws no arrow.
TEST_F(FriendResultTest, ANewPlayerGuideLocksTheEffigyAndPointsAtClose) {
  std::vector<uint64_t> asked;
  w.server.GamePeer(0)->Answer("GetUserDetailInfo",
                               [&](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& a) {
                                 asked.push_back(a.uuid());
                                 DataContract::UserInfoMsg reply;
                                 // The test needs only the id that was asked for, so the server
                                 // answers with an error and no user details.
                                 reply.set_error(DataContract::ERR_ITEM_DO_NOT_EXIST);
                                 return reply;
                               });
  struct Case {
    const char* name;
    int guide;
    bool locked;
  } cases[] = {{"no guide", -1, false}, {"new-player guide 3", 3, true}, {"feature guide 1005", 1005, false}};
  gained({{kFern, 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The credited hearts carry over from case to case (10, 12, 14), so each case compares with
    // its own starting value.
    const int before = hearts();
    linkstest::RunningGuide guide;
    guide.startGuide(c.guide);
    asked.clear();
    FightResultFriendLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(stepUntil([&] { return hearts() == before + 2; }));
    w.driver.frame(FightResultFriendLayer::kTick);
    EXPECT_EQ(layer->getChildByTag(FightResultFriendLayer::kArrowTag) != nullptr, c.locked);
    ASSERT_NE(layer->unit(0), nullptr);
    // The handler is called directly, so the lock has to hold in the handler itself and not only
    // in the menu item.
    layer->unit(0)->onEffigyClicked(nullptr);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(asked, c.locked ? std::vector<uint64_t>{} : std::vector<uint64_t>{static_cast<uint64_t>(kFern)});
  }
}

// The friend request's reply, reply in, effects out: accepted, the hint of
// colour type 1 and the invitation counted from this screen (source 0);
// refused, the error's hint and no invitation counted. Either way the
// button stays off: one request per visit.
TEST_F(FriendResultTest, EachFriendRequestReplyBooksItsWholeEffect) {
  w.dictionary[2019] = "request sent";
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    bool sentHint;
    bool counted;
  } cases[] = {
      {"accepted", DataContract::ERR_OK, true, true},
      {"refused", DataContract::ERR_UNKNOWN, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requestError = c.error;
    requested.clear();
    // The vendor calls, the hint box and the error list outlive a single visit. They are emptied
    // for each case so that the accepted request's hint and event cannot satisfy the refused case.
    vendorSdkCalls().clear();
    HintBox::destroySelf();
    w.hints.clear();
    gained({{kFern, 2}});
    FightResultFriendLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(stepUntil([&] { return layer->unit(0) != nullptr; }));
    engine::MenuItem* add = layer->unit(0)->addFriendButton();
    ASSERT_NE(add, nullptr);
    w.driver.tapMiddleOf(add);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(requested, std::vector<uint64_t>{static_cast<uint64_t>(kFern)});
    EXPECT_FALSE(add->isEnabled());
    // No box may be standing after a refusal, so the pointer is tested before its text is read.
    EXPECT_EQ(HintBox::current() && HintBox::current()->getHint() == "request sent", c.sentHint);
    if (c.sentHint) {
      EXPECT_EQ(HintBox::current()->getType(), 1);
    }
    EXPECT_EQ(w.hints, c.sentHint ? std::vector<int>{} : std::vector<int>{DataContract::ERR_UNKNOWN});
    const auto& sdk = vendorSdkCalls();
    EXPECT_EQ(std::count(sdk.begin(), sdk.end(), "TDCCTalkingDataGA::onEvent friend-invitation,source=0"),
              c.counted ? 1 : 0);
  }
}

}  // namespace
