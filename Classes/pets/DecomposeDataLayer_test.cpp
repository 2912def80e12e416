// The decomposition screen over the loopback server: what it offers and
// what may be selected, "select all purple" past a locked pet, a pet
// decomposition from the confirm to the banners and the fresh list, an
// equipment decomposition that drops the pieces by their Id, the lock
// notices, and the stand-alone layer's warning before valuable pets go.
#include "DecomposeDataLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "DecomposeRules.h"
#include "Dialog.h"
#include "FixtureWorld.h"
#include "GainItemEffect.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PetDecomposeLeftRegion.h"
#include "PetListTableViewCell.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"

namespace {

using tables::test::Row;

constexpr uint64_t kPurple = 2010;        // 50001, purple, warns before it goes
constexpr uint64_t kGreen = 2011;         // 50004
constexpr uint64_t kLockedPurple = 2012;  // 50003, purple, locked
// Every type row built below, pet or equipment, names this object as its single yield, so gains
// from different rows meet in one entry.
constexpr int kStone = 201;

// The yield starts at column 40: object 201, at least 1, at most 2. A second selected pet
// therefore doubles the expected range to 2..4.
Row petType(int id, int quality, int prompt) {
  Row r{{0, std::to_string(id)},
        {1, "type"},
        {3, std::to_string(quality)},
        {29, "-1"},
        {30, "-1"},
        {31, "-1"},
        {39, "1"},
        {40, "201"},
        {41, "1"},
        {42, "2"},
        {57, std::to_string(prompt)}};
  // Writes -1 at columns 43, 46, 49 and 52, the object ids of the four other yield entries.
  // addTypeYield skips an entry whose id is -1, so these add nothing.
  for (int g = 1; g < 5; ++g) r[40 + 3 * g] = "-1";
  return r;
}

// Server and client start from the same state: the constructor fills the fixture world first and
// then copies it into the caches the layer reads. A pet or piece added to the world after those
// copies would be unknown to the screen until a list is read again.
class DecomposeTest : public ::testing::Test {
protected:
  DecomposeTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.tables.pets =
        tables::test::LoadRows<tables::PetTable>({petType(50001, 2, 1), petType(50003, 2, 0), petType(50004, 1, 0)});
    // The equipment row has its yield at columns 78 to 80: exactly one of object 201. The loop
    // below empties the ids at 81, 84, 87 and 90.
    Row equip{{0, "20001"}, {19, "-1"}, {77, "1"}, {78, "201"}, {79, "1"}, {80, "1"}};
    for (int g = 1; g < 5; ++g) equip[78 + 3 * g] = "-1";
    Row other = equip;
    other[0] = "21001";
    w.tables.equips = tables::test::LoadRows<tables::EquipTable>({equip, other});
    w.dictionary = {{2118, "Locked"}, {2217, "~"}};
    // A reference, not a copy: the pets and pieces added through it are the ones the loopback
    // server later answers with and removes.
    FixtureWorld& world = w.server.GetFixture();
    give(kPurple, 50001, false);
    give(kGreen, 50004, false);
    give(kLockedPurple, 50003, true);
    // Two pieces beside those the hero wears, with ids 3004 and 3005. They have different types,
    // so both equipment rows are used.
    for (uint64_t id : {FixtureWorld::kFirstEquipId + 3, FixtureWorld::kFirstEquipId + 4}) {
      DataContract::EquipmentInfo piece;
      piece.set_id(id);
      piece.set_typeid_(id == FixtureWorld::kFirstEquipId + 3 ? 20001 : 21001);
      piece.set_level(1);
      world.equipment.push_back(piece);
    }
    // These copies must follow the additions above, otherwise the new pets and pieces would be
    // missing from the lists the layer indexes.
    w.play.m_userInfo.CopyFrom(world.user);
    w.global.m_allPets = world.PetListReply().info();
    w.play.m_equipments = world.EquipmentReply();
    // The link is shared beyond this fixture, so the old factory is kept here and put back by the
    // destructor. The replacement returns a bare cell, which is enough because the tests look at
    // indexes and selections, not at how an equipment row is drawn.
    m_savedCell = areaLinks().equipDecomposeCell;
    areaLinks().equipDecomposeCell = [](const DataContract::EquipmentInfo&, const engine::Size&,
                                        bool) -> engine::TableViewCell* { return engine::TableViewCell::create(); };
  }
  ~DecomposeTest() override { areaLinks().equipDecomposeCell = m_savedCell; }
  void give(uint64_t id, uint32_t type, bool locked) {
    // The third pet of the world serves as the pattern, so the world must hold at least three. It
    // is copied by value, which keeps it valid when push_back moves the vector's storage.
    DataContract::CreatureBaseInfo pet = w.server.GetFixture().pets[2];
    // A bare card: the yields below are those of the type alone, whatever
    // figures the default world's cards carry.
    pet.clear_attributes();
    pet.set_id(id);
    pet.set_typeid_(type);
    pet.set_locked(locked ? 1 : 0);
    w.server.GetFixture().pets.push_back(pet);
  }
  // May return null, which the caller has to check. A layer that was built is put in the scene
  // before the frame runs, so it has been entered by the time the test uses it.
  DecomposeDataLayer* open(int kind) {
    DecomposeDataLayer* layer = DecomposeDataLayer::create(kind);
    if (layer) w.scene->addChild(layer);
    w.driver.frame();
    return layer;
  }
  // The listed ids, in order.
  std::vector<uint64_t> listed(DecomposeDataLayer* layer) const {
    // The source holds indexes into the cached list, not ids, and the kind decides which list they
    // belong to. The translation holds as long as that list has not been changed since the last
    // reload.
    std::vector<uint64_t> ids;
    for (int index : layer->source().m_list)
      ids.push_back(layer->kind() == 2 ? w.play.m_equipments.equips(index).id() : w.global.m_allPets.pets(index).id());
    return ids;
  }
  // The ids come in the order they were selected, so the tests can compare against an ordered
  // vector.
  std::vector<uint64_t> selectedIds(DecomposeDataLayer* layer) const {
    std::vector<uint64_t> ids;
    for (int index : layer->source().m_selection)
      ids.push_back(layer->kind() == 2 ? w.play.m_equipments.equips(index).id() : w.global.m_allPets.pets(index).id());
    return ids;
  }
  // A tap on the row showing `id`.
  void tap(DecomposeDataLayer* layer, uint64_t id) {
    // Calls the delegate directly instead of sending a touch, so the row need not be scrolled into
    // view and nothing lying above the table can catch the tap.
    const std::vector<uint64_t> ids = listed(layer);
    const auto row = static_cast<unsigned int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    // An id that is not found gives row == ids.size(), which this catches. A failure here leaves
    // the helper but not the test that called it.
    ASSERT_LT(row, ids.size()) << id << " is not listed";
    engine::TableViewCell* cell = layer->source().tableCellAtIndex(nullptr, row);
    ASSERT_NE(cell, nullptr);
    // The cell was made without a table, so its index has to be set by hand before the layer can
    // tell which row was touched.
    cell->setIdx(static_cast<int>(row));
    layer->tableCellTouched(layer->getTableView(), cell);
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : ""; }
  int banners() const {
    // Banners are recognised by their z order among the scene's direct children, so they are
    // looked for in the scene and not under the layer.
    int n = 0;
    for (engine::Node* child : w.scene->getChildren()) n += child->getZOrder() == GainItemEffect::kZOrder;
    return n;
  }
  // Null before the burst starts and again once it has ended, which lets the tests use it to see
  // whether the animation is running.
  PetDecomposeAnim* anim(DecomposeDataLayer* layer) const {
    for (engine::Node* child : layer->getChildren())
      if (auto* a = dynamic_cast<PetDecomposeAnim*>(child)) return a;
    return nullptr;
  }
  // Counts answered calls. A test that expects zero must first let the traffic settle, or a call
  // still under way would be missed.
  size_t calls(const std::string& method) const { return std::count(w.replies.begin(), w.replies.end(), method); }

