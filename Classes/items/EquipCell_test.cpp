// The equipment cells against the loopback server: a list cell's buttons
// (the gem button goes for a piece without sockets and the others close the
// gap) and the panels they open, the wearer's label and mark, the pick
// cells' put-on and change buttons, a change sent for the hero and for a pet
// and mirrored into the cell, the caches, the lineup, its pick list and the
// equipment panel, a refused change that keeps everything, and the
// decomposition cell's size, yield lines and check mark.
#include "EquipCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "EquipLayer.h"
#include "EquipUpgradeLayers.h"
#include "FixtureWorld.h"
#include "HintBox.h"
#include "EquipInfoLayer.h"
#include "ItemScreens.h"
#include "Layout.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "TemplateListView.h"
#include "VisualHelpers.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

// Piece ids. At the start of each test the hero wears the sword in slot 0, the first lineup pet
// wears the armour in slot 1, and nobody wears the blade.
constexpr uint64_t kSword = 3001;
constexpr uint64_t kBlade = 3002;
constexpr uint64_t kArmour = 3003;
// One pet under one id in two records: the lineup entry petinfo(0) and the cached pet that the
// fixture adds.
constexpr uint64_t kPet = FixtureWorld::kFirstPetId;

// Keys are column numbers, values the cell texts. The slot type in column 10 counts from 1 while
// slots count from 0: the sword has type 1 and sits in slot 0, the armour type 2 and slot 1. The 7
// in column 17 is what a cell prints as "aptitude 7".
Row equipRow(int id, int slotType, const char* name) {
  return {{0, std::to_string(id)}, {1, name}, {10, std::to_string(slotType)}, {17, "7"}};
}

// Each socket is one entry in diamonds, and the value 0 leaves it empty, so a piece with two empty
// sockets differs from one without sockets only by the number of entries. The level is fixed at 1;
// a test that needs another sets it afterwards.
DataContract::EquipmentInfo piece(uint64_t id, int type, int sockets = 0) {
  DataContract::EquipmentInfo p;
  p.set_id(id);
  p.set_typeid_(static_cast<uint32_t>(type));
  p.set_level(1);
  for (int i = 0; i < sockets; ++i) p.add_diamonds(0);
  return p;
}

// Four slots, `worn` (Id, type) in slot `slot`.
void dress(DataContract::CreatureBaseInfo& creature, int slot, uint64_t worn, int type) {
  // The old entries must go first, because add_equip appends: without the clear the new four would
  // land behind the old ones and equip(0) would still return the previous piece. Empty slots get a
  // piece with id 0, so equip(0) to equip(3) can be read whatever is worn.
  creature.clear_equip();
  for (int i = 0; i < 4; ++i) *creature.add_equip() = i == slot ? piece(worn, type) : piece(0, 0);
}

// Sets up one user whose hero and first pet each wear one piece, with tables and texts small
// enough that the tests can spell out every label they expect.
class EquipCellTest : public ::testing::Test {
protected:
  // Tests overwrite refreshLineup with lambdas that capture their own locals by reference. The
  // links are copied here, after w is built, and put back in the destructor so that such a lambda
  // does not stay installed for the next test.
  EquipCellTest() : m_links(areaLinks()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.tables.equips = LoadRows<tables::EquipTable>(
        {equipRow(20001, 1, "sword"), equipRow(20002, 1, "blade"), equipRow(21001, 2, "armour")});
    // Texts by number. 5032 takes the wearer's name and 11571 the aptitude; 6007 is the text shown
    // when the server answers with error 7.
    w.dictionary = {{5032, "worn by %s"}, {11571, "aptitude %d"}, {6007, "refused"}};
    // The fixture's hero (with the skills that tell the hero) and its first
    // lineup pet, renamed.
    w.play.m_userInfo = w.server.GetFixture().user;
    // Taken after the assignment above, which replaces the whole user info. Names and equipment
    // set before it would be lost.
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_name("hero");
    for (uint32_t i = 0; i < 4; ++i) hero.add_skills(i);
    dress(hero, 0, kSword, 20001);
    DataContract::CreatureBaseInfo& pet = *w.play.m_userInfo.mutable_petinfo(0);
    pet.set_name("fire");
    dress(pet, 1, kArmour, 21001);
    // The cached pet is a separate object from petinfo(0), so it is dressed the same way by hand.
    // A pet change has to reach both.
    cached = &w.addPet(kPet, 50001);
    cached->set_creaturetype(1);
    dress(*cached, 1, kArmour, 21001);
    // The hint box and the panel pointer are static and outlive a test. A hint left over from an
    // earlier one would satisfy the check for an error message, so both are reset before the test
    // body runs.
    HintBox::destroySelf();
    EquipTabLayer::instance = nullptr;
  }
  ~EquipCellTest() override {
    HintBox::destroySelf();
    areaLinks() = m_links;
  }

