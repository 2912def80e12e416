/*
 * Reads atlas and skeleton JSON into the plain structs of the header and manages their lifetime by
 * reference count. Skeleton text goes first to a one-pass reader that gathers raw records with
 * names and then resolves those names to indices; when that pass returns null, the same text is
 * parsed again through a JSON tree, which supplies the error message. Both paths must apply the
 * same scaling, lookups, duplicate checks and event sorting, so a change to one belongs in the
 * other too. Two process-wide counters rise when a read succeeds and fall when the last reference
 * is dropped. The atlas cache sits on top, holding one reference per file name.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {
namespace spine {

namespace {
using nlohmann::json;
// Raised only once a read has fully succeeded and lowered just before the delete, so a failed read
// leaves the counts unchanged. They are atomic because reading may happen on a loader thread; the
// refCount inside each object is a plain int.
std::atomic<int> g_liveAtlases{0};
std::atomic<int> g_liveSkeletons{0};

// Drops one holder's reference; the last one deletes the data.
template <class T>
void dropReference(T* data, std::atomic<int>& live) {
  if (!data) return;
  // A fresh object has count 0, so one dispose takes it to -1 and frees it. With two holders the
  // count goes 2, 1 (kept), 0 (freed).
  if (--data->refCount > 0) return;
  --live;
  delete data;
}

// Index of the first entry with the name; -1 when none has it.
template <class V>
int indexByName(const V& entries, const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer refers into the container itself, so it stays good only while the container lives
// and does not grow or get reordered.
template <class V>
const typename V::value_type* findByName(const V& entries, const std::string& name) {
  int i = indexByName(entries, name);
  return i < 0 ? nullptr : &entries[static_cast<size_t>(i)];
}

// Required text member; throws std::runtime_error with a readable message.
std::string requiredName(const json& j, const char* what) {
  // The order of the tests matters: operator[] on a const json requires the key to exist, so
  // contains must come first, and get only runs on a value known to be a string.
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    throw std::runtime_error(std::string(what) + " without a name");
  return j["name"].get<std::string>();
}

// Optional member: an absent key, an explicit null and a j that is no object all give the
// fallback. A value of the wrong type makes get throw, which the tree readers catch and turn into
// their error text.
template <class T>
T opt(const json& j, const char* key, T fallback) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return fallback;
  return j[key].get<T>();
}

// A number as the JSON reader classifies it: without fraction or exponent
// an unsigned or (with a sign) a signed integer, else a double.
struct Number {
  // Tells which one of u, i and d holds the value; the other two keep their zeros.
  enum Kind { Unsigned, Integer, Float } kind = Unsigned;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double d = 0;
  double asDouble() const {
    return kind == Unsigned ? static_cast<double>(u) : kind == Integer ? static_cast<double>(i) : d;
  }
};

// A number as a field's float or int, for both readers: false when it does
// not fit (such a file is broken, and converting the value would be
// undefined behaviour). Fractions are cut towards zero, as the format has
// always read them.
bool toFloat(const Number& n, float* out) {
  const double d = n.asDouble();
  // Written as a negated "<=" so that NaN, for which every comparison is false, is rejected along
  // with infinities and values too large for a float.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
  *out = static_cast<float>(d);
  return true;
}

// Each kind is checked in its own type before the cast. An unsigned value needs only the upper
// bound, and comparing it as a double or a signed number could change it first.
bool toInt(const Number& n, int* out) {
  constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  switch (n.kind) {
    case Number::Unsigned:
      if (n.u > static_cast<std::uint64_t>(hi)) return false;
      *out = static_cast<int>(n.u);
      return true;
    case Number::Integer:
      if (n.i < lo || n.i > hi) return false;
      *out = static_cast<int>(n.i);
      return true;
    case Number::Float: {
      // Cutting comes before the range check, so 2147483647.9 becomes 2147483647 and passes, while
      // 2147483648.0 fails. Likewise -2.7 gives -2.
      const double d = std::trunc(n.d);
      if (!(d >= lo && d <= hi)) return false;
      *out = static_cast<int>(d);
      return true;
    }
  }
  return false;
}

// A number of the JSON tree, classified alike.
Number numberOf(const json& v) {
  Number n;
  // The unsigned test has to come first: the library's is_number_integer is also true for unsigned
  // values, and reading a large one as int64 would change it.
  if (v.is_number_unsigned()) {
    n.u = v.get<std::uint64_t>();
  } else if (v.is_number_integer()) {
    n.kind = Number::Integer;
    n.i = v.get<std::int64_t>();
  } else {
    n.kind = Number::Float;
    n.d = v.get<double>();
  }
  return n;
}

[[noreturn]] void outOfRange(const char* key, const char* type) {
  throw std::runtime_error(std::string("\"") + key + "\" is beyond the " + type + " range");
}

// Replaces the general opt for int so that a number outside the range is reported instead of
// converted. The specialization must stand before the first use of opt<int>, as must the one for
// float.
template <>
int opt<int>(const json& j, const char* key, int fallback) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return fallback;
  const json& v = j[key];
  if (!v.is_number()) return v.get<int>();  // throws the reader's type error
  int out = 0;
  if (!toInt(numberOf(v), &out)) outOfRange(key, "int");
  return out;
}

template <>
float opt<float>(const json& j, const char* key, float fallback) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return fallback;
  const json& v = j[key];
  if (!v.is_number()) return v.get<float>();  // throws the reader's type error
  float out = 0;
  if (!toFloat(numberOf(v), &out)) outOfRange(key, "float");
  return out;
}

const json& optArray(const json& j, const char* key) {
  // Static, because the function returns a reference: the shared empty list outlives the call, so
  // callers can loop over the result without testing for a missing key. Unlike opt, a present null
  // is not taken as missing here and throws.
  static const json empty = json::array();
  if (!j.contains(key)) return empty;
  if (!j[key].is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
  return j[key];
}
// ---- The quick skeleton reader
//
// Skeleton files are read each time an animation is made (effects many
// times a second in a battle), so the usual documents are read in one pass
// straight into their fields, without a JSON tree. The pass takes only what
// it fully understands: the expected type for every field it reads, each of
// those keys once per object, strings without \u escapes, nesting up to
// kMaxSkipDepth in what it skips. For anything else it declines, and the
// tree reader reads the document: every document reads to the same data as
// through the tree, and bad ones fail with the tree reader's message.
namespace quick {

// The skipped value itself is at depth 0, so 64 nested brackets pass and a 65th declines. This
// bounds the recursion of skip.
constexpr int kMaxSkipDepth = 64;

// A cursor over text it does not own, which must outlive the reader. Methods return false on
// anything they do not accept and leave the cursor where it stopped; nothing rewinds, so one false
// has to end the whole pass.
class Reader {
public:
  Reader(const char* p, const char* end) : m_p(p), m_end(end) {}

  void ws() {
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
  }
  bool atEnd() {
    ws();
    return m_p == m_end;
  }
  // The next significant character, not taken; 0 at the end.
  char peek() {
    ws();
    return m_p < m_end ? *m_p : 0;
  }
  // Skips leading whitespace even when the character does not match, which is harmless between
  // tokens but means take must not be used inside a string or number.
  bool take(char c) {
    if (peek() != c) return false;
    ++m_p;
    return true;
  }

  // Copies the text in runs: `run` marks the first byte not yet appended, and a run is flushed at
  // an escape or at the closing quote. For a\nb with an escaped newline that means appending "a",
  // pushing the newline, then appending "b". Reaching the end without a closing quote is a
  // failure.
  bool string(std::string* out) {
    if (!take('"')) return false;
    out->clear();
    const char* run = m_p;
    while (m_p < m_end) {
      const unsigned char c = static_cast<unsigned char>(*m_p);
      if (c == '"') {
        out->append(run, m_p);
        ++m_p;
        return true;
      }
      // JSON forbids raw control characters inside strings; the cast to unsigned char above keeps
      // bytes from 0x80 up from looking negative and landing here.
      if (c < 0x20) return false;
      if (c == '\\') {
        out->append(run, m_p);
        if (++m_p == m_end) return false;
        switch (*m_p) {
          case '"': out->push_back('"'); break;
          case '\\': out->push_back('\\'); break;
          case '/': out->push_back('/'); break;
          case 'b': out->push_back('\b'); break;
          case 'f': out->push_back('\f'); break;
          case 'n': out->push_back('\n'); break;
          case 'r': out->push_back('\r'); break;
          case 't': out->push_back('\t'); break;
          default: return false;  // \u and anything else: the tree reader's
        }
        // Moves past the escape letter before the next run starts, otherwise the letter would be
        // copied as well.
        run = ++m_p;
        continue;
      }
      if (c < 0x80) {
        ++m_p;
        continue;
      }
      if (!utf8Sequence()) return false;
    }
    return false;
  }

  // Follows the JSON grammar by hand and then converts the token. After a leading zero no more
  // digits are taken, so in 012 the token ends at 0 and the caller fails on the 1, where it
  // expects a comma or closing bracket.
  bool number(Number* out) {
    ws();
    const char* start = m_p;
    bool negative = false, fraction = false;
    if (m_p < m_end && *m_p == '-') {
      negative = true;
      ++m_p;
    }
    if (m_p == m_end || !isDigit(*m_p)) return false;
    if (*m_p == '0') {
      ++m_p;
    } else {
      while (m_p < m_end && isDigit(*m_p)) ++m_p;
    }
    const char* digitsEnd = m_p;
    if (m_p < m_end && *m_p == '.') {
      fraction = true;
      ++m_p;
      if (m_p == m_end || !isDigit(*m_p)) return false;
      while (m_p < m_end && isDigit(*m_p)) ++m_p;
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
      fraction = true;
      ++m_p;
      if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
      if (m_p == m_end || !isDigit(*m_p)) return false;
      while (m_p < m_end && isDigit(*m_p)) ++m_p;
    }
    if (fraction) {
      // The token ends before a character that cannot continue a number, or
      // at the end of the text; strtod needs it terminated.
      char buf[64];
      const size_t n = static_cast<size_t>(m_p - start);
      // Leaves room for the terminator, so a fractional token may have up to 63 characters; longer
      // ones decline.
      if (n >= sizeof buf) return false;
      std::memcpy(buf, start, n);
      buf[n] = 0;
      char* stop = nullptr;
      out->kind = Number::Float;
      out->d = std::strtod(buf, &stop);
      // Requiring strtod to consume the whole token also covers a locale whose decimal mark is not
      // a point: it would stop at the point and the pass declines instead of taking a cut-off
      // value. An overflow such as 1e999 gives infinity and declines too.
      return stop == buf + n && std::isfinite(out->d);
    }
    std::uint64_t v = 0;
    for (const char* q = negative ? start + 1 : start; q < digitsEnd; ++q) {
      const unsigned digit = static_cast<unsigned>(*q - '0');
      // Tests for overflow before it can happen. With v at 1844674407370955161 a next digit 5
      // gives exactly the uint64 maximum and passes; with 6 the right side drops to
      // 1844674407370955160 and the number declines.
      if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      v = v * 10 + digit;
    }
    if (!negative) {
      out->kind = Number::Unsigned;
      out->u = v;
      return true;
    }
    // The negative range reaches one further than the positive, so a magnitude of 2^63 is still
    // allowed.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return false;
    out->kind = Number::Integer;
    // Negates in unsigned arithmetic, where wrapping is defined: 5 becomes 2^64 - 5, which
    // converts to -5. Negating a signed value would overflow for 2^63.
    out->i = v == 0 ? 0 : static_cast<std::int64_t>(0 - v);
    return true;
  }

  // Any value, checked as the tree reader would and thrown away.
  bool skip(int depth = 0) {
    switch (peek()) {
      // Skipped strings and keys go to m_scratch, not m_key, so the key that an enclosing object
      // handed to its callback survives a skip.
      case '"': return string(&m_scratch);
      case '{': {
        if (depth >= kMaxSkipDepth) return false;
        ++m_p;
        if (take('}')) return true;
        do {
          if (!string(&m_scratch) || !take(':') || !skip(depth + 1)) return false;
        } while (take(','));
        return take('}');
      }
      case '[': {
        if (depth >= kMaxSkipDepth) return false;
        ++m_p;
        if (take(']')) return true;
        do {
          if (!skip(depth + 1)) return false;
        } while (take(','));
        return take(']');
      }
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: {
        Number n;
        return number(&n);
      }
    }
  }

  // Reads an object, calling `member(key)` at each value; false stops.
  template <class F>
  bool object(F&& member) {
    if (!take('{')) return false;
    if (take('}')) return true;
    do {
      // The callback gets a reference to m_key, which a nested object call overwrites. A callback
      // must therefore finish with its key, or copy it, before reading an object inside the value.
      // A trailing comma fails here, since a string has to follow.
      if (!string(&m_key) || !take(':') || !member(m_key)) return false;
    } while (take(','));
    return take('}');
  }

  // Calls `element` once at each value; it must consume exactly that value, so that a comma or the
  // closing bracket comes next.
  template <class F>
  bool array(F&& element) {
    if (!take('[')) return false;
    if (take(']')) return true;
    do {
      if (!element()) return false;
    } while (take(','));
    return take(']');
  }

private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  bool literal(const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) return false;
    m_p += n;
    return true;
  }
  // A well-formed UTF-8 sequence of two to four bytes (no overlong forms,
  // surrogates or code points past U+10FFFF), as the JSON reader requires.
  bool utf8Sequence() {
    // Reads relative to the cursor without a bounds check; only byte(0) may be used until the
    // length test below has passed.
    const auto byte = [this](ptrdiff_t k) { return static_cast<unsigned char>(m_p[k]); };
    const unsigned char c = byte(0);
    int more = 0;
    // Allowed range of the second byte, narrowed for the four lead bytes where the full range
    // would admit overlong forms (E0, F0), surrogates (ED) or values past the last code point
    // (F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The sequence takes more + 1 bytes. For E2 82 AC `more` is 2, so at least three bytes must
    // remain, and the cursor then moves by three.
    if (m_end - m_p <= more) return false;
    if (byte(1) < lo || byte(1) > hi) return false;
    for (int k = 2; k <= more; ++k)
      if (byte(k) < 0x80 || byte(k) > 0xBF) return false;
    m_p += more + 1;
    return true;
  }

  const char* m_p;
  const char* m_end;
  std::string m_key, m_scratch;
};

// Each key an object's reader knows may come once; a second one (the tree
// keeps the last) declines.
class Seen {
public:
  bool first(unsigned bit) {
    // `bit` is the caller's own number for a key, unique within one object and below the width of
    // unsigned.
    if (m_bits & (1u << bit)) return false;
    m_bits |= 1u << bit;
    return true;
  }

private:
  unsigned m_bits = 0;
};

// A null value fails here and so declines, although the tree reader takes null as the default; the
// fallback pass then applies that default.
bool floatField(Reader& r, float* out) {
  Number n;
  return r.number(&n) && toFloat(n, out);
}

// An object with a non-empty "name" (key 0 of `seen`), which `named`
// reads; `member(key, seen)` reads every other key.
template <class F>
bool namedObject(Reader& r, std::string* name, F&& member) {
  Seen seen;
  bool named = false;
  // `named` is read after the object has been consumed, so the name may come at any position among
  // the members. Keys for `member` must use bits from 1 up, as bit 0 is taken by the name.
  return r.object([&](const std::string& key) {
    if (key == "name") return seen.first(0) && (named = r.string(name) && !name->empty());
    return member(key, seen);
  }) && named;
}

// A list whose elements `readOne` reads into fresh entries of `list`.
template <class V, class F>
bool readList(Reader& r, V* list, F readOne) {
  return r.array([&] {
    // The pointer to the new entry stays valid while readOne runs because readOne does not add to
    // this same list. An entry left half-filled by a failure is discarded with the whole raw
    // document.
    list->emplace_back();
    return readOne(r, &list->back());
  });
}

// What the first pass gathers; names are resolved once everything is read,
// in the tree reader's order.
struct RawBone {
  // The parent is kept as a name here; read turns it into an index later, since bones may be
  // listed after slots or skins in the file.
  std::string name, parent;
  float x = 0, y = 0;
};
struct RawSlot {
  std::string name, bone, attachment;
};
// Pairs in file order, with each slot present once, as readSkin refuses a repeated slot.
struct RawSkin {
  std::string name;
  std::vector<std::pair<std::string, std::vector<std::string>>> attachments;
};
struct RawDocument {
  bool hasBounds = false;
  float x = 0, y = 0, width = 0, height = 0;
  std::vector<RawBone> bones;
  std::vector<RawSlot> slots;
  std::vector<RawSkin> skins;
  std::vector<AnimationData> animations;
};

bool readBounds(Reader& r, RawDocument* doc) {
  Seen seen;
  // Set on entry, so an empty object also counts as bounds, with all four values 0.
  doc->hasBounds = true;
  return r.object([&](const std::string& key) {
    if (key == "x") return seen.first(0) && floatField(r, &doc->x);
    if (key == "y") return seen.first(1) && floatField(r, &doc->y);
    if (key == "width") return seen.first(2) && floatField(r, &doc->width);
    if (key == "height") return seen.first(3) && floatField(r, &doc->height);
    return r.skip();
  });
}

bool readBone(Reader& r, RawBone* bone) {
  return namedObject(r, &bone->name, [&](const std::string& key, Seen& seen) {
    if (key == "parent") return seen.first(1) && r.string(&bone->parent);
    if (key == "x") return seen.first(2) && floatField(r, &bone->x);
    if (key == "y") return seen.first(3) && floatField(r, &bone->y);
    return r.skip();
  });
}

bool readSlot(Reader& r, RawSlot* slot) {
  return namedObject(r, &slot->name, [&](const std::string& key, Seen& seen) {
    // A slot without this key keeps an empty bone name, which matches no bone, as bone names are
    // never empty; read then declines and the tree reader reports the unknown bone.
    if (key == "bone") return seen.first(1) && r.string(&slot->bone);
    if (key == "attachment") return seen.first(2) && r.string(&slot->attachment);
    return r.skip();
  });
}

bool readSkin(Reader& r, RawSkin* skin) {
  return namedObject(r, &skin->name, [&](const std::string& key, Seen& seen) {
    if (key != "attachments") return r.skip();
    return seen.first(1) && r.object([&](const std::string& slot) {
      // Slot names are data and have no fixed bit in Seen, so repeats are found by searching. The
      // name is copied into the list before the inner values are read.
      for (const auto& a : skin->attachments)
        if (a.first == slot) return false;
      skin->attachments.emplace_back(slot, std::vector<std::string>());
      return readList(r, &skin->attachments.back().second,
                      [](Reader& in, std::string* name) { return in.string(name); });
    });
  });
}

bool readEvent(Reader& r, EventData* ev) {
  return namedObject(r, &ev->name, [&](const std::string& key, Seen& seen) {
    if (key == "time") return seen.first(1) && floatField(r, &ev->time);
    if (key == "int") {
      Number n;
      return seen.first(2) && r.number(&n) && toInt(n, &ev->intValue);
    }
    if (key == "float") return seen.first(3) && floatField(r, &ev->floatValue);
    if (key == "string") return seen.first(4) && r.string(&ev->stringValue);
    return r.skip();
  });
}

bool readAnimation(Reader& r, AnimationData* anim) {
  return namedObject(r, &anim->name, [&](const std::string& key, Seen& seen) {
    if (key == "duration") return seen.first(1) && floatField(r, &anim->duration);
    if (key == "events") return seen.first(2) && readList(r, &anim->events, readEvent);
    return r.skip();
  });
}

bool readDocument(Reader& r, RawDocument* doc) {
  Seen seen;
  return r.object([&](const std::string& key) {
    // The sections may come in any order, because nothing is looked up across them until read
    // runs.
    if (key == "skeleton") return seen.first(0) && readBounds(r, doc);
    if (key == "bones") return seen.first(1) && readList(r, &doc->bones, readBone);
    if (key == "slots") return seen.first(2) && readList(r, &doc->slots, readSlot);
    if (key == "skins") return seen.first(3) && readList(r, &doc->skins, readSkin);
    if (key == "animations") return seen.first(4) && readList(r, &doc->animations, readAnimation);
    // Text after the closing brace, other than whitespace, makes the pass decline.
    return r.skip();
  }) && r.atEnd();
}

// Null when the quick pass declines the document.
std::unique_ptr<SkeletonData> read(const std::string& text, float scale) {
  // Works in two stages: the whole document is parsed into raw records, then names are checked and
  // resolved. Any problem returns null without a message, and nothing is counted here, so the
  // caller can simply start over with the tree.
  RawDocument doc;
  Reader r(text.data(), text.data() + text.size());
  if (!readDocument(r, &doc) || doc.bones.empty()) return nullptr;
  auto data = std::make_unique<SkeletonData>();
  if (doc.hasBounds) {
    data->x = doc.x * scale;
    data->y = doc.y * scale;
    data->width = doc.width * scale;
    data->height = doc.height * scale;
  }
  data->bones.reserve(doc.bones.size());
  for (auto& b : doc.bones) {
    BoneData bone;
    if (data->findBoneIndex(b.name) >= 0) return nullptr;
    if (!b.parent.empty()) {
      // Looks only among bones already added, so a parent must come before its child and a bone
      // cannot name itself. Parent indices are thus always smaller than the child's own: root,
      // then arm with parent root, gives arm.parent = 0.
      bone.parent = data->findBoneIndex(b.parent);
      if (bone.parent < 0) return nullptr;
    }
    bone.name = std::move(b.name);
    // Lengths are scaled, times are not: with scale 0.5 an x of 10 is stored as 5, while durations
    // and event times stay as read.
    bone.x = b.x * scale;
    bone.y = b.y * scale;
    data->bones.push_back(std::move(bone));
  }
  data->slots.reserve(doc.slots.size());
  for (auto& s : doc.slots) {
    SlotData slot;
    if (data->findSlotIndex(s.name) >= 0) return nullptr;
    slot.bone = data->findBoneIndex(s.bone);
    if (slot.bone < 0) return nullptr;
    slot.name = std::move(s.name);
    slot.attachment = std::move(s.attachment);
    data->slots.push_back(std::move(slot));
  }
  data->skins.reserve(doc.skins.size());
  for (auto& k : doc.skins) {
    SkinData skin;
    skin.name = std::move(k.name);
    for (auto& a : k.attachments) {
      // Slots must already be resolved at this point. Repeated skin names are accepted by both
      // readers, and findSkin returns the first.
      if (data->findSlotIndex(a.first) < 0) return nullptr;
      skin.attachments[a.first] = std::move(a.second);
    }
    data->skins.push_back(std::move(skin));
  }
  data->animations.reserve(doc.animations.size());
  for (auto& anim : doc.animations) {
    if (data->findAnimation(anim.name)) return nullptr;
    // Stable, so events with equal times keep their file order: a at 0.5, b at 0.2, c at 0.5
    // become b, a, c.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const EventData& l, const EventData& r) { return l.time < r.time; });
    data->animations.push_back(std::move(anim));
  }
  return data;
}

}  // namespace quick
}  // namespace

// Searches page by page in file order, so the first of several regions with one name wins. The
// pointer is into the atlas and ends with it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (const auto& p : pages)
    for (const auto& r : p.regions)
      if (r.name == name) return &r;
  return nullptr;
}

// Builds the atlas in a unique_ptr, so an exception from the parser or a missing name frees the
// partial result and only fills *error. The returned atlas has refCount 0 and belongs to the
// caller.
Atlas* Atlas_readAtlas(const char* data, size_t length, const std::string& dir, std::string* error) {
  try {
    json doc = json::parse(data, data + length);
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
      throw std::runtime_error("atlas without \"pages\"");
    auto atlas = std::make_unique<Atlas>();
    // Guarantees the trailing slash: "fx" becomes "fx/", while "fx/" and an empty directory stay
    // as they are.
    atlas->directory = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const auto& p : doc["pages"]) {
      AtlasPage page;
      page.name = requiredName(p, "page");
      page.width = opt<int>(p, "width", 0);
      page.height = opt<int>(p, "height", 0);
      for (const auto& r : optArray(p, "regions")) {
        AtlasRegion region;
        region.name = requiredName(r, "region");
        region.x = opt<int>(r, "x", 0);
        region.y = opt<int>(r, "y", 0);
        region.width = opt<int>(r, "width", 0);
        region.height = opt<int>(r, "height", 0);
        region.rotate = opt<bool>(r, "rotate", false);
        page.regions.push_back(std::move(region));
      }
      atlas->pages.push_back(std::move(page));
    }
    ++g_liveAtlases;
    return atlas.release();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

Atlas* Atlas_readAtlasFile(const std::string& path, std::string* error) {
  std::string text;
  if (!FileUtils::sharedFileUtils()->readFile(path, &text)) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  return Atlas_readAtlas(text.data(), text.size(), FileUtils::directoryOf(path), error);
}

void Atlas_dispose(Atlas* atlas) { dropReference(atlas, g_liveAtlases); }

int Atlas_liveCount() { return g_liveAtlases; }

// A slot that the skin does not list offers nothing, so the answer is false, not an error.
bool SkinData::offers(const std::string& slot, const std::string& attachment) const {
  auto it = attachments.find(slot);
  return it != attachments.end() && std::find(it->second.begin(), it->second.end(), attachment) != it->second.end();
}

int SkeletonData::findBoneIndex(const std::string& name) const { return indexByName(bones, name); }
int SkeletonData::findSlotIndex(const std::string& name) const { return indexByName(slots, name); }
const SkinData* SkeletonData::findSkin(const std::string& name) const { return findByName(skins, name); }
const AnimationData* SkeletonData::findAnimation(const std::string& name) const { return findByName(animations, name); }

void SkeletonData_dispose(SkeletonData* data) { dropReference(data, g_liveSkeletons); }

int SkeletonData_liveCount() { return g_liveSkeletons; }

SkeletonData* SkeletonJson::readSkeletonData(const std::string& text) {
  // A null from the quick pass does not yet mean a bad document; only the tree pass decides that
  // and sets the error text.
  if (SkeletonData* data = readSkeletonDataQuick(text)) return data;
  return readSkeletonDataThroughTree(text);
}

SkeletonData* SkeletonJson::readSkeletonDataQuick(const std::string& text) {
  // Clears the message of an earlier read, so getError is empty after a success and also after a
  // mere decline.
  m_error.clear();
  std::unique_ptr<SkeletonData> data = quick::read(text, m_scale);
  if (!data) return nullptr;
  ++g_liveSkeletons;
  return data.release();
}

// Complete on its own, and the one path that explains failures: each check throws, and the catch
// at the end stores the text. Bones, slots and skins are read in this order because each looks up
// names from the one before.
SkeletonData* SkeletonJson::readSkeletonDataThroughTree(const std::string& text) {
  m_error.clear();
  try {
    json doc = json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("skeleton is not an object");
    auto data = std::make_unique<SkeletonData>();
    if (doc.contains("skeleton")) {
      // May be something other than an object, such as null; opt then falls back to 0 for all four
      // bounds.
      const json& s = doc["skeleton"];
      data->x = opt<float>(s, "x", 0) * m_scale;
      data->y = opt<float>(s, "y", 0) * m_scale;
      data->width = opt<float>(s, "width", 0) * m_scale;
      data->height = opt<float>(s, "height", 0) * m_scale;
    }
    const json& bones = optArray(doc, "bones");
    if (bones.empty()) throw std::runtime_error("skeleton without bones");
    for (const auto& b : bones) {
      BoneData bone;
      bone.name = requiredName(b, "bone");
      if (data->findBoneIndex(bone.name) >= 0) throw std::runtime_error("duplicate bone " + bone.name);
      std::string parent = opt<std::string>(b, "parent", "");
      if (!parent.empty()) {
        bone.parent = data->findBoneIndex(parent);
        if (bone.parent < 0) throw std::runtime_error("bone " + bone.name + ": unknown parent " + parent);
      }
      bone.x = opt<float>(b, "x", 0) * m_scale;
      bone.y = opt<float>(b, "y", 0) * m_scale;
      data->bones.push_back(std::move(bone));
    }
    for (const auto& s : optArray(doc, "slots")) {
      SlotData slot;
      slot.name = requiredName(s, "slot");
      if (data->findSlotIndex(slot.name) >= 0) throw std::runtime_error("duplicate slot " + slot.name);
      // A missing bone gives an empty name, which is never found, so it ends in the same error as
      // an unknown one.
      slot.bone = data->findBoneIndex(opt<std::string>(s, "bone", ""));
      if (slot.bone < 0) throw std::runtime_error("slot " + slot.name + ": unknown bone");
      slot.attachment = opt<std::string>(s, "attachment", "");
      data->slots.push_back(std::move(slot));
    }
    for (const auto& k : optArray(doc, "skins")) {
      SkinData skin;
      skin.name = requiredName(k, "skin");
      if (k.contains("attachments")) {
        for (auto it = k["attachments"].begin(); it != k["attachments"].end(); ++it) {
          if (data->findSlotIndex(it.key()) < 0)
            throw std::runtime_error("skin " + skin.name + ": unknown slot " + it.key());
          // The conversion throws if the value is not a list of strings, which fails the whole
          // document.
          skin.attachments[it.key()] = it.value().get<std::vector<std::string>>();
        }
      }
      data->skins.push_back(std::move(skin));
    }
    for (const auto& a : optArray(doc, "animations")) {
      AnimationData anim;
      anim.name = requiredName(a, "animation");
      if (data->findAnimation(anim.name)) throw std::runtime_error("duplicate animation " + anim.name);
      anim.duration = opt<float>(a, "duration", 0);
      for (const auto& e : optArray(a, "events")) {
        EventData ev;
        ev.name = requiredName(e, "event");
        ev.time = opt<float>(e, "time", 0);
        ev.intValue = opt<int>(e, "int", 0);
        ev.floatValue = opt<float>(e, "float", 0);
        ev.stringValue = opt<std::string>(e, "string", "");
        anim.events.push_back(std::move(ev));
      }
      std::stable_sort(anim.events.begin(), anim.events.end(),
                       [](const EventData& l, const EventData& r) { return l.time < r.time; });
      data->animations.push_back(std::move(anim));
    }
    // Comes after the last step that can throw, so only skeletons actually handed out are counted.
    ++g_liveSkeletons;
    return data.release();
  } catch (const std::exception& e) {
    m_error = e.what();
    return nullptr;
  }
}

SkeletonData* SkeletonJson::readSkeletonDataFile(const std::string& path) {
  std::string text;
  if (!FileUtils::sharedFileUtils()->readFile(path, &text)) {
    // Set here because no reader runs in this case to replace the message of an earlier call.
    m_error = "cannot read " + path;
    return nullptr;
  }
  return readSkeletonData(text);
}

Atlas* AtlasCache::find(const std::string& file) const {
  auto it = m_atlases.find(file);
  return it == m_atlases.end() ? nullptr : it->second;
}

// The file name is the key exactly as given, so two spellings of one path are read and held
// separately. A failed read is logged and tried again on the next call.
Atlas* AtlasCache::get(const std::string& file) {
  if (Atlas* a = find(file)) return a;
  std::string error;
  Atlas* a = Atlas_readAtlasFile(file, &error);
  if (!a) {
    logMessage("skeleton: atlas %s: %s", file.c_str(), error.c_str());
    return nullptr;
  }
  // This is the cache's own reference; the caller gets a borrowed pointer and must raise refCount
  // itself to keep the atlas past clear().
  ++a->refCount;
  m_atlases[file] = a;
  return a;
}

// Only looks in the cache and never loads. For "fx/hit.json" with a page "hit.png" the result is
// "fx/hit.png".
std::vector<std::string> AtlasCache::pageFiles(const std::string& file) const {
  std::vector<std::string> out;
  if (Atlas* a = find(file))
    for (const auto& p : a->pages) out.push_back(FileUtils::directoryOf(file) + p.name);
  return out;
}

void AtlasCache::clear() {
  for (auto& kv : m_atlases) Atlas_dispose(kv.second);
  // Emptying the map drops the pointers that may just have been freed, so a second clear, such as
  // the one in the destructor, finds nothing to release.
  m_atlases.clear();
}

}  // namespace spine
}  // namespace engine
