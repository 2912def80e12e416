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
// raises GameException on a malformed value; an expression whose arithmetic
// is malformed gives the evaluator's value for it instead (0 for an error
// found at its end).
#pragma once

#include <deque>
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

// A layout node's controls by their "name"; "root" is the layout node.
// Kept in the order they were registered (document order), each name once;
// looked up by any text type (references are read out of expressions)
// through a hash of the name, so neither a lookup nor a registration
// compares names along a tree.
class ControlMap {
public:
  using value_type = std::pair<const std::string, engine::Node*>;
  // A deque: its entries stay in place as it grows, so the index's views
  // of their names stay good.
  using Entries = std::deque<value_type>;
  using iterator = Entries::iterator;
  using const_iterator = Entries::const_iterator;

  ControlMap() = default;
  ControlMap(const ControlMap& other) : m_entries(other.m_entries) { reindex(); }
  ControlMap& operator=(const ControlMap& other) {
    if (this != &other) {
      m_entries = Entries(other.m_entries);  // names are const: made anew, not assigned
      reindex();
    }
    return *this;
  }
  // A moved deque keeps its entries in place, so the index stays good.
  ControlMap(ControlMap&& other) = default;
  ControlMap& operator=(ControlMap&& other) = default;

  // The entry of `name`, made (null) when there is none.
  engine::Node*& operator[](std::string_view name) {
    const auto known = m_index.find(name);
    if (known != m_index.end()) return m_entries[known->second].second;
    value_type& made = m_entries.emplace_back(std::string(name), nullptr);
    m_index.emplace(made.first, m_entries.size() - 1);
    return made.second;
  }
  iterator find(std::string_view name) {
    const auto known = m_index.find(name);
    return known == m_index.end() ? m_entries.end() : m_entries.begin() + known->second;
  }
  const_iterator find(std::string_view name) const {
    const auto known = m_index.find(name);
    return known == m_index.end() ? m_entries.end() : m_entries.begin() + known->second;
  }
  // find(), trying first the entry at `*hint`, where a caller that asks
  // for the same name build after build found it last (the entries of a
  // document's screen are made in the same order each time), and leaving
  // there where the name is: a right guess costs one comparison of names
  // and no hashing. Any hint is safe; a stale one costs the hash look-up.
  const_iterator find(std::string_view name, size_t* hint) const {
    if (*hint < m_entries.size() && m_entries[*hint].first == name) return m_entries.begin() + *hint;
    const auto known = m_index.find(name);
    if (known == m_index.end()) return m_entries.end();
    *hint = known->second;
    return m_entries.begin() + known->second;
  }
  // Registers `node` under `name` with one hash of the name; false, the
  // map left as it was, when the name is taken.
  bool add(std::string_view name, engine::Node* node) {
    value_type& made = m_entries.emplace_back(std::string(name), node);
    if (m_index.emplace(made.first, m_entries.size() - 1).second) return true;
    m_entries.pop_back();
    return false;
  }
  size_t count(std::string_view name) const { return m_index.count(name); }
  size_t size() const { return m_entries.size(); }
  // Room for `count` names without growing the index.
  void reserve(size_t count) { m_index.reserve(count); }
  bool empty() const { return m_entries.empty(); }
  void clear() {
    m_index.clear();
    m_entries.clear();
  }
  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

private:
  void reindex() {
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
  }

  Entries m_entries;
  std::unordered_map<std::string_view, size_t> m_index;  // views of m_entries' own names
};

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
  void evaluate(const ControlMap& controls, float* out, const char* countMessage) const;

  struct Part;

private:
  size_t m_parts;
  bool m_countMatches = true;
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
