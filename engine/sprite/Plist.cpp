/*
 * Parses XML property lists into a tree of PlistValue and converts their text to numbers, flags,
 * points and rectangles on request. The parser walks the text once by recursive descent, and any
 * failure in it is thrown and turned into an error string at parsePlist. Scalars keep their source
 * text in the tree, so a malformed number shows up only when an accessor is called, usually as the
 * caller's fallback.
 */
#include "sprite/Plist.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

namespace {
// Nesting deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 64;

// Holds a reference to the text, which must outlive the parser. m_p never passes the end of the
// text, which the compare calls rely on: std::string::compare throws for a start beyond the size.
class Parser {
public:
  explicit Parser(const std::string& s) : m_s(s) {}

  PlistValue document() {
    skipProlog();
    std::string tag = openTag();
    if (tag == "plist") {
      skipSpace();
      PlistValue v = value(0);
      closeTag("plist");
      return v;
    }
    // A document without the plist wrapper is accepted, its first element being the root value.
    // Text after the root is not looked at.
    return valueFromTag(tag, 0);
  }

private:
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + " at byte " + std::to_string(m_p));
  }
  void skipSpace() {
    while (m_p < m_s.size() && (m_s[m_p] == ' ' || m_s[m_p] == '\t' || m_s[m_p] == '\r' || m_s[m_p] == '\n')) ++m_p;
  }
  void skipProlog() {
    for (;;) {
      skipSpace();
      // The comment test comes before the "<!" test, which would match a comment too and end it at
      // the first '>' inside it.
      if (m_s.compare(m_p, 2, "<?") == 0) {
        skipPast("?>");
      } else if (m_s.compare(m_p, 4, "<!--") == 0) {
        skipPast("-->");
      } else if (m_s.compare(m_p, 2, "<!") == 0) {
        skipPast(">");
      } else {
        return;
      }
    }
  }
  void skipPast(const char* end) {
    size_t e = m_s.find(end, m_p);
    if (e == std::string::npos) fail("unterminated markup");
    m_p = e + std::char_traits<char>::length(end);
  }
  void skipComments() {
    for (;;) {
      skipSpace();
      if (m_s.compare(m_p, 4, "<!--") != 0) return;
      skipPast("-->");
    }
  }
  // Reads "<name ...>" or "<name/>"; m_selfClosed tells which.
  std::string openTag() {
    skipComments();
    if (m_p >= m_s.size() || m_s[m_p] != '<') fail("expected an element");
    size_t e = m_s.find('>', m_p);
    if (e == std::string::npos) fail("unterminated element");
    std::string inner = m_s.substr(m_p + 1, e - m_p - 1);
    m_p = e + 1;
    // Describes only the latest tag, so callers must test it before they open another one.
    m_selfClosed = !inner.empty() && inner.back() == '/';
    if (m_selfClosed) inner.pop_back();
    // Attributes are dropped: a plist tag with a version attribute gives just "plist".
    size_t sp = inner.find_first_of(" \t\r\n");
    std::string name = inner.substr(0, sp);
    if (name.empty() || name[0] == '/') fail("unexpected closing element");
    return name;
  }
  void closeTag(const std::string& name) {
    skipComments();
    std::string want = "</" + name;
    if (m_s.compare(m_p, want.size(), want) != 0) fail("expected </" + name + ">");
    m_p += want.size();
    skipSpace();
    if (m_p >= m_s.size() || m_s[m_p] != '>') fail("malformed closing element");
    ++m_p;
  }
  // False at the end of the text as well; the loops that call this then go on to openTag, which
  // fails there, so a cut-off list cannot loop for ever.
  bool atClose() {
    skipComments();
    return m_s.compare(m_p, 2, "</") == 0;
  }
  std::string textUntilClose(const std::string& name) {
    size_t e = m_s.find("</" + name, m_p);
    if (e == std::string::npos) fail("unterminated <" + name + ">");
    std::string raw = m_s.substr(m_p, e - m_p);
    m_p = e;
    closeTag(name);
    // Entities are replaced only after the text is cut out, so an escaped closing tag inside a
    // string does not end it.
    return unescape(raw);
  }
  static std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '&') {
        out += s[i];
        continue;
      }
      size_t semi = s.find(';', i);
      std::string ent = semi == std::string::npos ? "" : s.substr(i + 1, semi - i - 1);
      // Only these five names are replaced. For anything else the '&' is kept and scanning goes on
      // with the next character. Replaced text is not scanned again, so "&amp;lt;" becomes "&lt;".
      const char* rep = ent == "amp"    ? "&"
                        : ent == "lt"   ? "<"
                        : ent == "gt"   ? ">"
                        : ent == "quot" ? "\""
                        : ent == "apos" ? "'"
                                        : nullptr;
      if (rep) {
        out += rep;
        i = semi;
      } else {
        out += s[i];
      }
    }
    return out;
  }
  PlistValue value(int depth) { return valueFromTag(openTag(), depth); }
  PlistValue valueFromTag(const std::string& tag, int depth) {
    // The root value has depth 0 and each container adds one, so depth 64 is still read and 65 is
    // refused.
    if (depth > kMaxDepth) fail("nesting too deep");
    PlistValue v;
    if (tag == "dict") {
      v.type = PlistValue::kDict;
      if (m_selfClosed) return v;
      while (!atClose()) {
        if (openTag() != "key") fail("expected <key>");
        std::string key = m_selfClosed ? "" : textUntilClose("key");
        // A repeated key keeps its last value.
        v.dict[key] = value(depth + 1);
      }
      closeTag("dict");
    } else if (tag == "array") {
      v.type = PlistValue::kArray;
      if (m_selfClosed) return v;
      while (!atClose()) v.array.push_back(value(depth + 1));
      closeTag("array");
    } else if (tag == "true" || tag == "false") {
      v.type = PlistValue::kBool;
      v.text = tag;
      if (!m_selfClosed) closeTag(tag);
    } else if (tag == "string" || tag == "date" || tag == "data" || tag == "integer" || tag == "real") {
      // Dates and data are kept as plain strings, with data left undecoded. A self-closed element
      // has empty text.
      v.type = tag == "integer" ? PlistValue::kInteger : tag == "real" ? PlistValue::kReal : PlistValue::kString;
      if (!m_selfClosed) v.text = textUntilClose(tag);
    } else {
      fail("unknown element <" + tag + ">");
    }
    return v;
  }

  const std::string& m_s;
  size_t m_p = 0;
  bool m_selfClosed = false;
};

