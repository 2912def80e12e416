// The detail panel: the rank text (4999 against 5000), the restore rules and
// button, the talents listed, and the sections each kind of panel stacks.
#include "DipectLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PetLineupLayer.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "menu/Menu.h"

namespace {

using tables::test::Row;

// Three tables of the free functions' rules, checked without building a layer or loading a table.
// A failing case prints its inputs.
TEST(DipectRules, RankTextRestoreRulesAndListedTalents) {
  struct Rank {
    uint32_t ranking;
    const char* text;
  };
  // Rankings count from 0, so 4999 is place 5000, the last one shown exactly. 5000 would be place
  // 5001 and is the first to become "5000+".
  for (const Rank& r : std::vector<Rank>{{0, "1"}, {4998, "4999"}, {4999, "5000"}, {5000, "5000+"}, {7000, "5000+"}}) {
    EXPECT_EQ(dipect::pvpRankText(r.ranking), r.text) << r.ranking;
  }

  struct Restore {
    int prevId;
    float exp;
    uint32_t level, fostered;
    bool may;
  };
  // The first row meets no condition. Each later row changes just one value from it, which proves
  // that each condition is enough by itself.
  const std::vector<Restore> restores = {
      {-1, 0, 1, 0, false}, {50001, 0, 1, 0, true}, {-1, 5, 1, 0, true}, {-1, 0, 2, 0, true}, {-1, 0, 1, 1, true}};
  for (const Restore& r : restores) {
    DataContract::CreatureBaseInfo pet;
    pet.set_level(r.level);
    pet.set_fostercount(r.fostered);
    // Experience is an entry in the attribute list, keyed Exp, and not a field of the pet like
    // level and foster count. The entry is there even when its value is 0.
    auto* exp = pet.add_attributes();
    exp->set_key(DataContract::Exp);
    exp->set_value(r.exp);
    EXPECT_EQ(dipect::petMayRestore(pet, r.prevId), r.may) << r.prevId << " " << r.exp << " " << r.level;
  }
  EXPECT_TRUE(dipect::hasRestoreButton(2, 1));
  EXPECT_FALSE(dipect::hasRestoreButton(1, 1));
  EXPECT_FALSE(dipect::hasRestoreButton(3, 0));
  EXPECT_FLOAT_EQ(dipect::introductionPadding(true), 68);
  EXPECT_FLOAT_EQ(dipect::introductionPadding(false), 10);
  for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(dipect::restoreButtonHidden(mode), mode == 1 || mode == 3) << mode;

  tables::TalentEntry config[10];
  // Enabled but without a buff, so an entry left like this is skipped. Only the four set below can
  // reach the list.
  for (auto& t : config) t = {1, -1};
  config[0] = {1, 301};  // enabled
  config[3] = {0, 302};  // listed, locked
  config[5] = {2, 303};  // never listed
  config[9] = {1, 304};
  const std::vector<dipect::Talent> talents = dipect::listedTalents(config);
  // The walk runs from index 9 down, so 304 (index 9) comes first, then 302 (index 3), then 301
  // (index 0). 303 drops out because its Enable is 2.
  ASSERT_EQ(talents.size(), 3u);
  EXPECT_EQ(talents[0].buff, 304);
  EXPECT_EQ(talents[1].buff, 302);
  EXPECT_FALSE(talents[1].enabled);
  EXPECT_EQ(talents[2].buff, 301);
}

class DipectTest : public ::testing::Test {
protected:
  DipectTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    // Both rows are restorable and differ only in id and quality, so quality alone decides which
    // panel gets a button.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({petRow(50001, 2, 1), petRow(50004, 1, 1)});
  }
  // The pointer is static and outlives the test, so it is cleared to keep one test's lineup from
  // showing up in the next.
  ~DipectTest() override { PetLineupLayer::m_pPetLineupLayer = nullptr; }

  // A PetTable row without talents or equipment talents: id, quality,
  // restorable.
  static Row petRow(int id, int quality, int restorable) {
    Row row = {{0, std::to_string(id)},         {1, "pet"}, {2, "A small pet."},
               {3, std::to_string(quality)},    {30, "-1"}, {36, "Stage 1"},
               {56, std::to_string(restorable)}};
    // Every second column from 69 to 87, then every third from 88 to 103, gets -1 for "none".
    for (int i = 0; i < 10; ++i) row[69 + 2 * i] = "-1";
    for (int i = 0; i < 6; ++i) row[88 + 3 * i] = "-1";
    return row;
  }
  static DataContract::CreatureBaseInfo pet(int typeId, uint64_t id, uint32_t level) {
    DataContract::CreatureBaseInfo c;
    c.set_id(id);
    c.set_typeid_(static_cast<uint32_t>(typeId));
    c.set_creaturetype(1);
    c.set_level(level);
    return c;
  }

