// The values of the layout files: sizes, points, rectangles, colours and
// anchors written as ","-separated layout expressions, and the expressions
// themselves, which may refer to other controls of the same file as
// "[name.property]" (and "[import.name.property]" through nested layout
// nodes). Properties: width, height (content size), x, y (position),
// z_order and scale.
//
// Expressions are evaluated by one process-wide ExprEval with ':' between
// function arguments, so that "Max(1:2)" works inside a "w,h" value. Game
// thread only (the evaluator and the controls are unguarded). Every parser
// raises GameException on a malformed value and on a size, point, rectangle
// or number that is not a finite float ("1e999", an expression that
// overflows; colours clamp each part instead); an
// expression whose arithmetic is malformed gives the evaluator's value for
// it instead (0 for an error found at its end).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Node;
}

// Names to values, kept in the order they were registered, each name once;
// looked up by any text type through a hash of the name. The index is one
// open-addressed array of entry numbers with their hashes, so neither a
// registration nor a lookup allocates or compares names along a tree, and
// a caller that keeps a name's hash (a layout element does) can pass it.
template <class Value>
class NamedValues {
public:
  using value_type = std::pair<const std::string, Value>;
  // The index keeps entry numbers, not addresses: an entry may move as the
  // map grows, so a reference to one lasts until the next registration.
  using Entries = std::vector<value_type>;
  using iterator = typename Entries::iterator;
  using const_iterator = typename Entries::const_iterator;

  // The index's hash of `name` (FNV-1a).
  static size_t hashOf(std::string_view name) {
    uint64_t h = 14695981039346656037ull;
    for (const char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }

  // The entry of `name`, made (value-initialised) when there is none.
  Value& operator[](std::string_view name) {
    const size_t hash = hashOf(name);
    const size_t known = indexOf(name, hash);
    if (known != kNone) return m_entries[known].second;
    return append(name, hash, Value()).second;
  }
  iterator find(std::string_view name) { return at(indexOf(name, hashOf(name))); }
  const_iterator find(std::string_view name) const { return at(indexOf(name, hashOf(name))); }
  // The same with `hash` == hashOf(name) worked out beforehand.
  const_iterator find(std::string_view name, size_t hash) const { return at(indexOf(name, hash)); }
  // find(), trying first the entry at `*hint`, where a caller that asks
  // for the same name build after build found it last (the entries of a
  // document's screen are made in the same order each time), and leaving
  // there where the name is: a right guess costs one comparison of names
  // and no hashing. Any hint is safe; a stale one costs the hash look-up.
  const_iterator find(std::string_view name, size_t* hint) const {
    return find(name, hint, [name] { return hashOf(name); });
  }
  const_iterator find(std::string_view name, size_t hash, size_t* hint) const {
    return find(name, hint, [hash] { return hash; });
  }
  // The entry of `name` (hash `hash`), made when there is none, trying
  // `*hint` first as find() does.
  Value& entry(std::string_view name, size_t hash, size_t* hint) {
    if (*hint < m_entries.size() && m_entries[*hint].first == name) return m_entries[*hint].second;
    size_t known = indexOf(name, hash);
    if (known == kNone) {
      append(name, hash, Value());
      known = m_entries.size() - 1;
    }
    *hint = known;
    return m_entries[known].second;
  }
  // Registers `value` under `name`; false, the map left as it was, when
  // the name is taken.
  bool add(std::string_view name, Value value) { return add(name, hashOf(name), std::move(value)); }
  bool add(std::string_view name, size_t hash, Value value) {
    if (indexOf(name, hash) != kNone) return false;
    append(name, hash, std::move(value));
    return true;
  }
  size_t count(std::string_view name) const { return indexOf(name, hashOf(name)) != kNone ? 1 : 0; }
  size_t count(std::string_view name, size_t hash) const { return indexOf(name, hash) != kNone ? 1 : 0; }
  size_t size() const { return m_entries.size(); }
  // Room for `count` names without growing the entries or the index.
  void reserve(size_t count) {
    m_entries.reserve(count);
    if (count * 4 > m_slots.size() * 3) rehash(count);
  }
  bool empty() const { return m_entries.empty(); }
  void clear() {
    m_entries.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot());
  }
  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

private:
  static constexpr size_t kNone = SIZE_MAX;
  struct Slot {
    size_t entry = kNone;
    size_t hash = 0;
  };

