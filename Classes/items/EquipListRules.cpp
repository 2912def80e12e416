/*
 * Decides which pieces and pets a pick list offers and in what order, and builds the text lines
 * for attributes and decomposition yields. The functions keep no state: they read their arguments
 * and, where needed, the current game tables. Both row functions filter the given list into sort
 * keys, sort these and return indices into that list, so the result holds only while the list
 * stays unchanged. Who wears a piece is always settled through wornId, by comparing ids within one
 * slot.
 */
#include "EquipListRules.h"

#include <algorithm>
#include <numeric>

#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "StringUtil.h"
#include "TextFormat.h"

namespace equiplist {

namespace {

constexpr int kAttributeValueText = 2069;
constexpr int kSingleYieldText = 11550;
constexpr int kRangeYieldText = 11038;
constexpr int kGoldObject = 1;
constexpr int kLastItemId = 19999;
constexpr int kFirstEquipId = 20000;
constexpr int kLastEquipId = 50000;
// A piece worn by no lineup pet ranks after every pet.
constexpr int kNotWorn = 1 << 30;

bool contains(const std::vector<uint64_t>& ids, uint64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Zero means nothing is worn, both for an empty slot and for one outside the list. Callers rule
// out zero before comparing, or a piece with id 0 would seem to be worn in every empty slot.
uint64_t wornId(const DataContract::CreatureBaseInfo& creature, int slot) {
  if (slot < 0 || slot >= creature.equip_size()) return 0;
  return creature.equip(slot).id();
}

// The hero is asked before the pets, and pets without an id are passed over. The pointer leads
// into `user`, so it must not be kept across a change of the user info.
const DataContract::CreatureBaseInfo* equipWearer(const DataContract::EquipmentInfo& piece, int slot,
                                                  const DataContract::UserInfo& user) {
  if (piece.id() == 0) return nullptr;
  if (wornId(user.heroinfo(), slot) == piece.id()) return &user.heroinfo();
  for (const auto& pet : user.petinfo())
    if (pet.id() != 0 && wornId(pet, slot) == piece.id()) return &pet;
  return nullptr;
}

// The type id decides here, not the piece's id; a slot outside the list counts as empty.
int pickCellKind(const DataContract::CreatureBaseInfo& creature, int slot) {
  if (slot < 0 || slot >= creature.equip_size()) return kPutOnCell;
  return creature.equip(slot).typeid_() != 0 ? kChangeCell : kPutOnCell;
}

// The creature's own piece comes first, then the hero's, then those of the pets in lineup order,
// then the unworn ones by quality, aptitude, evolutions and level, highest first.
std::vector<int> equipPickRows(const Pieces& pieces, int slot, const DataContract::CreatureBaseInfo& creature,
                               const DataContract::UserInfo& user) {
  struct Key {
    int index;
    bool worn;
    bool hero;
    int petRank;
    int quality;
    int aptitude;
    int evolutions;
    uint32_t level;
  };
  const uint64_t own = wornId(creature, slot);
  const uint64_t hero = wornId(user.heroinfo(), slot);
  std::vector<Key> keys;
  for (int i = 0; i < pieces.size(); ++i) {
    const DataContract::EquipmentInfo& piece = pieces.Get(i);
    const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
    // Slots count from 0 and EquipType from 1, so slot 1 takes the pieces of type 2. A piece
    // without a table row is dropped, which the use of `row` below relies on.
    if (!row || row->EquipType != slot + 1) continue;
    int rank = kNotWorn;
    for (int p = 0; p < user.petinfo_size(); ++p) {
      if (piece.id() != 0 && wornId(user.petinfo(p), slot) == piece.id()) {
        rank = p;
        break;
      }
    }
    keys.push_back({i, own != 0 && piece.id() == own, hero != 0 && piece.id() == hero, rank, row->Quality,
                    row->Aptitude, row->EvolutionTimes, piece.level()});
  }
  // Each field decides only when all before it are equal: an unworn piece of quality 4 at level 1
  // stands before one of quality 3 at level 50. Full ties keep the order of the given list.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.worn != b.worn) return a.worn;
    if (a.hero != b.hero) return a.hero;
    if (a.petRank != b.petRank) return a.petRank < b.petRank;
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.aptitude != b.aptitude) return a.aptitude > b.aptitude;
    if (a.evolutions != b.evolutions) return a.evolutions > b.evolutions;
    return a.level > b.level;
  });
  std::vector<int> rows;
  rows.reserve(keys.size());
  for (const Key& k : keys) rows.push_back(k.index);
  return rows;
}