  playtest::PlayServer w;
  decltype(AreaLinks::equipDecomposeCell) m_savedCell;
};

// Each kind's bar counts what its decomposition yields in place of the
// action points and diamonds; the stand-alone kind keeps the bar's own.
TEST_F(DecomposeTest, TheStatusBarCountsWhatTheKindYields) {
  // Starts from the bar's default items, hides the two that give way and shows the two the kind
  // yields, so the comparison covers the untouched items as well.
  const auto yields = [](StatusItem a, StatusItem b) {
    return StatusBarItems{}.show(StatusItem::Ap, false).show(StatusItem::AllDiamond, false).show(a, true).show(b, true);
  };
  const std::pair<int, StatusBarItems> cases[] = {
      {decompose::kPets, yields(StatusItem::Item9022, StatusItem::Item8202)},
      {decompose::kEquipment, yields(StatusItem::Item8203, StatusItem::Item8204)},
      {decompose::kStandAlone, StatusBarItems{}},
  };
  for (const auto& [kind, items] : cases) {
    // Made anew inside the loop, so the status bar found below was opened by this kind and not by
    // the one before.
    navtest::StandInScreens stands;
    ASSERT_NE(open(kind), nullptr) << kind;
    const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
    ASSERT_TRUE(bar) << kind;
    EXPECT_TRUE(bar->statusItems == items) << kind;
  }
}

