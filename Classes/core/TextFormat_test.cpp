/*
 * Checks the text formatter on accepted and refused formats, byte bounds and UTF-8 cuts. Both
 * format tables share one case type and run through formatText with its default bound, while the
 * bound test passes small limits and the cut test calls cutAtUtf8Boundary directly. The dictionary
 * test installs its own lookup first, since formatDictionaryText takes its format from there, and
 * removes it at the end.
 */
#include "TextFormat.h"

#include <gtest/gtest.h>

#include "DictionaryText.h"

namespace {

// Inner braces in a row build `args` through FormatArg's implicit constructors, so the literal's
// C++ type picks the kind: 5u is an integer, 2.5f a real, "Ann" a text.
struct FormatCase {
  const char* name;
  std::string format;
  std::vector<FormatArg> args;
  std::string expected;
};

TEST(TextFormat, FormatsCheckedConversions) {
  // In the "%.4s" row, byte 4 of the six-byte text lies inside the second character, so the cut
  // steps back to byte 3 and one whole character remains.
  const std::vector<FormatCase> cases = {
      {"text", "Hello %s!", {"Ann"}, "Hello Ann!"},
      {"integers", "%d/%i/%u", {-3, 4, 5u}, "-3/4/5"},
      {"length modifiers ignored", "%ld %lld %hd %lu", {1, 2LL, 3, 4u}, "1 2 3 4"},
      {"flags and width", "[%03d][%-4d][%+d][% d]", {7, 8, 9, 10}, "[007][8   ][+9][ 10]"},
      {"real precision", "%.2f%%", {12.346}, "12.35%"},
      {"integer for real", "%.1f", {3}, "3.0"},
      {"float argument", "%.1f", {2.5f}, "2.5"},
      {"text width and precision", "[%5s][%-5s][%.2s]", {"ab", "cd", "efgh"}, "[   ab][cd   ][ef]"},
      {"percent alone", "100%% sure", {}, "100% sure"},
      {"large unsigned", "%d", {18446744073709551615ULL}, "18446744073709551615"},
      {"negative as %u", "%u", {-1}, "4294967295"},
      {"text precision keeps whole characters", "%.4s", {"金币"}, "金"},
      {"utf-8 literal", "获得%d金币", {500}, "获得500金币"},
      {"no conversions", "plain", {}, "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The string alone cannot prove acceptance: "plain" without arguments would look the same in
    // the refused form.
    EXPECT_TRUE(formatMatches(c.format, c.args));
    EXPECT_EQ(formatText(c.format, c.args), c.expected);
  }
}

// A text that does not match its arguments is shown as it stands, followed
// by the arguments; nothing of it reaches printf.
TEST(TextFormat, RefusesMismatchesAndShowsRawTextWithArguments) {
  // Refusals arise at different points: "%100d" fails on its third digit, "%1$s" reads 1 as a
  // width and stops at '$', and "%d" with two arguments fails the final count. The last row is an
  // accepted format, so the loop compares only the text.
  const std::vector<FormatCase> cases = {
      {"%n never honoured", "abc%n", {1}, "abc%n 1"},
      {"%n with length", "x%hhn", {}, "x%hhn"},
      {"too few arguments", "%s has %d", {"Ann"}, "%s has %d Ann"},
      {"too many arguments", "%d", {1, 2}, "%d 1 2"},
      {"%s given a number", "name %s", {42}, "name %s 42"},
      {"%d given a text", "%d gold", {"many"}, "%d gold many"},
      {"%d given a real", "%d", {1.5}, "%d 1.5"},
      {"%f given a text", "%f", {"x"}, "%f x"},
      {"conversion not allowed", "%x %p", {1, 2}, "%x %p 1 2"},
      {"star width", "%*d", {3, 4}, "%*d 3 4"},
      {"positional", "%1$s", {"a"}, "%1$s a"},
      {"three-digit width", "%100d", {1}, "%100d 1"},
      {"dangling percent", "50%", {}, "50%"},
      {"format in a name is data", "%s", {"%n%s%d"}, "%n%s%d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatText(c.format, c.args), c.expected);
  }
  EXPECT_FALSE(formatMatches("abc%n", {1}));
  EXPECT_FALSE(formatMatches("%s has %d", {"Ann"}));
  EXPECT_FALSE(formatMatches("name %s", {42}));
}

TEST(TextFormat, BoundsOutputAtUtf8Boundary) {
  // "金" is three bytes; a bound of 4 bytes after "a" keeps "a金" (4
  // bytes), a bound of 3 keeps only "a".
  EXPECT_EQ(formatText("a%s", {"金币"}, 4), "a金");
  // Bytes 1 to 3 hold the character, so a cut at 3 steps back to its lead byte at 1.
  EXPECT_EQ(formatText("a%s", {"金币"}, 3), "a");
  EXPECT_EQ(formatText("a%s", {"金币"}, 2), "a");
  // The refused form is bounded too.
  EXPECT_EQ(formatText("%n", {"金币"}, 5), "%n ");
  // A long argument cannot push the text past the bound.
  std::string longName(5000, 'x');
  EXPECT_EQ(formatText("<%s>", {longName}, 255).size(), 255u);
  // The number has 301 digits, a point and 99 decimals, 401 bytes in all, before the cut to 64.
  EXPECT_EQ(formatText("%99.99f", {1e300}, 64).size(), 64u);
}

TEST(TextFormat, CutAtUtf8Boundary) {
  struct Case {
    std::string text;
    size_t max;
    std::string expected;
  };
  // With eight continuation bytes and a limit of 7, the search gives up after six steps and
  // restores the cut at 7.
  const std::vector<Case> cases = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\xC3\xA9", 2, "a"},  // two-byte sequence cut inside
      {"a\xF0\x9F\x98\x80"
       "b",
       4, "a"},  // four-byte sequence cut inside
      {"a\xF0\x9F\x98\x80"
       "b",
       5, "a\xF0\x9F\x98\x80"},
      {"\x80\x80\x80\x80\x80\x80\x80\x80", 7, "\x80\x80\x80\x80\x80\x80\x80"},  // no lead byte: a byte cut
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    cutAtUtf8Boundary(t, c.max);
    EXPECT_EQ(t, c.expected) << c.max;
  }
}

TEST(TextFormat, DictionaryTextsAreFormatsAsData) {
  setDictionaryLookup([](int id) -> std::string {
    if (id == 1) return "Need %s";
    if (id == 2) return "Broken %n";
    return "";
  });
  EXPECT_EQ(formatDictionaryText(1, {"gold"}), "Need gold");
  EXPECT_EQ(formatDictionaryText(2, {"gold"}), "Broken %n gold");
  EXPECT_EQ(formatDictionaryText(3, {"gold"}), " gold");
  // Keeps this test's texts from answering lookups made later in the same process.
  setDictionaryLookup(nullptr);
}

}  // namespace