  // A cell on the running scene.
  EquipCell* cell(const DataContract::EquipmentInfo& p, const DataContract::CreatureBaseInfo* creature, int slot,
                  int type) {
    // A failed create is handed back as null instead of being added to the scene, so callers
    // assert on the result before they use it.
    EquipCell* c = EquipCell::create(p, engine::Size(600, 130), creature, static_cast<uint64_t>(slot), type);
    if (c) w.scene->addChild(c);
    return c;
  }
  template <class T = engine::Node>
  static T* part(EquipCell* c, const char* name) {
    return findControlIn<T>(c->layout(), name);
  }
  // Only x matters here: the buttons stand side by side, so comparing left and right edges is
  // enough to tell their order and the gap between them.
  static float edge(engine::Node* node, int anchor) { return getAnchorPosition(node, anchor, false).x; }

  PlayServer w;
  DataContract::CreatureBaseInfo* cached = nullptr;

private:
  AreaLinks m_links;
};

// The gem button is hidden, not removed, so its right edge still marks where the row of buttons
// has to end.
TEST_F(EquipCellTest, ListCellWithoutSocketsDropsTheGemButtonAndClosesTheGap) {
  EquipCell* plain = cell(piece(kBlade, 20002), nullptr, 0, EquipCell::kEquipListCell);
  ASSERT_NE(plain, nullptr);
  auto* gem = part<engine::MenuItem>(plain, "button1");
  auto* evolution = part<engine::MenuItem>(plain, "button2");
  auto* enhance = part<engine::MenuItem>(plain, "button3");
  ASSERT_TRUE(gem && evolution && enhance);
  EXPECT_FALSE(gem->isVisible());
  // Evolution takes over the gem button's right edge and enhancement follows 5 to its left. If the
  // gem button ended at x 500 and evolution were 80 wide, evolution would span 420 to 500 and
  // enhancement would end at 415.
  EXPECT_FLOAT_EQ(edge(evolution, kAnchorRight), edge(gem, kAnchorRight));
  EXPECT_FLOAT_EQ(edge(enhance, kAnchorRight), edge(evolution, kAnchorLeft) - 5);

  EquipCell* socketed = cell(piece(kBlade, 20002, 2), nullptr, 0, EquipCell::kEquipListCell);
  ASSERT_NE(socketed, nullptr);
  EXPECT_TRUE(part(socketed, "button1")->isVisible());
  // With sockets nothing moves up: evolution ends before the gem button begins.
  EXPECT_LT(edge(part(socketed, "button2"), kAnchorRight), edge(part(socketed, "button1"), kAnchorLeft));
}

