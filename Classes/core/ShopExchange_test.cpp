/*
 * Runs the recount against small in-memory tables and a bag filled by each test, then compares the
 * maps, lists and cues it leaves in the game state. The fixture replaces the process-wide cue sink
 * with a recorder, so clears and pushes can be checked in the order they came. The last test needs
 * no world: it compares hand-built items to pin the ordering that the display list is sorted by.
 */
#include "ShopExchange.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;

// An exchange offer of `object` costing the (id, count) pairs given.
Row offer(int id, int object, std::vector<std::pair<int, std::string>> costs) {
  // Column 0 is the id and column 3 the object. Five cost groups follow from column 12 in steps of
  // 3, id first and count next, so the second cost sits in columns 15 and 16. Unused groups get
  // the id -1, which the recount skips.
  Row r{{0, std::to_string(id)}, {3, std::to_string(object)}};
  for (int g = 0; g < 5; ++g) r[12 + 3 * g] = "-1";
  for (size_t g = 0; g < costs.size(); ++g) {
    r[12 + 3 * static_cast<int>(g)] = std::to_string(costs[g].first);
    r[13 + 3 * static_cast<int>(g)] = costs[g].second;
  }
  return r;
}

class ShopExchangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A clear is stored with op -1 and a push with op 1, in one list, so that their relative order
    // shows.
    setShopCueSink({[this](int type) {
                      cues.push_back({-1, type, 0, 0});
                    },
                    [this](int type, int times, int position) {
                      cues.push_back({1, type, times, position});
                    }});
  }
  // The recorder captures this fixture while the sink outlives it, so it is removed after each
  // test.
  void TearDown() override { setShopCueSink({}); }
  struct Cue {
    int op, type, times, position;
    bool operator==(const Cue& o) const {
      return op == o.op && type == o.type && times == o.times && position == o.position;
    }
  };
  CoreWorld w;
  std::vector<Cue> cues;
};

TEST_F(ShopExchangeTest, AffordabilityPerOffer) {
  // The count text "10;20" is taken as 10, so 250 held pay 25 times.
  w.tables.exchanges = LoadRows<tables::ExchangeTable>({
      offer(1, 301, {{401, "10;20"}}),                          // 250 held / 10
      offer(2, 301, {{401, "10"}, {402, "3"}}),                 // the smaller of 25 and 1
      offer(3, 301, {{401, "1"}, {2, "5"}}),                    // asks for diamonds: never counted
      offer(4, 301, {{11, "1"}}), offer(5, 301, {{401, "0"}}),  // a cost of 0 is not payable
      offer(6, 301, {{50001, "1"}}),                            // free pets of the type, not divided
      offer(7, 301, {{401, "1"}}),                              // at most 99
      offer(8, 301, {{403, "1"}}),                              // nothing held: no entry
  });
  w.bagItem(401, 250);
  w.bagItem(402, 3);
  // Plenty of both diamonds is held, so offers 3 and 4 are left out because of the currency and
  // not for lack of it.
  w.heroAttr(DataContract::Diamond, 1000);
  w.heroAttr(DataContract::BindedDiamond, 1000);
  w.addPet(1, 50001);
  // The locked pet still counts: offer 6 expects 2.
  w.addPet(2, 50001).set_locked(1);
  // Id 99 has no table row and must be passed over without an entry or a cue.
  w.state.shopExchanges[4] = {1, 2, 3, 4, 5, 6, 7, 8, 99};
  calculateShopExchangeAvailable(4);
  const std::map<int, int> expected = {{1, 25}, {2, 1}, {6, 2}, {7, 99}};
  EXPECT_EQ(w.state.shopAffordable[4], expected);
  EXPECT_EQ(cues.front(), (Cue{-1, 3, 0, 0}));
  // One clear and four pushes. The pushes follow the map's id order, so cues[3] is offer 6, at
  // index 5 of the shop's list.
  ASSERT_EQ(cues.size(), 5u);
  EXPECT_EQ(cues[1], (Cue{1, 3, 25, 0}));
  EXPECT_EQ(cues[3], (Cue{1, 3, 2, 5}));
}

