/*
 * Checks the script host's contract: registering and looking up handlers, running text and files,
 * containing whatever is thrown, pushing and popping interpreter state, and how long script values
 * hold nodes. All tests but the last work on the fixture's `script`, with `files` as the source of
 * script files and `log` as the record of messages. Results are read back through `evalInt`, which
 * yields a fallback when a run gives no integer, so -999 in a check means the evaluation failed.
 */
#include "Script.h"

#include <gtest/gtest.h>

#include <string>

#include "GameException.h"
#include "ScriptTestSupport.h"
#include "base/FileUtils.h"
#include "base/Object.h"
#include "node/Node.h"
#include "testkit/TestAssets.h"

using engine::Node;

// One sequence serves the three handler kinds and the three ways in: a C++ handler object, a text,
// and the script's own NodeHandle, MenuHandle and TouchHandle. Even an empty handler object takes
// an id.
TEST_F(ScriptTest, HandleIdsStartAtTwoAndShareOneCounter) {
  EXPECT_EQ(script->AddTouchEventHandle(TouchEventHandler()), 2);
  EXPECT_EQ(script->AddTouchEventHandle(TouchEventHandler()), 3);
  EXPECT_EQ(script->AddNodeEventHandle(NodeEventHandler()), 4);
  EXPECT_EQ(script->AddMenuItemEventHandle("fun(item) { }"), 5);
  EXPECT_EQ(script->AddNodeEventHandle("fun(node, event) { }"), 6);
  EXPECT_EQ(script->AddTouchEventHandle("fun(layer, event, x, y) { }"), 7);
  EXPECT_EQ(evalInt("NodeHandle(fun(n, e) { })"), 8);
  EXPECT_EQ(evalInt("MenuHandle(fun(i) { })"), 9);
  EXPECT_EQ(evalInt("TouchHandle(fun(l, e, x, y) { })"), 10);
}

// Id 0 can mean failure because real ids start at 2. The four texts fail for each of the three
// kinds, twelve failures in all, yet the next good registration gets 3, right after the 2 given
// before the loop.
TEST_F(ScriptTest, FailedRegistrationFromTextGivesZeroAndLeavesTheCounter) {
  script->Run("def onEnter(node, event) { }");
  EXPECT_EQ(script->AddNodeEventHandle("onEnter"), 2);
  const char* const failing[] = {
      "fun(node, event) {",  // does not parse
      "42",                  // not a function
      "noSuchName",          // unknown name
      "throw(\"no\")",       // a script's own throw
  };
  for (const char* text : failing) {
    SCOPED_TRACE(text);
    EXPECT_EQ(script->AddNodeEventHandle(text), 0);
    EXPECT_EQ(script->AddTouchEventHandle(text), 0);
    EXPECT_EQ(script->AddMenuItemEventHandle(text), 0);
  }
  EXPECT_EQ(script->HandleCount(), 1u);
  EXPECT_EQ(script->AddNodeEventHandle("onEnter"), 3);
}

// Ids that were not given out (0, 1, 77) and an id asked for under the wrong kind both yield an
// empty handler. The final count catches a lookup that inserts a missing key, as `operator[]` on a
// map does.
TEST_F(ScriptTest, LookupsNeverAddEntries) {
  const int id = script->AddNodeEventHandle(NodeEventHandler([](Node*, int) {}));
  EXPECT_TRUE(script->GetNodeEventHandle(id));
  EXPECT_FALSE(script->GetTouchEventHandle(id));
  EXPECT_FALSE(script->GetMenuItemEventHandle(id));
  EXPECT_FALSE(script->GetNodeEventHandle(0));
  EXPECT_FALSE(script->GetNodeEventHandle(1));
  EXPECT_FALSE(script->GetNodeEventHandle(77));
  EXPECT_EQ(script->HandleCount(), 1u);
}

TEST_F(ScriptTest, RunSurvivesErrorsAndKeepsWhatRanBefore) {
  script->Run("global before = 1; this is not script");
  script->Run("global after = 2");
  EXPECT_EQ(evalInt("before + after"), 3);
}

// The fallback 9 comes back unless the run yields an int. The smallest int is written as
// -2147483647 - 1 because 2147483648 alone does not fit an int.
TEST_F(ScriptTest, RunWithResultWritesOnlyIntegers) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"6 * 7", 42},
      {"1.5", 9},     // a double is not converted
      {"\"12\"", 9},  // nor a text
      {"true", 9},
      {"1 +", 9},       // does not parse
      {"throw(3)", 9},  // raises
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(evalInt(c.text, 9), c.expected);
  }
}

