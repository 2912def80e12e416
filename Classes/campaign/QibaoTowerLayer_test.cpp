/*
 * Drives the tower screen and its ranking overlay against a scripted server in memory, then
 * compares what the screen shows and what the server was asked with expected values. TowerServer
 * is the state both sides meet in: a test writes floors, errors and lists into it, and TowerGame
 * reads it as each call arrives and logs the request there. TowerTest loads the tables first, and
 * openTower then runs the scene. Replies come later than requests, so a test sets the state, opens
 * the screen, pumps until a condition holds and checks after that. Tests with a case table open a
 * new screen for each case, so a pointer from the case before must not be used again, and request
 * logs carry over unless they are cleared or measured from a baseline.
 */
#include "QibaoTowerLayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "ConfigurableNode.h"
#include "GameQuonType.pb.h"
#include "GainItemEffect.h"
#include "GameResponder.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "SocialService.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

using campaigntest::LoadRows;
using campaigntest::Row;

// The tower as the test's server keeps it: each sweep climbs one floor.
struct TowerServer {
  // Copied into each GetTowerData reply. An accepted TowerSweep moves its current floor on; a buff
  // purchase leaves its buff counters alone.
  DataContract::TowerData data;
  // Any value other than 0 makes TowerSweep log the floor but neither climb nor hand out awards.
  int sweepError = 0;
  // Sent together with the data, not in place of it, so a refused reply still carries floors that
  // the screen has to ignore.
  int towerDataError = 0;
  // Floors in the order the sweeps arrived, refused ones included.
  std::vector<int> sweptFloors;
  std::vector<int> buffSigns;
  // openTower waits on the sum of this and friendRequests, so both have to go up when their call
  // is answered.
  int towerDataRequests = 0;
  int friendRequests = 0;
  std::vector<uint64_t> detailsAsked;
  std::vector<DataContract::RankingDataForClient> ranking;
  // Counted from 0, so 0 is the first place; -1 stands for a player without a rank.
  int selfRanking = -1;
  // A sweep's awards when set (else two awards of the same objects), the
  // buff purchase's error, the counts GetObjectCount answers and the types
  // it was asked for.
  std::vector<DataContract::Award> sweepAwards;
  int buffError = 0;
  // Read with operator[], so a type not listed here is answered with 0 and gains an entry.
  std::map<uint32_t, int> objectCounts;
  std::vector<uint32_t> countsAsked;
  // The friends standing on the tower and the list's error; the ranking
  // calls in the order they came, with the row id each carried, the list's
  // and the own ranks' errors and yesterday's own rank.
  std::vector<std::pair<uint64_t, int>> towerFriends;
  int friendError = 0;
  std::vector<std::pair<std::string, int>> rankingCalls;
  int rankingError = 0;
  int selfError = 0;
  int lastSelfRanking = -1;
};

// Scripts the server's side of each call the tower makes. The handlers capture the TowerServer
// pointer and look at its fields when a call arrives, so a test can change errors or data between
// two requests. The TowerServer is not owned and has to outlive the handlers.
class TowerGame : public GameResponder {
public:
  explicit TowerGame(TowerServer* s) {
    Answer("GetTowerData", [s] {
      ++s->towerDataRequests;
      DataContract::TowerDataMsg r;
      r.set_error(s->towerDataError);
      r.mutable_towerdata()->CopyFrom(s->data);
      return r;
    });
    Answer("TowerSweep", [s](const DataContract::__RPC_Game_TowerSweep_ARG_int32_floor__& arg) {
      // Logged before the error is looked at, so a test can wait for a refused sweep as well.
      s->sweptFloors.push_back(arg.floor());
      DataContract::TowerStoreyData r;
      r.set_error(s->sweepError);
      // Leaves before the climb: after a refusal the next GetTowerData still reports the same
      // floor.
      if (s->sweepError) return r;
      // The climb happens before the reply goes out, so tower data asked for because of this reply
      // already shows the next floor.
      s->data.set_currentfloor(s->data.currentfloor() + 1);
      for (const DataContract::Award& a : s->sweepAwards) r.add_dropitems()->CopyFrom(a);
      // Runs only while sweepAwards is empty. One such sweep gives 2 x 2 = 4 of object 20001 and 2
      // x 100 money. A test that wants a sweep without gains must therefore put one empty Award in
      // the list, not leave the list empty.
      for (int n = 0; n < 2 && s->sweepAwards.empty(); ++n) {  // two awards of the same objects
        auto* award = r.add_dropitems();
        auto* item = award->add_items();
        item->set_objectid(20001);
        item->set_count(2);
        award->set_money(100);
      }
      return r;
    });
    Answer("BuyTowerBuff", [s](const DataContract::__RPC_Game_BuyTowerBuff_ARG_int32_sign__& arg) {
      // The reply carries the error and no tower data, and the server's own counters stay as they
      // were. A buff count of 1 seen on the screen after a purchase is thus the screen's own
      // counting.
      s->buffSigns.push_back(arg.sign());
      DataContract::TowerDataMsg r;
      r.set_error(s->buffError);
      return r;
    });
    Answer("GetObjectCount", [s](const DataContract::__RPC_Game_GetObjectCount_ARG_uint32_type__& arg) {
      s->countsAsked.push_back(arg.type());
      return s->objectCounts[arg.type()];
    });
    Answer("GetTowerFriendList", [s] {
      ++s->friendRequests;
      DataContract::TowerFriendList r;
      r.set_error(s->friendError);
      // The friends are filled in even when friendError is set, so a refusal test also shows that
      // the screen does not take the list.
      for (const auto& [id, floor] : s->towerFriends) {
        auto* f = r.add_flist();
        f->set_friendid(id);
        f->set_towerstorey(floor);
      }
      return r;
    });
    // Shared by today's and yesterday's list calls; the call's name is logged so that a test can
    // tell which one was used. The rows are sent along with an error too.
    auto list = [s](const char* call, int id) {
      s->rankingCalls.emplace_back(call, id);
      DataContract::ComRankingDataListMsg r;
      r.set_error(static_cast<DataContract::ErrorCodes>(s->rankingError));
      for (const auto& e : s->ranking) r.add_ranklist()->CopyFrom(e);
      return r;
    };
    // The rank is passed in by the caller, because today's and yesterday's come from different
    // fields; the rest of the answer is the same for both.
    auto self = [s](const char* call, int id, int ranking) {
      s->rankingCalls.emplace_back(call, id);
      DataContract::SelfRankingMsg r;
      r.set_error(static_cast<DataContract::ErrorCodes>(s->selfError));
      r.mutable_rankdata()->set_id(1);
      r.mutable_rankdata()->set_ranking(ranking);
      r.mutable_rankdata()->set_value(0);
      return r;
    };
    Answer("GetComRankingList", [list](const DataContract::__RPC_Game_GetComRankingList_ARG_int32_id__& a) {
      return list("GetComRankingList", a.id());
    });
    Answer("GetLastComRankingList", [list](const DataContract::__RPC_Game_GetLastComRankingList_ARG_int32_id__& a) {
      return list("GetLastComRankingList", a.id());
    });
    // Reads selfRanking inside the handler, when the call arrives. Passing the value at
    // construction would freeze it at -1.
    Answer("GetSelfRanking", [s, self](const DataContract::__RPC_Game_GetSelfRanking_ARG_int32_rankType__& a) {
      return self("GetSelfRanking", a.ranktype(), s->selfRanking);
    });
    Answer("GetLastSelfRanking", [s, self](const DataContract::__RPC_Game_GetLastSelfRanking_ARG_int32_rankType__& a) {
      return self("GetLastSelfRanking", a.ranktype(), s->lastSelfRanking);
    });
    Answer("GetUserDetailInfo", [s](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& arg) {
      // The reply is an error whatever the id, so a tap on a portrait is observed through this log
      // alone.
      s->detailsAsked.push_back(arg.uuid());
      DataContract::UserInfoMsg r;
      r.set_error(DataContract::ERR_UNKNOWN);
      return r;
    });
  }
};

