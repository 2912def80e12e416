// The VIP pages: the gifts "Do" grants (seven values one gift, nine two,
// others none; "More" nothing), a level without actions, the gift grid's
// shape and places, the first page, the privilege list's levels; a page
// built from a level's row places its gifts.
#include "VipRules.h"

#include <gtest/gtest.h>

#include <optional>

#include "CoreTestSupport.h"
#include "GameCallbacks.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "ScreenCheck.h"
#include "ShopTables.h"
#include "ScrollMenu.h"
#include "ShopCouponLayer.h"
#include "VipContentLayer.h"
#include "base/FileUtils.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

using namespace vip;
using tables::test::LoadRows;
using tables::test::Row;

// Builds one table row by column number: 0 is the level, 2 the privilege text, and action k goes
// to column 7 + k, so Action0 is column 7 and Action3 column 10. With no actions, none of those
// columns is set.
Row vipRow(int level, std::vector<std::string> actions) {
  Row row{{0, std::to_string(level)}, {2, "privileges"}};
  for (size_t k = 0; k < actions.size(); ++k) row[static_cast<int>(7 + k)] = actions[k];
  return row;
}

// The gifts stand at the end of the list, behind five leading values: in the nine-value text the
// sixth to ninth are the pairs (1, 500) and (2, 10). The eight-value text holds a complete pair
// too and still grants nothing, because the number of values is checked rather than how many pairs
// could be read. The values text is streamed so that a failure names its case.
TEST(VipGifts, DoGrantsOneGiftForSevenValuesTwoForNineAndNoneOtherwise) {
  const struct {
    std::string values;
    std::vector<std::pair<int, int>> gifts;
  } cases[] = {
      {"0,0,0,0,0,20001,1", {{20001, 1}}},
      {"0,0,0,0,0,1,500,2,10", {{1, 500}, {2, 10}}},
      {"0,0,0,0,0,1,500,2", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> got;
    for (const Gift& g : doGifts(c.values)) got.emplace_back(g.objectId, g.count);
    EXPECT_EQ(got, c.gifts) << c.values;
  }
}

TEST(VipGifts, ALevelsActionsRunUpToTheFirstEmptyOneAndABadTextGrantsNothing) {
  coretest::CoreWorld w;
  // Level 1 has a gap at its third action, so the fourth, which would grant object 3, must not be
  // reached. Its second action adds More to Do and must still yield Do's two gifts. Level 3 starts
  // with a function the evaluator does not know: unlike an empty text, a bad one does not end the
  // run, so the second action's gift is still expected.
  w.tables.vip = LoadRows<tables::VipTable>({
      vipRow(1, {"Do('0,0,0,0,0,20001,1')", "More(3)+Do('0,0,0,0,0,1,500,2,10')", "", "Do('0,0,0,0,0,3,3')"}),
      vipRow(2, {}),
      vipRow(3, {"Nope('x')", "Do('0,0,0,0,0,4,4')"}),
  });
  std::vector<std::pair<int, int>> got;
  for (const Gift& g : levelGifts(*findRow(w.tables.vip, 1))) got.emplace_back(g.objectId, g.count);
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{20001, 1}, {1, 500}, {2, 10}}));
  EXPECT_TRUE(levelGifts(*findRow(w.tables.vip, 2)).empty());
  ASSERT_EQ(levelGifts(*findRow(w.tables.vip, 3)).size(), 1u);
}

TEST(VipGrid, AWidePanelHoldsThreeByTwoAndItsFourthGiftStartsTheSecondRow) {
  const engine::Size wide(340, 220);
  const Grid g = giftGrid(wide);
  EXPECT_EQ(g.columns, 3);
  EXPECT_EQ(g.rows, 2);
  // Both limits are worked out by hand: the height allows (220 - 40) / 2 = 90 and the width (340 -
  // 40) / 3 = 100. The smaller wins, so the side is 90 and two rows still fit.
  EXPECT_FLOAT_EQ(g.side, std::min((220.0f - 40) / 2, (340.0f - 40) / 3));
  // Gift 3 in a three-column grid is column 0 of row 1, hence the same x as gift 0. Its y is
  // greater, not smaller, because places are measured inward from the top-left corner instead of
  // up from the bottom.
  const engine::Point first = giftTopLeft(0, g, wide);
  const engine::Point fourth = giftTopLeft(3, g, wide);
  EXPECT_FLOAT_EQ(fourth.x, first.x);
  EXPECT_GT(fourth.y, first.y);
  const Grid tall = giftGrid(engine::Size(200, 300));
  EXPECT_EQ(tall.columns, 2);
  EXPECT_EQ(tall.rows, 3);
}