// Whatever script code raises, of any type, stays in the host: nothing
// escapes to the caller, and the log tells what happened.
TEST_F(ScriptTest, EveryKindOfExceptionIsCaughtAndLogged) {
  chai::Engine& chai = script->Interpreter();
  chai.add("raiseGame", [] { throw GameException("no control named gold"); });
  chai.add("raiseString", [] { throw std::string("a raised string"); });
  chai.add("raiseInt", [] { throw 17; });
  chai.add("raiseStd", [] { throw std::runtime_error("a runtime error"); });
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"raiseGame()", "no control named gold"},
      {"raiseString()", "a raised string"},
      {"raiseInt()", "int"},
      {"raiseStd()", "a runtime error"},
      {"throw(\"by the script\")", "by the script"},
      {"noSuchFunction(1)", "noSuchFunction"},
      {"def f(x) { f(x) } f(1)", "nested too deeply"},
  };
  // Each text goes through three ways in: Run, RunFile and a delivered handler. The log is emptied
  // before each, so a message left by one cannot satisfy the check of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    EXPECT_NO_THROW(script->Run(c.text));
    EXPECT_TRUE(logged(c.message)) << (log.empty() ? "" : log.back());

    log.clear();
    files["failing.chai"] = c.text;
    EXPECT_NO_THROW(script->RunFile("failing.chai"));
    EXPECT_TRUE(logged(c.message));

    log.clear();
    // Wrapped in a function body the text runs at delivery, not at registration, so the id must be
    // valid here even though the body raises when called.
    const int id = script->AddNodeEventHandle(std::string("fun(node, event) { ") + c.text + " }");
    ASSERT_NE(id, 0);
    EXPECT_NO_THROW(script->Deliver(script->GetNodeEventHandle(id), nullptr, 0));
    EXPECT_TRUE(logged(c.message));
  }
  EXPECT_EQ(evalInt("1 + 1"), 2);
}

// These handlers are C++ lambdas with no script code in them, so Deliver has to contain their
// exceptions as well; each of the three throws leaves one log entry.
TEST_F(ScriptTest, HandlersFromCompiledCodeAreContainedToo) {
  const int node = script->AddNodeEventHandle(NodeEventHandler([](Node*, int) { throw GameException("node"); }));
  const int touch = script->AddTouchEventHandle(TouchEventHandler([](Node*, int, float, float) { throw 1; }));
  const int item = script->AddMenuItemEventHandle(MenuItemEventHandler([](Node*) { throw std::string("item"); }));
  EXPECT_NO_THROW(script->Deliver(script->GetNodeEventHandle(node), nullptr, 1));
  EXPECT_NO_THROW(script->Deliver(script->GetTouchEventHandle(touch), nullptr, 0, 1, 2));
  EXPECT_NO_THROW(script->Deliver(script->GetMenuItemEventHandle(item), nullptr));
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ScriptTest, ScriptHandlersGetTheirArguments) {
  script->Run("global seen = \"\"");
  Node* node = Node::create();
  node->setTag(31);
  const int n = script->AddNodeEventHandle(
      "fun(node, event) { seen = seen + to_string(node.getTag()) + \":\" + to_string(event) }");
  const int t = script->AddTouchEventHandle(
      "fun(layer, event, x, y) { seen = seen + \" \" + to_string(event) + \"@\" + to_string(x) + \",\" + to_string(y) "
      "}");
  const int m = script->AddMenuItemEventHandle("fun(item) { seen = seen + \" tap \" + to_string(item.getTag()) }");
  script->Deliver(script->GetNodeEventHandle(n), node, 4);
  script->Deliver(script->GetTouchEventHandle(t), node, 2, 1.5f, 2.0f);
  script->Deliver(script->GetMenuItemEventHandle(m), node);
  EXPECT_EQ(script->Interpreter().eval_as<std::string>("seen"), "31:4 2@1.5,2 tap 31");
}

// The loading scene pops before it pushes, so its first pop meets an empty stack and must leave
// the globals alone.
TEST_F(ScriptTest, PopOnAnEmptyStackDoesNothing) {
  script->Run("global kept = 5");
  script->PopState();
  EXPECT_EQ(script->StateDepth(), 0u);
  EXPECT_EQ(evalInt("kept"), 5);
}

// The loading scene's pass: Pop, Push, run main.chai; on every later pass
// the pop brings back the state right after the registrations.
TEST_F(ScriptTest, PopThenPushKeepsOneSnapshotAndDropsWhatTheLastRunDefined) {
  // `helperRuns` is set to 0 before the first push, so it belongs to the snapshot. Each pass
  // starts from 0 and main.chai's `use` raises it to 1. If the pop kept the record of files
  // already used, the second pass would skip helper.chai and read 0.
  files["main.chai"] = "def fromMain() { 7 }\nglobal mainGlobal = 3\nuse(\"helper.chai\")";
  files["helper.chai"] = "global helperRuns = helperRuns + 1";
  script->Run("global helperRuns = 0");
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    script->PopState();
    script->PushState();
    EXPECT_EQ(script->StateDepth(), 1u);
    EXPECT_EQ(evalInt("fromMain()"), -999) << "defined by the run before";
    EXPECT_EQ(evalInt("helperRuns"), 0);
    script->Run(files["main.chai"]);
    EXPECT_EQ(evalInt("fromMain() + mainGlobal"), 10);
    EXPECT_EQ(evalInt("helperRuns"), 1) << "use ran the file once per pass";
  }
}

