/*
 * Decides what the event activity screen shows, from stored activities, a progress reply and a
 * time passed in by the caller. Progress data moves in steps: collectAwardIds gathers the ids and
 * remembers each one's activity type, tracesByTab uses that map to split the reply by tab, and
 * traceOf then finds the trace that awardButton turns into a button state. The map must therefore
 * be filled before a reply is sorted. Window checks feed the opening text in the same way. Nothing
 * is kept between calls.
 */
#include "WonderfulRules.h"

#include "DictionaryText.h"
#include "StringUtil.h"
#include "TextFormat.h"

namespace wonderful {

namespace {

// Dictionary ids. The entry behind kTextRemainFormat receives four values and the one behind
// kTextFreeDrawFormat three, so their placeholders must match those counts and their order.
constexpr int kTextRemain = 2007;
constexpr int kTextOver = 2204;
constexpr int kTextNotStarted = 2206;
constexpr int kTextUnranked = 7066;
constexpr int kTextRemainFormat = 7091;
constexpr int kTextFreeDrawFormat = 7095;
// Ranks beyond this one are shown as unranked.
constexpr int32_t kLastShownRank = 20;

// In seconds, so the durations passed to the text functions must be in seconds too.
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kMinute = 60;

}  // namespace

int tabOfType(int activityType) {
  switch (activityType) {
    case DataContract::AccCharge: return kTabAccCharge;
    case DataContract::AccConsume: return kTabAccConsume;
    case DataContract::SingleCharge: return kTabSingleCharge;
    default: return kTabNone;
  }
}

int typeOfTab(int tab) {
  switch (tab) {
    case kTabAccCharge: return DataContract::AccCharge;
    case kTabAccConsume: return DataContract::AccConsume;
    case kTabSingleCharge: return DataContract::SingleCharge;
    default: return 0;
  }
}

// The cue numbers do not follow tab order, so they cannot be computed from the tab value.
int cueOfTab(int tab) {
  switch (tab) {
    case kTabTimedPet: return 531;
    case kTabAccCharge: return 529;
    case kTabAccConsume: return 530;
    case kTabSingleCharge: return 528;
    default: return 0;
  }
}

// The result points into `store` and must not be used once the store is changed or destroyed.
const DataContract::ActivityData* firstOfType(const DataContract::ActivityInfoMsg& store, int type) {
  for (const DataContract::ActivityData& activity : store.items())
    if (activity.type() == type) return &activity;
  return nullptr;
}

bool timedPetRuns(const DataContract::ActivityInfoMsg& store, int64_t now) {
  const DataContract::ActivityData* pet = firstOfType(store, DataContract::TimeLimitedPet);
  return pet && pet->starttime() <= now && pet->endtime() >= now;
}

// Only the timed pet depends on `now`. An award tab stays listed before its start and after its
// end.
std::vector<int> activityTabs(const DataContract::ActivityInfoMsg& store, int64_t now) {
  std::vector<int> tabs;
  if (timedPetRuns(store, now)) tabs.push_back(kTabTimedPet);
  for (int tab : {kTabAccCharge, kTabAccConsume, kTabSingleCharge})
    if (firstOfType(store, typeOfTab(tab))) tabs.push_back(tab);
  return tabs;
}

// Both ends count as running: with start 100 and end 200, 200 is running and 201 is over.
Window windowAt(int64_t start, int64_t end, int64_t now) {
  if (now < start) return Window::kNotStarted;
  if (now > end) return Window::kOver;
  return Window::kRunning;
}

std::string remainTimeText(int64_t seconds) {
  const int64_t s = seconds < 0 ? 0 : seconds;
  // For example, 93784 seconds gives 1, 2, 3, 4: one day, two hours, three minutes and four
  // seconds.
  return formatText(dictionaryText(kTextRemainFormat), {s / kDay, (s / kHour) % 24, (s / kMinute) % 60, s % kMinute});
}

std::string freeDrawText(int64_t seconds) {
  const int64_t s = seconds < 0 ? 0 : seconds;
  return formatText(dictionaryText(kTextFreeDrawFormat), {(s / kHour) % 24, (s / kMinute) % 60, s % kMinute});
}

std::string openingRemainText(int64_t start, int64_t end, int64_t now, bool countdownFills) {
  switch (windowAt(start, end, now)) {
    case Window::kNotStarted: return dictionaryText(kTextRemain) + dictionaryText(kTextNotStarted);
    case Window::kOver: return dictionaryText(kTextRemain) + dictionaryText(kTextOver);
    case Window::kRunning: break;
  }
  // Reached only while the window runs, so `end - now` is never negative here.
  return countdownFills ? std::string() : dictionaryText(kTextRemain) + remainTimeText(end - now);
}

std::vector<int32_t> awardIds(const DataContract::ActivityData& activity) {
  std::vector<int32_t> ids;
  for (const DataContract::ActivityAward& award : activity.award())
    if (award.achid() > 0) ids.push_back(award.achid());
  return ids;
}

const DataContract::ActivityAward* awardOf(const DataContract::ActivityData& activity, int32_t achId) {
  for (const DataContract::ActivityAward& award : activity.award())
    if (award.achid() == achId) return &award;
  return nullptr;
}

const DataContract::AchTraceItem* traceOf(const DataContract::AchievementTraceList& list, int32_t achId) {
  for (const DataContract::AchTraceItem& item : list.achlist())
    if (static_cast<int64_t>(item.achid()) == achId) return &item;
  return nullptr;
}

std::map<int, DataContract::AchievementTraceList> tracesByTab(const DataContract::AchievementTraceList& reply,
                                                              const std::map<int32_t, int>& typeOf) {
  std::map<int, DataContract::AchievementTraceList> byTab;
  for (const DataContract::AchTraceItem& item : reply.achlist()) {
    auto found = typeOf.find(static_cast<int32_t>(item.achid()));
    if (found == typeOf.end()) continue;
    const int tab = tabOfType(found->second);
    // The list is created with a tab's first trace, so a tab without traces has no key in the
    // result.
    if (tab != kTabNone) *byTab[tab].add_achlist() = item;
  }
  return byTab;
}

// Appends without clearing. An id met twice is added to `ids` twice but has one entry in `typeOf`.
void collectAwardIds(const DataContract::ActivityInfoMsg& store, DataContract::Int32Array& ids,
                     std::map<int32_t, int>& typeOf) {
  for (const DataContract::ActivityData& activity : store.items())
    for (const DataContract::ActivityAward& award : activity.award()) {
      ids.add_items(award.achid());
      typeOf[award.achid()] = activity.type();
    }
}

AwardButton awardButton(const DataContract::AchTraceItem* trace, int tab) {
  if (!trace) return AwardButton::kDisabled;
  // Tested before progress, because a taken award may also have reached its target and would
  // otherwise be offered again.
  if (trace->groupfinished()) return AwardButton::kTaken;
  // With a target of 5, progress 5 can be claimed, while progress 3 falls through to the choice by
  // tab.
  if (trace->achrate() == trace->achreachnum()) return AwardButton::kClaim;
  return tab == kTabAccConsume ? AwardButton::kDisabled : AwardButton::kRecharge;
}

std::string rankText(int32_t selfRank) {
  if (selfRank < 0 || selfRank > kLastShownRank) return dictionaryText(kTextUnranked);
  // `selfRank` counts from zero, so 0 is shown as "1".
  return std::to_string(selfRank + 1);
}

std::string drawCost(const std::string& costItem) {
  const std::vector<std::string> fields = split(costItem, ';');
  // "7;50" gives "50"; the size check keeps a cost without a second field from being read out of
  // range.
  return fields.size() >= 2 ? fields[1] : std::string();
}

}  // namespace wonderful
