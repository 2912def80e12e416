// The lineup's pick list: equipment lists of a slot (put-on cells for a
// creature wearing nothing, change cells otherwise, "noEquip" without a
// fitting piece), pet lists (the rows the rules give, in pet cells of the
// kind the list type and flag ask for, the changed pet remembered, "noPet"),
// the reuse of a cell already at its row, the list on the stage and its
// close button, and the navigator's way in.
#include "TemplateListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "EquipCell.h"
#include "GuideTables.h"
#include "GuideTestSupport.h"
#include "Navigator.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "ScrollMenu.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "views/TableView.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

Row equipRow(int id, int slotType, int quality) {
  return {{0, std::to_string(id)}, {10, std::to_string(slotType)}, {16, std::to_string(quality)}};
}

// A pet cell stand-in that remembers its pet and kind.
class PetRow : public engine::TableViewCell {
public:
  static PetRow* create(uint64_t id, int kind) {
    return engine::createAutoreleasedWith<PetRow>([&](PetRow* r) {
      r->id = id;
      r->kind = kind;
      return r->init();
    });
  }
  uint64_t id = 0;
  int kind = 0;
};

class TemplateListViewTest : public ::testing::Test {
protected:
  TemplateListViewTest() : m_links(areaLinks()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.tables.equips =
        LoadRows<tables::EquipTable>({equipRow(20001, 1, 1), equipRow(20002, 1, 3), equipRow(21001, 2, 1)});
    auto add = [this](uint64_t id, int type) {
      auto* p = w.play.m_equipments.add_equips();
      p->set_id(id);
      p->set_typeid_(static_cast<uint32_t>(type));
    };
    add(1, 20001);
    add(2, 21001);
    add(3, 20002);
    areaLinks().pickListPetCell = [](const DataContract::CreatureBaseInfo& pet, const engine::Size&,
                                     int kind) -> engine::TableViewCell* { return PetRow::create(pet.id(), kind); };
    areaLinks().setChangedPet = [this](int place, int64_t id) { changed.emplace_back(place, id); };
  }
  ~TemplateListViewTest() override { areaLinks() = m_links; }

  // The list on the running scene with its rows drawn.
  TemplateListView* show(TemplateListView* list) {
    if (!list) return nullptr;
    w.scene->addChild(list);
    w.driver.frame();
    return list;
  }
  static bool noteShown(TemplateListView* list, const char* name) {
    engine::Node* note = findControlIn(list->listNode(), name);
    return note && note->isVisible();
  }
  static std::vector<engine::TableViewCell*> cells(TemplateListView* list) {
    std::vector<engine::TableViewCell*> out;
    for (unsigned int r = 0; r < list->numberOfCellsInTableView("", list->tableView()); ++r)
      out.push_back(list->tableCellAtIndex("", list->tableView(), r));
    return out;
  }

  playtest::PlayWorld w;
  std::vector<std::pair<int, int64_t>> changed;

private:
  AreaLinks m_links;
};

TEST_F(TemplateListViewTest, EquipmentListShowsTheSlotsPiecesInChangeOrPutOnCells) {
  DataContract::CreatureBaseInfo naked;  // an empty Equip list
  TemplateListView* list = show(TemplateListView::create(&naked, TemplateListView::kEquipSlot0, false));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(TemplateListView::instance, list);
  EXPECT_EQ(list->rows(), (std::vector<int>{2, 0}));  // quality 3 first
  EXPECT_FALSE(noteShown(list, "noEquip"));
  for (engine::TableViewCell* c : cells(list)) {
    auto* row = dynamic_cast<EquipCell*>(c);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type(), EquipCell::kPutOnCell);
    EXPECT_EQ(row->slot(), 0);
  }

  DataContract::CreatureBaseInfo dressed;
  for (int i = 0; i < 4; ++i) dressed.add_equip()->set_typeid_(i == 0 ? 20001 : 0);
  dressed.mutable_equip(0)->set_id(1);
  TemplateListView* change = show(TemplateListView::create(&dressed, TemplateListView::kEquipSlot0, false));
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->rows(), (std::vector<int>{0, 2}));  // the worn piece first
  for (engine::TableViewCell* c : cells(change)) EXPECT_EQ(static_cast<EquipCell*>(c)->type(), EquipCell::kChangeCell);
}

