// The cue pollers against the loopback server with scripted replies: each
// poller's rule from its reply to the stored cue, the level and weekday
// gates that decide before any call, the errors that clear, the lottery
// timer that asks again when it fires, and the two passes of GameCueInit.
#include "CGameCue.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "ActivitiesTestSupport.h"
#include "CGamePlay.h"
#include "EatPeachLayer.h"
#include "SocialService.h"
#include "WonderfulActivityLayer.h"
#include "base/UserDefault.h"

namespace {

using namespace DataContract;
using acttest::Row;

// Draw times and activity windows are written as offsets from this value, and the weekday tests
// derive their day from it, so the suite does not depend on the day it runs.
constexpr int64_t kNow = 1767000000;  // the server clock of every test

// Fixture that joins the scripted server to a cue store of its own. Each test starts with a level
// 30 hero with avatar 2, an invitation screen already seen and a network clock that stands still,
// and then sets only what its poller reads.
class PollerTest : public acttest::ActivityServer, public ::testing::Test {
protected:
  PollerTest() : cues(CGameCue::Sources{[] { return nullptr; }, [] { return nullptr; }}) {
    global.m_nServerTime = kNow;
    play.m_userInfo.mutable_heroinfo()->set_level(30);
    play.m_userInfo.mutable_heroinfo()->set_avatarid(2);
    engine::UserDefault::sharedUserDefault()->setBoolForKey("invateShowed", true);
    // The start time is read before the clock is replaced. From then on the network sees clockNs,
    // so a timer can come due only when a test adds to it.
    clockNs = network.Now();
    network.SetClock([this] { return clockNs; });
  }
  // The activity data is set through a static call and outlives the fixture, so it is emptied
  // here. Otherwise the next test would poll the activities of this one.
  ~PollerTest() override { WonderfulActivityLayer::setActivityData(ActivityInfoMsg()); }

  // Runs `poll` and waits for `calls` replies.
  template <class Poll>
  void poll(Poll p, size_t calls = 1) {
    // Replies of earlier polls are dropped first, so the wait below counts this poll alone.
    replies.clear();
    p();
    if (calls > 0) {
      // A failed ASSERT returns from this helper, not from the test that called it, so the test
      // still runs its later expectations and its closing lines.
      ASSERT_TRUE(answered(calls));
    } else {
      // With no reply to wait for, the network has to come to rest before an empty list proves
      // anything. A check made at once could pass while a call was still on its way.
      ASSERT_TRUE(settled());
      // The streamed text is evaluated only when the check fails, so front() is not reached on an
      // empty list. It names the first call that should not have been made.
      EXPECT_TRUE(replies.empty()) << replies.front();
    }
  }
  // Gives -1 when nothing is stored for the type, which is not the same as a stored 0: a cleared
  // cue reads -1, while a finished task list reads 0.
  int count(int type, int subId = -1) const { return cues.pendingCount(type, subId); }

  // An ActivityTable row with weekdays and the first ActiveData and
  // ActiveDataF params.
  void activityRows(const std::vector<Row>& rows) {
    // Replaces the whole table, so rows from an earlier call are gone. Each pair is a column index
    // and its text; column 0 holds the activity id.
    tables.activities = acttest::LoadRows<tables::ActivityTable>(rows);
  }
  // Weekday of kNow in the machine's own time zone, 0 for Sunday to 6 for Saturday. The wall clock
  // plays no part; only the zone can move the result.
  static int todayWeekday() {
    const time_t now = static_cast<time_t>(kNow);
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_wday;
  }

