// The rules of the event activity screen and its timed pet gamble tab, as
// free functions over the stored activities and the replies: which tabs
// exist, where the server clock stands in an activity's window, the
// remaining-time and free-draw texts, the state of an award row's button,
// the player's rank text and the draw cost of the gamble. No state; game
// thread only (the texts read the dictionary).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DataContract1.pb.h"

namespace wonderful {

// The screen's tab values; a tab button's tag is its value.
enum Tab {
  kTabNone = 1,
  kTabTimedPet = 2,
  kTabAccCharge = 3,
  kTabAccConsume = 4,
  kTabSingleCharge = 5,
};

// The tab of an award activity type (2 to 4), kTabNone for any other.
int tabOfType(int activityType);
// The activity type an award tab shows, 0 for any other tab.
int typeOfTab(int tab);
// The cue type of a tab's mark, 0 for kTabNone.
int cueOfTab(int tab);

// The first stored activity of `type`, null when none.
const DataContract::ActivityData* firstOfType(const DataContract::ActivityInfoMsg& store, int type);
// True while `now` lies within the first type-5 activity's window, both
// ends included.
bool timedPetRuns(const DataContract::ActivityInfoMsg& store, int64_t now);
// The tabs in strip order: the timed pet while it runs, then the award
// tabs whose activity type is stored.
std::vector<int> activityTabs(const DataContract::ActivityInfoMsg& store, int64_t now);

enum class Window { kNotStarted, kRunning, kOver };
Window windowAt(int64_t start, int64_t end, int64_t now);

// Text 7091 formatted with the days, hours, minutes and seconds of
// `seconds` (at least 0).
std::string remainTimeText(int64_t seconds);
// Text 7095 formatted with the hours (modulo 24), minutes and seconds.
std::string freeDrawText(int64_t seconds);
// "remainTime" of a window when a tab opens: 2007 + 2206 before the start,
// 2007 + 2204 after the end, else 2007 + the time left (the award tabs) or
// empty (the gamble, whose countdown fills it).
std::string openingRemainText(int64_t start, int64_t end, int64_t now, bool countdownFills);

// The achievement ids of an activity's awards with an id above 0, in award
// order: the rows of an award tab.
std::vector<int32_t> awardIds(const DataContract::ActivityData& activity);
// The award of `achId` in `activity`, null when none.
const DataContract::ActivityAward* awardOf(const DataContract::ActivityData& activity, int32_t achId);
// The trace of `achId` in `list`, null when the reply held none: a row
// finds its own trace whatever order the server answered in.
const DataContract::AchTraceItem* traceOf(const DataContract::AchievementTraceList& list, int32_t achId);

// The traces of a progress reply sorted into the award tabs (3, 4, 5) by
// the activity type each asked id belongs to (`typeOf`, a later activity
// winning for an id stored twice); ids nobody asked for are left out.
std::map<int, DataContract::AchievementTraceList> tracesByTab(const DataContract::AchievementTraceList& reply,
                                                              const std::map<int32_t, int>& typeOf);
// The award ids of every stored activity in store order, and the type each
// belongs to.
void collectAwardIds(const DataContract::ActivityInfoMsg& store, DataContract::Int32Array& ids,
                     std::map<int32_t, int>& typeOf);

// What an award row's button offers.
enum class AwardButton { kTaken, kClaim, kRecharge, kDisabled };
// Taken; claimable at equality only; otherwise the recharge shortcut on
// tabs 3 and 5 and a disabled button on tab 4. A row without a trace is
// disabled.
AwardButton awardButton(const DataContract::AchTraceItem* trace, int tab);

// The player's rank text: text 7066 when unranked (-1) or beyond 20th,
// else the 1-based rank.
std::string rankText(int32_t selfRank);
// The second ';'-separated field of the gamble's cost, empty when there is
// none.
std::string drawCost(const std::string& costItem);

}  // namespace wonderful
