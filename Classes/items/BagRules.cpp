/*
 * Answers the bag screens' questions from item rows, the group table and the player's holdings.
 * Apart from addToBag(), which edits the player's bag in place, the functions only read. Counts
 * are widened to 64 bits before any arithmetic.
 */
#include "BagRules.h"

#include <algorithm>
#include <cmath>

#include "CGamePlay.h"
#include "GameTables.h"
#include "GemRules.h"
#include "Global.h"
#include "ObjectRules.h"

bool composesInBag(int group, const tables::ItemTableRecord& row) {
  return group == kGemGroup && row.NextId != kNoNextGem;
}

bool canBeUsed(const tables::ItemTableRecord& row) { return !row.ActionExp[0].empty() || !row.ActionExp[1].empty(); }

SaleState initialSaleState(const tables::ItemTableRecord* row) {
  // An item without a row sells without a question.
  return row && row->SellWarn == 1 ? kSaleAsk : kSaleAtOnce;
}

SalePress salePress(SaleState state, int64_t held) {
  // Checked before the state, so an empty holding wins even while the question is open.
  if (held <= 0) return SalePress::kNothingHeld;
  switch (state) {
    case kSaleAsk: return SalePress::kAsk;
    case kSaleAsking: return SalePress::kIgnore;
    case kSaleAtOnce: break;
  }
  return SalePress::kSell;
}

int64_t bagHeld(int typeId) {
  const DataContract::ItemInfo* entry = findItemInList(typeId);
  return entry ? static_cast<int64_t>(entry->count()) : 0;
}

int64_t addToBag(int typeId, int64_t delta) {
  DataContract::ItemInfo* entry = findItemInList(typeId);
  if (!entry) {
    // A loss never creates an entry, and a negative id is refused because it would wrap in the
    // unsigned field.
    if (delta <= 0 || typeId < 0) return 0;
    entry = CGamePlay::getInstance()->m_bag.add_items();
    entry->set_typeid_(static_cast<uint32_t>(typeId));
  }
  // 4294967294 + 5 is formed in 64 bits and then cut to 4294967295.
  const int64_t next = std::clamp(static_cast<int64_t>(entry->count()) + delta, int64_t{0}, kMaxBagCount);
  entry->set_count(static_cast<uint32_t>(next));
  return next;
}

std::vector<int> bagGroupsBottomUp() {
  std::vector<int> groups;
  Global* global = Global::sharedGlobal();
  const tables::PacketTable* table = global ? global->m_pPacketTable.get() : nullptr;
  if (!table) return groups;
  CGamePlay* play = CGamePlay::getInstance();
  // Group ids run from 0 to the table's row count - 1.
  for (int group = static_cast<int>(table->records.size()) - 1; group >= 0; --group)
    if (play->getItemCount(group) > 0) groups.push_back(group);
  return groups;
}

// 1084 / 130 is 8.3, so 8 columns; a narrower grid than one cell still gets one.
int bagColumns(float width) { return std::max(1, static_cast<int>(std::floor(width / kPacketItemWidth))); }

// Rounds up: 9 items in 8 columns give 16 / 8 = 2 rows. No columns gives 0 instead of a division
// by zero.
int bagRows(int items, int columns) { return columns > 0 ? (items + columns - 1) / columns : 0; }
