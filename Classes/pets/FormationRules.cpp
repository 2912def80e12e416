/*
 * Decides slots and drops by plain range checks, and holds the two writers of the active
 * formation's Items. Both writers pass hasActiveLists first and, the friend's entry apart, compare
 * an entry before setting it, so the reported change means a real difference. The result of
 * slotOfPosition can go straight into chooseSlot, whose range check turns -1 into a free slot.
 */
#include "FormationRules.h"

#include <cstdlib>

#include "StringUtil.h"

namespace formation {

// The sign is tested first because integer division truncates toward zero: -1 / 2 is 0 and would
// name the first slot.
int slotOfPosition(int position) { return position < 0 ? -1 : position / 2; }

int chooseSlot(int slot, const std::array<bool, kSlots>& occupied) {
  if (slot >= 0 && slot < kSlots) return slot;
  for (int s = 0; s < kSlots; ++s)
    if (!occupied[s]) return s;
  return -1;
}

Drop dropOutcome(int targetSlot, bool insidePanel, bool isPet, bool hasDelegate) {
  if (targetSlot >= 0 && targetSlot < kSlots) return Drop::OnSlot;
  if (insidePanel) return Drop::Home;
  return isPet && hasDelegate ? Drop::Remove : Drop::Home;
}

bool hasActiveLists(const DataContract::FormationInfo& record) {
  const int k = record.index();
  return k >= 0 && k < record.info_size() && k < record.pets_size();
}

bool writeBack(DataContract::FormationInfo& record, const std::vector<PlacedUnit>& units, int& friendPosition) {
  if (!hasActiveLists(record)) return false;
  const int k = record.index();
  auto* items = record.mutable_info(k)->mutable_items();
  const auto& ids = record.pets(k).ids();
  bool changed = false;
  // Entries outside the list are skipped: with two Items, a pet at index 1 (entry 2) changes
  // nothing.
  auto set = [&](int entry, int value) {
    if (entry < 0 || entry >= items->size() || items->Get(entry) == value) return;
    items->Set(entry, value);
    changed = true;
  };
  for (const PlacedUnit& unit : units) {
    if (unit.creatureType == 0) {
      set(kHeroEntry, unit.position);
      continue;
    }
    for (int j = 0; j < ids.size(); ++j)
      if (ids.Get(j) == unit.id) {
        set(j + 1, unit.position);
        break;
      }
  }
  // Runs after the units are written, so the friend is compared with the new positions: a pet just
  // set to 8 clears a friend on 8.
  if (friendPosition != kNoFriend)
    for (int e = 0; e < kFriendEntry && e < items->size(); ++e)
      if (items->Get(e) == friendPosition) friendPosition = kNoFriend;
  if (kFriendEntry < items->size()) items->Set(kFriendEntry, friendPosition);
  return changed;
}

int presetPieces(const std::string& text) { return static_cast<int>(split(text, ';').size()); }

DataContract::ErrorCodes applyPreset(DataContract::FormationInfo& record, const std::string& text, bool& changed) {
  changed = false;
  if (!hasActiveLists(record)) return DataContract::ERR_UNKNOWN;
  auto* items = record.mutable_info(record.index())->mutable_items();
  const std::vector<std::string> pieces = split(text, ';');
  for (int i = 0; i < static_cast<int>(pieces.size()) && i < items->size(); ++i) {
    const int value = std::atoi(pieces[i].c_str());
    if (items->Get(i) == value) continue;
    items->Set(i, value);
    changed = true;
  }
  return DataContract::ERR_OK;
}

}  // namespace formation
