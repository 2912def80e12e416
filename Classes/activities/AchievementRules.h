// The rules of the achievement screens without a node: when a progress
// record counts as reached and claimable, the order of the progress cache
// by achievement type, the one-line description of the reached banner and
// what a claimed award grants.
//
// Free functions without state; they read only what they are given. Game
// thread (they are called from the screens and reply handlers).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ActivityTables.h"
#include "DataContract1.pb.h"

namespace ach {

// The achievement types the client treats specially.
constexpr int kTypeRewardPoint = 1;  // granted when reached, shown with a reached mark
constexpr int kTypeRewardItem = 2;   // claimed by the player on the screen
constexpr int kTypeFund = 5;         // growth-fund milestones
constexpr int kTypeLevelGift = 6;    // level prizes
// A reward slot without an object.
constexpr int kEmptyReward = -1;
// Object ids from here on are pets.
constexpr int kFirstPetId = 50000;
// The achievement-point object that a claim shows as a drop banner.
constexpr int kAchievementPointObject = 12;
// The reached banner's description, in bytes.
constexpr size_t kEffectDescriptionBytes = 127;

// Reached: the progress has come to the goal. A server that reports
// progress past the goal still means reached (otherwise the award could
// never be claimed).
bool isReached(const DataContract::AchTraceItem& item);
// Reached and its reward not yet taken.
bool isClaimable(const DataContract::AchTraceItem& item);

// The progress by achievement type: per type the reached-and-unclaimed
// items, then the ones in progress, then the claimed ones, each group in
// reply order; claimed items of type 2 are left out. An item whose id has
// no table row is left out (the screen could not show it).
using AchCache = std::map<int, std::vector<DataContract::AchTraceItem>>;
AchCache sortAchievements(const DataContract::AchievementTraceList& list, const tables::AchievementTable* table);

// `text` without carriage returns and line feeds, cut to at most `maxBytes`
// bytes at the end of a whole UTF-8 character.
std::string oneLine(const std::string& text, size_t maxBytes = kEffectDescriptionBytes);

// One object a claimed award hands over.
struct Grant {
  int objectId = 0;
  int count = 0;
  bool pet = false;  // a pet: the pet list is fetched again instead of counted
};
// The non-empty reward slots of a row, in slot order.
std::vector<Grant> awardGrants(const tables::AchievementTableRecord& row);
// The achievement points among a row's reward slots (one drop banner each).
std::vector<int> achievementPoints(const tables::AchievementTableRecord& row);

}  // namespace ach
