#include "FixtureItem.h"

#include <algorithm>

#include "FixtureWorld.h"

using namespace DataContract;

namespace {

// Object ids the purchases move.
constexpr std::int32_t kActionPointsObject = 6;
// User attribute 34: the arena challenges left.
constexpr std::int32_t kPvPChallenges = 34;
constexpr std::uint32_t kStudRemove = static_cast<std::uint32_t>(-1);

EquipmentInfo* FindPiece(FixtureWorld& world, std::uint64_t id) {
  for (EquipmentInfo& piece : world.equipment)
    if (piece.id() == id) return &piece;
  return nullptr;
}

// The wearer's copies of `piece` (the hero's, a pet's and its team card).
void SyncWorn(FixtureWorld& world, const EquipmentInfo& piece) {
  auto sync = [&piece](CreatureBaseInfo& creature) {
    for (EquipmentInfo& worn : *creature.mutable_equip())
      if (worn.id() == piece.id()) worn = piece;
  };
  sync(*world.user.mutable_heroinfo());
  for (CreatureBaseInfo& card : *world.user.mutable_petinfo()) sync(card);
  for (CreatureBaseInfo& pet : world.pets) sync(pet);
}

ItemInfo* BagItem(FixtureWorld& world, std::int32_t objectId) {
  for (ItemInfo& held : *world.bag.mutable_items())
    if (held.typeid_() == static_cast<std::uint32_t>(objectId) && !held.has_uuid()) return &held;
  return nullptr;
}

bool EmptySocket(std::uint32_t value) { return value == kEmptySocket || static_cast<std::int32_t>(value) < 0; }

EquipmentInfoMsg EquipReply(ErrorCodes error) {
  EquipmentInfoMsg reply;
  reply.set_error(error);
  return reply;
}

// Pays `price` diamonds, bound ones first; false when both together fall
// short (nothing is paid then).
bool PayDiamonds(FixtureWorld& world, std::uint32_t price) {
  const float bound = world.HeroValue(BindedDiamond);
  const float free = world.HeroValue(Diamond);
  if (bound + free < static_cast<float>(price)) return false;
  const float fromBound = std::min(bound, static_cast<float>(price));
  world.SetHeroValue(BindedDiamond, bound - fromBound);
  world.SetHeroValue(Diamond, free - (static_cast<float>(price) - fromBound));
  return true;
}

}  // namespace

const std::vector<FixtureEquipEvolution>& FixtureEquipEvolutions() {
  static const std::vector<FixtureEquipEvolution> steps = {{20001, 20002, 2000, {{201, 2}}}};
  return steps;
}

ErrorCodes StudDiamond(FixtureWorld& world, std::uint64_t equipId, std::int32_t objId, std::uint32_t slot) {
  EquipmentInfo* piece = FindPiece(world, equipId);
  if (!piece) return ERR_ITEM_DO_NOT_EXIST;
  if (slot >= static_cast<std::uint32_t>(piece->diamonds_size())) return ERR_ARGUMNET_ERROR;
  const std::uint32_t held = piece->diamonds(static_cast<int>(slot));
  if (static_cast<std::uint32_t>(objId) == kStudRemove) {
    if (EmptySocket(held)) return ERR_ARGUMNET_ERROR;
    world.Give(static_cast<std::int32_t>(held), 1);
    piece->set_diamonds(static_cast<int>(slot), kEmptySocket);
  } else {
    if (!EmptySocket(held) || objId <= 0) return ERR_ARGUMNET_ERROR;
    ItemInfo* gem = BagItem(world, objId);
    if (!gem || gem->count() == 0) return ERR_ITEM_NOT_ENOUGH;
    gem->set_count(gem->count() - 1);
    piece->set_diamonds(static_cast<int>(slot), static_cast<std::uint32_t>(objId));
  }
  SyncWorn(world, *piece);
  return ERR_OK;
}

EquipmentInfoMsg UpgradeEquip(FixtureWorld& world, std::uint64_t equipId, bool allinone) {
  EquipmentInfo* piece = FindPiece(world, equipId);
  if (!piece) return EquipReply(ERR_ITEM_DO_NOT_EXIST);
  const std::uint32_t cap = 2 * world.user.heroinfo().level();
  if (piece->level() >= cap) return EquipReply(ERR_NOT_ENOUGH_LEVEL);
  EquipmentInfoMsg reply = EquipReply(ERR_OK);
  const std::uint32_t steps = allinone ? kAutoEnhanceSteps : 1;
  for (std::uint32_t i = 0; i < steps && piece->level() < cap; ++i) {
    const float cost = static_cast<float>(kEnhanceGoldPerLevel * piece->level());
    const float gold = world.HeroValue(Gold);
    if (gold < cost) break;
    world.SetHeroValue(Gold, gold - cost);
    piece->set_level(piece->level() + 1);
    *reply.add_equips() = *piece;
  }
  if (reply.equips_size() == 0) return EquipReply(ERR_NOT_ENOUGH_MONEY);
  SyncWorn(world, *piece);
  return reply;
}

