// The pet screen's list: the pet order (material types last, lineup order,
// companions, then quality down to type id, ties kept), the equipment
// order (worn pieces in wearer and slot order, then quality down to level),
// the row buttons and the pet guide's row.
#include "PetListRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"

namespace {

using tables::test::Row;

Row petRow(int id, int quality, int aptitude, int evolutions, int prev = 0, int next = 0) {
  return {{0, std::to_string(id)},    {3, std::to_string(quality)}, {4, std::to_string(aptitude)},
          {30, std::to_string(prev)}, {31, std::to_string(next)},   {37, std::to_string(evolutions)}};
}

class PetListRulesTest : public ::testing::Test {
protected:
  PetListRulesTest() {
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({
        petRow(100, 1, 10, 0), petRow(200, 3, 10, 0), petRow(300, 3, 20, 0), petRow(400, 3, 20, 1),
        petRow(900, 5, 99, 9),          // a material type
        petRow(500, 2, 10, 0, -1, -1),  // no previous or next form
        petRow(600, 1, 10, 0),          // as 100
    });
    w.setConfig({{9001, "900;901"}});
  }

  DataContract::CreatureBaseInfo& pet(uint64_t id, int type, uint32_t level = 1) {
    DataContract::CreatureBaseInfo& p = w.addPet(id, type);
    p.set_level(level);
    p.set_creaturetype(1);
    return p;
  }
  std::vector<int> order() {
    return petlist::petOrder(w.global.m_allPets.pets(), w.play.m_userInfo, petlist::materialPetTypes());
  }

  playtest::PlayWorld w;
};

TEST_F(PetListRulesTest, MaterialTypesComeFromTheConfiguration) {
  EXPECT_EQ(petlist::materialPetTypes(), (std::vector<int>{900, 901}));
  w.setConfig({});
  EXPECT_TRUE(petlist::materialPetTypes().empty());
}

TEST_F(PetListRulesTest, PetOrderPutsTheHeroFirstAndDecidesByTheFirstKeyThatDiffers) {
  // Index: id, type, level.
  pet(1, 100);     // 0: quality 1
  pet(2, 200);     // 1: quality 3, aptitude 10
  pet(3, 300);     // 2: aptitude 20
  pet(4, 400);     // 3: aptitude 20, one evolution
  pet(5, 300, 9);  // 4: as 2 at a higher level
  pet(6, 900);     // 5: a material pet, in the lineup
  pet(7, 100);     // 6: a companion
  pet(8, 200);     // 7: the same as 1: keeps its place after it
  pet(9, 100);     // 8: second in the lineup, and a companion
  w.lineup({6, 9, 0});
  w.play.m_userInfo.add_companion(7);
  w.play.m_userInfo.add_companion(9);
  EXPECT_EQ(order(), (std::vector<int>{-1, 8, 6, 3, 4, 2, 1, 7, 0, 5}));
}

TEST_F(PetListRulesTest, PetOrderTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, uint32_t>> pets;  // type, level
    std::vector<uint64_t> lineup;                // ids are index + 1
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"no pets: the hero alone", {}, {}, {-1}},
      {"two lineup pets in lineup order whatever their quality", {{300, 1}, {100, 1}}, {2, 1}, {-1, 1, 0}},
      {"a lineup material pet after a plain pet outside the lineup", {{900, 1}, {100, 1}}, {1}, {-1, 1, 0}},
      {"higher type id breaks the last tie", {{100, 3}, {600, 3}}, {}, {-1, 1, 0}},
      {"a level above the others first", {{300, 2}, {300, 7}}, {}, {-1, 1, 0}},
      {"a type without a table row sorts with empty values", {{777, 50}, {100, 1}}, {}, {-1, 1, 0}},
  };
  for (const Case& c : cases) {
    w.global.m_allPets.Clear();
    w.play.m_userInfo.clear_petinfo();
    for (size_t i = 0; i < c.pets.size(); ++i) pet(i + 1, c.pets[i].first, c.pets[i].second);
    w.lineup(c.lineup);
    EXPECT_EQ(order(), c.expected) << c.what;
  }
}

