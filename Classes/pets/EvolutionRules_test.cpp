// The evolution's requirements: the lack-code table with its precedence,
// the rows and codes of a pet's and the hero's next form, and the material
// pets an evolution eats (never a locked, team, companion or stuntman pet).
#include "EvolutionRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "ObjectRules.h"
#include "PlayTestSupport.h"

namespace {

using tables::test::Row;

TEST(EvolutionRulesTest, TheLackCodeTableWithItsPrecedence) {
  struct Case {
    int all, free, needed, flags, expected;
  };
  const std::vector<Case> cases = {
      {3, 3, 2, 0, petevo::kMet},
      {1, 1, 2, kPetLocked, petevo::kTooFew},  // too few wins over every flag
      {2, 0, 2, kPetLocked | kPetInLineup | kPetStuntman | kPetCompanion, petevo::kLocked},
      {2, 0, 2, kPetInLineup | kPetStuntman | kPetCompanion, petevo::kInTeam},
      {2, 0, 2, kPetStuntman | kPetCompanion, petevo::kStuntman},
      {2, 1, 2, kPetCompanion, petevo::kCompanion},
      {2, 2, 2, kPetLocked, petevo::kMet},  // enough free ones: the flags do not matter
  };
  for (const Case& c : cases)
    EXPECT_EQ(petevo::petLack(c.all, c.free, c.needed, c.flags), c.expected)
        << c.all << " " << c.free << " " << c.needed << " " << c.flags;
  EXPECT_EQ(petevo::firstLack({0, 0, 3, 1}), 2);
  EXPECT_EQ(petevo::firstLack({0, 0}), -1);
  EXPECT_EQ(petevo::firstLack({}), -1);
}

class EvolutionRulesWorld : public ::testing::Test {
protected:
  EvolutionRulesWorld() {
    // 50001 evolves by row 7: two of object 301, two pets of 60001 and two
    // of 60002. 50009 has no next step.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({{{0, "50001"}, {29, "7"}}, {{0, "50009"}, {29, "-1"}}});
    Row req{{0, "7"}, {2, "301"}, {3, "2"}, {12, "2"}, {13, "60001"}, {14, "60002"}, {18, "500"}};
    for (int g = 1; g < 5; ++g) req[2 + 2 * g] = "-1";
    for (int k = 2; k < 5; ++k) req[13 + k] = "-1";
    w.tables.evolutionReq = tables::test::LoadRows<tables::EvolutionReqTable>({req});
    w.addPet(1, 50001);  // 0: the target
  }
  DataContract::CreatureBaseInfo& pet(uint64_t id, int type, uint32_t level, uint32_t locked = 0) {
    DataContract::CreatureBaseInfo& p = w.addPet(id, type, locked);
    p.set_level(level);
    return p;
  }

  playtest::PlayWorld w;
};

TEST_F(EvolutionRulesWorld, APetsRequirementsCountObjectsThenEachMaterialTypeAlone) {
  w.bagItem(301, 1);
  pet(10, 60001, 1);
  pet(11, 60001, 1, 1);  // locked: 60001 is enough only with it
  pet(20, 60002, 1);
  pet(21, 60002, 1);
  petevo::Requirements r = petevo::petRequirements(0);
  EXPECT_EQ(r.itemRows, 1);
  EXPECT_EQ(r.petRows, 2);
  EXPECT_EQ(r.lack, (std::vector<int>{petevo::kTooFew, petevo::kLocked, petevo::kMet}));

  // The team pet makes the difference now; one more object is enough.
  w.global.m_allPets.mutable_pets(2)->set_locked(0);
  w.lineup({11});
  w.play.m_bag.mutable_items(0)->set_count(2);
  r = petevo::petRequirements(0);
  EXPECT_EQ(r.lack, (std::vector<int>{petevo::kMet, petevo::kInTeam, petevo::kMet}));

  // A pet without a step has no rows; an index outside the list neither.
  pet(30, 50009, 1);
  EXPECT_TRUE(petevo::petRequirements(5).lack.empty());
  EXPECT_TRUE(petevo::petRequirements(99).lack.empty());
}

TEST_F(EvolutionRulesWorld, TheHerosGoldHasALackCodeButNoRow) {
  tables::PlayerExpTableRecord row;
  for (auto& need : row.PlayerEvolveReq) need.Id = -1;
  row.PlayerEvolveReq[0] = {301, 2};
  row.PlayerEvolveReq[1] = {petevo::kGoldObject, 1000};
  row.PlayerEvolveReq[3] = {302, 1};
  w.heroAttr(DataContract::Gold, 999);
  w.bagItem(301, 2);
  const petevo::Requirements r = petevo::heroRequirements(row);
  EXPECT_EQ(r.itemRows, 2);
  EXPECT_EQ(r.heroSlots, (std::vector<int>{0, 3}));
  EXPECT_EQ(r.lack, (std::vector<int>{petevo::kMet, petevo::kTooFew, petevo::kTooFew}));
}

TEST_F(EvolutionRulesWorld, PicksAreTheLowestFreePetsOfEachTypeNeverACompanionOrTheStuntman) {
  pet(10, 60001, 5);     // 1
  pet(11, 60001, 2);     // 2
  pet(12, 60001, 2);     // 3: same level as 2, after it
  pet(13, 60001, 1);     // 4: the stuntman
  pet(14, 60001, 1);     // 5: a companion
  pet(15, 60001, 1, 1);  // 6: locked
  pet(16, 60001, 1);     // 7: in the team
  pet(20, 60002, 3);     // 8
  w.play.m_userInfo.set_stuntman(13);
  w.play.m_userInfo.add_companion(14);
  w.lineup({16});
  EXPECT_EQ(petevo::pickMaterials(0), (std::vector<int>{2, 3, 8}));
  // Fewer free pets than needed: all of them.
  w.play.m_userInfo.clear_stuntman();
  EXPECT_EQ(petevo::pickMaterials(0), (std::vector<int>{4, 2, 8}));
  EXPECT_TRUE(petevo::pickMaterials(-1).empty());
}

}  // namespace
