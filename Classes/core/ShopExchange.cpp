/*
 * Recounts a shop in one pass over its offer ids, writing payable times to a map and, for shops 5
 * and 6, building a display list with its own affordable counter. Both results are emptied first,
 * so a recount never adds to an old one. The cues are sent last, from the finished map: one clear
 * for the shop, then a push per payable offer.
 */
#include "ShopExchange.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "GameState.h"
#include "GameTables.h"
#include "ObjectRules.h"

namespace {
ShopCueSink& cueSink() {
  static ShopCueSink sink;
  return sink;
}
}  // namespace

void setShopCueSink(ShopCueSink sink) { cueSink() = std::move(sink); }

void calculateShopExchangeAvailable(int shop) {
  GameState& state = GameState::current();
  const GameTables& t = GameTables::current();
  const std::vector<int> ids = state.shopExchanges[shop];
  std::map<int, int>& affordable = state.shopAffordable[shop];
  affordable.clear();
  std::vector<ExchangeableItem>* offers = nullptr;
  int* counter = nullptr;
  if (shop == 5) {
    offers = &state.petExchanges;
    counter = &state.petExchangeAffordable;
  } else if (shop == 6) {
    offers = &state.equipExchanges;
    counter = &state.equipExchangeAffordable;
  }
  if (offers) {
    offers->clear();
    *counter = 0;
  }

  for (int id : ids) {
    const auto* row = findRow(t.exchanges, id);
    if (!row) continue;
    // -1 means no cost has been counted yet. An offer with only unused cost slots keeps it and
    // gets no entry.
    int times = -1;
    bool diamonds = false;
    for (const auto& cost : row->ExchangeConfig) {
      if (cost.Id == 2 || cost.Id == 5 || cost.Id == 11) {
        diamonds = true;  // paid in diamonds: never counted
        break;
      }
      if (cost.Id <= 0) continue;
      int possible;
      if (cost.Id < 50000) {
        const int count = std::atoi(cost.Count.c_str());
        // A cost of 0 or less cannot be divided by: not payable.
        possible = count > 0 ? static_cast<int>(std::min<int64_t>(getItemCount(cost.Id) / count, INT_MAX)) : 0;
      } else {
        possible = getPetCount(cost.Id, nullptr, {});
      }
      // The scarcest cost decides: 25 and then 1 gives 1.
      times = times < 0 ? possible : std::min(times, possible);
    }
    if (!diamonds && times > 0) affordable[id] = std::min(times, 99);

    if (!offers) continue;
    // Listing and the `affordable` mark go by the first cost alone, apart from the count above.
    const auto& first = row->ExchangeConfig[0];
    const int64_t held = getItemCount(first.Id);
    if (held < 1) continue;
    ExchangeableItem item;
    item.id = id;
    item.held = held;
    item.affordable = held >= std::atoi(first.Count.c_str());
    if (shop == 5) {
      if (const auto* pet = findRow(t.pets, row->ObjectId)) {
        item.quality = pet->Quality;
        item.aptitude = pet->Aptitude;
      }
    } else if (const auto* equip = findRow(t.equips, row->ObjectId)) {
      item.quality = equip->Quality;
      item.aptitude = equip->Aptitude;
      item.equipType = equip->EquipType;
    }
    if (item.affordable) ++*counter;
    offers->push_back(item);
  }

  if (offers) {
    // Swapped operands sort in descending order, which puts the affordable offers first; the
    // filler's index below relies on that. With 3 affordable, the blank lands at index 3 and the
    // rest start a new row at 4.
    std::stable_sort(offers->begin(), offers->end(),
                     [](const ExchangeableItem& a, const ExchangeableItem& b) { return b < a; });
    // Affordable offers fill whole rows of two.
    if (*counter % 2 == 1) offers->insert(offers->begin() + *counter, ExchangeableItem());
  }

  const int cueType = shop - 1;
  if (cueSink().clear) cueSink().clear(cueType);
  for (const auto& [id, times] : affordable) {
    // The cue's position is the offer's index in the shop's id list, not in the sorted display
    // list.
    auto at = std::find(ids.begin(), ids.end(), id);
    if (at != ids.end() && cueSink().push) cueSink().push(cueType, times, static_cast<int>(at - ids.begin()));
  }
}

void calculateShopExchangeAvailable() {
  for (int shop : {4, 5, 6}) calculateShopExchangeAvailable(shop);
}
