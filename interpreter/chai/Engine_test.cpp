/*
 * Evaluates script texts through chai::Engine and checks the values, the errors and the changes
 * left in host objects. Two fixtures each build an engine, register small host classes with their
 * members and base conversions, and publish a node as the global "root". Script calls therefore
 * end in plain C++ fields that a test can read directly afterwards. Within one test the engine
 * keeps its state, so later evaluations depend on what earlier ones defined or restored. Objects
 * created by scripts reach the engine as raw pointers, while the fixture owns them.
 */
#include "chai/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using chai::Engine;
using chai::EvalError;
using chai::Type;
using chai::Value;
using Kind = EvalError::Kind;

// ---- a small stand-in for engine classes

struct Point {
  float x = 0, y = 0;
  Point() = default;
  // Scripts reach this as Point(1, 2), and the braced return in operator+ uses it too.
  Point(float x_, float y_) : x(x_), y(y_) {}
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
};
struct Size {
  float width = 0, height = 0;
};
// The virtual destructor has two jobs: sprites are deleted through a Node pointer, and the object
// behind a Node pointer can reveal its real class when it is boxed for a script.
struct Node {
  virtual ~Node() = default;
  int tag = 0;
  Point position;
  // Plain pointers without ownership. The nodes belong to the fixture or to the test that adds
  // them.
  std::vector<Node*> children;
  void setTag(int t) { tag = t; }
  int getTag() const { return tag; }
  void setPosition(const Point& p) { position = p; }
  // Duplicates are accepted: adding the same sprite twice gives two entries, which
  // HostObjectsKeepTheirIdentity counts on.
  void addChild(Node* n) { children.push_back(n); }
  // Looks at direct children and returns the first match. With no match the null pointer goes back
  // to the script, where calling a member on it raises NullObject and passing it to a pointer
  // parameter is allowed.
  Node* getChildByTag(int t) {
    for (Node* c : children)
      if (c->tag == t) return c;
    return nullptr;
  }
};
// getFile is registered for this class and not for Node. A script can thus call it on the result
// of getChildByTag, declared as Node*, if that result was boxed as a Sprite.
struct Sprite : Node {
  std::string file;
  const std::string& getFile() const { return file; }
};
// Adds nothing to Node. It is a separate type so that handler signatures can name a pointer other
// than Node*.
struct TableView : Node {};
struct Cell : Node {
  unsigned index = 0;
};

// GoogleTest builds a new fixture for each test, so functions, globals and types registered in one
// test do not reach the next.
class EngineTest : public ::testing::Test {
protected:
  EngineTest() {
    e.add_type<Point>("Point");
    // The constructor is registered under the type's own name, which is what makes Point(3, 4)
    // callable in a script.
    e.add_constructor<Point, float, float>("Point");
    e.add_member("x", &Point::x);
    e.add_member("y", &Point::y);
    e.add("+", &Point::operator+);
    e.add_type<Size>("Size");
    e.add_constructor<Size>("Size");
    e.add_member("width", &Size::width);
    e.add_member("height", &Size::height);
    e.add_type<Node>("Node");
    e.add_type<Sprite>("Sprite");
    e.add_type<TableView>("TableView");
    e.add_type<Cell>("Cell");
    // Without these conversions a Sprite, TableView or Cell would not be accepted where a
    // registered member expects a Node, as in Sprite.create("a.png").getTag().
    e.add_base<Sprite, Node>();
    e.add_base<TableView, Node>();
    e.add_base<Cell, Node>();
    // Members go in under bare names with the object as first argument, so root.getTag() and
    // getTag(root) name the same function. Overloads for unrelated classes may share a name.
    e.add("setTag", &Node::setTag);
    e.add("getTag", &Node::getTag);
    e.add("setPosition", &Node::setPosition);
    e.add("addChild", &Node::addChild);
    e.add("getChildByTag", &Node::getChildByTag);
    e.add("getFile", &Sprite::getFile);
    // The dot is part of the registered name. The sprite is handed to "owned" before the raw
    // pointer is returned, so it lives as long as the fixture and a script need not free it. The
    // file name is copied into the sprite.
    e.add("Sprite.create", [this](const char* file) {
      auto* s = new Sprite;
      s->file = file;
      owned.emplace_back(s);
      return s;
    });
    // Tag 7 and "child.png" are the values that many texts look up, beginning with
    // root.getChildByTag(7).
    root.children.push_back(&child);
    child.tag = 7;
    child.file = "child.png";
    // Publishing the address makes scripts work on this very node. Publishing a value instead
    // would give them a copy.
    e.set_global_value("root", &root);
  }

  Engine e;
  Node root;
  Sprite child;
  // Keeps the sprites from Sprite.create alive; values in scripts merely point at them.
  std::vector<std::unique_ptr<Node>> owned;
};

// What a text evaluates to: the kind and display text of its value, or the
// kind of error it raises.
struct EvalCase {
  const char* text;
  // Compared when the text yields a value. Rows that expect an error carry Type::Void and an empty
  // text as fillers, since the exception skips both comparisons.
  Type type;
  const char* shown;
  int error;  // -1: none; else an EvalError::Kind; 100: ParseError
};
// ParseError is a class of its own without a Kind, so it needs a number to share the error column.
// The number must differ from every Kind cast to int, or a row could pass with the wrong error.
constexpr int kParse = 100;

// Each outcome meets the same error column: a value needs -1, a ParseError needs kParse, an
// EvalError needs its kind. For "1 +" the parser throws and 100 is compared with 100. Exceptions
// of other types leave the function and fail the test.
void expect_eval(Engine& e, const EvalCase& c) {
  SCOPED_TRACE(c.text);
  try {
    const Value v = e.eval(c.text);
    EXPECT_EQ(c.error, -1) << "no error raised";
    EXPECT_EQ(v.type(), c.type);
    EXPECT_EQ(chai::to_display(v), c.shown);
  } catch (const chai::ParseError&) {
    EXPECT_EQ(c.error, kParse);
  } catch (const EvalError& err) {
    EXPECT_EQ(static_cast<int>(err.kind()), c.error) << err.what();
  }
}

// The rows run in order on one engine, so definitions made by a row stay for the rows after it.
TEST_F(EngineTest, EvaluatesTexts) {
  // Several rows differ in one detail. 4294967295 does not fit an int and becomes UInt.
  // setTag("x") has the right count but the wrong type, while setTag(1, 2) has the wrong count. A
  // null receiver is NullObject, but null passed for a reference parameter is NoMatchingOverload.
  // An if body needs braces.
  const EvalCase cases[] = {
      {"1 + 2", Type::Int, "3", -1},
      {"1 + 0.5", Type::Double, "1.5", -1},
      {"4294967295", Type::UInt, "4294967295", -1},
      {"\"a\" + \"b\"", Type::String, "ab", -1},
      {"var v = 3", Type::Int, "3", -1},
      {"def f() { } f()", Type::Void, "", -1},
      {"true && false", Type::Bool, "false", -1},
      {"root.getChildByTag(7).getFile()", Type::String, "child.png", -1},
      {"Sprite.create(\"a.png\").getTag()", Type::Int, "0", -1},
      {"(Point(1, 2) + Point(3, 4)).y", Type::Double, "6", -1},
      {"no_such_name", Type::Void, "", static_cast<int>(Kind::UnknownName)},
      {"NoSuch.create()", Type::Void, "", static_cast<int>(Kind::UnknownName)},
      {"root.setTag(\"x\")", Type::Void, "", static_cast<int>(Kind::NoMatchingOverload)},
      {"root.setTag(1, 2)", Type::Void, "", static_cast<int>(Kind::WrongArity)},
      {"root.getChildByTag(99).getTag()", Type::Void, "", static_cast<int>(Kind::NullObject)},
      {"var n = 1; n(2)", Type::Void, "", static_cast<int>(Kind::BadType)},
      {"5 / 0", Type::Void, "", static_cast<int>(Kind::DivideByZero)},
      {"def down(n) { down(n + 1) } down(0)", Type::Void, "", static_cast<int>(Kind::TooDeep)},
      {"undefined_var = 1", Type::Void, "", static_cast<int>(Kind::UnknownName)},
      {"null", Type::Object, "<object>", -1},
      {"null.getTag()", Type::Void, "", static_cast<int>(Kind::NullObject)},
      {"root.setPosition(null)", Type::Void, "", static_cast<int>(Kind::NoMatchingOverload)},
      {"1 +", Type::Void, "", kParse},
      {"var def = 1", Type::Void, "", kParse},
      {"var null = 1", Type::Void, "", kParse},
      {"if (true) 1", Type::Void, "", kParse},
  };
  for (const auto& c : cases) expect_eval(e, c);
}

