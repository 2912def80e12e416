// The formation rules: slots of positions and where a placed unit lands
// (an unplaced pet never displaces the hero), what a drop does, writing
// positions back with the friend position, and presets on records with
// missing or short lists.
#include "FormationRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formation::Drop;

DataContract::FormationInfo record(std::vector<int> items, std::vector<uint64_t> ids, int index = 0) {
  DataContract::FormationInfo f;
  f.set_index(index);
  for (int k = 0; k <= index; ++k) {
    auto* info = f.add_info();
    auto* pets = f.add_pets();
    if (k != index) continue;
    for (int v : items) info->add_items(v);
    for (uint64_t v : ids) pets->add_ids(v);
  }
  return f;
}

std::vector<int> itemsOf(const DataContract::FormationInfo& f) {
  const auto& items = f.info(f.index()).items();
  return std::vector<int>(items.begin(), items.end());
}

TEST(FormationRules, APositionsSlotAndWhereAPlacedUnitLands) {
  struct Case {
    int position;
    int slot;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 0}, {2, 1}, {10, 5}, {11, 5}, {12, 6}, {-1, -1}, {-2, -1}}) {
    EXPECT_EQ(formation::slotOfPosition(c.position), c.slot) << c.position;
  }

  const std::array<bool, 6> heroOnly = {true, false, false, false, false, false};
  const std::array<bool, 6> full = {true, true, true, true, true, true};
  const std::array<bool, 6> gap = {true, true, true, false, true, true};
  struct Place {
    int slot;
    std::array<bool, 6> occupied;
    int landed;
  };
  const std::vector<Place> places = {
      {3, heroOnly, 3},                     // a slot of the panel is kept, free or not
      {0, heroOnly, 0}, {-1, heroOnly, 1},  // an unplaced pet: the lowest free slot, never the hero's
      {6, gap, 3},      {-1, full, -1},     // no room: not placed at all
      {7, full, -1},
  };
  for (const Place& p : places) {
    EXPECT_EQ(formation::chooseSlot(p.slot, p.occupied), p.landed) << p.slot;
  }
  // The unplaced pet's position -1 no longer reads as slot 0.
  EXPECT_EQ(formation::chooseSlot(formation::slotOfPosition(-1), heroOnly), 1);
}

TEST(FormationRules, WhatADropDoes) {
  struct Case {
    int target;
    bool inside, pet, delegate;
    Drop drop;
  };
  const std::vector<Case> cases = {
      {2, true, true, true, Drop::OnSlot},   {0, false, false, false, Drop::OnSlot}, {-1, true, true, true, Drop::Home},
      {-1, false, true, true, Drop::Remove}, {-1, false, false, true, Drop::Home},  // the hero never leaves
      {-1, false, true, false, Drop::Home},                                         // nor a pet without a delegate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formation::dropOutcome(c.target, c.inside, c.pet, c.delegate), c.drop)
        << c.target << " " << c.inside << " " << c.pet << " " << c.delegate;
  }
}

TEST(FormationRules, WritingBackMarksChangesAndDropsAFriendOnATakenPosition) {
  DataContract::FormationInfo f = record({0, 2, 4, -1, -1, 8}, {2001, 2002, 0, 0});
  int friendPosition = 8;
  // Unchanged positions: no change, the friend stays.
  EXPECT_FALSE(formation::writeBack(f, {{0, 1001, 0}, {1, 2001, 2}, {1, 2002, 4}}, friendPosition));
  EXPECT_EQ(friendPosition, 8);
  EXPECT_EQ(itemsOf(f), (std::vector<int>{0, 2, 4, -1, -1, 8}));

  // A pet moved onto the friend's position: a change, the friend goes.
  EXPECT_TRUE(formation::writeBack(f, {{0, 1001, 0}, {1, 2001, 8}, {1, 2002, 4}}, friendPosition));
  EXPECT_EQ(friendPosition, formation::kNoFriend);
  EXPECT_EQ(itemsOf(f), (std::vector<int>{0, 8, 4, -1, -1, -1}));

  // A pet not in the lineup list has no entry; the friend entry alone is
  // no change.
  int placed = 10;
  EXPECT_FALSE(formation::writeBack(f, {{1, 2999, 6}}, placed));
  EXPECT_EQ(itemsOf(f), (std::vector<int>{0, 8, 4, -1, -1, 10}));

  // A record without its active lists, or with short ones, is written only
  // where it has entries.
  DataContract::FormationInfo none;
  none.set_index(2);
  EXPECT_FALSE(formation::writeBack(none, {{0, 1001, 4}}, placed));
  DataContract::FormationInfo shortList = record({0, 2}, {2001, 2002});
  EXPECT_FALSE(formation::writeBack(shortList, {{1, 2002, 6}}, placed));
  EXPECT_TRUE(formation::writeBack(shortList, {{0, 1001, 4}}, placed));
  EXPECT_EQ(itemsOf(shortList), (std::vector<int>{4, 2}));
}

TEST(FormationRules, PresetsWriteOnlyTheActiveListsExistingEntries) {
  struct Case {
    const char* name;
    DataContract::FormationInfo record;
    std::string text;
    DataContract::ErrorCodes answer;
    bool changed;
    std::vector<int> items;  // afterwards; empty: not looked at
  };
  const std::vector<Case> cases = {
      {"equal",
       record({0, 2, 4, 6, 8, 10}, {1, 2, 0, 0}),
       "0;2;4;6;8;10",
       DataContract::ERR_OK,
       false,
       {0, 2, 4, 6, 8, 10}},
      {"differs",
       record({0, 2, 4, 6, 8, 10}, {1, 2, 0, 0}),
       "2;0;4;6;8;-1",
       DataContract::ERR_OK,
       true,
       {2, 0, 4, 6, 8, -1}},
      {"second formation",
       record({0, 2, 4, 6, 8, 10}, {1, 2, 0, 0}, 1),
       "4;2;0;6;8;10",
       DataContract::ERR_OK,
       true,
       {4, 2, 0, 6, 8, 10}},
      {"longer than the list", record({0, 2, 4}, {1}), "0;2;4;6;8;10", DataContract::ERR_OK, false, {0, 2, 4}},
      {"shorter than the list",
       record({0, 2, 4, 6, 8, 10}, {1}),
       "6;2",
       DataContract::ERR_OK,
       true,
       {6, 2, 4, 6, 8, 10}},
      {"no lists", DataContract::FormationInfo(), "0;2;4;6;8;10", DataContract::ERR_UNKNOWN, false, {}},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    bool changed = !c.changed;
    EXPECT_EQ(formation::applyPreset(c.record, c.text, changed), c.answer);
    EXPECT_EQ(changed, c.changed);
    if (!c.items.empty()) {
      EXPECT_EQ(itemsOf(c.record), c.items);
    }
  }
  // Info[Index] present but Pets[Index] missing is refused too.
  DataContract::FormationInfo halfway = record({0, 2, 4, 6, 8, 10}, {});
  halfway.clear_pets();
  bool changed = true;
  EXPECT_EQ(formation::applyPreset(halfway, "2;0;4;6;8;10", changed), DataContract::ERR_UNKNOWN);
  EXPECT_FALSE(changed);
  EXPECT_EQ(itemsOf(halfway), (std::vector<int>{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(formation::presetPieces("0;2;4;6;8;10"), 6);
  EXPECT_EQ(formation::presetPieces("0;2;4"), 3);
}

}  // namespace
