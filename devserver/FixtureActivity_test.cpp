// The loopback server's activity rules: claims and hand-ins refuse what is
// not due, every award is taken once, and the counts move as the game's
// server moves them.
#include "FixtureActivity.h"

#include <gtest/gtest.h>

using namespace DataContract;

namespace {

// Builds one progress item: `rate` is the progress so far and `goal` what it must reach, so
// item(11, 3, 3, false) is ready to claim and item(12, 1, 3, false) is two steps short.
AchTraceItem item(std::uint32_t id, std::uint32_t rate, std::uint32_t goal, bool taken) {
  AchTraceItem a;
  a.set_achid(id);
  a.set_achrate(rate);
  a.set_achreachnum(goal);
  a.set_groupfinished(taken);
  return a;
}

}  // namespace

// The checks share one map and build on each other: item 12 must refuse its claim before the
// advance and grant it after.
TEST(FixtureActivity, AchievementClaimsAndProgress) {
  std::map<std::uint32_t, std::vector<AchTraceItem>> lists{{1, {item(11, 3, 3, false), item(12, 1, 3, false)}},
                                                           {6, {item(61, 5, 5, true)}}};
  EXPECT_EQ(ClaimAchievement(lists, 99), ERR_INVALID_MESSAGE);
  EXPECT_EQ(ClaimAchievement(lists, 12), ERR_STAGE_NOT_COMPLETED);
  // Item 61 stands at 5 of 5, so only its taken mark can refuse the claim.
  EXPECT_EQ(ClaimAchievement(lists, 61), ERR_AWARD_HAS_TAKEN);
  EXPECT_EQ(ClaimAchievement(lists, 11), ERR_OK);
  EXPECT_EQ(ClaimAchievement(lists, 11), ERR_AWARD_HAS_TAKEN);

  // Item 12 stands at 1 of 3, so five more would make 6; the rate read back below is 3.
  ASSERT_NE(AdvanceAchievement(lists, 12, 5), nullptr);  // kept at the goal
  EXPECT_EQ(AdvanceAchievement(lists, 99, 1), nullptr);
  EXPECT_EQ(lists[1][1].achrate(), 3u);
  EXPECT_EQ(ClaimAchievement(lists, 12), ERR_OK);

  const AchievementTraceList all = FullAchievementList(lists);
  ASSERT_EQ(all.achlist_size(), 3);
  // Types come out in key order, 1 then 6, which puts 61 after 11 and 12.
  EXPECT_EQ(all.achlist(2).achid(), 61u);
}

TEST(FixtureActivity, TaskHandInAndStarBoxes) {
  std::vector<TaskInfo> tasks(2);
  tasks[0].set_taskid(1);
  tasks[0].set_count(2);
  tasks[0].set_maxcount(2);
  tasks[1].set_taskid(2);
  tasks[1].set_count(0);
  tasks[1].set_maxcount(3);
  std::uint32_t completed = 0;
  // Task 2 is at 0 of 3. The count of 1 checked after all three calls shows that the two refusals
  // did not add to it.
  EXPECT_EQ(CompleteTask(tasks, completed, 2), ERR_STAGE_NOT_COMPLETED);
  EXPECT_EQ(CompleteTask(tasks, completed, 7), ERR_TASK_NOT_EXIST);
  EXPECT_EQ(CompleteTask(tasks, completed, 1), ERR_OK);
  EXPECT_EQ(completed, 1u);
  ASSERT_EQ(tasks.size(), 1u);

  FixtureActivity activity;
  // Box 203 belongs to list 1. Asking for it under type 2 must not mark it taken, or the next call
  // would fail.
  EXPECT_EQ(TakeBox(activity, 203, 2).error(), ERR_ITEM_DO_NOT_EXIST);
  const ItemRecievedMsg box = TakeBox(activity, 203, 1);
  ASSERT_EQ(box.error(), ERR_OK);
  ASSERT_EQ(box.items_size(), 1);
  EXPECT_EQ(box.items(0).objectid(), 1001);
  EXPECT_EQ(TakeBox(activity, 203, 1).error(), ERR_AWARD_HAS_TAKEN);
  const ExchangeItemListMsg list = BoxList(activity, 1);
  ASSERT_EQ(list.itemlist_size(), 3);
  // The boxes sit in an ordered map, so entry 0 is 203, just taken, and entry 1 is 204, still
  // untouched.
  EXPECT_EQ(list.itemlist(0).dayhasbuynum(), 1u);
  EXPECT_EQ(list.itemlist(1).dayhasbuynum(), 0u);
  EXPECT_EQ(BoxList(activity, 2).itemlist_size(), 0);
}