TEST_F(ShopExchangeTest, PetOffersSortedWithAFillerAfterOddAffordable) {
  auto pet = [](int id, int quality, int aptitude) {
    return Row{{0, std::to_string(id)}, {3, std::to_string(quality)}, {4, std::to_string(aptitude)}};
  };
  w.tables.pets = LoadRows<tables::PetTable>({pet(50001, 1, 5), pet(50002, 2, 7), pet(50003, 3, 9), pet(50004, 1, 1)});
  w.tables.exchanges = LoadRows<tables::ExchangeTable>({
      offer(11, 50001, {{401, "5"}}), offer(12, 50002, {{401, "5"}}), offer(13, 50003, {{401, "5"}}),
      offer(14, 50004, {{401, "50"}}),  // held but not affordable
      offer(15, 50004, {{402, "1"}}),   // not held: not listed
  });
  // 20 held covers a cost of 5 but not one of 50, so offer 14 is listed behind the three
  // affordable ones.
  w.bagItem(401, 20);
  w.state.shopExchanges[5] = {11, 12, 13, 14, 15};
  calculateShopExchangeAvailable(5);
  std::vector<int> ids;
  for (const auto& o : w.state.petExchanges) ids.push_back(o.id);
  // -1 is the id of a default-built item, which is how the filler is recognised.
  EXPECT_EQ(ids, (std::vector<int>{13, 12, 11, -1, 14}));  // higher aptitude first, filler at 3
  EXPECT_EQ(w.state.petExchangeAffordable, 3);
  EXPECT_EQ(w.state.petExchanges[0].quality, 3);

  w.state.shopExchanges[5] = {11, 12};  // a recount rebuilds the list
  calculateShopExchangeAvailable(5);
  EXPECT_EQ(w.state.petExchanges.size(), 2u);  // even: no filler
  EXPECT_EQ(w.state.petExchangeAffordable, 2);
}

// Fragments held beyond the int range count whole: the offer is listed,
// affordable (at most 99 times) and keeps its held count.
TEST_F(ShopExchangeTest, FragmentsHeldBeyondTheIntRangeCountWhole) {
  w.tables.pets = LoadRows<tables::PetTable>({Row{{0, "50001"}, {3, "1"}, {4, "5"}}});
  w.tables.exchanges = LoadRows<tables::ExchangeTable>({offer(11, 50001, {{401, "5"}})});
  w.state.shopExchanges[5] = {11};
  // One above the largest int, and the largest 32-bit unsigned value. Divided by 5 they give
  // 429496729 and 858993459, both cut to 99.
  for (uint32_t held : {2147483648u, 4294967295u}) {
    SCOPED_TRACE(held);
    // Emptied so that the second round holds just its own amount.
    w.play.m_bag.Clear();
    w.bagItem(401, held);
    calculateShopExchangeAvailable(5);
    // One affordable offer is an odd number, so a filler follows it.
    ASSERT_EQ(w.state.petExchanges.size(), 2u) << "the offer and its filler";
    EXPECT_EQ(w.state.petExchanges[0].id, 11);
    EXPECT_EQ(w.state.petExchanges[0].held, held);
    EXPECT_TRUE(w.state.petExchanges[0].affordable);
    EXPECT_EQ(w.state.shopAffordable[5], (std::map<int, int>{{11, 99}}));
  }
}

TEST(ExchangeableItem, OrderKeyByKey) {
  auto item = [](bool affordable, int aptitude, int held, int type, int id) {
    ExchangeableItem i;
    i.affordable = affordable;
    i.aptitude = aptitude;
    i.held = held;
    i.equipType = type;
    i.id = id;
    return i;
  };
  // The first three checks give the lesser item higher values in later keys, so they fail if a
  // later key is compared too early. The keys rank as affordable, aptitude, held, equipment type
  // and id.
  EXPECT_LT(item(false, 9, 9, 0, 9), item(true, 0, 0, 0, 0));
  EXPECT_LT(item(true, 1, 9, 0, 9), item(true, 2, 0, 0, 0));
  EXPECT_LT(item(true, 1, 1, 0, 9), item(true, 1, 2, 0, 0));
  EXPECT_LT(item(true, 1, 1, 5, 0), item(true, 1, 1, 4, 0));  // equipment type descending
  EXPECT_LT(item(true, 1, 1, 4, 1), item(true, 1, 1, 4, 2));
}

}  // namespace