TEST_F(PetListRulesTest, EquipOrderWornPiecesFirstThenQualityDownToLevel) {
  auto equipRow = [](int id, int quality, int aptitude, int evolutions) -> Row {
    return {{0, std::to_string(id)},
            {16, std::to_string(quality)},
            {17, std::to_string(aptitude)},
            {18, std::to_string(evolutions)}};
  };
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>(
      {equipRow(1, 1, 1, 0), equipRow(2, 4, 1, 0), equipRow(3, 4, 5, 0), equipRow(4, 4, 5, 2)});
  google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo> pieces;
  auto piece = [&pieces](uint64_t id, uint32_t type, uint32_t level) {
    DataContract::EquipmentInfo* p = pieces.Add();
    p->set_id(id);
    p->set_typeid_(type);
    p->set_level(level);
  };
  piece(10, 1, 1);  // 0: worn by the second lineup pet
  piece(11, 2, 1);  // 1
  piece(12, 3, 1);  // 2
  piece(13, 4, 1);  // 3
  piece(14, 3, 5);  // 4: as 2, higher level
  piece(15, 1, 1);  // 5: the hero's second slot
  piece(16, 1, 1);  // 6: the hero's first slot
  piece(17, 1, 1);  // 7: the first lineup pet's
  DataContract::UserInfo user;
  auto wear = [](DataContract::CreatureBaseInfo* c, std::vector<uint64_t> ids) {
    for (uint64_t id : ids) c->add_equip()->set_id(id);
  };
  wear(user.mutable_heroinfo(), {0, 16, 15, 0});
  wear(user.add_petinfo(), {17});
  wear(user.add_petinfo(), {0, 10});
  EXPECT_EQ(petlist::equipOrder(pieces, user), (std::vector<int>{6, 5, 7, 0, 3, 4, 2, 1}));
  EXPECT_TRUE(petlist::equipOrder({}, user).empty());
  for (int type : {2, 5}) EXPECT_TRUE(petlist::isEquipOrderType(type));
  for (int type : {1, 6}) EXPECT_FALSE(petlist::isEquipOrderType(type));
}

TEST_F(PetListRulesTest, RowButtonsByCreature) {
  const std::vector<int> materials = petlist::materialPetTypes();
  DataContract::CreatureBaseInfo hero;
  hero.set_creaturetype(0);
  const petlist::RowButtons h = petlist::rowButtons(hero, materials);
  EXPECT_TRUE(h.foster && h.evolution && h.evolutionEnabled);
  EXPECT_FALSE(h.upgrade);
  const petlist::RowButtons m = petlist::rowButtons(pet(1, 900), materials);
  EXPECT_FALSE(m.foster || m.evolution || m.upgrade);
  const petlist::RowButtons fixed = petlist::rowButtons(pet(2, 500), materials);
  EXPECT_TRUE(fixed.foster && fixed.evolution && fixed.upgrade);
  EXPECT_FALSE(fixed.evolutionEnabled);
  EXPECT_TRUE(petlist::rowButtons(pet(3, 200), materials).evolutionEnabled);
}

TEST_F(PetListRulesTest, GuidedRowIsTheFirstPetAboveQualityOne) {
  pet(1, 100);
  pet(2, 500);
  pet(3, 200);
  const auto& pets = w.global.m_allPets.pets();
  EXPECT_EQ(petlist::firstGuidedPetRow({-1, 0, 1, 2}, pets), 2);
  EXPECT_EQ(petlist::firstGuidedPetRow({-1, 0, 2, 1}, pets), 2);
  EXPECT_EQ(petlist::firstGuidedPetRow({-1, 0}, pets), -1);
  EXPECT_EQ(petlist::firstGuidedPetRow({-1, 7}, pets), -1);
}

}  // namespace
