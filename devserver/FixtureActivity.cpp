/*
 * Answers the activity calls of the server: achievements, tasks, boxes, sign-ins, event attempts,
 * rankings and the gamble. State lives with the caller, in a FixtureActivity or in lists passed by
 * reference, and the current time comes in as an argument. Functions that take their state as
 * const build a reply from it. Those that claim something check first and change state after the
 * checks pass, so a refused claim can be repeated with the same result. AddEventActivities must
 * run before TierProgress and the gamble calls can find the events it sets up.
 */
#include "FixtureActivity.h"

#include <algorithm>

using namespace DataContract;

namespace {

// Searches the lists in ascending type order and returns the first match, or null. The pointer
// leads into the caller's vector, so it is good until that vector is resized or replaced.
AchTraceItem* findAchievement(std::map<std::uint32_t, std::vector<AchTraceItem>>& lists, std::uint32_t id) {
  for (auto& [type, items] : lists)
    for (AchTraceItem& item : items)
      if (item.achid() == id) return &item;
  return nullptr;
}

void addItem(ItemRecievedMsg& reply, std::int32_t id, std::uint32_t count) {
  KeyCountPair* pair = reply.add_items();
  pair->set_objectid(id);
  pair->set_count(count);
}

}  // namespace

// Flattens the groups into one list, in ascending type order; the type itself is not sent.
AchievementTraceList FullAchievementList(const std::map<std::uint32_t, std::vector<AchTraceItem>>& lists) {
  AchievementTraceList reply;
  reply.set_error(ERR_OK);
  for (const auto& [type, items] : lists)
    for (const AchTraceItem& item : items) *reply.add_achlist() = item;
  return reply;
}

// groupfinished serves as the claimed mark. It is tested before progress, so a claimed achievement
// answers "taken" whatever its rate. With a rate of 30 out of 300 the claim is refused and nothing
// changes.
ErrorCodes ClaimAchievement(std::map<std::uint32_t, std::vector<AchTraceItem>>& lists, std::uint32_t achId) {
  AchTraceItem* item = findAchievement(lists, achId);
  if (!item) return ERR_INVALID_MESSAGE;
  if (item->groupfinished()) return ERR_AWARD_HAS_TAKEN;
  if (item->achrate() < item->achreachnum()) return ERR_STAGE_NOT_COMPLETED;
  item->set_groupfinished(true);
  return ERR_OK;
}

const AchTraceItem* AdvanceAchievement(std::map<std::uint32_t, std::vector<AchTraceItem>>& lists, std::uint32_t achId,
                                       std::uint32_t add) {
  AchTraceItem* item = findAchievement(lists, achId);
  // Progress stops at the goal: 30 of 300 plus 500 gives min(530, 300) = 300. The caller gets the
  // updated item, or null for an unknown id.
  if (item) item->set_achrate(std::min(item->achrate() + add, item->achreachnum()));
  return item;
}

ErrorCodes CompleteTask(std::vector<TaskInfo>& tasks, std::uint32_t& completed, std::uint32_t id) {
  for (auto it = tasks.begin(); it != tasks.end(); ++it) {
    if (it->taskid() != id) continue;
    if (it->count() < it->maxcount()) return ERR_STAGE_NOT_COMPLETED;
    // erase invalidates the iterator, so the function must return without going round the loop
    // again. The completed counter rises just on this path.
    tasks.erase(it);
    ++completed;
    return ERR_OK;
  }
  return ERR_TASK_NOT_EXIST;
}

ExchangeItemListMsg BoxList(const FixtureActivity& activity, std::int32_t exchangeType) {
  ExchangeItemListMsg reply;
  reply.set_error(ERR_OK);
  // Another exchange type is no error: it gets ERR_OK and an empty list. TakeBox, by contrast,
  // refuses it.
  if (exchangeType != 1) return reply;
  for (const auto& [id, items] : activity.boxes) {
    ExchangeItemData* entry = reply.add_itemlist();
    entry->set_id(id);
    const bool taken = activity.boxesTaken.count(id) != 0;
    entry->set_dayhasbuynum(taken ? 1 : 0);
    entry->set_totalhasbuynum(taken ? 1 : 0);
  }
  return reply;
}

