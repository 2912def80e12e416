// Test helper shared by the lexer and parser tests: texts that must fail
// with a ParseError at a given line and column.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "chai/Error.h"

namespace chai::test_support {

struct LocatedCase {
  const char* text;
  int line, column;
};

// Runs `run(text)` for each case; `source`, when given, is the source name
// the error must carry.
template <class Run>
void expect_located(const std::vector<LocatedCase>& cases, Run run, const char* source = nullptr) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      run(c.text);
      FAIL() << "no error";
    } catch (const ParseError& e) {
      if (source) {
        EXPECT_EQ(e.source(), source);
      }
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_EQ(e.column(), c.column) << e.what();
    }
  }
}

}  // namespace chai::test_support
