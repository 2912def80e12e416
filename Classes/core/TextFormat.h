// The one formatter for texts that are data: dictionary and configuration
// texts used as printf formats. A resource update can replace any of them,
// so a text is never handed to the C library's printf as it stands: it is
// parsed here, each conversion is checked against the argument given for it,
// and only the checked pieces are formatted.
//
// - Conversions allowed: %d %i %u (integers; the length modifiers h, l, ll
//   are read and ignored), %f (a real or an integer), %s (a text), and %%.
//   Flags "-+ 0#", a width and a precision of at most two digits each. Any
//   other conversion ("%n", "%x", "%*d", "%1$s" ...) refuses the text.
// - The number of conversions must equal the number of arguments.
// - A refused text is shown as it stands followed by the arguments, each
//   after one blank, so the player still reads what the text was about.
// - The result is at most `maxBytes` bytes, cut at a UTF-8 character
//   boundary.
// Player names and chat content are always passed as arguments, never as
// the format.
//
// Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One argument of formatText: an integer, a real or a text. Built implicitly
// from the usual types; a text argument copies its bytes.
class FormatArg {
public:
  enum Kind { kInteger, kReal, kText };

  FormatArg(int v) : m_kind(kInteger), m_int(v) {}
  FormatArg(unsigned v) : m_kind(kInteger), m_int(v) {}
  FormatArg(long v) : m_kind(kInteger), m_int(v) {}
  FormatArg(long long v) : m_kind(kInteger), m_int(v) {}
  // Values above INT64_MAX keep their unsigned reading.
  FormatArg(unsigned long v) : FormatArg(static_cast<unsigned long long>(v)) {}
  FormatArg(unsigned long long v) : m_kind(kInteger), m_int(static_cast<int64_t>(v)), m_unsigned(v > INT64_MAX) {}
  FormatArg(double v) : m_kind(kReal), m_real(v) {}
  FormatArg(const char* v) : m_kind(kText), m_text(v ? v : "") {}
  FormatArg(std::string v) : m_kind(kText), m_text(std::move(v)) {}
  FormatArg(std::string_view v) : m_kind(kText), m_text(v) {}

  Kind kind() const { return m_kind; }
  int64_t integer() const { return m_int; }
  bool isLargeUnsigned() const { return m_unsigned; }
  double real() const { return m_real; }
  const std::string& text() const { return m_text; }

  // The argument as the refused-text form shows it.
  std::string plain() const;

private:
  Kind m_kind;
  int64_t m_int = 0;
  bool m_unsigned = false;
  double m_real = 0;
  std::string m_text;
};

// The default bound of a formatted text, in bytes.
constexpr size_t kFormatMaxBytes = 1023;

// True when `format` uses only allowed conversions and they match `args` in
// number and type.
bool formatMatches(std::string_view format, const std::vector<FormatArg>& args);

// The formatted text, or the refused form (see above); at most `maxBytes`.
std::string formatText(std::string_view format, const std::vector<FormatArg>& args, size_t maxBytes = kFormatMaxBytes);
inline std::string formatText(std::string_view format, std::initializer_list<FormatArg> args,
                              size_t maxBytes = kFormatMaxBytes) {
  return formatText(format, std::vector<FormatArg>(args), maxBytes);
}

// The dictionary text `id` (through the dictionary lookup) formatted.
std::string formatDictionaryText(int id, std::initializer_list<FormatArg> args, size_t maxBytes = kFormatMaxBytes);

// Cuts `text` to at most `maxBytes` bytes without splitting a UTF-8
// sequence: a cut that would fall inside one drops the whole sequence.
void cutAtUtf8Boundary(std::string& text, size_t maxBytes);
