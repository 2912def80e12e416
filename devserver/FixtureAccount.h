// The loopback server's account in and out of the fixture files of the
// scenarios: a text form of devserver::Account (FixtureAccount.proto) read
// over a FixtureWorld, the world written back as one Account for checks,
// and the one-line changes the scenarios make most (gold, level, VIP).
//
// Free functions over a world the caller owns; the server's thread only
// (the world's rule). Bad fixture text changes nothing and says where it is
// wrong.
#pragma once

#include <cstdint>
#include <string>

#include "FixtureAccount.pb.h"
#include "FixtureWorld.h"

// Reads the text and lays it over the world: each field the text sets
// replaces that part of the world wholly, the others stay. Required fields
// the text leaves out take their defaults (zeros, empty texts), so a file
// writes only what a scenario needs. On a fault the world is unchanged and
// the answer is "<line>:<column>: <what>"; empty on success.
std::string LoadAccount(FixtureWorld& world, const std::string& text);

// The parts of the world an Account holds, as they are now.
devserver::Account AccountOf(const FixtureWorld& world);

// The hero's purse (attribute Gold), level (the card's and attribute
// Level) and VIP level.
void SetHeroGold(FixtureWorld& world, std::uint32_t gold);
void SetHeroLevel(FixtureWorld& world, std::uint32_t level);
void SetHeroVip(FixtureWorld& world, std::uint32_t vip);
