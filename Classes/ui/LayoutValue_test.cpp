#include "LayoutValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "ExceptionTestSupport.h"
#include "LayoutTestSupport.h"
#include "node/Node.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

class LayoutValueTest : public LayoutFileTest {
protected:
  LayoutValueTest() {
    bg = Node::create();
    bg->setContentSize(Size(300, 120));
    bg->setPosition(Point(12, -5));
    bg->setZOrder(4);
    bg->setScale(2);
    controls["bg"] = bg;
  }
  Node* bg;
  ControlMap controls;
};

TEST_F(LayoutValueTest, ExpressionsReadControlProperties) {
  struct Case {
    const char* text;
    float value;
  };
  const std::vector<Case> cases = {
      {"[bg.width]/2", 150},
      {"[bg.height]-[bg.y]", 125},
      {"[bg.x]*[bg.scale]+[bg.z_order]", 28},
      {"[missing.width]+10", 0},  // an unknown name makes the whole expression 0
      {"[bg.width]+[missing.x]", 0},
      {"Max(1:2)", 2},
      {"Min([bg.width]:[bg.height])", 120},
      {"3a", 0},  // malformed arithmetic: the evaluator's value, no error
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Eval(controls, c.text), c.value) << c.text;
}

TEST_F(LayoutValueTest, BadReferencesRaise) {
  EXPECT_EQ(RaisedMessage([&] { Eval(controls, "[bg.depth]"); }), "can not find control expression bg.depth");
  EXPECT_EQ(RaisedMessage([&] { Eval(controls, "[bg]+1"); }), "can not find control bg");
  std::string text = "[bg.width]*2";
  ChangeVar(controls, text);
  EXPECT_EQ(text, "300.000000*2");
  // A control that is not a layout node cannot hold further names.
  text = "[bg.inner.width]";
  ChangeVar(controls, text);
  EXPECT_EQ(text, "0");
  // A "]" before the "[" is no reference.
  text = "]1[";
  ChangeVar(controls, text);
  EXPECT_EQ(text, "]1[");
}

TEST_F(LayoutValueTest, ReferencesReachIntoImports) {
  WriteAs("value_inner.xml", "<Node name='root' size='10,10'/><Node name='box' size='64,32'/>");
  ConfigurableNode* ui = Build("<Import name='dlg' template='value_inner.xml'/>");
  EXPECT_FLOAT_EQ(Eval(ui->getContext(), "[dlg.box.width]+[dlg.height]"), 74);
  // An unknown name inside the import makes only that reference 0.
  EXPECT_FLOAT_EQ(Eval(ui->getContext(), "[dlg.nothing.width]+5"), 5);
}

TEST_F(LayoutValueTest, ValuesSplitIntoTheirParts) {
  EXPECT_EQ(ToCCSize(controls, "[bg.width],20"), Size(300, 20));
  EXPECT_EQ(ToCCSize(controls, "1,2,"), Size(1, 2));  // a trailing "," adds no part
  // "," always separates parts: Max(1,2) is the parts "Max(1" and "2)",
  // each malformed, each 0.
  EXPECT_EQ(ToCCSize(controls, "Max(1,2)"), Size(0, 0));
  EXPECT_EQ(ToCCPoint(controls, "-3,4.5"), Point(-3, 4.5f));
  EXPECT_EQ(ToRect(controls, "1,2,3,4"), engine::Rect(1, 2, 3, 4));
  EXPECT_EQ(ToColor3B(controls, "255,-7,300"), engine::Color3B(255, 0, 300 & 0xFF));
  EXPECT_EQ(ToColor3B(controls, "1e30,12.9,Sqrt(-1)"), engine::Color3B(255, 12, 0));
  EXPECT_EQ(ToColor4B(controls, "1,2,3,4"), engine::Color4B(1, 2, 3, 4));

  struct Bad {
    std::function<void()> parse;
    const char* message;
  };
  const std::vector<Bad> bad = {
      {[&] { ToCCSize(controls, "1"); }, "bad size argument."},
      {[&] { ToCCSize(controls, ""); }, "bad size argument."},
      {[&] { ToCCPoint(controls, "1,2,3"); }, "bad point argument."},
      {[&] { ToRect(controls, "1,2,3"); }, "bad rect argument."},
      {[&] { ToColor3B(controls, "1,2"); }, "bad size argument."},
      {[&] { ToColor4B(controls, "1,2,3"); }, "bad color4b argument."},
      {[&] { ToAnchor("Middle"); }, "bad anchor point: Middle\n"},
      {[&] { ToAnchor(""); }, "bad anchor point: \n"},
  };
  for (const Bad& b : bad) EXPECT_EQ(RaisedMessage(b.parse), b.message);
  const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Top",
                         "Left",    "Bottom",   "Right",      "Center"};
  for (int code = 0; code < 9; ++code) EXPECT_EQ(ToAnchor(names[code]), code);
}

