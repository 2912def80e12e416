// The rules of the fostering screen apart from its views: its five rows
// (attribute, title text), which rows a profession shows and which limit
// column each shown row reads, the cost of a foster level from its
// configuration text, and the icon file of a cost object.
//
// Free functions on the game thread; the icon file reads
// GameTables::current(). They keep nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "DataContract1.pb.h"

namespace foster {

constexpr int kRows = 5;
constexpr int kLevels = 3;
// Row r's attribute and title text, in screen order.
constexpr DataContract::AttributeCodes kRowAttribute[kRows] = {DataContract::MaxHp, DataContract::PhyAttack,
                                                               DataContract::MgkAttack, DataContract::PhyDefence,
                                                               DataContract::MgkDefence};
constexpr int kRowTitleText[kRows] = {2039, 2033, 2035, 2034, 2036};
constexpr int kPhysicalRow = 1;
constexpr int kMagicRow = 2;
// Professions from this one show the magic attack row, not the physical.
constexpr int kFirstMagicProfession = 2;
// The cost of level l is configuration entry kCostConfig + l.
constexpr int kCostConfig = 4120;
// The last ids of bag objects and of equipment types among cost objects.
constexpr int kLastItemIcon = 20000;
constexpr int kLastEquipIcon = 50000;

// The rows the profession shows (one of the two attack rows is hidden).
std::array<bool, kRows> shownRows(int profession);
// The FosterLimit column each row reads, -1 for a hidden row: the k-th
// shown row (from 0) reads column (k + 3) mod 4.
std::array<int, kRows> limitColumns(int profession);

// One cost entry: the object, the count held against, and the count's text
// as the configuration writes it (shown verbatim).
struct Cost {
  int objectId = 0;
  int count = 0;
  std::string countText;
};
// "id,count;id,count": entries that are not an id and a count are left out
// and logged, so a bad entry never charges a wrong object.
std::vector<Cost> parseCost(const std::string& text);

// The icon file of a cost object: the ItemTable's up to kLastItemIcon, the
// EquipTable's up to kLastEquipIcon, the PetTable's above; "" without a
// row.
std::string costIconFile(int objectId);

}  // namespace foster
