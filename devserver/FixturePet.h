// The pet and equipment calls of the loopback server's Game service, as
// rules over its world (FixtureWorld): the lineup (ChangePet), the
// companions (SetCompanion), locks (LockPet), the stuntman (SetStuntman), a
// pet's restore (RestorePet), the hero's profession (SwapProfession), the
// upgrade of a pet by eating others (UpgradePet), the evolution of a pet
// (EvolvePet) and of the hero (Evolve), and putting equipment on the hero
// (ChangeEquip) or a pet (ChangePetEquip), the collected pet types
// (GetPetGallery), decomposition of pets and pieces (DismemberPet,
// DismemberEquip) and fostering of a pet or the hero (GetPetFosterInfo,
// FosterPet, SavePetFoster; GetFosterInfo, Foster, SaveFoster).
//
// The world's own rules, not the game's: an upgrade raises the target by
// the experience the eaten pets give (UpgradeLevel) and costs the gold the
// client shows for it (UpgradeGoldCost); a restore
// takes a pet back to level 1; the evolution steps of pets and of the hero
// are the demo tables' (FixtureEvolutions, FixtureHeroEvolutions); a
// profession swap gives the
// hero its other profession (FixtureHeroProfessions); each pet or piece decomposed gives one
// evolution stone (kDismemberYield); a foster roll of level l costs
// FosterCosts()[l] and offers FosterOffer(l), a save adds the offer to the
// bonus, kept between 0 and kFosterLimit. A refused call changes nothing.
//
// Free functions over a world the caller owns, on the server's thread (the
// world's rule). Every reply is complete (every required field set).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "FixtureWorld.h"

// One pet evolution step: the type it turns a pet into, the gold, the
// objects (id, count) and the pets (type, count) it takes.
struct FixtureEvolution {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t gold = 0;
  std::vector<std::pair<std::int32_t, std::uint32_t>> objects;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pets;
};
// Pet type 50001 into 50002: 5000 gold, three of object 201 and one pet of
// type 50004.
const std::vector<FixtureEvolution>& FixtureEvolutions();

// One step of the hero's evolution (PlayerExpTable): the hero type and
// avatar it turns the hero into and the objects (id, count) it takes,
// object 1 being the hero's gold.
struct FixtureHeroEvolution {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t avatar = 0;
  std::vector<std::pair<std::int32_t, std::uint32_t>> objects;
};
// Hero types 1 into 2 and 1001 into 1002: 5000 gold and five of object 201.
const std::vector<FixtureHeroEvolution>& FixtureHeroEvolutions();

// The hero's other profession (PlayerExpTable OtherProfessionId): the hero
// type a profession swap turns `from` into, and that type's avatar. The
// form is kept: 1 and 1001 are first forms, 2 and 1002 their evolved ones.
struct FixtureHeroProfession {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t avatar = 0;
};
const std::vector<FixtureHeroProfession>& FixtureHeroProfessions();

constexpr std::uint32_t kLevelsAboveHero = 5;  // the package's configuration 3037

// The pet upgrade's price as the package's tables make it and the client
// computes it: configuration 7401's gold per point of experience, pet
// types at most level 60 (PetTable MaxLevel), each level's experience from
// curve 1 (CurveTable row = level, 50 x level squared, as every pet type's
// PetExpCurveId 1, A 1, B 0 reads it).
constexpr float kUpgradeGoldPerExp = 0.1f;
constexpr std::uint32_t kPetMaxLevel = 60;
// The experience a pet needs at `level` to reach the next one.
std::int64_t PetLevelExp(std::uint32_t level);
// The gold of feeding `eaten` to `target` (the hero of `world` sets the
// cap): the experience fed, the smaller of what the target still takes up
// to the cap (less its own experience) and what the eaten pets give (the
// experience of every level below theirs plus their own), times
// kUpgradeGoldPerExp, rounded to the nearest whole number.
std::uint32_t UpgradeGoldCost(const FixtureWorld& world, const DataContract::CreatureBaseInfo& target,
                              const std::vector<const DataContract::CreatureBaseInfo*>& eaten);

// Where feeding `eaten` to `target` takes it, as the client's upgrade
// screen previews it: the target's own experience plus what the eaten pets
// give pays each level's PetLevelExp in turn (a pool that meets the need
// exactly takes the level) up to the cap, min(the hero's level +
// kLevelsAboveHero, kPetMaxLevel); what is left stays as the card's
// experience, none at the cap.
struct UpgradeWalk {
  std::uint32_t level = 0;
  std::int64_t exp = 0;
};
UpgradeWalk UpgradeLevel(const FixtureWorld& world, const DataContract::CreatureBaseInfo& target,
                         const std::vector<const DataContract::CreatureBaseInfo*>& eaten);

