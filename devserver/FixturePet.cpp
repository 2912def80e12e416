/*
 * Answers the pet and hero calls on one in-memory FixtureWorld: lineup, companions, locks,
 * feeding, evolution, equipment, dismembering and fostering. Apart from Evolve, which leaves
 * payment to PayObjects, a call finishes its checks before it pays or changes anything, so a
 * refusal leaves no half-done work. The pets live in world.pets, and world.user.petinfo holds
 * separate copies of those in the team, so a change to a pet must reach its card too, usually
 * through SyncTeamCard. DropPets makes pointers into world.pets stale, so the calls that eat pets
 * copy their result before it.
 */
#include "FixturePet.h"

#include <algorithm>
#include <map>
#include <set>

using namespace DataContract;

namespace {

// ChangePet pads the team to this many cards, so an empty place is a card with id 0 and not a
// missing one.
constexpr int kLineupPlaces = 4;
constexpr int kCompanionPlaces = 6;
constexpr int kEquipSlots = 4;
// The object id that stands for the hero's gold in a requirement.
constexpr std::int32_t kGoldObject = 1;

// Id 0 marks an empty place and finds nothing. The pointer leads into world.pets and must not be
// used after DropPets.
CreatureBaseInfo* FindPet(FixtureWorld& world, std::uint64_t id) {
  if (id == 0) return nullptr;
  for (CreatureBaseInfo& pet : world.pets)
    if (pet.id() == id) return &pet;
  return nullptr;
}

// The empty places carry id 0 as well, so without the test for it 0 would count as a team member.
bool InTeam(const FixtureWorld& world, std::uint64_t id) {
  for (const auto& card : world.user.petinfo())
    if (id != 0 && card.id() == id) return true;
  return false;
}

bool IsCompanion(const FixtureWorld& world, std::uint64_t id) {
  const auto& list = world.user.companion();
  return id != 0 && std::find(list.begin(), list.end(), id) != list.end();
}

// A pet that may be eaten: owned, unlocked, neither in the team, a
// companion nor the stuntman.
bool Free(FixtureWorld& world, std::uint64_t id) {
  // A pet that does not exist is not free either, so a caller that got true may use FindPet for
  // the same id without testing for null.
  const CreatureBaseInfo* pet = FindPet(world, id);
  return pet && pet->locked() == 0 && !InTeam(world, id) && !IsCompanion(world, id) &&
         !(world.user.stuntman() != 0 && world.user.stuntman() == id);
}

// The team card of a changed pet follows it.
void SyncTeamCard(FixtureWorld& world, const CreatureBaseInfo& pet) {
  for (auto& card : *world.user.mutable_petinfo())
    if (card.id() == pet.id()) {
      // The whole pet is copied over the card, but the place in the lineup is the card's own and
      // is put back afterwards.
      const std::uint32_t position = card.position();
      card = pet;
      card.set_position(position);
    }
}

// Removes the pets from world.pets only. Team cards, companions and the stuntman are not looked
// at, so the ids must have passed Free, or those lists would name pets that are gone.
void DropPets(FixtureWorld& world, const std::set<std::uint64_t>& ids) {
  world.pets.erase(std::remove_if(world.pets.begin(), world.pets.end(),
                                  [&ids](const CreatureBaseInfo& p) { return ids.count(p.id()) != 0; }),
                   world.pets.end());
}

// Gives the first stack of the type, which may be one already emptied to zero, so callers have to
// compare the count as well as test for null.
ItemInfo* BagItem(FixtureWorld& world, std::int32_t typeId) {
  for (auto& item : *world.bag.mutable_items())
    if (static_cast<std::int32_t>(item.typeid_()) == typeId) return &item;
  return nullptr;
}

// The user's data goes out only with ERR_OK. It is copied at this moment, so every change has to
// be made before the reply is built.
UserInfoMsg UserReply(const FixtureWorld& world, ErrorCodes error) {
  UserInfoMsg reply;
  reply.set_error(error);
  if (error == ERR_OK) *reply.mutable_info() = world.user;
  return reply;
}

PetInfoMsg PetReply(ErrorCodes error, const CreatureBaseInfo* pet = nullptr) {
  PetInfoMsg reply;
  reply.set_error(error);
  if (pet) *reply.mutable_info() = *pet;
  return reply;
}

// A slot with type 0 is empty. It keeps its entry in the list so that the slots after it keep
// their index.
EquipmentInfo EmptySlot() {
  EquipmentInfo empty;
  empty.set_typeid_(0);
  empty.set_id(0);
  empty.set_level(0);
  return empty;
}

// Takes the piece off every creature that wears it.
void TakeOff(FixtureWorld& world, std::uint64_t equipId) {
  auto strip = [equipId](CreatureBaseInfo& c) {
    // The piece is replaced by an empty slot and not removed, since removing it would shift the
    // later slots down by one.
    for (auto& piece : *c.mutable_equip())
      if (piece.id() == equipId) piece = EmptySlot();
  };
  strip(*world.user.mutable_heroinfo());
  for (auto& pet : world.pets) strip(pet);
  // The cards are copies of their own and would go on showing the piece if only the pets were
  // stripped.
  for (auto& card : *world.user.mutable_petinfo()) strip(card);
}

// Looks at the hero, the pets and the team cards. The type is tested as well as the id, so an
// empty slot never counts as a worn piece.
bool Worn(const FixtureWorld& world, std::uint64_t equipId) {
  auto wears = [equipId](const CreatureBaseInfo& c) {
    for (const auto& piece : c.equip())
      if (piece.typeid_() != 0 && piece.id() == equipId) return true;
    return false;
  };
  if (wears(world.user.heroinfo())) return true;
  for (const auto& pet : world.pets)
    if (wears(pet)) return true;
  for (const auto& card : world.user.petinfo())
    if (wears(card)) return true;
  return false;
}

ItemRecievedMsg Received(ErrorCodes error, std::uint32_t stones = 0) {
  ItemRecievedMsg reply;
  reply.set_error(error);
  // Stones are listed only when the call succeeded and gave some; a refusal carries its code
  // alone.
  if (error == ERR_OK && stones > 0) {
    KeyCountPair* item = reply.add_items();
    item->set_objectid(kDismemberYield);
    item->set_count(stones);
  }
  return reply;
}

constexpr AttributeCodes kFostered[] = {MaxHp, PhyAttack, MgkAttack, PhyDefence, MgkDefence};

// A missing key reads as 0, the same as an entry that holds 0.
float Value(const google::protobuf::RepeatedPtrField<AttribItem>& list, AttributeCodes key) {
  for (const auto& item : list)
    if (item.key() == key) return item.value();
  return 0;
}

// Overwrites the first entry with the key and adds one only when there is none, so repeated calls
// do not pile up entries.
void Put(google::protobuf::RepeatedPtrField<AttribItem>* list, AttributeCodes key, float value) {
  for (auto& item : *list)
    if (item.key() == key) {
      item.set_value(value);
      return;
    }
  AttribItem* item = list->Add();
  item->set_key(key);
  item->set_value(value);
}

// The foster state a reply shows: five entries at least.
void FillFoster(CreatureBaseInfo& c) {
  // Each value is written back as it was read: entries that exist stay as they are and missing
  // ones appear as 0. A second call therefore changes nothing.
  for (AttributeCodes key : kFostered) Put(c.mutable_fosterattr(), key, Value(c.fosterattr(), key));
}

// Pays for one offer and leaves it in lastfosterattr, where it waits for Save. The values in
// fosterattr do not move yet.
ErrorCodes Roll(FixtureWorld& world, CreatureBaseInfo& c, int level) {
  if (level < 0 || level > 2) return ERR_ARGUMNET_ERROR;
  // The costs are all checked before the first one is taken. Level 2 asks for four of 8202 and one
  // of 201; with the 201 missing, the 8202 must stay in the bag.
  for (const auto& [object, count] : FosterCosts(level)) {
    const ItemInfo* held = BagItem(world, object);
    if (!held || held->count() < count) return ERR_ITEM_NOT_ENOUGH;
  }
  for (const auto& [object, count] : FosterCosts(level)) {
    ItemInfo* held = BagItem(world, object);
    held->set_count(held->count() - count);
  }
  FillFoster(c);
  // An offer that was not saved is lost here: the new one replaces it and is not added to it.
  c.clear_lastfosterattr();
  for (const auto& [key, change] : FosterOffer(level)) Put(c.mutable_lastfosterattr(), key, change);
  c.set_fostercount(c.fostercount() + 1);
  return ERR_OK;
}

// Adds the waiting offer to the foster values, and refuses when there is none.
ErrorCodes Save(CreatureBaseInfo& c) {
  if (c.lastfosterattr_size() == 0) return ERR_ARGUMNET_ERROR;
  FillFoster(c);
  for (const auto& change : c.lastfosterattr()) {
    const float value = Value(c.fosterattr(), change.key()) + change.value();
    // A value stays between 0 and kFosterLimit. On a new pet the level 0 offer takes MgkDefence
    // from 0 to -1, which is stored as 0.
    Put(c.mutable_fosterattr(), change.key(), std::min(kFosterLimit, std::max(0.f, value)));
  }
  // Without this the same offer could be saved again without paying.
  c.clear_lastfosterattr();
  return ERR_OK;
}

// Fills the list with empty slots until the index exists: slot 2 on a bare creature makes three
// entries and the last one takes the piece. The callers keep the slot below kEquipSlots. The
// creature gets a copy, and world.equipment keeps the piece itself.
void PutOn(CreatureBaseInfo& creature, std::uint32_t slot, const EquipmentInfo& piece) {
  while (creature.equip_size() <= static_cast<int>(slot)) *creature.add_equip() = EmptySlot();
  *creature.mutable_equip(static_cast<int>(slot)) = piece;
}

}  // namespace