TEST(VipPages, TheFirstPageIsThePlayersLevelAndTheListShowsItAndTheNext) {
  // Pages count from 0 and levels from 1, so level 5 opens page 4. Levels 0 and 1 share page 0, as
  // subtracting one from level 0 would give -1.
  EXPECT_EQ(firstPage(0), 0);
  EXPECT_EQ(firstPage(1), 0);
  EXPECT_EQ(firstPage(5), 4);
  // Both ends of the list are special: level 0 has no row of its own and gets level 1 alone, and
  // level 10 gets itself without an 11. Between them the list is the level and its successor.
  EXPECT_EQ(couponLevels(0), std::vector<int>({1}));
  EXPECT_EQ(couponLevels(4), std::vector<int>({4, 5}));
  EXPECT_EQ(couponLevels(10), std::vector<int>({10}));
}

TEST(VipPages, APagePlacesTheGiftsOfItsLevel) {
  engine::TestDriver driver;
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  coretest::CoreWorld w;
  // The two actions grant three gifts, objects 1, 2 and 8, while only 1 and 2 are given item rows
  // below. The page has to count two.
  w.tables.vip = LoadRows<tables::VipTable>({vipRow(2, {"Do('0,0,0,0,0,1,500,2,10')", "Do('0,0,0,0,0,8,1')"})});
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "1"}, {1, "gold"}}, {{0, "2"}, {1, "diamond"}}});
  VipCommonUnit* page = VipCommonUnit::CreateWithLevel(2, engine::Size(800, 420));
  ASSERT_NE(page, nullptr);
  // Object 8 takes no place.
  EXPECT_EQ(page->giftCount(), 2);
  // The menu must hold one child for each counted gift, so a gift left out may not leave an empty
  // item behind.
  EXPECT_EQ(page->giftMenu()->getChildrenCount(), 2u);
  // Level 7 has no row in the table. The page must still be created, with no gifts, rather than
  // come back null.
  VipCommonUnit* empty = VipCommonUnit::CreateWithLevel(7, engine::Size(800, 420));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->giftCount(), 0);
  driver.frame();
}