// The cells get no creature, so the wearer's name can't come from the arguments; it has to be
// found by looking for the piece among what the user's creatures wear.
TEST_F(EquipCellTest, AWornPieceNamesItsWearerAndCarriesTheMark) {
  struct Case {
    DataContract::EquipmentInfo piece;
    int slot;
    const char* wearer;  // null: nobody
  } cases[] = {{piece(kSword, 20001), 0, "worn by hero"},
               {piece(kArmour, 21001), 1, "worn by fire"},
               {piece(kBlade, 20002), 0, nullptr}};
  for (const Case& c : cases) {
    EquipCell* row = cell(c.piece, nullptr, c.slot, EquipCell::kEquipListCell);
    ASSERT_NE(row, nullptr);
    auto* label = part<engine::LabelTTF>(row, "equipTo");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->isVisible(), c.wearer != nullptr) << c.piece.id();
    if (c.wearer) {
      EXPECT_STREQ(label->getString(), c.wearer);
    }
    // The icon's own picture, and the mark of a worn piece.
    EXPECT_EQ(part(row, "icon")->getChildrenCount(), c.wearer ? 2u : 1u) << c.piece.id();
    EXPECT_STREQ(part<engine::LabelTTF>(row, "name")->getString(),
                 w.tables.equips->records.at(static_cast<int>(c.piece.typeid_()))->Name.c_str());
    // Column 17 of the row, 7, put through text 11571.
    EXPECT_STREQ(part<engine::LabelTTF>(row, "text")->getString(), "aptitude 7");
  }
}

// A pick cell compares its piece with the one in the creature's slot. The sword, 3001, equals
// equip(0), so it gets the mark and loses its button; the blade, 3002, differs and can be chosen.
// Slot 2 is empty, so the put-on cell has a button too.
TEST_F(EquipCellTest, PickCellsPutOnOrChangeAndMarkThePieceTheCreatureWears) {
  const DataContract::CreatureBaseInfo& hero = w.play.m_userInfo.heroinfo();
  EquipCell* putOn = cell(piece(kBlade, 20002), &hero, 2, EquipCell::kPutOnCell);
  EquipCell* worn = cell(piece(kSword, 20001), &hero, 0, EquipCell::kChangeCell);
  EquipCell* other = cell(piece(kBlade, 20002), &hero, 0, EquipCell::kChangeCell);
  ASSERT_TRUE(putOn && worn && other);
  EXPECT_TRUE(part(putOn, "button1")->isVisible());
  EXPECT_FALSE(part(putOn, "select")->isVisible());
  EXPECT_FALSE(part(worn, "button1")->isVisible());
  EXPECT_TRUE(part(worn, "select")->isVisible());
  EXPECT_TRUE(part(other, "button1")->isVisible());
  EXPECT_FALSE(part(other, "select")->isVisible());
}

TEST_F(EquipCellTest, ListCellOpensTheInformationOnceAndItsButtonsThePanels) {
  EquipCell* row = cell(piece(kBlade, 20002, 1), nullptr, 0, EquipCell::kEquipListCell);
  ASSERT_NE(row, nullptr);
  // The handlers themselves, with the panels they open left stacked over the row (a finger would close each first).
  part<engine::MenuItem>(row, "icon")->activate();
  // The second activation must find the panel already on the scene and add nothing, which is why
  // the count below is 1 and not 2.
  part<engine::MenuItem>(row, "icon")->activate();
  // Counted before the gem button is used, because that button opens a layer of the same class,
  // told apart only by its view type: 0 for the information, 3 for the gems.
  int panels = 0;
  for (engine::Node* child : w.scene->getChildren())
    if (auto* info = dynamic_cast<EquipInfoLayer*>(child)) {
      ++panels;
      EXPECT_EQ(info->getTag(), EquipCell::kEquipInfoTag);
      EXPECT_EQ(info->m_nViewType, 0);
      EXPECT_EQ(info->m_equipment.id(), kBlade);
    }
  EXPECT_EQ(panels, 1);

  part<engine::MenuItem>(row, "button1")->activate();
  w.driver.frame();
  // Relies on the newest panel being the last child of the scene. The same holds for the two
  // checks that follow.
  auto* gems = dynamic_cast<EquipInfoLayer*>(w.scene->getChildren().back());
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->m_nViewType, 3);
  EXPECT_NE(gems->gemList(), nullptr);
  part<engine::MenuItem>(row, "button2")->activate();
  EXPECT_NE(dynamic_cast<EquipEvolutionLayer*>(w.scene->getChildren().back()), nullptr);
  part<engine::MenuItem>(row, "button3")->activate();
  EXPECT_NE(dynamic_cast<EquipEnhanceLayer*>(w.scene->getChildren().back()), nullptr);
}

