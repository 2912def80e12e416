// The event activity rules: the tabs from the store and the clock, the
// window's texts before, within and after it, the award rows' traces found
// by id whatever the reply's order, the row buttons, the rank and cost
// texts.
#include "WonderfulRules.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

using namespace DataContract;
using namespace wonderful;

// Checks the wonderful rules against small stores built in memory, with the clock passed in as a
// plain number so that window edges can be hit to the second. The fixture fills the dictionary
// first, since the expected texts are put together from its entries, and its helper appends
// activities to a store. The tabs, the award ids and the trace lookups all start from such a
// store, and the trace test runs the whole path: ids collected, a reply split by tab, a row's
// trace found. The button, rank and cost checks need no store.
class WonderfulRulesTest : public coretest::CoreWorld, public ::testing::Test {
protected:
  // The formats differ on purpose: 7091 carries days and 7095 does not, so an expected text also
  // shows which entry was used.
  WonderfulRulesTest() {
    dictionary = {{2007, "left "},         {2204, "over"}, {2206, "soon"}, {7066, "-"}, {7091, "%dd %02d:%02d:%02d"},
                  {7095, "%02d:%02d:%02d"}};
  }
  // Awards are added in the order of `achIds`, zeros and repeats included, because the trace test
  // depends on both.
  static ActivityData& add(ActivityInfoMsg& store, int id, ActivityType type, int64_t start, int64_t end,
                           std::vector<int> achIds = {}) {
    ActivityData* a = store.add_items();
    a->set_id(id);
    a->set_name("");
    a->set_type(type);
    a->set_starttime(start);
    a->set_endtime(end);
    for (int ach : achIds) a->add_award()->set_achid(ach);
    return *a;
  }
};

TEST_F(WonderfulRulesTest, TabsFromTheStoreAndTheClock) {
  ActivityInfoMsg store;
  EXPECT_TRUE(activityTabs(store, 100).empty());
  add(store, 1, SingleCharge, 0, 1);  // award tabs show outside their window too
  add(store, 2, TimeLimitedPet, 100, 200);
  add(store, 3, Exchage, 0, 1000);
  add(store, 4, AccCharge, 0, 1000);
  add(store, 5, TimeLimitedPet, 0, 1000);  // a second of a type is never read
  struct Case {
    int64_t now;
    std::vector<int> tabs;
  } cases[] = {
      {99, {kTabAccCharge, kTabSingleCharge}},
      {100, {kTabTimedPet, kTabAccCharge, kTabSingleCharge}},
      {200, {kTabTimedPet, kTabAccCharge, kTabSingleCharge}},
      {201, {kTabAccCharge, kTabSingleCharge}},
  };
  // The pet window 100 to 200 includes both ends: 99 and 201 drop its tab, 100 and 200 keep it.
  // The tabs come in a fixed order, not the store's, since SingleCharge was added first and is
  // listed last. Exchage is open at all four times and gives no tab.
  for (const Case& c : cases) {
    EXPECT_EQ(activityTabs(store, c.now), c.tabs) << c.now;
    // front() needs a list that is not empty; the two award tabs see to that in every case.
    EXPECT_EQ(timedPetRuns(store, c.now), c.tabs.front() == kTabTimedPet) << c.now;
  }
  ActivityInfoMsg onlyPet;
  add(onlyPet, 9, TimeLimitedPet, 100, 200);
  // A store with activities can still give no tabs, here because 300 is past the end of its only
  // window.
  EXPECT_TRUE(activityTabs(onlyPet, 300).empty());
}

TEST_F(WonderfulRulesTest, RemainingTimeBeforeWithinAndAfterTheWindow) {
  struct Case {
    int64_t now;
    bool countdownFills;
    std::string text;
  } cases[] = {
      {999, false, "left soon"},
      {1000, false, "left 1d 01:01:01"},  // the end is 90061 s away
      {91060, false, "left 0d 00:00:01"},
      {91061, false, "left 0d 00:00:00"},
      {91062, false, "left over"},
      {999, true, "left soon"},
      {5000, true, ""},
      {91062, true, "left over"},
  };
  // 91061 - 1000 = 90061 = 86400 + 3600 + 60 + 1, hence 1d 01:01:01. The end second itself still
  // counts as within and shows zeros; "over" starts one second later. With `countdownFills` set
  // only the text within the window goes empty.
  for (const Case& c : cases) EXPECT_EQ(openingRemainText(1000, 91061, c.now, c.countdownFills), c.text) << c.now;
  // A negative remainder is held at zero.
  EXPECT_EQ(remainTimeText(-5), "0d 00:00:00");
  // The free draw shows hours modulo a day.
  EXPECT_EQ(freeDrawText(86400 + 3600 + 62), "01:01:02");
}