  CGameCue cues;
  // In nanoseconds: adding 2'000'000'000 moves the network on by two seconds. It does not change
  // global.m_nServerTime, which the tests set separately.
  int64_t clockNs = 0;
};

// Builds a trace reply with its error code. In the items, trace(60001, 2, 5) is progress 2 towards
// goal 5, and a fourth argument of true keeps a finished trace out of the counts.
AchievementTraceList traces(const std::vector<AchTraceItem>& items, ErrorCodes error = ERR_OK) {
  AchievementTraceList list = acttest::traceList(items);
  list.set_error(error);
  return list;
}

// The gates stand at 40 and the hero at 30, so every poller here has to decide without asking the
// server.
TEST_F(PollerTest, LevelGatesDecideBeforeAnyCall) {
  setConfig({{4028, "40"}, {9201, "40"}, {4026, "40"}, {3218, "40"}});
  // The exploration gate comes from column 11 of activity 1009, not from the config values above.
  activityRows({{{0, "1009"}, {11, "40"}, {13, "5"}}});
  // The cues are stored beforehand, so a later -1 shows that the poller cleared them and not
  // merely that it did nothing.
  cues.PushCue(false, CGameCue::kCuePvPAchievement, 1, -1, true);
  cues.PushCue(false, CGameCue::kCueArenaPoints, 9, -1, true);
  cues.PushCue(false, CGameCue::kCueLottery1, 1, -1, true);
  cues.PushCue(false, CGameCue::kCueSlotMachine, 2, -1, true);
  cues.PushCue(false, CGameCue::kCueExploreFull, 1, -1, true);
  cues.PushCue(false, CGameCue::kCueDailyTasks, 3, -1, true);
  poll(
      [&] {
        cues.PushAllPvPCue();
        cues.PushAllLotteryCue(false);
        cues.pushAllTaskCue();
        cues.pushYaoyaole();
        cues.PushBumpintoBogy();
      },
      0);
  EXPECT_EQ(count(CGameCue::kCuePvPAchievement), -1);
  EXPECT_EQ(count(CGameCue::kCueArenaPoints), -1);
  EXPECT_EQ(count(CGameCue::kCueLottery1), -1);
  EXPECT_EQ(count(CGameCue::kCueSlotMachine), -1);
  EXPECT_EQ(count(CGameCue::kCueExploreFull), -1);
  // The task gate only stops the poll.
  EXPECT_EQ(count(CGameCue::kCueDailyTasks), 3);
}

TEST_F(PollerTest, ArenaCuesFromPointsAndTheFirstTrace) {
  // A gate of 10 lets the level 30 hero through, which leaves the missing arena points as the
  // reason that no call follows.
  setConfig({{4028, "10"}});
  poll([&] { cues.PushAllPvPCue(); }, 0);  // no points: no call, nothing kept
  EXPECT_EQ(count(CGameCue::kCueArenaPoints), -1);

  heroAttr(PvpPoint, 7);
  uint32_t asked = 0;
  // The answer captures this variable by reference, so assigning a new list to it later changes
  // the next reply without registering the answer again.
  AchievementTraceList reply = traces({acttest::trace(60001, 2, 5)});
  game().Answer("GetAchievmentProgress", [&](const __RPC_Game_GetAchievmentProgress_ARG_uint32_achId__& a) {
    asked = a.achid();
    return reply;
  });
  poll([&] { cues.PushAllPvPCue(); });
  EXPECT_EQ(asked, 60001u);
  // The points cue carries the hero's own attribute, 7, and not a value from the reply.
  EXPECT_EQ(count(CGameCue::kCueArenaPoints), 7);
  // The trace stands at 2 of 5, short of its goal, and that raises the cue. This is the reverse of
  // the prize pollers, where a finished trace counts.
  EXPECT_EQ(count(CGameCue::kCuePvPAchievement), 1);

  // A trace at its goal leaves out the push but clears nothing, so the old cue is removed by hand;
  // without this line the 1 from the poll above would still be stored.
  cues.ClearCue(false, CGameCue::kCuePvPAchievement);
  reply = traces({acttest::trace(60001, 5, 5)});
  poll([&] { cues.PushAllPvPCue(); });
  EXPECT_EQ(count(CGameCue::kCuePvPAchievement), -1);
  // A reply without a trace changes nothing.
  reply = traces({});
  poll([&] { cues.PushAllPvPCue(); });
  EXPECT_EQ(count(CGameCue::kCuePvPAchievement), -1);
}

// The times in the reply belong to lotteries 509, 510 and 511 by position. A time equal to the
// server clock is already due, and one second later is not.
TEST_F(PollerTest, LotteryDueAtTheServerTimeAndATimerOneSecondBefore) {
  NextFreeDrawTimeMsg reply;
  reply.set_error(ERR_OK);
  reply.add_time(kNow);      // due now
  reply.add_time(kNow + 1);  // one second ahead
  reply.add_time(kNow - 50);
  std::vector<uint32_t> asked;
  game().Answer("GetNextFreeDrawTime", [&](const __RPC_Game_GetNextFreeDrawTime_ARG_uint32_placeholders__& a) {
    asked.push_back(a.placeholders());
    return reply;
  });
  // Stored first so that the -1 below shows a lottery still ahead being cleared.
  cues.PushCue(false, CGameCue::kCueLottery1, 1, -1, true);
  poll([&] { cues.PushAllLotteryCue(false); });
  EXPECT_EQ(count(CGameCue::kCueLottery0), 1);
  EXPECT_EQ(count(CGameCue::kCueLottery1), -1);
  EXPECT_EQ(count(CGameCue::kCueLottery2), 1);

  // The armed timer fires once its second has passed and asks for its own
  // lottery; the draw is due by then.
  reply.set_time(1, kNow);
  replies.clear();
  // Two seconds take the network clock past the timer for a draw that was one second away.
  clockNs += 2'000'000'000;
  ASSERT_TRUE(answered(1));
  ASSERT_EQ(asked.size(), 2u);
  // A request for all lotteries at once sends 0; the timer's request sends the type of its own
  // lottery.
  EXPECT_EQ(asked[0], 0u);
  EXPECT_EQ(asked[1], static_cast<uint32_t>(CGameCue::kCueLottery1));
  EXPECT_EQ(count(CGameCue::kCueLottery1), 1);
  // Only lottery 510's cue was touched by the re-poll.
  EXPECT_EQ(count(CGameCue::kCueLottery2), 1);
}

// A second call for the same lottery replaces its timer, and a delay of 0 leaves none. The proof
// is that no request arrives.
TEST_F(PollerTest, ALotteryTimerIsReArmedAndClearedByName) {
  int polls = 0;
  game().Answer("GetNextFreeDrawTime", [&] {
    ++polls;
    NextFreeDrawTimeMsg reply;
    reply.set_error(ERR_OK);
    // All three times lie ahead, so the answer would be a complete reply if a timer did ask.
    for (int i = 0; i < 3; ++i) reply.add_time(kNow + 100);
    return reply;
  });
  cues.setTimerPetEvent(CGameCue::kCueLottery2, 5);
  cues.setTimerPetEvent(CGameCue::kCueLottery2, 0);  // a re-arm with nothing drops it
  cues.setTimerPetEvent(600, 1);                     // not a lottery cue
  // Ten seconds is past both the 5 and the 1 given above, so a timer still standing would have
  // raised polls by now.
  clockNs += 10'000'000'000;
  ASSERT_TRUE(settled());
  EXPECT_EQ(polls, 0);
}

TEST_F(PollerTest, WeekdayEventsOnTheirDaysOnly) {
  const std::string today = std::to_string(todayWeekday());
  // The modulo wraps Saturday to Sunday: (6 + 1) % 7 is 0.
  const std::string other = std::to_string((todayWeekday() + 1) % 7);
  // Activity 1000 names today second in its list, so a match on the first entry alone would fail.
  // Activity 1001 names another day only.
  activityRows({{{0, "1000"}, {7, other + ";" + today}}, {{0, "1001"}, {7, other}}});
  ActivityDataMsg reply;
  reply.set_error(ERR_OK);
  auto* first = reply.add_data1();
  // The cue count is taken from the first pair's object id. The pair's count is 0 here and the cue
  // still becomes 2.
  first->set_objectid(2);
  first->set_count(0);
  std::vector<int32_t> asked;
  game().Answer("ActivityData", [&](const __RPC_Game_ActivityData_ARG_int32_activityType__& a) {
    asked.push_back(a.activitytype());
    return reply;
  });
  cues.PushCue(false, CGameCue::kCuePickingEvent, 1, -1, true);
  poll([&] {
    cues.pushHuangMeiGuaiCue();
    cues.pushRenShenGuoCue();
  });
  // Both pollers ran but one request went out: the event that is not on today is cleared by its
  // weekday, without a call.
  EXPECT_EQ(asked, std::vector<int32_t>{1000});
  EXPECT_EQ(count(CGameCue::kCueLootEvent), 2);
  EXPECT_EQ(count(CGameCue::kCuePickingEvent), -1);

  struct Case {
    int first;  // -1: no pair
    ErrorCodes error;
    // A first value of 0 clears the cue. A reply without a pair, or one with an error, leaves the
    // stored 5 alone, even where the refused reply holds a 3.
    int expected;
  } cases[] = {{0, ERR_OK, -1}, {-1, ERR_OK, 5}, {3, ERR_INVALID_MESSAGE, 5}};
  for (const Case& c : cases) {
    // The 5 differs from every first value in the cases, so a kept cue cannot be mistaken for a
    // replaced one.
    cues.PushCue(false, CGameCue::kCueLootEvent, 5, -1, true);
    reply.clear_data1();
    if (c.first >= 0) {
      auto* pair = reply.add_data1();
      pair->set_objectid(c.first);
      pair->set_count(0);
    }
    reply.set_error(c.error);
    poll([&] { cues.pushHuangMeiGuaiCue(); });
    EXPECT_EQ(count(CGameCue::kCueLootEvent), c.expected) << c.first << " " << c.error;
  }
}

TEST_F(PollerTest, InvitationCueWithoutACallUntilTheScreenWasSeen) {
  engine::UserDefault::sharedUserDefault()->setBoolForKey("invateShowed", false);
  poll([&] { cues.PushInviteCue(); }, 0);
  // While the screen has not been seen, the flag alone raises the cue and the server is not asked.
  EXPECT_EQ(count(CGameCue::kCueInvitation), 1);

  // Seen: an error still clears; a reply is handed to the social state,
  // whose waiting gift decides.
  struct GiftState : SocialService {
    bool ready = false;
    // Counts the replies handed over, which shows that a refused reply does not reach the social
    // state.
    int kept = 0;
    void setInviteInfo(const InviteeInfo&) override { ++kept; }
    bool inviteGiftReady() const override { return ready; }
  } social;
  // The service is installed by pointer to a local object, so it has to be taken out again before
  // this test returns.
  installSocialService(&social);
  engine::UserDefault::sharedUserDefault()->setBoolForKey("invateShowed", true);
  InviteeInfoMsg reply;
  reply.set_error(ERR_INVALID_MESSAGE);
  game().Answer("GetInviteeInfo", [&] { return reply; });
  poll([&] { cues.PushInviteCue(); });
  EXPECT_EQ(count(CGameCue::kCueInvitation), -1);
  EXPECT_EQ(social.kept, 0);
  reply.set_error(ERR_OK);
  // The reply holds nothing about a gift; the cue follows what inviteGiftReady() says after the
  // reply was handed over.
  social.ready = true;
  poll([&] { cues.PushInviteCue(); });
  EXPECT_EQ(count(CGameCue::kCueInvitation), 1);
  EXPECT_EQ(social.kept, 1);
  // Runs even when a poll above fails, since a failed ASSERT inside poll() leaves only poll().
  installSocialService(nullptr);
}

TEST_F(PollerTest, RepliesToCueCounts) {
  // Growth fund: every claimable item counts.
  AchievementTraceList fund = traces({acttest::trace(1, 3, 3), acttest::trace(2, 5, 5), acttest::trace(3, 1, 4),
                                      acttest::trace(4, 2, 2, true), acttest::trace(5, 7, 7)});
  // Both pollers send the same call and differ in the list type they ask for: 5 gets the fund's
  // traces, any other value the level prizes.
  game().Answer("RequestAchievementListFromType",
                [&](const __RPC_Game_RequestAchievementListFromType_ARG_uint32_placeholder__& a) {
                  return a.placeholder() == 5 ? fund : traces({acttest::trace(9, 1, 2), acttest::trace(10, 4, 4)});
                });
  poll(
      [&] {
        cues.PushGrowFund();
        cues.PushLevelPrizeCue(false);
      },
      2);
  // Items 1, 2 and 5 count. Item 3 stands at 1 of 4, and item 4 is at its goal but marked true.
  EXPECT_EQ(count(CGameCue::kCueGrowthFund), 3);
  EXPECT_EQ(count(CGameCue::kCueLevelPrize), 1);
  // The level prize reply is copied into the play state: it has two traces, the fund reply five.
  EXPECT_EQ(play.m_achievements.achlist_size(), 2);

  // Tower: failures below the VIP allowance.
  tables.vip = acttest::LoadRows<tables::VipTable>({{{0, "3"}, {17, "7"}, {18, "0"}, {19, "22"}, {20, "2"}}});
  play.m_userInfo.mutable_heroinfo()->set_vip(3);
  TowerDataMsg tower;
  tower.set_error(0);
  auto* data = tower.mutable_towerdata();
  // Member pointers put 0 into the tower fields that play no part here; the failure count is what
  // varies.
  for (auto set : {&TowerData::set_currentfloor, &TowerData::set_challangemaxfloor, &TowerData::set_buffnumap,
                   &TowerData::set_buffnumhp})
    (data->*set)(0);
  // The row for VIP 3 gives an allowance of 2, so one failure raises the cue and a second one,
  // equal to the allowance, clears it.
  data->set_challangefailnum(1);
  game().Answer("GetTowerData", [&] { return tower; });
  poll([&] { cues.PushQiBaoTaCue(); });
  EXPECT_EQ(count(CGameCue::kCueTower), 1);
  data->set_challangefailnum(2);
  poll([&] { cues.PushQiBaoTaCue(); });
  EXPECT_EQ(count(CGameCue::kCueTower), -1);

  // The server's cue list: the arena pair's count.
  ItemRecievedMsg list;
  list.set_error(0);
  for (auto [id, n] : {std::pair<int, unsigned>{20, 4}, {21, 6}}) {
    auto* pair = list.add_items();
    pair->set_objectid(id);
    pair->set_count(n);
  }
  game().Answer("GetGameCueList", [&] { return list; });
  poll([&] { cues.PushCueFromServer(false); });
  // The ranking cue takes the count of pair 21. It is neither the 4 of pair 20 nor the sum of 10.
  EXPECT_EQ(count(CGameCue::kCueArenaRanking), 6);

  // Slot machine: the day's draws less those made.
  activityRows({{{0, "1005"}, {27, "5"}}});
  setConfig({{3218, "1"}});
  CShakeDataMsg shake;
  shake.set_error(ERR_OK);
  shake.mutable_status()->set_isrecive(0);
  shake.set_drawnum(2);
  shake.set_pullnum(0);
  game().Answer("GetShakeData", [&] { return shake; });
  poll([&] { cues.pushYaoyaole(); });
  // Five draws a day less the two made leaves 3. With all five made the remainder is 0, and the
  // cue is cleared, not stored as 0.
  EXPECT_EQ(count(CGameCue::kCueSlotMachine), 3);
  shake.set_drawnum(5);
  poll([&] { cues.pushYaoyaole(); });
  EXPECT_EQ(count(CGameCue::kCueSlotMachine), -1);
}

TEST_F(PollerTest, TasksHandedInEmptyTheListAndCountZero) {
  TaskListMsg reply;
  reply.set_error(ERR_OK);
  reply.set_refreshprice(0);
  reply.set_maxtaskcount(5);
  reply.set_completedtasks(2);
  // The tasks stand at 3 of 3, 1 of 4 and 6 of 5, so one of them is past its maximum.
  for (auto [id, done, max] : {std::tuple<int, int, int>{1, 3, 3}, {2, 1, 4}, {3, 6, 5}}) {
    TaskInfo* task = reply.add_tasks();
    task->set_taskid(id);
    task->set_count(done);
    task->set_maxcount(max);
    for (auto set : {&TaskInfo::set_award, &TaskInfo::set_tasktype, &TaskInfo::set_objectid, &TaskInfo::set_star,
                     &TaskInfo::set_goldnum})
      (task->*set)(0);
  }
  uint32_t asked = 0;
  game().Answer("GetTodayQuonTask", [&](const __RPC_Game_GetTodayQuonTask_ARG_uint32_err__& a) {
    asked = a.err();
    return reply;
  });
  poll([&] { cues.pushAllTaskCue(); });
  // All bits set, which is what -1 becomes in an unsigned 32-bit argument.
  EXPECT_EQ(asked, 0xFFFFFFFFu);
  ASSERT_EQ(play.m_tasks.size(), 3u);
  EXPECT_EQ(play.m_tasks[2].taskid(), 3u);
  EXPECT_EQ(count(CGameCue::kCueDailyTasks), 2);

  reply.set_completedtasks(5);
  poll([&] { cues.pushAllTaskCue(); });
  // With five of five tasks handed in, the three tasks still in the reply are not kept.
  EXPECT_TRUE(play.m_tasks.empty());
  // A 0 is stored here and the cue is not cleared, which would read -1.
  EXPECT_EQ(count(CGameCue::kCueDailyTasks), 0);
  EXPECT_EQ(cues.CensusCueNum(CGameCue::kCueDailyTasks, -1), 0);
}

TEST_F(PollerTest, EventActivityTiersCountPerTabType) {
  ActivityInfoMsg store;
  store.set_error(ERR_OK);
  auto add = [&](int id, ActivityType type, std::vector<int> achIds) {
    ActivityData* a = store.add_items();
    a->set_id(id);
    a->set_name("");
    a->set_type(type);
    // The window reaches ten seconds to either side of the server time, so every activity added
    // here is running.
    a->set_starttime(kNow - 10);
    a->set_endtime(kNow + 10);
    for (int ach : achIds) a->add_award()->set_achid(ach);
  };
  add(1, AccCharge, {11, 12, 13});
  add(2, AccConsume, {21});
  add(3, SingleCharge, {31});
  add(4, Exchage, {41});
  WonderfulActivityLayer::setActivityData(store);
  std::vector<int> asked;
  game().Answer("AchievmentsProgress", [&](const __RPC_Game_AchievmentsProgress_ARG_Int32Array_attributeCodes__& a) {
    // Keeps the requested ids in their order, to show that one request carries the tiers of all
    // the activities.
    asked.assign(a.attributecodes().items().begin(), a.attributecodes().items().end());
    // Replies in another order and with an id nobody asked for.
    return traces({acttest::trace(31, 1, 2), acttest::trace(13, 4, 4), acttest::trace(99, 1, 1),
                   acttest::trace(41, 1, 1), acttest::trace(11, 2, 2), acttest::trace(12, 3, 3, true),
                   acttest::trace(21, 9, 9)});
  });
  // A leftover 4 has to go although no single-charge tier is finished, which shows that the old
  // counts are dropped before the new ones are added.
  cues.PushCue(false, CGameCue::kCueSingleCharge, 4, -1, true);
  poll([&] { cues.PushWonderful(); });
  // The ids follow the order of the store, and the exchange activity's 41 is asked for along with
  // the rest.
  EXPECT_EQ(asked, (std::vector<int>{11, 12, 13, 21, 31, 41}));
  // Tiers 11 and 13 count, while 12 is finished but marked true. Results are matched by id, so the
  // shuffled order does no harm and the unknown 99 adds nothing.
  EXPECT_EQ(count(CGameCue::kCueAccCharge), 2);
  EXPECT_EQ(count(CGameCue::kCueAccConsume), 1);
  EXPECT_EQ(count(CGameCue::kCueSingleCharge), -1);
}

TEST_F(PollerTest, TimedPetCueFromTheFreeDrawInItsWindow) {
  ActivityInfoMsg store;
  store.set_error(ERR_OK);
  ActivityData* pet = store.add_items();
  pet->set_id(77);
  pet->set_name("");
  pet->set_type(TimeLimitedPet);
  // The window opens exactly at the server time, so its first second has to count as inside.
  pet->set_starttime(kNow);
  pet->set_endtime(kNow + 100);
  WonderfulActivityLayer::setActivityData(store);
  ActiveGamblePetMsg reply;
  reply.set_error(ERR_OK);
  reply.set_timefreegamble(0);
  int32_t asked = 0;
  game().Answer("ActiveGamblePetData", [&](const __RPC_Game_ActiveGamblePetData_ARG_int32_placeholder__& a) {
    asked = a.placeholder();
    return reply;
  });
  poll([&] { cues.PushLimitPet(); });
  // The request carries the id of the activity, not its type.
  EXPECT_EQ(asked, 77);
  EXPECT_EQ(count(CGameCue::kCueTimedPet), 1);
  // A value of 0 means that a free draw is there now; with 30 the cue is cleared.
  reply.set_timefreegamble(30);
  poll([&] { cues.PushLimitPet(); });
  EXPECT_EQ(count(CGameCue::kCueTimedPet), -1);

  // Outside its window: cleared without a call.
  cues.PushCue(false, CGameCue::kCueTimedPet, 1, -1, true);
  // One second past the end of the window at kNow + 100.
  global.m_nServerTime = kNow + 101;
  poll([&] { cues.PushLimitPet(); }, 0);
  EXPECT_EQ(count(CGameCue::kCueTimedPet), -1);
}

TEST_F(PollerTest, LoveTreeGiftByTheHalfOfTheHerosGender) {
  // Integer division: 9 / 2 is 4. Gift ids 3 and 4 therefore lie on the two sides of the boundary.
  setConfig({{7201, "9"}});  // half = 4
  LoveTreeDataMsg reply;
  reply.set_error(ERR_OK);
  LoveTreeData* data = reply.mutable_data();
  for (auto set : {&LoveTreeData::set_lovetreeid, &LoveTreeData::set_waterprogress, &LoveTreeData::set_husbandwaternum,
                   &LoveTreeData::set_wifewaternum, &LoveTreeData::set_husbandintimacy, &LoveTreeData::set_wifeintimacy,
                   &LoveTreeData::set_yesterdayhwaternum, &LoveTreeData::set_yesterdaywwaternum})
    (data->*set)(0);
  data->set_husbandid(1);
  data->set_wifeid(2);
  data->set_resettime("");
  game().Answer("GetLoveTreeData", [&] { return reply; });
  struct Case {
    int avatar;
    int giftId;
    // Avatar 2 takes the gift with id 3, below the half, and avatar 1 the gift with id 4, at the
    // half. The other two pairings clear the cue.
    int expected;
  } cases[] = {{2, 3, 1}, {2, 4, -1}, {1, 4, 1}, {1, 3, -1}};
  for (const Case& c : cases) {
    play.m_userInfo.mutable_heroinfo()->set_avatarid(c.avatar);
    // Each case sees one gift; without this the gifts of earlier cases would still be in the reply
    // and could satisfy the wrong half.
    data->clear_giftdata();
    KeyValue* gift = data->add_giftdata();
    gift->set_id(c.giftId);
    gift->set_value(1);
    cues.PushCue(false, CGameCue::kCueLoveTreeGift, 1, -1, true);
    poll([&] { cues.PushLoveTreeGift(); });
    EXPECT_EQ(count(CGameCue::kCueLoveTreeGift), c.expected) << c.avatar << " " << c.giftId;
  }
}

// The three pollers treat a refused reply differently: the peach and exploration cues are cleared,
// the watering cue is kept.
TEST_F(PollerTest, ErrorsClearOnlyWherePollersSaySo) {
  activityRows({{{0, "1009"}, {11, "1"}, {13, "5"}}});
  EatPeachStatus peach;
  peach.set_error(ERR_INVALID_MESSAGE);
  BumpintoBogyDataMsg bogy;
  bogy.set_error(ERR_INVALID_MESSAGE);
  // Above the 5 points of the activity row, so the cleared cue below comes from the error and not
  // from too few points.
  bogy.set_bumpintobogypoint(9);
  Int32ValueMsg water;
  water.set_error(ERR_INVALID_MESSAGE);
  water.set_value(1);
  game().Answer("GetPeachState", [&] { return peach; });
  game().Answer("GetBumpintoBogyData", [&] { return bogy; });
  game().Answer("IsNotWaterAsToday", [&] { return water; });
  for (int type : {CGameCue::kCuePeachFeast, CGameCue::kCueExploreFull, CGameCue::kCueLoveTreeWater})
    cues.PushCue(false, type, 1, -1, true);
  poll(
      [&] {
        cues.PushPeachCue();
        cues.PushBumpintoBogy();
        cues.PushLoveTreeWater();
      },
      3);
  EXPECT_EQ(count(CGameCue::kCuePeachFeast), -1);
  EXPECT_EQ(count(CGameCue::kCueExploreFull), -1);
  EXPECT_EQ(count(CGameCue::kCueLoveTreeWater), 1);

  // Successes: full exploration points, watering with the item held.
  bogy.set_error(ERR_OK);
  water.set_error(ERR_OK);
  // Watering needs this item in the bag as well as a reply of 1.
  bagItem(8102, 1);
  poll(
      [&] {
        cues.PushBumpintoBogy();
        cues.PushLoveTreeWater();
      },
      2);
  EXPECT_EQ(count(CGameCue::kCueExploreFull), 1);
  EXPECT_EQ(count(CGameCue::kCueLoveTreeWater), 1);
  // One point below the limit of 5. The 9 used before shows that points above the limit count as
  // full too.
  bogy.set_bumpintobogypoint(4);
  water.set_value(0);
  poll(
      [&] {
        cues.PushBumpintoBogy();
        cues.PushLoveTreeWater();
      },
      2);
  EXPECT_EQ(count(CGameCue::kCueExploreFull), -1);
  EXPECT_EQ(count(CGameCue::kCueLoveTreeWater), -1);
}

TEST_F(PollerTest, FriendPresentsNeedTheHerosOwnHalf) {
  auto* fr = socialService().friendList().add_info();
  // Sets the lowest bit of the upper 16-bit half of the friend's present info.
  fr->mutable_heroinfo()->set_presentinfo(1u << 16);
  cues.PushCue(false, CGameCue::kCueFriendPresents, 1, -1, true);
  // In the hero's own value 3 the lower half is 3 and the upper half is 0.
  play.m_userInfo.mutable_heroinfo()->set_presentinfo(3);  // sends left only
  poll([&] { cues.PushFriendPvePoint(); });
  // The cue stands at the 1 it was given above, although the friend list was asked for.
  EXPECT_EQ(count(CGameCue::kCueFriendPresents), 1);
  EXPECT_TRUE(sent("GetFriendList"));
  socialService().friendList().Clear();
}

TEST_F(PollerTest, ComposableGemsMarkTheBag) {
  // Gems 5001 (needs 2 of item 900 and 100 gold) and 5003 (the last gem);
  // 5002 is no gem.
  tables.items = acttest::LoadRows<tables::ItemTable>({
      {{0, "5001"}, {2, "256"}, {20, "100"}, {21, "900"}, {22, "2"}, {24, "5004"}},
      {{0, "5002"}, {2, "1"}, {20, "0"}, {21, "-1"}, {22, "0"}, {24, "5004"}},
      {{0, "5003"}, {2, "256"}, {20, "0"}, {21, "-1"}, {22, "0"}, {24, "-1"}},
  });
  bagItem(5002, 1);
  bagItem(5003, 1);
  bagItem(5001, 1);
  // Item 900 is added fourth, which is why index 3 reaches it below. Adding another item before it
  // would make that line change the wrong entry.
  bagItem(900, 1);
  heroAttr(Gold, 100);
  cues.PushCue(false, CGameCue::kCueGemCompose, 1, -1, true);
  // Called directly and not through poll(): the result is read from the bag, the hero's gold and
  // the item table as soon as the call returns.
  cues.pushBag();
  EXPECT_EQ(count(CGameCue::kCueGemCompose), -1);  // one item 900 short
  play.m_bag.mutable_items(3)->set_count(2);
  cues.pushBag();
  // Two of item 900 and exactly 100 gold are enough, so both bounds include their limit.
  EXPECT_EQ(count(CGameCue::kCueGemCompose), 1);
  // The old gold entry is removed first, so 99 is the one amount left to find, a single coin short
  // of the price.
  play.m_userInfo.mutable_heroinfo()->clear_attributes();
  heroAttr(Gold, 99);
  cues.pushBag();
  EXPECT_EQ(count(CGameCue::kCueGemCompose), -1);
}

TEST_F(PollerTest, MysteriousShopTimerPushesItsCue) {
  ExchangeItemListMsg reply;
  reply.set_error(0);
  reply.set_resttime(0);  // at least one second
  game().Answer("ExchangeList", [&] { return reply; });
  // The fixture's cues stand in as the installed service while the timer is pending. The former
  // one is kept and put back at the end, because cues goes away with the fixture.
  CueService* before = installGameCues(&cues);
  poll([&] { cues.pushGameShopCue(); });
  // The reply by itself raises nothing; the cue waits for the timer.
  EXPECT_EQ(count(CGameCue::kCueMysteriousShop), -1);
  // A rest time of 0 is raised to one second, and one and a half seconds take the clock past it.
  clockNs += 1'500'000'000;
  ASSERT_TRUE(settled());
  network.Run();
  EXPECT_EQ(count(CGameCue::kCueMysteriousShop), 1);
  installGameCues(before);
}

TEST_F(PollerTest, HubEntriesPollInTwoOrders) {
  setConfig({{4026, "1"}, {4028, "1"}, {9201, "1"}, {3218, "1"}});
  // The arena poller makes no call without points, and its request is the one expected first
  // below.
  heroAttr(PvpPoint, 1);
  cues.GameCueInit();
  ASSERT_TRUE(settled());
  // Copied, because the list is cleared before the second entry.
  const std::vector<std::string> first = replies;
  EXPECT_EQ(first.front(), "GetAchievmentProgress");
  for (const char* call : {"GetNextFreeDrawTime", "GetPeachState", "RequestAchievementListFromType", "GetTowerData",
                           "GetTodayQuonTask", "ExchangeList", "GetShakeData", "AchievmentsProgress", "GetGameCueList",
                           "GetLoveTreeData", "IsNotWaterAsToday", "GetFriendList", "GetBumpintoBogyData"})
    EXPECT_NE(std::find(first.begin(), first.end(), call), first.end()) << call;
  // The second entry asks again, task list first, without the tower or
  // the shop.
  replies.clear();
  // The same object remembers that it has been entered once, so this call takes the other order.
  cues.GameCueInit();
  ASSERT_TRUE(settled());
  EXPECT_EQ(replies.front(), "GetTodayQuonTask");
  EXPECT_EQ(std::find(replies.begin(), replies.end(), "GetTowerData"), replies.end());
  EXPECT_EQ(std::find(replies.begin(), replies.end(), "ExchangeList"), replies.end());
}

// Every push, delete and clear a poller makes, with its flags: refresh,
// type, count, sub-id and whether the count replaces or adds.
class RecordingCues : public CGameCue {
public:
  // Starts with null sources like the fixture's own cues, but is a separate store: count() does
  // not see what is pushed here.
  RecordingCues() : CGameCue(CGameCue::Sources{[] { return nullptr; }, [] { return nullptr; }}) {}
  // Logs first and then hands on to the base, so the store behaves as usual. An entry reads "push
  // refreshed 515 1 -1 set": type, count, sub-id and, at the end, whether the count replaces or
  // adds.
  void PushCue(bool refresh, int type, int count, int subId, bool replace) override {
    log.push_back(formatCall("push", refresh, type) + " " + std::to_string(count) + " " + std::to_string(subId) +
                  (replace ? " set" : " add"));
    CGameCue::PushCue(refresh, type, count, subId, replace);
  }
  void DeleteCue(bool refresh, int type, int count, int subId) override {
    log.push_back(formatCall("delete", refresh, type) + " " + std::to_string(count) + " " + std::to_string(subId));
    CGameCue::DeleteCue(refresh, type, count, subId);
  }
  void ClearCue(bool refresh, int type) override {
    log.push_back(formatCall("clear", refresh, type));
    CGameCue::ClearCue(refresh, type);
  }
  // Gives "clear refreshed 509" with the refresh flag and "clear 506" without it. The expected
  // logs in the table compare this text exactly, so a change of spacing breaks every case.
  static std::string formatCall(const char* what, bool refresh, int type) {
    return std::string(what) + (refresh ? " refreshed " : " ") + std::to_string(type);
  }
  std::vector<std::string> log;
};

// Each poller's reply, in and out: the cue calls it makes (type and flags),
// with a case on each side of its bound; the level gates at and one below
// their level.
TEST_F(PollerTest, EachPollersReplyMakesItsCueCallsWithTheirFlags) {
  RecordingCues rec;
  tables.vip = acttest::LoadRows<tables::VipTable>({{{0, "3"}, {17, "7"}, {18, "0"}, {19, "22"}, {20, "2"}}});
  play.m_userInfo.mutable_heroinfo()->set_vip(3);
  // The gates are at 30, the hero's level in the fixture, so 30 has to pass and the cases that set
  // 29 have to be turned away.
  setConfig({{4028, "30"}, {9201, "30"}, {4026, "30"}, {3218, "30"}, {7201, "9"}});
  const std::string today = std::to_string(todayWeekday());
  const std::string other = std::to_string((todayWeekday() + 1) % 7);
  activityRows({{{0, "1000"}, {7, today}},
                {{0, "1001"}, {7, other}},
                {{0, "1005"}, {27, "5"}},
                {{0, "1009"}, {11, "30"}, {13, "5"}}});
  heroAttr(PvpPoint, 7);

  // What the scripted answers hold; each case sets its own.
  ErrorCodes error = ERR_OK;
  uint32_t rate = 0;  // the traces' progress (goal 5)
  uint32_t failures = 0, draws = 0, points = 0, freeGamble = 0;
  int32_t water = 1, firstEvent = 0;
  std::vector<int64_t> drawTimes;
  // Serves two calls, the achievement list by type and the progress of the event tiers.
  std::vector<AchTraceItem> prizeList;
  // With the goal fixed at 5, a progress of 4 raises the arena cue and 5 does not.
  game().Answer("GetAchievmentProgress", [&] { return traces({acttest::trace(60001, rate, 5)}, error); });
  game().Answer("GetNextFreeDrawTime", [&] {
    NextFreeDrawTimeMsg reply;
    reply.set_error(error);
    for (int64_t t : drawTimes) reply.add_time(t);
    return reply;
  });
  game().Answer("GetInviteeInfo", [&] {
    InviteeInfoMsg reply;
    reply.set_error(error);
    return reply;
  });
  game().Answer("GetPeachState", [&] {
    EatPeachStatus reply;
    reply.set_error(error);
    return reply;
  });
  game().Answer("RequestAchievementListFromType", [&] { return traces(prizeList, error); });
  game().Answer("GetTowerData", [&] {
    TowerDataMsg reply;
    reply.set_error(error);
    auto* data = reply.mutable_towerdata();
    for (auto set : {&TowerData::set_currentfloor, &TowerData::set_challangemaxfloor, &TowerData::set_buffnumap,
                     &TowerData::set_buffnumhp})
      (data->*set)(0);
    data->set_challangefailnum(failures);
    return reply;
  });
  game().Answer("ActivityData", [&] {
    ActivityDataMsg reply;
    reply.set_error(error);
    auto* pair = reply.add_data1();
    pair->set_objectid(firstEvent);
    pair->set_count(0);
    return reply;
  });
  game().Answer("GetShakeData", [&] {
    CShakeDataMsg reply;
    reply.set_error(error);
    reply.mutable_status()->set_isrecive(0);
    reply.set_drawnum(draws);
    reply.set_pullnum(0);
    return reply;
  });
  game().Answer("IsNotWaterAsToday", [&] {
    Int32ValueMsg reply;
    reply.set_error(error);
    reply.set_value(water);
    return reply;
  });
  game().Answer("GetBumpintoBogyData", [&] {
    BumpintoBogyDataMsg reply;
    reply.set_error(error);
    reply.set_bumpintobogypoint(points);
    return reply;
  });
  ActivityInfoMsg store;
  store.set_error(ERR_OK);
  ActivityData* pet = store.add_items();
  pet->set_id(77);
  pet->set_name("");
  pet->set_type(TimeLimitedPet);
  pet->set_starttime(kNow - 10);
  pet->set_endtime(kNow + 10);
  game().Answer("ActiveGamblePetData", [&] {
    ActiveGamblePetMsg reply;
    reply.set_error(error);
    reply.set_timefreegamble(freeGamble);
    return reply;
  });
  game().Answer("AchievmentsProgress", [&] { return traces(prizeList, error); });
  ActivityInfoMsg charges;
  charges.set_error(ERR_OK);
  ActivityData* charge = charges.add_items();
  charge->set_id(5);
  charge->set_name("");
  charge->set_type(AccCharge);
  charge->set_starttime(kNow - 10);
  charge->set_endtime(kNow + 10);
  for (int ach : {11, 12, 13}) charge->add_award()->set_achid(ach);
  game().Answer("GetTodayQuonTask", [&] {
    TaskListMsg reply;
    reply.set_error(error);
    reply.set_refreshprice(0);
    reply.set_maxtaskcount(5);
    // Five of five are handed in, so the task case expects a push of 0 and not a clear.
    reply.set_completedtasks(5);
    return reply;
  });
  // Seventeen level prizes: only the first sixteen are looked at.
  const auto prizes = [](int claimableAt) {
    std::vector<AchTraceItem> list;
    // The index counts from 0: claimableAt 15 finishes row 16, the last one looked at, and 16
    // finishes row 17, which is ignored. The other rows stay at 3 of 4.
    for (int i = 0; i < 17; ++i) list.push_back(acttest::trace(100 + i, i == claimableAt ? 4 : 3, 4));
    return list;
  };

  const struct Case {
    const char* name;
    // Runs after the common reset, so a case states only what differs from it.
    std::function<void()> setUp;
    // Takes the base type; the pollers' cue calls still reach the recorder because those methods
    // are virtual.
    std::function<void(CGameCue&)> poll;
    // A 0 makes poll() check that no reply came, as for the cases a level below their gate.
    size_t calls;
    std::vector<std::string> log;
  } cases[] = {
      {"arena at its level, a trace short of its goal",
       [&] { rate = 4; },
       [](CGameCue& c) { c.PushAllPvPCue(); },
       1,
       {"push 537 7 -1 set", "push 506 1 -1 set"}},
      {"arena, the trace at its goal",
       [&] { rate = 5; },
       [](CGameCue& c) { c.PushAllPvPCue(); },
       1,
       {"push 537 7 -1 set"}},
      {"arena a level below",
       [&] { play.m_userInfo.mutable_heroinfo()->set_level(29); },
       [](CGameCue& c) { c.PushAllPvPCue(); },
       0,
       {"clear 506", "clear 537"}},
      {"lotteries: due, a second ahead, past",
       [&] {
         // Due, ahead and past in one reply. The clock is not moved in this test, so a timer armed
         // for the second draw cannot fire and add calls to a later log.
         drawTimes = {kNow, kNow + 1, kNow - 1};
       },
       [](CGameCue& c) { c.PushAllLotteryCue(true); },
       1,
       {"push refreshed 509 1 -1 set", "clear refreshed 510", "push refreshed 511 1 -1 set"}},
      {"lotteries a level below",
       [&] { play.m_userInfo.mutable_heroinfo()->set_level(29); },
       [](CGameCue& c) { c.PushAllLotteryCue(true); },
       0,
       {"clear refreshed 509", "clear refreshed 510", "clear refreshed 511"}},
      {"one lottery, due",
       [&] {
         // Only the middle time is due. The other two lie ahead, yet the log shows no clear for
         // their lotteries, because a request for one lottery touches that one alone.
         drawTimes = {kNow + 9, kNow, kNow + 9};
       },
       [](CGameCue& c) { c.PushLotteryCue(CGameCue::kCueLottery1, true); },
       1,
       {"push refreshed 510 1 -1 set"}},
      {"invitation refused: cleared",
       [&] { error = ERR_INVALID_MESSAGE; },
       [](CGameCue& c) { c.PushInviteCue(); },
       1,
       {"clear 521"}},
      {"peach refused: cleared",
       [&] { error = ERR_INVALID_MESSAGE; },
       [](CGameCue& c) { c.PushPeachCue(); },
       1,
       {"clear 501"}},
      {"level prize claimable in row 16",
       [&] { prizeList = prizes(15); },
       [](CGameCue& c) { c.PushLevelPrizeCue(false); },
       1,
       {"push refreshed 515 1 -1 set"}},
      {"level prize claimable in row 17 only",
       [&] { prizeList = prizes(16); },
       [](CGameCue& c) { c.PushLevelPrizeCue(false); },
       1,
       {"clear refreshed 515"}},
      {"level prizes refused",
       [&] { error = ERR_INVALID_MESSAGE; },
       [](CGameCue& c) { c.PushLevelPrizeCue(false); },
       1,
       {}},
      {"tower, one failure below the allowance",
       [&] { failures = 1; },
       [](CGameCue& c) { c.PushQiBaoTaCue(); },
       1,
       {"push 517 1 -1 set"}},
      {"tower at the allowance", [&] { failures = 2; }, [](CGameCue& c) { c.PushQiBaoTaCue(); }, 1, {"clear 517"}},
      {"tower refused", [&] { error = ERR_INVALID_MESSAGE; }, [](CGameCue& c) { c.PushQiBaoTaCue(); }, 1, {}},
      {"loot event today, first value 1",
       [&] { firstEvent = 1; },
       [](CGameCue& c) { c.pushHuangMeiGuaiCue(); },
       1,
       {"push refreshed 518 1 -1 set"}},
      {"loot event today, first value 0",
       [&] { firstEvent = 0; },
       [](CGameCue& c) { c.pushHuangMeiGuaiCue(); },
       1,
       {"clear refreshed 518"}},
      {"picking event not today", [] {}, [](CGameCue& c) { c.pushRenShenGuoCue(); }, 0, {"clear refreshed 519"}},
      {"slot machine, one draw left",
       [&] { draws = 4; },
       [](CGameCue& c) { c.pushYaoyaole(); },
       1,
       {"push refreshed 527 1 -1 set"}},
      {"slot machine, none left",
       [&] { draws = 5; },
       [](CGameCue& c) { c.pushYaoyaole(); },
       1,
       {"clear refreshed 527"}},
      {"slot machine a level below",
       [&] { play.m_userInfo.mutable_heroinfo()->set_level(29); },
       [](CGameCue& c) { c.pushYaoyaole(); },
       0,
       {"clear refreshed 527"}},
      {"timed pet, free draw",
       [&] { WonderfulActivityLayer::setActivityData(store); },
       [](CGameCue& c) { c.PushLimitPet(); },
       1,
       {"push 531 1 -1 set"}},
      {"timed pet, no free draw",
       [&] {
         WonderfulActivityLayer::setActivityData(store);
         // One is the smallest value that is not free, so this is the near side of the bound.
         freeGamble = 1;
       },
       [](CGameCue& c) { c.PushLimitPet(); },
       1,
       {"clear 531"}},
      {"watering wanted without the item",
       [&] { water = 1; },
       [](CGameCue& c) { c.PushLoveTreeWater(); },
       1,
       {"clear 532"}},
      {"watering wanted with the item",
       [&] {
         water = 1;
         bagItem(8102, 1);
       },
       [](CGameCue& c) { c.PushLoveTreeWater(); },
       1,
       {"push 532 1 -1 set"}},
      {"growth fund: two claimable add",
       [&] {
         // Both traces are finished, and each adds 1 to a count that was cleared first, so the cue
         // ends at 2.
         prizeList = {acttest::trace(1, 2, 2), acttest::trace(2, 3, 3)};
       },
       [](CGameCue& c) { c.PushGrowFund(); },
       1,
       {"clear 522", "push 522 1 -1 add", "push 522 1 -1 add"}},
      {"growth fund refused: kept", [&] { error = ERR_INVALID_MESSAGE; }, [](CGameCue& c) { c.PushGrowFund(); }, 1, {}},
      {"exploration at its level and full",
       [&] { points = 5; },
       [](CGameCue& c) { c.PushBumpintoBogy(); },
       1,
       {"push 535 1 -1 set"}},
      {"exploration a point short", [&] { points = 4; }, [](CGameCue& c) { c.PushBumpintoBogy(); }, 1, {"clear 535"}},
      {"exploration a level below",
       [&] { play.m_userInfo.mutable_heroinfo()->set_level(29); },
       [](CGameCue& c) { c.PushBumpintoBogy(); },
       0,
       {"clear 535"}},
      {"event tiers: two claimable add",
       [&] {
         WonderfulActivityLayer::setActivityData(charges);
         // Tier 12 stands at 1 of 2 and is skipped; 11 and 13 add 1 each. The three event types
         // are cleared before the first add.
         prizeList = {acttest::trace(11, 2, 2), acttest::trace(12, 1, 2), acttest::trace(13, 4, 4)};
       },
       [](CGameCue& c) { c.PushWonderful(); },
       1,
       {"clear 529", "clear 530", "clear 528", "push 529 1 -1 add", "push 529 1 -1 add"}},
      {"tasks all handed in", [] {}, [](CGameCue& c) { c.pushAllTaskCue(); }, 1, {"push refreshed 504 0 -1 set"}},
      {"achievements", [] {}, [](CGameCue& c) { c.PushAllAchCue(false); }, 0, {"clear 508"}},
      {"fights outside the dungeons",
       [] {},
       [](CGameCue& c) {
         // Neither 0 nor 1000 counts as a dungeon, so no cue call may follow.
         c.CheckFightResult(0);
         c.CheckFightResult(1000);
       },
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same values, whatever the one before it set. The draw times are
    // left out: the lottery cases that make a call set their own, and no other answer reads them.
    error = ERR_OK;
    rate = failures = draws = points = freeGamble = 0;
    water = 1;
    firstEvent = 0;
    prizeList.clear();
    play.m_userInfo.mutable_heroinfo()->set_level(30);
    // The watering case puts its item in the bag, and the item must not carry over to a later
    // case.
    play.m_bag.clear_items();
    // A list of one trace marks the state before the poll, so the check below can tell a copied
    // reply of 17 from a list left alone.
    play.m_achievements = traces({acttest::trace(1, 0, 1)});
    WonderfulActivityLayer::setActivityData(ActivityInfoMsg());
    c.setUp();
    // Emptied after the set-up, so the log holds the calls of this poll and nothing else.
    rec.log.clear();
    poll([&] { c.poll(rec); }, c.calls);
    EXPECT_EQ(rec.log, c.log);
    // rfind with position 0 tests for a prefix. It picks the two claimable cases, which copy the
    // reply, and the refused one, which keeps the single trace.
    if (std::string(c.name).rfind("level prize", 0) == 0) {
      EXPECT_EQ(play.m_achievements.achlist_size(), error == ERR_OK ? 17 : 1) << "the copied list";
    }
  }
}

}  // namespace