TEST_F(EquipCellTest, AHeroChangeIsSentAndMirroredIntoTheCellTheLineupAndThePanel) {
  std::vector<std::pair<uint32_t, uint64_t>> sent;
  // The handler stands in for the server's rule: it records the slot and the piece id, then
  // answers with the complete user info. The cell takes its new state from that answer, so the
  // reply has to carry everything and not just the changed slot.
  w.server.GamePeer(0)->Answer("ChangeEquip",
                               [&](const DataContract::__RPC_Game_ChangeEquip_ARG_uint32_index_uint64_id__& a) {
                                 sent.emplace_back(a.index(), a.id());
                                 DataContract::UserInfoMsg reply;
                                 reply.set_error(DataContract::ERR_OK);
                                 *reply.mutable_info() = w.play.m_userInfo;
                                 // Only the hero's equipment differs from what the client already
                                 // holds: slot 0 goes from 3001 to 3002.
                                 dress(*reply.mutable_info()->mutable_heroinfo(), 0, kBlade, 20002);
                                 return reply;
                               });
  // The lineup with the equipment panel and, last, the slot's pick list.
  engine::Layer* lineup = engine::Layer::create();
  w.scene->addChild(lineup);
  EquipTabLayer* panel = EquipTabLayer::create(piece(kSword, 20001), &w.play.m_userInfo.heroinfo(), 2, nullptr);
  lineup->addChild(panel);
  TemplateListView* list =
      TemplateListView::create(&w.play.m_userInfo.heroinfo(), TemplateListView::kEquipSlot0, false);
  ASSERT_NE(list, nullptr);
  lineup->addChild(list);
  int refreshes = 0;
  // Takes the place of the lineup screen. The returned node is the one whose children, the panel
  // and the pick list, the change has to update, and the counter shows that one change refreshes
  // once.
  areaLinks().refreshLineup = [&]() -> engine::Node* {
    ++refreshes;
    return lineup;
  };

  EquipCell* change = cell(piece(kBlade, 20002), &w.play.m_userInfo.heroinfo(), 0, EquipCell::kChangeCell);
  ASSERT_NE(change, nullptr);
  // The handler itself: the pick list that covers this row in the game is tapped by finger in EquipTabLayer_test.
  part<engine::MenuItem>(change, "button1")->activate();
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(sent, (std::vector<std::pair<uint32_t, uint64_t>>{{0, kBlade}}));
  EXPECT_EQ(w.play.m_userInfo.heroinfo().equip(0).id(), kBlade);
  EXPECT_EQ(change->equipment().id(), kBlade);
  EXPECT_EQ(change->equipment().typeid_(), 20002u);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(list->getParent(), nullptr);
  // The panel is told once that the change has finished, while the pick list is taken off the
  // lineup.
  EXPECT_EQ(panel->m_nChangesFinished, 1);
}

