// The fragment exchange: which list entries each grid row shows around the
// separator row; the grid built from the held fragments (row sizes, empty
// right halves, stars, counts and disabled buttons, the empty notice); an
// equipment offer's attribute lines; and an exchange, which deducts the item
// and pet costs but not equipment, marks the gain's cache stale and
// redraws (an exchanged pet also the pet screen's red point), while a
// refusal changes nothing.
#include "ExchangeItemsNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "EquipLayer.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "PlayTestSupport.h"
#include "ShopExchange.h"
#include "TableDragTestSupport.h"
#include "VendorSdk.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

constexpr int kFirstFragment = 401;  // fragment 400 + k pays for offer k
constexpr int kGem = 101;

Row offer(int id, int object, std::vector<std::pair<int, std::string>> costs) {
  Row r{{0, std::to_string(id)}, {3, std::to_string(object)}, {4, "1"}};
  for (int g = 0; g < 5; ++g) r[12 + 3 * g] = "-1";
  for (size_t g = 0; g < costs.size(); ++g) {
    r[12 + 3 * static_cast<int>(g)] = std::to_string(costs[g].first);
    r[13 + 3 * static_cast<int>(g)] = costs[g].second;
  }
  return r;
}

TEST(FragmentGridTest, RowsAroundTheSeparator) {
  struct Case {
    int entries, affordable;
    int rows, separator;
    std::vector<int> firsts;  // per row, -1 the separator
  } cases[] = {
      {0, 0, 1, 0, {}},                // the empty notice
      {4, 0, 3, 0, {-1, 0, 2}},        // nothing affordable: separator on top
      {4, 4, 3, 2, {0, 2, -1}},        // everything affordable: separator last
      {7, 3, 5, 2, {0, 2, -1, 4, 6}},  // three affordable, the filler after them
      {2, 1, 2, 1, {0, -1}},           // one affordable with its filler
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entries << " entries, " << c.affordable << " affordable");
    EXPECT_EQ(fragmentgrid::rowCount(c.entries, c.affordable), c.rows);
    EXPECT_EQ(fragmentgrid::separatorRow(c.affordable), c.separator);
    for (size_t r = 0; r < c.firsts.size(); ++r)
      EXPECT_EQ(fragmentgrid::firstEntry(static_cast<int>(r), c.affordable), c.firsts[r]) << "row " << r;
  }
}

