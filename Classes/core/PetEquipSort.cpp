/*
 * Sorts indexes rather than records: each comparison looks both indexes up again in the live lists
 * and tables, so neither may change during a sort. The pet order serves both directions through
 * one comparison, with the descending sort running over reverse iterators. Lookups that find
 * nothing yield shared empty records, which lets the comparisons go without checks of their own.
 */
#include "PetEquipSort.h"

#include <algorithm>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "ObjectRules.h"
#include "TextFormat.h"

namespace {

const DataContract::CreatureBaseInfo& petAt(int index) {
  const auto& pets = GameState::current().allPets.pets();
  if (index < 0 || index >= pets.size()) return DataContract::CreatureBaseInfo::default_instance();
  return pets.Get(index);
}

const tables::PetTableRecord& petRow(const DataContract::CreatureBaseInfo& pet) {
  // Static, so the reference returned for a type without a row stays valid after the call.
  static const tables::PetTableRecord none;
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
  return row ? *row : none;
}

bool inLineup(const DataContract::CreatureBaseInfo& pet) {
  for (uint64_t id : GameState::current().allPets.currentpets())
    if (id == pet.id()) return true;
  return false;
}

bool readyToEvolve(const DataContract::CreatureBaseInfo& pet, const tables::PetTableRecord& row) {
  // A NextId of -1 means no further form, so such a pet is not ready even at its maximum level.
  return static_cast<int64_t>(pet.level()) >= row.MaxLevel && row.NextId != -1;
}

// -1: a first, 1: b first, 0: undecided.
template <class T>
int smallerFirst(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// A negative result puts `ia` earlier in the walk, and the walk runs backwards when `asc` is
// false. Keys that ignore `asc` therefore turn round with the direction, while keys that flip
// their sign by it stay at the front.
int comparePets(int ia, int ib, bool asc, int type) {
  const auto& a = petAt(ia);
  const auto& b = petAt(ib);
  const auto& ra = petRow(a);
  const auto& rb = petRow(b);
  // For an unlocked `ia` against a locked `ib`, c is -1; descending makes it 1, which is last in
  // the backward walk and so first in the list.
  if (int c = smallerFirst(a.locked(), b.locked())) return asc ? c : -c;
  if (type >= 0 && type <= 3) {
    const bool qa = ra.Quality == type;
    const bool qb = rb.Quality == type;
    if (qa != qb) return (qa == asc) ? -1 : 1;
  } else if (type == kPetSortNewest) {
    if (int c = smallerFirst(a.birthday(), b.birthday())) return asc ? -c : c;
  } else if (type == kPetSortEvolvable) {
    const bool ea = readyToEvolve(a, ra);
    const bool eb = readyToEvolve(b, rb);
    if (ea != eb) return ea ? 1 : -1;
  }
  const bool la = inLineup(a);
  const bool lb = inLineup(b);
  // Lineup pets end an ascending list and open a descending one.
  if (la != lb) return la ? 1 : -1;
  if (int c = smallerFirst(ra.Quality, rb.Quality)) return c;
  if (int c = smallerFirst(ra.EvolutionTimes, rb.EvolutionTimes)) return c;
  if (int c = smallerFirst(a.name(), b.name())) return c;
  if (int c = smallerFirst(a.level(), b.level())) return c;
  if (int c = smallerFirst(getAttribute(a.attributes(), DataContract::Exp),
                           getAttribute(b.attributes(), DataContract::Exp)))
    return c;
  // Without this key the stable sort would leave equal pets in their incoming order in both
  // directions, instead of reversing them when descending.
  return smallerFirst(ia, ib);
}

const tables::EquipTableRecord& equipRow(int index) {
  static const tables::EquipTableRecord none;
  const auto& equips = CGamePlay::getInstance()->m_equipments.equips();
  if (index < 0 || index >= equips.size()) return none;
  const auto* row = findRow(GameTables::current().equips, static_cast<int>(equips.Get(index).typeid_()));
  return row ? *row : none;
}

uint32_t equipLevel(int index) {
  const auto& equips = CGamePlay::getInstance()->m_equipments.equips();
  return index < 0 || index >= equips.size() ? 0 : equips.Get(index).level();
}

}  // namespace

void sortPets(std::vector<int>& indexes, bool ascending, int sortType) {
  auto before = [&](int a, int b) { return comparePets(a, b, ascending, sortType) < 0; };
  if (ascending)
    std::stable_sort(indexes.begin(), indexes.end(), before);
  else
    std::stable_sort(indexes.rbegin(), indexes.rend(), before);
}

void sortEquips(std::vector<int>& indexes) {
  std::stable_sort(indexes.begin(), indexes.end(), [](int a, int b) {
    const auto& ra = equipRow(a);
    const auto& rb = equipRow(b);
    if (ra.EquipType != rb.EquipType) return ra.EquipType < rb.EquipType;
    if (ra.Quality != rb.Quality) return ra.Quality > rb.Quality;
    if (ra.Aptitude != rb.Aptitude) return ra.Aptitude > rb.Aptitude;
    if (ra.EvolutionTimes != rb.EvolutionTimes) return ra.EvolutionTimes > rb.EvolutionTimes;
    // Pieces equal up to here keep their incoming order, as no index is compared.
    return equipLevel(a) > equipLevel(b);
  });
}

std::string createPetSortText(int sortType) {
  // Types 4, 6 and unknown ones keep this label; type 2, for example, takes 7031 + 2 = 7033.
  int label = 7035;
  if (sortType >= 0 && sortType <= 3)
    label = 7031 + sortType;
  else if (sortType == kPetSortNewest)
    label = 7036;
  return formatDictionaryText(7030, {dictionaryText(label)});
}