// The lineup's way, by finger: the panel's change button opens the slot's
// pick list, a row's change button sends the change, the panel then shows
// the piece put on, and the next pick list marks that piece as worn and
// offers the one taken off.
TEST_F(EquipCellTest, AChangeByTouchShowsThePiecePutOnAndTheNextListOffersThePieceTakenOff) {
  *w.play.m_equipments.add_equips() = piece(kSword, 20001);
  *w.play.m_equipments.add_equips() = piece(kBlade, 20002);
  std::vector<uint64_t> sent;
  w.server.GamePeer(0)->Answer("ChangeEquip",
                               [&](const DataContract::__RPC_Game_ChangeEquip_ARG_uint32_index_uint64_id__& a) {
                                 sent.push_back(a.id());
                                 DataContract::UserInfoMsg reply;
                                 reply.set_error(DataContract::ERR_OK);
                                 *reply.mutable_info() = w.play.m_userInfo;
                                 // The request carries only the slot and the id, so the type is
                                 // derived from the id: 3002 gives 20002, and the sword, the other
                                 // piece on offer, gives 20001.
                                 dress(*reply.mutable_info()->mutable_heroinfo(), static_cast<int>(a.index()), a.id(),
                                       a.id() == kBlade ? 20002 : 20001);
                                 return reply;
                               });
  engine::Layer* lineup = engine::Layer::create();
  w.scene->addChild(lineup);
  areaLinks().refreshLineup = [&]() -> engine::Node* { return lineup; };
  // The box is read at the moment of the tap, so a node that has moved is still hit in its middle.
  // A null node fails the test but returns only from this lambda, so the caller carries on; that
  // is why the lists and rows are asserted separately.
  auto tapOn = [&](engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Rect box = screenBox(node);
    w.driver.tap(engine::Point(box.getMidX(), box.getMidY()));
    w.driver.frame();
  };
  // The pick list's row of piece `id`.
  auto rowOf = [](TemplateListView* list, uint64_t id) -> EquipCell* {
    // A null list ends the loop at once, and a row whose cell is missing or of another class casts
    // to null and is skipped. Both cases give null, as does an id that is not in the list.
    for (unsigned int r = 0; list && r < list->rows().size(); ++r)
      if (auto* row = dynamic_cast<EquipCell*>(list->tableView()->cellAtIndex(r)); row && row->equipment().id() == id)
        return row;
    return nullptr;
  };
  auto changeButton = [](EquipTabLayer* panel) -> engine::Node* {
    // Looked up again on every call, because the panel's content may be rebuilt for the new piece
    // after a change.
    auto* info = dynamic_cast<EquipInfoLayer*>(panel->tabContent());
    return info ? findControlIn(info->layout(), "changeEquipItem") : nullptr;
  };

  EquipTabLayer* panel = EquipTabLayer::create(piece(kSword, 20001), &w.play.m_userInfo.heroinfo(), 2, nullptr);
  ASSERT_NE(panel, nullptr);
  lineup->addChild(panel);
  // Frames run before each tap that follows an opening, since the tap aims at where the button is
  // at that moment.
  w.driver.frames(60);
  tapOn(changeButton(panel));
  TemplateListView* list = TemplateListView::instance;
  ASSERT_NE(list, nullptr) << "the change button opens the pick list";
  w.driver.frames(60);
  EquipCell* blade = rowOf(list, kBlade);
  ASSERT_NE(blade, nullptr);
  tapOn(part(blade, "button1"));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(sent, std::vector<uint64_t>{kBlade});
  EXPECT_EQ(TemplateListView::instance, nullptr) << "a change closes the list";
  EXPECT_EQ(panel->equipment().id(), kBlade) << "the panel shows the piece put on";
  auto* info = dynamic_cast<EquipInfoLayer*>(panel->tabContent());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_equipment.id(), kBlade);

  tapOn(changeButton(panel));
  // The first list closed with the change, so the old pointer must not be used again; the static
  // instance now refers to the list just opened.
  list = TemplateListView::instance;
  ASSERT_NE(list, nullptr);
  w.driver.frames(60);
  // The roles are swapped: slot 0 now holds 3002, so the blade carries the mark and the sword,
  // 3001, has the button.
  EquipCell* worn = rowOf(list, kBlade);
  EquipCell* takenOff = rowOf(list, kSword);
  ASSERT_TRUE(worn && takenOff);
  EXPECT_TRUE(part(worn, "select")->isVisible());
  EXPECT_FALSE(part(worn, "button1")->isVisible());
  EXPECT_FALSE(part(takenOff, "select")->isVisible());
  EXPECT_TRUE(part(takenOff, "button1")->isVisible());
  tapOn(part(takenOff, "button1"));
  // The count runs on from the first change, so the second answer is number 2.
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(sent, (std::vector<uint64_t>{kBlade, kSword}));
  EXPECT_EQ(panel->equipment().id(), kSword);
}