TEST_F(DecomposeTest, FreePetsAreListedAndALockedOneCannotBeSelected) {
  DecomposeDataLayer* layer = open(1);
  ASSERT_NE(layer, nullptr);
  std::vector<uint64_t> ids = listed(layer);
  // Sorted because this test is about which pets are listed, not about their display order.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<uint64_t>{kPurple, kGreen, kLockedPurple})) << "not the team nor the companion";
  EXPECT_FALSE(layer->confirmButton()->isEnabled());
  // Calls the handler itself, past the disabled button, to show that the handler also refuses an
  // empty selection.
  layer->onBtnDecompose(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("DismemberPet"), 0u) << "nothing selected, nothing sent";

  tap(layer, kLockedPurple);
  EXPECT_EQ(hint(), "Locked");
  EXPECT_TRUE(layer->source().m_selection.empty());
  tap(layer, kPurple);
  tap(layer, kGreen);
  EXPECT_EQ(selectedIds(layer), (std::vector<uint64_t>{kPurple, kGreen}));
  EXPECT_TRUE(layer->confirmButton()->isEnabled());
  // Both pets yield object 201 with 1..2, so the panel merges them into one entry: 1 + 1 = 2 at
  // least and 2 + 2 = 4 at most.
  ASSERT_EQ(layer->leftRegion()->gains().size(), 1u);
  EXPECT_EQ(layer->leftRegion()->gains()[0].objectId, kStone);
  EXPECT_EQ(layer->leftRegion()->gains()[0].low, 2);
  EXPECT_EQ(layer->leftRegion()->gains()[0].high, 4);
  // A second tap on a selected row takes out that pet alone and leaves the order of the others.
  tap(layer, kPurple);
  EXPECT_EQ(selectedIds(layer), (std::vector<uint64_t>{kGreen}));
}

TEST_F(DecomposeTest, SelectAllPurplePassesOverTheLockedPetAndFinishesItsWork) {
  DecomposeDataLayer* layer = open(1);
  // A pet of another quality is selected first, to show that neither switching on nor switching
  // off touches it.
  tap(layer, kGreen);
  layer->onSelectAllPurpleItem(nullptr);
  EXPECT_EQ(hint(), "Locked");
  // The unlocked purple pet goes behind the green one. The locked one is passed over, which causes
  // the hint but does not stop the rest from being selected.
  EXPECT_EQ(selectedIds(layer), (std::vector<uint64_t>{kGreen, kPurple}));
  EXPECT_TRUE(layer->checkMark()->isVisible());
  EXPECT_EQ(layer->leftRegion()->gains()[0].low, 2) << "the panel counts the purple pet";
  // Switching off removes the purple pets from the selection, and the confirm button stays enabled
  // because the green one is still there.
  layer->onSelectAllPurpleItem(nullptr);
  EXPECT_EQ(selectedIds(layer), (std::vector<uint64_t>{kGreen})) << "the other selection stays";
  EXPECT_FALSE(layer->checkMark()->isVisible());
  EXPECT_TRUE(layer->confirmButton()->isEnabled());
}

