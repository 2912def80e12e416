#include "TableSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace tables {
namespace {

TEST(TableSupport, ReadsNumbersLikeAtoiAndStrtod) {
  const std::vector<std::pair<const char*, int>> ints = {{"42", 42},
                                                         {"-7", -7},
                                                         {"+7", 7},
                                                         {"  \t12", 12},
                                                         {"12abc", 12},
                                                         {"abc", 0},
                                                         {"", 0},
                                                         {"-", 0},
                                                         {"1.9", 1},
                                                         {"1e3", 1},
                                                         {" - 3", 0},
                                                         {"2147483647", INT_MAX},
                                                         {"2147483648", INT_MAX},
                                                         {"99999999999999999999", INT_MAX},
                                                         {"-2147483648", INT_MIN},
                                                         {"-99999999999999999999", INT_MIN}};
  for (const auto& [text, value] : ints) EXPECT_EQ(ReadInt(text), value) << "'" << text << "'";

  const std::vector<std::pair<const char*, float>> reals = {
      {"12.5", 12.5f}, {"abc", 0.0f}, {"", 0.0f}, {" 3.25x", 3.25f}, {"-0.5", -0.5f}, {"1e3", 1000.0f}};
  for (const auto& [text, value] : reals) EXPECT_FLOAT_EQ(ReadReal(text), value) << "'" << text << "'";
  // Beyond float's range: infinities, not an undefined conversion.
  EXPECT_TRUE(std::isinf(ReadReal("1e300")) && ReadReal("1e300") > 0);
  EXPECT_TRUE(std::isinf(ReadReal("-1e300")) && ReadReal("-1e300") < 0);
}

}  // namespace
}  // namespace tables