// The one step turns 50001 into 50002 for 5000 gold, three of 201 and one eaten pet of type 50004.
// EvolvePet asks for exactly these pets.
const std::vector<FixtureEvolution>& FixtureEvolutions() {
  static const std::vector<FixtureEvolution> steps = {{50001, 50002, 5000, {{201, 3}}, {{50004, 1}}}};
  return steps;
}

// Gold stands among the objects here, under kGoldObject, and not in a field of its own as in the
// pets' steps, because PayObjects takes the whole list. The third value is the avatar the hero
// gets with the new type.
const std::vector<FixtureHeroEvolution>& FixtureHeroEvolutions() {
  static const std::vector<FixtureHeroEvolution> steps = {{1, 2, 1, {{kGoldObject, 5000}, {201, 5}}},
                                                          {1001, 1002, 2, {{kGoldObject, 5000}, {201, 5}}}};
  return steps;
}

// Sets the team place by place; a 0 or a place past the end of the list empties it. The ids are
// all checked first, then the cards are changed, and last the active formation is brought in line.
UserInfoMsg ChangePet(FixtureWorld& world, const IdList& ids) {
  if (ids.ids_size() > kLineupPlaces) return UserReply(world, ERR_ARGUMNET_ERROR);
  std::set<std::uint64_t> seen;
  for (std::uint64_t id : ids.ids()) {
    if (id == 0) continue;
    if (!FindPet(world, id)) return UserReply(world, ERR_PET_NOT_EXIST);
    // A pet may stand in one place only. It cannot be a companion at the same time either;
    // SetCompanion refuses team members for the same rule.
    if (!seen.insert(id).second || IsCompanion(world, id)) return UserReply(world, ERR_ARGUMNET_ERROR);
  }
  auto& team = *world.user.mutable_petinfo();
  // The loops below index all four places, so a shorter team is first filled up with empty cards.
  while (team.size() < kLineupPlaces) {
    CreatureBaseInfo* empty = team.Add();
    empty->set_id(0);
    empty->set_name("");
    empty->set_avatarid(0);
    empty->set_level(0);
    empty->set_position(0);
  }
  for (int i = 0; i < kLineupPlaces; ++i) {
    const std::uint64_t id = i < ids.ids_size() ? ids.ids(i) : 0;
    CreatureBaseInfo& card = team[i];
    // A place that keeps its pet keeps its card and position untouched.
    if (card.id() == id) continue;
    // A pet that takes over from another stands where that one stood; only a pet entering an empty
    // place looks for a new position.
    std::uint32_t position = card.position();
    if (card.id() == 0 && id != 0) {
      // A new place: the first even position nobody else stands on.
      std::set<std::uint32_t> taken{world.user.heroinfo().position()};
      for (int k = 0; k < kLineupPlaces; ++k)
        if (k != i && team[k].id() != 0) taken.insert(team[k].position());
      // With the hero on 4 and two other pets on 0 and 2, the new one gets 6. There are six even
      // positions and at most four are taken, by the hero and three other cards, so one is always
      // found.
      for (std::uint32_t p = 0; p <= 10; p += 2)
        if (!taken.count(p)) {
          position = p;
          break;
        }
    }
    if (id == 0) {
      // Clear drops what was left of the old pet, such as its equipment and attributes. The zeros
      // are then set one by one, as on the empty cards added above.
      card.Clear();
      card.set_id(0);
      card.set_name("");
      card.set_avatarid(0);
      card.set_level(0);
    } else {
      card = *FindPet(world, id);
    }
    card.set_position(position);
    // The pet's own record gets the position too, so the two copies agree. For an emptied place
    // the id is 0 and nothing is found.
    if (CreatureBaseInfo* pet = FindPet(world, id)) pet->set_position(position);
  }
  const int index = world.formation.index();
  // The index comes from the world's data, so it is tested against both lists before use; with no
  // matching formation the team still changes.
  if (index >= 0 && index < world.formation.pets_size() && index < world.formation.info_size()) {
    IdList* active = world.formation.mutable_pets(index);
    Int32Array* places = world.formation.mutable_info(index);
    for (int i = 0; i < kLineupPlaces; ++i) {
      if (i < active->ids_size()) active->set_ids(i, team[i].id());
      // Entry 0 is left alone, so the pet in place i has its position in entry i + 1. Only entries
      // that exist are written; the lists do not grow.
      if (i + 1 < places->items_size()) places->set_items(i + 1, static_cast<std::int32_t>(team[i].position()));
    }
  }
  return UserReply(world, ERR_OK);
}