ItemRecievedMsg TakeBox(FixtureActivity& activity, std::int32_t id, std::int32_t exchangeType) {
  ItemRecievedMsg reply;
  auto box = activity.boxes.find(id);
  if (exchangeType != 1 || box == activity.boxes.end()) {
    reply.set_error(ERR_ITEM_DO_NOT_EXIST);
    return reply;
  }
  // insert both tests and marks: its second is false when the id was already in the set. It comes
  // after the check for a known box, so an unknown id is never recorded as taken.
  if (!activity.boxesTaken.insert(id).second) {
    reply.set_error(ERR_AWARD_HAS_TAKEN);
    return reply;
  }
  reply.set_error(ERR_OK);
  for (const auto& [object, count] : box->second) addItem(reply, object, count);
  return reply;
}

// The flag and the day counter belong to the caller, so one function can serve separate sign-ins
// that share the prize. A refused call leaves both as they were.
ItemRecievedMsg SignIn(bool& taken, std::int32_t& day, const FixtureActivity& activity) {
  ItemRecievedMsg reply;
  if (taken) {
    reply.set_error(ERR_AWARD_HAS_TAKEN);
    return reply;
  }
  reply.set_error(ERR_OK);
  addItem(reply, activity.signInPrize.first, activity.signInPrize.second);
  taken = true;
  ++day;
  return reply;
}

MonthSignInInfoMsg MonthInfo(const FixtureActivity& activity) {
  MonthSignInInfoMsg reply;
  // The error field doubles as the "signed today" state, so day and award flags are filled in even
  // when it is not ERR_OK. With monthDays at 4, Day is 4 before signing and 5 after.
  reply.set_error(activity.monthSignedToday ? ERR_AWARD_HAS_TAKEN : ERR_OK);
  // Day counts today once it is signed.
  reply.set_day(activity.monthDays + (activity.monthSignedToday ? 1 : 0));
  for (std::int32_t flag : activity.vipAwardFlags) reply.add_vipawardflag(flag);
  return reply;
}

// A negative index signs in for today; zero or above claims the award flag at that position. Both
// pay monthPrize. monthDays is not raised here, because MonthInfo adds today from
// monthSignedToday.
ItemRecievedMsg MonthSignIn(FixtureActivity& activity, std::int32_t index) {
  ItemRecievedMsg reply;
  if (index < 0) {
    if (activity.monthSignedToday) {
      reply.set_error(ERR_AWARD_HAS_TAKEN);
      return reply;
    }
    activity.monthSignedToday = true;
  } else {
    const bool known = index < static_cast<std::int32_t>(activity.vipAwardFlags.size());
    // The order matters: known is tested first, so the vector is never read past its end. With
    // monthDays at 4, index 4 can still be claimed and 5 cannot. An index beyond monthDays gets
    // the same error as one already claimed; one beyond the flags gets ERR_INVALID_MESSAGE.
    if (!known || index > activity.monthDays || activity.vipAwardFlags[static_cast<size_t>(index)] != 0) {
      reply.set_error(known ? ERR_MONTHVIP_AWARD_ALREADY_GOT : ERR_INVALID_MESSAGE);
      return reply;
    }
    activity.vipAwardFlags[static_cast<size_t>(index)] = 1;
  }
  reply.set_error(ERR_OK);
  addItem(reply, activity.monthPrize.first, activity.monthPrize.second);
  return reply;
}

ActivityDataMsg EventCounts(const FixtureActivity& activity, std::int32_t id) {
  ActivityDataMsg reply;
  auto found = activity.events.find(id);
  if (found == activity.events.end()) {
    reply.set_error(ERR_INVALID_MESSAGE);
    return reply;
  }
  reply.set_error(ERR_OK);
  // One pair carries three numbers: objectid holds the free attempts left, count the bought ones
  // and exdata the maximum.
  KeyCountPair* counts = reply.add_data1();
  counts->set_objectid(found->second.free);
  counts->set_count(found->second.bought);
  counts->set_exdata(found->second.maximum);
  return reply;
}

// Free attempts go first, then bought ones are counted up to the maximum. From free 1, bought 0,
// maximum 2, three calls lead to 0/0, 0/1 and 0/2; a fourth changes nothing. Neither that nor an
// unknown id is reported, so a caller that needs to know must check the counts itself.
void UseAttempt(FixtureActivity& activity, std::int32_t id) {
  auto found = activity.events.find(id);
  if (found == activity.events.end()) return;
  if (found->second.free > 0)
    --found->second.free;
  else if (found->second.bought < found->second.maximum)
    ++found->second.bought;
}

