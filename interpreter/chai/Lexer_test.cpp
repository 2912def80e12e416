/*
 * Checks the lexer on one text that mixes the token kinds, on an integer too large for 64 bits,
 * and on texts that must fail, comparing kinds, decoded texts, values and 1-based positions.
 */
#include "chai/Lexer.h"

#include <gtest/gtest.h>

#include "chai/Error.h"
#include "chai/ParseErrorCases_test.h"

namespace {

using chai::detail::Tok;

TEST(Lexer, TokensOfEachKind) {
  const auto t =
      chai::detail::tokenize("x1 = 42 + 1.500000 * 2e3 // note\n\"a\\\"b\\n\" != 4294967296 /* c\n */ p.q", "s");
  struct Want {
    Tok kind;
    const char* text;
    int line, column;
  } want[] = {
      {Tok::Ident, "x1", 1, 1},  {Tok::Punct, "=", 1, 4},  {Tok::Int, "", 1, 6},     {Tok::Punct, "+", 1, 9},
      {Tok::Double, "", 1, 11},  {Tok::Punct, "*", 1, 20}, {Tok::Double, "", 1, 22}, {Tok::String, "a\"b\n", 2, 1},
      {Tok::Punct, "!=", 2, 10}, {Tok::Int, "", 2, 13},    {Tok::Ident, "p", 3, 5},  {Tok::Punct, ".", 3, 6},
      {Tok::Ident, "q", 3, 7},   {Tok::End, "", 3, 8},
  };
  ASSERT_EQ(t.size(), std::size(want));
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].kind, want[i].kind);
    if (want[i].kind == Tok::Ident || want[i].kind == Tok::Punct || want[i].kind == Tok::String) {
      EXPECT_EQ(t[i].text, want[i].text);
    }
    EXPECT_EQ(t[i].line, want[i].line);
    EXPECT_EQ(t[i].column, want[i].column);
  }
  EXPECT_EQ(t[2].integer, 42u);
  EXPECT_DOUBLE_EQ(t[4].real, 1.5);
  EXPECT_DOUBLE_EQ(t[6].real, 2000.0);
  EXPECT_EQ(t[9].integer, 4294967296u);
}

TEST(Lexer, HugeIntegerBecomesADouble) {
  const auto t = chai::detail::tokenize("123456789012345678901234567890", "s");
  EXPECT_EQ(t[0].kind, Tok::Double);
  EXPECT_DOUBLE_EQ(t[0].real, 1.2345678901234568e29);
}

TEST(Lexer, ErrorsAreLocated) {
  // An unterminated string is reported at the end of the text, column 10 after nine characters,
  // but an unterminated comment at its opening.
  chai::test_support::expect_located(
      {
          {"a = \"open", 1, 10},
          {"x\n  /* never closed", 2, 3},
          {"ok\n @", 2, 2},
          {"12abc", 1, 3},
          {"\"bad \\q\"", 1, 6},
      },
      [](const char* text) { chai::detail::tokenize(text, "src"); }, "src");
}

}  // namespace
