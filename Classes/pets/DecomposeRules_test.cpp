// The decomposition rules over small design tables: the expected yield of
// pets (experience, earlier forms with their eaten pets, merging), how an
// amount reads, which entries are offered, the "select all purple" visit
// past locked pets, the burst row and the removal of decomposed pieces.
#include "DecomposeRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "TableTestUtil.h"

namespace {

using tables::test::Row;

// A pet type: its yield slots (id, min, max), the other slots empty.
Row petType(int id, int prev, int req, std::vector<std::array<int, 3>> yield, int quality = 1, int dismemberable = 1) {
  // Keys are column positions and values the cell text, so this helper has to follow the pet
  // table's column order.
  Row r{{0, std::to_string(id)},
        {1, "pet " + std::to_string(id)},
        {3, std::to_string(quality)},
        {29, std::to_string(req)},
        {30, std::to_string(prev)},
        {31, "-1"},
        {39, std::to_string(dismemberable)}};
  // Slot g takes the three columns from 40 + 3g, so slot 1 fills 43, 44 and 45. All five slots are
  // written, the unused ones with id -1; a sixth yield passed in would be dropped.
  for (int g = 0; g < 5; ++g) {
    const bool used = g < static_cast<int>(yield.size());
    r[40 + 3 * g] = used ? std::to_string(yield[g][0]) : "-1";
    r[41 + 3 * g] = used ? std::to_string(yield[g][1]) : "0";
    r[42 + 3 * g] = used ? std::to_string(yield[g][2]) : "0";
  }
  return r;
}

class DecomposeRulesTest : public ::testing::Test {
protected:
  DecomposeRulesTest() {
    // 50010 evolves from 50009, whose step took three of object 201 and two
    // pets of type 50005.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({
        petType(50005, -1, -1, {{301, 1, 2}}),
        petType(50009, -1, 7, {{302, 1, 1}}),
        petType(50010, 50009, -1, {{303, 2, 4}, {301, 1, 1}}),
        petType(50020, -1, -1, {{301, 1, 3}}, 2),
        petType(50030, -1, -1, {}, 1, -1),
    });
    // Row 7 is the one 50009 names as its step: columns 2 and 3 hold an object and its count,
    // columns 12 and 13 the number of eaten pets and their type.
    Row req{{0, "7"}, {2, "201"}, {3, "3"}, {12, "2"}, {13, "50005"}};
    // Object slots 1 to 4 have their ids in columns 4, 6, 8 and 10, and the other eaten types sit
    // in columns 14 to 17. Marking them -1 leaves one object and one pet type in the step.
    for (int g = 1; g < 5; ++g) req[2 + 2 * g] = "-1";
    for (int k = 1; k < 5; ++k) req[13 + k] = "-1";
    w.tables.evolutionReq = tables::test::LoadRows<tables::EvolutionReqTable>({req});
  }
  // A negative `exp` leaves the Exp attribute out altogether instead of storing a zero, so the
  // default pet also covers a record without that entry.
  DataContract::CreatureBaseInfo pet(int type, float exp = -1) {
    DataContract::CreatureBaseInfo p;
    p.set_typeid_(static_cast<uint32_t>(type));
    p.set_level(1);
    if (exp >= 0) {
      auto* a = p.add_attributes();
      a->set_key(DataContract::Exp);
      a->set_value(exp);
    }
    return p;
  }

  coretest::CoreWorld w;
};

struct Gain {
  int id, low, high;
  // The expected entry has the operator, which is why the comparisons put it on the left of the
  // GainItem.
  bool operator==(const GainItem& g) const { return g.objectId == id && g.low == low && g.high == high; }
};