// A finger on each gift of a page: pressing an item or an equipment gift
// (ids up to 50000) shows its description, a pet gift's tap opens the
// pet's preview over the scene and no other gift's tap does; lifting the
// finger closes a held tip.
TEST(VipPages, AFingerOnAGiftShowsItsDescriptionOrItsPetsPreview) {
  engine::TestDriver driver;
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  coretest::CoreWorld w;
  navtest::StandInScreens stands;
  // The four ids cover the kinds of gift and the edge between two of them: 1 is an item, 20001 an
  // equipment, 50000 the last equipment id and 50001 the first pet id. Each has a row in its own
  // table below.
  w.tables.vip =
      LoadRows<tables::VipTable>({vipRow(3, {"Do('0,0,0,0,0,1,500,20001,1')", "Do('0,0,0,0,0,50000,1,50001,1')"})});
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "1"}, {1, "gold"}, {16, "coins"}}});
  w.tables.equips = LoadRows<tables::EquipTable>({{{0, "20001"}, {1, "helm"}}, {{0, "50000"}, {1, "crown"}}});
  w.tables.pets = LoadRows<tables::PetTable>({{{0, "50001"}, {1, "fox"}}});
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  driver.frame();
  VipCommonUnit* page = VipCommonUnit::CreateWithLevel(3, engine::Size(800, 420));
  ASSERT_NE(page, nullptr);
  scene->addChild(page);
  driver.frame();
  const struct {
    int gift;
    std::optional<ScreenId> pressed;  // the details layer a press opens
    bool dialog;                      // the description dialog a press shows
    bool preview;                     // the pet preview a tap opens
  } cases[] = {{1, std::nullopt, true, false},
               {20001, ScreenId::EquipInfo, false, false},
               {50000, ScreenId::PetDetails, false, false},  // an equipment gift: its description
               {50001, std::nullopt, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gift);
    // A gift's menu item is tagged with its object id, which is how a case finds the node to
    // touch.
    engine::Node* gift = page->giftMenu()->getChildByTag(c.gift);
    ASSERT_NE(gift, nullptr);
    // Removes what the previous case left, so that a dialog or an opened screen found below can
    // only come from this press.
    scene->removeChildByTag(InfoDialog::kTag, true);
    stands.opened.clear();
    const engine::Rect box = screenBox(gift);
    // Only the press happens here. The finger stays down until touchEnd, which lets the checks in
    // between tell what a press shows from what a finished tap opens.
    const int touch = driver.touchBegin(engine::Point(box.getMidX(), box.getMidY()));
    auto* dialog = dynamic_cast<InfoDialog*>(scene->getChildByTag(InfoDialog::kTag));
    EXPECT_EQ(dialog != nullptr, c.dialog);
    if (dialog) {
      EXPECT_EQ(dialog->getObjectId(), c.gift);
    }
    if (c.pressed) {
      EXPECT_TRUE(stands.wasOpened(*c.pressed));
    } else {
      EXPECT_TRUE(stands.opened.empty());
    }
    // Forgets the press's results before the release, so the preview and the count checked at the
    // end belong to the tap alone. Without this, the details opened by pressing 20001 would be
    // counted as well.
    scene->removeChildByTag(InfoDialog::kTag, true);
    stands.opened.clear();
    // Puts up a tip by hand so that the release has one to close in every case, whatever the press
    // itself showed.
    HintBox::show("held", HintBox::kTextGreen, true, true);
    driver.touchEnd(touch);
    ASSERT_NE(HintBox::current(), nullptr);
    // The box is expected to be current still, but closing: the release starts the closing and
    // does not remove the box at once. It is destroyed outright below, so the next case starts
    // without it.
    EXPECT_TRUE(HintBox::current()->isClosing()) << "the release closes a held tip";
    HintBox::destroySelf();
    // For the pet the preview must carry the pet's id, 0 and 2 as its other two numbers, and the
    // touched gift as the node to return to. For the other gifts the release may open nothing at
    // all.
    const std::optional<ScreenArgs> preview = stands.lastOpened(ScreenId::PetDetails);
    EXPECT_EQ(preview.has_value(), c.preview);
    EXPECT_EQ(stands.opened.size(), c.preview ? 1u : 0u);
    if (preview) {
      EXPECT_EQ(preview->number, c.gift);
      EXPECT_EQ(preview->second, 0);
      EXPECT_EQ(preview->third, 2);
      EXPECT_EQ(preview->returnTo, gift);
    }
  }
}

TEST(VipPages, ThePrivilegeListRowsGrowWithTheirLinesAndKeepTheirHeightsUntilLogout) {
  engine::TestDriver driver;
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  coretest::CoreWorld w;
  Row one = vipRow(4, {});
  one[2] = "first";
  Row three = vipRow(5, {});
  // The '|' separates the lines of a privilege text: level 5 gets three lines against level 4's
  // one, which is what must make its row higher.
  three[2] = "first|second|third";
  w.tables.vip = LoadRows<tables::VipTable>({one, three});
  w.play.m_userInfo.mutable_heroinfo()->set_vip(4);
  // The heights are static, keyed by level and shared by every list, so they outlast a test. They
  // are cleared here so that old heights cannot be picked up, and again at the end so that the
  // planted 77 does not reach another test.
  ShopCouponLayer::s_mCellHeight.clear();
  ShopCouponLayer* list = ShopCouponLayer::createWithSize(engine::Size(400, 600));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->levels(), std::vector<int>({4, 5}));
  ASSERT_EQ(ShopCouponLayer::s_mCellHeight.count(4), 1u);
  ASSERT_EQ(ShopCouponLayer::s_mCellHeight.count(5), 1u);
  EXPECT_GT(ShopCouponLayer::s_mCellHeight[5], ShopCouponLayer::s_mCellHeight[4]);
  // A kept height is used as it is.
  ShopCouponLayer::s_mCellHeight[4] = 77;
  EXPECT_FLOAT_EQ(list->tableCellSizeForIndex(list->table(), 0).height, 77);
  ShopCouponLayer::s_mCellHeight.clear();
  driver.frame();
}

}  // namespace
