// The part of the game-wide state that the core's rules read and write: the
// player's pet list, the stale-data mask of the server-data caches, the
// server clock and the campaign position. The game-wide state will own one
// of these; until it exists start-up installs one here, and a test builds a
// fresh one and installs it for its own lifetime.
//
// Game thread only; the installed object must outlive its installation.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "DataContract1.pb.h"

// One offer of the pet or equipment exchange as listed (id -1: a filler).
// Ordered key by key: affordable, aptitude, held count ascending, equipment
// type descending, id ascending; the lists show it in descending order.
struct ExchangeableItem {
  int id = -1;
  bool affordable = false;
  int quality = 0;
  int aptitude = 0;
  int equipType = 0;  // 0 for pets
  int64_t held = 0;   // of the offer's first required object
  bool operator<(const ExchangeableItem& o) const {
    if (affordable != o.affordable) return affordable < o.affordable;
    if (aptitude != o.aptitude) return aptitude < o.aptitude;
    if (held != o.held) return held < o.held;
    if (equipType != o.equipType) return equipType > o.equipType;
    return id < o.id;
  }
};

struct GameState {
  // Every pet of the player and the lineup ids.
  DataContract::PetList allPets;
  // Bit n set: the data of net mask n is stale and is fetched again on its
  // next cached read. Everything is stale at start.
  uint32_t netMask = 0xffff;
  // Server time, seconds since 1970.
  int64_t serverTime = 0;
  int curDungeonId = 0;
  int curStageId = 0;
  // Dungeon id -> the dungeons that completing it opens.
  std::map<int, std::vector<int>> nextDungeons;

  // Team-skill indexes and results.
  std::map<int, std::vector<int>> groupTeamSkills;
  std::map<int, int> groupFirstPet;
  std::vector<int> activeTeamSkills;
  std::set<uint64_t> teamSkillPets;

  // Exchange shops: shop -> its exchange ids, shop -> (exchange id ->
  // times affordable), and the listed offers of the pet (5) and
  // equipment (6) exchanges with their affordable counts.
  std::map<int, std::vector<int>> shopExchanges;
  std::map<int, std::map<int, int>> shopAffordable;
  std::vector<ExchangeableItem> petExchanges;
  std::vector<ExchangeableItem> equipExchanges;
  int petExchangeAffordable = 0;
  int equipExchangeAffordable = 0;

  // The current main task; -1 until computed (and after logout).
  int mainTaskId = -1;
  // The players the player has blacklisted, as the social screens keep
  // them.
  std::vector<DataContract::UserInfo> blackList;

  void resetNetMask(int bit) {
    if (bit >= 0 && bit < 32) netMask |= 1u << bit;
  }
  bool isStale(int bit) const { return bit >= 0 && bit < 32 && (netMask >> bit) & 1u; }

  static GameState& current();
  static void install(GameState* state);
};