TEST_F(EngineTest, ErrorsCarrySourceLineAndColumn) {
  try {
    // The closing parenthesis stands where an operand is due. It follows two spaces on the third
    // line, so with both counts starting at 1 the position is 3:3.
    e.eval("var a = 1\nvar b = (2 +\n  )", "layout.xml");
    FAIL();
  } catch (const chai::ParseError& err) {
    EXPECT_EQ(err.source(), "layout.xml");
    EXPECT_EQ(err.line(), 3);
    EXPECT_EQ(err.column(), 3);
    // rfind with start position 0 can match at the front alone, so this tests that the message
    // begins with source, line and column.
    EXPECT_EQ(std::string(err.what()).rfind("layout.xml:3:3: ", 0), 0u) << err.what();
  }
  try {
    e.eval("def f() {\n  g()\n}\nf()");
    FAIL();
  } catch (const EvalError& err) {
    EXPECT_EQ(err.source(), "__EVAL__");
    EXPECT_EQ(err.line(), 2) << "the innermost statement";
  }
  // Every error is of the standard family; a script's own value is not.
  EXPECT_THROW(e.eval("1 +"), std::exception);
  // Together with the line before and the one after, this covers a parse error, a failed
  // conversion and a refused name, so a host with a single catch of std::exception handles all
  // three.
  EXPECT_THROW(e.eval_as<int>("\"s\""), std::exception);
  EXPECT_THROW(e.set_global("var", Value()), std::exception);
  // The std::exception handler comes first on purpose: were Thrown derived from it, this handler
  // would take the exception and fail the test.
  try {
    e.eval("throw(\"mine\")");
    FAIL();
  } catch (const std::exception&) {
    FAIL() << "a thrown value must not be a std::exception";
  } catch (const chai::Thrown& t) {
    EXPECT_EQ(chai::to_display(t.value), "mine");
  }
}

// A typed result is stricter than a host parameter. Here 1.5 is refused for an int, whereas
// ParameterConversions passes 2.9 to an int parameter and gets 2.
TEST_F(EngineTest, TypedEvaluationIsStrict) {
  EXPECT_EQ(e.eval_as<int>("40 + 2"), 42);
  EXPECT_EQ(e.eval_as<int>("4294967295"), INT32_MAX) << "unsigned to int clamps";
  EXPECT_THROW(e.eval_as<int>("1.5"), chai::ConversionError);
  EXPECT_THROW(e.eval_as<int>("\"3\""), chai::ConversionError);
  EXPECT_THROW(e.eval_as<int>("true"), chai::ConversionError);
  EXPECT_DOUBLE_EQ(e.eval_as<double>("3"), 3.0);
  EXPECT_EQ(e.eval_as<std::string>("\"s\""), "s");
  EXPECT_EQ(e.eval_as<bool>("1 < 2"), true);
  EXPECT_EQ(e.eval_as<Point>("Point(1, 2)").y, 2.0f);
  // The host pattern: on failure the caller's variable is untouched.
  int result = 17;
  // The exception leaves eval_as before the assignment happens, so result keeps 17.
  try {
    result = e.eval_as<int>("2.5");
  } catch (const std::exception&) {
  }
  EXPECT_EQ(result, 17);
}

TEST_F(EngineTest, GlobalsAndNamingErrors) {
  // The name is looked up when read() runs, not when it is defined. The first call fails, and the
  // same function works once the host publishes the global.
  e.eval("def read() { published }");
  EXPECT_THROW(e.eval("read()"), EvalError);
  e.set_global_value("published", 1);
  // Publishing a name again replaces its value, even with one of another type: an int gives way to
  // a string.
  e.set_global_value("published", std::string("second"));
  EXPECT_EQ(e.eval_as<std::string>("read()"), "second");
  e.set_global_value("flag", true);
  e.set_global_value("ratio", 0.5f);
  e.set_global_value("where", Point(3, 4));
  // The three parts are "true", "0.5" and "3", joined without separators, hence "true0.53".
  EXPECT_EQ(e.eval_as<std::string>("to_string(flag) + to_string(ratio) + to_string(where.x)"), "true0.53");
  // Reserved words and names containing "::" are refused at registration, where the host sees the
  // mistake at once, instead of becoming globals that no script could reach.
  for (const char* bad : {"def", "var", "while", "true", "a::b", "::"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(e.set_global(bad, Value::integer(1)), chai::NamingError);
  }
  e.set_global("Sprite.name", Value::integer(1)) /* dotted names are allowed */;
}

// Registered midway through SnapshotsRestoreTheWholeState to show that a restore takes back type
// registrations as well. No object of it is made.
struct Counter {
  std::map<std::string, int> calls;
};

TEST_F(EngineTest, OverloadsAreToldApartByArguments) {
  // The order of these registrations matters: where several overloads would accept an argument by
  // conversion, the first one wins. Putting the Sprite* overload before the Node* one would change
  // the answer for pick(null).
  e.add("pick", [](int) { return std::string("int"); });
  e.add("pick", [](double) { return std::string("double"); });
  e.add("pick", [](const std::string&) { return std::string("string"); });
  e.add("pick", [](Node*) { return std::string("node"); });
  e.add("pick", [](Sprite*) { return std::string("sprite"); });
  e.add("pick", [](int, int) { return std::string("int,int"); });
  e.add("pick", [](const Point&) { return std::string("point"); });
  // The overloads of only_node differ in their number of arguments, so the count picks the
  // candidate before types are looked at. The pointer may be null, which is reported as -1.
  e.add("only_node", [](Node* p) { return p ? p->tag : -1; });
  e.add("only_node", [](int, const Point& p) { return static_cast<int>(p.x); });
  // Joins the fixture's one-argument Sprite.create instead of replacing it. The sprite is static
  // so that its address stays valid after the lambda returns; repeated calls share it and
  // overwrite its tag.
  e.add("Sprite.create", [](const std::string&, int tag) {
    static Sprite s;
    s.tag = tag;
    return &s;
  });
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"pick(1)", "int"},
      {"pick(1.5)", "double"},
      {"pick(4294967295)", "int"},  // unsigned: no exact overload, the first conversion
      {"pick(\"s\")", "string"},
      {"pick(root)", "node"},
      {"pick(root.getChildByTag(7))", "sprite"},  // returned with its dynamic type
      {"pick(1, 2)", "int,int"},
      {"pick(Point(1, 1))", "point"},
      {"to_string(only_node(root.getChildByTag(7)))", "7"},    // derived to base
      {"to_string(only_node(root.getChildByTag(99)))", "-1"},  // null to a pointer
      {"to_string(only_node(null))", "-1"},                    // the script's own null
      {"pick(null)", "node"},                                  // any pointer; the first registered
      {"to_string(only_node(2, Point(5, 0)))", "5"},
      {"to_string(Sprite.create(\"a\", 3).getTag())", "3"},  // an overload of a dotted name
      {"to_string(Sprite.create(\"a\").getTag())", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // eval_as does not turn a number into a string, so the rows with numeric results wrap them in
    // to_string.
    EXPECT_EQ(e.eval_as<std::string>(c.text), c.result);
  }
  // A bool does not pass as a number, and no overload of pick takes one, so the call fails instead
  // of choosing int.
  EXPECT_THROW(e.eval("pick(true)"), EvalError);
  EXPECT_THROW(e.eval("only_node(Point(1, 1))"), EvalError);
}

TEST_F(EngineTest, ParameterConversions) {
  struct Seen {
    int i = 0;
    unsigned u = 0;
    float f = 0;
    double d = 0;
    uint8_t b = 0;
    int16_t s = 0;
    bool flag = false;
    std::string text;
    std::string chars;
  } seen;
  // One parameter for each numeric kind, so that a single call exercises the conversions side by
  // side.
  e.add("take", [&seen](int i, unsigned u, float f, double d, uint8_t b, int16_t s, bool flag) {
    seen.i = i;
    seen.u = u;
    seen.f = f;
    seen.d = d;
    seen.b = b;
    seen.s = s;
    seen.flag = flag;
  });
  // Both arguments are copied into strings, so the checks after the call do not depend on how long
  // the character pointer stays valid.
  e.add("texts", [&seen](const std::string& t, const char* c) {
    seen.text = t;
    seen.chars = c;
  });
  // Values inside the target range: 2.9 drops its fraction and becomes 2, and the integers 1 and 2
  // widen to float and double.
  e.eval("take(2.9, 7, 1, 2, 255, -3, true)");
  EXPECT_EQ(seen.i, 2);
  EXPECT_EQ(seen.u, 7u);
  EXPECT_EQ(seen.f, 1.0f);
  EXPECT_EQ(seen.d, 2.0);
  EXPECT_EQ(seen.b, 255);
  EXPECT_EQ(seen.s, -3);
  EXPECT_TRUE(seen.flag);
  // The same call beyond the ranges. -1e300 becomes INT32_MIN, 1.0e12 UINT32_MAX, 256 becomes 255
  // and 40000 becomes 32767. A bare C++ cast from an out-of-range double would be undefined
  // behaviour, so the engine has to check first.
  e.eval("take(-1e300, 1.0e12, 0.25, 0.5, 256, 40000, 0)");
  EXPECT_EQ(seen.i, INT32_MIN) << "out-of-range doubles saturate";
  EXPECT_EQ(seen.u, UINT32_MAX);
  EXPECT_EQ(seen.b, 255) << "integers clamp, never wrap";
  EXPECT_EQ(seen.s, 32767);
  EXPECT_FALSE(seen.flag) << "a number converts to bool";
  e.eval("texts(\"std\", \"chars\")");
  EXPECT_EQ(seen.text, "std");
  EXPECT_EQ(seen.chars, "chars");
  EXPECT_THROW(e.eval("texts(1, \"x\")"), EvalError);
}