// Id of the one dungeon in the table. Configuration 6308 names the same id, and a challenge is
// expected to leave it in m_nCurDungeonId.
constexpr int kTowerDungeon = 3001;

// Holds a world of 100 floors, a player with fixed power and the server state. The constructor
// loads the tables before any screen exists; each test then calls setData and openTower, in that
// order, since the screen asks for its data on opening.
class TowerTest : public ::testing::Test, protected campaigntest::ServedCampaignScene<TowerGame, TowerServer> {
protected:
  TowerTest() {
    std::vector<int> floors;
    std::vector<Row> stages;
    // Each floor f gets its own recognisable values: stage 3000100 + f, prize text 1000 + f and
    // one drop of object 20000 + f. Floor 4 therefore has to show "1004" and object 20004, and a
    // slip by one floor shows up in the numbers.
    for (int f = 0; f < 100; ++f) {
      floors.push_back(3000100 + f);
      Row r{{0, std::to_string(3000100 + f)}, {11, "G1:0:" + std::to_string(1000 + f)}};
      r[12] = "G" + std::to_string(20000 + f) + ":0:1";
      stages.push_back(r);
    }
    world.tables.dungeons = LoadRows<tables::DungeonTable>({campaigntest::dungeonRow(kTowerDungeon, 1, floors, 0, 0)});
    world.tables.stages = LoadRows<tables::StageTable>(stages);
    // Floors 1-50 need 100 power, 51-100 need 5000; one second a floor;
    // three failures a day at VIP 0.
    world.setConfig({{6306, "J1:51:100,1;51:101:5000,1"},
                     {6307, "1"},
                     {6308, std::to_string(kTowerDungeon)},
                     {6311, "15:5;0:10:20"},
                     {6312, "15:5;0:30:60:90"},
                     {7011, "4"},
                     {7211, "5"},
                     {7212, "3"}});
    world.tables.vip = LoadRows<tables::VipTable>({{{0, "0"}, {17, "22"}, {18, "3"}}});
    world.play.m_userInfo.mutable_heroinfo()->set_vip(0);
    // Lies between the two power steps of configuration 6306: 400 covers the 100 of floor index 4
    // but not the 5000 of index 60. The sweep cases depend on this, so changing it changes which
    // floors can be swept.
    world.heroAttr(DataContract::Power, 400);
    // Starts the purses at 0; tests that measure gains set or read their own starting values
    // later.
    for (auto code : {DataContract::Gold, DataContract::Diamond, DataContract::BindedDiamond}) world.heroAttr(code, 0);
    // These two are format strings: the number goes into %d and the percent sign into %s, which
    // gives "text7171 5%" for one health buff.
    for (int id : {7171, 7172}) world.dictionary[id] = "text" + std::to_string(id) + " %d%s";
    // Plain texts that the tests recognise by number: 7173 is the hint after a purchase, 7174 the
    // one when the failures are used up, and 7066 stands where a player has no rank.
    for (int id : {7173, 7174, 7066}) world.dictionary[id] = "text" + std::to_string(id);
    setData(0, 0, 0);
  }

  // Also puts both buff counters back to 0, so a test that wants buffs has to set them after this
  // call.
  void setData(int current, int maxFloor, int fails) {
    state.data.set_currentfloor(current);
    state.data.set_challangemaxfloor(maxFloor);
    state.data.set_challangefailnum(fails);
    state.data.set_buffnumap(0);
    state.data.set_buffnumhp(0);
  }

  // The tower screen, once its data and friends came.
  QibaoTowerLayer* openTower() {
    // Taken before the scene opens, because the counters keep running over several openings in one
    // test. Two more requests are then expected: the tower data, and the friend list that follows
    // an accepted reply. A refusal in towerDataError asks for no friends, so that error has to be
    // set after opening.
    const int asked = state.friendRequests + state.towerDataRequests;
    driver.director()->replaceScene(QibaoTowerLayer::scene());
    // Gives the director a frame to make the new scene the running one before the screen is looked
    // up by its tag.
    driver.frame();
    auto* tower = dynamic_cast<QibaoTowerLayer*>(driver.runningScene()->getChildByTag(QibaoTowerLayer::kTag));
    if (!tower) return nullptr;
    const bool top = state.data.currentfloor() == 100;
    (void)top;
    // The counters go up while the server answers, which can be before the screen has handled the
    // reply. Callers therefore wait once more for the value they need, such as the current floor.
    if (!pumpUntil([&] { return state.friendRequests + state.towerDataRequests >= asked + 2; })) return nullptr;
    return tower;
  }

