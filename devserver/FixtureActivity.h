// The activities as the loopback server knows them, and its rules over
// them: the achievements' claims (the progress lists by type are
// FixtureWorld::achievements), the day's task hand-in, the three star boxes
// of exchange list 1, the daily and monthly sign-in, the two timed events'
// attempt counts, the peach feast, the growth fund, the PvP ranking list,
// the server-opening event's counts, and the event activities' tiers and
// timed pet gamble.
//
// Plain data and functions; the state is FixtureWorld's (its `activity`
// member), changed on the server's thread only. The server's clock gives
// the weekday; the client decides from it which events are open.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

struct FixtureActivity {
  // Exchange list 1: the star boxes and what each holds (object, count).
  std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::uint32_t>>> boxes{
      {203, {{1001, 2}}}, {204, {{1002, 2}}}, {205, {{1003, 1}}}};
  std::set<std::int32_t> boxesTaken;
  // The daily sign-in's prize, and the month: days signed, today signed,
  // the VIP awards taken by day index.
  std::pair<std::int32_t, std::uint32_t> signInPrize{1, 500};
  // Today counts as signed until a scenario or test opens the day.
  std::int32_t monthDays = 0;
  bool monthSignedToday = true;
  std::vector<std::int32_t> vipAwardFlags = std::vector<std::int32_t>(30, 0);
  std::pair<std::int32_t, std::uint32_t> monthPrize{1, 100};
  // The timed events by ActivityTable row: free attempts left, bought,
  // purchase maximum.
  struct Attempts {
    std::int32_t free = 2;
    std::uint32_t bought = 0;
    std::uint32_t maximum = 3;
  };
  std::map<std::int32_t, Attempts> events{{1000, {}}, {1001, {}}};
  // The achievements one step nearer for every activity fight the player
  // joins (the loot hunter's, when the account lists it).
  std::vector<std::uint32_t> fightAchievements{20002};
  // The peach status (0 none eaten, 1 morning, 2 afternoon) and the meals
  // a day.
  std::int32_t peachStatus = 0;
  std::int32_t peachMeals = 2;
  // The growth fund and the achievement key that tells it is bought.
  bool fundBought = false;
  std::uint32_t fundVipLevel = 0;
  std::int32_t fundKey = 1;

  // -- the ranking list and the server-opening event

  // The PvP ranking, best first: two players whose ids share their low 32
  // bits, so a client that cuts ids asks for the wrong one.
  std::vector<DataContract::RankingDataForClient> pvpRanking = DefaultPvPRanking();
  // The server-opening event's counts by achievement id.
  std::map<std::uint32_t, std::uint32_t> openingCounts{{10001, 10}, {10002, 5}};

  static std::vector<DataContract::RankingDataForClient> DefaultPvPRanking();
  // The event activities: their tiers' progress (one list, key 0, so the
  // claims are FixtureActivity's ClaimAchievement) and the timed pet gamble
  // (the server-clock second of the next free draw, 0 for due now; the
  // wait a free draw starts; what a draw gains; the player's score).
  std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>> eventTiers;
  std::int32_t gambleActivity = 0;
  std::int64_t nextFreeDraw = 0;
  std::int64_t freeDrawWait = 600;
  std::pair<std::int32_t, std::uint32_t> drawPrize{1001, 1};
  std::uint32_t gambleScore = 0;
};

// The activity the server-opening event's counts answer ActivityData for.
constexpr std::int32_t kOpeningActivity = 1004;

DataContract::ComRankingDataListMsg PvPRanking(const FixtureActivity& activity);
// The player's count for each of the event's goals.
DataContract::ActivityDataMsg OpeningCounts(const FixtureActivity& activity);
// One achievement's progress: its item, or an empty list for an id no list
// holds.
DataContract::AchievementTraceList AchievementProgress(
    const std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>>& lists, std::uint32_t achId);

// Every type's progress items, by type then in list order.
DataContract::AchievementTraceList FullAchievementList(
    const std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>>& lists);