TEST_F(DecomposeTest, APetDecompositionShowsItsBannersMirrorsTheObjectsAndReadsThePetsAgain) {
  DecomposeDataLayer* layer = open(1);
  tap(layer, kGreen);
  tap(layer, kPurple);
  layer->onBtnDecompose(nullptr);
  // The burst starts with the reply, so the test waits for the first answer before looking for the
  // animation.
  ASSERT_TRUE(w.answered(1));
  ASSERT_EQ(layer->lastReply().items_size(), 1);
  PetDecomposeAnim* burst = anim(layer);
  ASSERT_NE(burst, nullptr);
  // The burst carries one icon per decomposed pet, while the reply holds a single item for both.
  EXPECT_EQ(burst->icons().size(), 2u);
  // The world began with three pets and the fixture added three, so taking two leaves four. The
  // server has already dropped them while the client is still animating.
  EXPECT_EQ(w.server.GetFixture().pets.size(), 4u);
  burst->ccTouchEnded(nullptr, nullptr);  // a tap ends it at once
  EXPECT_EQ(anim(layer), nullptr);
  EXPECT_EQ(banners(), 1);
  EXPECT_EQ(getItemCount(kStone), 2);
  // Nothing is selected any more, before and after the list is read again.
  EXPECT_TRUE(layer->source().m_selection.empty());
  EXPECT_FALSE(layer->confirmButton()->isEnabled());
  // The second answer is the pet list, read again because the cached one was marked stale when the
  // burst ended.
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(calls("GetAllPetsInfo"), 1u);
  EXPECT_EQ(listed(layer), (std::vector<uint64_t>{kLockedPurple}));
  EXPECT_TRUE(layer->source().m_selection.empty());
  EXPECT_TRUE(layer->leftRegion()->gains().empty());
  EXPECT_FALSE(layer->confirmButton()->isEnabled());
}