TEST_F(DecomposeRulesTest, PetYieldsCountExperienceEarlierFormsAndEatenPetsInTheOrderMet) {
  struct Case {
    const char* name;
    std::vector<DataContract::CreatureBaseInfo> pets;
    std::vector<Gain> expected;
  };
  // 30.7 experience counts as 30. For 50010 the step gives 201 three times, its own yield adds 303
  // and one 301, and two eaten 50005 add 301 at 1-2 each, so the existing 301 entry grows to 3-5
  // in place. Object 302, the yield of 50009 itself, is not expected.
  const std::vector<Case> cases = {
      {"a fresh pet gives its type's yield alone", {pet(50005)}, {{301, 1, 2}}},
      {"experience gives gold and one to all of it of 69901",
       {pet(50005, 30.7f)},
       {{1, 30, 30}, {69901, 1, 30}, {301, 1, 2}}},
      {"an evolved pet returns its step's objects, its own yield, then the eaten pets' yields",
       {pet(50010)},
       {{201, 3, 3}, {303, 2, 4}, {301, 1 + 2 * 1, 1 + 2 * 2}}},
      {"two pets of one type merge their amounts", {pet(50020), pet(50020)}, {{301, 2, 6}}},
      {"a type without yield slots gives nothing", {pet(50030)}, {}},
  };
  for (const Case& c : cases) {
    std::vector<GainItem> gains;
    // The same list goes through every pet of the case, which is what lets the two 50020 merge
    // from 1-3 into 2-6.
    for (const auto& p : c.pets) decompose::addPetYield(gains, p);
    // A differing size ends the whole test here, before the loop could index past the shorter
    // list.
    ASSERT_EQ(gains.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < gains.size(); ++i)
      EXPECT_TRUE(c.expected[i] == gains[i])
          << c.name << ": entry " << i << " is " << gains[i].objectId << " " << gains[i].low << "-" << gains[i].high;
  }
}