std::vector<int> hiddenPetTypes() {
  std::vector<int> types;
  for (const std::string& item : split(GameTables::current().configText(kHiddenPetTypesConfig), ';'))
    types.push_back(FromString<int>(item));
  return types;
}

std::vector<int> petPickRows(const Creatures& pets, int64_t changedId, const DataContract::UserInfo& user,
                             const std::vector<int>& hiddenTypes) {
  // Pets already in use, as companions or in the lineup, are not offered.
  std::vector<uint64_t> taken(user.companion().begin(), user.companion().end());
  for (const auto& member : user.petinfo()) taken.push_back(member.id());
  struct Key {
    int index;
    int quality;
    int evolutions;
    uint32_t level;
    const std::string* name;
  };
  std::vector<Key> keys;
  for (int i = 0; i < pets.size(); ++i) {
    const DataContract::CreatureBaseInfo& pet = pets.Get(i);
    if (pet.id() == static_cast<uint64_t>(changedId) || contains(taken, pet.id())) continue;
    if (std::find(hiddenTypes.begin(), hiddenTypes.end(), static_cast<int>(pet.typeid_())) != hiddenTypes.end())
      continue;
    // Unlike a piece, a pet without a table row stays in the list; it ranks with quality and
    // evolutions 0.
    const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
    // The key points at the name inside `pets` and does not copy it, so `pets` must not change
    // before the sort is done.
    keys.push_back({i, row ? row->Quality : 0, row ? row->EvolutionTimes : 0, pet.level(), &pet.name()});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.evolutions != b.evolutions) return a.evolutions > b.evolutions;
    if (a.level != b.level) return a.level > b.level;
    return *a.name < *b.name;
  });
  std::vector<int> rows;
  rows.reserve(keys.size());
  for (const Key& k : keys) rows.push_back(k.index);
  return rows;
}

std::vector<std::string> attributeLines(const tables::EquipTableRecord& row, int level) {
  const std::vector<std::string> formulas = CalculateEquipAttribute(row);
  const std::vector<int> codes = CalculateEquipDictionary(formulas);
  std::vector<std::string> lines;
  for (size_t i = 0; i < formulas.size() && i < codes.size(); ++i) {
    const int value = CalculateEquipValue(row, level, formulas[i]);
    // An attribute worth 0 gets no line, so a line's position need not match its formula's.
    if (value == 0) continue;
    lines.push_back(dictionaryText(codes[i]) + formatDictionaryText(kAttributeValueText, {value}));
  }
  return lines;
}

// Ids 0 to 19999 are looked up as items and 20000 to 50000 as equipment, so 21001 is a piece.
// Other ids and missing rows give an empty name.
std::string gainName(int objectId) {
  if (objectId >= 0 && objectId <= kLastItemId) {
    const auto* row = findRow(GameTables::current().items, objectId);
    return row ? row->Name : std::string();
  }
  if (objectId >= kFirstEquipId && objectId <= kLastEquipId) {
    const auto* row = findRow(GameTables::current().equips, objectId);
    return row ? row->Name : std::string();
  }
  return std::string();
}

std::string yieldLine(const std::string& name, int low, int high) {
  // One number is shown when a bound is below 1 or both are equal, and it is the larger: 0 and 5
  // give 5, 3 and 3 give 3. With 2 and 5 the range text is used.
  if (low < 1 || high < 1 || low == high) return formatDictionaryText(kSingleYieldText, {name, std::max(low, high)});
  return formatDictionaryText(kRangeYieldText, {name, low, high});
}

std::vector<std::string> yieldLines(const DataContract::EquipmentInfo& piece) {
  std::vector<GainItem> gains;
  calculateOneEquipGen(gains, piece);
  std::vector<std::string> lines;
  for (const GainItem& gain : gains) {
    if (gain.objectId == kGoldObject) continue;
    lines.push_back(yieldLine(gainName(gain.objectId), gain.low, gain.high));
  }
  return lines;
}

}  // namespace equiplist
