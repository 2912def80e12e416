// The rules of the pet screen's list (ListPetOrEquipLayer): the material
// pet types, the fixed order of the pet rows with the hero first, the order
// of the equipment rows, which buttons a pet row shows and where the pet
// guide points.
//
// Free functions over the values the caller passes in; the configuration
// and the table rows come from GameTables::current() where a function says
// so. Game thread only.
#pragma once

#include <vector>

#include "DataContract1.pb.h"

namespace petlist {

// A row of the pet order that stands for the hero.
constexpr int kHeroRow = -1;
// Configuration 9001: the material pet types, a ';'-separated list.
constexpr int kMaterialPetsConfig = 9001;

// The pet types of configuration 9001, each item read as FromString<int>
// reads it.
std::vector<int> materialPetTypes();
bool isMaterialType(int typeId, const std::vector<int>& materials);

// The rows of the pet list: the hero, then indexes into `pets` ordered by
// (the first that tells two pets apart): no material type first, lineup
// pets first in lineup order, companions first, then higher PetTable
// Quality, Aptitude and EvolutionTimes, higher level and higher type id;
// pets equal in all of these keep their place in `pets`.
std::vector<int> petOrder(const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets,
                          const DataContract::UserInfo& user, const std::vector<int>& materials);

// Equipment orders the list accepts (2 to 5); another leaves the order as
// it is.
bool isEquipOrderType(int type);
// Indexes into `pieces`: the hero's worn pieces in the order of its slots,
// then those of the lineup pets in lineup and slot order, then higher
// EquipTable Quality, Aptitude and EvolutionTimes and higher level; equal
// pieces keep their place. Slots holding Id 0 wear nothing.
std::vector<int> equipOrder(const google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo>& pieces,
                            const DataContract::UserInfo& user);

// The buttons of a pet-screen row (foster, evolution, upgrade).
struct RowButtons {
  bool foster = true;
  bool evolution = true;
  bool evolutionEnabled = true;
  bool upgrade = true;
};
// The hero has no upgrade; a material pet has no button; a pet type
// without a previous or a next form cannot evolve.
RowButtons rowButtons(const DataContract::CreatureBaseInfo& creature, const std::vector<int>& materials);

// The row the pet guide points at: the first pet row whose PetTable
// Quality is above 1; -1 when there is none.
int firstGuidedPetRow(const std::vector<int>& order,
                      const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets);

}  // namespace petlist