TEST_F(TemplateListViewTest, ASlotWithoutFittingPiecesShowsNoEquipAndNoRows) {
  DataContract::CreatureBaseInfo naked;
  TemplateListView* list = show(TemplateListView::create(&naked, TemplateListView::kEquipSlot3, false));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->rows().empty());
  EXPECT_TRUE(noteShown(list, "noEquip"));
  EXPECT_FALSE(noteShown(list, "noPet"));
  EXPECT_EQ(TemplateListView::create(nullptr, TemplateListView::kEquipSlot0, false), nullptr);
  EXPECT_EQ(TemplateListView::create(&naked, 6, false), nullptr);
}

TEST_F(TemplateListViewTest, PetListsOfferTheFreePetsInCellsOfTheirKindAndRememberTheChangedPet) {
  w.tables.pets = LoadRows<tables::PetTable>({{{0, "50001"}, {3, "1"}}, {{0, "50002"}, {3, "4"}}});
  w.addPet(11, 50001);
  w.addPet(12, 50002);
  w.addPet(13, 50001);
  w.lineup({13});
  struct Case {
    int type;
    uint64_t id;
    bool flag;
    int kind;
    std::vector<uint64_t> pets;
    std::pair<int, int64_t> changed;
  } cases[] = {{TemplateListView::kChangePet, 11, true, 1, {12}, {0, 11}},
               {TemplateListView::kChangePet, 11, false, 2, {12}, {0, 11}},
               {TemplateListView::kChangeCompanion, 2, false, 3, {12, 11}, {1, 2}}};
  for (const Case& c : cases) {
    changed.clear();
    TemplateListView* list = show(TemplateListView::create(c.type, c.id, c.flag));
    ASSERT_NE(list, nullptr);
    std::vector<uint64_t> pets;
    for (engine::TableViewCell* cell : cells(list)) {
      auto* row = dynamic_cast<PetRow*>(cell);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->kind, c.kind) << c.type << c.flag;
      pets.push_back(row->id);
    }
    EXPECT_EQ(pets, c.pets) << c.type;
    EXPECT_EQ(changed, (std::vector<std::pair<int, int64_t>>{c.changed}));
    EXPECT_FALSE(noteShown(list, "noPet"));
    list->removeFromParent();
  }
  w.global.m_allPets.Clear();
  TemplateListView* none = show(TemplateListView::create(TemplateListView::kChangePet, 11, false));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(noteShown(none, "noPet"));
}

TEST_F(TemplateListViewTest, ACellAlreadyAtItsRowIsKeptAndTheListClosesItself) {
  DataContract::CreatureBaseInfo naked;
  TemplateListView* list = show(TemplateListView::create(&naked, TemplateListView::kEquipSlot0, false));
  ASSERT_NE(list, nullptr);
  engine::TableView* table = list->tableView();
  ASSERT_NE(table, nullptr);
  engine::TableViewCell* first = table->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getTag(), 0);
  list->reloadAtOffset();  // the shown cells go back to the queue and come again
  EXPECT_EQ(table->cellAtIndex(0)->getTag(), 0);

  const unsigned int before = w.scene->getChildrenCount();
  w.driver.frames(60);  // the list's entrance
  const engine::Rect close = screenBox(findControlIn(list->listNode(), "closeBtn"));
  w.driver.tap(engine::Point(close.getMidX(), close.getMidY()));
  EXPECT_EQ(w.scene->getChildrenCount(), before - 1);
  EXPECT_EQ(TemplateListView::instance, nullptr);
}

// Laid over a screen whose side menu panel (a scroll menu at -129) has a
// button under the list's corner, the close button still takes the tap.
TEST_F(TemplateListViewTest, TheCloseButtonTakesTheTapOverTheSidePanelOfTheScreenBelow) {
  int belowTaps = 0;
  engine::MenuItem* below = engine::MenuItem::create();
  below->setContentSize(engine::Director::sharedDirector()->getWinSize());
  below->setAnchorPoint(engine::Point(0, 0));
  below->setCallback([&belowTaps](engine::Object*) { ++belowTaps; });
  ScrollMenu* side = ScrollMenu::create();
  side->setTouchPriority(-129);
  side->addChild(below);
  w.scene->addChild(side);
  w.driver.frame();

  DataContract::CreatureBaseInfo naked;
  TemplateListView* list = show(TemplateListView::create(&naked, TemplateListView::kEquipSlot0, false));
  ASSERT_NE(list, nullptr);
  w.driver.frames(60);  // the list's entrance
  const unsigned int before = w.scene->getChildrenCount();
  w.driver.tapMiddleOf(findControlIn(list->listNode(), "closeBtn"));
  EXPECT_EQ(w.scene->getChildrenCount(), before - 1) << "the list is left";
  EXPECT_EQ(TemplateListView::instance, nullptr);
  EXPECT_EQ(belowTaps, 0);
}