// The DismemberPet and DismemberEquip replies, in and out: an error shows
// its text and keeps the selection, the count and the caches; success plays
// the burst, and at its end shows a banner per object, books the bag's
// objects (ids up to 19999; a higher id is no bag object), clears the
// selection and reads the list again: the pets by marking them stale, the
// pieces by dropping the sent ones, reading the user info again and
// leaving the bag stale.
TEST_F(DecomposeTest, TheDecompositionRepliesEffectsWhole) {
  constexpr uint64_t kSparePiece = FixtureWorld::kFirstEquipId + 4;
  struct Case {
    const char* what;
    int kind;  // 1 pets, 2 pieces
    DataContract::ErrorCodes error;
    std::vector<std::pair<int64_t, uint32_t>> items;  // object, count
    std::vector<int> booked;                          // 201, 19999 and 20000 held after
    std::vector<std::string> reads;                   // sent after the reply
  };
  // The bag holds one stone before each case, so the first booked figure is 1 plus what was
  // received: 1 + 2 = 3 for the pets, 1 + 1 = 2 for the pieces, and still 1 when refused, although
  // those replies carry items too.
  const Case cases[] = {
      {"pets refused", 1, DataContract::ERR_PET_NOT_EXIST, {{kStone, 2}}, {1, 0, 0}, {}},
      {"pets, objects each side of the bag's last id",
       1,
       DataContract::ERR_OK,
       {{kStone, 2}, {19999, 1}, {20000, 1}},
       {3, 1, 0},
       {"GetAllPetsInfo"}},
      {"pets, nothing given", 1, DataContract::ERR_OK, {}, {1, 0, 0}, {"GetAllPetsInfo"}},
      {"pieces refused", 2, DataContract::ERR_ITEM_DO_NOT_EXIST, {{kStone, 1}}, {1, 0, 0}, {}},
      {"pieces", 2, DataContract::ERR_OK, {{kStone, 1}}, {2, 0, 0}, {"GetUserInfo"}},
  };
  const int bits[] = {DataContract::MASK_ALL_PETS_INFO, DataContract::MASK_USER_INFO, DataContract::MASK_BAG_INFO};
  // A successful pet case erases from the server's list, so each case starts again from this copy.
  const std::vector<DataContract::CreatureBaseInfo> serverPets = w.server.GetFixture().pets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.server.GetFixture().pets = serverPets;
    auto answer = [&c] {
      DataContract::ItemRecievedMsg reply;
      reply.set_error(c.error);
      for (const auto& [object, count] : c.items) {
        auto* item = reply.add_items();
        item->set_objectid(object);
        item->set_count(count);
      }
      return reply;
    };
    // The same prepared reply serves both methods. It replaces the server's own handling, so the
    // test has to take the decomposed pets out of the world itself further down.
    w.server.GamePeer(0)->Answer("DismemberPet", answer);
    w.server.GamePeer(0)->Answer("DismemberEquip", answer);
    w.global.m_allPets = w.server.GetFixture().PetListReply().info();
    w.play.m_equipments = w.server.GetFixture().EquipmentReply();
    w.play.m_bag.clear_items();
    w.bagItem(kStone, 1);
    // With these bits cleared nothing counts as stale, so a stale mark or a repeated read seen
    // later was caused by this case.
    for (int bit : bits) GameState::current().netMask &= ~(1u << bit);
    // The banner of a gained piece marks the pieces stale.
    GameState::current().netMask &= ~(1u << DataContract::MASK_EQUIP_LIST);
    // Iterates over a copy because removing a child changes the scene's own list. The earlier
    // case's layer and banners go, so banners() counts this case alone.
    for (engine::Node* child : std::vector<engine::Node*>(w.scene->getChildren().begin(), w.scene->getChildren().end()))
      child->removeFromParentAndCleanup(true);
    DecomposeDataLayer* layer = open(c.kind);
    ASSERT_NE(layer, nullptr);
    if (c.kind == 1) {
      tap(layer, kGreen);
      tap(layer, kPurple);
    } else {
      tap(layer, kSparePiece);
    }
    // Taken before the confirm, because success empties the selection and changes the list its
    // indexes point into.
    const std::vector<uint64_t> chosen = selectedIds(layer);
    const size_t listedBefore = listed(layer).size();
    // The server's own list no longer holds what it took.
    if (c.error == DataContract::ERR_OK && c.kind == 1) {
      // Needed for pets because their list is read again from the server, which would otherwise
      // bring them back. Pieces are dropped from the cache without reading the list again.
      auto& pets = w.server.GetFixture().pets;
      pets.erase(std::remove_if(pets.begin(), pets.end(),
                                [&chosen](const DataContract::CreatureBaseInfo& p) {
                                  return std::find(chosen.begin(), chosen.end(), p.id()) != chosen.end();
                                }),
                 pets.end());
    }
    // Cleared just before the confirm, so the first reply recorded is the decomposition itself and
    // any hint belongs to it.
    w.hints.clear();
    w.replies.clear();
    // A touch at the button's place on screen, so this also fails if the button is disabled,
    // hidden or covered.
    w.driver.tapMiddleOf(layer->confirmButton());
    ASSERT_TRUE(w.answered(1));
    if (c.error != DataContract::ERR_OK) {
      EXPECT_TRUE(w.settled());
      // The error code doubles as the number of the text shown.
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(anim(layer), nullptr);
      EXPECT_EQ(selectedIds(layer), chosen);
      EXPECT_TRUE(layer->confirmButton()->isEnabled());
      EXPECT_EQ(listed(layer).size(), listedBefore);
      // The refused request is the single call: no list is read again after an error.
      EXPECT_EQ(w.replies.size(), 1u);
      for (int bit : bits) EXPECT_FALSE(GameState::current().isStale(bit)) << bit;
    } else {
      ASSERT_NE(anim(layer), nullptr);
      EXPECT_EQ(banners(), 0) << "the banners wait for the burst";
      // The bag still holds the one stone it started with; the received objects are booked when
      // the burst ends, not when the reply arrives.
      EXPECT_EQ(getItemCount(kStone), 1);
      anim(layer)->ccTouchEnded(nullptr, nullptr);
      EXPECT_TRUE(w.settled());
      EXPECT_TRUE(w.hints.empty());
      EXPECT_EQ(banners(), static_cast<int>(c.items.size()));
      EXPECT_TRUE(layer->source().m_selection.empty());
      EXPECT_FALSE(layer->confirmButton()->isEnabled());
      // Skips the decomposition's own reply, leaving the reads that followed it.
      std::vector<std::string> sent(w.replies.begin() + 1, w.replies.end());
      EXPECT_EQ(sent, c.reads);
      // The pets and the user info may have been marked stale in between, but by now those marks
      // are used up by the reads compared above.
      EXPECT_FALSE(GameState::current().isStale(DataContract::MASK_ALL_PETS_INFO));
      EXPECT_FALSE(GameState::current().isStale(DataContract::MASK_USER_INFO));
      // A banner marks its object's bag stale too.
      EXPECT_EQ(GameState::current().isStale(DataContract::MASK_BAG_INFO), c.kind == 2 || !c.items.empty());
      for (uint64_t id : chosen) {
        const std::vector<uint64_t> now = listed(layer);
        EXPECT_EQ(std::find(now.begin(), now.end(), id), now.end()) << id << " is still listed";
      }
    }
    EXPECT_EQ(getItemCount(kStone), c.booked[0]);
    EXPECT_EQ(getItemCount(19999), c.booked[1]);
    EXPECT_EQ(getItemCount(20000), c.booked[2]);
  }
}