UserInfoMsg SetCompanion(FixtureWorld& world, const IdList& ids) {
  if (ids.ids_size() > kCompanionPlaces) return UserReply(world, ERR_ARGUMNET_ERROR);
  for (std::uint64_t id : ids.ids()) {
    if (id == 0) continue;
    if (!FindPet(world, id)) return UserReply(world, ERR_PET_NOT_EXIST);
    if (InTeam(world, id)) return UserReply(world, ERR_ARGUMNET_ERROR);
  }
  // The new list replaces the old one whole. Zeros are stored too, so a companion keeps its place
  // when one before it is empty.
  world.user.clear_companion();
  for (std::uint64_t id : ids.ids()) world.user.add_companion(id);
  return UserReply(world, ERR_OK);
}

PetGalleryMsg PetGallery(const FixtureWorld& world) {
  PetGalleryMsg reply;
  reply.set_error(ERR_OK);
  for (const CreatureBaseInfo& pet : world.pets) {
    const auto& types = reply.pets();
    // Each type is listed once, in the order the pets are first met. Only pets owned now are
    // counted, so a type disappears with its last pet.
    if (std::find(types.begin(), types.end(), pet.typeid_()) == types.end()) reply.add_pets(pet.typeid_());
  }
  return reply;
}

// Turns the lock of each listed pet over, so a second call undoes the first. The stuntman is
// refused because his lock is set and lifted by SetStuntman. The first loop checks every id, so
// one bad id leaves all locks as they were.
ErrorCodes LockPet(FixtureWorld& world, const IdList& ids) {
  for (std::uint64_t id : ids.ids()) {
    if (!FindPet(world, id)) return ERR_PET_NOT_EXIST;
    if (world.user.stuntman() != 0 && world.user.stuntman() == id) return ERR_ARGUMNET_ERROR;
  }
  for (std::uint64_t id : ids.ids()) {
    CreatureBaseInfo* pet = FindPet(world, id);
    pet->set_locked(pet->locked() == 0 ? 1 : 0);
    SyncTeamCard(world, *pet);
  }
  return ERR_OK;
}

