/*
 * Exercises the tokenizer from the bottom up: single characters, the pieces getString cuts, the
 * nodes parseString builds, and last the width cache and cutting by width. Each case in the markup
 * tables gets a fresh StringUnit, because open tokens and colours persist between texts. The node
 * tests compare one descriptive string per node, such as a label's text followed by its colour.
 * The width cache is process-wide, so its entries are counted from the size at the start.
 */
#include "StringUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RichTextTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Ill-formed input is taken one byte at a time, with the byte's value as its code: a cut E4 B8
// gives E4 and length 1, leaving B8 for the next call.
TEST(StringUnitCode, DecodesOneCharacterAndNeverReadsPastTheText) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
    std::uint32_t code;
  };
  // The literal "\xe4" "a" is split because 'a' is a hex digit and would otherwise join the
  // escape.
  const std::vector<Case> cases = {
      {"ascii", "ab", "a", 'a'},
      {"two bytes", "\xc3\xa4x", "\xc3\xa4", 0xE4},
      {"three bytes", "\xe4\xb8\xad", "\xe4\xb8\xad", 0x4E2D},
      {"four bytes", "\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80", 0x1F600},
      {"stray continuation", "\x80\x80", "\x80", 0x80},
      {"sequence cut by the end", "\xe4\xb8", "\xe4", 0xE4},
      {"lead without continuation",
       "\xe4"
       "a",
       "\xe4", 0xE4},
      {"byte that starts nothing", "\xff\x80", "\xff", 0xFF},
      {"five-byte lead", "\xf8\x80\x80\x80\x80", "\xf8", 0xF8},
      {"NUL", std::string("\0a", 2), std::string("\0", 1), 0},
  };
  for (const Case& c : cases) {
    std::string bytes;
    std::uint32_t code = 1;
    std::size_t length = 0;
    // A view over exactly the text: ASan reports any read beyond it.
    const std::vector<char> exact(c.text.begin(), c.text.end());
    ASSERT_TRUE(StringUnit::getCode(std::string_view(exact.data(), exact.size()), bytes, code, length)) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(length, c.bytes.size()) << c.name;
  }
  std::string bytes = "old";
  std::uint32_t code = 1;
  std::size_t length = 1;
  EXPECT_FALSE(StringUnit::getCode(std::string_view(), bytes, code, length));
  EXPECT_EQ(length, 0u);
}

TEST(StringUnitPieces, SplitsMarkupIntoPieces) {
  using Piece = std::pair<int, std::string>;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Piece> pieces;
  };
  const std::string run51(51, 'x');
  // Each piece pairs a TOKEN_TYPE value with its text. The limit counts characters, not bytes: 120
  // letters come out as 51 + 51 + 18, and a three-byte character followed by 59 letters as 1 + 50
  // and then 9.
  const std::vector<Case> cases = {
      {"plain text", "Hello", {{1, "Hello"}}},
      {"colour span", "a{#00FF0000red}b", {{1, "a"}, {3, "00FF0000"}, {1, "red"}, {4, ""}, {1, "b"}}},
      {"short colour code takes up to the brace", "{#F}x", {{3, "F"}, {4, ""}, {1, "x"}}},
      {"picture", "{picons/coin.png}", {{5, "icons/coin.png"}, {6, ""}}},
      {"emote", "{esmile}", {{9, "smile"}, {10, ""}}},
      {"video link ends in nothing", "{vReplay}", {{7, "Replay"}, {0, ""}}},
      {"name token", "Hi{n}!", {{1, "Hi"}, {2, ""}, {1, "!"}}},
      {"unknown token char is text", "{x}", {{1, "{x}"}}},
      {"close with nothing open is text", "a}b", {{1, "a}b"}}},
      {"brace at the very end", "ab{", {{1, "ab{"}}},
      {"name token cut by the end", "{n", {{1, "{n"}}},
      {"line breaks", "A\r\nB\n\n", {{1, "A"}, {1, "\n"}, {1, "B"}, {1, "\n"}, {1, "\n"}}},
      {"carriage return alone yields nothing", "\rB", {{0, ""}, {1, "B"}}},
      {"runs of 51 characters", std::string(120, 'x'), {{1, run51}, {1, run51}, {1, std::string(18, 'x')}}},
      {"multi-byte characters count once",
       std::string(60, 'y').replace(0, 1, "\xe4\xb8\xad"),
       {{1, std::string("\xe4\xb8\xad") + std::string(50, 'y')}, {1, std::string(9, 'y')}}},
      {"bad bytes are characters", "a\xff\x80{", {{1, "a\xff\x80{"}}},
  };
  for (const Case& c : cases) {
    StringUnit unit;
    std::string text = c.text;
    std::vector<Piece> got;
    std::string piece;
    while (!text.empty()) {
      const int type = unit.getString(text, piece);
      got.emplace_back(type, piece);
    }
    EXPECT_EQ(got, c.pieces) << c.name;
  }
}

