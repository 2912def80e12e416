// Splits script text into tokens (internal to the interpreter). A pure function: safe on any thread; the
// tokens own their texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chai {
namespace detail {

enum class Tok : uint8_t { End, Ident, Int, Double, String, Punct };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, punctuation, or the decoded string literal
  uint64_t integer = 0;
  double real = 0;
  int line = 1;
  int column = 1;

  uint16_t code = 0;  // punctuation: its one or two characters packed, see pack()

  static constexpr uint16_t pack(const char* p) {
    return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) | (p[0] ? static_cast<unsigned char>(p[1]) << 8 : 0));
  }
  bool is(const char* punct) const { return kind == Tok::Punct && code == pack(punct); }
};

// Tokens of `text`, ending with one End token. Raises ParseError (located in
// `source`) for an unknown character, an unterminated string or comment.
std::vector<Token> tokenize(std::string_view text, const std::string& source);

}  // namespace detail
}  // namespace chai
