// The shipped main.chai, read through LoadFile from the resources as the
// loading scene reads it, with the functions compiled code calls by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Script.h"
#include "ScriptTestSupport.h"
#include "actions/Action.h"
#include "node/Node.h"
#include "node/Scene.h"

using namespace engine;

namespace {

// Every test reads from the game's own resource directory, so a change to the shipped script shows
// here without a copy to keep in step.
engine::TestDriver::Options resourceRoot() {
  engine::TestDriver::Options o;
  o.packageRoot = GAME_RESOURCES_DIR;
  return o;
}

class MainChaiTest : public ::testing::Test {
protected:
  MainChaiTest() {
    scene = Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    // The loading scene's script step.
    script.PopState();
    // The pop above finds no snapshot on a new host and does nothing. This push records the state
    // holding the bindings alone, so a later pop undoes whatever main.chai defines.
    script.PushState();
    script.Run(LoadFile("main.chai"));
  }
  // %f writes phase and remaining with a decimal point, 4 as 4.000000, so the script reads them as
  // floating values. If the call fails, result stays -1 and row shows a dot.
  int lamp(int index, int state, double phase, double remaining, int tick) {
    char text[160];
    std::snprintf(text, sizeof text, "getLampState(%d,%d,%f,%f,%d)", index, state, phase, remaining, tick);
    int result = -1;
    script.Run(text, result);
    return result;
  }
  // The lamps lit, as a row of 18 marks.
  std::string row(int state, double phase, double remaining, int tick) {
    std::string marks;
    for (int i = 0; i < 18; ++i) marks += lamp(i, state, phase, remaining, tick) == 1 ? '*' : '.';
    return marks;
  }

  // Members are built in this order and destroyed in reverse, so the driver and the log capture
  // are there before the host and outlast it.
  engine::TestDriver driver{resourceRoot()};
  std::vector<std::string> log;
  engine::LogCapture capture{log};
  Script script{LoadFile};
  Scene* scene = nullptr;
};

TEST_F(MainChaiTest, RunsCleanly) {
  EXPECT_FALSE(LoadFile("main.chai").empty());
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(MainChaiTest, FosterAnimPulsesThePublishedNode) {
  Node* panel = Node::create();
  scene->addChild(panel);
  script.AddParameter("node", panel);
  script.Run("FosterAnim()");
  EXPECT_EQ(panel->numberOfRunningActions(), 1u);
  driver.runFor(0.12f, 0.02f);
  EXPECT_GT(panel->getScale(), 1.05f);
  // A second roll restarts the pulse instead of stacking another.
  script.Run("FosterAnim()");
  EXPECT_EQ(panel->numberOfRunningActions(), 1u);
  EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
  driver.runFor(0.5f, 0.02f);
  EXPECT_EQ(panel->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
  EXPECT_TRUE(log.empty()) << log.front();
}

// No "node" global is set here, so the call raises inside Run, which catches it and writes one log
// line.
TEST_F(MainChaiTest, FosterAnimWithoutANodeIsLoggedNotRaised) {
  EXPECT_NO_THROW(script.Run("FosterAnim()"));
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(MainChaiTest, LampPatternsFollowTheMachineState) {
  // In state 2 three lamps start at tick - 2 and wrap at 18: tick 19 lights 17, 0 and 1. State 1
  // lights the elapsed share of phase, so 4 with 2 remaining gives 9 of 18, and a phase of 0
  // lights all. State 9 lights none.
  const struct {
    int state;
    double phase, remaining;
    int tick;
    const char* lit;
  } cases[] = {
      {0, 0, 0, 0, "*.*.*.*.*.*.*.*.*."}, {0, 0, 0, 3, "*.*.*.*.*.*.*.*.*."}, {0, 0, 0, 4, ".*.*.*.*.*.*.*.*.*"},
      {2, 0, 0, 2, "***..............."}, {2, 0, 0, 7, ".....***.........."}, {2, 0, 0, 19, "**...............*"},
      {1, 4, 4, 0, ".................."}, {1, 4, 2, 0, "*********........."}, {1, 4, 0, 0, "******************"},
      {1, 0, 0, 0, "******************"}, {3, 2, 0, 6, "******************"}, {3, 2, 0, 7, ".................."},
      {4, 2, 0, 1, ".*.*.*.*.*.*.*.*.*"}, {9, 0, 0, 0, ".................."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " tick " << c.tick);
    EXPECT_EQ(row(c.state, c.phase, c.remaining, c.tick), c.lit);
  }
  EXPECT_TRUE(log.empty()) << log.front();
}

// Every pass through the loading scene runs main.chai again from the state
// right after the bindings.
TEST_F(MainChaiTest, ASecondPassStartsClean) {
  script.Run("def leftOver() { 1 }");
  script.PopState();
  script.PushState();
  script.Run(LoadFile("main.chai"));
  // The pop used up the first snapshot and the push added one, so the depth stays at 1.
  EXPECT_EQ(script.StateDepth(), 1u);
  int v = -1;
  script.Run("leftOver()", v);
  // leftOver went with the discarded state, so the call raises and v keeps its preset -1.
  EXPECT_EQ(v, -1);
  EXPECT_EQ(lamp(0, 3, 0, 0, 0), 1);
}

}  // namespace