// The control map's hash beside its entries: a copy and a moved map find
// their own entries, iteration stays in the order the names were made, a
// name made by [] is found at once, and add() never replaces an entry.
TEST_F(LayoutValueTest, TheControlMapsLookupsFollowItsEntriesThroughCopiesAndMoves) {
  Node* a = bg;
  Node* b = Node::create();
  ControlMap map;
  map["b"] = b;
  map["a"] = a;
  EXPECT_EQ(map.count("a"), 1u);
  EXPECT_EQ(map.find(std::string_view("b"))->second, b);
  EXPECT_EQ(map.find("c"), map.end());
  ControlMap copy = map;
  copy["a"] = b;  // the copy's own entry
  EXPECT_EQ(map.find("a")->second, a);
  EXPECT_EQ(copy.find("a")->second, b);
  ControlMap moved = std::move(copy);
  EXPECT_EQ(moved.find("b")->second, b);
  std::vector<std::string> order;
  for (const auto& entry : moved) order.push_back(entry.first);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
  map.clear();
  EXPECT_EQ(map.count("a"), 0u);
  EXPECT_EQ(map.size(), 0u);
  map["a"] = a;
  EXPECT_EQ(map.find("a")->second, a);
  // add() registers a new name only: a taken one keeps its entry.
  EXPECT_TRUE(map.add("b", b));
  EXPECT_FALSE(map.add("a", b));
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.find("a")->second, a);
  EXPECT_EQ(map.find("b")->second, b);
}

// A look-up with a remembered position finds what a plain one finds
// whatever the position holds (the right entry, another name's, one past
// the end, a map emptied and filled in another order since), and leaves
// the name's own position behind.
TEST_F(LayoutValueTest, ALookUpFromARememberedPositionFindsTheNamesOwnEntry) {
  Node* a = bg;
  Node* b = Node::create();
  ControlMap map;
  map["a"] = a;
  map["b"] = b;
  struct Case {
    const char* name;
    size_t hint;
    Node* found;  // null: not there
    size_t hintAfter;
  };
  const Case cases[] = {
      {"a", 0, a, 0}, {"b", 0, b, 1}, {"b", 1, b, 1}, {"a", 7, a, 0}, {"a", SIZE_MAX, a, 0}, {"c", 1, nullptr, 1},
  };
  for (const Case& c : cases) {
    size_t hint = c.hint;
    const auto it = map.find(c.name, &hint);
    EXPECT_EQ(it == map.end() ? nullptr : it->second, c.found) << c.name << " from " << c.hint;
    EXPECT_EQ(hint, c.hintAfter) << c.name << " from " << c.hint;
  }
  size_t hintOfA = 0;
  map.clear();
  map["b"] = b;
  map["a"] = a;
  ASSERT_NE(map.find("a", &hintOfA), map.end());
  EXPECT_EQ(map.find("a", &hintOfA)->second, a);
  EXPECT_EQ(hintOfA, 1u);
  map.clear();
  EXPECT_EQ(map.find("a", &hintOfA), map.end());
}

