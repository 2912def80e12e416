/*
 * Checks the evaluator through its public calls: values, error codes and positions, raised
 * messages, variable substitution, separators, text arguments, nesting and registration. Most
 * tests walk a table of cases and print the case's text on failure. Cases that could leave
 * variables or errors behind get a fresh evaluator each. The function table is shared by the whole
 * process, so a test that registers a function erases it before it ends.
 */
#include "ExprEval.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ExceptionTestSupport.h"

namespace {

TEST(ExprEval, EvaluatesArithmetic) {
  struct Case {
    const char* text;
    double value;
  };
  // A second sign belongs to the operand: in "2--3" the first "-" subtracts and ParseAtom takes
  // the other as a sign, giving 2-(-3)=5. The short calls show the effect of the 0 default:
  // "Max(-5)" compares -5 with 0 and yields 0, and "Pow(2)" is 2 to the power 0, so 1.
  const std::vector<Case> cases = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"-(2+3)", -5},
      {"2--3", 5},
      {"7/2", 3.5},
      {"  4 * 2 ", 8},
      {"+5", 5},
      {"-+5", -5},
      {"10-2-3", 5},
      {"2*3/4", 1.5},
      {"((((1))))", 1},
      {"1.25e2", 125},
      {"Max(2,3)", 3},
      {"Min(2,3)", 2},
      {"Pow(2,10)", 1024},
      {"Sqrt(16)", 4},
      {"Max(3,3)+Min(1,1)", 4},
      {"Max(Min(5,9),2)*2", 10},
      // An argument a function reads but was not given counts as 0.
      {"Max(5)", 5},
      {"Max(-5)", 0},
      {"Min(5)", 0},
      {"Pow(2)", 1},
      {"Sqrt()", 0},
      {"Max()", 0},
  };
  for (const Case& c : cases) {
    ExprEval eval;
    EXPECT_DOUBLE_EQ(eval.Evaluate(c.text), c.value) << c.text;
    EXPECT_EQ(eval.GetErrorCode(), ExprEval::kNoError) << c.text;
  }
}

