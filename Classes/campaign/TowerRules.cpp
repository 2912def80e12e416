/*
 * Works out what the tower screen shows from the server's counters and the design texts. The texts
 * are cut up by split or by the shared prize and range parsers, and absent parts leave 0 or the -1
 * defaults in place. Counters may hold any int, so the floor and buff sums are guarded first, or
 * done in a wider type and then clamped.
 */
#include "TowerRules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "CampaignTables.h"
#include "DataContract1.pb.h"
#include "ObjectRules.h"
#include "StringUtil.h"

namespace tower {

namespace {

// The range texts of configuration 6306 are shares of the climb's floors.
constexpr int kPowerRangeTotal = 100;

// A drop text less its leading letter ("G", "P", ...) when that is no
// digit, read as prize entries.
std::vector<ObjectData> dropEntries(const std::string& text) {
  std::vector<ObjectData> entries;
  if (text.empty()) return entries;
  GetPrizeFromConfig(entries, std::isdigit(static_cast<unsigned char>(text[0])) ? text : text.substr(1));
  return entries;
}

}  // namespace

int floorPower(const std::string& dropText, int floor) {
  // Checked before floor + 1 is formed, which would overflow at INT_MAX.
  if (floor >= kFloorCount) return 0;
  std::vector<RankingObjectData> ranges;
  GetDropOrFromPercent(ranges, dropText, kPowerRangeTotal);
  for (const RankingObjectData& range : ranges) {
    // Both ends are included and ranges count floors from 1: floor 9 looks for 10 and fits a range
    // from 1 to 10.
    if (range.from <= floor + 1 && floor + 1 <= range.to)
      return range.objects.empty() ? 0 : static_cast<int>(range.objects.front().objectId);
  }
  return 0;
}

FloorDrops floorDrops(const tables::StageTableRecord& stage) {
  FloorDrops out;
  const std::vector<ObjectData> money = dropEntries(stage.DropExp[0]);
  if (!money.empty()) out.prizeMoney = money.front().count;
  for (size_t i = 1; i < stage.DropExp.size(); ++i) {
    for (const ObjectData& entry : dropEntries(stage.DropExp[i])) {
      bool merged = false;
      for (ObjectData& seen : out.drops) {
        // A repeated id adds to the entry already there: 2 of 20001, then 3 more, gives one entry
        // of 5 in its first place.
        if (seen.objectId != entry.objectId) continue;
        seen.count += entry.count;
        merged = true;
        break;
      }
      if (!merged) out.drops.push_back(entry);
    }
  }
  return out;
}

ButtonState buttonStateFor(const DataContract::TowerData& data, int power, int requiredPower, bool sweeping) {
  if (data.currentfloor() == kFloorCount) return kFinished;
  // No floor offered: nothing to sweep; the challenge button does nothing.
  if (data.currentfloor() == kNoFloor) return kChallenge;
  // Strictly below: at floor 10 with a highest of 10 the floor is still to be fought.
  if (data.currentfloor() < data.challangemaxfloor() && power >= requiredPower) return sweeping ? kSweeping : kSweep;
  return kChallenge;
}

BuffCost buffCost(const std::string& text, int bought) {
  BuffCost cost;
  const std::vector<std::string> groups = split(text, ';');
  if (groups.empty()) return cost;
  const std::vector<std::string> item = split(groups[0], ':');
  if (!item.empty()) cost.itemId = std::atoi(item[0].c_str());
  if (item.size() > 1) cost.itemCount = std::atoi(item[1].c_str());
  if (groups.size() < 2) return cost;
  const std::vector<std::string> parts = split(groups[1], ':');
  if (parts.size() < 2) return cost;  // part 0 alone: no price to ask
  // Widened to size_t before the + 1, so INT_MAX does not overflow. For parts 0:10:20:40, bought 1
  // picks part 2, price 20; bought 7 wants part 8 and gets the last, 40.
  const size_t wanted = static_cast<size_t>(bought < 0 ? 0 : bought) + 1;
  cost.diamonds = std::atoi(parts[wanted < parts.size() ? wanted : parts.size() - 1].c_str());
  return cost;
}

int battlePower(const DataContract::UserInfo& user) {
  int total = static_cast<int>(getAttribute(user.heroinfo().attributes(), DataContract::Power));
  for (const auto& pet : user.petinfo())
    total = static_cast<int>(static_cast<float>(total) + getAttribute(pet.attributes(), DataContract::Power));
  return total;
}

bool roadShowsTop(int currentFloor, bool afterSweep) { return currentFloor > (afterSweep ? 96 : 95); }

int roadRowHeld(long long floor) {
  // Floor 120 gives -21, held to row 0; floor -1 gives 100, held to row 99.
  return static_cast<int>(std::clamp(kFloorCount - 1 - floor, 0LL, kFloorCount - 1LL));
}

int shownFloorNumber(int currentFloor) {
  return static_cast<int>(std::clamp(static_cast<long long>(currentFloor) + 1, 0LL, kFloorCount + 1LL));
}

int buffPercent(int perBuff, int bought) {
  // The product of two ints fits in a long long, so the clamp sees the true value.
  const long long percent = static_cast<long long>(perBuff) * shownCount(bought);
  return static_cast<int>(std::clamp(percent, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace tower