class ExchangeItemsTest : public ::testing::Test {
protected:
  ExchangeItemsTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    std::vector<Row> offers, items, pets;
    // Offers 1 to 6: pet 50000 + k for ten of fragment 400 + k; pet k has
    // quality k - 1 (0 to 5).
    for (int k = 1; k <= 6; ++k) {
      offers.push_back(offer(k, 50000 + k, {{kFirstFragment + k - 1, "10"}}));
      items.push_back({{0, std::to_string(kFirstFragment + k - 1)}, {1, "shard" + std::to_string(k)}, {25, "trials"}});
      pets.push_back({{0, std::to_string(50000 + k)},
                      {1, "pet" + std::to_string(k)},
                      {3, std::to_string(k - 1)},
                      {4, std::to_string(10 + k)}});
    }
    // Offer 7: an equipment piece for a fragment, a gem, a pet and a piece.
    offers.push_back(offer(7, 20001, {{407, "2"}, {kGem, "3"}, {50001, "1"}, {20005, "1"}}));
    items.push_back({{0, "407"}, {1, "blade shard"}});
    items.push_back({{0, std::to_string(kGem)}, {1, "ruby"}});
    w.tables.exchanges = LoadRows<tables::ExchangeTable>(offers);
    w.tables.items = LoadRows<tables::ItemTable>(items);
    w.tables.pets = LoadRows<tables::PetTable>(pets);
    Row blade{{0, "20001"}, {1, "blade"}, {17, "4"}, {31, "PhyAttack"}, {32, "10"}};
    w.tables.equips = LoadRows<tables::EquipTable>({blade});
    w.global.m_state.shopExchanges[5] = {1, 2, 3, 4, 5, 6};
    w.global.m_state.shopExchanges[6] = {7};
    w.dictionary = {{2033, "attack"}, {6016, "not enough"}};
    HintBox::destroySelf();
    w.server.GamePeer(0)->Answer("ExchangeItem",
                                 [this](const DataContract::__RPC_Game_ExchangeItem_ARG_int32_id_int32_excgType__& a) {
                                   asked.push_back(a.id());
                                   DataContract::ItemRecievedMsg reply;
                                   reply.set_error(refusal);
                                   return reply;
                                 });
  }
  ~ExchangeItemsTest() override { HintBox::destroySelf(); }

  ShopExchange* open(int type) {
    calculateShopExchangeAvailable(type);
    ShopExchange* page = ShopExchange::create(type);
    if (page) w.scene->addChild(page);
    return page;
  }
  // The offer the page's table shows in the row, the table dragged by a
  // finger until the row is in view; null for an empty side.
  ConfigurableNode* offerAt(ShopExchange* page, unsigned row, int side) {
    engine::TableViewCell* cell = page ? uitest::dragIntoView(w.driver, page->grid()->table(), row) : nullptr;
    EXPECT_NE(cell, nullptr) << "row " << row << " cannot be brought into view";
    if (!cell || cell->getChildren().empty()) return nullptr;
    engine::Node* node = cell->getChildren().front();
    return dynamic_cast<ConfigurableNode*>(node->getChildByTag(side));
  }
  // A finger on the exchange button of the row's left offer, as shown now;
  // false when there is none to press.
  bool pressExchange(ShopExchange* page, unsigned row = 0) {
    auto* button = findControlIn<engine::MenuItem>(offerAt(page, row, ExchangeItemsNode::kLeftOffer), "exchange");
    if (!button) return false;
    w.driver.tapMiddleOf(button);
    return true;
  }
  static bool shown(ConfigurableNode* node, const char* name) {
    engine::Node* control = findControlIn(node, name);
    return control && control->isVisible();
  }
  static std::string text(ConfigurableNode* node, const char* name) {
    auto* label = findControlIn<engine::LabelTTF>(node, name);
    return label ? label->getString() : std::string("<none>");
  }
  int stars(ConfigurableNode* node) {
    int n = 0;
    for (int s = 1; s <= 5; ++s) n += shown(node, ("Star" + std::to_string(s)).c_str());
    return n;
  }
  float height(ShopExchange* page, unsigned row) {
    return page->grid()->tableCellSizeForIndex(page->grid()->table(), row).height;
  }

  playtest::PlayServer w;
  std::vector<int> asked;
  int refusal = 0;
};

TEST_F(ExchangeItemsTest, TheStatusBarLeavesOutTheActionPoints) {
  navtest::StandInScreens stands;
  ASSERT_NE(open(ShopExchange::kPetExchange), nullptr);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->statusItems.shown(StatusItem::Ap, true));
  EXPECT_TRUE(bar->statusItems.shown(StatusItem::Level, true));
}

