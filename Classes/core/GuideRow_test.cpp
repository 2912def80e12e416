// A guide type's parameter as the screens' hooks read it: the row of the
// highest Id of the type, parameters 0-7 and 10-17, and the fallback for a
// missing table, row, parameter number or number text.
#include "GuideRow.h"

#include <gtest/gtest.h>

#include "GuideTables.h"
#include "PlayTestSupport.h"

namespace {

using tables::test::Row;

// GuideTable columns: Id, Describe, Type, then a param and a remark per
// parameter (0-7, 10-17).
Row guideRow(int id, int type, const std::vector<std::pair<int, std::string>>& params) {
  Row row{{0, std::to_string(id)}, {2, std::to_string(type)}};
  for (const auto& [n, text] : params) row[3 + 2 * (n < 10 ? n : n - 2)] = text;
  return row;
}

TEST(GuideRowTest, ReadsTheLastRowOfTheTypeAndFallsBackOnAnythingMissing) {
  playtest::PlayWorld w;
  EXPECT_EQ(guideParamInt(1030, 5), -1);  // no table loaded
  w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>({
      guideRow(7, 1030, {{5, "50001"}}),
      guideRow(9, 1030, {{5, "50003"}, {6, "2"}, {10, "12"}, {17, "x"}}),
      guideRow(8, 1001, {{5, "20001;3"}}),
  });
  const struct {
    int type, number, fallback, expected;
  } cases[] = {
      {1030, 5, -1, 50003},                                          // the later row of the type wins
      {1030, 6, -1, 2},     {1030, 10, -1, 12},   {1030, 17, 4, 4},  // not a number
      {1030, 0, 4, 4},                                               // empty
      {1030, 8, 4, 4},                                               // no such parameter
      {1030, 18, 4, 4},     {1001, 5, -1, 20001},                    // leading digits
      {1016, 5, 3, 3},                                               // no row
  };
  for (const auto& c : cases)
    EXPECT_EQ(guideParamInt(c.type, c.number, c.fallback), c.expected) << c.type << " " << c.number;
}

}  // namespace
