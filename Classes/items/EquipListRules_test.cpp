// The pick lists' rules: the fixed order of the equipment rows (worn pieces
// first, then quality, aptitude, evolutions and level, ties kept), which pets
// a pet list offers and in what order, who wears a piece, the cell kind of a
// pick row and the decomposition yield lines.
#include "EquipListRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

Row equipRow(int id, int slotType, int quality, int aptitude, int evolutions) {
  return {{0, std::to_string(id)},       {1, "piece" + std::to_string(id)}, {10, std::to_string(slotType)},
          {16, std::to_string(quality)}, {17, std::to_string(aptitude)},    {18, std::to_string(evolutions)}};
}

Row petRow(int id, int quality, int evolutions) {
  return {{0, std::to_string(id)}, {3, std::to_string(quality)}, {37, std::to_string(evolutions)}};
}

class EquipListRulesTest : public ::testing::Test {
protected:
  EquipListRulesTest() {
    // Slot 0 pieces 20001-20006, one slot-1 piece.
    w.tables.equips = LoadRows<tables::EquipTable>({equipRow(20001, 1, 1, 2, 0), equipRow(20002, 1, 3, 2, 0),
                                                    equipRow(20003, 1, 3, 5, 0), equipRow(20004, 1, 3, 5, 1),
                                                    equipRow(20005, 1, 1, 2, 0), equipRow(21001, 2, 4, 9, 9)});
  }
  DataContract::EquipmentInfo& piece(uint64_t id, int type, uint32_t level = 1) {
    auto* p = pieces.Add();
    p->set_id(id);
    p->set_typeid_(static_cast<uint32_t>(type));
    p->set_level(level);
    return *p;
  }
  // Dresses `creature` with `ids` in slots 0 on (0: empty).
  static void dress(DataContract::CreatureBaseInfo& creature, std::vector<uint64_t> ids) {
    creature.clear_equip();
    for (uint64_t id : ids) {
      auto* e = creature.add_equip();
      e->set_id(id);
      e->set_typeid_(id ? 20001 : 0);
    }
  }
  std::vector<uint64_t> ids(const std::vector<int>& rows) const {
    std::vector<uint64_t> out;
    for (int r : rows) out.push_back(pieces.Get(r).id());
    return out;
  }

  coretest::CoreWorld w;
  equiplist::Pieces pieces;
};

TEST_F(EquipListRulesTest, EquipRowsPutWornPiecesFirstThenTheBetterOnesAndKeepTies) {
  piece(1, 20001);
  piece(2, 20002);
  piece(3, 20003);
  piece(4, 20004);
  piece(5, 20003, 7);
  piece(6, 21001);   // another slot
  piece(7, 20005);   // ties with 1 on everything
  piece(8, 99999);   // no table row
  piece(9, 20001);   // worn by the second lineup pet
  piece(10, 20001);  // worn by the first lineup pet
  DataContract::UserInfo user;
  dress(*user.mutable_heroinfo(), {2});
  auto* first = user.add_petinfo();
  first->set_id(501);
  dress(*first, {10});
  auto* second = user.add_petinfo();
  second->set_id(502);
  dress(*second, {9});
  DataContract::CreatureBaseInfo creature;
  dress(creature, {7});

  // The creature's own, the hero's, the pets' in lineup order, then quality
  // 3 with aptitude 5 (more evolutions first, then the higher level), then
  // the rest in list order.
  EXPECT_EQ(ids(equiplist::equipPickRows(pieces, 0, creature, user)), (std::vector<uint64_t>{7, 2, 10, 9, 4, 5, 3, 1}));
  EXPECT_EQ(ids(equiplist::equipPickRows(pieces, 1, creature, user)), (std::vector<uint64_t>{6}));

  // A creature wearing nothing (an empty Equip list) puts no piece first.
  EXPECT_EQ(ids(equiplist::equipPickRows(pieces, 0, DataContract::CreatureBaseInfo(), user)),
            (std::vector<uint64_t>{2, 10, 9, 4, 5, 3, 1, 7}));
}

TEST_F(EquipListRulesTest, TheWornPieceComesFirstWhateverTheSizeOfItsId) {
  const uint64_t big = (uint64_t{1} << 32) + 5;
  piece(5, 20002);
  piece(big, 20001);
  DataContract::CreatureBaseInfo creature;
  dress(creature, {big});
  EXPECT_EQ(ids(equiplist::equipPickRows(pieces, 0, creature, DataContract::UserInfo())),
            (std::vector<uint64_t>{big, 5}));
}