TEST_F(ExchangeItemsTest, ThreeAffordableOfSixFillTwoRowsAboveTheSeparator) {
  // Offers 1, 4 and 6 are paid for; 2, 3 and 5 have too few fragments.
  for (int k : {1, 4, 6}) w.bagItem(kFirstFragment + k - 1, 10 + k);
  for (int k : {2, 3, 5}) w.bagItem(kFirstFragment + k - 1, k);
  ShopExchange* page = open(5);
  ASSERT_NE(page, nullptr);
  engine::TableView* table = page->grid()->table();
  ASSERT_EQ(page->grid()->numberOfCellsInTableView(table), 5u);
  EXPECT_FLOAT_EQ(height(page, 2), 46);
  for (unsigned r : {0u, 1u, 3u, 4u}) EXPECT_FLOAT_EQ(height(page, r), 195) << r;

  ConfigurableNode* left = offerAt(page, 0, ExchangeItemsNode::kLeftOffer);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(shown(left, "Count1"));
  EXPECT_FALSE(shown(left, "Count2"));
  auto* exchange = findControlIn<engine::MenuItem>(left, "exchange");
  ASSERT_NE(exchange, nullptr);
  EXPECT_TRUE(exchange->isEnabled());
  EXPECT_NE(offerAt(page, 1, ExchangeItemsNode::kLeftOffer), nullptr);
  EXPECT_EQ(offerAt(page, 1, ExchangeItemsNode::kRightOffer), nullptr) << "the filler";
  EXPECT_EQ(offerAt(page, 4, ExchangeItemsNode::kRightOffer), nullptr) << "no seventh entry";

  // Below the separator: short offers, their count in red and no exchange.
  ConfigurableNode* shortOffer = offerAt(page, 3, ExchangeItemsNode::kLeftOffer);
  ASSERT_NE(shortOffer, nullptr);
  EXPECT_FALSE(shown(shortOffer, "Count1"));
  EXPECT_TRUE(shown(shortOffer, "Count2"));
  EXPECT_FALSE(findControlIn<engine::MenuItem>(shortOffer, "exchange")->isEnabled());

  // Stars: quality + 2, at most five. Which pet sits where follows the
  // list's order, so each offer is found by its fragment's name.
  std::map<std::string, int> starsByShard;
  for (unsigned r : {0u, 1u, 3u, 4u})
    for (int side : {ExchangeItemsNode::kLeftOffer, ExchangeItemsNode::kRightOffer})
      if (ConfigurableNode* o = offerAt(page, r, side)) starsByShard[text(o, "itemNameLabel")] = stars(o);
  EXPECT_EQ(starsByShard.size(), 6u);
  EXPECT_EQ(starsByShard["shard1"], 2);  // quality 0
  EXPECT_EQ(starsByShard["shard4"], 5);  // quality 3
  EXPECT_EQ(starsByShard["shard6"], 5);  // quality 5 shows five too
}

TEST_F(ExchangeItemsTest, NoHeldFragmentShowsOneNoticeRowOfTheWholeView) {
  ShopExchange* page = open(5);
  ASSERT_NE(page, nullptr);
  engine::TableView* table = page->grid()->table();
  ASSERT_EQ(page->grid()->numberOfCellsInTableView(table), 1u);
  EXPECT_FLOAT_EQ(height(page, 0), table->getViewSize().height);
  EXPECT_EQ(offerAt(page, 0, ExchangeItemsNode::kLeftOffer), nullptr);
}

TEST_F(ExchangeItemsTest, AnEquipmentOfferWithOneAttributeHidesTheSecondLine) {
  w.bagItem(407, 2);
  ShopExchange* page = open(6);
  ConfigurableNode* blade = offerAt(page, 0, ExchangeItemsNode::kLeftOffer);
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(text(blade, "pinjie"), "4");
  EXPECT_EQ(text(blade, "attributeTitle1"), "attack");
  EXPECT_TRUE(shown(blade, "attribute1"));
  EXPECT_FALSE(shown(blade, "attributeTitle2"));
  EXPECT_FALSE(shown(blade, "attribute2"));
}

// The pets area redraws its screen's red point; the items area cannot reach
// that screen but through the core.
class RedPoints : public PetService {
public:
  RedPoints() { installPetService(this); }
  ~RedPoints() override { installPetService(nullptr); }
  void refreshPetScreenRedPoint() override { ++asked; }
  int asked = 0;
};