  // False for a hidden control and also for a name the layout does not have.
  static bool shown(QibaoTowerLayer* tower, const std::string& name) {
    engine::Node* n = tower->layout()->findControl(name);
    return n && n->isVisible();
  }
  // Empty when the control is missing or is not a LabelTTF, as well as when the label has no text.
  static std::string labelText(QibaoTowerLayer* tower, const std::string& name) {
    auto* l = tower->layout()->findControl<engine::LabelTTF>(name);
    return l ? l->getString() : "";
  }
};

// The bar counts object 15 in place of the action points.
TEST_F(TowerTest, TheStatusBarCountsObject15InPlaceOfTheActionPoints) {
  // Has to exist before the screen opens, so that lastOpened can report the status bar the scene
  // asked for.
  navtest::StandInScreens stands;
  ASSERT_NE(openTower(), nullptr);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  // Compares the whole set of items against the defaults with two changes, so any further item
  // switched on or off fails too.
  EXPECT_TRUE(bar->statusItems == StatusBarItems{}.show(StatusItem::Ap, false).show(StatusItem::Item15, true));
}

// A sweep needs both a floor below the highest reached and enough power. Floor 4 with highest 9
// needs 100 of the player's 400 and can be swept; floor 60 with highest 70 needs 5000, so the
// challenge stays. With 4 and 4 the floor is not beaten yet. At 100 the button is disabled, while
// at -1 it stays enabled although the panel is hidden.
TEST_F(TowerTest, TheTowerDataSetsTheButtonAndTheDropPanel) {
  struct Case {
    const char* name;
    int current, maxFloor;
    tower::ButtonState state;
    bool enabled, panel;
    std::string prize;
  } cases[] = {
      {"a new floor", 4, 4, tower::kChallenge, true, true, "1004"},
      {"a beaten floor the power sweeps", 4, 9, tower::kSweep, true, true, "1004"},
      {"a beaten floor beyond the power", 60, 70, tower::kChallenge, true, true, "1060"},
      {"the top reached", 100, 100, tower::kFinished, false, false, ""},
      {"no floor offered", -1, 5, tower::kChallenge, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setData(c.current, c.maxFloor, 0);
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    // Waits for the screen's own copy, since the server having answered does not mean that the
    // reply was applied.
    ASSERT_TRUE(pumpUntil([&] { return tower->towerData().currentfloor() == c.current; }));
    EXPECT_EQ(tower->buttonState(), c.state);
    EXPECT_EQ(tower->mainButton()->isEnabled(), c.enabled);
    EXPECT_EQ(shown(tower, "LeftSide"), c.panel);
    if (c.panel) {
      EXPECT_EQ(labelText(tower, "challengePrizeTxt"), c.prize);
      ASSERT_EQ(tower->drops().size(), 1u);
      // Floor f has the single drop 20000 + f in the stage table, so the id proves which floor the
      // panel was filled from.
      EXPECT_EQ(tower->drops()[0].objectId, 20000 + c.current);
    }
  }
}

// The screen's controls and lists lie on the window as the package lays
// them out, and a finger on the challenge button reaches the preparation.
TEST_F(TowerTest, TheControlsAndListsLieOnTheWindowAndATapChallenges) {
  // Current and highest floor are equal, so the main button offers the challenge and not a sweep.
  setData(7, 7, 0);
  QibaoTowerLayer* tower = openTower();
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return tower->towerData().currentfloor() == 7; }));
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // The rectangle has to lie wholly inside the window; touching an edge still counts as inside.
  auto onWindow = [&](const engine::Rect& r) {
    return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= win.width && r.getMaxY() <= win.height;
  };
  for (const char* name : {"challengebotton", "introducebotton", "healthItem", "attackItem"}) {
    engine::Node* control = tower->layout()->findControl(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(onWindow(control->boundingBoxInWorld())) << name;
  }
  for (const char* name : {"dropGridView", "towerRoadTableView"}) {
    auto* view = tower->layout()->findControl<engine::ScrollView>(name);
    ASSERT_NE(view, nullptr) << name;
    // The view size is the visible part of the list. The content may reach past the window, so its
    // size would be the wrong thing to measure.
    const engine::Size size = view->getViewSize();
    const engine::Point a = view->convertToWorldSpace(engine::Point(0, 0));
    const engine::Point b = view->convertToWorldSpace(engine::Point(size.width, size.height));
    EXPECT_TRUE(onWindow(engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y))) << name;
  }
  // Drops the calls made while the screen opened, so the check below can be met by the tap alone.
  screenCalls().clear();
  // Goes through touch handling, unlike the tests that call challenge directly, so it also fails
  // if something covers the button or the button is out of place.
  driver.tapMiddleOf(tower->layout()->findControl("challengebotton"));
  EXPECT_TRUE(called("PrepareFightLayer::prepareBeforeFight 5 -1 -1"));
}

// The server's counters at their extremes through the screen: the fail
// counter, the buff bonuses and the floor number are held where they show
// (the floor number of the largest floor no longer overflows).
TEST_F(TowerTest, ExtremeCountersShowHeldOnTheScreen) {
  // The floor shows as index + 1, held to 0 to 101: 3 gives "4", -1 and INT_MIN give "0", and
  // INT_MAX gives "101". A health buff adds 5 percent and an attack buff 3, so two and one give
  // 10% and 3%. Negative counters show as 0, and the product for INT_MAX buffs is held at
  // 2147483647.
  struct Case {
    const char* name;
    int current, fails, hpBuffs, apBuffs;
    std::string floor, failText, hpText, apText;
  } cases[] = {
      {"negative counters", 3, -1, -1, INT_MIN, "4", "0 / 3", "text7171 0%", "text7172 0%"},
      {"the largest values", INT_MAX, INT_MAX, INT_MAX, INT_MAX, "101", "2147483647 / 3", "text7171 2147483647%",
       "text7172 2147483647%"},
      {"no floor offered", -1, 0, 2, 1, "0", "0 / 3", "text7171 10%", "text7172 3%"},
      {"the lowest floor", INT_MIN, 1, 0, 0, "0", "1 / 3", "text7171 0%", "text7172 0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setData(c.current, c.current, c.fails);
    // Set after setData, which would otherwise put both counters back to 0.
    state.data.set_buffnumhp(c.hpBuffs);
    state.data.set_buffnumap(c.apBuffs);
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tower->towerData().currentfloor() == c.current; }));
    engine::Node* holder = tower->layout()->findControl("currentLayerValue");
    ASSERT_NE(holder, nullptr);
    // The number is a node of its own inside the holder. Exactly one child means that redrawing it
    // left no earlier number underneath.
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* number = dynamic_cast<engine::LabelAtlas*>(holder->getChildren().front());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(std::string(number->getString()), c.floor);
    EXPECT_EQ(labelText(tower, "failaresPrizeTxt"), c.failText);
    EXPECT_EQ(labelText(tower, "guwuHPResult"), c.hpText);
    EXPECT_EQ(labelText(tower, "guwuAPResult"), c.apText);
  }
}