// A pet's change uses its own call, which names the pet as well as the slot. The new piece, 3004,
// has the same type as the armour it replaces, so only the id tells the old piece from the new
// one.
TEST_F(EquipCellTest, APetChangeGoesToThePetCallAndIntoTheCachedPet) {
  std::vector<uint64_t> sent;
  w.server.GamePeer(0)->Answer(
      "ChangePetEquip",
      [&](const DataContract::__RPC_Game_ChangePetEquip_ARG_uint64_petId_uint32_slot_uint64_eqiupId__& a) {
        sent = {a.petid(), a.slot(), a.eqiupid()};
        DataContract::UserInfoMsg reply;
        reply.set_error(DataContract::ERR_OK);
        *reply.mutable_info() = w.play.m_userInfo;
        dress(*reply.mutable_info()->mutable_petinfo(0), 1, 3004, 21001);
        return reply;
      });
  const DataContract::CreatureBaseInfo pet = w.play.m_userInfo.petinfo(0);
  EquipCell* change = cell(piece(3004, 21001), &pet, 1, EquipCell::kChangeCell);
  ASSERT_NE(change, nullptr);
  w.driver.tapMiddleOf(part<engine::MenuItem>(change, "button1"));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(sent, (std::vector<uint64_t>{kPet, 1, 3004}));
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).equip(1).id(), 3004u);
  EXPECT_EQ(change->equipment().id(), 3004u);
  // The answer holds the lineup pet only, so the cached record changes just because the cell
  // copies the new equipment into it. Slot 0 stays empty.
  EXPECT_EQ(cached->equip(1).id(), 3004u);
  EXPECT_EQ(cached->equip(0).id(), 0u);
}

TEST_F(EquipCellTest, ARefusedChangeShowsTheErrorAndChangesNothing) {
  w.server.GamePeer(0)->Answer("ChangeEquip",
                               [](const DataContract::__RPC_Game_ChangeEquip_ARG_uint32_index_uint64_id__&) {
                                 DataContract::UserInfoMsg reply;
                                 // Error 7 leads to text 6007, "refused", in the hint box. The
                                 // reply carries no user info, so there is nothing to mirror.
                                 reply.set_error(static_cast<DataContract::ErrorCodes>(7));
                                 return reply;
                               });
  engine::Layer* lineup = engine::Layer::create();
  w.scene->addChild(lineup);
  TemplateListView* list =
      TemplateListView::create(&w.play.m_userInfo.heroinfo(), TemplateListView::kEquipSlot0, false);
  ASSERT_NE(list, nullptr);
  lineup->addChild(list);
  areaLinks().refreshLineup = [&]() -> engine::Node* { return lineup; };
  // Taken before the tap. Comparing the serialized form covers the whole user info at once, and
  // the partial variant also works when required fields are unset.
  const std::string before = w.play.m_userInfo.SerializePartialAsString();

  EquipCell* change = cell(piece(kBlade, 20002), &w.play.m_userInfo.heroinfo(), 0, EquipCell::kChangeCell);
  ASSERT_NE(change, nullptr);
  w.driver.tapMiddleOf(part<engine::MenuItem>(change, "button1"));
  ASSERT_TRUE(w.answered(1));
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "refused");
  EXPECT_EQ(w.play.m_userInfo.SerializePartialAsString(), before);
  EXPECT_EQ(change->equipment().id(), kBlade);
  // The pick list stays open on the lineup, unlike after a successful change.
  EXPECT_EQ(list->getParent(), lineup);
}