// Integers reach host parameters, conversions and handler results clamped
// to the target type, never wrapped.
TEST_F(EngineTest, IntegersClampToTheTargetRange) {
  int last = 0;
  e.add("take_byte", [&last](uint8_t v) { last = v; });
  // The minimum keeps the cast to int within range, so a large unsigned value cannot show up in
  // "last" as a negative number.
  e.add("take_unsigned", [&last](unsigned v) { last = static_cast<int>(std::min<unsigned>(v, INT32_MAX)); });
  e.add("take_short", [&last](int16_t v) { last = v; });
  e.add("take_int", [&last](int v) { last = v; });
  const struct {
    const char* text;
    int seen;
  } cases[] = {
      {"take_byte(300)", 255},
      {"take_byte(-1)", 0},
      {"take_byte(255)", 255},
      {"take_byte(4294967295)", 255},
      {"take_byte(300.5)", 255},
      {"take_unsigned(-1)", 0},
      {"take_unsigned(-1.5)", 0},
      {"take_short(40000)", 32767},
      {"take_short(-40000)", -32768},
      {"take_int(4294967295)", INT32_MAX},
      {"take_int(-2147483648)", INT32_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects -99, so a function that was not reached cannot pass on the value left by the
    // row before.
    last = -99;
    e.eval(c.text);
    EXPECT_EQ(last, c.seen);
  }
  // Typed results and direct conversions follow the same clamping rule as parameters: 300 becomes
  // 255 for a byte and -7 becomes 0 for an unsigned.
  EXPECT_EQ(e.eval_as<uint8_t>("300"), 255);
  EXPECT_EQ(e.convert<unsigned>(Value::integer(-7)), 0u);
  // A handler answering a negative count gives none, not four billion.
  auto count = e.function<unsigned()>(e.eval("fun() { -1 }"));
  // The result of the handler is converted when it is called, and -1 becomes 0. A table asking for
  // its row count would then draw nothing.
  EXPECT_EQ(count(), 0u);
}

// Each ordering operator across unsigned, signed and floating values.
TEST_F(EngineTest, ComparisonsAcrossNumberKinds) {
  // Publishing Values of a stated kind fixes the kind on each side, independent of how the parser
  // would classify a literal.
  e.set_global("u_max", Value::uinteger(4294967295u));
  e.set_global("u_two", Value::uinteger(2));
  e.set_global("i_neg", Value::integer(-1));
  e.set_global("i_two", Value::integer(2));
  e.set_global("d_half", Value::real(2.5));
  e.set_global("d_neg", Value::real(-0.5));
  const struct {
    const char* left;
    const char* right;
    // Expected results for <, <=, >= and >, in that order. Equal values give false, true, true,
    // false.
    bool lt, le, ge, gt;
  } cases[] = {
      {"i_neg", "u_max", true, true, false, false},  // no wrap of -1 to 4294967295
      {"u_max", "i_neg", false, false, true, true},
      {"u_two", "i_two", false, true, true, false},  // equal across kinds
      {"i_two", "u_two", false, true, true, false},
      {"u_two", "d_half", true, true, false, false},
      {"d_half", "u_two", false, false, true, true},
      {"i_neg", "d_neg", true, true, false, false},
      {"d_neg", "i_neg", false, false, true, true},
      {"u_max", "4294967295.0", false, true, true, false},
      {"u_max", "4294967295.5", true, true, false, false},
      {"d_neg", "u_two", true, true, false, false},
      {"i_two", "i_neg", false, false, true, true},
      {"u_two", "u_max", true, true, false, false},
      {"d_half", "d_half", false, true, true, false},
  };
  // All four operators run for each pair, since each could convert its operands differently. In
  // plain C++, -1 < 4294967295u is false because -1 turns into 4294967295. The rows with
  // 4294967295.0 and .5 also need a comparison in double, as a float cannot tell the two apart.
  for (const auto& c : cases) {
    const std::string pair = std::string(c.left) + " ? " + c.right;
    SCOPED_TRACE(pair);
    const std::string l = c.left, r = c.right;
    EXPECT_EQ(e.eval_as<bool>(l + " < " + r), c.lt);
    EXPECT_EQ(e.eval_as<bool>(l + " <= " + r), c.le);
    EXPECT_EQ(e.eval_as<bool>(l + " >= " + r), c.ge);
    EXPECT_EQ(e.eval_as<bool>(l + " > " + r), c.gt);
  }
}

struct GameFailure {  // a host exception with no standard base
  std::string text;
};

TEST_F(EngineTest, HostExceptionsOfAnyTypeReachTryAndTheHost) {
  // The return type is spelled out because a body that only throws would give void, and the
  // function is to look like one with an int result.
  e.add("fail_game", []() -> int { throw GameFailure{"no control 'x'"}; });
  e.add("fail_std", []() -> int { throw std::out_of_range("std failure"); });
  // Goes back into the engine from inside a host call, so an exception has to cross script, host
  // and script again on its way out.
  e.add("call_back", [this](const Value& f) { return e.call(f, {}); });
  // A script's try catches both kinds, as their messages.
  EXPECT_NE(e.eval_as<std::string>("var m = \"\"; try { fail_game() } catch (err) { m = err }; m").find("GameFailure"),
            std::string::npos);
  // A standard exception arrives in the script as its what() text.
  EXPECT_EQ(e.eval_as<std::string>("var m = \"\"; try { fail_std() } catch (err) { m = err }; m"), "std failure");
  // Uncaught, the host's catch of std::exception sees it, and gets the original back.
  bool seen = false;
  try {
    e.eval("call_back(fun() { fail_game() })");
  } catch (const std::exception& err) {
    // The pointer form of dynamic_cast yields null for other exception types, so the assertion can
    // report the message instead of throwing bad_cast.
    const auto* host = dynamic_cast<const chai::HostError*>(&err);
    ASSERT_NE(host, nullptr) << err.what();
    try {
      // HostError carries the original as an exception_ptr. Rethrowing it is how the host gets
      // back its own type together with its data.
      std::rethrow_exception(host->original());
    } catch (const GameFailure& g) {
      seen = g.text == "no control 'x'";
    }
  }
  // Needed because the checks above sit in handlers: had nothing been thrown, none of them would
  // have run.
  EXPECT_TRUE(seen);
  // The standard family passes unchanged; a script's own value stays a Thrown.
  EXPECT_THROW(e.eval("fail_std()"), std::out_of_range);
  EXPECT_THROW(e.eval("call_back(fun() { throw(1) })"), chai::Thrown);
}

TEST_F(EngineTest, ReturnedNumbersAndTexts) {
  // "rand" is bound to the C library's long-returning generator.
  e.add("rand", []() -> long { return 2147483647L; });
  // uint8_t is a character type in C++, yet scripts must get the number 200.
  e.add("opacity", []() -> uint8_t { return 200; });
  e.add("delta", []() -> int16_t { return -300; });
  // Above INT32_MAX, so the value has to keep its unsigned kind to be displayed correctly.
  e.add("count", []() -> unsigned { return 4000000000u; });
  e.add("scale", []() -> float { return 0.5f; });
  e.add("name", []() -> const char* { return "n"; });
  // A null text becomes an empty string, not a null object, so scripts can use it like any other
  // string.
  e.add("none", []() -> const char* { return nullptr; });
  const EvalCase cases[] = {
      {"rand()", Type::Int, "2147483647", -1}, {"opacity()", Type::Int, "200", -1},
      {"delta()", Type::Int, "-300", -1},      {"count()", Type::UInt, "4000000000", -1},
      {"scale()", Type::Double, "0.5", -1},    {"name()", Type::String, "n", -1},
      {"none()", Type::String, "", -1},
  };
  for (const auto& c : cases) expect_eval(e, c);
  EXPECT_EQ(e.eval_as<int>("rand() % 10"), 7);
}

TEST_F(EngineTest, HostObjectsKeepTheirIdentity) {
  // The sprite is already a child, so adding it again brings the count to 2. Both entries point at
  // the same object.
  e.eval("root.setTag(5); root.addChild(root.getChildByTag(7))");
  EXPECT_EQ(root.tag, 5) << "a pointer global is the host's object, not a copy";
  EXPECT_EQ(root.children.size(), 2u);
  e.eval("root.setPosition(Point(1, 2))");
  EXPECT_EQ(root.position.y, 2.0f);
  // A value type copies on the way in and out.
  Point p(1, 1);
  // Publishing a Point by value stores a copy. The script's p.x = 9 changes that copy, and the
  // host's variable stays at 1.
  e.set_global_value("p", p);
  e.eval("p.x = 9");
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(e.eval_as<Point>("p").x, 9.0f);
}

TEST_F(EngineTest, FunctionObjectsForEachHandlerSignature) {
  TableView table;
  Cell cell;
  e.set_global_value("the_cell", &cell);
  // The three handlers append to one global, so a single string shows afterwards which ran, in
  // what order and with which arguments.
  e.eval(R"(
        global log = ""
        def onNode(node, code) { log = log + "node" + to_string(code) + ";" }
        def onTouch(layer, code, x, y) { log = log + "touch" + to_string(x + y) + ";" }
        def onMenu(item) { log = log + "menu" + to_string(item.getTag()) + ";" }
    )");
  // Evaluating the bare name gives the function value without calling it. function<> then wraps it
  // in a std::function with the signature the host needs.
  auto node = e.function<void(Node*, int)>(e.eval("onNode"));
  auto touch = e.function<void(Node*, int, float, float)>(e.eval("onTouch"));
  auto menu = e.function<void(Node*)>(e.eval("onMenu"));
  node(&root, 4);
  touch(&root, 0, 1.5f, 2.0f);
  menu(&child);
  // The floats 1.5 and 2.0 add up to 3.5 in the script, and the 7 is the child's tag read through
  // the pointer that was passed.
  EXPECT_EQ(e.eval_as<std::string>("log"), "node4;touch3.5;menu7;");

  // A host function taking a handler gets the script function converted.
  std::function<void(Node*, int)> stored;
  // The handler is kept beyond the script call that made it, so the wrapped function must hold on
  // to its script code by itself. The 2 is merely a result for the script to return.
  e.add("NodeHandle", [&stored](std::function<void(Node*, int)> f) {
    stored = std::move(f);
    return 2;
  });
  EXPECT_EQ(e.eval_as<int>("NodeHandle(fun(n, code) { n.setTag(code * 2) })"), 2);
  // The lambda sets the tag to code * 2, so 21 gives 42.
  stored(&root, 21);
  EXPECT_EQ(root.tag, 42);

  // The four callables of a table-view data source.
  auto sizeAt =
      e.function<Size(TableView*, unsigned)>(e.eval("fun(t, i) { var s = Size(); s.width = i * 10; s.height = 2; s }"));
  auto cellSize = e.function<Size(TableView*)>(e.eval("fun(t) { var s = Size(); s.width = 5; s }"));
  // Returning a published pointer must give the host the address of the same cell, not of a copy;
  // the comparison with &cell below checks that.
  auto cellAt = e.function<Cell*(TableView*, unsigned)>(e.eval("fun(t, i) { the_cell.setTag(i); the_cell }"));
  auto count = e.function<unsigned(TableView*)>(e.eval("fun(t) { 12 }"));
  // Index 3 times 10 is 30. The integer is converted when the script stores it in the float field.
  EXPECT_EQ(sizeAt(&table, 3).width, 30.0f);
  EXPECT_EQ(sizeAt(&table, 3).height, 2.0f);
  EXPECT_EQ(cellSize(&table).width, 5.0f);
  EXPECT_EQ(cellAt(&table, 4), &cell);
  EXPECT_EQ(cell.tag, 4);
  EXPECT_EQ(count(&table), 12u);
}

TEST_F(EngineTest, NonFunctionsFailAtConversion) {
  EXPECT_THROW(e.function<void(Node*)>(e.eval("1")), chai::ConversionError);
  EXPECT_THROW(e.function<void(Node*)>(e.eval("\"onMenu\"")), chai::ConversionError);
  // Making the std::function succeeds because the result type is not known until the script body
  // runs. The mismatch appears at the call.
  auto f = e.function<unsigned(TableView*)>(e.eval("fun(t) { \"not a count\" }"));
  TableView t;
  EXPECT_THROW(f(&t), chai::ConversionError) << "a result that does not convert";
  // A wrong number of parameters is likewise found at the call and not at the conversion, and it
  // raises EvalError instead of ConversionError.
  auto arity = e.function<void(Node*)>(e.eval("fun(a, b) { }"));
  EXPECT_THROW(arity(&root), EvalError);
}

TEST_F(EngineTest, SnapshotsRestoreTheWholeState) {
  // Every run of the library adds one to the global "runs", so the counter tells how often its
  // text was executed.
  std::map<std::string, std::string> files{{"lib.chai", "global runs = runs + 1\ndef from_lib() { 1 }"}};
  std::vector<std::string> asked;
  // Recording the names shows when the engine asks the loader and when it relies on having used
  // the file already.
  e.set_loader([&](const std::string& name) {
    asked.push_back(name);
    auto it = files.find(name);
    return it == files.end() ? std::string() : it->second;
  });
  // Must precede the snapshot: the library reads "runs" before writing it, and the value 0 has to
  // be there again after the restore.
  e.set_global_value("runs", 0);
  const chai::State clean = e.state();

  e.eval("use(\"lib.chai\"); use(\"lib.chai\"); def later() { 2 }; global extra = 3");
  EXPECT_EQ(e.eval_as<int>("runs"), 1) << "use twice runs once";
  EXPECT_EQ(asked, std::vector<std::string>{"lib.chai"}) << "the name reaches the loader unchanged";
  EXPECT_EQ(e.eval_as<int>("later() + from_lib()"), 3);
  e.add_type<Counter>("Counter");

  // A second snapshot of the changed state lets the test go forward again after going back.
  const chai::State used = e.state();
  // From here the functions, the global and the type added since the first snapshot are gone, and
  // "runs" is back to 0.
  e.set_state(clean);
  EXPECT_THROW(e.eval("later()"), EvalError);
  EXPECT_THROW(e.eval("extra"), EvalError);
  EXPECT_EQ(e.eval_as<int>("runs"), 0);
  EXPECT_FALSE(e.is_registered(typeid(Counter)));
  e.eval("use(\"lib.chai\")");
  EXPECT_EQ(e.eval_as<int>("runs"), 1) << "use runs again after the restore";
  // The list of used files belongs to the state. The restore cleared it, so the loader is asked a
  // second time.
  EXPECT_EQ(asked.size(), 2u);

  e.set_state(used);
  // Moving to the later snapshot brings back what the earlier restore had removed, the type
  // registration included.
  EXPECT_EQ(e.eval_as<int>("later()"), 2);
  EXPECT_TRUE(e.is_registered(typeid(Counter)));
  // Registrations made before a snapshot survive it.
  EXPECT_EQ(e.eval_as<int>("root.getTag()"), 0);
}

// Registrations change the engine's tables in place when nothing else holds
// them: a snapshot, a state restored from it, or a function value taken
// earlier must not see what is registered after.
TEST_F(EngineTest, RegistrationsAfterASnapshotStayOutOfIt) {
  struct Badge : Node {};
  // Takes the function value before the Point overload exists. It is later compared with a call by
  // name, which does see the new overload.
  e.eval("global tagOf = getTag");
  const chai::State clean = e.state();
  // A lambda, so that the same registrations can be made twice: once on the original tables and
  // once on those of a restored state.
  const auto registerMore = [this] {
    e.add_type<Badge>("Badge");
    e.add_base<Badge, Node>();
    e.add("getTag", [](const Point& p) { return static_cast<int>(p.x); });
    e.add("badgeTag", [](Node* n) { return n->tag; });
  };
  Badge badge;
  badge.tag = 5;
  // Boxing goes through a Node pointer, so describe() shows whether the engine finds Badge
  // registered or falls back to Node.
  Node* asNode = &badge;
  // Checks each kind of registration in turn: the type, its base conversion as used in boxing, the
  // added overload of an existing name, and a new name. The last line makes sure that the old
  // overload was not lost with the new ones.
  const auto expectClean = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(e.is_registered(typeid(Badge)));
    EXPECT_EQ(e.describe(e.box(asNode)), "Node");
    EXPECT_THROW(e.eval("getTag(Point(3, 4))"), EvalError);
    EXPECT_THROW(e.eval("badgeTag(root)"), EvalError);
    EXPECT_EQ(e.eval_as<int>("root.getTag()"), 0) << "the older overloads remain";
  };

  registerMore();
  EXPECT_TRUE(e.is_registered(typeid(Badge)));
  // The point gives 3 and root's tag is still 0, so the sum is 3.
  EXPECT_EQ(e.eval_as<int>("getTag(Point(3, 4)) + badgeTag(root)"), 3);
  EXPECT_THROW(e.eval("tagOf(Point(3, 4))"), EvalError) << "a function value keeps the overloads it was taken with";
  EXPECT_EQ(e.describe(e.box(asNode)), "Badge") << "boxed as its most derived registered type";

  e.set_state(clean);
  expectClean("after the first restore");
  registerMore();  // on the restored state, which shares its tables with the snapshot
  EXPECT_EQ(e.eval_as<int>("getTag(Point(3, 4))"), 3);
  // If registering on the restored state had written into shared tables, the snapshot itself would
  // now contain Badge and this second restore would bring it back.
  e.set_state(clean);
  expectClean("after registering on a restored state");
}