ErrorCodes SetStuntman(FixtureWorld& world, std::uint64_t petId) {
  if (petId != 0 && !FindPet(world, petId)) return ERR_PET_NOT_EXIST;
  // The old stuntman is unlocked before the new one is locked. In the other order, choosing the
  // same pet again would leave it unlocked. A petId of 0 only releases the old one.
  if (CreatureBaseInfo* old = FindPet(world, world.user.stuntman())) {
    old->set_locked(0);
    SyncTeamCard(world, *old);
  }
  world.user.set_stuntman(petId);
  if (CreatureBaseInfo* pet = FindPet(world, petId)) {
    pet->set_locked(1);
    SyncTeamCard(world, *pet);
  }
  return ERR_OK;
}

// Takes the pets back to level 1 with no experience and no foster values. All ids are looked up
// before the first pet is reset. The reply lists no items.
ItemRecievedMsg RestorePet(FixtureWorld& world, const IdList& ids) {
  ItemRecievedMsg reply;
  for (std::uint64_t id : ids.ids())
    if (!FindPet(world, id)) {
      reply.set_error(ERR_PET_NOT_EXIST);
      return reply;
    }
  for (std::uint64_t id : ids.ids()) {
    CreatureBaseInfo* pet = FindPet(world, id);
    pet->set_level(1);
    pet->set_fostercount(0);
    pet->clear_fosterattr();
    // The Exp entry is set to 0 and stays in the list; a pet without one does not get one.
    for (auto& a : *pet->mutable_attributes())
      if (a.key() == Exp) a.set_value(0);
    SyncTeamCard(world, *pet);
  }
  reply.set_error(ERR_OK);
  return reply;
}

