/*
 * Decides what the lineup screen opens, selects and shows. The open slot count comes from
 * comparing the hero's level with configured thresholds, and callers pass it on to selectSlot and
 * effigyOf, which must be given the same count to agree.
 */
#include "LineupRules.h"

#include <cstdlib>

#include "GameTables.h"
#include "ObjectRules.h"

namespace lineup {

// atoi gives 0 for text that does not start with a number, and a threshold of 0 is met by any
// level from 0 up.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

int openSlots(int heroLevel, const std::array<int, 4>& levels) {
  for (int n = 4; n >= 1; --n)
    if (heroLevel >= levels[n - 1]) return n;
  return 0;
}

int openSlots(int heroLevel) {
  std::array<int, 4> levels{};
  for (int i = 0; i < 4; ++i) levels[i] = configInt(kFirstSlotLevelConfig + i);
  return openSlots(heroLevel, levels);
}

int selectSlot(int selected, int asked, int openSlots) {
  if (asked == selected || asked < kHeroSlot || asked > kCompanionPage) return kNoSlot;
  if (asked != kCompanionPage && asked > openSlots) asked = kCompanionPage;
  // Compared again because `asked` may just have become the companion page: from 6, asking for 5
  // is ignored.
  return asked == selected ? kNoSlot : asked;
}

EffigyView effigyOf(int k, bool hasPet, int openSlots) {
  if (k == 0) return {Effigy::Hero, 0};
  if (k <= openSlots) return {hasPet ? Effigy::Pet : Effigy::EmptySlot, k};
  if (k == kEffigies - 1) return {Effigy::Companion, kCompanionPage};
  return {Effigy::Hidden, -1};
}

int lineupPower(const DataContract::UserInfo& user) {
  auto power = [](const DataContract::CreatureBaseInfo& creature) {
    // The cast is per creature, so 10.9 and 20.9 add up to 30, not 31.
    for (const auto& a : creature.attributes())
      if (a.key() == DataContract::Power) return static_cast<int>(a.value());
    return 0;
  };
  int total = user.has_heroinfo() ? power(user.heroinfo()) : 0;
  for (const auto& pet : user.petinfo()) total += power(pet);
  return total;
}

bool petInLineup(const DataContract::UserInfo& user, int entry) {
  return entry >= 0 && entry < user.petinfo_size() && user.petinfo(entry).id() != 0;
}

Detail detailOf(int slot, int mode, bool hasUser, bool hasPet) {
  // Tested first, so hero mode wins over any slot number.
  if (slot == kHeroSlot || mode == kHeroDetail) return Detail::Hero;
  if (slot == kCompanionPage) return Detail::Partner;
  if (slot < 1 || slot > kCompanionAsked) return Detail::None;
  if (hasUser && !hasPet && mode != kCreatureDetail) return Detail::None;
  return Detail::Pet;
}

int companionUnlockLevel(int i) { return configInt(kFirstCompanionLevelConfig + i); }

PointerTarget pointerTarget(int code) {
  PointerTarget target;
  if (code >= 0 && code <= 2)
    target.button = code;
  else if (code >= 3 && code <= 14)
    target.slot = (code - 3) % 4;
  return target;
}

// Both codes lead pointerTarget to the same slot: for type 2, (8 - 3) % 4 and (12 - 3) % 4 are
// both 1.
std::array<int, 2> equipPointerCodes(int equipType) {
  switch (equipType) {
    case 1: return {11, 7};
    case 2: return {8, 12};
    case 3: return {9, 13};
    case 4: return {14, 10};
    default: return {-1, -1};
  }
}

}  // namespace lineup