TEST_F(EngineTest, UseReadsFilesFromDiskWithoutALoader) {
  // The process id keeps test runs that share a temporary directory from overwriting each other's
  // file.
  const std::string path = ::testing::TempDir() + "chai_use_test_" + std::to_string(::getpid()) + ".chai";
  {
    // The enclosing block closes the stream, which writes the text to disk before the engine opens
    // the file.
    std::ofstream out(path);
    out << "global from_disk = 5";
  }
  e.eval("use(\"" + path + "\")");
  EXPECT_EQ(e.eval_as<int>("from_disk"), 5);
  // Although use() has already run this file, eval_file runs it and returns the value of its last
  // statement, here the integer 5.
  EXPECT_EQ(e.eval_file(path).type(), Type::Int);
  std::remove(path.c_str());
  EXPECT_THROW(e.use("/no/such/dir/file.chai"), chai::FileNotFound);
  EXPECT_THROW(e.eval_file("/no/such/dir/file.chai"), chai::FileNotFound);
  // A missing file does not count as used.
  EXPECT_THROW(e.use("/no/such/dir/file.chai"), chai::FileNotFound);
}

// Host vectors reach scripts as the script's vector, items boxed as their
// registered types: a script loops over a node's children.
TEST_F(EngineTest, HostVectorsBoxAsScriptVectors) {
  // The reference return type is written out, because a lambda would otherwise return a copy of
  // the vector.
  e.add("getChildren", [](Node* n) -> const std::vector<Node*>& { return n->children; });
  // This vector is a temporary that ends with the call, so the script's vector has to own copies
  // of its points.
  e.add("corners", []() { return std::vector<Point>{{0, 0}, {4, 3}}; });
  e.add("no_children", []() { return std::vector<Node*>(); });
  Sprite second;
  second.tag = 8;
  second.file = "second.png";
  root.children.push_back(&second);
  // The loop joins both file names and multiplies each tag by 10. Because the items are pointers,
  // 7 and 8 become 70 and 80 in the host's own sprites.
  EXPECT_EQ(e.eval_as<std::string>(R"(
        var files = ""
        for (c : root.getChildren()) { files += c.getFile(); c.setTag(c.getTag() * 10) }
        files)"),
            "child.pngsecond.png")
      << "each child boxed with its dynamic type";
  EXPECT_EQ(child.tag, 70);
  EXPECT_EQ(second.tag, 80);
  EXPECT_EQ(e.eval_as<int>("root.getChildren().size()"), 2);
  EXPECT_EQ(e.eval_as<int>("root.getChildren()[1].getTag()"), 80);
  EXPECT_TRUE(e.eval_as<bool>("no_children().empty()"));
  // The second corner is {4, 3}, so the sum is 7.
  EXPECT_EQ(e.eval_as<float>("var c = corners(); c[1].x + c[1].y"), 7.0f) << "value items are copies it owns";
  // A vector the host gets back is a Value holding chai::Vector.
  const Value v = e.eval("[1, \"a\"]");
  // An assertion that stops the test, since the next line dereferences the pointer.
  ASSERT_NE(chai::vector_of(v), nullptr);
  EXPECT_EQ(chai::vector_of(v)->items.size(), 2u);
}

