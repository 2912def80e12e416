/*
 * Resolves object ids to the player's holdings and keeps the local copies up to date. A currency
 * id is looked up first and leads to an attribute of the hero record; an id without a currency
 * falls through to the first bag entry of its type, so the two stores never mix. Pets live in the
 * game state's own list and are counted against the lineup and companion data of the user record.
 * Where a change can't be settled locally, resetNetMask marks that section stale. Result codes
 * become texts here too, and errorString may open a screen through the opener that
 * setLackResourceOpener installs.
 */
#include "ObjectRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "TextFormat.h"

using DataContract::AttributeCodes;

namespace {

// A result code above this names a lacking object (the code minus it).
constexpr int kLackCodeBase = 1000000;
constexpr int kDiamondObject = 2;
// Texts: an error's is kErrorTextBase + its code; the lacking object's is a
// format for the object's name.
constexpr int kErrorTextBase = 6000;
constexpr int kUnknownErrorText = 6000 + DataContract::ERR_UNKNOWN;
// The same number as kLackCodeBase, but used as a dictionary id, not as a code.
constexpr int kLackingObjectText = 1000000;
constexpr int kNoActionPointsText = 1002;

// Ids 5 and 11 share one attribute, and 9 and 10 have no row, so those two are looked up in the
// bag.
const std::map<int, AttributeCodes>& currencies() {
  static const std::map<int, AttributeCodes> table = {
      {1, DataContract::Gold},      {2, DataContract::Diamond},       {3, DataContract::Exp},
      {4, DataContract::Heart},     {5, DataContract::BindedDiamond}, {6, DataContract::ActionPoints},
      {7, DataContract::Ranking},   {8, DataContract::PvpPoint},      {11, DataContract::BindedDiamond},
      {12, DataContract::AchPoint},
  };
  return table;
}

AttribList* heroAttributes() { return CGamePlay::getInstance()->m_userInfo.mutable_heroinfo()->mutable_attributes(); }

// An attribute's value where a missing one counts as nothing held.
float heldValue(const AttribList& list, AttributeCodes code) {
  for (const auto& item : list)
    if (item.key() == code) return item.value();
  // The -1 of getAttribute would take one diamond off the other balance when the two are added.
  return 0.0f;
}

// Being a local static, the opener exists from the first call on, whichever source file's start-up
// code makes it. It starts empty.
LackResourceOpener& lackOpener() {
  static LackResourceOpener opener;
  return opener;
}

// Calling an empty std::function throws, so without an opener the request is dropped.
void openLack(LackResourceRequest::Screen screen, int kind) {
  if (lackOpener()) lackOpener()(LackResourceRequest{screen, kind});
}

// The name of a lacking object; its id in digits when no table has its row.
std::string objectName(int id) {
  const GameTables& t = GameTables::current();
  const std::string* name = nullptr;
  // Bands are tested from the top down: 50000 is the first pet id and 20000 the first equipment
  // id, so 49999 is looked up in the equipment table and 19999 in the item table.
  if (id > 49999) {
    if (const auto* r = findRow(t.pets, id)) name = &r->Name;
  } else if (id > 19999) {
    if (const auto* r = findRow(t.equips, id)) name = &r->Name;
  } else if (const auto* r = findRow(t.items, id)) {
    name = &r->Name;
  }
  return name ? *name : std::to_string(id);
}

}  // namespace

bool currencyAttribute(int objectId, AttributeCodes& code) {
  auto it = currencies().find(objectId);
  // `code` stays unwritten here, so a caller may read it only after a true result.
  if (it == currencies().end()) return false;
  code = it->second;
  return true;
}

float getAttribute(const AttribList& list, AttributeCodes code) {
  for (const auto& item : list)
    if (item.key() == code) return item.value();
  return -1.0f;
}

// A null list is ignored here, whereas changeAttribute takes it to mean the hero's. A code the
// list lacks is not added.
void setAttribute(AttributeCodes code, float value, AttribList* list) {
  if (!list) return;
  for (auto& item : *list) {
    if (item.key() == code) {
      item.set_value(value);
      return;
    }
  }
}

