// The rules of the shared formation record (DataContract::FormationInfo):
// which screen slot a battle position belongs to, where a unit placed on a
// slot lands, what a drop does, writing the screen's positions back into the
// active formation and applying a preset from the configuration table.
//
// Free functions over values the caller passes in; no state of their own.
// Only the active formation (Info[Index] and Pets[Index]) is read or written,
// and only entries that exist: a record without its active lists, or with
// shorter lists, is left as it is there. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DataContract1.pb.h"

namespace formation {

// The six screen slots; slot s shows battle position 2s (the player's side
// has the even positions 0 to 10).
constexpr int kSlots = 6;
// Items[] of the active formation: 0 the hero, 1-4 the lineup pets, 5 the
// friend's assisting unit.
constexpr int kHeroEntry = 0;
constexpr int kFriendEntry = 5;
constexpr int kLineupPets = 4;
// Global's friend position while none is placed (-2: not fetched yet).
constexpr int kNoFriend = -1;

// The slot of battle position `position`: position / 2; -1 for a negative
// position (an unplaced unit), which placing turns into the lowest free slot.
int slotOfPosition(int position);
inline int positionOfSlot(int slot) { return 2 * slot; }

// Where a unit asked for `slot` goes: the slot itself when it lies in 0-5,
// else the lowest free slot, else -1 (no room: the unit is not placed, so
// it never displaces the unit standing on a slot).
int chooseSlot(int slot, const std::array<bool, kSlots>& occupied);

// What letting go of a dragged unit does.
enum class Drop {
  OnSlot,  // moves to the slot under the touch, swapping with its unit
  Home,    // returns to its own slot
  Remove,  // leaves the formation (the delegate is told)
};
// `targetSlot` is the slot control under the touch (-1 none); a pet is a
// unit whose CreatureType is not 0.
Drop dropOutcome(int targetSlot, bool insidePanel, bool isPet, bool hasDelegate);

// True when the record has both lists of its active formation.
bool hasActiveLists(const DataContract::FormationInfo& record);

// A unit on the screen: its creature and the battle position of its slot.
struct PlacedUnit {
  uint32_t creatureType = 0;  // 0 the hero
  uint64_t id = 0;
  int position = -1;
};

// Writes the units' positions into the active formation: the hero into
// Items[0], a pet into Items[j + 1] for its index j in Pets[Index].Ids (a pet
// not listed there is skipped). A friend position that equals one of
// Items[0..4] becomes kNoFriend; Items[5] then takes the friend position,
// which never counts as a change. Returns true when an entry took another
// value.
bool writeBack(DataContract::FormationInfo& record, const std::vector<PlacedUnit>& units, int& friendPosition);

// Applies the preset `text` (positions separated by ';', six expected) to
// Items[] of the active formation, each piece read as a decimal integer.
// Pieces past the end of Items are not written. Answers ERR_UNKNOWN when the
// record lacks Info[Index] or Pets[Index] (nothing written), else ERR_OK;
// `changed` tells whether a written entry took another value.
DataContract::ErrorCodes applyPreset(DataContract::FormationInfo& record, const std::string& text, bool& changed);
// The number of ';'-separated pieces of a preset text.
int presetPieces(const std::string& text);

}  // namespace formation