TEST_F(ExchangeItemsTest, OnlyAnExchangedPetAsksThePetScreenToRedrawItsRedPoint) {
  w.bagItem(kFirstFragment, 10);
  w.bagItem(407, 2);
  w.bagItem(kGem, 3);
  w.addPet(9001, 50001);
  RedPoints pets;
  ShopExchange* fragments = open(5);
  refusal = DataContract::ERR_ITEM_NOT_ENOUGH;
  ASSERT_TRUE(pressExchange(fragments));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(pets.asked, 0) << "refused";
  refusal = 0;
  ASSERT_TRUE(pressExchange(fragments));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(pets.asked, 1);
  fragments->removeFromParent();

  ShopExchange* equipment = open(6);
  ASSERT_TRUE(pressExchange(equipment));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 7}));
  EXPECT_EQ(pets.asked, 1) << "an equipment piece is the equipment screen's";
}

// An exchange's gain by its object's kind: a currency up to 3 is added to
// the hero, anything else is left to the next read (the pets' or the
// equipment list's stale mark); the analytics event names the kind and the
// object; only a pet asks the pet screen's red point.
TEST_F(ExchangeItemsTest, AnExchangesGainByKindInAndItsEffectsOut) {
  const struct {
    int object;
    bool added;
    int staleMask;  // -1: neither the pets nor the equipment list
    const char* event;
    int redPoints;
  } cases[] = {{3, true, -1, "exchange-item,name=exp", 0},
               {4, false, DataContract::MASK_EQUIP_LIST, "exchange-item,name=heart", 0},
               {19999, false, DataContract::MASK_EQUIP_LIST, "exchange-item,name=scroll", 0},
               {20000, false, DataContract::MASK_EQUIP_LIST, "exchange-equip,name=helm", 0},
               {49999, false, DataContract::MASK_EQUIP_LIST, "exchange-equip,name=ring", 0},
               {50000, false, DataContract::MASK_ALL_PETS_INFO, "exchange-pet,name=fox", 1}};
  std::vector<Row> offers, items{{{0, "3"}, {1, "exp"}}, {{0, "4"}, {1, "heart"}}, {{0, "19999"}, {1, "scroll"}}};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const int id = 101 + static_cast<int>(k);
    Row r = offer(id, cases[k].object, {{500 + id, "1"}});
    r[4] = "7";  // seven of the object
    offers.push_back(r);
    items.push_back({{0, std::to_string(500 + id)}, {1, "token"}});
  }
  w.tables.exchanges = LoadRows<tables::ExchangeTable>(offers);
  w.tables.items = LoadRows<tables::ItemTable>(items);
  w.tables.equips = LoadRows<tables::EquipTable>({{{0, "20000"}, {1, "helm"}}, {{0, "49999"}, {1, "ring"}}});
  w.tables.pets = LoadRows<tables::PetTable>({{{0, "50000"}, {1, "fox"}}});
  w.heroAttr(DataContract::Exp, 10);
  w.heroAttr(DataContract::Heart, 10);
  RedPoints pets;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.object);
    const int id = 101 + static_cast<int>(k);
    w.bagItem(500 + id, 1);
    w.global.m_state.shopExchanges[5] = {id};
    ShopExchange* page = open(5);
    ASSERT_NE(offerAt(page, 0, ExchangeItemsNode::kLeftOffer), nullptr);
    w.global.m_state.netMask = 0;
    clearVendorSdkCalls();
    const float exp = w.heroValue(DataContract::Exp);
    const float heart = w.heroValue(DataContract::Heart);
    const int redPoints = pets.asked;
    ASSERT_TRUE(pressExchange(page));
    ASSERT_TRUE(w.settled());
    ASSERT_FALSE(asked.empty());
    ASSERT_EQ(asked.back(), id);
    EXPECT_EQ(getItemCount(500 + id), 0) << "the fragment paid";
    EXPECT_FLOAT_EQ(w.heroValue(DataContract::Exp), exp + (c.object == 3 ? 7 : 0));
    EXPECT_FLOAT_EQ(w.heroValue(DataContract::Heart), heart);
    for (int mask : {DataContract::MASK_EQUIP_LIST, DataContract::MASK_ALL_PETS_INFO})
      EXPECT_EQ(w.global.m_state.isStale(mask), mask == c.staleMask) << mask;
    const auto& sdk = vendorSdkCalls();
    EXPECT_NE(std::find(sdk.begin(), sdk.end(), std::string("TDCCTalkingDataGA::onEvent ") + c.event), sdk.end());
    EXPECT_EQ(pets.asked - redPoints, c.redPoints);
    page->removeFromParent();
  }
}