void changeAttribute(AttributeCodes code, float delta, AttribList* list) {
  if (!list) list = heroAttributes();
  // Other codes, and gains of bound diamonds, are a plain addition to the first matching item.
  if (code != DataContract::BindedDiamond || delta >= 0) {
    for (auto& item : *list) {
      if (item.key() == code) {
        item.set_value(item.value() + delta);
        return;
      }
    }
    return;
  }
  // Spending bound diamonds: bound ones first, the rest from diamonds. A
  // balance the list lacks counts as 0 (and stays absent).
  const float diamonds = heldValue(*list, DataContract::Diamond);
  // A negative x is the part the bound balance can't cover: 10 bound and a delta of -30 give x =
  // -20, so the bound balance becomes 0 and 100 diamonds become 80.
  const float x = heldValue(*list, DataContract::BindedDiamond) + delta;
  setAttribute(DataContract::BindedDiamond, static_cast<float>(std::max(0, truncToInt(x))), list);
  if (x < 0) setAttribute(DataContract::Diamond, static_cast<float>(truncToInt(diamonds + x)), list);
}

int64_t getItemCount(int objectId) {
  AttributeCodes code;
  if (currencyAttribute(objectId, code)) {
    CGamePlay* play = CGamePlay::getInstance();
    if (code == DataContract::BindedDiamond) {
      // Both ids of bound diamonds count every diamond the player can
      // spend; a balance the hero lacks adds nothing.
      const AttribList& list = play->m_userInfo.heroinfo().attributes();
      // Each balance loses its fraction before the addition, so 0.6 and 0.6 give 0, not 1. The sum
      // is formed as a double because two large ints could overflow; truncToInt then caps it at
      // 2147483647.
      return truncToInt(static_cast<double>(truncToInt(heldValue(list, DataContract::BindedDiamond))) +
                        truncToInt(heldValue(list, DataContract::Diamond)));
    }
    return play->getuseInfoAttribute(code);
  }
  const DataContract::ItemInfo* entry = findItemInList(objectId);
  return entry ? static_cast<int64_t>(entry->count()) : 0;
}

void setItemCount(int objectId, int count) {
  AttributeCodes code;
  CGamePlay* play = CGamePlay::getInstance();
  if (currencyAttribute(objectId, code)) {
    play->setuseInfoAttribute(code, count);
    return;
  }
  if (DataContract::ItemInfo* entry = findItemInList(objectId)) {
    entry->set_count(static_cast<uint32_t>(count));
    return;
  }
  // No entry of this type yet: one is appended, even for a count of 0.
  DataContract::ItemInfo* added = play->m_bag.add_items();
  added->set_typeid_(static_cast<uint32_t>(objectId));
  added->set_count(static_cast<uint32_t>(count));
}

int64_t changeItemCount(int objectId, int delta) {
  AttributeCodes code;
  // A currency returns 0, not its new balance; a caller that needs the balance has to read it with
  // getItemCount.
  if (currencyAttribute(objectId, code)) {
    changeAttribute(code, static_cast<float>(delta), nullptr);
    GameState::current().resetNetMask(DataContract::MASK_BAG_INFO);
    return 0;
  }
  if (DataContract::ItemInfo* entry = findItemInList(objectId)) {
    // The sum is made in 64 bits and then clamped, so 4294967294 + 5 stops at 4294967295 instead
    // of wrapping to 3. An entry that reaches 0 stays in the bag.
    const int64_t count = std::clamp<int64_t>(static_cast<int64_t>(entry->count()) + delta, 0, UINT32_MAX);
    entry->set_count(static_cast<uint32_t>(count));
    return count;
  }
  if (delta > 0) {
    DataContract::ItemInfo* added = CGamePlay::getInstance()->m_bag.add_items();
    added->set_typeid_(static_cast<uint32_t>(objectId));
    added->set_count(static_cast<uint32_t>(delta));
    return delta;
  }
  // Taking from an item the local bag doesn't hold means that the bag can't be relied on, so it is
  // marked stale. A delta of 0 ends here as well.
  GameState::current().resetNetMask(DataContract::MASK_BAG_INFO);
  return 0;
}

// The returned pointer belongs to the bag and is valid only while its entry exists. When a type
// occurs twice, the first entry counts.
DataContract::ItemInfo* findItemInList(int objectId) {
  // Comparing in 64 bits keeps a negative id from matching; as unsigned, -1 would equal
  // 4294967295.
  for (auto& item : *CGamePlay::getInstance()->m_bag.mutable_items())
    if (static_cast<int64_t>(item.typeid_()) == objectId) return &item;
  return nullptr;
}