  playtest::PlayWorld w;
};

TEST_F(DipectTest, EachKindStacksItsSections) {
  DataContract::CreatureBaseInfo hero;
  hero.set_ranking(4999);
  DipectLayer* heroPanel = DipectLayer::create(hero, 400, DipectLayer::kHero, 0);
  ASSERT_NE(heroPanel, nullptr);
  // A creature of type 0: basic info and attributes alone, bottom first.
  EXPECT_EQ(heroPanel->headings(), (std::vector<int>{DipectLayer::kTitleInfoBase, DipectLayer::kTitleBasicInfo}));
  EXPECT_EQ(heroPanel->sections().size(), 2u);
  EXPECT_GT(heroPanel->getContentSize().height, 45);

  DipectLayer* petPanel = DipectLayer::create(pet(50001, 1, 1), 400, DipectLayer::kPet, 0);
  ASSERT_NE(petPanel, nullptr);
  // No skills, bonds or talents in the row: introduction, then attributes.
  const std::vector<int> petHeadings = petPanel->headings();
  EXPECT_NE(std::find(petHeadings.begin(), petHeadings.end(), int(DipectLayer::kTitleIntroduction)), petHeadings.end());
  EXPECT_EQ(petHeadings.back(), DipectLayer::kTitleInfoBase);
  EXPECT_EQ(std::count(petHeadings.begin(), petHeadings.end(), int(DipectLayer::kTitleBasicInfo)), 0);
  ASSERT_NE(petPanel->restoreMenu(), nullptr);

  // Quality 1: no restore button, and a shorter introduction.
  DipectLayer* plain = DipectLayer::create(pet(50004, 2, 1), 400, DipectLayer::kPet, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->restoreMenu(), nullptr);
  // The two panels stack the same sections, so the height differs only by the introduction's
  // padding: 68 with the button, 10 without, 58 in all.
  EXPECT_FLOAT_EQ(petPanel->getContentSize().height - plain->getContentSize().height, 68 - 10);

  // A panel of no kind is still created. It is just empty.
  EXPECT_EQ(DipectLayer::create(hero, 400, DipectLayer::kNone, 0)->getContentSize().height, 0);
}

TEST_F(DipectTest, TheRestoreButtonIsHiddenInReadOnlyModesAndAsksTheOpenLineup) {
  for (int mode : {0, 1, 2, 3}) {
    DipectLayer* panel = DipectLayer::create(pet(50001, 1, 1), 400, DipectLayer::kPet, mode);
    ASSERT_NE(panel->restoreMenu(), nullptr);
    // The button exists in every mode and only its visibility changes, so the child is counted
    // before it is asked whether it shows.
    ASSERT_EQ(panel->restoreMenu()->getChildrenCount(), 1u);
    EXPECT_EQ(panel->restoreMenu()->getChildren().front()->isVisible(), mode != 1 && mode != 3) << mode;
  }

  // A pet id beyond 32 bits reaches the lineup whole.
  const uint64_t bigId = 0x100000007ULL;
  // The handler is not passed a lineup, so one has to be open before it is called.
  PetLineupLayer* lineup = PetLineupLayer::createWithPetTypeId(50001, nullptr, 0, 2);
  ASSERT_NE(lineup, nullptr);
  // Level 5 alone makes this pet restorable. Its id is 2^32 + 7, which cut to 32 bits would arrive
  // as 7 instead of 4294967303.
  DipectLayer* grown = DipectLayer::create(pet(50001, bigId, 5), 400, DipectLayer::kPet, 0);
  screenCalls().clear();
  grown->OnRenascenceBtn(nullptr);
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"PetLineupLayer::onPetRenascence 4294967303"}));

  // A fresh pet needs no restoring.
  screenCalls().clear();
  // The lineup opened above is still there, so the empty call list comes from the restore rule and
  // not from a missing lineup.
  DipectLayer::create(pet(50001, 9, 1), 400, DipectLayer::kPet, 0)->OnRenascenceBtn(nullptr);
  EXPECT_TRUE(screenCalls().empty());
}

}  // namespace
