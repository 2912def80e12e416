/*
 * Tests the ownership rules of Value by counting live host objects and heap references, then the
 * display texts, then a host that opens its own namespace beside the interpreter's. Tracked
 * supplies the object count, which must be back at 0 once the values are gone.
 */
#include "chai/Value.h"

#include <gtest/gtest.h>

#include "chai/Engine.h"

namespace {

using chai::Value;

// Declaring the copy constructor suppresses the implicit move, so std::move on a Tracked copies
// and counts too.
struct Tracked {
  static int alive;
  int v = 0;
  Tracked() { ++alive; }
  Tracked(const Tracked& o) : v(o.v) { ++alive; }
  ~Tracked() { --alive; }
};
int Tracked::alive = 0;

TEST(Value, HeapObjectsAreSharedAndFreedWithTheLastReference) {
  {
    Value a = Value::object(new chai::OwnedBox<Tracked>(Tracked()));
    EXPECT_EQ(Tracked::alive, 1);
    Value b = a;
    EXPECT_EQ(a.share_count(), 2u);
    // A move hands over b's reference without touching the count, so it stays 2.
    Value c = std::move(b);
    EXPECT_TRUE(b.is_void());
    EXPECT_EQ(a.share_count(), 2u);
    c = Value::integer(1);
    EXPECT_EQ(a.share_count(), 1u);
    const Value& same = a;
    // Copy assignment adds a reference before releasing the old one; the reverse order would free
    // the object here, as the count is 1.
    a = same;  // self-assignment keeps the object
    EXPECT_EQ(Tracked::alive, 1);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(Value, DetachCopiesOnlySharedValueTypes) {
  chai::Engine engine;
  Value owned = Value::object(new chai::OwnedBox<Tracked>(Tracked()));
  Value alone = engine.detach(owned);
  EXPECT_NE(alone.as_object(), owned.as_object()) << "shared: copied";
  EXPECT_EQ(Tracked::alive, 2);
  chai::ObjectBox* before = alone.as_object();
  // Moving leaves a single reference, so no copy is due.
  Value moved = engine.detach(std::move(alone));
  EXPECT_EQ(moved.as_object(), before) << "the only holder: kept";

  Tracked host;
  Value pointer = Value::object(new chai::ObjectBox(typeid(Tracked), &host));
  Value shared = engine.detach(pointer);
  EXPECT_EQ(shared.as_object(), pointer.as_object()) << "host objects by pointer are never copied";
}

TEST(Value, DisplayTexts) {
  EXPECT_EQ(chai::to_display(Value::integer(-3)), "-3");
  // Above the int32_t maximum of 2147483647, so a signed conversion would show.
  EXPECT_EQ(chai::to_display(Value::uinteger(4000000000u)), "4000000000");
  EXPECT_EQ(chai::to_display(Value::real(1.5)), "1.5");
  EXPECT_EQ(chai::to_display(Value::real(2)), "2");
  EXPECT_EQ(chai::to_display(Value::boolean(true)), "true");
  EXPECT_EQ(chai::to_display(Value::string("s")), "s");
  EXPECT_EQ(chai::to_display(Value()), "");
}

}  // namespace

// ---- a host with both its own namespace and the interpreter's open: the
// interpreter's syntax tree (Node, Block, Call, ...) stays out of its way.

namespace host {
struct Node {
  int tag = 0;
};
struct Block {};
struct Call {};
}  // namespace host

namespace host_code {

using namespace chai;
using namespace host;

// Compiling is half the test: a chai::Node, Block or Call would make these unqualified names
// ambiguous.
TEST(HostNamespaces, HostNamesStayUnambiguous) {
  Engine e;
  e.add_type<Node>("Node");
  e.add("setTag", [](Node* n, int t) { n->tag = t; });
  Node n;
  Block b;
  Call c;
  (void)b;
  (void)c;
  // Passed by pointer, so the script's write lands in the local n.
  e.set_global_value("n", &n);
  e.eval("n.setTag(3)");
  EXPECT_EQ(n.tag, 3);
}

}  // namespace host_code