TEST_F(EngineTest, VectorsStayWithinTheBudgetAndTheStack) {
  // The first number limits steps and the second bytes. A million steps leave room for the vectors
  // to grow until memory is what matters.
  e.set_budget({1000000, 64 * 1024});
  try {
    e.eval("var v = []; while (true) { v.push_back(1) }");
    FAIL();
  } catch (const EvalError& err) {
    EXPECT_EQ(err.kind(), Kind::OverBudget) << err.what();
  }
  try {
    // Each round puts the previous vector in twice, so the content doubles and a few rounds exceed
    // 64 KB.
    e.eval("var v = [1, 2, 3, 4]; while (true) { v = [v, v] }");
    FAIL();
  } catch (const EvalError& err) {
    EXPECT_EQ(err.kind(), Kind::OverBudget) << "copies are charged: " << err.what();
  }
  // Vectors nested ever deeper end in an error, not in a stack overflow.
  e.set_budget({});
  try {
    // Each round adds one level without much growth, so the budget would not stop it. Freeing such
    // a chain recurses, which is why depth has a bound of its own.
    e.eval("var v = []; for (var i = 0; i < 100000; ++i) { v = [v] }");
    FAIL();
  } catch (const EvalError& err) {
    EXPECT_EQ(err.kind(), Kind::TooDeep) << err.what();
  }
  // 150 levels are within that bound. The outermost vector holds a single item, so its size is 1.
  EXPECT_EQ(e.eval_as<int>("var w = []; for (var i = 0; i < 150; ++i) { w = [w] } w.size()"), 1);
}

TEST_F(EngineTest, BudgetEndsRunawayEvaluations) {
  // 5000 steps and 4096 bytes, small enough that each runaway text below ends quickly.
  e.set_budget({5000, 4096});
  // True for OverBudget alone. A text that finishes, or fails with another kind of EvalError,
  // gives false.
  auto over = [this](const std::string& text) {
    try {
      e.eval(text);
    } catch (const EvalError& err) {
      return err.kind() == Kind::OverBudget;
    }
    return false;
  };
  EXPECT_TRUE(over("while (true) { }"));
  EXPECT_TRUE(over("for (;;) { }"));
  // The recursion is just 31 levels deep, so the depth bound does not apply, but it would make
  // 2^31 - 1 calls. Charging calls as steps is what ends it.
  EXPECT_TRUE(over("def f(n) { if (n == 0) { return 0 } f(n - 1) + f(n - 1) } f(30)")) << "calls are steps";
  // Starting from 2 bytes, eleven doublings reach 4096, long before 5000 steps are used.
  EXPECT_TRUE(over("var s = \"ab\"; while (true) { s = s + s }")) << "the string stops near 4 KB";
  // A script's try does not catch the host's limit.
  e.eval("global caught = false");
  EXPECT_TRUE(over("try { while (true) { } } catch (err) { caught = true }"));
  // Had the script's catch block run, the flag would be true. A script must not be able to
  // continue past its limit.
  EXPECT_FALSE(e.eval_as<bool>("caught"));
  // A nested evaluation (a host function evaluating text) spends from the
  // evaluation it runs in; each entry from the host starts afresh.
  e.add("inner", [this]() { e.eval("for (var i = 0; i < 3000; ++i) { }"); });
  // One inner loop of 3000 rounds fits into 5000 steps. Two in one evaluation do not, which shows
  // that nested evaluations share the outer budget.
  EXPECT_TRUE(over("inner(); inner()"));
  EXPECT_EQ(e.eval_as<int>("inner(); 1"), 1);
  // 4000 rounds fit once but not twice. The second call below passes only if the count starts
  // again for each call from the host.
  auto handler = e.function<int()>(e.eval("fun() { var n = 0; while (n < 4000) { ++n } n }"));
  EXPECT_EQ(handler(), 4000);
  EXPECT_EQ(handler(), 4000) << "each call of a handler is an evaluation of its own";
  // The defaults let ordinary work through.
  e.set_budget({});
  EXPECT_EQ(e.eval_as<int>("var s = 0; for (var i = 0; i < 100000; ++i) { s += 1 } s"), 100000);
  EXPECT_TRUE(over("var s = \"ab\"; while (true) { s = s + s }")) << "64 MB at most";
}

TEST_F(EngineTest, NestingIsBoundedNotAStackOverflow) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // One text for each way of nesting: parentheses, prefix operators, operator chains, blocks,
  // else-if chains, calls, member access and lambdas. ParseError is expected for each, so the
  // depth is refused before anything runs.
  const std::string deep[] = {
      repeat("(", 5000) + "1" + repeat(")", 5000),
      repeat("-", 5000) + "1",
      "1" + repeat(" + 1", 5000),
      repeat("{", 5000) + repeat("}", 5000),
      "if (true) { }" + repeat(" else if (true) { }", 5000),
      repeat("f(", 5000) + repeat(")", 5000),
      "x" + repeat(".y", 5000),
      repeat("fun() { ", 2000) + repeat("}", 2000),
  };
  for (const auto& text : deep) {
    // Just the start of the text, as the whole runs to thousands of characters.
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_THROW(e.eval(text), chai::ParseError);
  }
  // Just inside the limit parses and runs.
  EXPECT_EQ(e.eval_as<int>(repeat("(", 150) + "1" + repeat(")", 150)), 1);
  // Script recursion ends in an error, also through host calls.
  e.eval("def deep(n) { deep(n + 1) }");
  try {
    e.eval("deep(0)");
    FAIL();
  } catch (const EvalError& err) {
    EXPECT_EQ(err.kind(), Kind::TooDeep);
  }
  // Lambdas captured inside each other: refused past the bound, instead of
  // a chain that overflows the stack when it is freed.
  try {
    // Each new function captures the previous one, so the chain grows by one link per round
    // although no call is nested.
    e.eval(
        "var f = fun() { 1 }\n"
        "for (var i = 0; i < 100000; ++i) { var g = f; f = fun[g]() { g() } }");
    FAIL();
  } catch (const EvalError& err) {
    EXPECT_EQ(err.kind(), Kind::TooDeep);
  }
  // 100 links are allowed, and calling the last one passes through every link down to the first
  // function, which returns 1.
  EXPECT_EQ(e.eval_as<int>("var f = fun() { 1 }\n"
                           "for (var i = 0; i < 100; ++i) { var g = f; f = fun[g]() { g() } }\n"
                           "f()"),
            1);
  e.add("call_back", [this](const Value& f) { return e.call(f, {}); });
  // Script and host frames alternate here, so the depth count must carry on across host calls or
  // the native stack would run out.
  e.eval("def bounce() { call_back(bounce) }");
  EXPECT_THROW(e.eval("bounce()"), EvalError);
  EXPECT_EQ(e.eval_as<int>("1 + 1"), 2) << "usable after the error";
}

