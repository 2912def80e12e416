/*
 * Checks the pet and equipment orders and the sort label against small hand-made tables. The pet
 * tests fill the fixture's list, sort its indexes and compare the resulting ids, mostly in both
 * directions, because some keys reverse with the direction and others do not. The equipment test
 * compares the indexes themselves.
 */
#include "PetEquipSort.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;

class PetSortTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Type -> quality, max level, next form.
    auto row = [](int id, int quality, int maxLevel, int next) {
      return Row{{0, std::to_string(id)},
                 {3, std::to_string(quality)},
                 {7, std::to_string(maxLevel)},
                 {31, std::to_string(next)}};
    };
    // Type 2 has no next form (-1), so its pets cannot become ready to evolve at any level.
    w.tables.pets = LoadRows<tables::PetTable>({row(1, 1, 10, 2), row(2, 2, 10, -1), row(3, 3, 10, 4)});
  }
  DataContract::CreatureBaseInfo& pet(uint64_t id, int type, int level = 1) {
    auto& p = w.addPet(id, type);
    p.set_level(static_cast<uint32_t>(level));
    return p;
  }
  // Starts from list order and maps the sorted indexes back to ids, so expectations name pets
  // rather than positions.
  std::vector<uint64_t> sorted(bool asc, int type) {
    std::vector<int> indexes;
    for (int i = 0; i < w.state.allPets.pets_size(); ++i) indexes.push_back(i);
    sortPets(indexes, asc, type);
    std::vector<uint64_t> ids;
    for (int i : indexes) ids.push_back(w.state.allPets.pets(i).id());
    return ids;
  }
  CoreWorld w;
};

using Ids = std::vector<uint64_t>;

TEST_F(PetSortTest, EqualPetsKeepListOrderOrItsReverse) {
  pet(1, 1);
  pet(2, 1);
  pet(3, 1);
  EXPECT_EQ(sorted(true, kPetSortNone), (Ids{1, 2, 3}));
  EXPECT_EQ(sorted(false, kPetSortNone), (Ids{3, 2, 1}));
}

TEST_F(PetSortTest, LockedPetsNeverComeFirst) {
  pet(1, 3).set_locked(1);
  pet(2, 1);
  pet(3, 2).set_locked(1);
  pet(4, 3);
  for (bool asc : {true, false}) {
    Ids ids = sorted(asc, kPetSortNone);
    // Pets 2 and 4 are the unlocked ones; which of them leads depends on quality, so either order
    // passes here.
    EXPECT_TRUE((ids[0] == 2 || ids[0] == 4) && (ids[1] == 2 || ids[1] == 4)) << asc;
  }
  EXPECT_EQ(sorted(false, kPetSortNone), (Ids{4, 2, 1, 3}));  // then higher quality first
  EXPECT_EQ(sorted(true, kPetSortNone), (Ids{2, 4, 3, 1}));
}

TEST_F(PetSortTest, ChosenQualityFirstThenLineup) {
  pet(1, 1);
  pet(2, 2);
  pet(3, 3);
  pet(4, 2);
  w.state.allPets.add_currentpets(4);
  // Pets 2 and 4 share the chosen quality and lead; 4 is in the lineup, so it goes first
  // descending and second ascending. The others follow by quality, 3 before 1 and then reversed.
  EXPECT_EQ(sorted(false, kPetSortQuality2), (Ids{4, 2, 3, 1}));
  EXPECT_EQ(sorted(true, kPetSortQuality2), (Ids{2, 4, 1, 3}));
}

TEST_F(PetSortTest, ReadyToEvolveAndNewest) {
  pet(1, 1, 10);  // at its max level with a next form: ready
  pet(2, 2, 10);  // no next form
  pet(3, 3, 5);
  // Pet 2 is also at level 10 but lacks a next form, and pet 3 is at 5 of 10, which leaves pet 1
  // alone as ready.
  EXPECT_EQ(sorted(false, kPetSortEvolvable).front(), 1u);
  EXPECT_EQ(sorted(true, kPetSortEvolvable).back(), 1u);

  // Empties the list so that ids 1 to 3 can be used again without the earlier pets.
  w.state.allPets.Clear();
  pet(1, 1).set_birthday(100);
  pet(2, 1).set_birthday(300);
  pet(3, 1).set_birthday(200);
  EXPECT_EQ(sorted(false, kPetSortNewest), (Ids{2, 3, 1}));
  EXPECT_EQ(sorted(true, kPetSortNewest), (Ids{2, 3, 1}));
}