// With null `flags` every pet of the type counts. Otherwise only pets with no flag count, and the
// reasons that held the others back are OR-ed into `*flags`, which the caller must set to 0 first.
// Pets in `leaveOut` add neither to the count nor to the flags.
int getPetCount(int petTypeId, int* flags, std::vector<uint64_t> leaveOut) {
  const DataContract::PetList& all = GameState::current().allPets;
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  int count = 0;
  for (const auto& pet : all.pets()) {
    if (static_cast<int64_t>(pet.typeid_()) != petTypeId) continue;
    if (std::find(leaveOut.begin(), leaveOut.end(), pet.id()) != leaveOut.end()) continue;
    if (!flags) {
      ++count;
      continue;
    }
    int bits = 0;
    // An unset stuntman reads as 0, so the has_ check keeps it from being taken for a pet id.
    if (user.has_stuntman() && user.stuntman() == pet.id()) bits |= kPetStuntman;
    if (pet.locked() != 0) bits |= kPetLocked;
    for (const auto& member : user.petinfo())
      if (member.id() == pet.id()) bits |= kPetInLineup;
    for (uint64_t companion : user.companion())
      if (companion == pet.id()) bits |= kPetCompanion;
    *flags |= bits;
    if (bits == 0) ++count;
  }
  return count;
}

void changePetCount(int petTypeId, int delta) {
  GameState& state = GameState::current();
  state.resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  // Only removals are applied locally; for a gain the stale mark is all that happens.
  if (delta >= 0) return;
  // Widened before the sign changes, since the negative of the smallest int doesn't fit an int.
  long long toRemove = -static_cast<long long>(delta);
  auto* pets = state.allPets.mutable_pets();
  for (int i = 0; i < pets->size() && toRemove > 0;) {
    if (static_cast<int64_t>(pets->Get(i).typeid_()) == petTypeId) {
      // The next pet moves into slot i, so i must not advance, or that pet would be skipped.
      pets->DeleteSubrange(i, 1);
      --toRemove;
    } else {
      ++i;
    }
  }
}

// The lineup is read from allPets.currentpets here, while getPetCount takes it from the user
// record's petinfo.
bool isPetLocked(const DataContract::CreatureBaseInfo& pet) {
  if (pet.locked() != 0) return true;
  for (uint64_t id : GameState::current().allPets.currentpets())
    if (id == pet.id()) return true;
  return false;
}

void setLackResourceOpener(LackResourceOpener opener) { lackOpener() = std::move(opener); }

std::string errorString(int code, bool redirect) {
  // Strictly above: 1000000 itself is treated as an ordinary code. 1050000 gives id 50000, whose
  // name comes from the pet table.
  if (code > kLackCodeBase) {
    const int id = code - kLackCodeBase;
    // The lacking-object text is at most 255 bytes.
    const std::string format = dictionaryText(kLackingObjectText);
    std::string message = format.empty() ? objectName(id) : formatText(format, {objectName(id)}, 255);
    // The bare name used without a format has not been through the 255-byte limit of formatText,
    // so the cut is applied to both.
    cutAtUtf8Boundary(message, 255);
    // This screen opens whatever `redirect` says.
    if (id == kDiamondObject) openLack(LackResourceRequest::kLayer, kRechargeForPurchase);
    return message;
  }
  std::string message = dictionaryText(kErrorTextBase + code);
  // Returning from here means that a code without its own text never redirects.
  if (message.empty()) {
    message = dictionaryText(kUnknownErrorText);
    return message.empty() ? std::to_string(code) : message;
  }
  // The texts, not the codes, are compared: another code with one of these
  // texts redirects the same way.
  if (!redirect) return message;
  // `message` is not empty at this point, so a text missing from the dictionary can't match by
  // being empty. The first match wins, and the last test goes by the code.
  if (message == dictionaryText(kErrorTextBase + DataContract::ERR_NOT_ENOUGH_MONEY))
    openLack(LackResourceRequest::kLayer, kGoldMarket);
  else if (message == dictionaryText(kErrorTextBase + DataContract::ERR_NOT_ENOUGH_DIAMOND))
    openLack(LackResourceRequest::kLayer, kRecharge);
  else if (message == dictionaryText(kErrorTextBase + DataContract::ERR_PET_MAX_COUNT_EXCEED))
    openLack(LackResourceRequest::kDialog, kLackPetRoomObject);
  else if (message == dictionaryText(kNoActionPointsText))
    openLack(LackResourceRequest::kLayer, kActionPoints);
  else if (code == DataContract::ERR_STAGE_MAX_PLAY_PER_DAT_EXCED)
    openLack(LackResourceRequest::kLayer, kStageCount);
  return message;
}