EatPeachStatus PeachState(const FixtureActivity& activity) {
  EatPeachStatus reply;
  reply.set_error(ERR_OK);
  reply.set_peachstatus(activity.peachStatus);
  return reply;
}

// peachStatus counts the meals eaten so far. With peachMeals at 2 it goes 0, 1, 2, and the third
// call is refused.
ErrorCodes EatPeach(FixtureActivity& activity) {
  if (activity.peachStatus >= activity.peachMeals) return ERR_ACTIVITY_AWARD_ACQUIRED;
  ++activity.peachStatus;
  return ERR_OK;
}

ErrorCodes BuyFund(FixtureActivity& activity, std::uint32_t vip) {
  // Tested before the VIP level, so a second purchase answers "taken" even if the level has since
  // dropped.
  if (activity.fundBought) return ERR_AWARD_HAS_TAKEN;
  if (vip < activity.fundVipLevel) return ERR_VIP_LEVEL_NOT_ENOUGH;
  activity.fundBought = true;
  return ERR_OK;
}

// -- the ranking list and the server-opening event

std::vector<RankingDataForClient> FixtureActivity::DefaultPvPRanking() {
  const struct {
    std::uint64_t id;
    const char* name;
    std::uint32_t typeId, level;
  } rows[] = {{0x100000007ULL, "Aldric", 1, 42}, {7, "Brisa", 2, 40}, {901, "Corvin", 1, 37}, {902, "Dalla", 2, 35}};
  std::vector<RankingDataForClient> list;
  // Values fall by 500 per row: 5000, 4500, 4000, 3500. The rows are thus already in ranking
  // order, and PvPRanking sends them as stored without sorting.
  std::uint64_t value = 5000;
  for (const auto& row : rows) {
    RankingDataForClient entry;
    entry.set_id(row.id);
    entry.set_name(row.name);
    entry.set_typeid_(row.typeId);
    entry.set_level(row.level);
    entry.set_value(value);
    value -= 500;
    list.push_back(entry);
  }
  return list;
}

ComRankingDataListMsg PvPRanking(const FixtureActivity& activity) {
  ComRankingDataListMsg reply;
  reply.set_error(ERR_OK);
  for (const RankingDataForClient& entry : activity.pvpRanking) *reply.add_ranklist() = entry;
  // A fixed answer: the list is not searched for the player, even if an entry has the player's id.
  reply.set_selfrank(-1);
  return reply;
}

ActivityDataMsg OpeningCounts(const FixtureActivity& activity) {
  ActivityDataMsg reply;
  reply.set_error(ERR_OK);
  for (const auto& goal : activity.openingCounts) {
    KeyCountPair* pair = reply.add_data1();
    pair->set_objectid(goal.first);
    pair->set_count(goal.second);
  }
  return reply;
}

// Sends at most one item, the first match. An unknown id still gives ERR_OK, with an empty list,
// where ClaimAchievement would return an error.
AchievementTraceList AchievementProgress(const std::map<std::uint32_t, std::vector<AchTraceItem>>& lists,
                                         std::uint32_t achId) {
  AchievementTraceList reply;
  reply.set_error(ERR_OK);
  for (const auto& list : lists)
    for (const AchTraceItem& item : list.second)
      if (item.achid() == achId) {
        *reply.add_achlist() = item;
        return reply;
      }
  return reply;
}

// -- the event activities

namespace {

AchTraceItem tier(std::uint32_t id, std::uint32_t rate, std::uint32_t reach) {
  AchTraceItem item;
  item.set_achid(id);
  item.set_achrate(rate);
  item.set_achreachnum(reach);
  item.set_groupfinished(false);
  return item;
}

}  // namespace

