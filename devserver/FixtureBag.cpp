/*
 * Applies sales and gem compositions straight to the world's bag and gold. Both calls find their
 * entries through one lookup that hands back a pointer into the bag, and they finish every check
 * before the first write, so an early return needs no undoing.
 */
#include "FixtureBag.h"

#include <map>

#include "FixtureWorld.h"

using namespace DataContract;

namespace {

// Without `byUuid` only an entry whose UUID is unset or 0 matches, so an object with its own UUID
// is not taken for a plain stack.
ItemInfo* Held(FixtureWorld& world, std::uint32_t typeId, std::uint64_t uuid, bool byUuid) {
  for (ItemInfo& held : *world.bag.mutable_items()) {
    if (held.typeid_() != typeId) continue;
    if (byUuid ? held.uuid() == uuid : !held.has_uuid() || held.uuid() == 0) return &held;
  }
  return nullptr;
}

}  // namespace

const std::vector<FixtureGemComposition>& FixtureGemCompositions() {
  static const std::vector<FixtureGemComposition> steps = {{101, 102, 3, 1000}, {102, 103, 3, 5000}};
  return steps;
}

ErrorCodes SellObject(FixtureWorld& world, const ItemList& ids) {
  if (ids.items_size() == 0) return ERR_ARGUMNET_ERROR;
  // What each entry gives up, summed first so that nothing sells unless all can.
  std::map<ItemInfo*, std::uint32_t> taken;
  std::uint64_t gold = 0;
  for (const ItemInfo& sold : ids.items()) {
    if (sold.count() == 0) return ERR_ARGUMNET_ERROR;
    if (sold.typeid_() >= kFirstKeptObject && sold.typeid_() <= kLastKeptObject) return ERR_ITEM_CAN_NOT_DELETE;
    ItemInfo* held = Held(world, sold.typeid_(), sold.uuid(), sold.has_uuid() && sold.uuid() != 0);
    if (!held) return ERR_ITEM_NOT_ENOUGH;
    std::uint32_t& sum = taken[held];
    // Lines naming the same bag entry share one sum: two lines of 1 against 1 held fail on the
    // second.
    sum += sold.count();
    if (sum > held->count()) return ERR_ITEM_NOT_ENOUGH;
    gold += static_cast<std::uint64_t>(kBagSalePrice) * sold.count();
  }
  // An entry sold down to 0 stays in the bag with that count.
  for (auto& [held, count] : taken) held->set_count(held->count() - count);
  world.SetHeroValue(Gold, world.HeroValue(Gold) + static_cast<float>(gold));
  return ERR_OK;
}

ErrorCodes CompositeDiamond(FixtureWorld& world, std::uint32_t gem) {
  const FixtureGemComposition* step = nullptr;
  for (const FixtureGemComposition& s : FixtureGemCompositions())
    if (s.gem == gem) step = &s;
  if (!step) return ERR_ITEM_CAN_NOT_UPGRADE;
  ItemInfo* held = Held(world, gem, 0, false);
  if (!held || held->count() < step->count) return ERR_ITEM_NOT_ENOUGH;
  const float gold = world.HeroValue(Gold);
  if (gold < static_cast<float>(step->gold)) return ERR_NOT_ENOUGH_MONEY;
  // With 7 of gem 101 and 1500 gold, 4 gems and 500 gold remain.
  held->set_count(held->count() - step->count);
  world.SetHeroValue(Gold, gold - static_cast<float>(step->gold));
  world.Give(static_cast<std::int32_t>(step->next), 1);
  return ERR_OK;
}
