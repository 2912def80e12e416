/*
 * Decides what the arena shows and allows from plain numbers, strings and server messages, leaving
 * the drawing to its callers. Ranks count from 0 and a smaller one is better; the texts and the
 * rank picture names add 1. Counts from replies are held within a range before use. The only state
 * that lasts between calls is the StoneCountUp the caller keeps: startCountUp fills it and
 * countUpTick runs it down. The clock texts and the production pause depend on the device's time
 * zone.
 */
#include "ArenaRules.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace arena {

std::string rankText(int rank) {
  // Tested first, so `rank + 1` below cannot overflow.
  if (rank > kTopRanks) return "5000+";
  char text[32];
  std::snprintf(text, sizeof text, "No.%d", rank + 1);
  return text;
}

bool bigHead(int place, int myRank) { return place < 3 || place == myRank; }

std::string headFrame(int place, bool own) {
  // The top three frames go by place alone, even for the player's own head; `own` matters only
  // from place 3 on.
  if (place >= 0 && place < 3) return "FightRank/head_bg_" + std::to_string(place) + ".png";
  return own ? "FightRank/head_bg_4.png" : "FightRank/head_bg_3.png";
}

HeadTap tapHead(bool own, int challengesLeft, int myRank, int theirRank) {
  if (own) return HeadTap::kOwnHead;
  // Buying is offered only if all three hold: with no challenge left, rank 12 tapping rank 5 gets
  // it, while rank 30 tapping rank 5 goes on to prepare.
  if (challengesLeft <= 0 && myRank > theirRank && myRank <= kMarkedRanks) return HeadTap::kBuyChallenges;
  return HeadTap::kPrepare;
}

bool vsOpens(int challengesLeft) { return challengesLeft >= 1; }

int headCount(int entries) { return std::clamp(entries, 0, kHeads); }

std::vector<DataContract::UserInfo> offeredOpponents(const DataContract::FriendListMsg& ranking) {
  std::vector<DataContract::UserInfo> offered;
  // Starts behind the heads: 13 entries offer 3 opponents, ten or fewer offer none.
  for (int i = kHeads; i < ranking.info_size(); ++i) offered.push_back(ranking.info(i));
  return offered;
}

bool isTap(const engine::Point& began, const engine::Point& ended) {
  // Each axis is judged alone and strictly: 14 in both is a tap, 15 in one is a drag.
  return std::abs(ended.x - began.x) < kTapSlop && std::abs(ended.y - began.y) < kTapSlop;
}

engine::Point clampMap(const engine::Point& position, const engine::Size& window, float scale) {
  // For a window 640 wide at scale 1 this is 640 - 1136 = -496. The cap at 0 matters when the
  // scaled map is narrower than the window: std::clamp needs its lower bound not above the upper
  // one, and x is then fixed at 0.
  const float minX = std::min(0.f, window.width - kMapWidth * scale);
  const float minY = std::min(0.f, window.height - kMapHeight * scale);
  return engine::Point(std::clamp(position.x, minX, 0.f), std::clamp(position.y, minY, 0.f));
}

StorehouseCounts storehouseCounts(const DataContract::PvPPointStorehouse& storehouse) {
  constexpr std::uint64_t kMost = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const std::uint64_t unrobbable = storehouse.unrobpoint();
  // Widened before adding: 3000000000 of each kind sum to 6000000000, and both counters then come
  // out as 2147483647.
  const std::uint64_t total = unrobbable + storehouse.robpoint();
  StorehouseCounts counts;
  counts.unrobbable = static_cast<int>(std::min(unrobbable, kMost));
  counts.total = static_cast<int>(std::min(total, kMost));
  return counts;
}

GatherButton gatherButton(int total, int capacity, bool ownMarkDrawn) {
  GatherButton button;
  // Returns the hidden default, and keeps a capacity of 0 away from the division below.
  if (capacity == 0 || total == 0 || !ownMarkDrawn) return button;
  button.shown = true;
  // A store the server reports over its capacity is drawn full, not taller.
  button.full = capacity > 0 && total >= capacity;
  const float filled = capacity > 0 ? static_cast<float>(std::min(total, capacity)) : static_cast<float>(total);
  // With capacity 100, a total of 50 gives 50 * 80 / 100 + 14 = 54, a full store 94, and a total
  // of 5 would give 18 and is raised to 25.
  button.fillHeight = std::max(25.f, filled * 80 / static_cast<float>(capacity) + 14);
  return button;
}

