// The bag's rules, apart from its screens: the groups the grid shows and
// their order, the grid's geometry, and the item pop-up's sale states
// (whether a gem can be composed is the core's, GemRules.h).
//
// Free functions on the game thread; they read the tables
// (GameTables::current, Global's group table) and the player's holdings
// (CGamePlay::getInstance) and change nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace tables {
struct ItemTableRecord;
}

// The group of the gems, and of the items that carry the player who gave
// them (ItemTable Type).
constexpr int kGemGroup = 6;
constexpr int kItemTypeFromPlayer = 32;
// The group whose items say their name after being used.
constexpr int kNamedUseGroup = 3;

// Whether the item pop-up composes this item (a gem with a next gem)
// rather than offering its use.
bool composesInBag(int group, const tables::ItemTableRecord& row);
// Whether the item has a use effect.
bool canBeUsed(const tables::ItemTableRecord& row);

// The pop-up's sale states: ask first, the question is open, sell at once.
enum SaleState { kSaleAsk = 0, kSaleAsking = 1, kSaleAtOnce = 2 };
// Items marked to warn before selling start by asking.
SaleState initialSaleState(const tables::ItemTableRecord* row);

// What one press of the sale button does in a sale state with `held`
// pieces: nothing held shows the empty hint, the first warned press opens
// the question, an open question ignores the press, else one piece sells.
enum class SalePress { kNothingHeld, kAsk, kIgnore, kSell };
SalePress salePress(SaleState state, int64_t held);

// Bag counts are the server's unsigned 32-bit counters: they are read in a
// width that holds every one of them (a count of 2^31 or more is not a
// negative count), and a change stays within 0 .. 2^32 - 1.
constexpr int64_t kMaxBagCount = UINT32_MAX;
// The count of the bag's first entry of `typeId`; 0 without one.
int64_t bagHeld(int typeId);
// Adds `delta` to that entry, clamped to 0 .. kMaxBagCount; a gain without
// an entry adds one. Returns the new count.
int64_t addToBag(int typeId, int64_t delta);

// The groups that hold items (a non-zero count), highest group id first:
// the order in which the grid stacks its sections from the bottom up.
std::vector<int> bagGroupsBottomUp();

// The grid's columns of item cells for a grid `width` points wide.
constexpr float kPacketItemWidth = 130;
int bagColumns(float width);
// Rows of `items` cells in `columns` columns.
int bagRows(int items, int columns);