TEST_F(TowerTest, HoldingTheTopFloorShowsItsDropsAndNoFloorShowsNone) {
  // The current floor is 3, so the values for floor 99 further down can come only from the
  // parseChallengeAward call and not from the opening.
  setData(3, 3, 0);
  QibaoTowerLayer* tower = openTower();
  ASSERT_NE(tower, nullptr);
  tower->parseChallengeAward(99);
  EXPECT_TRUE(shown(tower, "LeftSide"));
  EXPECT_EQ(labelText(tower, "challengePrizeTxt"), "1099");
  ASSERT_EQ(tower->drops().size(), 1u);
  EXPECT_EQ(tower->drops()[0].objectId, 20099);
  // The two indexes just outside 0 to 99. Floor 99 was shown right before, so there is a panel to
  // hide and a drop to remove; -1 has to clear them, and 100 must not bring anything back.
  for (int floor : {-1, 100}) {
    tower->parseChallengeAward(floor);
    EXPECT_FALSE(shown(tower, "LeftSide")) << floor;
    EXPECT_TRUE(tower->drops().empty()) << floor;
  }
}

// The limit is three failures: with 2 the challenge goes ahead, with 3 it stops and shows text
// 7174. Without an offered floor nothing happens, and no hint appears either.
TEST_F(TowerTest, AChallengeGoesToThePreparationUnlessTheFailuresAreUsedUp) {
  struct Case {
    const char* name;
    int current, fails;
    bool prepared;
    std::string hint;
  } cases[] = {
      {"fails left", 7, 2, true, ""},
      {"fails used up", 7, 3, false, "text7174"},
      {"no floor offered", -1, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setData(c.current, c.current, c.fails);
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tower->towerData().currentfloor() == c.current; }));
    screenCalls().clear();
    // Clears the stage id left by an earlier case, so that the id checked below must have been set
    // by this challenge.
    global.m_nCurStageId = -1;
    tower->challenge(nullptr);
    EXPECT_EQ(called("PrepareFightLayer::prepareBeforeFight 5 -1 -1"), c.prepared);
    EXPECT_EQ(hint(), c.hint);
    if (c.prepared) {
      EXPECT_EQ(global.m_nCurDungeonId, kTowerDungeon);
      // The global carries the stage id and not the floor: floor 7 becomes 3000107.
      EXPECT_EQ(global.m_nCurStageId, 3000100 + c.current);
    }
  }
}

// Floors 2 and 3 are beaten: the sweep takes floor 2, then 3, then stops at
// the highest floor reached with the challenge button; each sweep's two
// awards book their objects once per award.
TEST_F(TowerTest, ASweepGoesOnFloorAfterFloorUpToTheHighestReached) {
  // Trace: floor 2 is swept and the server moves to 3, still below 4, so the next sweep starts by
  // itself. The server then moves to 4, which equals the highest floor, and the button returns to
  // the challenge.
  setData(2, 4, 0);
  QibaoTowerLayer* tower = openTower();
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return tower->buttonState() == tower::kSweep; }));
  // The bag is measured as a difference, so the result does not depend on what it held before the
  // sweep.
  const int before = getItemCount(20001);
  tower->sweep(nullptr);
  // The state changes inside the call, before a timer or a reply has run. The disabled button
  // keeps a second tap from starting another sweep meanwhile.
  EXPECT_EQ(tower->buttonState(), tower::kSweeping);
  EXPECT_FALSE(tower->mainButton()->isEnabled());
  // At most 400 frames of 0.05 seconds, which is 20 seconds of game time for two sweeps of one
  // second each. The limit ends the loop if the button does not come back.
  for (int n = 0; n < 400 && tower->buttonState() != tower::kChallenge; ++n) {
    driver.frame(0.05f);
    // The condition holds at once, so this does not hold up the loop, which goes on with the next
    // frame.
    pumpUntil([] { return true; });
  }
  EXPECT_EQ(state.sweptFloors, (std::vector<int>{2, 3}));
  EXPECT_EQ(tower->buttonState(), tower::kChallenge);
  EXPECT_EQ(tower->towerData().currentfloor(), 4);
  // Two sweeps with two awards each and 2 objects per award: 2 x 2 x 2 = 8.
  EXPECT_EQ(getItemCount(20001) - before, 8);
}

// Both errors leave the server on floor 2 of 4. With stale data the screen fetches again and finds
// the floor still open to a sweep; any other error, here ERR_UNKNOWN, puts the challenge back.
TEST_F(TowerTest, ARefusedSweepFallsBackToChallengeAndStaleDataIsOnlyFetchedAgain) {
  struct Case {
    int error;
    tower::ButtonState after;
  } cases[] = {{DataContract::ERR_NEED_UPDATE_TOWER_DATA, tower::kSweep},
               {DataContract::ERR_UNKNOWN, tower::kChallenge}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    state.sweepError = c.error;
    state.sweptFloors.clear();
    setData(2, 4, 0);
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tower->buttonState() == tower::kSweep; }));
    // Read after opening, so the request made by the opening itself is not counted as the new
    // fetch.
    const int fetched = state.towerDataRequests;
    tower->sweep(nullptr);
    for (int n = 0; n < 100 && state.sweptFloors.empty(); ++n) driver.frame(0.05f);
    ASSERT_TRUE(pumpUntil([&] { return tower->buttonState() == c.after; }));
    if (c.error == DataContract::ERR_NEED_UPDATE_TOWER_DATA) {
      ASSERT_TRUE(pumpUntil([&] { return state.towerDataRequests == fetched + 1; }));
    }
    // One entry means that neither answer had started another sweep by this point, even where the
    // button offers one again.
    EXPECT_EQ(state.sweptFloors, std::vector<int>{2});
    EXPECT_EQ(tower->towerData().currentfloor(), 2);
  }
}

