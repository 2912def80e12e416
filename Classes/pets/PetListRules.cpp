/*
 * Turns the player's pets and equipment into display orders and decides which buttons a row
 * offers. Both orderings work alike: one key per entry is gathered up front, then a vector of
 * indexes is stable-sorted by those keys, so the records themselves are never moved. The results
 * are positions in the list passed in and hold only while that list keeps its order. petOrder and
 * rowButtons take the material types as an argument, so the configuration text need not be parsed
 * for each row; firstGuidedPetRow walks an order of the kind petOrder returns.
 */
#include "PetListRules.h"

#include <algorithm>
#include <numeric>

#include "GameTables.h"
#include "StringUtil.h"

namespace petlist {

namespace {

constexpr uint32_t kHeroCreatureType = 0;
constexpr int kGuidedQualityAbove = 1;

// A position in a list of ids, or the list's size when it is not there.
template <class Ids, class IdOf>
int placeIn(const Ids& ids, uint64_t id, IdOf idOf) {
  int k = 0;
  for (const auto& entry : ids) {
    if (idOf(entry) == id) return k;
    ++k;
  }
  // Returning the size puts absent ids behind every present one: with four entries, members get 0
  // to 3 and all others tie at 4.
  return k;
}

struct PetKey {
  bool material = false;
  int lineupPlace = 0;  // the number of PetInfo entries when not in it
  bool companion = false;
  int quality = 0;
  int aptitude = 0;
  int evolutions = 0;
  uint32_t level = 0;
  uint32_t typeId = 0;
};

}  // namespace

std::vector<int> materialPetTypes() {
  std::vector<int> types;
  for (const std::string& item : split(GameTables::current().configText(kMaterialPetsConfig), ';'))
    types.push_back(FromString<int>(item));
  return types;
}

bool isMaterialType(int typeId, const std::vector<int>& materials) {
  return std::find(materials.begin(), materials.end(), typeId) != materials.end();
}

std::vector<int> petOrder(const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets,
                          const DataContract::UserInfo& user, const std::vector<int>& materials) {
  std::vector<PetKey> keys;
  keys.reserve(static_cast<size_t>(pets.size()));
  for (const auto& pet : pets) {
    PetKey k;
    const int type = static_cast<int>(pet.typeid_());
    k.material = isMaterialType(type, materials);
    k.lineupPlace = placeIn(user.petinfo(), pet.id(), [](const DataContract::CreatureBaseInfo& c) { return c.id(); });
    k.companion = std::find(user.companion().begin(), user.companion().end(), pet.id()) != user.companion().end();
    // A type without a table row keeps zeros here, so the pet is still listed and is compared by
    // level and type id where the other keys tie.
    if (const auto* row = findRow(GameTables::current().pets, type)) {
      k.quality = row->Quality;
      k.aptitude = row->Aptitude;
      k.evolutions = row->EvolutionTimes;
    }
    k.level = pet.level();
    k.typeId = pet.typeid_();
    keys.push_back(k);
  }
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](int ia, int ib) {
    const PetKey& a = keys[static_cast<size_t>(ia)];
    const PetKey& b = keys[static_cast<size_t>(ib)];
    // Tested before the lineup place, so a material pet sinks below the others even when it is in
    // the lineup.
    if (a.material != b.material) return !a.material;
    if (a.lineupPlace != b.lineupPlace) return a.lineupPlace < b.lineupPlace;
    if (a.companion != b.companion) return a.companion;
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.aptitude != b.aptitude) return a.aptitude > b.aptitude;
    if (a.evolutions != b.evolutions) return a.evolutions > b.evolutions;
    if (a.level != b.level) return a.level > b.level;
    return a.typeId > b.typeId;
  });
  // Added only after sorting, because the comparator uses each entry as an index into keys and -1
  // would be out of range. Three pets give four rows.
  order.insert(order.begin(), kHeroRow);
  return order;
}

bool isEquipOrderType(int type) { return type >= 2 && type <= 5; }

std::vector<int> equipOrder(const google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo>& pieces,
                            const DataContract::UserInfo& user) {
  // Where each worn piece stands: the hero's slots, then the lineup's.
  std::vector<uint64_t> worn;
  // Empty slots are dropped, so places are consecutive: a hero wearing 7, 0, 9 and a first pet
  // wearing 4 give 7, 9, 4 the places 0, 1, 2, and unworn pieces get 3.
  auto wear = [&worn](const DataContract::CreatureBaseInfo& c) {
    for (const auto& e : c.equip())
      if (e.id() != 0) worn.push_back(e.id());
  };
  wear(user.heroinfo());
  for (const auto& pet : user.petinfo()) wear(pet);

  struct Key {
    size_t worn;
    int quality = 0;
    int aptitude = 0;
    int evolutions = 0;
    uint32_t level = 0;
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<size_t>(pieces.size()));
  for (const auto& piece : pieces) {
    Key k{static_cast<size_t>(std::find(worn.begin(), worn.end(), piece.id()) - worn.begin())};
    if (piece.id() == 0) k.worn = worn.size();
    if (const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()))) {
      k.quality = row->Quality;
      k.aptitude = row->Aptitude;
      k.evolutions = row->EvolutionTimes;
    }
    k.level = piece.level();
    keys.push_back(k);
  }
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](int ia, int ib) {
    const Key& a = keys[static_cast<size_t>(ia)];
    const Key& b = keys[static_cast<size_t>(ib)];
    // Distinct worn pieces always differ here, so the table values and level decide only among
    // unworn pieces or entries sharing an id.
    if (a.worn != b.worn) return a.worn < b.worn;
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.aptitude != b.aptitude) return a.aptitude > b.aptitude;
    if (a.evolutions != b.evolutions) return a.evolutions > b.evolutions;
    return a.level > b.level;
  });
  return order;
}

RowButtons rowButtons(const DataContract::CreatureBaseInfo& creature, const std::vector<int>& materials) {
  RowButtons b;
  if (creature.creaturetype() == kHeroCreatureType) {
    b.upgrade = false;
    return b;
  }
  const int type = static_cast<int>(creature.typeid_());
  if (isMaterialType(type, materials)) return RowButtons{false, false, false, false};
  const auto* row = findRow(GameTables::current().pets, type);
  // Both links must be -1: a last form that has a previous one stays enabled, as does a type
  // without a row.
  if (row && row->PrevId == -1 && row->NextId == -1) b.evolutionEnabled = false;
  return b;
}

int firstGuidedPetRow(const std::vector<int>& order,
                      const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets) {
  for (size_t r = 0; r < order.size(); ++r) {
    const int index = order[r];
    // Passes over the hero's -1 as well as indexes beyond the list.
    if (index < 0 || index >= pets.size()) continue;
    const auto* row = findRow(GameTables::current().pets, static_cast<int>(pets.Get(index).typeid_()));
    // The result is a row in order, not an index into pets: for order -1, 2, 0 where only pet 0
    // has Quality 3 and pet 2 has 1, it is 2.
    if (row && row->Quality > kGuidedQualityAbove) return static_cast<int>(r);
  }
  return -1;
}

}  // namespace petlist