// A finger on a row's check box ticks the row, and again unticks it, as a
// touch on the row does.
TEST_F(DecomposeTest, ATapOnARowsCheckBoxTicksTheRow) {
  DecomposeDataLayer* layer = open(1);
  const std::vector<uint64_t> ids = listed(layer);
  const auto row = static_cast<unsigned int>(std::find(ids.begin(), ids.end(), kGreen) - ids.begin());
  ASSERT_LT(row, ids.size());
  // Finds the middle of the check box in world coordinates, or (-1, -1) when the row has no cell
  // or no box at the moment. It is worked out anew for each tap, so it follows the cell that shows
  // the row then.
  const auto box = [&]() -> engine::Point {
    auto* cell = dynamic_cast<PetListTableViewCell*>(layer->getTableView()->cellAtIndex(row));
    if (!cell || !cell->checkBox()) return engine::Point(-1, -1);
    const engine::Size size = cell->checkBox()->getContentSize();
    return cell->checkBox()->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
  };
  ASSERT_NE(box(), engine::Point(-1, -1)) << "the row shows on screen with its box";
  // Sent through the driver as a screen touch, unlike tap(), so the box must let the touch reach
  // its row and the row must be toggled once, not twice.
  w.driver.tap(box());
  EXPECT_EQ(selectedIds(layer), (std::vector<uint64_t>{kGreen}));
  EXPECT_TRUE(layer->confirmButton()->isEnabled());
  w.driver.tap(box());
  EXPECT_TRUE(layer->source().m_selection.empty());
  EXPECT_FALSE(layer->confirmButton()->isEnabled());
}