TEST_F(TowerTest, ABoughtBuffCountsAndItsPriceMovesOn) {
  setData(2, 2, 0);
  QibaoTowerLayer* tower = openTower();
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return tower->towerData().currentfloor() == 2; }));
  // Fewer souls than the buff's count: the diamond price shows.
  auto price = [&](const char* node) {
    // The price is a label among the cost node's children. The first LabelTTF found is taken, and
    // an empty string means there is none.
    engine::Node* n = tower->layout()->findControl(node);
    for (engine::Node* child : n->getChildren())
      if (auto* l = dynamic_cast<engine::LabelTTF*>(child)) return std::string(l->getString());
    return std::string();
  };
  // The first price in the list of configuration 6312. After one purchase the second entry, 60,
  // applies; the attack buff has its own list in 6311 and stays at its first price, 10.
  EXPECT_EQ(price("guwuHpCostNode"), "30");
  engine::MenuItem* health = tower->layout()->findControl<engine::MenuItem>("healthItem");
  ASSERT_NE(health, nullptr);
  // The item is passed as the sender because the buff is told by the sender's tag, which goes to
  // the server as the sign.
  tower->BuyTowerBuff(health);
  // The server does not raise its counter, so the 1 is counted by the screen when the purchase is
  // accepted.
  ASSERT_TRUE(pumpUntil([&] { return tower->towerData().buffnumhp() == 1; }));
  EXPECT_EQ(state.buffSigns, std::vector<int>{QibaoTowerLayer::kHpBuff});
  EXPECT_EQ(hint(), "text7173");
  // Draws the costs again from the new count, so that the prices read next belong to the second
  // purchase.
  tower->updateGuWuRequirement();
  EXPECT_EQ(price("guwuHpCostNode"), "60");
  EXPECT_EQ(labelText(tower, "guwuHPResult"), "text7171 5%");
  EXPECT_EQ(price("guwuApCostNode"), "10");
}

// A sweep reply's whole effect, reply in, effects out: the objects booked
// (items to the bag, gold, bound diamonds), the caches marked stale, one
// banner per distinct object, and what is sent next; and the replies that
// book nothing (stale data only refetched, a refusal back to challenge).
TEST_F(TowerTest, EachSweepReplyBooksItsWholeEffect) {
  // Builds one award. A money or diamond amount of 0 leaves the field unset, and each pet counts
  // once.
  auto award = [](std::vector<std::pair<int, int>> items, std::vector<int> pets, int money, int diamond) {
    DataContract::Award a;
    for (const auto& [id, count] : items) {
      auto* item = a.add_items();
      item->set_objectid(id);
      item->set_count(count);
    }
    for (int id : pets) {
      auto* pet = a.add_pets();
      pet->set_objectid(id);
      pet->set_count(1);
    }
    if (money) a.set_money(money);
    if (diamond) a.set_diamond(diamond);
    return a;
  };
  struct Case {
    const char* name;
    int error;
    // For a sweep that wins nothing this holds one empty Award, since an empty list makes the
    // server send its two default awards. The refused cases may leave it empty because the server
    // returns before it fills in awards.
    std::vector<DataContract::Award> awards;
    // Diamonds in an award are booked as bound ones, so the award with 3 diamonds raises bound by
    // 3.
    int items, gold, bound;  // gained
    // Equal objects share a banner and gold has its own: two awards with object 20001 and money
    // give 2 banners, not 4. The pet and the bound diamonds also make 2.
    int banners;
    bool petsStale;
    bool fetched;  // the tower data asked again
    tower::ButtonState after;
  } cases[] = {
      {"items and gold of two awards",
       0,
       {award({{20001, 2}}, {}, 100, 0), award({{20001, 2}}, {}, 100, 0)},
       4,
       200,
       0,
       2,
       false,
       true,
       tower::kChallenge},
      {"a pet and bound diamonds", 0, {award({}, {50012}, 0, 3)}, 0, 0, 3, 2, true, true, tower::kChallenge},
      {"an empty award", 0, {award({}, {}, 0, 0)}, 0, 0, 0, 0, false, true, tower::kChallenge},
      {"stale tower data", DataContract::ERR_NEED_UPDATE_TOWER_DATA, {}, 0, 0, 0, 0, false, true, tower::kSweep},
      {"refused", DataContract::ERR_UNKNOWN, {}, 0, 0, 0, 0, false, false, tower::kChallenge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Floor 2 of 3 reached: after one sweep the next floor is not sweepable.
    setData(2, 3, 0);
    state.sweepError = c.error;
    state.sweepAwards = c.awards;
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tower->buttonState() == tower::kSweep; }));
    // Reset after the screen opened and before the baselines are read, so that the differences
    // below belong to this sweep.
    world.play.setuseInfoAttribute(DataContract::Gold, 0);
    world.play.setuseInfoAttribute(DataContract::BindedDiamond, 0);
    // Object id 1 is the gold, so getItemCount(1) reads the purse where 20001 reads the bag.
    const int items = getItemCount(20001), gold = getItemCount(1);
    const int bound = world.play.getuseInfoAttribute(DataContract::BindedDiamond);
    // Cleared after opening, so a bit found later was set by the sweep's reply.
    global.m_nCacheMask = 0;
    state.sweptFloors.clear();
    const int asked = state.towerDataRequests;
    driver.tapMiddleOf(tower->mainButton());
    EXPECT_EQ(tower->buttonState(), tower::kSweeping);
    // Up to 3 seconds of game time for a sweep of one second; the loop ends as soon as the server
    // has logged the floor.
    for (int n = 0; n < 60 && state.sweptFloors.empty(); ++n) {
      driver.frame(0.05f);
      pumpUntil([] { return true; });
    }
    ASSERT_EQ(state.sweptFloors, std::vector<int>{2});
    // An accepted sweep stays in kSweeping until new tower data is applied. The floor is then 3 of
    // 3, so the state becomes the challenge and no second sweep follows.
    ASSERT_TRUE(pumpUntil([&] { return tower->buttonState() == c.after; }));
    if (c.fetched) {
      ASSERT_TRUE(pumpUntil([&] { return state.towerDataRequests == asked + 1; }));
    }
    int banners = 0;
    // Banners are children of the running scene and not of the screen, and they are recognised by
    // their z order alone.
    for (engine::Node* child : driver.runningScene()->getChildren())
      if (child->getZOrder() == GainItemEffect::kZOrder) ++banners;
    EXPECT_EQ(banners, c.banners);
    EXPECT_EQ(getItemCount(20001) - items, c.items);
    EXPECT_EQ(getItemCount(1) - gold, c.gold);
    EXPECT_EQ(world.play.getuseInfoAttribute(DataContract::BindedDiamond) - bound, c.bound);
    const bool booked = c.error == 0;
    // The MASK values are bit numbers, so the mask is shifted by them before the test. Bag and
    // equipment are marked stale by any accepted sweep, even one with an empty award, and stay
    // unmarked after an error.
    EXPECT_EQ(((global.m_nCacheMask >> DataContract::MASK_BAG_INFO) & 1u) != 0, booked);
    EXPECT_EQ(((global.m_nCacheMask >> DataContract::MASK_EQUIP_LIST) & 1u) != 0, booked);
    // Checked only where a pet was won; the other cases say nothing about this bit.
    if (c.petsStale) {
      EXPECT_TRUE((global.m_nCacheMask >> DataContract::MASK_ALL_PETS_INFO) & 1u);
    }
    // The wait above proves that a fetch came; this difference also proves that it was a single
    // one, and that a plain refusal asked for none.
    EXPECT_EQ(state.towerDataRequests - asked, c.fetched ? 1 : 0);
  }
}