QualityColor getQualityColor(int quality) {
  switch (quality) {
    case 1: return {32, 255, 1};
    case 2: return {56, 157, 255};
    case 3: return {176, 90, 255};
    case 4: return {255, 184, 11};
    default: return {255, 255, 255};
  }
}

// Casting a double outside the int range is undefined, hence the checks before the cast. NaN goes
// first because both comparisons are false for it.
int truncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 is not an int literal.
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Counts characters by their lead bytes. `multiByte` is optional, and a null text leaves it
// unwritten.
int calculateUtf8StringLength(const char* text, int* multiByte) {
  if (!text) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int count = 0;
  int multi = 0;
  while (*p) {
    const unsigned char c = *p;
    int length = 1;
    if ((c & 0xE0) == 0xC0)
      length = 2;
    else if ((c & 0xF0) == 0xE0)
      length = 3;
    else if ((c & 0xF8) == 0xF0)
      length = 4;
    else if ((c & 0xFC) == 0xF8)
      length = 5;
    else if ((c & 0xFE) == 0xFC)
      length = 6;
    // A continuation byte, 0xFE or 0xFF is one character of one byte;
    // a sequence cut short by the terminator ends at it.
    int taken = 1;
    ++p;
    // Testing for the terminator keeps p from running past the end of a text whose last sequence
    // is incomplete.
    while (taken < length && *p) {
      ++p;
      ++taken;
    }
    ++count;
    // The bytes really taken decide: a lead byte directly before the terminator counts as a
    // single-byte character.
    if (taken > 1) ++multi;
  }
  if (multiByte) *multiByte = multi;
  return count;
}

bool strFilter(const char* input, std::string& output, int usage) {
  const GameTables& t = GameTables::current();
  // Without a filter table the text passes unchanged and the result is false. A null input is
  // handled as an empty text on both paths.
  if (!t.strFilter) {
    output = input ? input : "";
    return false;
  }
  return t.strFilter->strFilter(input ? input : "", output, usage);
}

int getRelationTextId(int relation) {
  if (relation == 1) return 2000;
  if (relation == 2) return 2072;
  return 2073;
}

int getIndexByRank(int ranking) {
  // Upper bounds are exclusive and must stay ascending, since the first match wins: 19 gives 10,
  // 20 gives 11, and 5000 or more gives 22.
  static const struct {
    int below;
    int index;
  } brackets[] = {{20, 10},  {30, 11},  {70, 12},   {120, 13},  {180, 14},  {300, 15},
                  {500, 16}, {800, 17}, {1250, 18}, {2000, 19}, {3200, 20}, {5000, 21}};
  if (ranking < 10) return ranking;
  for (const auto& b : brackets)
    if (ranking < b.below) return b.index;
  return 22;
}

// One leading x is dropped. Reading stops at the first character that is no hex digit, so "12zz"
// gives 0x12, and text that starts with none gives 0.
uint32_t FromHexString(const std::string& text) {
  if (text.empty()) return 0;
  std::istringstream in(text[0] == 'x' ? text.substr(1) : text);
  uint32_t value = 0;
  in >> std::hex >> value;
  return value;
}

bool testArchiveBit(const DataContract::Int64Array& archive, int bit) {
  if (bit < 0) return false;
  const int word = bit / 64;
  // Words the archive doesn't have yet read as all clear.
  if (word >= archive.items_size()) return false;
  return (static_cast<uint64_t>(archive.items(word)) >> (bit % 64)) & 1u;
}

void setArchiveBit(DataContract::Int64Array& archive, int bit) {
  if (bit < 0) return;
  const int word = bit / 64;
  while (archive.items_size() <= word) archive.add_items(0);
  // The 1 has to be 64 bits wide, as bit % 64 goes up to 63.
  const uint64_t value = static_cast<uint64_t>(archive.items(word)) | (uint64_t{1} << (bit % 64));
  archive.set_items(word, static_cast<int64_t>(value));
}

bool isPackageBought(const DataContract::CreatureBaseInfo& hero, int packageId) {
  // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined.
  if (packageId < 0 || packageId > 31) return false;
  return (hero.purchaseperpackage() >> packageId) & 1u;
}

int64_t topUpAmount(double price) {
  // Written as a negation so that NaN gives 0 too.
  if (!(price > 0)) return 0;
  // Above this the product nears the int64 limit, beyond which llround has no defined result;
  // 9.0e16 * 100 = 9.0e18 still fits.
  if (price > 9.0e16) return INT64_MAX;
  return std::llround(price * 100.0);
}