TEST_F(WonderfulRulesTest, TracesGoToTheirTabsAndRowsFindThemById) {
  ActivityInfoMsg store;
  add(store, 1, AccCharge, 0, 1, {11, 0, 12});
  add(store, 2, AccConsume, 0, 1, {21});
  add(store, 3, TimeLimitedPet, 0, 1, {31});
  add(store, 4, SingleCharge, 0, 1, {12});  // a later activity wins the id
  Int32Array ids;
  std::map<int32_t, int> typeOf;
  collectAwardIds(store, ids, typeOf);
  // Collecting keeps store order and drops nothing: the 0 and the second 12 both stay, and the pet
  // activity's 31 is asked for too.
  EXPECT_EQ(std::vector<int>(ids.items().begin(), ids.items().end()), (std::vector<int>{11, 0, 12, 21, 31, 12}));

  AchievementTraceList reply;
  reply.set_error(ERR_OK);
  // The reply's order differs from the store's; 77 belongs to no activity and 31 to the pet
  // activity, so neither may open a tab below.
  for (uint32_t id : {12u, 21u, 77u, 31u, 11u}) {
    AchTraceItem* item = reply.add_achlist();
    item->set_achid(id);
    // The rate repeats the id, so a trace found later can be told from its neighbours.
    item->set_achrate(id);
    item->set_achreachnum(100);
    item->set_groupfinished(false);
  }
  std::map<int, AchievementTraceList> byTab = tracesByTab(reply, typeOf);
  // The size is checked before any byTab[...], because indexing a std::map inserts an empty list
  // for a missing tab.
  ASSERT_EQ(byTab.size(), 3u);
  ASSERT_EQ(byTab[kTabAccCharge].achlist_size(), 1);
  EXPECT_EQ(byTab[kTabAccCharge].achlist(0).achid(), 11u);
  EXPECT_EQ(byTab[kTabSingleCharge].achlist(0).achid(), 12u);
  EXPECT_EQ(byTab[kTabAccConsume].achlist(0).achid(), 21u);

  // The rows of a tab: ids above 0 in award order, each with its own trace.
  EXPECT_EQ(awardIds(store.items(0)), (std::vector<int32_t>{11, 12}));
  // With 11 in front, a lookup that just took the first trace would fail for 12.
  AchievementTraceList both = byTab[kTabAccCharge];
  *both.add_achlist() = reply.achlist(0);  // 12 after 11
  const AchTraceItem* trace = traceOf(both, 12);
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->achrate(), 12u);
  EXPECT_EQ(traceOf(both, 99), nullptr);
  // The second argument is an award id, not a position: 0 finds the second award, whose id is 0,
  // and 5 finds none. Comparing addresses demands a pointer into the store, not to a copy.
  EXPECT_EQ(awardOf(store.items(0), 0), &store.items(0).award(1));
  EXPECT_EQ(awardOf(store.items(0), 5), nullptr);
}

TEST_F(WonderfulRulesTest, AwardButtonsOfferTheClaimAtEqualityOnly) {
  auto trace = [](uint32_t rate, uint32_t reach, bool taken) {
    AchTraceItem item;
    item.set_achid(1);
    item.set_achrate(rate);
    item.set_achreachnum(reach);
    item.set_groupfinished(taken);
    return item;
  };
  struct Case {
    AchTraceItem item;
    int tab;
    AwardButton button;
  } cases[] = {
      {trace(5, 5, true), kTabAccCharge, AwardButton::kTaken},
      {trace(5, 5, false), kTabAccConsume, AwardButton::kClaim},
      {trace(6, 5, false), kTabAccCharge, AwardButton::kRecharge},
      {trace(6, 5, false), kTabSingleCharge, AwardButton::kRecharge},
      {trace(6, 5, false), kTabAccConsume, AwardButton::kDisabled},
      {trace(1, 5, false), kTabAccConsume, AwardButton::kDisabled},
  };
  // A rate of 6 against 5 is past equality, so it no longer offers the claim: the two charge tabs
  // show recharge, the consume tab is disabled. A taken award stays taken even at 5 of 5.
  for (const Case& c : cases) EXPECT_EQ(awardButton(&c.item, c.tab), c.button) << c.item.achrate() << " " << c.tab;
  EXPECT_EQ(awardButton(nullptr, kTabAccCharge), AwardButton::kDisabled);
}

TEST_F(WonderfulRulesTest, RankAndCostTexts) {
  EXPECT_EQ(rankText(0), "1");
  EXPECT_EQ(rankText(20), "21");
  // Ranks count from 0, so 20 is the last one with a number; beyond it, and below 0, the dash of
  // entry 7066 stands in.
  EXPECT_EQ(rankText(21), "-");
  EXPECT_EQ(rankText(-1), "-");
  // The cost is the second field between semicolons; without a semicolon there is none and the
  // text is empty.
  EXPECT_EQ(drawCost("5;280;x"), "280");
  EXPECT_EQ(drawCost("5"), "");
  EXPECT_EQ(drawCost(""), "");
}

}  // namespace
