// The rules of the task screen without a node: the three star-prize boxes
// (their exchange ids, prices, looks and contents), the fill of the award
// bar, and the day's task list a task reply leaves.
//
// Free functions without state; they read only what they are given. Game
// thread (called from the screens and their reply handlers).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "ShopTables.h"

namespace taskrules {

// The task-award item every handed-in task adds to and the boxes cost.
constexpr int kAwardObject = 9;
// Exchange list of the boxes and the boxes' exchange ids, in box order.
constexpr int kBoxExchangeType = 1;
constexpr int kBoxExchangeIds[3] = {203, 204, 205};

// The box number (0 to 2) of an exchange id, -1 for any other id.
int boxIndex(int exchangeId);
// A box's price in the award item: the integer of ExchangeConfig0.Count
// (0 for a missing row).
int boxPrice(const tables::ExchangeTableRecord* row);

enum class BoxLook {
  Opened,      // taken today
  Closed,      // not taken, not affordable
  Affordable,  // not taken, held count reaches the price: animated
};
BoxLook boxLook(int dayHasBuyNum, int held, int price);
// The box pop-up's take button: enabled while the box is affordable and
// not taken today.
bool canTakeBox(int dayHasBuyNum, int held, int price);

// The bar's fill, 0 to 1: held / (bar length / 100 x the price of box 1).
// A price or a bar length of 0 gives an empty bar.
float barFill(int held, float barLength, int firstBoxPrice);

// The box's contents from DropExp0 to DropExp4: each text longer than one
// character, its first character dropped, split at ':' into three values,
// gives {object id (first), count (third)}; other texts give nothing.
std::vector<std::pair<int, int>> boxContents(const tables::ExchangeTableRecord& row);

// The day's tasks a task reply leaves in the player's list: none when the
// day is done (completed equals the maximum), else the reply's in order.
std::vector<DataContract::TaskInfo> dayTasks(const DataContract::TaskListMsg& reply);
// Whether a task's count reached its maximum (it can be handed in).
bool taskDone(const DataContract::TaskInfo& task);

// A task row's progress as shown, "count/maximum", in the counters' own
// width: a done task shows its maximum twice, an open one its count.
struct Progress {
  uint32_t count;
  uint32_t maximum;
  bool operator==(const Progress& o) const { return count == o.count && maximum == o.maximum; }
};
Progress taskProgress(const DataContract::TaskInfo& task);

// A count the server sends in 32 unsigned bits, as the int the item counts
// and the gain banners take: past INT_MAX it stays at INT_MAX rather than
// turning into a loss.
int clampedCount(uint32_t count);

}  // namespace taskrules