EquipmentInfoMsg EvolveEquip(FixtureWorld& world, std::uint64_t equipId) {
  EquipmentInfo* piece = FindPiece(world, equipId);
  if (!piece) return EquipReply(ERR_ITEM_DO_NOT_EXIST);
  const FixtureEquipEvolution* step = nullptr;
  for (const FixtureEquipEvolution& s : FixtureEquipEvolutions())
    if (s.from == piece->typeid_()) step = &s;
  if (!step) return EquipReply(ERR_ARGUMNET_ERROR);
  if (world.HeroValue(Gold) < static_cast<float>(step->gold)) return EquipReply(ERR_NOT_ENOUGH_MONEY);
  for (const auto& [object, count] : step->objects) {
    const ItemInfo* held = BagItem(world, object);
    if (!held || held->count() < count) return EquipReply(ERR_ITEM_NOT_ENOUGH);
  }
  world.SetHeroValue(Gold, world.HeroValue(Gold) - static_cast<float>(step->gold));
  for (const auto& [object, count] : step->objects) {
    ItemInfo* held = BagItem(world, object);
    held->set_count(held->count() - count);
  }
  piece->set_typeid_(step->to);
  SyncWorn(world, *piece);
  EquipmentInfoMsg reply = EquipReply(ERR_OK);
  *reply.add_equips() = *piece;
  return reply;
}

BuyAPMsg PurchaseInfo(const FixtureWorld& world, std::int32_t placeholders) {
  BuyAPMsg reply = world.ActionPointsReply();
  if (placeholders == 2) reply.set_count(world.items.pvpBought);
  return reply;
}

BuyAPMsg BuyActionPointsToday(FixtureWorld& world) {
  if (world.actionPointsBought >= world.items.actionPointBuysPerDay) {
    BuyAPMsg refused = world.ActionPointsReply();
    refused.set_error(ERR_CAN_NOT_BUY_AP_TODAY);
    return refused;
  }
  return world.BuyActionPoints();
}

ErrorCodes BuyPvPPoints(FixtureWorld& world) {
  FixtureItems& items = world.items;
  if (items.pvpBought >= items.pvpBuysPerDay) return ERR_CAN_NOT_BUY_PVP_TODAY;
  const std::uint32_t price =
      items.pvpPrices.empty() ? 0 : items.pvpPrices[std::min<std::size_t>(items.pvpBought, items.pvpPrices.size() - 1)];
  if (!PayDiamonds(world, price)) return ERR_NOT_ENOUGH_DIAMOND;
  ++items.pvpBought;
  world.userAttributes[kPvPChallenges] += items.pvpPerBuy;
  return ERR_OK;
}

ErrorCodes BuyStageRun(FixtureWorld& world, std::uint32_t dungeonId, std::uint32_t stageId) {
  StageInfo* stage = nullptr;
  for (DungeonInfo& d : world.dungeons) {
    if (d.id() != dungeonId) continue;
    for (StageInfo& s : *d.mutable_info())
      if (s.id() == stageId) stage = &s;
  }
  if (!stage) return ERR_STAGE_ID_NOT_EXIST;
  if (stage->chargecount() >= world.items.stageRunBuysPerDay) return ERR_CAN_DO_IT_TODAY;
  // Stage runs are paid in bound diamonds (object 11), the hero's
  // BindedDiamond.
  const float bound = world.HeroValue(BindedDiamond);
  if (bound < static_cast<float>(world.items.stageRunPrice)) return ERR_NOT_ENOUGH_DIAMOND;
  world.SetHeroValue(BindedDiamond, bound - static_cast<float>(world.items.stageRunPrice));
  stage->set_chargecount(stage->chargecount() + 1);
  return ERR_OK;
}

ItemRecievedMsg UseObjectByTypeId(FixtureWorld& world, std::uint32_t type) {
  ItemRecievedMsg reply;
  if (type != world.items.potionId) {
    reply.set_error(ERR_ITEM_DO_NOT_EXIST);
    return reply;
  }
  ItemInfo* held = BagItem(world, static_cast<std::int32_t>(type));
  if (!held || held->count() == 0) {
    reply.set_error(ERR_ITEM_NOT_ENOUGH);
    return reply;
  }
  held->set_count(held->count() - 1);
  world.SetHeroValue(ActionPoints, world.HeroValue(ActionPoints) + static_cast<float>(world.items.potionActionPoints));
  reply.set_error(ERR_OK);
  KeyCountPair* gained = reply.add_items();
  gained->set_objectid(kActionPointsObject);
  gained->set_count(world.items.potionActionPoints);
  return reply;
}