TEST(StringUnitPieces, ConsumesEveryTextInBoundedSteps) {
  // Every call takes at least one byte, whatever the markup.
  const std::vector<std::string> texts = {
      "{", "}", "{{{", "}}}", "{#", "{#{#{#", "{p}", "{n}{n}", "\r\r\r", "{e{p{v}}}", std::string("\0\0", 2)};
  for (const std::string& original : texts) {
    StringUnit unit;
    std::string text = original, piece;
    // before holds the length ahead of each call; a call that took nothing fails the assert
    // instead of looping forever.
    for (std::size_t before = text.size(); !text.empty(); before = text.size()) {
      unit.getString(text, piece);
      ASSERT_LT(text.size(), before) << '"' << original << '"';
    }
  }
}

class StringUnitNodes : public RichTextTest {};

TEST_F(StringUnitNodes, TurnsMarkupIntoNodes) {
  struct Case {
    const char* name;
    std::string text;
    Lines nodes;
  };
  // The 24 of the pictures is the font size 22 plus 2, the height createPicture scales to. In the
  // nested case each "}" restores the colour saved when its span opened, so c is blue again and d
  // white.
  const std::vector<Case> cases = {
      {"colour span between plain text", "Hello {#00FF0000World} !", {"Hello |ffffff", "World|ff0000", " !|ffffff"}},
      {"top byte of the colour is unused", "{#12345678x}", {"x|345678"}},
      {"nested spans restore in order", "{#000000FFa{#0000FF00b}c}d", {"a|0000ff", "b|00ff00", "c|0000ff", "d|ffffff"}},
      {"player name", "Hi{n}", {"Hi|ffffff", "Ann|ffffff"}},
      {"name joins the text after it", "{n} wins", {"Ann wins|ffffff"}},
      {"line break", "A\nB", {"A|ffffff", "\n|ffffff", "B|ffffff"}},
      {"carriage return dropped", "A\r\nB", {"A|ffffff", "\n|ffffff", "B|ffffff"}},
      {"brace before another character", "{x", {"{x|ffffff"}},
      {"close with nothing open", "}", {"}|ffffff"}},
      {"picture scaled to the font", "{picons/coin.png}", {"sprite coin.png 24"}},
      {"jpeg picture in a span", "{#00FF0000{pface.jpg}}", {"sprite face.jpg 24"}},
      {"emote", "a{esmile}b", {"a|ffffff", "[emote smile]|ffffff", "b|ffffff"}},
      {"video link in the span colour", "{#000000FF{vReplay}}", {"[video Replay]|0000ff"}},
      {"empty colour span", "{#}x", {"x|ffffff"}},
      {"only closing tokens", "{#00FF0000}", {}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    StringUnit unit;
    engine::FontDefinition def = font(22);
    unit.setFontDefinition(def);
    EXPECT_EQ(describeAll(parseAll(unit, c.text)), c.nodes) << c.name;
  }
}

TEST_F(StringUnitNodes, ShowsUnsafePicturePathsAsText) {
  struct Case {
    std::string text;
    Lines nodes;
  };
  // A refused picture comes back as one label with its braces. "{p}" gives no node at all: the
  // closing brace arrives before any file name, so nextPiece reports only the end and
  // createPicture is never called.
  const std::vector<Case> cases = {
      {"{p/etc/passwd.png}", {"{p/etc/passwd.png}|ffffff"}},
      {"{p../secret.png}", {"{p../secret.png}|ffffff"}},
      {"{picons/../../x.png}", {"{picons/../../x.png}|ffffff"}},
      {"{picons/..}", {"{picons/..}|ffffff"}},
      {"{pdata.db}", {"{pdata.db}|ffffff"}},
      {"{pnoextension}", {"{pnoextension}|ffffff"}},
      {"{p}", {}},
      {"a{p../x.png}b", {"a|ffffff", "{p../x.png}|ffffff", "b|ffffff"}},
  };
  for (const Case& c : cases) {
    StringUnit unit;
    unit.setFontDefinition(font(22));
    EXPECT_EQ(describeAll(parseAll(unit, c.text)), c.nodes) << c.text;
  }

  struct PathCase {
    std::string path;
    bool safe;
  };
  // The paths with a NUL or a newline end in .png, so only the control-character check can turn
  // them away. The NUL path is built with an explicit length, as a plain literal would end at the
  // NUL.
  const std::vector<PathCase> paths = {
      {"icons/coin.png", true}, {"a.PNG", true},       {"photo.jpeg", true}, {"dir.png/x.jpg", true},
      {"..png", true},          {"a..b.png", true},    {"", false},          {"/abs.png", false},
      {"../a.png", false},      {"a/../b.png", false}, {"a/..", false},      {"..", false},
      {"a.png/b", false},       {"a.txt", false},      {"png", false},       {std::string("a\0.png", 6), false},
      {"a\n.png", false},
  };
  for (const PathCase& p : paths) {
    EXPECT_EQ(StringUnit::isSafePicturePath(p.path), p.safe) << '"' << p.path << '"';
  }
}

// The first text never closes its span, so both stacks carry over; the "}" in the second text ends
// it, and white returns for the rest.
TEST_F(StringUnitNodes, KeepsOpenSpansBetweenTexts) {
  StringUnit unit;
  unit.setFontDefinition(font(20));
  EXPECT_EQ(describeAll(parseAll(unit, "{#00FF0000one")), Lines({"one|ff0000"}));
  EXPECT_EQ(describeAll(parseAll(unit, "two}three")), Lines({"two|ff0000", "three|ffffff"}));
}

TEST_F(StringUnitNodes, ShowsNothingForServicesStartUpDidNotInstall) {
  RichTextServices::installed() = RichTextServices();
  StringUnit unit;
  unit.setFontDefinition(font(20));
  // A null from an emote or a video link does not mean the text is used up: parsing has to go on
  // for c to appear. The name token still splits a from b although it inserts nothing.
  EXPECT_EQ(describeAll(parseAll(unit, "a{n}b{esmile}{vgo}c")), Lines({"a|ffffff", "b|ffffff", "c|ffffff"}));
}

TEST_F(StringUnitNodes, ManyEmptySpansDoNotExhaustTheStack) {
  // One parseString call walks all 200000 spans, 600000 bytes, before it reaches the first node,
  // so recursion per span would go 200000 deep.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "{#}";
  text += "end";
  StringUnit unit;
  unit.setFontDefinition(font(20));
  EXPECT_EQ(describeAll(parseAll(unit, text)), Lines({"end|ffffff"}));
}

TEST(StringUnitWidths, MeasuresEachCharacterOncePerSize) {
  // The characters must not have been measured at these sizes by another test, or their entries
  // would already exist and the counts below fall short.
  const std::size_t before = StringUnit::m_mapCharactorWidth.size();
  // The headless engine measures ASCII at half the size, others at the size.
  EXPECT_EQ(StringUnit::getWordWidth('a', "a", "one.ttf", 31), 16.0f);  // 15.5 rounded up
  EXPECT_EQ(StringUnit::getWordWidth('a', "a", "other.ttf", 31), 16.0f);
  EXPECT_EQ(StringUnit::m_mapCharactorWidth.size(), before + 1);
  EXPECT_EQ(StringUnit::getWordWidth('a', "a", "one.ttf", 33), 17.0f);
  EXPECT_EQ(StringUnit::getWordWidth(0x4E2D, "\xe4\xb8\xad", "one.ttf", 31), 31.0f);
  // U+00E4 and a lone 0xE4 byte share a value but not a width.
  EXPECT_EQ(StringUnit::getWordWidth(0xE4, "\xc3\xa4", "one.ttf", 31), 31.0f);
  EXPECT_EQ(StringUnit::getWordWidth(0xE4, "\xe4", "one.ttf", 31), 16.0f);
  // Code points above 0xFFFF do not meet other sizes' keys.
  EXPECT_EQ(StringUnit::getWordWidth(0x1F600, "\xf0\x9f\x98\x80", "one.ttf", 31), 31.0f);
  // The bytes decide the measured width and the code only the key. With the size shifted by just
  // 16 bits, sizes 31 and 30 would both key as 0x1FF600 for this code, and this call would return
  // 31.
  EXPECT_EQ(StringUnit::getWordWidth(0xF600 | (1u << 16), "\xef\x98\x80", "one.ttf", 30), 30.0f);
  EXPECT_EQ(StringUnit::m_mapCharactorWidth.size(), before + 7);
}

// A character that would pass the width stays whole in the rest: "a" (10) plus a wide one (20) is
// 30, over 25, so only "a" is taken.
TEST(StringUnitWidths, CutsTheLongestPrefixThatFits) {
  struct Case {
    std::string text;
    float width;
    std::string prefix, rest;
  };
  // Size 20: ASCII 10 wide, wide characters 20.
  const std::vector<Case> cases = {
      {"abcdef", 35, "abc", "def"},
      {"abcdef", 30, "abc", "def"},  // a character that makes it equal is taken
      {"abcdef", 100, "abcdef", ""},
      {"abcdef", 5, "", "abcdef"},
      {"\xe4\xb8\xad\xe6\x96\x87x", 45, "\xe4\xb8\xad\xe6\x96\x87", "x"},
      {"a\xe4\xb8\xad", 25, "a", "\xe4\xb8\xad"},
      {"a\xff"
       "b",
       20, "a\xff", "b"},
      {std::string("ab\0cd", 5), 100, "ab", std::string("\0cd", 3)},
      {"", 10, "", ""},
  };
  for (const Case& c : cases) {
    // The old content shows that prefix is replaced rather than appended to, also when nothing
    // fits.
    std::string text = c.text, prefix = "old";
    StringUnit::cutStringByWidth(text, prefix, c.width, "any.ttf", 20);
    EXPECT_EQ(prefix, c.prefix) << '"' << c.text << "\" at " << c.width;
    EXPECT_EQ(text, c.rest) << '"' << c.text << "\" at " << c.width;
  }
}

}  // namespace
