// The fostering rules: which rows a profession shows and which limit column
// each shown row reads, the cost of a level from its configuration text,
// and where a cost object's icon comes from.
#include "FosterRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "TableTestUtil.h"

namespace {

using tables::test::Row;

TEST(FosterRules, TheShownRowsReadTheLimitColumnsByTheirPlaceAmongTheShownRows) {
  const struct {
    int profession;
    std::array<int, foster::kRows> columns;  // health, physical, magic attack, defences
  } cases[] = {
      {0, {3, 0, -1, 1, 2}},
      {1, {3, 0, -1, 1, 2}},
      {2, {3, -1, 0, 1, 2}},
      {5, {3, -1, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(foster::limitColumns(c.profession), c.columns) << c.profession;
    const std::array<bool, foster::kRows> shown = foster::shownRows(c.profession);
    for (int r = 0; r < foster::kRows; ++r) EXPECT_EQ(shown[r], c.columns[r] >= 0) << c.profession << " row " << r;
  }
}

TEST(FosterRules, ACostListGivesEachWellFormedEntryWithItsCountTextAsWritten) {
  const struct {
    const char* text;
    std::vector<std::pair<int, int>> costs;
    std::vector<std::string> texts;
  } cases[] = {
      {"8202,1", {{8202, 1}}, {"1"}},
      {"8202,4;201,10", {{8202, 4}, {201, 10}}, {"4", "10"}},
      {"", {}, {}},
      {"8202,1;", {{8202, 1}}, {"1"}},
      // Entries that are not an id and a count are left out.
      {"8202;201,x;,3;201,2,5;201,-1;50001,1", {{50001, 1}}, {"1"}},
  };
  for (const auto& c : cases) {
    const std::vector<foster::Cost> costs = foster::parseCost(c.text);
    ASSERT_EQ(costs.size(), c.costs.size()) << c.text;
    for (size_t i = 0; i < costs.size(); ++i) {
      EXPECT_EQ(costs[i].objectId, c.costs[i].first) << c.text;
      EXPECT_EQ(costs[i].count, c.costs[i].second) << c.text;
      EXPECT_EQ(costs[i].countText, c.texts[i]) << c.text;
    }
  }
}

TEST(FosterRules, ACostIconComesFromTheTableOfTheIdsRange) {
  coretest::CoreWorld w;
  w.tables.items = tables::test::LoadRows<tables::ItemTable>({{{0, "20000"}, {14, "item/20000.png"}}});
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>(
      {{{0, "20001"}, {12, "equip/20001.png"}}, {{0, "50000"}, {12, "equip/50000.png"}}});
  w.tables.pets = tables::test::LoadRows<tables::PetTable>({{{0, "50001"}, {33, "pet/50001.png"}}});
  const struct {
    int id;
    const char* file;
  } cases[] = {{20000, "item/20000.png"},
               {20001, "equip/20001.png"},
               {50000, "equip/50000.png"},
               {50001, "pet/50001.png"},
               {8202, ""}};
  for (const auto& c : cases) EXPECT_EQ(foster::costIconFile(c.id), c.file) << c.id;
}

}  // namespace