TEST_F(EngineTest, CodeMayRedefineWhatIsRunning) {
  // A function that replaces itself, a host call that restores an older
  // state mid-run, and a global reassigned by the function it holds: each
  // keeps running to its end on the code it started with.
  // (Defined by one text and run by another, so only the running function
  // holds its code.)
  e.eval("def f() { def f() { 2 }; 1 }");
  // The first call replaces f while f is running and still returns 1. The next call finds the new
  // f and returns 2.
  EXPECT_EQ(e.eval_as<int>("f()"), 1);
  EXPECT_EQ(e.eval_as<int>("f()"), 2);
  const chai::State clean = e.state();
  // Registered after the snapshot was taken, so a call to it removes both "restore" and the
  // calling function g from the engine's state.
  e.add("restore", [this, &clean]() { e.set_state(clean); });
  e.eval("def g() { restore(); 3 }");
  // g reaches its last statement and returns 3 although the restore has already dropped it. Called
  // again, its name is unknown.
  EXPECT_EQ(e.eval_as<int>("g()"), 3);
  EXPECT_THROW(e.eval("g()"), EvalError);
  // The first statement overwrites the global that holds the running function, and the loop then
  // creates another global. Both would expose a body that had been freed too early.
  e.eval("global h = fun() { h = 0; for (var i = 0; i < 3; ++i) { global grown = i } 4 }");
  EXPECT_EQ(e.eval_as<int>("h()"), 4);
  e.eval("global counter = 1");
  // Adds a thousand globals while "counter +=" is half done, so the table of globals may move its
  // storage. The target of the assignment must still be valid: 1 + 1 gives 2.
  e.add("grow_globals", [this]() {
    for (int i = 0; i < 1000; ++i) e.set_global("grown" + std::to_string(i), Value::integer(i));
    return 1;
  });
  EXPECT_EQ(e.eval_as<int>("counter += grow_globals(); counter"), 2);
}

}  // namespace

// ---- the host's pattern: engine classes several levels deep (with a second
// base class in front, so conversions move the pointer), value types with
// "=" from another type, actions built from actions, handlers made from text.

namespace hier {

struct Object {
  virtual ~Object() = default;
  int id = 0;
};
// Listed first among the bases of NodeRGBA and LayerRGBA. The Node part then sits at another
// address than the whole object, and a base conversion that merely reinterprets the pointer would
// reach the wrong fields.
struct RGBAProtocol {
  virtual ~RGBAProtocol() = default;
  virtual void setOpacity(uint8_t o) = 0;
  uint8_t opacity = 255;
};
struct Vec2 {
  float x = 0, y = 0;
};
struct Size2 {
  float width = 0, height = 0;
};
struct Pt {
  float x = 0, y = 0;
  Pt() = default;
  Pt(float x_, float y_) : x(x_), y(y_) {}
  // Explicit, so C++ does not turn a size into a point silently. Scripts reach it through its own
  // registration as CCPoint(s).
  explicit Pt(const Size2& s) : x(s.width), y(s.height) {}
  Pt(const Pt&) = default;
  Pt& operator=(const Pt& o) = default;
  // Gives the script's "r = s" a target when r is a point and s a size. It is registered under "="
  // beside the ordinary assignment.
  Pt& operator=(const Size2& s) {
    x = s.width;
    y = s.height;
    return *this;
  }
  Pt operator+(const Pt& o) const { return {x + o.x, y + o.y}; }
  Pt operator-(const Pt& o) const { return {x - o.x, y - o.y}; }
  Pt operator-() const { return {-x, -y}; }
  Pt operator*(float k) const { return {x * k, y * k}; }
  // Exact comparison of floats, suited to small whole numbers such as those in these tests.
  bool equals(const Pt& o) const { return x == o.x && y == o.y; }
  void setPoint(float x_, float y_) {
    x = x_;
    y = y_;
  }
  float getX() const { return x; }  // stands in for reading a point back
};
// Holds class-type fields by value, so a text like r.size.width = 5 must work on the inner object
// itself and not on a copy.
struct Rect {
  Pt origin;
  Size2 size;
};
struct Node : Object {
  int tag = 0;
  Pt position;
  std::vector<Node*> children;
  void setTag(int t) { tag = t; }
  int getTag() const { return tag; }
  void setPosition(const Pt& p) { position = p; }
  void setPosition(float x, float y) { position = Pt(x, y); }
  void addChild(Node* n) { children.push_back(n); }
  // Adds z to the child's tag so that the second argument leaves a trace: a new node with tag 0
  // added with z = 5 is found by getChildByTag(5).
  void addChild(Node* n, int z) { addChild(n), n->tag += z; }
  Node* getChildByTag(int t) {
    for (Node* c : children)
      if (c->tag == t) return c;
    return nullptr;
  }
};
// Here the order of the bases matters, as it is what gives Node an offset within the object.
struct NodeRGBA : RGBAProtocol, Node {
  void setOpacity(uint8_t o) override { opacity = o; }
  uint8_t getOpacity() const { return opacity; }
};
struct Sprite : NodeRGBA {
  std::string file;
};
struct Layer : Node {
  bool touch = false;
  void setTouchEnabled(bool b) { touch = b; }
};
// Brings in its own RGBAProtocol and shares no class with NodeRGBA that has setOpacity registered,
// so the member is registered for both.
struct LayerRGBA : RGBAProtocol, Layer {
  void setOpacity(uint8_t o) override { opacity = o; }
};
struct LayerColor : LayerRGBA {
  uint8_t r = 0, g = 0, b = 0;
  void setColor(uint8_t r_, uint8_t g_, uint8_t b_) {
    r = r_;
    g = g_;
    b = b_;
  }
};
struct GameScreen : LayerColor {};  // the game's own class: not registered
struct MenuItem : NodeRGBA {};
struct MenuItemSprite : MenuItem {};
struct MenuItemImage : MenuItemSprite {};

struct Action : Object {
  // Names the kind of action as text. The tests read it back to see which object arrived after the
  // conversions.
  std::string what;
};
struct FiniteTimeAction : Action {
  float duration = 0;
};
struct ActionInterval : FiniteTimeAction {};
struct MoveBy : ActionInterval {};
struct TintBy : ActionInterval {
  int16_t dr = 0, dg = 0, db = 0;
};
struct Repeat : ActionInterval {
  unsigned times = 0;
};
struct Sequence : ActionInterval {
  // Points at actions kept alive by the fixture's pool; one action may appear in several steps.
  std::vector<FiniteTimeAction*> steps;
};

class BindingsTest : public ::testing::Test {
protected:
  template <class T>
  T* made(T* p) {
    // The pool stores Object pointers and deletes through the virtual destructor. Returning the
    // pointer with its own type lets the engine box it as the class that was created.
    pool.emplace_back(p);
    return p;
  }