// The index grows as names come (several times over a thousand names, with
// slots shared by hashes that collide): every name stays found, with its
// hash given or worked out, a taken name is refused, and entry() makes a
// name's entry once and finds it after.
TEST_F(LayoutValueTest, TheControlMapFindsEveryNameAsItsIndexGrows) {
  NamedValues<int> map;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(map.add("n" + std::to_string(i), i));
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "n" + std::to_string(i);
    ASSERT_NE(map.find(name), map.end()) << name;
    EXPECT_EQ(map.find(name)->second, i);
    EXPECT_EQ(map.find(name, NamedValues<int>::hashOf(name))->second, i);
    EXPECT_FALSE(map.add(name, -1));
  }
  EXPECT_EQ(map.find("n1000"), map.end());
  EXPECT_EQ(map.size(), 1000u);
  size_t hint = SIZE_MAX;
  map.entry("late", NamedValues<int>::hashOf("late"), &hint) = 7;
  EXPECT_EQ(hint, 1000u);
  size_t other = 3;
  EXPECT_EQ(map.entry("late", NamedValues<int>::hashOf("late"), &other), 7);
  EXPECT_EQ(other, 1000u);
  EXPECT_EQ(map.size(), 1001u);
  map.clear();
  EXPECT_EQ(map.find("n5"), map.end());
  EXPECT_TRUE(map.add("n5", 5));
  EXPECT_EQ(map.find("n5")->second, 5);
}

// The compiled form against the text-based functions, value for value
// (bit for bit, NaN as NaN) and message for message, over written cases of
// every path (plain numbers, programs, texts that stay text, a division by
// zero, names that are not registered, values that are not finite) and over
// many generated expressions, with controls whose numbers are fractional,
// negative, zero and huge.
class CompiledLayoutValueTest : public LayoutValueTest {
protected:
  CompiledLayoutValueTest() {
    auto add = [&](const char* name, Size size, Point position, int z, float scale) {
      Node* n = Node::create();
      n->setContentSize(size);
      n->setPosition(position);
      n->setZOrder(z);
      n->setScale(scale);
      controls[name] = n;
    };
    add("frac", Size(160.0f / 3, 0.1f), Point(-7.25f, 1e-7f), -3, 0.333333343f);
    add("zero", Size(0, -0.0f), Point(-0.0f, 0), 0, 0);
    add("huge", Size(1e20f, 3e38f), Point(-1e15f, 123456.789f), 2147483647, 1e30f);
    add("odd", Size(std::numeric_limits<float>::infinity(), std::nanf("")), Point(1, 2), 1, 1);
    controls["gone"] = nullptr;
  }