// The team's four places: each non-zero id an owned pet, none twice and no
// companion (else ERR_PET_NOT_EXIST, ERR_ARGUMNET_ERROR); a pet keeps the
// position of the place's last pet, a new place takes the first even
// position the hero and the others leave. The user info and the formation's
// active lists follow.
DataContract::UserInfoMsg ChangePet(FixtureWorld& world, const DataContract::IdList& ids);
// Up to six companion ids (0 none): owned pets not in the team.
DataContract::UserInfoMsg SetCompanion(FixtureWorld& world, const DataContract::IdList& ids);
// Toggles each pet's lock (any value but 0 unlocks); the stuntman stays
// locked (ERR_ARGUMNET_ERROR).
DataContract::ErrorCodes LockPet(FixtureWorld& world, const DataContract::IdList& ids);
// Makes the pet the stuntman (0: none): it is locked, the old one gets back
// the lock it had.
DataContract::ErrorCodes SetStuntman(FixtureWorld& world, std::uint64_t petId);
// Level 1, no experience, no fostering; returns nothing to the bag.
DataContract::ItemRecievedMsg RestorePet(FixtureWorld& world, const DataContract::IdList& ids);
// The hero turns into its other profession (FixtureHeroProfessions); a
// hero type without one is refused (ERR_ARGUMNET_ERROR).
DataContract::UserInfoMsg SwapProfession(FixtureWorld& world);
// Eats `eaten` (owned, not the target, not locked, not in the team, not
// companions, not the stuntman: else ERR_PET_EATEN_NOT_RIGHT); the target
// must be below the cap (ERR_PET_LEVEL_TOO_HIGH) and the hero hold the
// upgrade's gold (ERR_NOT_ENOUGH_MONEY), which it pays.
DataContract::PetInfoMsg UpgradePet(FixtureWorld& world, std::uint64_t petId, const DataContract::IdList& eaten);
// The step of the target's type, paid with gold, objects and exactly the
// pets it takes (free pets as for an upgrade): ERR_PET_CAN_NOT_EVOLVE
// without a step, ERR_NOT_ENOUGH_MONEY, ERR_ITEM_NOT_ENOUGH,
// ERR_PET_EATEN_NOT_RIGHT.
DataContract::PetInfoMsg EvolvePet(FixtureWorld& world, std::uint64_t petId, const DataContract::IdList& eaten);
// The step of the hero's type, paid with its gold and objects:
// ERR_PET_CAN_NOT_EVOLVE without a step (the last form),
// ERR_NOT_ENOUGH_MONEY, ERR_ITEM_NOT_ENOUGH. The reply's user info carries
// the evolved hero.
DataContract::UserInfoMsg Evolve(FixtureWorld& world);
// A piece of the equipment list into slot 0-3 of the hero or of a pet (its
// team card too); ChangePetEquip takes the hero's id for the hero. A piece
// worn elsewhere moves. ERR_ITEM_DO_NOT_EXIST, ERR_PET_NOT_EXIST,
// ERR_ARGUMNET_ERROR for a slot outside 0-3.
DataContract::UserInfoMsg ChangeEquip(FixtureWorld& world, std::uint32_t slot, std::uint64_t equipId);
// The pet types collected: those of the pets owned, each once, in the order
// first owned.
DataContract::PetGalleryMsg PetGallery(const FixtureWorld& world);
DataContract::UserInfoMsg ChangePetEquip(FixtureWorld& world, std::uint64_t petId, std::uint32_t slot,
                                         std::uint64_t equipId);

// Decomposition: every id once, each a pet that may be eaten (as for an
// upgrade, ERR_PET_EATEN_NOT_RIGHT) or a piece of the equipment list worn by
// nobody (ERR_ITEM_DO_NOT_EXIST, ERR_ARGUMNET_ERROR when worn or twice).
// The pets or pieces leave; the reply names what the bag received.
constexpr std::int32_t kDismemberYield = 201;
DataContract::ItemRecievedMsg DismemberPet(FixtureWorld& world, const DataContract::IdList& ids);
DataContract::ItemRecievedMsg DismemberEquip(FixtureWorld& world, const DataContract::IdList& ids);

// Fostering. The offer of a roll of level l (0-2) per attribute: maximum
// health, physical attack, magic attack, physical and magic defence. The
// cost of level l, as (object, count) pairs the bag must hold
// (ERR_ITEM_NOT_ENOUGH); a level outside 0-2 is ERR_ARGUMNET_ERROR. A save
// without a pending offer is ERR_ARGUMNET_ERROR. The foster state of a
// creature without one reads as zeros.
constexpr float kFosterLimit = 50;
const std::vector<std::pair<DataContract::AttributeCodes, float>>& FosterOffer(int level);
const std::vector<std::pair<std::int32_t, std::uint32_t>>& FosterCosts(int level);
DataContract::PetInfoMsg GetPetFosterInfo(FixtureWorld& world, std::uint64_t petId);
DataContract::PetInfoMsg FosterPet(FixtureWorld& world, std::uint64_t petId, int level);
DataContract::PetInfoMsg SavePetFoster(FixtureWorld& world, std::uint64_t petId);
DataContract::UserInfoMsg GetFosterInfo(FixtureWorld& world);
DataContract::UserInfoMsg Foster(FixtureWorld& world, int level);
DataContract::UserInfoMsg SaveFoster(FixtureWorld& world);