// The rows pair 1 with 1001 and 2 with 1002, in both directions, so swapping twice brings back the
// type, and an evolved hero stays evolved.
const std::vector<FixtureHeroProfession>& FixtureHeroProfessions() {
  static const std::vector<FixtureHeroProfession> professions = {
      {1, 1001, 2}, {2, 1002, 2}, {1001, 1, 1}, {1002, 2, 1}};
  return professions;
}

UserInfoMsg SwapProfession(FixtureWorld& world) {
  CreatureBaseInfo& hero = *world.user.mutable_heroinfo();
  const auto& professions = FixtureHeroProfessions();
  auto other = std::find_if(professions.begin(), professions.end(),
                            [&hero](const FixtureHeroProfession& p) { return p.from == hero.typeid_(); });
  // A hero whose type has no row cannot swap.
  if (other == professions.end()) return UserReply(world, ERR_ARGUMNET_ERROR);
  hero.set_typeid_(other->to);
  hero.set_avatarid(other->avatar);
  return UserReply(world, ERR_OK);
}

namespace {

// A card's own experience towards its next level (none without the
// attribute), whole points as the client reads it.
std::int64_t OwnExp(const CreatureBaseInfo& card) {
  for (const auto& a : card.attributes())
    if (a.key() == Exp) return static_cast<std::int64_t>(a.value());
  return 0;
}

// The level a pet can be fed to follows the hero's level, and kPetMaxLevel bounds it however high
// the hero gets.
std::uint32_t UpgradeCap(const FixtureWorld& world) {
  return std::min(world.user.heroinfo().level() + kLevelsAboveHero, kPetMaxLevel);
}

// What eating `eaten` gives: the experience of every level below each pet's
// own plus its own experience.
std::int64_t GivenExp(const std::vector<const CreatureBaseInfo*>& eaten) {
  std::int64_t given = 0;
  for (const CreatureBaseInfo* pet : eaten) {
    // A pet of level 3 with 30 points of its own gives 50 + 200 + 30 = 280.
    for (std::uint32_t l = 1; l < pet->level(); ++l) given += PetLevelExp(l);
    given += OwnExp(*pet);
  }
  return given;
}

void SetOwnExp(CreatureBaseInfo& card, std::int64_t exp) {
  for (auto& a : *card.mutable_attributes())
    if (a.key() == Exp) {
      a.set_value(static_cast<float>(exp));
      return;
    }
  // A card without the attribute stays without it while there is nothing to store, since OwnExp
  // reads a missing one as 0 anyway.
  if (exp == 0) return;
  auto* a = card.add_attributes();
  a->set_key(Exp);
  a->set_value(static_cast<float>(exp));
}

}  // namespace

// The experience that leads from this level to the next: 50 at level 1, 200 at level 2, 450 at
// level 3. It is widened before multiplying, so the square does not overflow 32 bits.
std::int64_t PetLevelExp(std::uint32_t level) {
  const auto l = static_cast<std::int64_t>(level);
  return 50 * l * l;
}

std::uint32_t UpgradeGoldCost(const FixtureWorld& world, const CreatureBaseInfo& target,
                              const std::vector<const CreatureBaseInfo*>& eaten) {
  if (eaten.empty()) return 0;
  // Starts below zero by what the target already has, then adds each level up to the cap. At level
  // 1 with 10 points and a cap of 3 this gives -10 + 50 + 200 = 240.
  std::int64_t needed = -OwnExp(target);
  for (std::uint32_t l = target.level(); l < UpgradeCap(world); ++l) needed += PetLevelExp(l);
  // Only experience the target can still use is charged: food worth 280 against a need of 240 is
  // paid as 240. The 0.5 below rounds the cost to the nearest whole gold.
  const std::int64_t fed = std::min(needed, GivenExp(eaten));
  const int cost = static_cast<int>(0.5f + static_cast<float>(fed) * kUpgradeGoldPerExp);
  return cost > 0 ? static_cast<std::uint32_t>(cost) : 0;
}