TEST_F(DecomposeTest, DecomposedPiecesLeaveTheCachedListByTheirId) {
  DecomposeDataLayer* layer = open(2);
  const uint64_t spare = FixtureWorld::kFirstEquipId + 4;
  // Five pieces are held: 3001 to 3003 are worn by the hero, which leaves 3004 and 3005.
  EXPECT_EQ(listed(layer).size(), 2u) << "the hero's pieces are not listed";
  tap(layer, spare);
  EXPECT_EQ(layer->leftRegion()->gains().size(), 1u);
  layer->onBtnDecompose(nullptr);
  ASSERT_TRUE(w.answered(1));
  // The list read again meanwhile, in another order.
  auto* pieces = w.play.m_equipments.mutable_equips();
  // The spare piece 3005 stood at index 4, and after the reversal index 4 is 3001. Removing by the
  // remembered index would drop a worn piece; removing by id still finds 3005.
  std::reverse(pieces->begin(), pieces->end());
  ASSERT_NE(anim(layer), nullptr);
  anim(layer)->onAnimEnd();
  std::vector<uint64_t> left;
  for (const auto& piece : w.play.m_equipments.equips()) left.push_back(piece.id());
  // The four pieces left keep the reversed order, so the removal takes one out without rearranging
  // the others.
  EXPECT_EQ(left, (std::vector<uint64_t>{3004, 3003, 3002, 3001}));
  EXPECT_EQ(listed(layer), (std::vector<uint64_t>{3004}));
  EXPECT_EQ(w.server.GetFixture().equipment.size(), 4u);
}

TEST_F(DecomposeTest, ALockNoticeDropsThatPetAndOneWithoutAPetDropsTheSelection) {
  DecomposeDataLayer* layer = open(1);
  tap(layer, kPurple);
  tap(layer, kGreen);
  auto* center = engine::NotificationCenter::sharedNotificationCenter();
  // The notice carries the pet's id as decimal text. The named pet leaves the selection, since it
  // may have become locked and could then no longer go.
  center->postNotification("pet_lock_unlock_event", engine::String::create(std::to_string(kPurple)));
  EXPECT_EQ(selectedIds(layer), (std::vector<uint64_t>{kGreen}));
  // An id of 0 names no pet, so the layer cannot tell which one changed and drops the whole
  // selection.
  center->postNotification("pet_lock_unlock_event", engine::String::create("0"));
  EXPECT_TRUE(layer->source().m_selection.empty());
  EXPECT_FALSE(layer->confirmButton()->isEnabled());
}

TEST_F(DecomposeTest, TheStandAloneMenuWarnsBeforeValuablePetsGo) {
  PetDecomposeLayer* host = PetDecomposeLayer::create();
  ASSERT_NE(host, nullptr);
  w.scene->addChild(host);
  w.driver.frame();
  PetDecomposeMenuLayer* menu = nullptr;
  // The host keeps no accessor for its menu, so it is found by type among the children.
  for (engine::Node* child : host->getChildren())
    if (auto* m = dynamic_cast<PetDecomposeMenuLayer*>(child)) menu = m;
  ASSERT_NE(menu, nullptr);
  DecomposeDataLayer* layer = host->dataLayer();
  EXPECT_FALSE(layer->confirmButton()->isVisible()) << "the side menu confirms";
  // The type of this pet has its prompt set to 1, which makes needConfirm() true; the green one's
  // is 0.
  tap(layer, kPurple);
  menu->onMenu(nullptr);
  int dialogs = 0;
  for (engine::Node* child : w.scene->getChildren()) dialogs += dynamic_cast<Dialog*>(child) != nullptr;
  EXPECT_EQ(dialogs, 1);
  // Lets the traffic settle before counting, so the zero below means that opening the dialog sent
  // nothing.
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("DismemberPet"), 0u);
  // The second tap unselects the purple pet. The dialog is still open, but tap() and onMenu() are
  // called directly and so are not blocked by it.
  tap(layer, kPurple);
  tap(layer, kGreen);
  menu->onMenu(nullptr);
  // With the green pet alone no warning is due, and the same menu item sends the request at once.
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(calls("DismemberPet"), 1u);
}

}  // namespace
