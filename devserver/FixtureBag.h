// The bag's item calls of the loopback server's Game service, as rules over
// its world (FixtureWorld): selling objects for gold (SellObject) and
// composing gems into the next gem (CompositeDiamond).
//
// The world's own rules, not the game's: every object sells for
// kBagSalePrice gold a piece except the kept ones (the evolution stones
// 201 to 299), which answer ERR_ITEM_CAN_NOT_DELETE; the compositions are
// FixtureGemCompositions(). A refused call changes nothing.
//
// Free functions over a world the caller owns, on the server's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"

struct FixtureWorld;

constexpr std::uint32_t kBagSalePrice = 10;
constexpr std::uint32_t kFirstKeptObject = 201;
constexpr std::uint32_t kLastKeptObject = 299;

// A gem and what composing one more of the next gem takes.
struct FixtureGemComposition {
  std::uint32_t gem = 0;
  std::uint32_t next = 0;
  std::uint32_t count = 0;  // of the gem itself
  std::uint32_t gold = 0;
};
// 3 of 101 and 1000 gold make a 102; 3 of 102 and 5000 gold a 103.
const std::vector<FixtureGemComposition>& FixtureGemCompositions();

// Sells every listed object (its TypeId and Count; a UUID, when set, must
// match the bag entry): ERR_ARGUMNET_ERROR for an empty list or a zero
// count, ERR_ITEM_CAN_NOT_DELETE for a kept object, ERR_ITEM_NOT_ENOUGH for
// more than is held. Either everything sells or nothing does.
DataContract::ErrorCodes SellObject(FixtureWorld& world, const DataContract::ItemList& ids);
// One composition of `gem`: ERR_ITEM_CAN_NOT_UPGRADE without one,
// ERR_ITEM_NOT_ENOUGH, ERR_NOT_ENOUGH_MONEY.
DataContract::ErrorCodes CompositeDiamond(FixtureWorld& world, std::uint32_t gem);