TEST_F(ScriptTest, HandlesSurviveAPop) {
  script->PushState();
  script->Run("global hits = 0; def onTap(item) { hits = hits + 1 }");
  const int id = script->AddMenuItemEventHandle("onTap");
  script->PopState();
  script->Run("global hits = 10");
  script->Deliver(script->GetMenuItemEventHandle(id), nullptr);
  // The handler keeps its function; the global it names is the one now set.
  EXPECT_EQ(evalInt("hits"), 11);
  EXPECT_EQ(evalInt("onTap(0)"), -999);
}

TEST_F(ScriptTest, AddParameterReplacesAndRefusesBadNames) {
  script->AddParameter("value", 1);
  script->AddParameter("value", 2);
  EXPECT_EQ(evalInt("value"), 2);
  script->AddParameter("text", std::string("abc"));
  script->AddParameter("flag", true);
  script->AddParameter("ratio", 0.5f);
  script->AddParameter("where", engine::Point(3, 4));
  script->AddParameter("area", engine::Size(5, 6));
  // The point (3, 4) has length 5, and 5 + 5 + 6 is 16. Comparing `ratio` with == is exact because
  // 0.5 has the same value as float and double.
  EXPECT_EQ(evalInt("if (flag && text == \"abc\" && ratio == 0.5) { to_int(where.getLength() + area.width + "
                    "area.height) } else { 0 }"),
            16)
      << (log.empty() ? "" : log.back());
  EXPECT_THROW(script->AddParameter("def", 1), chai::NamingError);
  EXPECT_THROW(script->AddParameter("a::b", 1), chai::NamingError);
}

// A global holding an autoreleased node keeps it after the frame drains the
// pool; the sanitizer build would report a use after free otherwise.
TEST_F(ScriptTest, ScriptValuesKeepTheirNodesAlive) {
  Node* published = Node::create();
  published->setTag(11);
  script->AddParameter("node", published);
  script->Run("global made = Node.create(); made.setTag(12)");
  const int id = script->AddNodeEventHandle("fun(node, event) { global fromEvent = node }");
  Node* delivered = Node::create();
  delivered->setTag(13);
  script->Deliver(script->GetNodeEventHandle(id), delivered, 0);
  driver.frame();  // drains the pool
  EXPECT_EQ(evalInt("node.getTag() + made.getTag() + fromEvent.getTag()"), 36);
  EXPECT_EQ(published->retainCount(), 1u);

  // Dropping the last value releases the node.
  published->retain();
  // The test's own retain made the count 2; replacing the global brings it back to 1. Without that
  // retain the node would be freed here and the next line would read a dead object.
  script->AddParameter("node", 0);
  EXPECT_EQ(published->retainCount(), 1u);
  published->release();
}

// Children read as a vector hold their nodes too: the vector outlives the
// parent's hold on them.
TEST_F(ScriptTest, ChildListsKeepTheirNodesAlive) {
  script->Run(
      "def child(tag) { var n = Node.create(); n.setTag(tag); n }\n"
      "global root = Node.create(); root.addChild(child(1)); root.addChild(child(2))\n"
      "global kids = root.getChildren()");
  // Draining first removes the pool's share, so after `removeAllChildren` and a second drain the
  // vector `kids` holds the nodes by itself.
  driver.frame();
  script->Run("root.removeAllChildren()");
  driver.frame();
  EXPECT_EQ(evalInt("kids.size()"), 2);
  // Weighting the second tag by ten checks the order too: 1 + 2 * 10 is 21, while the reverse
  // order would give 12.
  EXPECT_EQ(evalInt("kids[0].getTag() + kids[1].getTag() * 10"), 21);
}

TEST(LoadFileTest, ReadsWholeFilesAndMissingOnesAsEmpty) {
  const std::string dir = engine::makeScratchDir();
  {
    engine::TestDriver::Options options;
    options.packageRoot = dir;
    engine::TestDriver driver(options);
    // The length 8 is given because a string built from the bare literal would stop at the first
    // NUL, after 3 bytes; the file must come back with both NULs.
    const std::string bytes("one\0two\0", 8);
    std::FILE* f = std::fopen((dir + "nul.chai").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    EXPECT_EQ(LoadFile("nul.chai"), bytes);
    EXPECT_EQ(LoadFile("missing.chai"), "");
  }
  engine::removeScratchDir(dir);
}
