// Parses script text into a FuncInfo for the whole text (a function of no
// parameters), resolving local variables to frame slots and lambda captures
// ahead. Nesting is bounded: text nested deeper than kMaxNesting is a
// ParseError, not a stack overflow, and the trees it builds stay shallow
// enough to walk and free recursively. Runs on the thread of the interpreter
// whose Symbols it interns into.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "chai/Ast.h"

namespace chai {
namespace detail {

constexpr int kMaxNesting = 200;

// Raises ParseError with `source`, line and column. Symbols are interned
// into `symbols`.
std::shared_ptr<FuncInfo> parse(std::string_view text, const std::string& source, Symbols& symbols);

// The words the parser gives a meaning of its own.
bool is_keyword(std::string_view word);

}  // namespace detail
}  // namespace chai