TEST_F(EquipListRulesTest, WearerIsTheHeroElseTheFirstLineupPetWithAnId) {
  DataContract::UserInfo user;
  user.mutable_heroinfo()->set_name("hero");
  dress(*user.mutable_heroinfo(), {0, 11});
  auto* placeholder = user.add_petinfo();  // an empty place wears what it names
  dress(*placeholder, {12});
  auto* pet = user.add_petinfo();
  pet->set_id(501);
  pet->set_name("fire");
  dress(*pet, {12, 11});
  DataContract::EquipmentInfo p;
  p.set_id(11);
  ASSERT_NE(equiplist::equipWearer(p, 1, user), nullptr);
  EXPECT_EQ(equiplist::equipWearer(p, 1, user)->name(), "hero");
  p.set_id(12);
  ASSERT_NE(equiplist::equipWearer(p, 0, user), nullptr);
  EXPECT_EQ(equiplist::equipWearer(p, 0, user)->name(), "fire");
  EXPECT_EQ(equiplist::equipWearer(p, 1, user), nullptr);  // another slot
  EXPECT_EQ(equiplist::equipWearer(p, 7, user), nullptr);  // no such slot
}

TEST_F(EquipListRulesTest, PickCellKindFollowsTheSlotOfTheCreature) {
  DataContract::CreatureBaseInfo creature;
  EXPECT_EQ(equiplist::pickCellKind(creature, 0), equiplist::kPutOnCell);  // an empty Equip list
  dress(creature, {0, 11});
  EXPECT_EQ(equiplist::pickCellKind(creature, 0), equiplist::kPutOnCell);
  EXPECT_EQ(equiplist::pickCellKind(creature, 1), equiplist::kChangeCell);
  EXPECT_EQ(equiplist::pickCellKind(creature, 3), equiplist::kPutOnCell);
}

TEST_F(EquipListRulesTest, PetRowsLeaveOutTheTakenAndHiddenAndSortByQualityEvolutionsLevelName) {
  w.tables.pets =
      LoadRows<tables::PetTable>({petRow(50001, 1, 0), petRow(50002, 3, 0), petRow(50003, 3, 2), petRow(50009, 5, 5)});
  DataContract::PetList list;
  auto add = [&](uint64_t id, int type, uint32_t level, const char* name) {
    auto& pet = coretest::CoreWorld::addPetTo(list, id, type);
    pet.set_level(level);
    pet.set_name(name);
  };
  add(1, 50001, 9, "b");
  add(2, 50002, 1, "z");
  add(3, 50003, 1, "a");
  add(4, 50002, 1, "c");
  add(5, 50001, 9, "a");   // sorts before 1 by name
  add(6, 50009, 1, "m");   // hidden type
  add(7, 50002, 1, "c");   // the same as 4: stays after it
  add(8, 50002, 5, "x");   // the pet being changed
  add(9, 50003, 9, "k");   // a companion
  add(10, 50003, 9, "k");  // a lineup member
  DataContract::UserInfo user;
  user.add_companion(9);
  user.add_petinfo()->set_id(10);

  auto idsOf = [&](const std::vector<int>& rows) {
    std::vector<uint64_t> out;
    for (int r : rows) out.push_back(list.pets(r).id());
    return out;
  };
  EXPECT_EQ(idsOf(equiplist::petPickRows(list.pets(), 8, user, {50009})), (std::vector<uint64_t>{3, 4, 7, 2, 5, 1}));
  // With no hidden types, only the changed pet, the companion and the team
  // member stay out.
  EXPECT_EQ(idsOf(equiplist::petPickRows(list.pets(), 8, user, {})), (std::vector<uint64_t>{6, 3, 4, 7, 2, 5, 1}));
  // An empty configuration 9001 hides nothing.
  w.setConfig({{equiplist::kHiddenPetTypesConfig, ""}});
  EXPECT_TRUE(equiplist::hiddenPetTypes().empty());
  w.setConfig({{equiplist::kHiddenPetTypesConfig, "50009;50001"}});
  EXPECT_EQ(equiplist::hiddenPetTypes(), (std::vector<int>{50009, 50001}));
}

TEST_F(EquipListRulesTest, YieldLineShowsOneCountOrARange) {
  w.dictionary = {{11550, "%s x%d"}, {11038, "%s x%d-%d"}};
  struct Case {
    int low, high;
    const char* text;
  } cases[] = {{3, 3, "gem x3"}, {0, 5, "gem x5"}, {4, 0, "gem x4"}, {2, 4, "gem x2-4"}, {1, 2, "gem x1-2"}};
  for (const Case& c : cases) EXPECT_EQ(equiplist::yieldLine("gem", c.low, c.high), c.text) << c.low << "," << c.high;
}

TEST_F(EquipListRulesTest, GainNamesComeFromTheItemOrTheEquipmentTable) {
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "11"}, {1, "stone"}}});
  EXPECT_EQ(equiplist::gainName(11), "stone");
  EXPECT_EQ(equiplist::gainName(20001), "piece20001");
  EXPECT_EQ(equiplist::gainName(19999), "");
  EXPECT_EQ(equiplist::gainName(50001), "");
}

}  // namespace