  BindingsTest() {
    e.add_type<Size2>("CCSize");
    e.add_constructor<Size2>("CCSize");
    e.add_member("width", &Size2::width);
    e.add_member("height", &Size2::height);
    e.add_type<Pt>("CCPoint");
    e.add_constructor<Pt>("CCPoint");
    e.add_constructor<Pt, const Pt&>("CCPoint");
    e.add_constructor<Pt, const Size2&>("CCPoint");
    e.add_constructor<Pt, float, float>("CCPoint");
    // Two overloads share the name "=", so the cast selects which member's address is taken. The
    // same holds for "-", setPosition and addChild below.
    e.add("=", static_cast<Pt& (Pt::*)(const Pt&)>(&Pt::operator=));
    e.add("=", static_cast<Pt& (Pt::*)(const Size2&)>(&Pt::operator=));
    e.add("+", &Pt::operator+);
    e.add("-", static_cast<Pt (Pt::*)(const Pt&) const>(&Pt::operator-));
    // The unary minus shares its name with the binary one, and the engine tells them apart by the
    // number of arguments.
    e.add("-", static_cast<Pt (Pt::*)() const>(&Pt::operator-));
    e.add("*", &Pt::operator*);
    e.add("equals", &Pt::equals);
    e.add("setPoint", &Pt::setPoint);
    e.add("getX", &Pt::getX);
    e.add("ccp", [](float x, float y) { return Pt(x, y); });
    e.add_type<Rect>("CCRect");
    e.add_constructor<Rect>("CCRect");
    e.add_member("origin", &Rect::origin);
    e.add_member("size", &Rect::size);

    e.add_type<Node>("CCNode");
    e.add("setTag", &Node::setTag);
    e.add("getTag", &Node::getTag);
    e.add("setPosition", static_cast<void (Node::*)(const Pt&)>(&Node::setPosition));
    e.add("setPosition", static_cast<void (Node::*)(float, float)>(&Node::setPosition));
    e.add("addChild", static_cast<void (Node::*)(Node*)>(&Node::addChild));
    e.add("addChild", static_cast<void (Node::*)(Node*, int)>(&Node::addChild));
    e.add("getChildByTag", &Node::getChildByTag);
    e.add("CCNode.create", [this]() { return made(new Node); });
    e.add_type<NodeRGBA>("CCNodeRGBA");
    e.add("setOpacity", &NodeRGBA::setOpacity);
    e.add("getOpacity", &NodeRGBA::getOpacity);
    e.add_base<NodeRGBA, Node>();
    e.add_type<Sprite>("CCSprite");
    e.add("CCSprite.create", [this](const char* file) {
      auto* s = made(new Sprite);
      s->file = file;
      return s;
    });
    e.add_base<Sprite, NodeRGBA>();
    // The indirect base is registered along with the direct one here, unlike the menu items
    // further down, so both styles are tested.
    e.add_base<Sprite, Node>();
    e.add_type<Layer>("CCLayer");
    e.add("setTouchEnabled", &Layer::setTouchEnabled);
    e.add_base<Layer, Node>();
    e.add_type<LayerRGBA>("CCLayerRGBA");
    e.add("setOpacity", &LayerRGBA::setOpacity);
    e.add_type<LayerColor>("CCLayerColor");
    e.add("setColor", &LayerColor::setColor);
    e.add_base<LayerColor, LayerRGBA>();
    e.add_base<LayerColor, Layer>();
    e.add_base<LayerColor, Node>();
    // Only the direct bases of the menu items: the chain is walked.
    e.add_type<MenuItem>("CCMenuItem");
    e.add_type<MenuItemSprite>("CCMenuItemSprite");
    e.add_type<MenuItemImage>("CCMenuItemImage");
    e.add_base<MenuItem, NodeRGBA>();
    e.add_base<MenuItemSprite, MenuItem>();
    e.add_base<MenuItemImage, MenuItemSprite>();

    e.add_type<Action>("CCAction");
    e.add_type<FiniteTimeAction>("CCFiniteTimeAction");
    e.add_type<ActionInterval>("CCActionInterval");
    e.add_base<FiniteTimeAction, Action>();
    e.add_base<ActionInterval, Action>();
    e.add_base<ActionInterval, FiniteTimeAction>();
    e.add("getDuration", [](FiniteTimeAction* a) { return a->duration; });
    e.add_type<MoveBy>("CCMoveBy");
    // The point has no effect on the action, but it belongs to the signature: a call without one
    // would not match.
    e.add("CCMoveBy.create", [this](float d, const Pt&) {
      auto* a = made(new MoveBy);
      a->duration = d;
      a->what = "move";
      return a;
    });
    e.add_type<TintBy>("CCTintBy");
    // The channels are signed 16-bit changes. A value such as -300 must pass unchanged, though it
    // would not fit a byte.
    e.add("CCTintBy.create", [this](float d, int16_t r, int16_t g, int16_t b) {
      auto* a = made(new TintBy);
      a->duration = d;
      a->dr = r, a->dg = g, a->db = b;
      a->what = "tint";
      return a;
    });
    e.add_type<Repeat>("CCRepeat");
    // Takes any finite action through its base class. Its duration is the inner one times the
    // count: a one-second move repeated 3 times lasts 3. The inner pointer is dereferenced, so it
    // must not be null.
    e.add("CCRepeat.create", [this](FiniteTimeAction* inner, unsigned times) {
      auto* a = made(new Repeat);
      a->duration = inner->duration * static_cast<float>(times);
      a->times = times;
      a->what = "repeat";
      return a;
    });
    e.add_type<Sequence>("CCSequence");
    // Shared by the five overloads below, one for each number of steps. The total starts at 0 and
    // adds each step's duration as it is at that moment.
    auto seq = [this](std::vector<FiniteTimeAction*> steps) {
      auto* s = made(new Sequence);
      s->steps = std::move(steps);
      s->what = "sequence";
      for (auto* a : s->steps) s->duration += a->duration;
      return s;
    };
    using F = FiniteTimeAction*;
    e.add("CCSequence.create", [seq](F a) { return seq({a}); });
    e.add("CCSequence.create", [seq](F a, F b) { return seq({a, b}); });
    e.add("CCSequence.create", [seq](F a, F b, F c) { return seq({a, b, c}); });
    e.add("CCSequence.create", [seq](F a, F b, F c, F d) { return seq({a, b, c, d}); });
    e.add("CCSequence.create", [seq](F a, F b, F c, F d, F f) { return seq({a, b, c, d, f}); });
    action_bases<MoveBy>();
    action_bases<TintBy>();
    action_bases<Repeat>();
    action_bases<Sequence>();
    // Stores the length of the action's name in the node's tag, an effect a test can check:
    // "sequence" leaves 8.
    e.add("runAction", [](Node* n, Action* a) {
      n->tag = static_cast<int>(a->what.size());
      return a;
    });

    // Addresses of fixture members, so scripts and tests see the same objects. Tags 1, 2 and 3
    // lead to the sprite, the unregistered screen class and the deepest menu item.
    root.children = {&sprite, &screen, &item};
    sprite.tag = 1;
    screen.tag = 2;
    item.tag = 3;
    e.set_global_value("root", &root);
  }

  // Every registered base of an interval action, as the host registers them.
  template <class A>
  void action_bases() {
    e.add_base<A, ActionInterval>();
    e.add_base<A, FiniteTimeAction>();
    e.add_base<A, Action>();
  }

  // The host's registration of a handler from text: 0 when the text does
  // not parse, fails or is not a function.
  template <class S>
  int register_text(const std::string& text, std::vector<std::function<S>>& into) {
    // Evaluation and conversion both finish before push_back, so a failure leaves the vector as it
    // was. Handles are the new size plus 1: the first is 2, the second 3, and 0 is kept for
    // failure. A value thrown by the script itself is not a std::exception and would pass through.
    try {
      into.push_back(e.function<S>(e.eval(text)));
      return static_cast<int>(into.size()) + 1;
    } catch (const std::exception&) {
      return 0;
    }
  }

  Engine e;
  Node root;
  Sprite sprite;
  GameScreen screen;
  MenuItemImage item;
  std::vector<std::unique_ptr<Object>> pool;
};

TEST_F(BindingsTest, DerivedObjectsReachEveryBasesMembers) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      // Returned as CCNode*, boxed with the registered dynamic type.
      {"root.getChildByTag(1).setOpacity(7); to_string(root.getChildByTag(1).getOpacity())", "7"},
      // A base in front moves the pointer: the members still see their object.
      {"var s = CCSprite.create(\"a.png\"); s.setTag(4); s.setOpacity(9); "
       "to_string(s.getTag()) + to_string(s.getOpacity())",
       "49"},
      // Three levels up through direct bases only.
      {"var i = root.getChildByTag(3); i.setTag(30); i.setOpacity(1); to_string(i.getTag())", "30"},
      // A game class of its own, not registered: boxed as its nearest
      // registered class, so that class's members apply.
      {"var l = root.getChildByTag(2); l.setColor(255, 128, 0); l.setTouchEnabled(true); l.setOpacity(3); "
       "to_string(l.getTag())",
       "2"},
      {"var n = CCNode.create(); root.addChild(n, 5); to_string(root.getChildByTag(5).getTag())", "5"},
      {"var n = CCNode.create(); n.setPosition(1, 2); n.setPosition(ccp(3, 4)); \"ok\"", "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(e.eval_as<std::string>(c.text), c.result);
  }
  // The scripts have read back their own writes above. Reading the C++ fields shows in addition
  // that the converted pointers reached the right objects.
  EXPECT_EQ(sprite.opacity, 7);
  EXPECT_EQ(item.tag, 30);
  EXPECT_EQ(item.opacity, 1);
  EXPECT_EQ(screen.r, 255);
  EXPECT_EQ(screen.g, 128);
  EXPECT_TRUE(screen.touch);
  EXPECT_EQ(screen.opacity, 3);
  e.eval("root.getChildByTag(1).setOpacity(300)");
  EXPECT_EQ(sprite.opacity, 255) << "opacity 300 clamps to a byte, not 44";
  // A member of an unrelated class is no match.
  EXPECT_THROW(e.eval("root.getChildByTag(1).setTouchEnabled(true)"), EvalError);
  // The root is a plain node without an opacity, so a member registered for another class must not
  // accept it.
  EXPECT_THROW(e.eval("root.setOpacity(1)"), EvalError);
}

