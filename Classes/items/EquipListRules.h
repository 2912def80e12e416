// The rules of the equipment cells and pick lists: who wears a piece, the
// rows of the lineup's pick lists (pets that can take a place, pieces that
// fit a slot) in their fixed orders, the kind of an equipment pick cell,
// a piece's attribute lines and the decomposition yield lines.
//
// Free functions over the values the caller passes in; table rows,
// configuration and dictionary texts come from GameTables::current() where a
// function says so. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataContract1.pb.h"

namespace tables {
struct EquipTableRecord;
}

namespace equiplist {

using Pieces = google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo>;
using Creatures = google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>;

// Configuration 9001: the pet types that never appear in the pet pick
// lists, a ';'-separated list.
constexpr int kHiddenPetTypesConfig = 9001;
// Pick-list kinds of an equipment cell.
constexpr int kListCell = 0;
constexpr int kPutOnCell = 1;
constexpr int kChangeCell = 2;

// The Id a creature wears in `slot`; 0 for an empty or missing slot.
uint64_t wornId(const DataContract::CreatureBaseInfo& creature, int slot);

// Who wears `piece` in `slot`: the hero when its entry of the slot holds
// the piece's Id, else the first pet of the lineup (non-zero Id) whose entry
// does; null for nobody.
const DataContract::CreatureBaseInfo* equipWearer(const DataContract::EquipmentInfo& piece, int slot,
                                                  const DataContract::UserInfo& user);

// The cell kind of a piece in the pick list of `slot` for `creature`: a
// change cell when the creature wears something there, else a put-on cell.
int pickCellKind(const DataContract::CreatureBaseInfo& creature, int slot);

// The rows of the equipment pick list of `slot` (0 to 3): indexes of the
// pieces whose EquipTable EquipType is slot + 1, first the piece the
// creature wears there, then the hero's, then those the lineup pets wear
// there in lineup order, then higher Quality, Aptitude, EvolutionTimes and
// level; equal pieces keep their order. A piece without a table row is
// left out.
std::vector<int> equipPickRows(const Pieces& pieces, int slot, const DataContract::CreatureBaseInfo& creature,
                               const DataContract::UserInfo& user);

// The pet types of configuration 9001.
std::vector<int> hiddenPetTypes();
// The rows of a pet pick list: indexes of `pets` that are not pet
// `changedId`, a companion, a lineup member or of a hidden type, ordered by
// higher PetTable Quality, then EvolutionTimes, then level, then name in
// byte order; equal pets keep their order.
std::vector<int> petPickRows(const Creatures& pets, int64_t changedId, const DataContract::UserInfo& user,
                             const std::vector<int>& hiddenTypes);

// The attribute lines of a piece at `level`: for each attribute formula
// with a dictionary code, the code's text followed by dictionary text 2069
// formatted with the value; zero values give no line.
std::vector<std::string> attributeLines(const tables::EquipTableRecord& row, int level);

// The name of a yielded object: ItemTable's up to 19999, EquipTable's from
// 20000 to 50000, empty otherwise.
std::string gainName(int objectId);
// One yield line: dictionary text 11550 with the name and the larger count
// when a count is below 1 or both are equal, else text 11038 with the name
// and both counts.
std::string yieldLine(const std::string& name, int low, int high);
// The yield lines of decomposing `piece` (gold left out).
std::vector<std::string> yieldLines(const DataContract::EquipmentInfo& piece);

}  // namespace equiplist
