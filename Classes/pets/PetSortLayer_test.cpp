// The sort popup: which sort each button stands for (the default over the
// evolution screen), the current sort's button disabled, a choice sorting
// the screen's list in the core's pet order and reporting to it, and
// closing without a sort leaving the list as it was.
#include "PetSortLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"

namespace {

TEST(PetSortRules, ButtonsAndSorts) {
  EXPECT_EQ(petsort::sortOfButton(4, false), kPetSortNone);
  EXPECT_EQ(petsort::sortOfButton(4, true), kPetSortEvolvable);
  EXPECT_EQ(petsort::sortOfButton(2, true), 2);
  EXPECT_EQ(petsort::buttonOfSort(kPetSortEvolvable), 4);
  EXPECT_EQ(petsort::buttonOfSort(kPetSortNewest), 5);
  EXPECT_EQ(petsort::buttonPicture(0, 'n'), "petlayer/baise_n.png");
  EXPECT_EQ(petsort::buttonPicture(5, 's'), "petlayer/huode_s.png");
  EXPECT_EQ(petsort::buttonPicture(6, 'n'), "");
}

struct Screen : PetSortDelegate {
  std::vector<int>& getVector() override { return order; }
  engine::TableView* getTableView() override { return nullptr; }
  void handleSortEvent(PetSortType type) override { sorts.push_back(type); }
  std::vector<int> order;
  std::vector<int> sorts;
};

class PetSortTest : public ::testing::Test {
protected:
  PetSortTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(
        {{{0, "50001"}, {1, "b"}, {3, "1"}}, {{0, "50002"}, {1, "a"}, {3, "3"}}, {{0, "50003"}, {1, "c"}, {3, "2"}}});
    // Pets 0 to 3 of the cached list: quality 1, 3, 2 and 3 locked.
    w.addPet(11, 50001);
    w.addPet(12, 50002);
    w.addPet(13, 50003);
    w.addPet(14, 50002, 1);
    screen.order = {0, 1, 2, 3};
    PetSortLayer::s_eSortType = kPetSortNone;
  }
  ~PetSortTest() override { PetSortLayer::s_eSortType = kPetSortNone; }

  PetSortLayer* open(bool evolution) {
    PetSortLayer* sort = PetSortLayer::create();
    sort->setDelegate(&screen);
    sort->setEvolution(evolution);
    sort->buildButtons();
    w.scene->addChild(sort, PetSortLayer::kZOrder);
    w.driver.frame();
    return sort;
  }

  playtest::PlayWorld w;
  Screen screen;
};

TEST_F(PetSortTest, AChoiceSortsTheListReportsAndCloses) {
  PetSortLayer* sort = open(false);
  ASSERT_NE(sort, nullptr);
  EXPECT_TRUE(w.scene->getTemporaryBlockingLayer() != nullptr);
  for (int tag = 0; tag < petsort::kButtons; ++tag) {
    ASSERT_NE(sort->button(tag), nullptr);
    EXPECT_EQ(sort->button(tag)->isEnabled(), tag != 4) << tag;
  }
  sort->button(1)->activate();  // quality 1 first (green)
  EXPECT_EQ(screen.sorts, (std::vector<int>{kPetSortQuality1}));
  EXPECT_EQ(PetSortLayer::s_eSortType, kPetSortQuality1);
  std::vector<int> expected = {0, 1, 2, 3};
  sortPets(expected, false, kPetSortQuality1);
  EXPECT_EQ(screen.order, expected);
  EXPECT_EQ(screen.order.front(), 0);  // the unlocked pet of quality 1
  EXPECT_EQ(screen.order.back(), 3);   // locked pets last
  w.driver.frame();
  EXPECT_EQ(w.scene->getTemporaryBlockingLayer(), nullptr);

  // The next popup disables the chosen sort; closing changes nothing.
  PetSortLayer* again = open(false);
  EXPECT_FALSE(again->button(1)->isEnabled());
  EXPECT_TRUE(again->button(4)->isEnabled());
  const std::vector<int> before = screen.order;
  again->onBtnClose(nullptr);
  EXPECT_EQ(screen.order, before);
  EXPECT_EQ(screen.sorts.size(), 1u);
}

TEST_F(PetSortTest, TheDefaultOverTheEvolutionScreenIsItsOwnAndStaysDisabled) {
  PetSortLayer* sort = open(true);
  sort->choose(kPetSortQuality3);
  PetSortLayer* again = open(true);
  again->button(4)->activate();
  EXPECT_EQ(screen.sorts, (std::vector<int>{kPetSortQuality3, kPetSortEvolvable}));
  EXPECT_EQ(PetSortLayer::s_eSortType, kPetSortEvolvable);
  EXPECT_FALSE(open(true)->button(4)->isEnabled());
}

}  // namespace