TEST_F(EquipCellTest, DecomposeCellHasTheStandardSizeTheYieldLinesAndAFlippingMark) {
  // Replaces the fixture's texts. The first format is for a fixed amount, the second for a range.
  w.dictionary = {{11550, "%s x%d"}, {11038, "%s x%d-%d"}};
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "11"}, {1, "stone"}}, {{0, "12"}, {1, "dust"}}});
  Row row = equipRow(20001, 1, "sword");
  // Gold from the cost, three stones, two to four dust, no further entries.
  const int entries[][3] = {{11, 3, 3}, {12, 2, 4}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}};
  // Five groups of three columns, 78 to 92, each an item id with its least and greatest amount.
  // Group 1 fills 81 to 83 with 12, 2 and 4 and reads "dust x2-4"; group 0 has 3 twice and so
  // reads "stone x3". An id of -1 marks an unused group.
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 3; ++k) row[78 + 3 * g + k] = std::to_string(entries[g][k]);
  w.tables.equips = LoadRows<tables::EquipTable>({row});
  DataContract::EquipmentInfo sword = piece(kSword, 20001);
  sword.set_cost(50);

  EquipDecomposeCell* c = EquipDecomposeCell::createEquipDecomposeCell(sword, engine::Size(0, 0), false);
  ASSERT_NE(c, nullptr);
  // A zero size is replaced by the region's width less a margin on both sides: 640 with a margin
  // of 10 would give 620.
  EXPECT_FLOAT_EQ(c->getContentSize().width, getRegionSize().width - 2 * kGlobalMargin.x);
  EXPECT_FLOAT_EQ(c->getContentSize().height, EquipDecomposeCell::kStandardHeight);
  std::vector<std::string> lines;
  for (engine::Node* line : c->yieldLabels()) lines.push_back(static_cast<engine::LabelTTF*>(line)->getString());
  // The item lines only, in column order; the cost of 50 adds no entry to this list.
  EXPECT_EQ(lines, (std::vector<std::string>{"stone x3", "dust x2-4"}));
  ASSERT_NE(c->checkMark(), nullptr);
  EXPECT_FALSE(c->checkMark()->isVisible());
  // The flag and the mark must change together. This flip turns both on, and the one through the
  // link below turns both off again.
  c->touched();
  EXPECT_TRUE(c->selected());
  EXPECT_TRUE(c->checkMark()->isVisible());
  areaLinks().touchEquipDecomposeCell(c);  // the decomposition list's way in
  EXPECT_FALSE(c->selected());
  EXPECT_FALSE(c->checkMark()->isVisible());

  // A given size is used as it is, and a cell created as selected shows its mark without a touch.
  EquipDecomposeCell* chosen = EquipDecomposeCell::createEquipDecomposeCell(sword, engine::Size(300, 100), true);
  ASSERT_NE(chosen, nullptr);
  EXPECT_FLOAT_EQ(chosen->getContentSize().width, 300);
  EXPECT_TRUE(chosen->checkMark()->isVisible());
}

}  // namespace

namespace {

// The row's own copy can be older than the user's equipment list, so a panel must start from the
// list's entry with the same id and not from the copy.
TEST_F(EquipCellTest, APanelOpenedFromARowStartsFromThePieceAsTheListHoldsIt) {
  EquipCell* row = cell(piece(kSword, 20001, 2), nullptr, 0, EquipCell::kEquipListCell);
  ASSERT_NE(row, nullptr);
  // A panel opened from the row earlier mounted a gem and gained a level.
  DataContract::EquipmentInfo listed = piece(kSword, 20001, 2);
  listed.set_level(4);
  // set_diamonds needs an existing entry, which the two sockets of the piece provide.
  listed.set_diamonds(0, 101);
  *w.play.m_equipments.add_equips() = listed;
  w.driver.tapMiddleOf(part<engine::MenuItem>(row, "button3"));
  auto* enhance = dynamic_cast<EquipEnhanceLayer*>(w.scene->getChildren().back());
  ASSERT_NE(enhance, nullptr);
  // The row still holds level 1 and empty sockets; 4 and 101 can only come from the listed piece
  // 3001.
  EXPECT_EQ(enhance->equipment().level(), 4u);
  EXPECT_EQ(enhance->equipment().diamonds(0), 101u);
}

}  // namespace