// A buff purchase's reply: the bought buff counts and shows its effect, the
// hint, then the diamonds, the bound diamonds and the tower souls asked in
// that order and booked; a refused purchase changes and asks nothing.
TEST_F(TowerTest, EachBuffReplyBooksItsWholeEffect) {
  struct Case {
    const char* name;
    const char* button;
    int error;
    int hp, ap;  // buffs after
    // Object types in the order they are asked: 2 is diamonds, 5 bound diamonds and 15 tower
    // souls.
    std::vector<uint32_t> asked;
    // For an accepted purchase these are the server's counts, not the old amounts less a price:
    // 100 diamonds become 40 because the server says 40. After a refusal the starting values 100,
    // 50 and 3 remain.
    int diamonds, bound, souls;
  } cases[] = {
      {"health bought", "healthItem", 0, 1, 0, {2, 5, 15}, 40, 9, 12},
      {"attack bought", "attackItem", 0, 0, 1, {2, 5, 15}, 40, 9, 12},
      {"refused", "healthItem", DataContract::ERR_NOT_ENOUGH_DIAMOND, 0, 0, {}, 100, 50, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setData(2, 2, 0);
    state.buffError = c.error;
    state.objectCounts = {{2, 40}, {5, 9}, {15, 12}};
    state.countsAsked.clear();
    world.play.setuseInfoAttribute(DataContract::Diamond, 100);
    world.play.setuseInfoAttribute(DataContract::BindedDiamond, 50);
    // changeItemCount takes a difference, so 3 minus the present count leaves exactly 3 souls,
    // whatever the previous case booked.
    changeItemCount(15, 3 - getItemCount(15));
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return tower->towerData().currentfloor() == 2; }));
    // Removes a hint left over from the previous case, which would otherwise be read as this
    // one's.
    HintBox::destroySelf();
    // The log of signs is not cleared between cases, so the new purchase is recognised by one more
    // entry.
    const size_t bought = state.buffSigns.size();
    driver.tapMiddleOf(tower->layout()->findControl(c.button));
    ASSERT_TRUE(pumpUntil([&] { return state.buffSigns.size() == bought + 1; }));
    // Holds at once for the refused case, where nothing is to be asked; the comparison with the
    // expected list follows below.
    ASSERT_TRUE(pumpUntil([&] { return state.countsAsked.size() == c.asked.size(); }));
    // The last count's booking has run once the souls show the server's.
    if (!c.asked.empty()) {
      ASSERT_TRUE(pumpUntil([&] { return getItemCount(15) == c.souls; }));
    }
    EXPECT_EQ(state.countsAsked, c.asked);
    EXPECT_EQ(tower->towerData().buffnumhp(), c.hp);
    EXPECT_EQ(tower->towerData().buffnumap(), c.ap);
    EXPECT_EQ(world.play.getuseInfoAttribute(DataContract::Diamond), c.diamonds);
    EXPECT_EQ(world.play.getuseInfoAttribute(DataContract::BindedDiamond), c.bound);
    EXPECT_EQ(getItemCount(15), c.souls);
    if (c.error == 0) {
      EXPECT_EQ(hint(), "text7173");
      // hp is 1 only in the health case, so it selects which of the two effects and labels has to
      // show.
      const char* effect = c.hp ? "guwuHPResultEffect" : "guwuAPResultEffect";
      EXPECT_TRUE(shown(tower, effect)) << effect;
      EXPECT_EQ(labelText(tower, c.hp ? "guwuHPResult" : "guwuAPResult"), c.hp ? "text7171 5%" : "text7172 3%");
    }
  }
}

// A refused tower-data reply shows its hint, keeps the data and the button
// as they were and asks for no friends.
TEST_F(TowerTest, ARefusedTowerDataReplyKeepsTheScreenAndAsksNothingMore) {
  setData(4, 9, 0);
  QibaoTowerLayer* tower = openTower();
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return tower->buttonState() == tower::kSweep; }));
  const int friends = state.friendRequests, fetched = state.towerDataRequests;
  state.towerDataError = DataContract::ERR_UNKNOWN;
  // The refused reply carries these new floors as well. Floor 7 of 7 would turn the button to the
  // challenge, so taking the data despite the error would show in the checks below.
  setData(7, 7, 2);
  HintBox::destroySelf();
  tower->refresh();
  ASSERT_TRUE(pumpUntil([&] { return state.towerDataRequests == fetched + 1; }));
  // The expected result is that nothing changed, which also holds before the reply arrives.
  // Waiting until no callback is left makes sure that the refusal was handled first.
  ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
  EXPECT_EQ(tower->towerData().currentfloor(), 4);
  EXPECT_EQ(tower->towerData().challangefailnum(), 0);
  EXPECT_EQ(tower->buttonState(), tower::kSweep);
  EXPECT_EQ(state.friendRequests, friends);
  EXPECT_FALSE(hint().empty());
}

