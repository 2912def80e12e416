// The rules of the evolution screen (PetEvolutionLayer): what a pet's or the
// hero's next form requires and what the player lacks of it (the lack codes,
// first lack first), and which pets a pet's evolution eats.
//
// Free functions over the cached pets (GameState::current()), the player
// state (CGamePlay::getInstance()) and GameTables::current(). Game thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "PetTables.h"

namespace petevo {

// Lack codes of one requirement; hint text kLackHintBase + code for a
// material pet (2219 also names a lacking object).
enum Lack {
  kMet = 0,
  kTooFew = 1,     // fewer than needed, counting every pet but the target
  kLocked = 2,     // enough only with locked pets
  kInTeam = 3,     // enough only with the team's pets
  kCompanion = 4,  // enough only with companions
  kStuntman = 5,   // enough only with the stuntman
};
constexpr int kLackHintBase = 2218;
// The object id of the gold in the hero's requirements.
constexpr int kGoldObject = 1;

// The lack code of a material-pet requirement: `all` pets of the type but
// the target, `free` of them neither locked, the stuntman, in the team nor
// companions, `flags` the kinds (PetFlag) left out. Locked before team
// before stuntman before companion.
int petLack(int all, int free, int needed, int flags);

// The requirement cells of an evolution: object rows first, then material
// pet rows, one lack code each (the hero's gold is a lack code without a
// row, in its slot's place).
struct Requirements {
  int itemRows = 0;
  int petRows = 0;
  std::vector<int> lack;
  std::vector<int> heroSlots;  // the hero: the PlayerEvolveReq slots shown as rows
};
// The pet at `index` of the cached list; none without a ReqId row.
Requirements petRequirements(int index);
Requirements heroRequirements(const tables::PlayerExpTableRecord& row);
// The position of the first lack code that is not 0; -1 when all are met.
int firstLack(const std::vector<int>& lack);

// The pets the evolution of the pet at `index` eats, as indexes into the
// cached list: for each material type of its requirement row in slot order,
// the lowest-level pets of that type (ties in list order) that are not the
// target, not locked, not in the team, not companions and not the stuntman,
// at most EatenCount of them.
std::vector<int> pickMaterials(int index);

}  // namespace petevo