  template <class Hash>
  const_iterator find(std::string_view name, size_t* hint, Hash hash) const {
    if (*hint < m_entries.size() && m_entries[*hint].first == name) return m_entries.begin() + *hint;
    const size_t known = indexOf(name, hash());
    if (known == kNone) return m_entries.end();
    *hint = known;
    return m_entries.begin() + known;
  }
  iterator at(size_t entry) { return entry == kNone ? m_entries.end() : m_entries.begin() + entry; }
  const_iterator at(size_t entry) const { return entry == kNone ? m_entries.end() : m_entries.begin() + entry; }
  size_t indexOf(std::string_view name, size_t hash) const {
    if (m_slots.empty()) return kNone;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.entry == kNone) return kNone;
      if (slot.hash == hash && m_entries[slot.entry].first == name) return slot.entry;
    }
  }
  value_type& append(std::string_view name, size_t hash, Value value) {
    // At most three quarters full, so that a probe always ends.
    if ((m_entries.size() + 1) * 4 > m_slots.size() * 3) rehash(m_entries.size() + 1);
    value_type& made = m_entries.emplace_back(std::string(name), std::move(value));
    place(m_entries.size() - 1, hash);
    return made;
  }
  void place(size_t entry, size_t hash) {
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].entry != kNone) i = (i + 1) & mask;
    m_slots[i] = Slot{entry, hash};
  }
  // An index for at least `count` names (a power of two, under three
  // quarters full), made again from the entries.
  void rehash(size_t count) {
    size_t slots = 16;
    while (count * 4 > slots * 3) slots *= 2;
    if (slots <= m_slots.size()) return;
    m_slots.assign(slots, Slot());
    for (size_t i = 0; i < m_entries.size(); ++i) place(i, hashOf(m_entries[i].first));
  }

  Entries m_entries;
  std::vector<Slot> m_slots;
};

// A layout node's controls by their "name"; "root" is the layout node.
using ControlMap = NamedValues<engine::Node*>;

// An anchor name ("TopLeft" ... "Center") to its code; raises
// "bad anchor point: <name>\n" for any other text.
int ToAnchor(const std::string& name);

engine::Size ToCCSize(const ControlMap& controls, const std::string& value);    // "bad size argument."
engine::Point ToCCPoint(const ControlMap& controls, const std::string& value);  // "bad point argument."
engine::Rect ToRect(const ControlMap& controls, const std::string& value);      // "bad rect argument."
// Each part truncated to an unsigned integer (negative gives 0), low 8 bits.
engine::Color3B ToColor3B(const ControlMap& controls, const std::string& value);  // "bad size argument."
engine::Color4B ToColor4B(const ControlMap& controls, const std::string& value);  // "bad color4b argument."

// One layout expression as a float.
float Eval(const ControlMap& controls, const std::string& expression);

// Replaces the control references of `expression` by their values, in place.
// A reference to a name that is not registered makes the whole expression
// "0". Raises "can not find control <ref>" for a reference without a
// property and "can not find control expression <ref>" for an unknown one.
void ChangeVar(const ControlMap& controls, std::string& expression);

// A layout value parsed once: its ","-separated parts (or the whole text as
// one expression), each a plain number, a small program over the control
// references it reads, or, for what the program form does not cover
// (quoted texts, words, nested references, references glued to other
// text), the part's text, evaluated as above at every use. A program whose
// run meets what the evaluator would report (a division by zero, a value
// that is not finite) is evaluated from its text instead, so the results
// are those of the text-based functions above, value for value. Immutable
// once made; any thread may read it, evaluation is the game thread's.
class CompiledLayoutValue {
public:
  // `parts`: the number of ","-separated parts the value must have, or 0
  // for the whole text as one expression (as Eval takes it).
  CompiledLayoutValue(const char* text, size_t parts);
  ~CompiledLayoutValue();
  CompiledLayoutValue(const CompiledLayoutValue&) = delete;
  CompiledLayoutValue& operator=(const CompiledLayoutValue&) = delete;

  // The parts' values into `out` (as many as asked for at construction;
  // one for a whole expression); raises as the text-based functions do.
  // `finite`: a part that is no finite float raises (colours pass false
  // and clamp instead).
  void evaluate(const ControlMap& controls, float* out, const char* countMessage, bool finite = true) const;
  // Plain numbers only, as many as asked for: the same value whatever the
  // controls are.
  bool plain() const { return m_countMatches && m_allPlain; }

  struct Part;

private:
  // A value of plain numbers only (most offsets and sizes of a file) is
  // also kept here, read without going through its parts.
  static constexpr size_t kMaxPlainParts = 4;

  bool m_countMatches = true;
  bool m_allPlain = false;
  float m_plain[kMaxPlainParts] = {};
  std::vector<std::unique_ptr<Part>> m_values;
};

// The compiled values of one layout document, by the attribute text they
// were made from: the document's own storage, which stays in place and
// unchanged while the document lives (the document cache keeps the two
// together and drops them together). Filled on first use of each value.
// Game thread only.
class LayoutExpressions {
public:
  const CompiledLayoutValue& get(const char* text, size_t parts);

  // What a builder keeps of the document's elements beside these values
  // (the layout builder's attributes looked up once per element); its
  // type is the builder's. Lives and goes with the document; game thread.
  struct BuilderData {
    virtual ~BuilderData() = default;
  };
  std::unique_ptr<BuilderData>& builderData() { return m_builderData; }

private:
  struct Key {
    const char* text;
    size_t parts;
    bool operator==(const Key& o) const { return text == o.text && parts == o.parts; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.text) ^ k.parts; }
  };
  std::unordered_map<Key, std::unique_ptr<CompiledLayoutValue>, KeyHash> m_values;
  std::unique_ptr<BuilderData> m_builderData;
};

// The text-based functions above over compiled values.
engine::Size ToCCSize(const ControlMap& controls, const CompiledLayoutValue& value);
engine::Point ToCCPoint(const ControlMap& controls, const CompiledLayoutValue& value);
float Eval(const ControlMap& controls, const CompiledLayoutValue& value);
engine::Color3B ToColor3B(const ControlMap& controls, const CompiledLayoutValue& value);  // three parts