bool productionPaused(std::int64_t now, const std::string& hours) {
  const std::size_t split = hours.find(';');
  // Without a semicolon there are no hours to read, so production counts as running.
  if (split == std::string::npos) return false;
  const int from = std::atoi(hours.c_str());
  const int to = std::atoi(hours.c_str() + split + 1);
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm day{};
  if (!localtime_r(&t, &day)) return false;
  auto at = [&](int hour) {
    // Each call changes its own copy, so both hours are set on the same local day.
    std::tm moment = day;
    moment.tm_hour = hour;
    moment.tm_min = 0;
    moment.tm_sec = 0;
    // Lets mktime work out daylight time for that hour; on a changeover day it can differ from the
    // flag `now` has.
    moment.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&moment));
  };
  // Both ends are excluded: with "12;14" the pause holds from 12:00:01 to 13:59:59.
  return at(from) < now && now < at(to);
}

StoneCountUp startCountUp(int gathered) {
  StoneCountUp count;
  // Nothing gathered leaves both fields 0, so the first tick already reports the end.
  if (gathered <= 0) return count;
  count.left = static_cast<float>(gathered);
  count.step = count.left / kCountUpSteps;
  return count;
}

bool countUpTick(StoneCountUp& count, int held, int& shown) {
  // A step rounded below a thousandth still ends the count.
  if (count.left <= 0.001f || count.step <= 0) {
    // Zeroed so that later ticks end as well; `shown` is left as it was.
    count.left = 0;
    return false;
  }
  // Taken before the step is subtracted. With 120 gathered and 500 held the step is 2: the first
  // tick shows 380, the next 382, the sixtieth 498, and the one after returns false.
  shown = held - static_cast<int>(count.left);
  count.left -= count.step;
  return true;
}

int rankingRows(int replied) { return std::clamp(replied, 0, kRankingRows); }

std::string awardRankText(int from, int to) {
  char text[48];
  if (from == to)
    std::snprintf(text, sizeof text, "%d", from);
  else
    std::snprintf(text, sizeof text, "%d - %d", from, to);
  return text;
}

RewardIcon rewardIcon(std::int64_t objectId, bool petFlag) {
  // The flag wins over the id. By id alone, 19999 is still an item, 20000 equipment, and 50000 a
  // pet effigy.
  if (petFlag || objectId > 49999) return RewardIcon::kPetEffigy;
  if (objectId > 19999) return RewardIcon::kEquipment;
  return RewardIcon::kItem;
}

bool rankMarkIsPicture(int rank) { return rank >= 0 && rank <= 9; }

// Rank 0 gives "no.1.png". The range is not tested here; rankMarkIsPicture is the test to make
// first.
std::string rankPicture(int rank) { return "FightRank/no." + std::to_string(rank + 1) + ".png"; }

bool rankImproved(int oldRank, int newRank) { return newRank < oldRank; }

bool parseVideoLink(const std::string& text, std::string& name, std::int64_t& recordId) {
  // Splits at the first colon, so "a:b:5" is refused, since "b:5" is not all digits. An empty name
  // is accepted.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string digits = text.substr(colon + 1);
  // Digits only: no sign, space, hex or trailing text, which strtoll
  // would take.
  if (digits.empty() || digits.size() > 19 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // strtoll sets errno only on failure, so an old ERANGE would refuse a good id. The check is
  // needed although the length is limited: 9999999999999999999 has 19 digits and is still too
  // large.
  errno = 0;
  const long long id = std::strtoll(digits.c_str(), nullptr, 10);
  if (errno == ERANGE || id <= 0) return false;
  // Both outputs are written only after every check, so on false they keep their values.
  name = text.substr(0, colon);
  recordId = id;
  return true;
}

std::string shareToken(const std::string& name, std::uint64_t recordId) {
  // Plain joining, not a format, so both percent signs stay. The part after the v and before the
  // brace is the "name:id" that parseVideoLink reads; with the brace left on, its digits test
  // fails.
  return "%%{v" + name + ":" + std::to_string(recordId) + "}";
}

std::string recordTimeText(std::uint64_t seconds) {
  // The cap of 8589934588 seconds lies in the year 2242 and keeps a huge unsigned value from
  // turning negative in the cast.
  const std::time_t t = static_cast<std::time_t>(
      std::min<std::uint64_t>(seconds, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) * 4));
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::string();
  char text[64];
  // tm counts years from 1900 and months from 0. Five past nine reads "9:5".
  std::snprintf(text, sizeof text, "%d:%d:%d  %d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return text;
}

}  // namespace arena
