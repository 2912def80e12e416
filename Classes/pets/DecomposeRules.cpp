/*
 * Decides which pets and pieces may be offered, adds up what they are expected to return, and
 * carries out the list work of the screen: the burst's row, the purple selection and the removal
 * of spent pieces. The functions keep no state; they read the current game tables and change just
 * the containers passed in. Yields gather in the caller's vector, so calling addPetYield for one
 * pet after another gives the total.
 */
#include "DecomposeRules.h"

#include <algorithm>

#include "GameTables.h"
#include "TableSupport.h"

namespace decompose {

namespace {

template <class List>
bool holds(const List& list, uint64_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// A slot of type 0 counts as empty, even if it still carries an id.
bool wears(const DataContract::CreatureBaseInfo& creature, uint64_t pieceId) {
  for (const auto& piece : creature.equip())
    if (piece.typeid_() != 0 && piece.id() == pieceId) return true;
  return false;
}

// A type's own yield, `copies` times over.
void addTypeYield(std::vector<GainItem>& gains, int type, int copies) {
  const auto* row = findRow(GameTables::current().pets, type);
  if (!row || copies <= 0) return;
  // Both bounds grow with the copies: 1..2 taken three times becomes 3..6. An id of -1 marks an
  // empty entry.
  for (const auto& entry : row->DismemberConfig)
    if (entry.Id != -1) addGainItem(gains, GainItem{entry.Id, entry.MinCount * copies, entry.MaxCount * copies});
}

}  // namespace

bool offersPet(const DataContract::CreatureBaseInfo& pet, const DataContract::PetList& all,
               const DataContract::UserInfo& user, int guideType) {
  // A guide type of 0 or more narrows the list to that type and skips the checks below, including
  // the one for team members.
  if (guideType >= 0) return static_cast<int>(pet.typeid_()) == guideType;
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
  if (!row || row->Dismemberable == kPetNotDismemberable) return false;
  return !holds(all.currentpets(), pet.id()) && !holds(user.companion(), pet.id());
}

bool offersEquipment(const DataContract::EquipmentInfo& piece, const DataContract::UserInfo& user) {
  const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
  if (!row || row->Dismemberable == kEquipNotDismemberable) return false;
  // A piece counts as worn on the hero or on a card of the user info, and a worn piece is not
  // offered.
  if (wears(user.heroinfo(), piece.id())) return false;
  for (const auto& card : user.petinfo())
    if (wears(card, piece.id())) return false;
  return true;
}

void addPetYield(std::vector<GainItem>& gains, const DataContract::CreatureBaseInfo& pet) {
  const GameTables& t = GameTables::current();
  const int exp = petProvidedExp(pet);
  if (exp > 0) {
    // With 500 exp the gold is exactly 500, while the exp object is given as a range of 1..500.
    addGainItem(gains, GainItem{kGoldObject, exp, exp});
    addGainItem(gains, GainItem{kExpObject, 1, exp});
  }
  const int type = static_cast<int>(pet.typeid_());
  const auto* row = findRow(t.pets, type);
  // The eaten types in the order met, each with its count: adding a type's
  // yield n times is adding it once with n times the amounts.
  std::vector<std::pair<int, int>> eaten;
  if (row && t.pets) {
    // Starts at the previous form, so the pet's own type is not walked; its yield is added once
    // below. Forms without a requirement row are skipped.
    for (int form : tables::WalkChain(*t.pets, row->PrevId, &tables::PetTableRecord::PrevId)) {
      const auto* formRow = findRow(t.pets, form);
      const auto* req = formRow ? findRow(t.evolutionReq, formRow->ReqId) : nullptr;
      if (!req) continue;
      for (const auto& need : req->EvolutionConfig)
        if (need.Id != -1) addGainItem(gains, GainItem{need.Id, need.Count, need.Count});
      for (int eatenType : req->EatenPetId)
        if (eatenType != -1) eaten.emplace_back(eatenType, req->EatenCount);
    }
  }
  addTypeYield(gains, type, 1);
  for (const auto& [eatenType, copies] : eaten) addTypeYield(gains, eatenType, copies);
}

std::string gainCountText(const GainItem& gain, const std::string& rangeWord) {
  std::string text = std::to_string(gain.low);
  // With "~" as the word, 2 and 4 give "2~4", and 3 and 3 give "3". Pet objects show the low
  // figure alone.
  if (gain.objectId < kFirstPetObject && gain.high > 0 && gain.high != gain.low)
    text += rangeWord + std::to_string(gain.high);
  return text;
}

AnimRow animRow(int selected, float centreX) {
  AnimRow row;
  row.shown = std::min(std::max(selected, 0), kMaxAnimIcons);
  // Leaves before the division by the number shown.
  if (row.shown == 0) return row;
  row.spacing = std::min(kRowWidth / static_cast<float>(row.shown), kMaxSpacing);
  // The halving is in whole numbers: five icons start two spacings left of the centre, four start
  // one.
  row.firstX = centreX - row.spacing * static_cast<float>((row.shown - 1) / 2);
  return row;
}

int selectAllPurple(const std::vector<int>& list, std::vector<int>& selection, bool on,
                    const std::function<int(int index)>& qualityOf, const std::function<bool(int index)>& lockedOf) {
  int passedOver = 0;
  for (int index : list) {
    if (qualityOf(index) != kPurpleQuality) continue;
    // Searched anew for each index, because adding or erasing invalidates earlier iterators. A pet
    // already selected is neither added twice nor counted as passed over.
    auto at = std::find(selection.begin(), selection.end(), index);
    if (on && at == selection.end()) {
      if (lockedOf(index))
        ++passedOver;
      else
        selection.push_back(index);
    } else if (!on && at != selection.end()) {
      selection.erase(at);
    }
  }
  return passedOver;
}

void removeById(google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo>* pieces,
                const std::vector<uint64_t>& ids) {
  if (!pieces) return;
  google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo> kept;
  for (const auto& piece : *pieces)
    if (std::find(ids.begin(), ids.end(), piece.id()) == ids.end()) *kept.Add() = piece;
  // The kept pieces stay in order, but they are copies: pointers into the old list must not be
  // used afterwards.
  pieces->Swap(&kept);
}

}  // namespace decompose