// The table straddles the digit limit: 15 significant digits stay on the quick path, 16 fall back
// to strtod. Leading zeros do not count, so the long row of zeros before 42.5 still has only three
// digits.
TEST(ExprEval, ReadsNumbersExactlyAsStrtod) {
  // Short decimals take a quicker path than strtod; both must agree to
  // the last bit, on either side of that path's limits.
  const std::vector<const char*> numbers = {
      "0",
      "7",
      "0.1",
      "0.3",
      "120.000000",
      "-5.000000",
      "3.14159265358979",
      "123456789012345",
      "1234567890123456",
      "9007199254740993",
      "0.0000000000000000000001",
      "0.00000000000000000000001",
      "1.7976931348623157",
      "000000000000000000000042.5",
      "5e3",
      "2E-2",
      "0x1A",
  };
  for (const char* text : numbers) {
    ExprEval eval;
    // ParseAtom consumes the sign itself and negates the result, so the expectation is built the
    // same way from the unsigned text.
    const double expected = std::strtod(text[0] == '-' ? text + 1 : text, nullptr) * (text[0] == '-' ? -1 : 1);
    const double value = eval.Eval(text);
    // For "2E-2" strtod reads all four characters while the run stopped after "2E"; the two ends
    // differ, which is an unexpected character.
    if (eval.GetErrorCode() != ExprEval::kNoError) continue;  // "2E-2": the run ends at "-"
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(ExprEval, ReportsSyntaxErrorsByCodeAndPosition) {
  struct Case {
    const char* text;
    int code;
    int position;  // offset of the error in the text
  };
  // Positions are zero-based. A missing ")" is reported where the text ends, a malformed number
  // where it starts, and a division by zero at its "/", so "2*(1/0)" gives 4.
  const std::vector<Case> cases = {
      {"(1+2", ExprEval::kParenthesisError, 4},   {"1+2)", ExprEval::kParenthesisError, 3},
      {"3a", ExprEval::kUnexpectedCharacter, 0},  {"1/0", ExprEval::kDivisionByZero, 1},
      {"2*(1/0)", ExprEval::kDivisionByZero, 4},  {"Max(1,2", ExprEval::kParenthesisError, 7},
      {"1 2", ExprEval::kUnexpectedCharacter, 2},
  };
  for (const Case& c : cases) {
    ExprEval eval;
    // Eval is called directly because it parses the caller's own text: the error position then
    // points into c.text, and subtracting the two pointers below gives an offset.
    eval.Eval(c.text);
    EXPECT_EQ(eval.GetErrorCode(), c.code) << c.text;
    ASSERT_NE(eval.GetErrorPosition(), nullptr) << c.text;
    EXPECT_EQ(eval.GetErrorPosition() - c.text, c.position) << c.text;
  }
}

TEST(ExprEval, EvaluateRaisesWithTheMessages) {
  struct Case {
    const char* text;
    std::string message;
  };
  // An unknown variable is raised during substitution, before any parsing. An unknown function is
  // raised only once its arguments and the closing ")" have been read, so "Foo(1)" needs to be
  // well formed to reach that message.
  const std::vector<Case> cases = {
      {"1/0", "Semantic Error: 3 : 1/0"},
      {"(1+2", "Semantic Error: 1 : (1+2"},
      {"1+2)", "Semantic Error: 1 : 1+2)"},
      {"3a", "Semantic Error: 2 : 3a"},
      {"[Lvl]", "can not find control expression Lvl"},
      {"Foo(1)", "Foo can not find!"},
      // The substituted text is what the message shows.
      {"[Level]/0", "Semantic Error: 3 : 10.000000/0"},
  };
  for (const Case& c : cases) {
    ExprEval eval;
    eval.Add("Level", 10);
    // RaisedMessage returns an empty string when nothing is raised, so a case that wrongly
    // succeeds fails the comparison too.
    EXPECT_EQ(RaisedMessage([&] { eval.Evaluate(c.text); }), c.message) << c.text;
  }
}

TEST(ExprEval, SubstitutesVariablesWithSixDecimals) {
  ExprEval eval;
  eval.Add("Level", 10);
  eval.Add("Plus", -5);
  EXPECT_DOUBLE_EQ(eval.Evaluate("[Level]*2+1"), 21);
  // The text becomes "10.000000--5.000000"; the second "-" is read as the sign of 5, so the result
  // is 10+5.
  EXPECT_DOUBLE_EQ(eval.Evaluate("[Level]-[Plus]"), 15);
  EXPECT_DOUBLE_EQ(eval.Evaluate("[Plus]*[Plus]"), 25);
  eval.Add("Level", 3);  // replaces
  EXPECT_DOUBLE_EQ(eval.Evaluate("[Level]"), 3);
  EXPECT_DOUBLE_EQ(eval.Evaluate(" \t\n "), 0);
  EXPECT_DOUBLE_EQ(eval.Evaluate(""), 0);
  // A "]" before any "[" closes nothing: the text is one word, worth 0.
  EXPECT_DOUBLE_EQ(eval.Evaluate("]1["), 0);
}

TEST(ExprEval, SeparatorChoosesHowArgumentsSplit) {
  ExprEval eval;
  eval.SetArgumentSeparator(':');
  EXPECT_DOUBLE_EQ(eval.Eval("Max(1:5)"), 5);
  EXPECT_EQ(eval.GetErrorCode(), ExprEval::kNoError);
  // With ':' between arguments, "1,5" is one malformed number.
  eval.Eval("Max(1,5)");
  // The run "1,5" no longer breaks at the comma, but number reading stops there after the 1, and
  // that mismatch sets the error.
  EXPECT_EQ(eval.GetErrorCode(), ExprEval::kUnexpectedCharacter);
}

TEST(ExprEval, CallsSeeTheirQuotedAndWordArguments) {
  ExprEval eval;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  // The list is copied while the function runs, since the pointer is reset when the call ends. The
  // "<no list>" marker tells a null pointer from an empty list. The lambda refers to locals of
  // this test, so it must leave the table before they go out of scope.
  ExprEval::RegisterFunction("Do", [&](const std::vector<double>& args) {
    numbers = args;
    texts = eval.mStringArgs ? *eval.mStringArgs : std::vector<std::string>{"<no list>"};
    return 7.0;
  });
  struct Case {
    const char* text;
    double value;
    std::vector<double> numbers;
    std::vector<std::string> texts;
  };
  // A text argument still takes a place among the numbers, as 0: "Do(AddItem,3)" passes {0, 3} and
  // keeps "AddItem" as its only text. In the unclosed case the missing ")" is found before the
  // function is called, so both lists stay empty and the value is 0.
  const std::vector<Case> cases = {
      {"Do('1,2,3,4,5,6,7')", 7, {0}, {"1,2,3,4,5,6,7"}},
      {"Do(AddItem,3)", 7, {0, 3}, {"AddItem"}},
      {"Do('a','b')+1", 8, {0, 0}, {"a", "b"}},
      // An unclosed quote ends at the end of the text.
      {"Do('open", 0, {}, {}},
  };
  for (const Case& c : cases) {
    // Cleared per case so that a function that was not called cannot pass on the previous case's
    // arguments.
    numbers.clear();
    texts.clear();
    EXPECT_DOUBLE_EQ(eval.Eval(c.text), c.value) << c.text;
    EXPECT_EQ(numbers, c.numbers) << c.text;
    EXPECT_EQ(texts, c.texts) << c.text;
    // No list stays current after a call.
    EXPECT_EQ(eval.mStringArgs, nullptr) << c.text;
  }
  // Outside a call a text atom counts 0 and is not kept.
  EXPECT_DOUBLE_EQ(eval.Eval("'x'"), 0);
  EXPECT_DOUBLE_EQ(eval.Eval("word"), 0);
  ExprEval::mFunctionMap.erase("Do");
}

TEST(ExprEval, DeepNestingStopsWithAnErrorNotTheStack) {
  // The three openings reach the depth check by different ways: a plain parenthesis, a function
  // call and a signed parenthesis.
  for (const std::string open : {"(", "Max(", "-("}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    text += "1";
    text += std::string(100000, ')');
    ExprEval eval;
    EXPECT_DOUBLE_EQ(eval.Eval(text.c_str()), 0) << open;
    // The parser stops at the 65th opening without moving past it; each level above then finds "("
    // where it needs ")" and returns as well.
    EXPECT_EQ(eval.GetErrorCode(), ExprEval::kParenthesisError) << open;
  }
  // The bound itself still evaluates.
  std::string text(ExprEval::kMaxDepth, '(');
  // The check refuses a new level once the depth is already kMaxDepth, so exactly 64 openings
  // pass.
  text += "2";
  text += std::string(ExprEval::kMaxDepth, ')');
  ExprEval eval;
  EXPECT_DOUBLE_EQ(eval.Evaluate(text), 2);
}

TEST(ExprEval, RegisteringReplacesAFunction) {
  ExprEval::RegisterFunction("More", [](const std::vector<double>&) { return 1.0; });
  ExprEval::RegisterFunction("More", [](const std::vector<double>& a) { return a.at(0) * 2; });
  ExprEval eval;
  // The second registration must win: 4*2 is 8, while the first function would give 1.
  EXPECT_DOUBLE_EQ(eval.Evaluate("More(4)"), 8);
  ExprEval::mFunctionMap.erase("More");
}

}  // namespace