UpgradeWalk UpgradeLevel(const FixtureWorld& world, const CreatureBaseInfo& target,
                         const std::vector<const CreatureBaseInfo*>& eaten) {
  const std::uint32_t cap = UpgradeCap(world);
  // Own and eaten experience are put together and spent level by level. With 10 + 280 = 290 from
  // level 1, 50 leads to level 2 and 200 to level 3, leaving 40; under a cap of 3 those 40 are
  // dropped.
  UpgradeWalk walk{target.level(), OwnExp(target) + GivenExp(eaten)};
  while (walk.level < cap && walk.exp >= PetLevelExp(walk.level)) walk.exp -= PetLevelExp(walk.level++);
  // At the cap the card keeps no experience: it could not grow on it.
  if (walk.level >= cap) walk.exp = 0;
  return walk;
}

// Checks the food, the cap and the gold, then charges, raises the target and removes what it ate.
PetInfoMsg UpgradePet(FixtureWorld& world, std::uint64_t petId, const IdList& eaten) {
  CreatureBaseInfo* target = FindPet(world, petId);
  if (!target) return PetReply(ERR_PET_NOT_EXIST);
  std::set<std::uint64_t> gone;
  std::vector<const CreatureBaseInfo*> food;
  for (std::uint64_t id : eaten.ids()) {
    // The pet cannot eat itself, a pet that is not free, or the same one twice: insert reports a
    // repeat, which would otherwise be counted as food two times.
    if (id == petId || !Free(world, id) || !gone.insert(id).second) return PetReply(ERR_PET_EATEN_NOT_RIGHT);
    food.push_back(FindPet(world, id));
  }
  if (gone.empty()) return PetReply(ERR_ARGUMNET_ERROR);
  if (target->level() >= UpgradeCap(world)) return PetReply(ERR_PET_LEVEL_TOO_HIGH);
  const std::uint32_t cost = UpgradeGoldCost(world, *target, food);
  if (world.HeroValue(Gold) < static_cast<float>(cost)) return PetReply(ERR_NOT_ENOUGH_MONEY);
  world.SetHeroValue(Gold, world.HeroValue(Gold) - static_cast<float>(cost));
  // The cost above and this walk both read the target's level and experience, so both have to be
  // done before the new values are set.
  const UpgradeWalk walk = UpgradeLevel(world, *target, food);
  target->set_level(walk.level);
  SetOwnExp(*target, walk.exp);
  SyncTeamCard(world, *target);
  // DropPets moves the remaining pets up in world.pets, after which target may lead to another
  // pet. The reply is built from this copy.
  const CreatureBaseInfo upgraded = *target;
  DropPets(world, gone);
  return PetReply(ERR_OK, &upgraded);
}

// Changes the pet's type and keeps its level, experience and equipment. Gold, objects and eaten
// pets are all checked before any of them is taken.
PetInfoMsg EvolvePet(FixtureWorld& world, std::uint64_t petId, const IdList& eaten) {
  CreatureBaseInfo* target = FindPet(world, petId);
  if (!target) return PetReply(ERR_PET_NOT_EXIST);
  const auto& steps = FixtureEvolutions();
  auto step = std::find_if(steps.begin(), steps.end(),
                           [target](const FixtureEvolution& s) { return s.from == target->typeid_(); });
  if (step == steps.end()) return PetReply(ERR_PET_CAN_NOT_EVOLVE);
  if (world.HeroValue(Gold) < static_cast<float>(step->gold)) return PetReply(ERR_NOT_ENOUGH_MONEY);
  for (const auto& [object, count] : step->objects) {
    const ItemInfo* held = BagItem(world, object);
    if (!held || held->count() < count) return PetReply(ERR_ITEM_NOT_ENOUGH);
  }
  std::set<std::uint64_t> gone;
  std::map<std::uint32_t, std::uint32_t> byType;
  for (std::uint64_t id : eaten.ids()) {
    if (id == petId || !Free(world, id) || !gone.insert(id).second) return PetReply(ERR_PET_EATEN_NOT_RIGHT);
    ++byType[FindPet(world, id)->typeid_()];
  }
  std::map<std::uint32_t, std::uint32_t> wanted;
  for (const auto& [type, count] : step->pets) wanted[type] += count;
  // The eaten pets have to match the step exactly, by type and number. For 50001 that is one
  // 50004; a second one or another type is refused, so no pet is eaten for nothing.
  if (byType != wanted) return PetReply(ERR_PET_EATEN_NOT_RIGHT);

  world.SetHeroValue(Gold, world.HeroValue(Gold) - static_cast<float>(step->gold));
  for (const auto& [object, count] : step->objects) {
    ItemInfo* held = BagItem(world, object);
    held->set_count(held->count() - count);
  }
  target->set_typeid_(step->to);
  SyncTeamCard(world, *target);
  const CreatureBaseInfo evolved = *target;
  DropPets(world, gone);
  return PetReply(ERR_OK, &evolved);
}