TEST_F(BindingsTest, ActionsBuiltFromActions) {
  // The durations are 1 for move, 0.5 for tint, 3 for again and 1.5 for the nested sequence. With
  // the final move, "five" lasts 7. Each argument has a different class and must convert to the
  // common base.
  e.eval(R"(
        var move = CCMoveBy.create(1, ccp(10, 0))
        var tint = CCTintBy.create(0.5, -10, 20, -300)
        var again = CCRepeat.create(move, 3)
        global one = CCSequence.create(move)
        global five = CCSequence.create(move, tint, again, CCSequence.create(tint, move), move)
        root.getChildByTag(1).runAction(five)
    )");
  // The engine converts to Action*, and the static_cast goes back down. That is valid because
  // "five" was created as a Sequence.
  auto* five = static_cast<Sequence*>(e.convert<Action*>(e.eval("five")));
  ASSERT_EQ(five->steps.size(), 5u);
  EXPECT_EQ(five->steps[0]->what, "move");
  EXPECT_EQ(five->steps[2]->what, "repeat");
  EXPECT_EQ(five->steps[3]->what, "sequence");
  EXPECT_FLOAT_EQ(five->duration, 1 + 0.5f + 3 + 1.5f + 1);
  auto* tint = static_cast<TintBy*>(five->steps[1]);
  EXPECT_EQ(tint->dr, -10);
  EXPECT_EQ(tint->db, -300) << "signed 16-bit channel changes";
  EXPECT_EQ(static_cast<Repeat*>(five->steps[2])->times, 3u);
  EXPECT_EQ(sprite.tag, 8) << "runAction took the sequence as an action";
  EXPECT_EQ(e.eval_as<int>("to_int(one.getDuration())"), 1);
  EXPECT_THROW(e.eval("CCSequence.create(move, move, move, move, move, move)"), EvalError);
  EXPECT_THROW(e.eval("CCSequence.create(move, root)"), EvalError);
}

TEST_F(BindingsTest, ValueTypesAssignAndOperate) {
  // The names to be checked are globals, so that later evaluations can read them. "untouched" is
  // taken last to show that neither the copy q nor the operators changed p.
  e.eval(R"(
        var p = CCPoint(1, 2)
        var q = p
        q.setPoint(5, 5)
        global sum = p + CCPoint(10, 20)
        global neg = -p
        global twice = p * 2.0
        var s = CCSize()
        s.width = 7
        s.height = 8
        var r = CCPoint()
        r = s
        global fromSize = r
        global copied = CCPoint(p)
        global viaCtor = CCPoint(s)
        global same = p.equals(CCPoint(1, 2))
        global untouched = p
    )");
  auto pt = [this](const char* name) { return e.eval_as<Pt>(name); };
  EXPECT_EQ(pt("untouched").x, 1.0f) << "var q = p copies";
  EXPECT_EQ(pt("sum").y, 22.0f);
  EXPECT_EQ(pt("neg").x, -1.0f);
  EXPECT_EQ(pt("twice").y, 4.0f);
  EXPECT_EQ(pt("fromSize").x, 7.0f) << "\"=\" from a size";
  EXPECT_EQ(pt("fromSize").y, 8.0f);
  EXPECT_EQ(pt("copied").y, 2.0f);
  EXPECT_EQ(pt("viaCtor").y, 8.0f);
  EXPECT_TRUE(e.eval_as<bool>("same"));
  // Fields of class type are reached in place, and copied when stored.
  e.eval(R"(
        global r = CCRect()
        r.size.width = 5
        r.size.height += 2
        r.origin.setPoint(1, 2)
        var kept = r.size
        kept.width = 99
        global view = CCRect()
        view.size.width = 2
        def grow(rect) { rect.size.width = rect.size.width * 3 }
        grow(view)
        view.size.width = view.size.width + 1
    )");
  const Rect r = e.eval_as<Rect>("r");
  // The script widened "kept" to 99, and r must still have its 5.
  EXPECT_EQ(r.size.width, 5.0f) << "a copy stored in a variable is its own";
  EXPECT_EQ(r.size.height, 2.0f);
  EXPECT_EQ(r.origin.y, 2.0f);
  // 2 times 3 inside grow, then plus 1 outside, gives 7. With a copied parameter the result would
  // be 3.
  EXPECT_EQ(e.eval_as<Rect>("view").size.width, 7.0f) << "a function's parameter is the caller's value";
  EXPECT_EQ(e.eval_as<float>("var w = CCRect().size; w.width = 4; w.width"), 4.0f)
      << "a field of a temporary outlives it";
  // A global value published by the host is assigned in place by a function.
  e.set_global_value("where", Pt(0, 0));
  e.eval("def move_it() { where = ccp(3, 4) } move_it()");
  // The assignment inside the function has to change the host's global and not create a local of
  // the same name.
  EXPECT_EQ(pt("where").y, 4.0f);
}

TEST_F(BindingsTest, HandlersMadeFromText) {
  e.eval(R"(
        global seen = ""
        def onEnter(node, code) { seen = seen + "enter" + to_string(code) + ";" }
    )");
  std::vector<std::function<void(Node*, int)>> nodes;
  std::vector<std::function<void(Node*, int, float, float)>> touches;
  std::vector<std::function<void(Node*)>> items;
  const struct {
    const char* text;
    int handle;
  } cases[] = {
      {"onEnter", 2},
      {"fun(node, code) { node.setOpacity(code * 10) }", 3},
      {"fun(node, code) {", 0},  // does not parse
      {"42", 0},                 // not a function
      {"no_such_handler", 0},    // unknown name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The failing rows come last and return 0, so the two handles before them stay 2 and 3.
    EXPECT_EQ(register_text(c.text, nodes), c.handle);
  }
  // Handles count per vector, and each signature has its own, so this one starts at 2 again.
  EXPECT_EQ(register_text("fun(layer, code, x, y) { layer.setTag(to_int(x * 10 + y)) }", touches), 2);
  EXPECT_EQ(register_text("fun(item) { item.setOpacity(77) }", items), 2);

  // Taken after the handlers were made but before they run, so the restore further down also
  // resets the text in "seen".
  const chai::State clean = e.state();
  nodes[0](&sprite, 0);
  nodes[1](&sprite, 4);  // a sprite passed as a node: its own members apply
  // 1.5 * 10 + 2 is 17, the tag checked below.
  touches[0](&screen, 0, 1.5f, 2.0f);
  items[0](&item);
  EXPECT_EQ(e.eval_as<std::string>("seen"), "enter0;");
  EXPECT_EQ(sprite.opacity, 40);
  EXPECT_EQ(screen.tag, 17);
  EXPECT_EQ(item.opacity, 77);
  // A handler outlives a restore of an older state: it keeps its function.
  e.eval("def onEnter(node, code) { seen = \"redefined\" }");
  e.set_state(clean);
  // Redefining onEnter and restoring the older state has not touched this handler: code 2 gives an
  // opacity of 20.
  nodes[1](&sprite, 2);
  EXPECT_EQ(sprite.opacity, 20);
}

TEST_F(BindingsTest, DataSourceCallables) {
  struct Source {
    std::function<Size2(Node*, unsigned)> sizeAt;
    std::function<Size2(Node*)> cellSize;
    std::function<Node*(Node*, unsigned)> cellAt;
    std::function<unsigned(Node*)> count;
  };
  std::vector<Source> sources;
  // Four handlers with different signatures in one call; each script function must convert to the
  // signature at its position.
  e.add("CreateDataSource", [&sources](std::function<Size2(Node*, unsigned)> a, std::function<Size2(Node*)> b,
                                       std::function<Node*(Node*, unsigned)> c, std::function<unsigned(Node*)> d) {
    sources.push_back({a, b, c, d});
    return static_cast<int>(sources.size());
  });
  // The first lambda calls cellSize by name and adds the index to its height, while the second
  // argument passes the same function as a value.
  EXPECT_EQ(e.eval_as<int>(R"(
        def cellSize(table) { var s = CCSize(); s.width = 100; s.height = 40; s }
        CreateDataSource(fun(table, i) { var s = cellSize(table); s.height = s.height + i; s },
                         cellSize,
                         fun(table, i) { var cell = CCSprite.create("cell.png"); cell.setTag(i); cell },
                         fun(table) { 20 }))"),
            1);
  ASSERT_EQ(sources.size(), 1u);
  // The height 40 from cellSize plus index 3 gives 43.
  EXPECT_EQ(sources[0].sizeAt(&root, 3u).height, 43.0f);
  EXPECT_EQ(sources[0].cellSize(&root).width, 100.0f);
  // The sprite is created by the script during this call, and the pool keeps it alive for the
  // checks that follow.
  Node* cell = sources[0].cellAt(&root, 5u);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->tag, 5);
  EXPECT_EQ(static_cast<Sprite*>(cell)->file, "cell.png") << "a derived cell converted to the base pointer";
  EXPECT_EQ(sources[0].count(&root), 20u);
}

}  // namespace hier
