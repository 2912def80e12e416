// The pet list cell: the information line of each tag, the lineup label, the
// lock icon, the stars, the default size and the check box's states.
#include "PetListTableViewCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "VisualHelpers.h"
#include "base/FileUtils.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Calls the petcell functions on raw tag numbers without building a cell, so no game state is
// needed. Tag 1010 lies just past the last one and checks the fallback.
TEST(PetCellRules, LinesLineupLabelsPortraitsAndChecks) {
  using petcell::Line;
  struct Case {
    int tag;
    Line line;
    // The answer for a pet in the lineup. Outside it the answer is false for every case, so the
    // loop checks that without a field.
    bool lineupLabel;
    // The numeric flags: 1 is kPetEffigyEvolveArrow and 4 is kPetEffigyRedLevel.
    int flags;
  };
  const std::vector<Case> cases = {
      {1000, Line::None, true, 0},         {1001, Line::Power, false, 0},      {1002, Line::Power, true, 0},
      {1003, Line::Exp, true, 0},          {1004, Line::Exp, true, 0},         {1005, Line::EvolveReady, true, 1},
      {1006, Line::NotEvolvable, true, 0}, {1007, Line::LevelTooLow, true, 4}, {1008, Line::Skill, true, 0},
      {1009, Line::Price, true, 0},        {1010, Line::None, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(petcell::lineOf(c.tag), c.line) << c.tag;
    EXPECT_EQ(petcell::showsLineupLabel(c.tag, true), c.lineupLabel) << c.tag;
    EXPECT_FALSE(petcell::showsLineupLabel(c.tag, false)) << c.tag;
    EXPECT_EQ(petcell::portraitFlags(c.tag), c.flags) << c.tag;
  }
  EXPECT_EQ(petcell::toggled(kCellUnchecked), kCellChecked);
  EXPECT_EQ(petcell::toggled(kCellChecked), kCellUnchecked);
  EXPECT_EQ(petcell::toggled(kCellNoCheck), kCellNoCheck);
}

// Two pets of one type: index 0 is locked, in the lineup and has attributes and skills; index 1
// has none of these. Differences between their rows thus come from the pet, not from its table
// row.
class PetCellTest : public ::testing::Test {
protected:
  PetCellTest() {
    // A cell is not created when its frame images cannot be made, so the resources must be found
    // first.
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // Column 3 is the quality; 3 makes the five stars expected below.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({{{0, "50001"}, {1, "Fire"}, {3, "3"}}});
    // Each text is distinct, so a line built from the wrong id fails the comparison.
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{{11002, "ATK "},
                                                                    {2039, "HP "},
                                                                    {11006, "Gives %d exp"},
                                                                    {2175, "Ready"},
                                                                    {2176, "Cannot"},
                                                                    {2177, "Too low"},
                                                                    {2043, "Skill %s"},
                                                                    {11003, "Price "},
                                                                    {2124, "In team"}})
      w.dictionary[id] = text;
    // The last argument locks the pet; pet 22 leaves it out and shows no lock.
    DataContract::CreatureBaseInfo& fire = w.addPet(21, 50001, 1);
    fire.set_name("Fire");
    fire.set_level(3);
    fire.add_skills(1001);
    // Stands for an empty second skill, wrapped into the unsigned field.
    fire.add_skills(static_cast<uint32_t>(-1));
    // Only magic attack is set, with a fraction, so "ATK 55" proves both the choice of the larger
    // attack and the truncation.
    auto* attack = fire.add_attributes();
    attack->set_key(DataContract::MgkAttack);
    attack->set_value(55.7f);
    auto* hp = fire.add_attributes();
    hp->set_key(DataContract::MaxHp);
    hp->set_value(900);
    w.addPet(22, 50001).set_name("Other");
    w.global.m_allPets.add_currentpets(21);
  }

  playtest::PlayWorld w;
};

TEST_F(PetCellTest, EachTagDrawsItsLineAndTheCellShowsLockLineupAndStars) {
  struct Case {
    int tag;
    std::vector<std::string> texts;
  };
  // The attack text comes before the HP text because lineTexts() follows the order of creation.
  const std::vector<Case> cases = {
      {1000, {}},         {1002, {"ATK 55", "HP 900"}}, {1005, {"Ready"}},
      {1006, {"Cannot"}}, {1007, {"Too low"}},          {1008, {}},  // the second skill is -1: no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    PetListTableViewCell* cell =
        PetListTableViewCell::createWithPetListId(0, c.tag, kCellNoCheck, engine::Size(600, 120));
    // Fatal on failure, since the checks after it dereference the cell.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lineTexts(), c.texts);
    EXPECT_EQ(cell->stars(), 5);
    EXPECT_TRUE(cell->lockSprite()->isVisible());
    EXPECT_NE(cell->lineupLabel(), nullptr);
    EXPECT_EQ(cell->checkMark(), nullptr);
  }
  // The same lineup pet as above, so the label is absent because of the tag alone.
  PetListTableViewCell* noLabel =
      PetListTableViewCell::createWithPetListId(0, 1001, kCellNoCheck, engine::Size(600, 120));
  EXPECT_EQ(noLabel->lineupLabel(), nullptr);
  // The second pet with a zero size covers the hidden lock, the missing lineup label and the
  // default size in one row.
  PetListTableViewCell* other = PetListTableViewCell::createWithPetListId(1, 1000, kCellNoCheck, engine::Size(0, 0));
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->lockSprite()->isVisible());
  EXPECT_EQ(other->lineupLabel(), nullptr);
  EXPECT_EQ(other->getContentSize(), engine::Size(getRegionSize().width - 2 * kGlobalMargin.x, 132));
  // Index 2 equals the number of pets, the first index out of range.
  EXPECT_EQ(PetListTableViewCell::createWithPetListId(2, 1000, kCellNoCheck, engine::Size()), nullptr);
}

// The steps share one cell and build on each other: two taps bring it back to unchecked before
// SetCheckShow() sets it.
TEST_F(PetCellTest, TheCheckBoxTogglesAndFollowsTheEnabledState) {
  PetListTableViewCell* cell =
      PetListTableViewCell::createWithPetListId(0, 1003, kCellUnchecked, engine::Size(600, 120));
  // An unchecked row has a hidden mark, whereas a row without a box has none at all.
  ASSERT_NE(cell->checkMark(), nullptr);
  EXPECT_FALSE(cell->checkMark()->isVisible());
  cell->touched();
  EXPECT_EQ(cell->cellType(), kCellChecked);
  EXPECT_TRUE(cell->checkMark()->isVisible());
  cell->touched();
  EXPECT_EQ(cell->cellType(), kCellUnchecked);
  cell->SetCheckShow(true);
  EXPECT_TRUE(cell->checkMark()->isVisible());
  cell->setEnabled(false);
  // background() returns a plain node, so the cast is needed to read the enabled state.
  EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(cell->background())->isEnabled());

  PetListTableViewCell* plain =
      PetListTableViewCell::createWithPetListId(0, 1000, kCellNoCheck, engine::Size(600, 120));
  // A tap on a row without a box must leave its state at 0.
  plain->touched();
  EXPECT_EQ(plain->cellType(), kCellNoCheck);
}

}  // namespace
