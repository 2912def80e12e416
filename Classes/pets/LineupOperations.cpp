/*
 * Applies the lineup's rules to protobuf records and the pet table. A change is checked with
 * limitConflict and given a place by freePosition beforehand, while applyLineupReply and
 * setCompanion write the outcome into the caller's records. The table is looked up again on each
 * call, and a type without a row falls back to no group, no cost or no previous form.
 */
#include "LineupOperations.h"

#include <algorithm>

#include "GameTables.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"

namespace lineupops {

int limitGroup(int typeId) {
  const auto* row = findRow(GameTables::current().pets, typeId);
  return row ? row->LimitInTeam : kNoLimit;
}

// The result points into `team` or `pets`, so it is valid only while that list stays unchanged.
const DataContract::CreatureBaseInfo* limitConflict(
    const DataContract::CreatureBaseInfo& candidate,
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& team,
    const std::vector<uint64_t>& companions,
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets,
    const DataContract::CreatureBaseInfo* replaced) {
  const int group = limitGroup(static_cast<int>(candidate.typeid_()));
  if (group == kNoLimit) return nullptr;
  // Replacing a pet of the same group cannot add a second one.
  if (replaced && limitGroup(static_cast<int>(replaced->typeid_())) == group) return nullptr;
  // Past the check above, `replaced` is of another group, so it cannot be reported as its own
  // conflict.
  for (const auto& pet : team)
    if (limitGroup(static_cast<int>(pet.typeid_())) == group) return &pet;
  for (uint64_t id : companions) {
    if (id == 0) continue;
    const DataContract::CreatureBaseInfo* pet = getPetInfo(pets, id);
    if (pet && limitGroup(static_cast<int>(pet->typeid_())) == group) return pet;
  }
  return nullptr;
}

int freePosition(const DataContract::Int32Array& positions) {
  // Only even numbers are tried, so a held -1 or odd value blocks nothing: with 0, 4, 2, 8 and -1
  // held the result is 6.
  for (int p = kFirstPosition; p <= kLastPosition; p += 2)
    if (std::find(positions.items().begin(), positions.items().end(), p) == positions.items().end()) return p;
  return -1;
}

void applyLineupReply(DataContract::FormationInfo& formation, const DataContract::UserInfo& reply) {
  const int index = formation.index();
  if (index < 0 || index >= formation.pets_size() || index >= formation.info_size()) return;
  DataContract::IdList* ids = formation.mutable_pets(index);
  DataContract::Int32Array* positions = formation.mutable_info(index);
  for (int i = 0; i < kLineupPets; ++i) {
    const bool has = i < reply.petinfo_size();
    if (i < ids->ids_size()) ids->set_ids(i, has ? reply.petinfo(i).id() : 0);
    // Pet i's position is item i + 1; item 0 belongs to no pet slot and is never written.
    if (i + 1 < positions->items_size())
      positions->set_items(i + 1, has ? static_cast<int>(reply.petinfo(i).position()) : -1);
  }
}

DataContract::IdList companionIds(const google::protobuf::RepeatedField<uint64_t>& companions, int slot,
                                  uint64_t petId) {
  DataContract::IdList ids;
  // Builds a separate list, so the caller's companions stay as they are; entries past the sixth
  // are dropped.
  for (int i = 0; i < kCompanionIds; ++i) ids.add_ids(i < companions.size() ? companions.Get(i) : 0);
  if (slot >= 0 && slot < kCompanionIds) ids.set_ids(slot, petId);
  return ids;
}

void setCompanion(google::protobuf::RepeatedField<uint64_t>* companions, int slot, uint64_t petId) {
  while (companions->size() < kCompanionIds) companions->Add(0);
  if (slot >= 0 && slot < companions->size()) companions->Set(slot, petId);
}

uint32_t toggledLock(uint32_t locked) { return locked == 0 ? 1 : 0; }

int restoreCost(int typeId) {
  const auto* row = findRow(GameTables::current().pets, typeId);
  if (!row) return 0;
  int diamonds = 0;
  int bound = 0;
  for (const auto& pair : row->ResetConfig) {
    if (pair.ResetId == kDiamondObject) diamonds = pair.ResetCount;
    // Both bound kinds share one variable, so a pair of 11 after a pair of 5 replaces its count
    // instead of adding to it.
    if (pair.ResetId == kBoundDiamondObject || pair.ResetId == kBoundDiamondObject2) bound = pair.ResetCount;
  }
  return diamonds + bound;
}

bool isPetRestore(const DataContract::CreatureBaseInfo& pet) {
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
  const bool hasPrev = row && row->PrevId != -1;
  const float exp = getAttribute(pet.attributes(), DataContract::Exp);
  // Experience of 0 and of -1 both count as none; a type without a row can still qualify through
  // experience, level or fostering.
  return hasPrev || (exp != 0 && exp != -1.0f) || pet.level() >= 2 || pet.fostercount() != 0;
}

}  // namespace lineupops