// Appends two activities to the store and records matching state in the FixtureActivity. Call it
// once per pair: a second call would add the activities and their tiers again. start is in
// seconds, as kWeek is 604800 seconds.
void AddEventActivities(std::vector<ActivityData>& store, FixtureActivity& activity, std::int64_t start) {
  constexpr std::int64_t kWeek = 7 * 86400;
  ActivityData recharge;
  recharge.set_id(2);
  recharge.set_name("Loopback Recharge");
  recharge.set_type(AccCharge);
  recharge.set_starttime(start);
  recharge.set_endtime(start + kWeek);
  struct Tier {
    std::uint32_t id, rate, reach;
    std::int32_t object;
    std::uint32_t count;
  };
  // A tier is written in two places under one id: as an award the client is shown and as progress
  // in eventTiers, where TierProgress finds it. The first tier starts unfinished at 30 of 300, the
  // second complete at 100 of 100.
  for (const Tier& t : {Tier{90001, 30, 300, 1001, 3}, Tier{90002, 100, 100, 1, 2000}}) {
    ActivityAward* award = recharge.add_award();
    award->set_desc("Recharge " + std::to_string(t.reach));
    award->set_condition("");
    award->set_achid(static_cast<std::int32_t>(t.id));
    KeyCountPair* item = award->add_items();
    item->set_objectid(t.object);
    item->set_count(t.count);
    activity.eventTiers[0].push_back(tier(t.id, t.rate, t.reach));
  }
  store.push_back(recharge);

  ActivityData pet;
  pet.set_id(3);
  // GambleState and Gamble compare the requested id with this one and refuse others, so it is
  // taken from the activity itself.
  activity.gambleActivity = pet.id();
  pet.set_name("Loopback Pet Gamble");
  pet.set_type(TimeLimitedPet);
  pet.set_starttime(start);
  pet.set_endtime(start + kWeek);
  pet.set_rankid(3);
  TimeLimitedPetData* data = pet.mutable_timelimitedpet();
  data->set_starttime(start);
  data->set_endtime(start + kWeek);
  data->set_awarddesc("The featured pet for the best players");
  data->set_activitydesc("Draw for the featured pet; the first draw every ten minutes is free.");
  data->set_petid(50003);
  data->set_costitem("5;280");
  data->set_rankperclick(10);
  // Copied at this moment: changing freeDrawWait later alters what Gamble does but not what this
  // activity announces.
  data->set_freeduration(static_cast<std::int32_t>(activity.freeDrawWait));
  data->mutable_rankaward()->set_award("");
  data->set_droppet("");
  store.push_back(pet);
}

// The reply follows the order of ids, repeats an id asked for twice and skips unknown ones. An
// event tier takes precedence over an achievement with the same id.
AchievementTraceList TierProgress(const FixtureActivity& activity,
                                  const std::map<std::uint32_t, std::vector<AchTraceItem>>& lists,
                                  const std::vector<std::int32_t>& ids) {
  AchievementTraceList reply;
  reply.set_error(ERR_OK);
  auto find = [](const std::map<std::uint32_t, std::vector<AchTraceItem>>& from,
                 std::int32_t id) -> const AchTraceItem* {
    for (const auto& [type, items] : from)
      for (const AchTraceItem& item : items)
        if (static_cast<std::int64_t>(item.achid()) == id) return &item;
    return nullptr;
  };
  for (std::int32_t id : ids) {
    const AchTraceItem* item = find(activity.eventTiers, id);
    if (!item) item = find(lists, id);
    if (item) *reply.add_achlist() = *item;
  }
  return reply;
}

ActiveGamblePetMsg GambleState(const FixtureActivity& activity, std::int32_t activityId, std::int64_t now) {
  ActiveGamblePetMsg reply;
  if (activityId != activity.gambleActivity) {
    reply.set_error(ERR_ACTIVITY_NOT_START);
    return reply;
  }
  reply.set_error(ERR_OK);
  reply.set_timeframe("");
  const std::int64_t wait = activity.nextFreeDraw - now;
  // The reply field is unsigned, so a wait that is already over must become 0 before the cast.
  // With nextFreeDraw at 1600, now 1000 gives 600 and now 1700 gives 0.
  reply.set_timefreegamble(wait > 0 ? static_cast<std::uint32_t>(wait) : 0);
  return reply;
}

PetListMsg Gamble(FixtureActivity& activity, std::int32_t activityId, std::int64_t now) {
  PetListMsg reply;
  if (activityId != activity.gambleActivity) {
    reply.set_error(ERR_ACTIVITY_NOT_START);
    return reply;
  }
  // A draw restarts the wait when the free one is due; a draw made earlier does not postpone it.
  // With a wait of 600 and nextFreeDraw at 1600, a draw at 1200 leaves 1600, and one at 1600 moves
  // it to 2200.
  if (activity.nextFreeDraw <= now) activity.nextFreeDraw = now + activity.freeDrawWait;
  // The same figure AddEventActivities puts in rankperclick, added for free and early draws alike.
  activity.gambleScore += 10;
  reply.set_error(ERR_OK);
  KeyCountPair* item = reply.add_items();
  item->set_objectid(activity.drawPrize.first);
  item->set_count(activity.drawPrize.second);
  return reply;
}