TEST_F(TowerTest, TheRankingKeepsPlayerIdsWholeAndShowsAnUnrankedPlayer) {
  DataContract::RankingDataForClient e;
  // Needs more than 32 bits: cut to 32 it would become 0x34567890, and the request sent after the
  // tap would show it.
  e.set_id(0x1234567890ULL);
  e.set_name("Fern");
  e.set_typeid_(1);
  e.set_level(30);
  // Floors count from 0 in the data and from 1 on the screen, so 41 is shown as "42".
  e.set_value(41);
  state.ranking = {e};
  QibaoTowerLayer* tower = openTower();
  ASSERT_NE(tower, nullptr);
  // The overlay is put on the running scene, so the tower has to be open first. It is then found
  // on the scene by its tag and not below the tower layer.
  QibaoTowerRankList::ShowRankList(0);
  driver.frame();
  auto* list = dynamic_cast<QibaoTowerRankList*>(driver.runningScene()->getChildByTag(QibaoTowerRankList::kTag));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return list->rows().size() == 1; }));
  engine::TableView* table = list->layout()->findControl<engine::TableView>("rankListTableView");
  ASSERT_NE(table, nullptr);
  engine::TableViewCell* cell = table->cellAtIndex(0);
  ASSERT_NE(cell, nullptr);
  // A cell carries its laid-out row as its first child; the controls are looked up in that node
  // and not in the cell.
  auto* row = dynamic_cast<ConfigurableNode*>(cell->getChildren().empty() ? nullptr : cell->getChildren().front());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::string(row->findControl<engine::LabelTTF>("maxFloorValue")->getString()), "42");
  engine::Node* icon = row->findControl("icon");
  engine::MenuItem* portrait = nullptr;
  // The portrait lies two levels down, as an item in a menu under the icon, hence the nested
  // loops.
  for (engine::Node* menu : icon->getChildren())
    for (engine::Node* item : menu->getChildren())
      if (auto* m = dynamic_cast<engine::MenuItem*>(item)) portrait = m;
  ASSERT_NE(portrait, nullptr);
  driver.tapMiddleOf(portrait);
  ASSERT_TRUE(pumpUntil([&] { return !state.detailsAsked.empty(); }));
  EXPECT_EQ(state.detailsAsked.front(), 0x1234567890ULL);
  engine::Node* self = list->layout()->findControl("selfRankNode");
  // Tag 1 is today's own rank. The server's default of -1 means no rank, which shows text 7066 and
  // not a number.
  ASSERT_TRUE(pumpUntil([&] { return self->getChildByTag(1) != nullptr; }));
  EXPECT_EQ(std::string(dynamic_cast<engine::LabelTTF*>(self->getChildByTag(1))->getString()), "text7066");
}

