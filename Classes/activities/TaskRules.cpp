/*
 * Turns counts, table rows and server messages into plain values for display and decisions. No
 * function keeps state or changes its input, so calls can come in any order.
 */
#include "TaskRules.h"

#include <limits>

#include <algorithm>
#include <cstdlib>

#include "StringUtil.h"

namespace taskrules {

int boxIndex(int exchangeId) {
  for (int i = 0; i < 3; ++i)
    if (kBoxExchangeIds[i] == exchangeId) return i;
  return -1;
}

int boxPrice(const tables::ExchangeTableRecord* row) {
  // atoi gives 0 for text that does not start with a number, so such a row counts as free.
  return row ? std::atoi(row->ExchangeConfig[0].Count.c_str()) : 0;
}

BoxLook boxLook(int dayHasBuyNum, int held, int price) {
  if (dayHasBuyNum != 0) return BoxLook::Opened;
  return held >= price ? BoxLook::Affordable : BoxLook::Closed;
}

// Has to stay in step with boxLook: a box can be taken exactly when it looks Affordable.
bool canTakeBox(int dayHasBuyNum, int held, int price) { return dayHasBuyNum == 0 && held >= price; }

float barFill(int held, float barLength, int firstBoxPrice) {
  // The held count that fills the bar: length 300 and price 30 give 90, so 45 held fills half.
  const float full = barLength / 100 * static_cast<float>(firstBoxPrice);
  if (full <= 0) return 0;
  return std::clamp(static_cast<float>(held) / full, 0.0f, 1.0f);
}

std::vector<std::pair<int, int>> boxContents(const tables::ExchangeTableRecord& row) {
  std::vector<std::pair<int, int>> contents;
  for (const std::string& text : row.DropExp) {
    if (text.size() <= 1) continue;
    // "G1001:x:3" becomes 1001, x and 3, giving {1001, 3}.
    const std::vector<std::string> parts = split(text.substr(1), ':');
    if (parts.size() != 3) continue;
    contents.emplace_back(std::atoi(parts[0].c_str()), std::atoi(parts[2].c_str()));
  }
  return contents;
}

std::vector<DataContract::TaskInfo> dayTasks(const DataContract::TaskListMsg& reply) {
  if (reply.completedtasks() == reply.maxtaskcount()) return {};
  return std::vector<DataContract::TaskInfo>(reply.tasks().begin(), reply.tasks().end());
}

bool taskDone(const DataContract::TaskInfo& task) { return task.count() >= task.maxcount(); }

Progress taskProgress(const DataContract::TaskInfo& task) {
  if (taskDone(task)) return {task.maxcount(), task.maxcount()};
  return {task.count(), task.maxcount()};
}

int clampedCount(uint32_t count) {
  // Compared while still unsigned, before the cast could turn negative.
  return count > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(count);
}

}  // namespace taskrules