// A claim: ERR_OK marks the item taken; ERR_AWARD_HAS_TAKEN for one taken
// before, ERR_STAGE_NOT_COMPLETED while its progress is below its goal,
// ERR_INVALID_MESSAGE for an id no list holds. The client grants the
// rewards from its own table.
DataContract::ErrorCodes ClaimAchievement(std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>>& lists,
                                          std::uint32_t achId);
// A progress step: `add` more on the item (kept at most the goal); the
// item stepped, null when no list holds it.
const DataContract::AchTraceItem* AdvanceAchievement(
    std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>>& lists, std::uint32_t achId, std::uint32_t add);

// The hand-in of task `id`: it leaves the list and the day's count grows;
// ERR_TASK_NOT_EXIST for a task not listed, ERR_STAGE_NOT_COMPLETED for one
// not done. The reply lists the tasks left.
DataContract::ErrorCodes CompleteTask(std::vector<DataContract::TaskInfo>& tasks, std::uint32_t& completed,
                                      std::uint32_t id);

DataContract::ExchangeItemListMsg BoxList(const FixtureActivity& activity, std::int32_t exchangeType);
// A box taken once a day: its items on ERR_OK; ERR_AWARD_HAS_TAKEN today,
// ERR_ITEM_DO_NOT_EXIST for another exchange.
DataContract::ItemRecievedMsg TakeBox(FixtureActivity& activity, std::int32_t id, std::int32_t exchangeType);

// The daily sign-in: the prize on ERR_OK, then today counts as signed;
// ERR_AWARD_HAS_TAKEN when it is.
DataContract::ItemRecievedMsg SignIn(bool& taken, std::int32_t& day, const FixtureActivity& activity);
DataContract::MonthSignInInfoMsg MonthInfo(const FixtureActivity& activity);
// Index -1 signs today; a day index takes that day's VIP award (once).
DataContract::ItemRecievedMsg MonthSignIn(FixtureActivity& activity, std::int32_t index);

// First pair: free attempts left, bought, maximum; ERR_INVALID_MESSAGE for
// another activity.
DataContract::ActivityDataMsg EventCounts(const FixtureActivity& activity, std::int32_t id);
// A joined event battle uses a free attempt, else a bought one.
void UseAttempt(FixtureActivity& activity, std::int32_t id);

DataContract::EatPeachStatus PeachState(const FixtureActivity& activity);
// A meal while the day's meals are not eaten (ERR_OK, the status moves on);
// ERR_ACTIVITY_AWARD_ACQUIRED otherwise.
DataContract::ErrorCodes EatPeach(FixtureActivity& activity);

// The fund bought once (ERR_OK), ERR_VIP_LEVEL_NOT_ENOUGH below its VIP
// level, ERR_AWARD_HAS_TAKEN when bought before. Diamonds are not checked.
DataContract::ErrorCodes BuyFund(FixtureActivity& activity, std::uint32_t vip);

// -- the event activities
// Adds the event activities to the world's store: an accumulated recharge
// of two tiers (the first under way, the second reached) and a timed pet
// gamble running from `start` for a week; their tiers' progress goes to
// `activity`.
void AddEventActivities(std::vector<DataContract::ActivityData>& store, FixtureActivity& activity, std::int64_t start);
// The progress of the asked ids in the order asked: a tier's from the event
// tiers, else from the achievement lists; ids nobody holds are left out.
DataContract::AchievementTraceList TierProgress(
    const FixtureActivity& activity, const std::map<std::uint32_t, std::vector<DataContract::AchTraceItem>>& lists,
    const std::vector<std::int32_t>& ids);
// The gamble's state at server second `now`: the seconds to the free draw;
// ERR_ACTIVITY_NOT_START for another activity id.
DataContract::ActiveGamblePetMsg GambleState(const FixtureActivity& activity, std::int32_t activityId,
                                             std::int64_t now);
// A draw at `now`: a due free draw starts the next wait; every draw gains
// the prize and scores 10. ERR_ACTIVITY_NOT_START for another activity id.
DataContract::PetListMsg Gamble(FixtureActivity& activity, std::int32_t activityId, std::int64_t now);
