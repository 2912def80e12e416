/*
 * Works out what an evolution still lacks and which pets it would consume, reading the cached
 * state without changing it. petRequirements and heroRequirements turn table rows into lists of
 * lack codes, petLack judging the material pets, and firstLack finds the entry to report.
 * pickMaterials follows the same path from pet type through ReqId to the requirement row, then
 * chooses the pets.
 */
#include "EvolutionRules.h"

#include <algorithm>

#include "CGamePlay.h"
#include "GameState.h"
#include "GameTables.h"
#include "ObjectRules.h"

namespace petevo {

// The code names one obstacle, not all of them: all 3, free 1, needed 2 with locked and team flags
// gives kLocked. kCompanion is what remains when no other flag is set.
int petLack(int all, int free, int needed, int flags) {
  if (all < needed) return kTooFew;
  if (free >= needed) return kMet;
  if (flags & kPetLocked) return kLocked;
  if (flags & kPetInLineup) return kInTeam;
  if (flags & kPetStuntman) return kStuntman;
  return kCompanion;
}

Requirements petRequirements(int index) {
  Requirements r;
  const auto& pets = GameState::current().allPets.pets();
  if (index < 0 || index >= pets.size()) return r;
  const DataContract::CreatureBaseInfo& target = pets.Get(index);
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.pets, static_cast<int>(target.typeid_()));
  const auto* req = row && row->ReqId != -1 ? findRow(t.evolutionReq, row->ReqId) : nullptr;
  if (!req) return r;
  for (const auto& need : req->EvolutionConfig) {
    // An unused slot adds neither a row nor a code, so the codes stay in step with the rows.
    if (need.Id == -1) continue;
    ++r.itemRows;
    r.lack.push_back(getItemCount(need.Id) < need.Count ? kTooFew : kMet);
  }
  for (int type : req->EatenPetId) {
    if (type == -1) continue;
    ++r.petRows;
    int flags = 0;
    // Both counts leave out the target, which can't be its own material. The second also collects
    // in flags why pets were left out.
    const int all = getPetCount(type, nullptr, {target.id()});
    const int free = getPetCount(type, &flags, {target.id()});
    r.lack.push_back(petLack(all, free, req->EatenCount, flags));
  }
  return r;
}

Requirements heroRequirements(const tables::PlayerExpTableRecord& row) {
  Requirements r;
  for (int slot = 0; slot < 5; ++slot) {
    const auto& need = row.PlayerEvolveReq[slot];
    if (need.Id == -1) continue;
    // Gold shifts the codes against the rows: with objects in slots 0 and 3 and gold in slot 1,
    // lack has three entries but heroSlots is {0, 3}.
    if (need.Id != kGoldObject) {
      ++r.itemRows;
      r.heroSlots.push_back(slot);
    }
    r.lack.push_back(getItemCount(need.Id) < need.Count ? kTooFew : kMet);
  }
  return r;
}

int firstLack(const std::vector<int>& lack) {
  for (size_t i = 0; i < lack.size(); ++i)
    if (lack[i] != kMet) return static_cast<int>(i);
  return -1;
}

std::vector<int> pickMaterials(int index) {
  std::vector<int> picks;
  const auto& pets = GameState::current().allPets.pets();
  if (index < 0 || index >= pets.size()) return picks;
  const DataContract::CreatureBaseInfo& target = pets.Get(index);
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.pets, static_cast<int>(target.typeid_()));
  const auto* req = row && row->ReqId != -1 ? findRow(t.evolutionReq, row->ReqId) : nullptr;
  if (!req) return picks;
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  auto companion = [&user](uint64_t id) {
    return std::find(user.companion().begin(), user.companion().end(), id) != user.companion().end();
  };
  for (int type : req->EatenPetId) {
    if (type == -1) continue;
    std::vector<int> candidates;
    for (int i = 0; i < pets.size(); ++i) {
      const DataContract::CreatureBaseInfo& pet = pets.Get(i);
      if (static_cast<int64_t>(pet.typeid_()) != type || pet.id() == target.id() || isPetLocked(pet)) continue;
      // A companion or the stuntman is never eaten unasked.
      if (companion(pet.id()) || (user.stuntman() != 0 && user.stuntman() == pet.id())) continue;
      bool inTeam = false;
      for (const auto& member : user.petinfo()) inTeam = inTeam || member.id() == pet.id();
      if (inTeam) continue;
      candidates.push_back(i);
    }
    // Stable, so equal levels keep list order: levels 2, 1, 2 at indexes 4, 5, 6 sort to 5, 4, 6.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&pets](int a, int b) { return pets.Get(a).level() < pets.Get(b).level(); });
    // A negative count becomes 0 first; cast directly, it would turn huge and take every
    // candidate. With too few candidates the result is simply shorter.
    const size_t n = std::min(candidates.size(), static_cast<size_t>(std::max(req->EatenCount, 0)));
    picks.insert(picks.end(), candidates.begin(), candidates.begin() + static_cast<long>(n));
  }
  return picks;
}

}  // namespace petevo