TEST_F(TemplateListViewTest, TheNavigatorOpensBothKinds) {
  DataContract::CreatureBaseInfo naked;
  auto* equipment = dynamic_cast<TemplateListView*>(navigator().open(
      ScreenId::TemplateList,
      ScreenArgs{TemplateListView::kEquipSlot0 + 1}.withEquipment(DataContract::EquipmentInfo(), &naked)));
  ASSERT_NE(equipment, nullptr);
  EXPECT_EQ(equipment->type(), TemplateListView::kEquipSlot0 + 1);
  // A pet list: the pet replaced comes as the wearer, as the lineup opens it.
  DataContract::CreatureBaseInfo replaced;
  replaced.set_id(42);
  auto* pets = dynamic_cast<TemplateListView*>(navigator().open(
      ScreenId::TemplateList,
      ScreenArgs{TemplateListView::kChangePet}.withEquipment(DataContract::EquipmentInfo(), &replaced)));
  ASSERT_NE(pets, nullptr);
  EXPECT_EQ(changed, (std::vector<std::pair<int, int64_t>>{{0, 42}}));
}

// The equipment guides continue on the list: the arrow at the row of the
// guide's piece type (not the hero's own piece of the guide's slot; for the
// evolution guide one with a free first gem socket), else the guide ends.
TEST_F(TemplateListViewTest, TheEquipmentGuidesPointAtTheRowOfTheirPieceOrEnd) {
  // Guide rows: type, piece type (parameter 5), hero slot (parameter 6).
  w.global.m_pGuideTable = LoadRows<tables::GuideTable>(
      {{{0, "1"}, {2, "1001"}, {13, "20001"}, {15, "0"}}, {{0, "11"}, {2, "1011"}, {13, "20002"}, {15, "0"}}});
  DataContract::CreatureBaseInfo naked;
  const struct {
    int type, step;
    bool socket, heroWearsIt;
    int row;  // -1: the guide ends; -2: the step is not the list's
  } cases[] = {
      {1001, 32, false, false, 1}, {1011, 33, true, false, 0},   {1011, 33, false, false, -1},
      {1001, 32, false, true, -1}, {1001, 31, false, false, -2}, {1011, 32, true, false, -2},
  };
  for (const auto& c : cases) {
    coretest::RecordingGuide guide;
    w.play.m_equipments.mutable_equips(2)->clear_diamonds();
    if (c.socket) w.play.m_equipments.mutable_equips(2)->add_diamonds(0);
    w.play.m_userInfo.mutable_heroinfo()->clear_equip();
    if (c.heroWearsIt) {
      auto* worn = w.play.m_userInfo.mutable_heroinfo()->add_equip();
      worn->set_typeid_(20001);
      worn->set_id(1);
    }
    guide.run(c.type, c.step);
    TemplateListView* list = show(TemplateListView::create(&naked, TemplateListView::kEquipSlot0, false));
    ASSERT_NE(list, nullptr);
    if (c.row == -2) {
      EXPECT_TRUE(guide.resets.empty()) << c.type;
      EXPECT_EQ(guide.ended, 0) << c.type;
    } else if (c.row == -1) {
      EXPECT_TRUE(guide.resets.empty()) << c.type;
      EXPECT_EQ(guide.ended, 1) << c.type;
    } else {
      ASSERT_EQ(guide.resets.size(), 1u) << c.type;
      auto* cell = dynamic_cast<EquipCell*>(list->tableView()->cellAtIndex(static_cast<unsigned int>(c.row)));
      ASSERT_NE(cell, nullptr) << c.type;
      EXPECT_EQ(guide.resets[0].target, findControlIn(cell->layout(), "button1")) << c.type;
      EXPECT_EQ(guide.resets[0].date.step, c.step + 1) << c.type;
      EXPECT_EQ(guide.resets[0].date.arrowDir, engine::Point(0, 1)) << c.type;
      EXPECT_EQ(guide.resets[0].parent, w.driver.runningScene()) << c.type;
    }
    list->removeFromParent();
  }
}

}  // namespace