bool parseNumbers(const std::string& s, float* out, int count) {
  // Braces and commas separate; exactly `count` numbers.
  int n = 0;
  const char* p = s.c_str();
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float f = std::strtof(p, &end);
    // Testing n before the write keeps a surplus number from going past the end of out.
    // "{{1,2},{3,4}}" fills four values, but fails at the 3 when two are wanted.
    if (end == p || n >= count) return false;
    out[n++] = f;
    p = end;
  }
  return n == count;
}
}  // namespace

const PlistValue* PlistValue::get(const std::string& key) const {
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : &it->second;
}

// The fallback is for kNone only; a dict or array gives its text, which the parser does not set.
std::string PlistValue::asString(const std::string& fallback) const { return type == kNone ? fallback : text; }

// Reads a leading number and ignores what follows, so "12px" gives 12; text that starts with no
// number gives the fallback.
float PlistValue::asFloat(float fallback) const {
  if (type != kString && type != kInteger && type != kReal) return fallback;
  char* end = nullptr;
  float f = std::strtof(text.c_str(), &end);
  return end == text.c_str() ? fallback : f;
}

int PlistValue::asInt(int fallback) const {
  if (type == kBool) return text == "true" ? 1 : 0;
  if (type != kString && type != kInteger && type != kReal) return fallback;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
  // taken for this call's.
  errno = 0;
  long long l = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return fallback;
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Out-of-range values are held at the nearer limit: 99999999999 reads as 2147483647. On overflow
  // strtoll returns its own extreme, so the sign of l still picks the right side.
  if (errno == ERANGE || l < lo || l > hi) {
    int held = l < 0 ? lo : hi;
    logMessage("plist: integer %.40s is beyond the int range; read as %d", text.c_str(), held);
    return held;
  }
  return static_cast<int>(l);
}

// Numbers count as true when not zero, but strings only when exactly "true" or "1"; a string "2"
// is false.
bool PlistValue::asBool(bool fallback) const {
  if (type == kBool) return text == "true";
  if (type == kInteger || type == kReal) return asFloat() != 0;
  if (type == kString) return text == "true" || text == "1";
  return fallback;
}

bool parsePlist(const std::string& xml, PlistValue* root, std::string* error) {
  try {
    // The root is assigned only once the whole document has been parsed, so a failure leaves the
    // caller's value as it was.
    Parser p(xml);
    *root = p.document();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool readPlistFile(const std::string& path, PlistValue* root, std::string* error) {
  std::string text;
  if (!FileUtils::sharedFileUtils()->readFile(path, &text)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return parsePlist(text, root, error);
}

bool parsePlistPoint(const std::string& s, float* x, float* y) {
  // Read into a local array first, so x and y stay unchanged when the text does not hold exactly
  // two numbers.
  float v[2];
  if (!parseNumbers(s, v, 2)) return false;
  *x = v[0];
  *y = v[1];
  return true;
}

bool parsePlistRect(const std::string& s, float* x, float* y, float* w, float* h) {
  float v[4];
  if (!parseNumbers(s, v, 4)) return false;
  *x = v[0];
  *y = v[1];
  *w = v[2];
  *h = v[3];
  return true;
}

}  // namespace engine