// The ranking overlay's replies, reply in, effects out: which list is asked
// (today's or yesterday's) and that both own ranks are asked with the
// ranking row's id; the rows with their rank styles (the first three
// places), floors and award icons (each side of a range's end); the own
// ranks, unranked or counted from one; a refused list or own rank shows
// nothing of it.
TEST_F(TowerTest, EachRankingReplyShowsItsWholeEffect) {
  world.dictionary[2027] = "Lv.%d";
  // Places 1-3 win three objects (two shown), places 4-10 one.
  global.m_pComRankingTable =
      LoadRows<tables::ComRankingTable>({{{0, "4"}, {7, "100"}, {12, "J1:4:20001,1:20002,2:20003,3;4:11:20004,5"}}});
  std::vector<DataContract::RankingDataForClient> rows;
  for (int i = 0; i < 4; ++i) {
    DataContract::RankingDataForClient e;
    // Ids above 32 bits that differ in their low part.
    e.set_id(0x100000000ULL + static_cast<uint64_t>(i));
    e.set_name("P" + std::to_string(i));
    e.set_typeid_(1);
    e.set_level(30 + i);
    e.set_value(static_cast<uint64_t>(60 - i));
    rows.push_back(e);
  }
  struct Case {
    const char* name;
    int type;
    int listError, selfError;
    // Counted from 0, as the server sends them: 0 is shown as "1", 41 as "42", and -1 as the text
    // for no rank.
    int today, yesterday;  // own ranks the server answers
    // effects
    const char* listCall;
    size_t rows;
    // A refused own rank leaves no label at all, which ownRank reports as an empty string; a
    // player without a rank still gets a label.
    std::string todayText, yesterdayText;  // "" for none shown
    bool tip;
  } cases[] = {
      {"today's, ranked first", 0, 0, 0, 0, -1, "GetComRankingList", 4, "1", "text7066", true},
      {"yesterday's, ranked 42nd", 1, 0, 0, -1, 41, "GetLastComRankingList", 4, "text7066", "42", false},
      {"a refused list", 0, DataContract::ERR_UNKNOWN, 0, 5, 6, "GetComRankingList", 0, "6", "7", true},
      {"refused own ranks", 1, 0, DataContract::ERR_UNKNOWN, 5, 6, "GetLastComRankingList", 4, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.ranking = rows;
    state.rankingError = c.listError;
    state.selfError = c.selfError;
    state.selfRanking = c.today;
    state.lastSelfRanking = c.yesterday;
    state.rankingCalls.clear();
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    HintBox::destroySelf();
    QibaoTowerRankList::ShowRankList(c.type);
    driver.frame();
    auto* list = dynamic_cast<QibaoTowerRankList*>(driver.runningScene()->getChildByTag(QibaoTowerRankList::kTag));
    ASSERT_NE(list, nullptr);
    // Three calls are expected in each case: the chosen list and both own ranks. They are counted
    // when the server answers, so the next wait lets the replies be handled as well.
    ASSERT_TRUE(pumpUntil([&] { return state.rankingCalls.size() == 3; }));
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    // The order is fixed: the list first, then today's own rank, then yesterday's, whichever list
    // is shown. All three carry the id 4 of the ranking row loaded above.
    const std::vector<std::pair<std::string, int>> calls = {
        {c.listCall, 4}, {"GetSelfRanking", 4}, {"GetLastSelfRanking", 4}};
    EXPECT_EQ(state.rankingCalls, calls);
    EXPECT_EQ(list->rows().size(), c.rows);
    // One refusal is enough for a hint, whether it concerns the list or the own ranks.
    EXPECT_EQ(!hint().empty(), c.listError != 0 || c.selfError != 0);
    EXPECT_EQ(list->layout()->findControl("tip")->isVisible(), c.tip);
    engine::Node* self = list->layout()->findControl("selfRankNode");
    auto ownRank = [&](int tag) {
      auto* l = dynamic_cast<engine::LabelTTF*>(self->getChildByTag(tag));
      return l ? std::string(l->getString()) : std::string();
    };
    EXPECT_EQ(ownRank(1), c.todayText);
    EXPECT_EQ(ownRank(2), c.yesterdayText);
    engine::TableView* table = list->layout()->findControl<engine::TableView>("rankListTableView");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(list->numberOfCellsInTableView("rankListTableView", table), c.rows);
    // With a refused list there are no rows to look at, although the server sent four along with
    // the error.
    if (c.rows == 0) continue;
    // Rank text, its style (font sizes 30, 28, 26, then the cell's own 24),
    // the floor reached, the level and the award icons of each row.
    const float fontSizes[] = {30, 28, 26, 24};
    // The first range ends before place 4, so places 1 to 3 win three objects, of which two icons
    // show, and place 4 falls into the next range with one object.
    const size_t icons[] = {2, 2, 2, 1};
    for (unsigned i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Asks the data source directly, so a row is built even if the table would not have it in
      // view.
      engine::TableViewCell* cell = list->tableCellAtIndex("rankListTableView", table, i);
      ASSERT_NE(cell, nullptr);
      auto* row = dynamic_cast<ConfigurableNode*>(cell->getChildren().empty() ? nullptr : cell->getChildren().front());
      ASSERT_NE(row, nullptr);
      auto* rank = row->findControl<engine::LabelTTF>("ranking");
      EXPECT_EQ(std::string(rank->getString()), "text5084 " + std::to_string(i + 1));
      EXPECT_FLOAT_EQ(rank->getFontSize(), fontSizes[i]);
      // The values run from 60 down to 57 and are shown one higher: row 0 gives "61" and row 3
      // "58".
      EXPECT_EQ(std::string(row->findControl<engine::LabelTTF>("maxFloorValue")->getString()), std::to_string(61 - i));
      EXPECT_EQ(std::string(row->findControl<engine::LabelTTF>("level")->getString()), "Lv." + std::to_string(30 + i));
      EXPECT_EQ(std::string(row->findControl<engine::LabelTTF>("name")->getString()), "P" + std::to_string(i));
      EXPECT_EQ(row->findControl("awardTxt")->getChildrenCount(), icons[i]);
    }
  }
}

// The friends-on-the-tower reply: the list is taken, the road gets its 100
// floors and scrolls to the current floor (to the top from floor 96 on); a
// tower friend who is a friend stands on the road with portrait and name, one
// who is not is known by floor but not drawn; a refusal shows its hint and
// the floors without friends.
TEST_F(TowerTest, EachFriendListReplyPlacesTheFriendsOnTheRoad) {
  // Both ids need more than 32 bits. Fern is put on the friend list and the stranger is not, which
  // decides who is drawn on the road.
  constexpr uint64_t kFern = 0x500000003ULL;
  constexpr uint64_t kStranger = 0x600000004ULL;
  auto& friends = socialService().friendList();
  // The list belongs to the social service and not to this test, so it is emptied before use and
  // again at the end.
  friends.Clear();
  auto* fern = friends.add_info()->mutable_heroinfo();
  fern->set_id(kFern);
  fern->set_name("Fern");
  fern->set_typeid_(1);
  struct Case {
    const char* name;
    int current;
    int error;
    // effects
    unsigned cells;
    bool top;  // scrolled to the top, else to the current floor
  } cases[] = {
      {"below floor 96", 95, 0, 100, false},
      {"from floor 96 on", 96, 0, 100, true},
      {"refused", 95, DataContract::ERR_UNKNOWN, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setData(c.current, c.current, 0);
    // Placed two and one floors below the current one, so for floor 95 they stand on 93 and 94,
    // and the current floor itself stays free.
    state.towerFriends = {{kFern, c.current - 2}, {kStranger, c.current - 1}};
    state.friendError = c.error;
    HintBox::destroySelf();
    QibaoTowerLayer* tower = openTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return global.m_pServerProxy->GetWaitingCallbackCount() == 0; }));
    auto* road = tower->layout()->findControl<engine::TableView>("towerRoadTableView");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(tower->numberOfCellsInTableView("towerRoadTableView", road), c.cells);
    EXPECT_EQ(!hint().empty(), c.error != 0);
    const bool taken = c.error == 0;
    EXPECT_EQ(tower->friendOnFloor(c.current - 2), taken ? kFern : 0u);
    EXPECT_EQ(tower->friendOnFloor(c.current - 1), taken ? kStranger : 0u);
    // Nobody was placed on the current floor, and 0 is the answer for an empty one.
    EXPECT_EQ(tower->friendOnFloor(c.current), 0u);
    const float cell = tower->cellSizeForTable("towerRoadTableView", road).height;
    // The offset moves the content down by one cell height per floor: for floor 95, y is -95 times
    // the height. From floor 96 on, the expected position is the table's own minimum offset.
    const engine::Point offset = c.top ? road->minContainerOffset() : engine::Point(0, -c.current * cell);
    EXPECT_FLOAT_EQ(road->getContentOffset().x, offset.x);
    EXPECT_FLOAT_EQ(road->getContentOffset().y, offset.y);
    auto headOf = [&](int floor) {
      // roadRow turns a floor into its table row, so the floor must not be used as the row index
      // directly. The cell is built on request, wherever the road is scrolled to.
      engine::TableViewCell* row = tower->tableCellAtIndex("towerRoadTableView", road, tower::roadRow(floor));
      auto* layout = dynamic_cast<ConfigurableNode*>(row->getChildren().empty() ? nullptr : row->getChildren().front());
      return layout;
    };
    ConfigurableNode* withFern = headOf(c.current - 2);
    ASSERT_NE(withFern, nullptr);
    // The portrait is added as a child of headIcon, so the number of children tells whether
    // somebody is drawn on the floor.
    EXPECT_EQ(withFern->findControl("headIcon")->getChildrenCount(), taken ? 1u : 0u);
    EXPECT_EQ(std::string(withFern->findControl<engine::LabelTTF>("name")->getString()) == "Fern", taken);
    ConfigurableNode* withStranger = headOf(c.current - 1);
    ASSERT_NE(withStranger, nullptr);
    // Zero in each case: friendOnFloor knows the stranger's id, but without an entry in the friend
    // list there is no portrait to show.
    EXPECT_EQ(withStranger->findControl("headIcon")->getChildrenCount(), 0u);
  }
  friends.Clear();
}

}  // namespace
