// Fuzzes the whole interpreter: any input is parsed and, when it parses,
// evaluated on a fresh interpreter with a few host types registered and a
// small budget, so runaway loops and growing values end quickly. Every
// outcome must be a value or an error of the interpreter (or a script's own
// thrown value); anything else, a crash or a sanitizer report is a finding.
// Files are served by a loader that never touches the disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chai/Engine.h"

namespace {

struct Vec {
  float x = 0, y = 0;
  Vec() = default;
  Vec(float x_, float y_) : x(x_), y(y_) {}
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y}; }
  Vec operator*(float k) const { return {x * k, y * k}; }
};
struct Node {
  virtual ~Node() = default;
  int tag = 0;
  uint8_t opacity = 255;
  std::vector<Node*> children;
};
struct Sprite : Node {};

// What every input may reach: `use` of any name gives these helpers.
const char* const kHelpers = R"(
def assert_equal(a, b, what) { if (!(a == b)) { throw(what) } }
def assert_equal(a, b) { assert_equal(a, b, "assert_equal") }
def assert_true(c, what) { if (!c) { throw(what) } }
def assert_true(c) { assert_true(c, "assert_true") }
def assert_throws(f, expected, what) { try { f() } catch (e) { } }
)";

void register_host(chai::Engine& e, Node& root, Sprite& child) {
  e.set_loader([](const std::string&) { return std::string(kHelpers); });
  e.add_type<Vec>("Vec");
  e.add_constructor<Vec>("Vec");
  e.add_constructor<Vec, float, float>("Vec");
  e.add_member("x", &Vec::x);
  e.add_member("y", &Vec::y);
  e.add("=", static_cast<Vec& (Vec::*)(const Vec&)>(&Vec::operator=));
  e.add("+", &Vec::operator+);
  e.add("*", &Vec::operator*);
  e.add_type<Node>("Node");
  e.add_type<Sprite>("Sprite");
  e.add_base<Sprite, Node>();
  e.add("setTag", [](Node& n, int t) { n.tag = t; });
  e.add("getTag", [](const Node& n) { return n.tag; });
  e.add("setOpacity", [](Node& n, uint8_t o) { n.opacity = o; });
  e.add("getChildByTag", [](Node& n, int t) -> Node* {
    for (Node* c : n.children)
      if (c->tag == t) return c;
    return nullptr;
  });
  e.add("getChildren", [](Node& n) -> const std::vector<Node*>& { return n.children; });
  e.add("count", [](Node* n, unsigned k) { return n ? k : 0u; });
  e.add("handler", [](std::function<int(Node*, int)> f) { return f ? f(nullptr, 1) : 0; });
  root.children.push_back(&child);
  child.tag = 7;
  e.set_global_value("root", &root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Node root;
  Sprite child;
  chai::Engine e;
  e.set_budget({20000, size_t(1) << 20});
  register_host(e, root, child);
  try {
    e.eval(text, "fuzz");
  } catch (const chai::Error&) {
  } catch (const chai::Thrown&) {
  }
  return 0;
}