// The daily sign-in changes the caller's flag and day, the monthly one the activity's own fields,
// so the two halves do not disturb each other.
TEST(FixtureActivity, DailyAndMonthlySignIn) {
  FixtureActivity activity;
  bool taken = false;
  std::int32_t day = 2;
  EXPECT_EQ(SignIn(taken, day, activity).error(), ERR_OK);
  EXPECT_TRUE(taken);
  EXPECT_EQ(day, 3);
  EXPECT_EQ(SignIn(taken, day, activity).error(), ERR_AWARD_HAS_TAKEN);
  EXPECT_EQ(day, 3);

  // At first today is signed: Day counts it, the answer says taken.
  MonthSignInInfoMsg info = MonthInfo(activity);
  EXPECT_EQ(info.error(), ERR_AWARD_HAS_TAKEN);
  EXPECT_EQ(info.day(), 1);
  EXPECT_EQ(MonthSignIn(activity, -1).error(), ERR_AWARD_HAS_TAKEN);

  // With today open, Day is monthDays alone, 4; signing then brings it to 5.
  activity.monthSignedToday = false;
  activity.monthDays = 4;
  info = MonthInfo(activity);
  EXPECT_EQ(info.error(), ERR_OK);
  EXPECT_EQ(info.day(), 4);
  EXPECT_EQ(info.vipawardflag_size(), 30);
  EXPECT_EQ(MonthSignIn(activity, -1).error(), ERR_OK);
  EXPECT_EQ(MonthInfo(activity).day(), 5);
  // VIP awards: a day signed, once; not a day to come nor one off the month.
  EXPECT_EQ(MonthSignIn(activity, 2).error(), ERR_OK);
  EXPECT_EQ(MonthSignIn(activity, 2).error(), ERR_MONTHVIP_AWARD_ALREADY_GOT);
  // Index 9 lies beyond the five signed days and gets the same code as an award already taken,
  // while 30 is past the last flag, 29.
  EXPECT_EQ(MonthSignIn(activity, 9).error(), ERR_MONTHVIP_AWARD_ALREADY_GOT);
  EXPECT_EQ(MonthSignIn(activity, 30).error(), ERR_INVALID_MESSAGE);
  EXPECT_EQ(MonthInfo(activity).vipawardflag(2), 1);
}

TEST(FixtureActivity, EventAttemptsPeachAndFund) {
  FixtureActivity activity;
  // In field order: one free attempt, none bought, at most one purchase. The first use empties the
  // free count, the second raises bought to its maximum of 1.
  activity.events[1000] = {1, 0, 1};
  UseAttempt(activity, 1000);  // the free one
  UseAttempt(activity, 1000);  // a bought one
  UseAttempt(activity, 1000);  // none left: nothing changes
  const ActivityDataMsg counts = EventCounts(activity, 1000);
  ASSERT_EQ(counts.data1_size(), 1);
  // One pair carries all three counts: objectid is the free attempts, count the bought ones and
  // exdata the maximum.
  EXPECT_EQ(counts.data1(0).objectid(), 0);
  EXPECT_EQ(counts.data1(0).count(), 1u);
  EXPECT_EQ(counts.data1(0).exdata(), 1u);
  EXPECT_EQ(EventCounts(activity, 5).error(), ERR_INVALID_MESSAGE);

  activity.peachMeals = 1;
  EXPECT_EQ(EatPeach(activity), ERR_OK);
  EXPECT_EQ(PeachState(activity).peachstatus(), 1);
  EXPECT_EQ(EatPeach(activity), ERR_ACTIVITY_AWARD_ACQUIRED);

  activity.fundVipLevel = 2;
  // The refusal must leave the fund unbought for the next call to succeed; level 5 then fails only
  // because of that purchase.
  EXPECT_EQ(BuyFund(activity, 1), ERR_VIP_LEVEL_NOT_ENOUGH);
  EXPECT_EQ(BuyFund(activity, 2), ERR_OK);
  EXPECT_EQ(BuyFund(activity, 5), ERR_AWARD_HAS_TAKEN);
}

TEST(FixtureActivity, EventTiersAndTheTimedPetGamble) {
  FixtureActivity activity;
  std::vector<ActivityData> store;
  AddEventActivities(store, activity, 1000);
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[1].type(), TimeLimitedPet);
  EXPECT_EQ(store[1].timelimitedpet().endtime(), 1000 + 7 * 86400);

  // Progress in the order asked, from the tiers first, then the lists.
  std::map<std::uint32_t, std::vector<AchTraceItem>> lists{{2, {item(7, 1, 2, false)}}};
  // Id 404 is in neither source and is skipped, so four ids give three items, with 7 coming from
  // the lists between the two tiers.
  const AchievementTraceList progress = TierProgress(activity, lists, {90002, 404, 7, 90001});
  ASSERT_EQ(progress.achlist_size(), 3);
  EXPECT_EQ(progress.achlist(0).achid(), 90002u);
  EXPECT_EQ(progress.achlist(1).achid(), 7u);
  EXPECT_EQ(ClaimAchievement(activity.eventTiers, 90001), ERR_STAGE_NOT_COMPLETED);
  EXPECT_EQ(ClaimAchievement(activity.eventTiers, 90002), ERR_OK);

  // A free draw due now starts the wait, which the clock runs down; a
  // draw during the wait leaves it.
  const std::int32_t id = store[1].id();
  EXPECT_EQ(GambleState(activity, id, 2000).timefreegamble(), 0u);
  EXPECT_EQ(GambleState(activity, id + 1, 2000).error(), ERR_ACTIVITY_NOT_START);
  // The draw at 2000 puts the next free one at 2600: 600 seconds remain at once, 500 at 2100, and
  // at 2700 the answer stops at 0 instead of going negative.
  ASSERT_EQ(Gamble(activity, id, 2000).error(), ERR_OK);
  EXPECT_EQ(GambleState(activity, id, 2000).timefreegamble(), 600u);
  ASSERT_EQ(Gamble(activity, id, 2100).items_size(), 1);
  EXPECT_EQ(GambleState(activity, id, 2100).timefreegamble(), 500u);
  EXPECT_EQ(GambleState(activity, id, 2700).timefreegamble(), 0u);
  // Both draws score 10, the one during the wait included; asking for the state scores nothing.
  EXPECT_EQ(activity.gambleScore, 20u);
  EXPECT_EQ(Gamble(activity, id + 1, 2700).error(), ERR_ACTIVITY_NOT_START);
}
