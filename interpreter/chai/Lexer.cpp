/*
 * Turns a whole text into a vector of tokens in one forward pass. Each turn of the main loop skips
 * blanks and comments, notes the position, then reads one identifier, number, string or
 * punctuation mark, chosen by its first character. The index i, the line number and lineStart move
 * together: code that steps over a newline must update all three, or later positions come out
 * wrong. The first error stops the pass by throwing.
 */
#include "chai/Lexer.h"

#include <cctype>
#include <cstdlib>

#include "chai/Error.h"

namespace chai {
namespace detail {

namespace {

// The cast matters: std::isalpha is undefined for most negative values, which bytes above 127
// become where char is signed.
bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

const char* const kPuncts2[] = {"==", "!=", "<=", ">=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "++", "--", "::"};
const char kPuncts1[] = "+-*/%<>=!(){}[],;.:?";

}  // namespace

std::vector<Token> tokenize(std::string_view text, const std::string& source) {
  std::vector<Token> out;
  size_t i = 0;
  int line = 1;
  size_t lineStart = 0;
  auto fail = [&](size_t at, const std::string& msg) {
    throw ParseError(source, line, static_cast<int>(at - lineStart) + 1, msg);
  };
  auto advance_newlines = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k)
      if (text[k] == '\n') {
        ++line;
        lineStart = k + 1;
      }
  };
  while (true) {
    // White space and comments.
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\n') {
        ++line;
        lineStart = ++i;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
        ++i;
      else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
        while (i < text.size() && text[i] != '\n') ++i;
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        const size_t end = text.find("*/", i + 2);
        // Raised before the newlines inside are counted, so the error points at the opening of the
        // comment.
        if (end == std::string_view::npos) fail(i, "unterminated comment");
        advance_newlines(i, end);
        i = end + 2;
      } else
        break;
    }
    // The position is taken after the skipping, so it is that of the token's own first character.
    // The kind is End until something sets it, which makes this the closing token once the text is
    // used up.
    Token t;
    t.line = line;
    t.column = static_cast<int>(i - lineStart) + 1;
    if (i >= text.size()) {
      out.push_back(std::move(t));
      return out;
    }
    const char c = text[i];
    if (ident_start(c)) {
      const size_t b = i;
      while (i < text.size() && ident_char(text[i])) ++i;
      t.kind = Tok::Ident;
      t.text.assign(text.substr(b, i - b));
    } else if (digit(c)) {
      const size_t b = i;
      while (i < text.size() && digit(text[i])) ++i;
      bool real = false;
      // A point belongs to the number only with a digit after it: `1.5` is one token, `1.x` is
      // three.
      if (i + 1 < text.size() && text[i] == '.' && digit(text[i + 1])) {
        real = true;
        ++i;
        while (i < text.size() && digit(text[i])) ++i;
      }
      if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // k looks ahead so that i moves only for a complete exponent; in `2e` the e stays unread
        // and fails below as a bad number.
        size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (k < text.size() && digit(text[k])) {
          real = true;
          i = k;
          while (i < text.size() && digit(text[i])) ++i;
        }
      }
      if (i < text.size() && ident_char(text[i])) fail(i, "bad number");
      const std::string num(text.substr(b, i - b));
      if (real) {
        t.kind = Tok::Double;
        t.real = std::strtod(num.c_str(), nullptr);
      } else {
        // Digits beyond what fits 64 bits saturate; the parser turns
        // anything past 32 bits into a double.
        uint64_t v = 0;
        bool overflow = false;
        for (char d : num) {
          // Tested before the multiplication: with v up to 1844674407370955160, v * 10 + 9 still
          // fits in 64 bits. After an overflow t.integer is not meaningful, and the Double kind
          // sends the reader to t.real.
          if (v > (UINT64_MAX - 9) / 10) overflow = true;
          v = v * 10 + static_cast<uint64_t>(d - '0');
        }
        t.kind = overflow ? Tok::Double : Tok::Int;
        t.integer = v;
        t.real = overflow ? std::strtod(num.c_str(), nullptr) : static_cast<double>(v);
      }
    } else if (c == '"') {
      ++i;
      t.kind = Tok::String;
      while (true) {
        if (i >= text.size()) fail(i, "unterminated string");
        const char s = text[i];
        if (s == '"') {
          ++i;
          break;
        }
        if (s == '\n') {
          ++line;
          lineStart = i + 1;
        }
        if (s == '\\' && i + 1 < text.size()) {
          const char e = text[i + 1];
          switch (e) {
            case 'n': t.text += '\n'; break;
            case 't': t.text += '\t'; break;
            case 'r': t.text += '\r'; break;
            case '0': t.text += '\0'; break;
            case '\\': t.text += '\\'; break;
            case '"': t.text += '"'; break;
            case '\'': t.text += '\''; break;
            default: fail(i, std::string("unknown escape \\") + e);
          }
          i += 2;
          continue;
        }
        t.text += s;
        ++i;
      }
    } else {
      t.kind = Tok::Punct;
      // Two-character marks are tried first, so `<=` is not split into `<` and `=`. With one
      // character left, compare() sees a shorter piece and matches none. A lone `&` or `|` is in
      // neither table and fails.
      for (const char* p : kPuncts2) {
        if (text.compare(i, 2, p) == 0) {
          t.text = p;
          break;
        }
      }
      if (t.text.empty()) {
        bool known = false;
        for (const char* p = kPuncts1; *p; ++p) known = known || *p == c;
        if (!known) fail(i, std::string("unexpected character '") + c + "'");
        t.text = std::string(1, c);
      }
      i += t.text.size();
      t.code = Token::pack(t.text.c_str());
    }
    out.push_back(std::move(t));
  }
}

}  // namespace detail
}  // namespace chai
