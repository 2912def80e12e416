// The orders of the pet and equipment lists that the player can choose, and
// the label of the chosen pet order. Both sorts are stable sorts of indexes
// into a cached list (the pets of GameState's all-pets list, the pieces of
// CGamePlay's equipment list); the caller keeps the indexes and shows the
// records in that order. An index outside its list, or a record whose type
// has no table row, sorts with empty values rather than failing.
//
// Game thread only; rows come from GameTables::current().
#pragma once

#include <string>
#include <vector>

enum PetSortType {
  kPetSortQuality0 = 0,
  kPetSortQuality1 = 1,
  kPetSortQuality2 = 2,
  kPetSortQuality3 = 3,
  kPetSortNone = 4,
  kPetSortNewest = 5,
  kPetSortEvolvable = 6,
};

// With `ascending` set, a stable sort by the pet order; clear, the same
// order applied to the list read backwards, which reverses it. Unlocked pets,
// pets of the chosen quality and newer pets come first either way.
void sortPets(std::vector<int>& indexes, bool ascending, int sortType);
// Smaller equipment type, then higher quality, aptitude, evolutions, level.
void sortEquips(std::vector<int>& indexes);
// Dictionary text 7030 formatted with the sort type's label text.
std::string createPetSortText(int sortType);