UserInfoMsg Evolve(FixtureWorld& world) {
  CreatureBaseInfo& hero = *world.user.mutable_heroinfo();
  const auto& steps = FixtureHeroEvolutions();
  auto step = std::find_if(steps.begin(), steps.end(),
                           [&hero](const FixtureHeroEvolution& s) { return s.from == hero.typeid_(); });
  if (step == steps.end()) return UserReply(world, ERR_PET_CAN_NOT_EVOLVE);
  // The hero's type and avatar change only after PayObjects has reported ERR_OK; its error goes to
  // the client as it is.
  const ErrorCodes paid = PayObjects(world, step->objects);
  if (paid != ERR_OK) return UserReply(world, paid);
  hero.set_typeid_(step->to);
  hero.set_avatarid(step->avatar);
  return UserReply(world, ERR_OK);
}

UserInfoMsg ChangeEquip(FixtureWorld& world, std::uint32_t slot, std::uint64_t equipId) {
  if (slot >= kEquipSlots) return UserReply(world, ERR_ARGUMNET_ERROR);
  auto piece = std::find_if(world.equipment.begin(), world.equipment.end(),
                            [equipId](const EquipmentInfo& e) { return e.id() == equipId; });
  if (piece == world.equipment.end()) return UserReply(world, ERR_ITEM_DO_NOT_EXIST);
  // Taking the piece off first keeps it on one creature at a time, and also lets it move between
  // two slots of the hero. Whatever was in the slot before stays owned in world.equipment.
  TakeOff(world, equipId);
  PutOn(*world.user.mutable_heroinfo(), slot, *piece);
  return UserReply(world, ERR_OK);
}

UserInfoMsg ChangePetEquip(FixtureWorld& world, std::uint64_t petId, std::uint32_t slot, std::uint64_t equipId) {
  if (slot >= kEquipSlots) return UserReply(world, ERR_ARGUMNET_ERROR);
  // The hero is one of the account's creatures: the equipment screens
  // dress it through this call with its own id.
  const bool hero = petId != 0 && petId == world.user.heroinfo().id();
  CreatureBaseInfo* pet = hero ? world.user.mutable_heroinfo() : FindPet(world, petId);
  if (!pet) return UserReply(world, ERR_PET_NOT_EXIST);
  auto piece = std::find_if(world.equipment.begin(), world.equipment.end(),
                            [equipId](const EquipmentInfo& e) { return e.id() == equipId; });
  if (piece == world.equipment.end()) return UserReply(world, ERR_ITEM_DO_NOT_EXIST);
  TakeOff(world, equipId);
  PutOn(*pet, slot, *piece);
  // The hero has no team card to follow it; a pet in the team does.
  if (!hero) SyncTeamCard(world, *pet);
  return UserReply(world, ERR_OK);
}

// Gives one stone for each pet. Free keeps out team members, companions, locked pets and the
// stuntman, so none of those lists loses a pet. An empty list is refused.
ItemRecievedMsg DismemberPet(FixtureWorld& world, const IdList& ids) {
  std::set<std::uint64_t> gone;
  for (std::uint64_t id : ids.ids())
    if (!Free(world, id) || !gone.insert(id).second) return Received(ERR_PET_EATEN_NOT_RIGHT);
  if (gone.empty()) return Received(ERR_ARGUMNET_ERROR);
  DropPets(world, gone);
  const auto stones = static_cast<std::uint32_t>(gone.size());
  world.Give(kDismemberYield, stones);
  return Received(ERR_OK, stones);
}

