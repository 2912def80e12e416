/*
 * Decides which achievements are reached or claimable, orders them for display, and turns table
 * rows into banner text and awards. sortAchievements splits a reply into three groups per type and
 * joins them, while awardGrants and achievementPoints read the same reward slots, so an
 * achievement-point slot appears in both results.
 */
#include "AchievementRules.h"

#include "TableSupport.h"
#include "base/Log.h"

namespace ach {

bool isReached(const DataContract::AchTraceItem& item) { return item.achrate() >= item.achreachnum(); }

bool isClaimable(const DataContract::AchTraceItem& item) { return isReached(item) && !item.groupfinished(); }

AchCache sortAchievements(const DataContract::AchievementTraceList& list, const tables::AchievementTable* table) {
  AchCache reached, claimed, doing;
  for (const DataContract::AchTraceItem& item : list.achlist()) {
    const tables::AchievementTableRecord* row =
        table ? tables::FindRecord(*table, static_cast<int>(item.achid())) : nullptr;
    if (!row) {
      engine::logMessage("achievement %u has no row in AchievementTable: not shown", item.achid());
      continue;
    }
    // Tested before isReached, since a claimed item has usually reached its goal as well.
    if (item.groupfinished())
      claimed[row->achType].push_back(item);
    else if (isReached(item))
      reached[row->achType].push_back(item);
    else
      doing[row->achType].push_back(item);
  }
  AchCache cache;
  for (auto* group : {&reached, &doing, &claimed}) {
    for (auto& [type, items] : *group) {
      // Skipped before cache[type] is touched, so a type 2 with nothing but claimed items gets no
      // entry at all.
      if (group == &claimed && type == kTypeRewardItem) continue;
      std::vector<DataContract::AchTraceItem>& out = cache[type];
      out.insert(out.end(), items.begin(), items.end());
    }
  }
  return cache;
}

std::string oneLine(const std::string& text, size_t maxBytes) {
  std::string line;
  line.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') line.push_back(c);
  if (line.size() <= maxBytes) return line;
  // Back off to the first byte of the character that would be split: a
  // continuation byte is 10xxxxxx.
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  // With three-byte characters and a limit of 127, byte 127 is inside the 43rd character, so end
  // backs off to 126.
  line.resize(end);
  return line;
}

std::vector<Grant> awardGrants(const tables::AchievementTableRecord& row) {
  std::vector<Grant> grants;
  for (const auto& reward : row.RewardItem) {
    if (reward.Id == kEmptyReward) continue;
    grants.push_back({reward.Id, reward.num, reward.Id >= kFirstPetId});
  }
  return grants;
}

std::vector<int> achievementPoints(const tables::AchievementTableRecord& row) {
  std::vector<int> points;
  for (const auto& reward : row.RewardItem)
    if (reward.Id == kAchievementPointObject) points.push_back(reward.num);
  return points;
}

}  // namespace ach
