// The slot machine of the loopback server's Game service, as rules over its
// world (FixtureWorld): the machine's state for the day (GetShakeData), a
// pull with the locked reels kept (ShakeCoinResult) and the prize of the
// result (GetShakeAward). The held counts that the machine screen reads
// back after a pull or a prize are FixtureItem.h's ObjectCount.
//
// The world's own rules, not the game's: prizesPerDay prizes a day; a pull
// in an open turn costs repullCost diamonds once the freePulls are used,
// and each locked reel lockCost more, bound diamonds first
// (ERR_NOT_ENOUGH_DIAMOND when short); the unlocked reels take the next
// symbols of `symbols` in turn; a prize pays kSlotGoldPerSymbol x (symbol +
// 1) gold for each reel, twice that when all four agree. A refused call
// changes nothing.
//
// Free functions over a world the caller owns, on the server's thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

struct FixtureWorld;

constexpr int kFixtureSlotReels = 4;
constexpr std::uint32_t kSlotGoldPerSymbol = 100;

struct FixtureSlotMachine {
  int prizesPerDay = 3;
  int freePulls = 1;
  std::uint32_t repullCost = 10;
  std::uint32_t lockCost = 5;
  bool turnOpen = false;
  int drawNum = 0;
  int pullNum = 0;
  std::array<std::int32_t, kFixtureSlotReels> results{{-1, -1, -1, -1}};
  std::array<bool, kFixtureSlotReels> locked{};
  std::vector<std::int32_t> symbols{2, 2, 0, 1, 2, 5, 2, 4};
  std::size_t nextSymbol = 0;
};

DataContract::CShakeDataMsg ShakeData(const FixtureWorld& world);
// The reels whose Value is 0 or more are kept (at most three); the others
// spin. ERR_CAN_DO_IT_TODAY once the day's prizes are taken and no turn is
// open, ERR_ARGUMNET_ERROR for a fourth lock or a reel outside 0 to 3.
DataContract::SShakeCoinMsg ShakeCoin(FixtureWorld& world, const DataContract::CShakeCoinMsg& pull);
// ERR_ARGUMNET_ERROR without an open turn.
DataContract::ItemRecievedMsg ShakeAward(FixtureWorld& world);