ItemRecievedMsg DismemberEquip(FixtureWorld& world, const IdList& ids) {
  std::set<std::uint64_t> gone;
  for (std::uint64_t id : ids.ids()) {
    auto piece = std::find_if(world.equipment.begin(), world.equipment.end(),
                              [id](const EquipmentInfo& e) { return e.id() == id; });
    if (piece == world.equipment.end()) return Received(ERR_ITEM_DO_NOT_EXIST);
    // A worn piece is refused because its wearer holds a copy, which would outlive the owned one.
    // An id listed twice is refused too, so it cannot pay two stones.
    if (Worn(world, id) || !gone.insert(id).second) return Received(ERR_ARGUMNET_ERROR);
  }
  if (gone.empty()) return Received(ERR_ARGUMNET_ERROR);
  world.equipment.erase(std::remove_if(world.equipment.begin(), world.equipment.end(),
                                       [&gone](const EquipmentInfo& e) { return gone.count(e.id()) != 0; }),
                        world.equipment.end());
  const auto stones = static_cast<std::uint32_t>(gone.size());
  world.Give(kDismemberYield, stones);
  return Received(ERR_OK, stones);
}

// The offers are fixed for each level, so a test can work out the values in advance. A level out
// of range gets an empty list that lives as long as the program, so the reference stays good.
const std::vector<std::pair<AttributeCodes, float>>& FosterOffer(int level) {
  // Up, unchanged and down, so that every kind of change shows.
  static const std::vector<std::pair<AttributeCodes, float>> offers[3] = {
      {{MaxHp, 12}, {PhyAttack, 3}, {MgkAttack, 3}, {PhyDefence, 0}, {MgkDefence, -1}},
      {{MaxHp, 24}, {PhyAttack, 6}, {MgkAttack, 6}, {PhyDefence, -2}, {MgkDefence, 0}},
      {{MaxHp, 40}, {PhyAttack, 9}, {MgkAttack, 9}, {PhyDefence, 4}, {MgkDefence, -3}},
  };
  static const std::vector<std::pair<AttributeCodes, float>> none;
  return level >= 0 && level < 3 ? offers[level] : none;
}

const std::vector<std::pair<std::int32_t, std::uint32_t>>& FosterCosts(int level) {
  // One list for each level, as pairs of object and count. Roll checks the level itself and takes
  // these from the bag.
  static const std::vector<std::pair<std::int32_t, std::uint32_t>> costs[3] = {
      {{8202, 1}}, {{8202, 2}}, {{8202, 4}, {201, 1}}};
  static const std::vector<std::pair<std::int32_t, std::uint32_t>> none;
  return level >= 0 && level < 3 ? costs[level] : none;
}

// Asking also writes: the missing foster entries are added to the pet, which is why the world is
// not const here.
PetInfoMsg GetPetFosterInfo(FixtureWorld& world, std::uint64_t petId) {
  CreatureBaseInfo* pet = FindPet(world, petId);
  if (!pet) return PetReply(ERR_PET_NOT_EXIST);
  FillFoster(*pet);
  SyncTeamCard(world, *pet);
  return PetReply(ERR_OK, pet);
}

// Pays and shows the offer; the pet's foster values change only with SavePetFoster.
PetInfoMsg FosterPet(FixtureWorld& world, std::uint64_t petId, int level) {
  CreatureBaseInfo* pet = FindPet(world, petId);
  if (!pet) return PetReply(ERR_PET_NOT_EXIST);
  const ErrorCodes error = Roll(world, *pet, level);
  if (error != ERR_OK) return PetReply(error);
  SyncTeamCard(world, *pet);
  return PetReply(ERR_OK, pet);
}

// Needs a FosterPet before it. Without a waiting offer, or when called a second time, Save
// refuses.
PetInfoMsg SavePetFoster(FixtureWorld& world, std::uint64_t petId) {
  CreatureBaseInfo* pet = FindPet(world, petId);
  if (!pet) return PetReply(ERR_PET_NOT_EXIST);
  const ErrorCodes error = Save(*pet);
  if (error != ERR_OK) return PetReply(error);
  SyncTeamCard(world, *pet);
  return PetReply(ERR_OK, pet);
}

UserInfoMsg GetFosterInfo(FixtureWorld& world) {
  FillFoster(*world.user.mutable_heroinfo());
  return UserReply(world, ERR_OK);
}

UserInfoMsg Foster(FixtureWorld& world, int level) {
  // Roll runs before UserReply copies the user, so the reply already carries the offer. The hero
  // is stored in the user itself and needs no card to follow it.
  return UserReply(world, Roll(world, *world.user.mutable_heroinfo(), level));
}

UserInfoMsg SaveFoster(FixtureWorld& world) { return UserReply(world, Save(*world.user.mutable_heroinfo())); }