  struct Outcome {
    std::vector<float> values;
    std::string raised;
  };
  template <class F>
  static Outcome Run(F&& f) {
    Outcome o;
    try {
      o.values = f();
    } catch (const GameException& e) {
      o.raised = e.what();
    }
    return o;
  }
  static bool Same(const Outcome& a, const Outcome& b) {
    if (a.raised != b.raised || a.values.size() != b.values.size()) return false;
    for (size_t i = 0; i < a.values.size(); ++i) {
      const float x = a.values[i], y = b.values[i];
      if (std::isnan(x) != std::isnan(y)) return false;
      if (!std::isnan(x) && std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    return true;
  }
  void ExpectSame(const std::string& text) {
    const Outcome plainText = Run([&] { return std::vector<float>{Eval(controls, text)}; });
    const Outcome compiled =
        Run([&] { return std::vector<float>{Eval(controls, CompiledLayoutValue(text.c_str(), 0))}; });
    EXPECT_TRUE(Same(plainText, compiled))
        << "Eval(\"" << text << "\"): " << Show(plainText) << " vs " << Show(compiled);
    const Outcome sizeText = Run([&] {
      const Size v = ToCCSize(controls, text);
      return std::vector<float>{v.width, v.height};
    });
    const Outcome sizeCompiled = Run([&] {
      const Size v = ToCCSize(controls, CompiledLayoutValue(text.c_str(), 2));
      return std::vector<float>{v.width, v.height};
    });
    EXPECT_TRUE(Same(sizeText, sizeCompiled))
        << "ToCCSize(\"" << text << "\"): " << Show(sizeText) << " vs " << Show(sizeCompiled);
  }
  static std::string Show(const Outcome& o) {
    if (!o.raised.empty()) return "raised " + o.raised;
    std::string out;
    for (float v : o.values) out += std::to_string(v) + " ";
    return out;
  }
};

TEST_F(CompiledLayoutValueTest, WrittenCasesGiveTheTextsResults) {
  const char* cases[] = {
      "12",
      "-3.5",
      "1e5",
      "0x10",
      "3a",
      "",
      " ",
      "[bg.width]/2",
      "[frac.width]",
      "[frac.height]*3",
      "[frac.x]-[frac.y]",
      "-[frac.x]",
      "--[frac.x]",
      "-+[frac.x]",
      "+[frac.x]",
      "- [frac.x]",
      "2*-[frac.x]",
      "2-[frac.x]*4",
      "[frac.z_order]",
      "[frac.scale]*9",
      "[zero.width]",
      "[zero.height]",
      "-[zero.x]",
      "1/[zero.width]",
      "1/[zero.width]+5",
      "(1/[zero.width])*2",
      "[huge.width]+1",
      "[huge.height]*10",
      "[huge.x]",
      "[huge.z_order]+1",
      "[huge.scale]",
      "[odd.width]",
      "[odd.height]+1",
      "[missing.width]+1",
      "[gone.width]",
      "[bg.width]+[missing.x]",
      "[missing.x]+[bg.depth]",
      "[bg.depth]",
      "[bg]",
      "[bg.]",
      "[bg.width.]",
      "[bg.inner.width]",
      "a[bg.width]",
      "[bg.width]0",
      "[bg.width][bg.height]",
      "]1[",
      "[bg.width",
      "Max(40:[frac.width]/3)",
      "Min([bg.width]:[bg.height])",
      "Max(1:2:3)",
      "Pow([frac.scale]:2)",
      "Sqrt(-1)",
      "Nope(1)",
      "Max(1,2)",
      "(((1)))",
      "(1",
      "1)",
      "'x'",
      "[bg.width] / 2 + [bg.height]",
      "1,2",
      "[bg.width],[bg.height]",
      "[frac.width],-[frac.x]",
      "3,",
      ",3",
      "Max(1:2),[frac.y]",
  };
  for (const char* text : cases) ExpectSame(text);
}

TEST_F(CompiledLayoutValueTest, GeneratedExpressionsGiveTheTextsResults) {
  std::mt19937 random(12345);
  const std::vector<std::string> atoms = {
      "0",
      "1",
      "2.5",
      "12.125",
      "1e3",
      "[bg.width]",
      "[bg.x]",
      "[bg.y]",
      "[bg.scale]",
      "[bg.z_order]",
      "[frac.width]",
      "[frac.height]",
      "[frac.x]",
      "[frac.y]",
      "[frac.scale]",
      "[frac.z_order]",
      "[zero.width]",
      "[zero.x]",
      "[zero.scale]",
      "[huge.width]",
      "[huge.x]",
      "[missing.y]",
      "[odd.width]",
  };
  const char* ops[] = {"+", "-", "*", "/", " + ", " * ", " - ", "/ "};
  std::function<std::string(int)> expression = [&](int depth) -> std::string {
    std::string out;
    const int terms = 1 + static_cast<int>(random() % 3);
    for (int t = 0; t < terms; ++t) {
      if (t > 0) out += ops[random() % 8];
      const unsigned sign = random() % 6;
      if (sign == 0) out += "-";
      if (sign == 1) out += "+";
      if (sign == 2) out += "-+";
      const unsigned shape = depth > 0 ? random() % 6 : 0;
      if (shape == 1) {
        out += "(" + expression(depth - 1) + ")";
      } else if (shape == 2) {
        out +=
            std::string(random() % 2 ? "Max" : "Min") + "(" + expression(depth - 1) + ":" + expression(depth - 1) + ")";
      } else {
        out += atoms[random() % atoms.size()];
      }
    }
    return out;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string text = expression(2);
    ExpectSame(text);
    ExpectSame(text + "," + expression(1));
    if (HasFailure()) break;  // one generated failure says enough
  }
}

TEST_F(CompiledLayoutValueTest, ADocumentCompilesEachValueOnce) {
  LayoutExpressions expressions;
  const std::string text = "[bg.width]/2,8";
  const CompiledLayoutValue& first = expressions.get(text.c_str(), 2);
  EXPECT_EQ(&expressions.get(text.c_str(), 2), &first);
  // The same text read as one expression is another value.
  EXPECT_NE(&expressions.get(text.c_str(), 0), &first);
  EXPECT_EQ(ToCCSize(controls, first), Size(150, 8));
}

}  // namespace
