/*
 * Works out how the fostering screen's rows map to limit columns and what a foster level costs. A
 * profession first decides which attack row is hidden, and that mask then numbers the remaining
 * rows. Cost text is split into entries that pass a strict number check, and an entry's object id
 * alone picks the table its icon is read from.
 */
#include "FosterRules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "GameTables.h"
#include "SplitFields.h"
#include "base/Log.h"

namespace foster {

namespace {

constexpr int kLimitColumns = 4;
constexpr int kLimitShift = 3;

// A whole decimal number filling `text`, else false.
bool wholeNumber(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a stale value would reject
  // a good number.
  errno = 0;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

std::array<bool, kRows> shownRows(int profession) {
  std::array<bool, kRows> shown{true, true, true, true, true};
  shown[profession < kFirstMagicProfession ? kMagicRow : kPhysicalRow] = false;
  return shown;
}

std::array<int, kRows> limitColumns(int profession) {
  const std::array<bool, kRows> shown = shownRows(profession);
  std::array<int, kRows> columns{};
  int k = 0;
  // k advances only on shown rows, so hiding one leaves no gap: profession 2 gives 3, -1, 0, 1, 2.
  for (int r = 0; r < kRows; ++r) columns[r] = shown[r] ? (k++ + kLimitShift) % kLimitColumns : -1;
  return columns;
}

std::vector<Cost> parseCost(const std::string& text) {
  std::vector<Cost> costs;
  if (text.empty()) return costs;
  for (const std::string& entry : SplitFields(text, ';')) {
    if (entry.empty()) continue;
    const std::vector<std::string> parts = SplitFields(entry, ',');
    Cost cost;
    // The size test comes first because it guards both index reads.
    if (parts.size() != 2 || !wholeNumber(parts[0], cost.objectId) || !wholeNumber(parts[1], cost.count) ||
        cost.count < 0) {
      engine::logMessage("foster cost entry \"%s\" of \"%s\" is not an id and a count", entry.c_str(), text.c_str());
      continue;
    }
    cost.countText = parts[1];
    costs.push_back(cost);
  }
  return costs;
}

std::string costIconFile(int objectId) {
  const GameTables& t = GameTables::current();
  if (objectId <= kLastItemIcon) {
    const auto* row = findRow(t.items, objectId);
    return row ? row->Icon : std::string();
  }
  if (objectId <= kLastEquipIcon) {
    const auto* row = findRow(t.equips, objectId);
    return row ? row->Icon : std::string();
  }
  const auto* row = findRow(t.pets, objectId);
  return row ? row->Icon : std::string();
}

}  // namespace foster
