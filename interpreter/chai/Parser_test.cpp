/*
 * Checks what the parser resolves before any script runs: parse() turns text into a tree, and the
 * tests cast its nodes to read frame slots and capture lists, or compare where a ParseError is
 * located. Each parse gets a Symbols table that must outlive the tree's use. Nothing is evaluated
 * here.
 */
#include "chai/Parser.h"

#include <gtest/gtest.h>

#include "chai/Error.h"
#include "chai/ParseErrorCases_test.h"

namespace {

using namespace chai;
using namespace chai::detail;

TEST(Parser, ResolvesLocalsAndCaptures) {
  Symbols syms;
  auto top = parse(
      "var g = 1\n"
      "{ var a = 2; var f = fun(x) { fun() { a + x + g } } }\n"
      "def h(p, q) { var r = p; r }",
      "s", syms);
  // ASSERT, not EXPECT, because the indexing below would run past the end of a shorter body.
  ASSERT_EQ(top->body.size(), 3u);
  EXPECT_EQ(dynamic_cast<VarDecl&>(*top->body[0]).slot, -1) << "a top-level var is a global";
  auto& block = dynamic_cast<Block&>(*top->body[1]);
  EXPECT_EQ(dynamic_cast<VarDecl&>(*block.body[0]).slot, 0) << "a var in a block is a local";
  // Slot 0 is a and slot 1 is f; the global g takes none.
  EXPECT_EQ(top->slots, 2);

  // The outer lambda captures a (for the inner one); the inner captures a and x.
  auto& f = dynamic_cast<VarDecl&>(*block.body[1]);
  const FuncInfo& outer = *dynamic_cast<Lambda&>(*f.init).fn;
  ASSERT_EQ(outer.captures.size(), 1u);
  EXPECT_EQ(outer.captures[0].outer, 0);
  const auto& innerStmt = dynamic_cast<ExprStmt&>(*outer.body[0]);
  EXPECT_TRUE(innerStmt.tail);
  const FuncInfo& inner = *dynamic_cast<Lambda&>(*innerStmt.expr).fn;
  // Only a and x: g is a global, so it is reached without a capture.
  ASSERT_EQ(inner.captures.size(), 2u);
  EXPECT_EQ(inner.captures[0].outer, outer.captures[0].inner) << "a is passed down through the outer lambda";
  EXPECT_EQ(inner.captures[1].outer, 0) << "x is the outer lambda's parameter";

  const auto& def = dynamic_cast<Def&>(*top->body[2]);
  EXPECT_EQ(def.fn->paramTypes.size(), 2u);
  // Parameters share the frame with locals: p, q, then r.
  EXPECT_EQ(def.fn->slots, 3);
  EXPECT_TRUE(def.fn->captures.empty()) << "a def sees no outer locals";
}

TEST(Parser, SyntaxErrorsAreLocated) {
  // Each row is text, line, column, both counted from 1. Input that ends too early is reported
  // just past its end, so the 7 characters of "try { }" give column 8.
  test_support::expect_located(
      {
          {"var = 1", 1, 5},
          {"def f(a b c) { }", 1, 11},
          {"if (x) {\n  y\n", 3, 1},
          {"f(1,)", 1, 5},
          {"1 = 2", 1, 3},
          {"try { }", 1, 8},
          {"fun[nope]() { }", 1, 10},
          {"while x { }", 1, 7},
          {"a.", 1, 3},
      },
      [](const char* text) {
        Symbols syms;
        parse(text, "s", syms);
      });
}

TEST(Parser, KeywordsAreNotNames) {
  EXPECT_TRUE(is_keyword("def"));
  EXPECT_TRUE(is_keyword("global"));
  EXPECT_FALSE(is_keyword("use"));
  Symbols syms;
  EXPECT_THROW(parse("var while = 1", "s", syms), ParseError);
  EXPECT_THROW(parse("def if() { }", "s", syms), ParseError);
}

}  // namespace
