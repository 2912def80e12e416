// The rules of the lineup's operations that change the lineup or a pet:
// the lineup limit that keeps two pets of one limit group apart, the
// battle position an empty slot takes, the formation record after a
// ChangePet reply, the companion list a SetCompanion sends, the lock a
// LockPet reply leaves, and whether and for how many diamonds a pet can be
// restored. PetLineupLayer sends the calls and shows the answers.
//
// Free functions over values the caller passes in; the pet table comes
// from GameTables::current(). Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"

namespace lineupops {

// The limit group of pet type `typeId` (PetTable LimitInTeam); kNoLimit for
// a type without a row.
constexpr int kNoLimit = -1;
int limitGroup(int typeId);

// The pet that the lineup limit sets against `candidate` (a pet of the
// player's pet list): a pet of `team` (the lineup's creatures) or the pet of
// a non-zero id of `companions` found in `pets`, whose limit group equals
// the candidate's; null when the change may go ahead. A candidate without a
// group is never refused, and the check is skipped when `replaced` (the pet
// or companion being replaced, null for an empty place) is of the
// candidate's group.
const DataContract::CreatureBaseInfo* limitConflict(
    const DataContract::CreatureBaseInfo& candidate,
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& team,
    const std::vector<uint64_t>& companions,
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets,
    const DataContract::CreatureBaseInfo* replaced);

// The battle positions of the player's side.
constexpr int kFirstPosition = 0;
constexpr int kLastPosition = 10;
// The first even position 0-10 that `positions` does not hold; -1 when all
// six are taken.
int freePosition(const DataContract::Int32Array& positions);

// The formation record after a successful ChangePet: for lineup slot i (0-3)
// the pet id and battle position of the reply's PetInfo entry i, or 0 and -1
// without one. Lists shorter than the lineup are not grown (the record is
// expected to hold five positions and four ids).
constexpr int kLineupPets = 4;
void applyLineupReply(DataContract::FormationInfo& formation, const DataContract::UserInfo& reply);

// The six companion ids SetCompanion sends: `companions` in order, zeros
// after them, entry `slot` (0-5) replaced by `petId`.
constexpr int kCompanionIds = 6;
DataContract::IdList companionIds(const google::protobuf::RepeatedField<uint64_t>& companions, int slot,
                                  uint64_t petId);
// `companions` padded with zeros to six entries and entry `slot` set.
void setCompanion(google::protobuf::RepeatedField<uint64_t>* companions, int slot, uint64_t petId);

// The Locked value after a successful LockPet: 0 and 1 swap, any other
// value unlocks.
uint32_t toggledLock(uint32_t locked);

// The diamonds a restore of a pet of `row`'s type costs: the ResetCount of
// the reset pair of diamonds (object 2) plus that of the pair of bound
// diamonds (5 or 11); of two pairs of one kind the second counts.
constexpr int kDiamondObject = 2;
constexpr int kBoundDiamondObject = 5;
constexpr int kBoundDiamondObject2 = 11;
int restoreCost(int typeId);
// True when the pet has grown in any way a restore gives back: it has a
// previous form, experience, a level above 1 or fostering.
bool isPetRestore(const DataContract::CreatureBaseInfo& pet);

}  // namespace lineupops
