/*
 * Pins down how cell text becomes a number, calling ReadInt and ReadReal directly without building
 * a table. The first test compares both readers with expected values written out by hand,
 * including the clamping and overflow cases. The second takes strtod as the reference and feeds it
 * and ReadReal the same texts, a hand-picked list plus 40000 generated decimals. The tests share
 * no state and can run in either order.
 */
#include "TableSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tables {
namespace {

TEST(TableSupport, ReadsNumbersLikeAtoiAndStrtod) {
  // Expected values are literals because atoi itself is undefined beyond int. "2147483648"
  // saturates at 2147483648 and is then clamped to INT_MAX, while with a minus sign the same
  // magnitude is exactly INT_MIN. In " - 3" the blank after the sign ends the number before any
  // digit, giving 0.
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

  // "1e3" is 1000 here but 1 for ReadInt, which stops at the 'e'.
  const std::vector<std::pair<const char*, float>> reals = {{"12.5", 12.5f},   {"abc", 0.0f},   {"", 0.0f},
                                                            {" 3.25x", 3.25f}, {"-0.5", -0.5f}, {"1e3", 1000.0f}};
  // EXPECT_FLOAT_EQ tolerates a few units in the last place; the next test demands identical bits.
  for (const auto& [text, value] : reals) EXPECT_FLOAT_EQ(ReadReal(text), value) << "'" << text << "'";
  // Beyond float's range: infinities, not an undefined conversion.
  EXPECT_TRUE(std::isinf(ReadReal("1e300")) && ReadReal("1e300") > 0);
  EXPECT_TRUE(std::isinf(ReadReal("-1e300")) && ReadReal("-1e300") < 0);
}

// The plain decimals are read without strtod; the result must still be
// strtod's, narrowed to float, to the bit (both roundings included).
TEST(TableSupport, ReadsRealsExactlyAsStrtodNarrowed) {
  // The cast is undefined for finite doubles beyond float's range, so texts added below must stay
  // within it.
  auto expected = [](const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); };
  // Comparing bytes tells -0 from 0, which == would treat as equal.
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; 16777217 is 2^24 + 1, which only the
  // narrowing to float rounds.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "+0.0",
                                    "0.1",
                                    "0.3",
                                    "1.",
                                    ".5",
                                    "-.5",
                                    ".",
                                    "-",
                                    "+",
                                    "1.5e",
                                    "1.5e2",
                                    "0x1A",
                                    "0x1p3",
                                    "inf",
                                    "-nan",
                                    "1.5x",
                                    " \t\n2.5",
                                    "007.250",
                                    "3.14159265358979323846",
                                    "9007199254740991",
                                    "9007199254740993",
                                    "123456789012345678901234567890",
                                    "0.0000000000000000000001",
                                    "0.00000000000000000000001",
                                    "16777217",
                                    "0.1000000000000000055511151231257827",
                                    "1.00000005960464477539"};
  // Values near float rounding boundaries and many short decimals.
  for (int i = 0; i < 20000; ++i) {
    // i = 3 gives "3.23757"; i = 13 gives 102947 % 100000, so "13.2947".
    texts.push_back(std::to_string(i) + "." + std::to_string((i * 7919) % 100000));
    // i = 0 gives "-0.0", a negative zero.
    texts.push_back("-0." + std::to_string(i * 37));
  }
  for (const auto& text : texts) {
    const float got = ReadReal(text.c_str()), want = expected(text);
    // NaNs may differ in sign and payload bits, so being NaN is enough.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << "'" << text << "'";
      continue;
    }
    EXPECT_TRUE(same(got, want)) << "'" << text << "': " << got << " vs " << want;
  }
}

}  // namespace
}  // namespace tables
