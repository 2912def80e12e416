/*
 * Checks the text helpers against fixed inputs, mostly as tables of cases that print the failing
 * text. The helpers keep nothing between calls, so the tests need no fixture and can run in any
 * order. Where a function returns a reference, its address is compared as well, which tells the
 * caller's own object from an equal copy.
 */
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Parts = std::vector<std::string>;

TEST(StringUtil, SplitsAtEverySeparator) {
  struct Case {
    std::string text;
    char separator;
    Parts expected;
  };
  // In "a,," the second separator closes an empty part, while the end of the text closes none;
  // hence two parts and not three.
  const std::vector<Case> cases = {
      {"a,b,,c", ',', {"a", "b", "", "c"}},
      {"a,b,", ',', {"a", "b"}},
      {"", ',', {}},
      {",", ',', {""}},
      {",a", ',', {"", "a"}},
      {"a,,", ',', {"a", ""}},
      {"one", ',', {"one"}},
      {"1;2;3", ';', {"1", "2", "3"}},
      {"x,y", ';', {"x,y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split(c.text, c.separator), c.expected) << '"' << c.text << '"';
  }
}

TEST(StringUtil, SplitAppendsToTheGivenList) {
  Parts parts = {"kept"};
  Parts& returned = split("a,b", ',', parts);
  EXPECT_EQ(&returned, &parts);
  EXPECT_EQ(parts, (Parts{"kept", "a", "b"}));
}

TEST(StringUtil, TrimsWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // The first case also holds two inner spaces, which have to survive.
  const std::vector<Case> cases = {
      {" \t\r\n inner  text \n\t ", "inner  text"},
      {"plain", "plain"},
      {"   ", ""},
      {"", ""},
      {"\vx\f", "x"},
      // Bytes above 127 (UTF-8) are not white space.
      {"\xe4\xb8\xad ", "\xe4\xb8\xad"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::string& returned = trim(text);
    EXPECT_EQ(&returned, &text);
    EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
  }
}

TEST(StringUtil, ReadsNumbersAsAStreamDoes) {
  EXPECT_EQ(FromString<int>("42abc"), 42);
  EXPECT_EQ(FromString<int>("abc"), 0);
  EXPECT_EQ(FromString<int>(""), 0);
  // Reading stops at the space after -17, so the 9 is left unread.
  EXPECT_EQ(FromString<int>("  \t-17 9"), -17);
  // This value is above the int limit of 2147483647, so it shows that the unsigned type is really
  // used.
  EXPECT_EQ(FromString<unsigned int>("4000000000"), 4000000000u);
  EXPECT_EQ(FromString<long long>("-9000000000"), -9000000000LL);
  EXPECT_EQ(FromString<unsigned long long>("18446744073709551615"), 18446744073709551615ULL);
  EXPECT_FLOAT_EQ(FromString<float>("2.5;3"), 2.5f);
  // The exponent belongs to the number, the x ends it.
  EXPECT_FLOAT_EQ(FromString<float>(" 1e2x"), 100.0f);
  EXPECT_EQ(FromString<float>("x1"), 0.0f);
}

TEST(StringUtil, WritesNumbersInFixedNotation) {
  EXPECT_EQ(ToString(-7), "-7");
  EXPECT_EQ(ToString(4000000000u), "4000000000");
  EXPECT_EQ(ToString(-123456789L), "-123456789");
  EXPECT_EQ(ToString(1.0f), "1.000000");
  EXPECT_EQ(ToString(2.5f), "2.500000");
  // A float holds 1e10 exactly, so the digits can be compared as text.
  EXPECT_EQ(ToString(1e10f), "10000000000.000000");
}

TEST(StringUtil, CopiesABufferUpToItsEnd) {
  char buffer[128];
  std::memset(buffer, 0, sizeof buffer);
  std::strcpy(buffer, "name");
  buffer[10] = 'x';  // after the terminating NUL: not part of the text
  EXPECT_EQ(ToString(buffer), "name");

  // A buffer with no NUL gives all of its characters and nothing beyond.
  std::memset(buffer, 'a', sizeof buffer);
  EXPECT_EQ(ToString(buffer), std::string(128, 'a'));
}

TEST(StringUtil, NamesTheFonts) {
  EXPECT_STREQ(getDefaultFont(), "gbk.ttf");
  EXPECT_STREQ(getMonospaceFont(), "VeraMono.ttf");
}

}  // namespace