// On the equipment screen's fragment tab, an exchanged piece asks the
// screen to redraw its fragment red point, which still finds an offer to
// pay (the cue is pushed again).
TEST_F(ExchangeItemsTest, AnExchangedPieceRedrawsTheEquipmentScreensRedPoint) {
  w.tables.exchanges = LoadRows<tables::ExchangeTable>({offer(301, 20000, {{801, "1"}})});
  w.tables.items = LoadRows<tables::ItemTable>({{{0, "801"}, {1, "helm shard"}}});
  w.tables.equips = LoadRows<tables::EquipTable>({{{0, "20000"}, {1, "helm"}}});
  w.global.m_state.shopExchanges[6] = {301};
  w.bagItem(801, 2);
  coretest::CueCounts cues;
  // The lists as the bag's fetch leaves them, before the screen opens.
  calculateShopExchangeAvailable(ShopExchange::kEquipExchange);
  engine::Scene* scene = EquipLayer::scene(EquipLayer::kFragment);
  w.driver.director()->replaceScene(scene);
  w.driver.frame();
  auto* layer = dynamic_cast<EquipLayer*>(scene->getChildByTag(EquipLayer::kSceneTag));
  ASSERT_NE(layer, nullptr);
  auto* page = dynamic_cast<ShopExchange*>(layer->content());
  ASSERT_NE(page, nullptr);
  cues.counts.clear();
  ASSERT_TRUE(pressExchange(page));
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(asked, std::vector<int>{301});
  EXPECT_EQ(cues.counts[1011], 1);
}

// A fragment held beyond the int range is shown whole and pays its offer.
TEST_F(ExchangeItemsTest, AFragmentHeldBeyondTheIntRangeIsShownWhole) {
  for (uint32_t held : {2147483648u, 4294967295u}) {
    SCOPED_TRACE(held);
    w.play.m_bag.Clear();
    w.bagItem(kFirstFragment, held);
    ShopExchange* page = open(5);
    ConfigurableNode* shard = offerAt(page, 0, ExchangeItemsNode::kLeftOffer);
    ASSERT_NE(shard, nullptr);
    EXPECT_TRUE(shown(shard, "Count1"));
    EXPECT_EQ(text(shard, "Count1"), std::to_string(held) + "/10");
    EXPECT_TRUE(findControlIn<engine::MenuItem>(shard, "exchange")->isEnabled());
    page->removeFromParent();
  }
}

TEST_F(ExchangeItemsTest, AnExchangeDeductsItemAndPetCostsOnlyAndARefusalNothing) {
  w.bagItem(407, 5);
  w.bagItem(kGem, 4);
  w.addPet(9001, 50001);
  w.addPet(9002, 50001);
  ShopExchange* page = open(6);

  refusal = DataContract::ERR_ITEM_NOT_ENOUGH;
  ASSERT_TRUE(pressExchange(page));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(asked, (std::vector<int>{7}));
  EXPECT_EQ(getItemCount(407), 5);
  EXPECT_EQ(getItemCount(kGem), 4);
  EXPECT_NE(HintBox::current(), nullptr);

  refusal = 0;
  w.global.m_state.netMask = 0;
  ASSERT_TRUE(pressExchange(page));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(getItemCount(407), 3);
  EXPECT_EQ(getItemCount(kGem), 1);
  EXPECT_EQ(getPetCount(50001, nullptr, {}), 1);
  EXPECT_TRUE(w.global.m_state.netMask & (1u << DataContract::MASK_EQUIP_LIST));
  // The page redrew from the rebuilt list: one exchange left.
  EXPECT_EQ(text(offerAt(page, 0, ExchangeItemsNode::kLeftOffer), "Count1"), "3/2");
}

}  // namespace
