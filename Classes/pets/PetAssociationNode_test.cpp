// The association node: portraits centred 120 apart, lit only when the list
// holds the node's creature and a pet of the group, and the node's height
// resting on its portraits.
#include "PetAssociationNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlayTestSupport.h"
#include "base/FileUtils.h"

namespace {

// One and three portraits have a middle one at 0, two have none, and an empty row must give no
// offsets at all.
TEST(AssociationRules, PortraitOffsetsAreCentred) {
  EXPECT_EQ(association::portraitOffsets(3), (std::vector<float>{-120, 0, 120}));
  EXPECT_EQ(association::portraitOffsets(1), (std::vector<float>{0}));
  EXPECT_EQ(association::portraitOffsets(2), (std::vector<float>{-60, 60}));
  EXPECT_TRUE(association::portraitOffsets(0).empty());
}

class AssociationTest : public ::testing::Test {
protected:
  AssociationTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // Pet types 50001 (group 1), 50003 (group 2), 50004 (group 3); the
    // association of group 1 joins groups 1, 2 and 3.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({{{0, "50001"}, {1, "Fire"}, {6, "1"}},
                                                              {{0, "50003"}, {1, "Water"}, {6, "2"}},
                                                              {{0, "50004"}, {1, "Wood"}, {6, "3"}}});
    // Column 0 is the skill's id, 1 its name, 2 its description, and 3 to 14 its twelve group
    // slots.
    tables::test::Row skill = {{0, "1"}, {1, "Trio"}, {2, "Three together"}, {3, "1"}, {4, "2"}, {5, "3"}};
    // The nine slots left over must be -1, since the node takes other values for a group and would
    // make room for a portrait.
    for (int c = 6; c <= 14; ++c) skill[c] = "-1";
    w.tables.teamSkills = tables::test::LoadRows<tables::TeamSkillTable>({skill});
    // Without these entries the portraits would get type -1 instead of the types checked by tag
    // below.
    w.global.m_state.groupFirstPet = {{1, 50001}, {2, 50003}, {3, 50004}};
    // Creature 7 is of group 1 and creature 8 of group 2; nothing in the list is of group 3.
    for (auto [id, type] : std::vector<std::pair<uint64_t, uint32_t>>{{7, 50001}, {8, 50003}}) {
      DataContract::CreatureBaseInfo* c = list.Add();
      c->set_id(id);
      c->set_typeid_(type);
    }
  }

  playtest::PlayWorld w;
  google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo> list;
};

TEST_F(AssociationTest, PortraitsAreLitForTheGroupsTheListHoldsWithTheCreature) {
  // Creature 7 is not of group 2 itself; creature 8 supplies the group.
  EXPECT_TRUE(association::portraitLit(&list, 7, 2));
  EXPECT_FALSE(association::portraitLit(&list, 7, 3));
  // Group 1 is in the list, so it is the absent creature alone that keeps the portrait unlit.
  EXPECT_FALSE(association::portraitLit(&list, 99, 1));  // the creature is not in the list
  EXPECT_FALSE(association::portraitLit(nullptr, 7, 1));

  PetAssociationNode* node = PetAssociationNode::create(500, 50001, -129, &list, 7);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->creatureId(), 7u);
  ASSERT_EQ(node->portraits().size(), 3u);
  EXPECT_EQ(node->lit(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(node->portraits()[0]->getTag(), 50001);
  EXPECT_EQ(node->portraits()[2]->getTag(), 50004);
  // Positions are compared with the middle portrait, as the row is centred on the title and not on
  // a fixed x.
  const float centre = node->portraits()[1]->getPositionX();
  EXPECT_FLOAT_EQ(node->portraits()[0]->getPositionX(), centre - 120);
  EXPECT_FLOAT_EQ(node->portraits()[2]->getPositionX(), centre + 120);
  // The description and title lie under the portraits, so the node must be taller than one
  // portrait.
  EXPECT_GT(node->getContentSize().height, PetAssociationNode::kPortraitSize);

  // Without a list the three portraits are still built, all greyed.
  PetAssociationNode* alone = PetAssociationNode::create(500, 50001, -129, nullptr, 7);
  EXPECT_EQ(alone->lit(), (std::vector<bool>{false, false, false}));
  // Type 59999 has no pet row, so init fails and create returns null.
  EXPECT_EQ(PetAssociationNode::create(500, 59999, -129, &list, 7), nullptr);
}

}  // namespace