TEST_F(PetSortTest, LaterKeysFollowTheDirection) {
  pet(1, 1, 5).set_name("b");
  pet(2, 1, 5).set_name("a");
  pet(3, 1, 7).set_name("a");
  pet(4, 1, 7).set_name("a");
  // Index 3 is pet 4, which ties with pet 3 on quality, name and level, so the comparison reaches
  // Exp.
  auto* exp = w.state.allPets.mutable_pets(3)->add_attributes();
  exp->set_key(DataContract::Exp);
  exp->set_value(5);
  pet(5, 99, 1);  // no table row
  // Name outranks level: pet 1 (\"b\", level 5) comes after pet 3 (\"a\", level 7).
  EXPECT_EQ(sorted(true, kPetSortNone), (Ids{5, 2, 3, 4, 1}));
  EXPECT_EQ(sorted(false, kPetSortNone), (Ids{1, 4, 3, 2, 5}));
  std::vector<int> bad = {7, -1, 0};
  // With five pets, 7 and -1 both read as the default pet, and only the final index comparison
  // separates them.
  sortPets(bad, true, kPetSortNone);  // indexes outside the list do not fail
  EXPECT_EQ(bad.size(), 3u);
}

TEST(EquipSort, TypeQualityAptitudeEvolutionLevel) {
  CoreWorld w;
  auto row = [](int id, int type, int quality, int aptitude, int evolutions) {
    return Row{{0, std::to_string(id)},
               {10, std::to_string(type)},
               {16, std::to_string(quality)},
               {17, std::to_string(aptitude)},
               {18, std::to_string(evolutions)}};
  };
  w.tables.equips = LoadRows<tables::EquipTable>({
      row(20001, 2, 1, 1, 0),
      row(20002, 1, 1, 1, 0),
      row(20003, 1, 3, 1, 0),
      row(20004, 1, 3, 5, 0),
      row(20005, 1, 3, 5, 2),
  });
  // Appends to the list, so a piece's index is the order of its call.
  auto piece = [&](int type, int level) {
    auto* e = w.play.m_equipments.add_equips();
    e->set_typeid_(static_cast<uint32_t>(type));
    e->set_level(static_cast<uint32_t>(level));
  };
  piece(20001, 1);  // 0
  piece(20002, 1);  // 1
  piece(20003, 1);  // 2
  piece(20004, 1);  // 3
  piece(20004, 9);  // 4
  piece(20005, 1);  // 5
  piece(20004, 9);  // 6: equal to 4
  piece(29999, 1);  // 7: no row, type 0 first
  std::vector<int> indexes = {0, 1, 2, 3, 4, 5, 6, 7};
  sortEquips(indexes);
  // Pieces 5, 4, 6, 3, 2 and 1 share type 1: 5 leads by evolutions, 4 and 6 beat 3 by level 9 over
  // 1, 2 falls behind on aptitude and 1 on quality. Piece 0 is last with type 2.
  EXPECT_EQ(indexes, (std::vector<int>{7, 5, 4, 6, 3, 2, 1, 0}));
}

TEST(PetSortText, LabelsByType) {
  CoreWorld w;
  w.dictionary = {{7030, "Sort: %s"}, {7031, "Q0"}, {7033, "Q2"}, {7035, "Default"}, {7036, "Newest"}};
  const std::pair<int, const char*> cases[] = {
      {0, "Sort: Q0"},     {2, "Sort: Q2"},      {4, "Sort: Default"},
      {5, "Sort: Newest"}, {6, "Sort: Default"}, {42, "Sort: Default"},
  };
  for (const auto& [type, text] : cases) EXPECT_EQ(createPetSortText(type), text) << type;
  w.dictionary[7030] = "Sort %d";  // a replaced text that does not fit
  // The label is text, so `%d` stays as written and the label is appended after a space.
  EXPECT_EQ(createPetSortText(5), "Sort %d Newest");
}

}  // namespace
