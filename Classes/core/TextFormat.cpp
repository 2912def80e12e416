#include "TextFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "DictionaryText.h"

namespace {

// One piece of a parsed format: literal bytes, or one checked conversion.
struct Piece {
  bool conversion = false;
  std::string_view literal;
  char type = 0;       // 'd', 'u', 'f' or 's' ('i' is read as 'd')
  std::string flags;   // of "-+ 0#", as written
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
};

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads at most two decimal digits at `i`; a third digit refuses the text.
bool readSmallNumber(std::string_view f, size_t& i, int& out) {
  out = 0;
  int digits = 0;
  while (i < f.size() && isDigit(f[i])) {
    if (++digits > 2) return false;
    out = out * 10 + (f[i] - '0');
    ++i;
  }
  return true;
}

// Splits `f` into pieces; false when a conversion is not allowed.
bool parse(std::string_view f, std::vector<Piece>& pieces) {
  size_t literalStart = 0;
  size_t i = 0;
  auto flushLiteral = [&](size_t end) {
    if (end > literalStart) {
      Piece p;
      p.literal = f.substr(literalStart, end - literalStart);
      pieces.push_back(p);
    }
  };
  while (i < f.size()) {
    if (f[i] != '%') {
      ++i;
      continue;
    }
    flushLiteral(i);
    ++i;
    if (i < f.size() && f[i] == '%') {
      Piece p;
      p.literal = f.substr(i, 1);
      pieces.push_back(p);
      literalStart = ++i;
      continue;
    }
    Piece p;
    p.conversion = true;
    while (i < f.size() && isFlag(f[i])) {
      if (p.flags.size() >= 5) return false;
      p.flags += f[i++];
    }
    if (i < f.size() && isDigit(f[i])) {
      if (!readSmallNumber(f, i, p.width)) return false;
    }
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (!readSmallNumber(f, i, p.precision)) return false;
    }
    // Length modifiers: the argument carries its own size.
    if (i < f.size() && f[i] == 'h') {
      ++i;
      if (i < f.size() && f[i] == 'h') ++i;
    } else if (i < f.size() && f[i] == 'l') {
      ++i;
      if (i < f.size() && f[i] == 'l') ++i;
    }
    if (i >= f.size()) return false;
    switch (f[i]) {
      case 'd':
      case 'i': p.type = 'd'; break;
      case 'u': p.type = 'u'; break;
      case 'f': p.type = 'f'; break;
      case 's': p.type = 's'; break;
      default: return false;  // %n, %p, %x, %*d, %1$s and the rest
    }
    ++i;
    pieces.push_back(p);
    literalStart = i;
  }
  flushLiteral(f.size());
  return true;
}

bool argFits(char type, const FormatArg& arg) {
  switch (type) {
    case 'd':
    case 'u': return arg.kind() == FormatArg::kInteger;
    case 'f': return arg.kind() == FormatArg::kInteger || arg.kind() == FormatArg::kReal;
    case 's': return arg.kind() == FormatArg::kText;
  }
  return false;
}

bool check(std::string_view format, const std::vector<FormatArg>& args, std::vector<Piece>& pieces) {
  if (!parse(format, pieces)) return false;
  size_t n = 0;
  for (const Piece& p : pieces) {
    if (!p.conversion) continue;
    if (n >= args.size() || !argFits(p.type, args[n])) return false;
    ++n;
  }
  return n == args.size();
}

// A printf conversion rebuilt from checked parts only.
std::string conversion(const Piece& p, const char* length, char type) {
  std::string s = "%" + p.flags;
  if (p.width >= 0) s += std::to_string(p.width);
  if (p.precision >= 0) s += "." + std::to_string(p.precision);
  s += length;
  s += type;
  return s;
}

template <class T>
void append(std::string& out, const std::string& fmt, T value) {
  // Width and precision are at most 99, so a number fits in a small
  // buffer; a text is bounded by its own length plus the width.
  char buffer[512];
  // lint: format-checked (fmt is one specifier the parser above built and checked)
  int n = std::snprintf(buffer, sizeof buffer, fmt.c_str(), value);
  if (n > 0) out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

void appendConversion(std::string& out, const Piece& p, const FormatArg& arg) {
  switch (p.type) {
    case 'd':
      if (arg.isLargeUnsigned())
        append(out, conversion(p, "ll", 'u'), static_cast<unsigned long long>(arg.integer()));
      else
        append(out, conversion(p, "ll", 'd'), static_cast<long long>(arg.integer()));
      break;
    case 'u':
      // A negative value reads as its 32-bit pattern, as %u of an int does.
      if (arg.integer() < 0 && !arg.isLargeUnsigned())
        append(out, conversion(p, "", 'u'), static_cast<unsigned>(arg.integer()));
      else
        append(out, conversion(p, "ll", 'u'), static_cast<unsigned long long>(arg.integer()));
      break;
    case 'f': {
      double v = arg.kind() == FormatArg::kReal ? arg.real() : static_cast<double>(arg.integer());
      append(out, conversion(p, "", 'f'), v);
      break;
    }
    case 's': {
      // A precision counts bytes, as printf's does, but never splits a
      // character.
      std::string shown = arg.text();
      if (p.precision >= 0) cutAtUtf8Boundary(shown, static_cast<size_t>(p.precision));
      const size_t take = shown.size();
      size_t pad = p.width > 0 && static_cast<size_t>(p.width) > take ? static_cast<size_t>(p.width) - take : 0;
      bool left = p.flags.find('-') != std::string::npos;
      if (!left) out.append(pad, ' ');
      out.append(shown);
      if (left) out.append(pad, ' ');
      break;
    }
  }
}

}  // namespace

std::string FormatArg::plain() const {
  switch (m_kind) {
    case kInteger: return m_unsigned ? std::to_string(static_cast<unsigned long long>(m_int)) : std::to_string(m_int);
    case kReal: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%g", m_real);
      return buffer;
    }
    case kText: return m_text;
  }
  return std::string();
}

bool formatMatches(std::string_view format, const std::vector<FormatArg>& args) {
  std::vector<Piece> pieces;
  return check(format, args, pieces);
}

std::string formatText(std::string_view format, const std::vector<FormatArg>& args, size_t maxBytes) {
  std::vector<Piece> pieces;
  std::string out;
  if (check(format, args, pieces)) {
    size_t n = 0;
    for (const Piece& p : pieces) {
      if (out.size() > maxBytes) break;
      if (p.conversion)
        appendConversion(out, p, args[n++]);
      else
        out.append(p.literal);
    }
  } else {
    out.assign(format.substr(0, maxBytes + 4));
    for (const FormatArg& a : args) {
      if (out.size() > maxBytes) break;
      out += ' ';
      out += a.plain();
    }
  }
  cutAtUtf8Boundary(out, maxBytes);
  return out;
}

std::string formatDictionaryText(int id, std::initializer_list<FormatArg> args, size_t maxBytes) {
  return formatText(dictionaryText(id), args, maxBytes);
}

void cutAtUtf8Boundary(std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return;
  size_t cut = maxBytes;
  // Step back over continuation bytes to the lead byte of the sequence
  // that the cut would split; a sequence is at most four bytes (six in
  // the old form), so at most five steps.
  size_t back = 0;
  while (cut > 0 && back < 6 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
    ++back;
  }
  if (back == 6) cut = maxBytes;  // not UTF-8 at all: a plain byte cut
  text.resize(cut);
}