TEST_F(DecomposeRulesTest, AnAmountReadsAsARangeOnlyForObjectsWithTwoDifferentAmounts) {
  // 25 with a second amount of 0 stays a single number, and so do equal amounts. 20001 is still
  // below kFirstPetObject and reads as a range; 50001 is above it and shows its first amount
  // alone.
  const struct {
    GainItem gain;
    const char* text;
  } cases[] = {
      {{301, 1, 3}, "1~3"}, {{301, 4, 4}, "4"}, {{1, 25, 0}, "25"}, {{20001, 1, 2}, "1~2"}, {{50001, 2, 5}, "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(decompose::gainCountText(c.gain, "~"), c.text) << c.gain.objectId;
}

TEST_F(DecomposeRulesTest, PetsOfTheTeamCompanionsAndUndecomposableTypesAreNotOffered) {
  DataContract::PetList all;
  all.add_currentpets(11);
  DataContract::UserInfo user;
  user.add_companion(12);
  // Pet 13 fails by its type's -1 and pet 15 because type 50099 has no row. Pet 14 shows that a
  // lock alone does not keep a pet off the list.
  const struct {
    uint64_t id;
    int type;
    bool locked;
    int guide;
    bool offered;
  } cases[] = {
      {10, 50005, false, -1, true},
      {11, 50005, false, -1, false},
      {12, 50005, false, -1, false},
      {13, 50030, false, -1, false},
      {14, 50005, true, -1, true},
      {15, 50099, false, -1, false},
      // While the guide runs, only its type is offered.
      {16, 50005, false, 50020, false},
      {17, 50020, false, 50020, true},
  };
  for (const auto& c : cases) {
    DataContract::CreatureBaseInfo p = pet(c.type);
    p.set_id(c.id);
    p.set_locked(c.locked ? 1 : 0);
    EXPECT_EQ(decompose::offersPet(p, all, user, c.guide), c.offered) << c.id;
  }
}

TEST_F(DecomposeRulesTest, WornPiecesAndUndecomposableTypesAreNotOffered) {
  auto equipRow = [](int id, int dismemberable) {
    return Row{{0, std::to_string(id)}, {19, "-1"}, {77, std::to_string(dismemberable)}};
  };
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>({equipRow(20001, 1), equipRow(20002, 0)});
  // These checks prove that column 77 is the one the table reads. Without them a moved column
  // would look like a broken offering rule.
  ASSERT_NE(findRow(w.tables.equips, 20002), nullptr);
  ASSERT_EQ(findRow(w.tables.equips, 20002)->Dismemberable, 0) << "the test's column of Dismemberable";
  ASSERT_EQ(findRow(w.tables.equips, 20001)->Dismemberable, 1);
  DataContract::UserInfo user;
  auto wear = [](DataContract::CreatureBaseInfo* c, uint64_t id) {
    auto* e = c->add_equip();
    e->set_id(id);
    e->set_typeid_(20001);
  };
  wear(user.mutable_heroinfo(), 1);
  wear(user.add_petinfo(), 2);
  // Pieces 1, 2 and 3 share type 20001, so the id alone tells the worn ones from the free one.
  // Type 29999 has no row.
  const struct {
    uint64_t id;
    int type;
    bool offered;
  } cases[] = {{1, 20001, false}, {2, 20001, false}, {3, 20001, true}, {4, 20002, false}, {5, 29999, false}};
  for (const auto& c : cases) {
    DataContract::EquipmentInfo piece;
    piece.set_id(c.id);
    piece.set_typeid_(static_cast<uint32_t>(c.type));
    EXPECT_EQ(decompose::offersEquipment(piece, user), c.offered) << c.id;
  }
}

TEST_F(DecomposeRulesTest, SelectAllPurplePassesOverLockedPetsAndFinishesTheVisit) {
  // Indexes 0-5: qualities and locks; index 3 is already selected.
  const int quality[] = {2, 1, 2, 1, 2, 2};
  const bool locked[] = {false, true, true, false, false, true};
  auto q = [&](int i) { return quality[i]; };
  auto l = [&](int i) { return locked[i]; };
  // The list runs backwards so that the resulting selection proves the visit follows list order,
  // not index order.
  const std::vector<int> list = {5, 4, 3, 2, 1, 0};
  std::vector<int> selection = {3};
  // 4 and 0 join behind the 3 already there. Index 1 is locked too but not purple, so it is not
  // counted.
  EXPECT_EQ(decompose::selectAllPurple(list, selection, true, q, l), 2);  // 5 and 2 are locked
  EXPECT_EQ(selection, (std::vector<int>{3, 4, 0}));
  EXPECT_EQ(decompose::selectAllPurple(list, selection, false, q, l), 0);
  EXPECT_EQ(selection, (std::vector<int>{3})) << "the other selections stay";
}

TEST_F(DecomposeRulesTest, TheBurstRowShowsTenIconsAtMostAndSpacesThemOverSixHundredPoints) {
  // Twelve selected show 10 icons 600 / 10 = 60 apart, starting four steps left of the centre at
  // 400. Three would be 200 apart, but the limit makes it 130 and the row starts at 510. Zero
  // entries must give an all-zero row.
  const struct {
    int selected;
    int shown;
    float spacing;
    float firstX;
  } cases[] = {{12, 10, 60, 640 - 60 * 4}, {3, 3, 130, 640 - 130}, {1, 1, 130, 640}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    const decompose::AnimRow row = decompose::animRow(c.selected, 640);
    EXPECT_EQ(row.shown, c.shown) << c.selected;
    EXPECT_FLOAT_EQ(row.spacing, c.spacing) << c.selected;
    EXPECT_FLOAT_EQ(row.firstX, c.firstX) << c.selected;
  }
}

TEST_F(DecomposeRulesTest, DecomposedPiecesLeaveByTheirIdWhateverTheirPlace) {
  google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo> pieces;
  for (uint64_t id : {31, 32, 33, 34}) pieces.Add()->set_id(id);
  // The ids are out of order and 99 matches no piece, so neither sorted input nor a full match is
  // required.
  decompose::removeById(&pieces, {34, 32, 99});
  ASSERT_EQ(pieces.size(), 2);
  EXPECT_EQ(pieces.Get(0).id(), 31u);
  EXPECT_EQ(pieces.Get(1).id(), 33u);
}

}  // namespace
