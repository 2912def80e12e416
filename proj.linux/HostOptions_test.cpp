/*
 * Checks the two parsers and placeUnnamed() as plain functions, without touching any file. Most
 * checks run over tables of argument lists, each row with its expected fields or exact error text.
 * Every row gets fresh options, so nothing carries over from the row before.
 */
#include "HostOptions.h"

#include <gtest/gtest.h>

TEST(HostOptionsTest, ReadsEveryArgumentOverTheDefaults) {
  HostOptions options;
  options.scenario = "main_road.flow";
  options.data = "desktop-data/";
  std::string error;
  // With no arguments the call succeeds and leaves the defaults set above as they were.
  ASSERT_TRUE(parseHostArguments({}, options, &error)) << error;
  EXPECT_EQ(options.scenario, "main_road.flow");
  EXPECT_FALSE(options.realtime);
  // Reads over the same struct again, this time replacing the scenario and the data folder.
  ASSERT_TRUE(parseHostArguments({"--scenario", "road.flow", "--directory", "tcp://10.0.0.5:8888", "--data", "/tmp/d",
                                  "--screens", "/tmp/s", "--realtime"},
                                 options, &error))
      << error;
  EXPECT_EQ(options.scenario, "road.flow");
  EXPECT_EQ(options.directory, "tcp://10.0.0.5:8888");
  // No "/" is added here: the parser keeps the words as typed, and placeUnnamed() ends the folders
  // later.
  EXPECT_EQ(options.data, "/tmp/d");
  EXPECT_EQ(options.screens, "/tmp/s");
  EXPECT_TRUE(options.realtime);
}

TEST(HostOptionsTest, RefusesWhatItCannotUse) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--port", "1"}, "unknown argument \"--port\""},
      {{"--scenario"}, "--scenario needs a value"},
      {{"--data", ""}, "--data needs a value"},
      {{"--directory", "10.0.0.5:8888"}, "--directory takes tcp://HOST:PORT, not \"10.0.0.5:8888\""},
      {{"--directory", "tcp://host:port"}, "--directory takes tcp://HOST:PORT, not \"tcp://host:port\""},
      {{"--directory", "tcp://a:1", "--ip-config", "ip.config"}, "--directory and --ip-config name the server twice"},
  };
  for (const auto& c : cases) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parseHostArguments(c.args, options, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Once the command line names one of the folders or the log, nothing of the
// run goes to the build's: what is not named goes beside what is.
TEST(HostOptionsTest, WhatIsNotNamedGoesBesideWhatIsNeverIntoTheBuild) {
  HostOptions build;
  build.screens = "/build/screens/";
  build.data = "/build/desktop-data/";
  build.log = "/build/game.log";
  const struct {
    std::vector<std::string> args;
    // The three places after placeUnnamed(). The last row names data first on the command line,
    // yet the log lands in "/tmp/s/": screens outrank data whatever the order typed.
    const char *screens, *data, *log;
  } cases[] = {
      {{}, "/build/screens/", "/build/desktop-data/", "/build/game.log"},
      {{"--screens", "/tmp/s"}, "/tmp/s/", "/tmp/s/data/", "/tmp/s/game.log"},
      {{"--data", "/tmp/d/"}, "/tmp/d/screens/", "/tmp/d/", "/tmp/d/game.log"},
      {{"--log", "/tmp/l/run.log"}, "/tmp/l/screens/", "/tmp/l/data/", "/tmp/l/run.log"},
      {{"--log", "run.log"}, "./screens/", "./data/", "run.log"},
      {{"--screens", "s", "--data", "d", "--log", "l.log"}, "s/", "d/", "l.log"},
      {{"--data", "/tmp/d", "--screens", "/tmp/s"}, "/tmp/s/", "/tmp/d/", "/tmp/s/game.log"},
  };
  for (const auto& c : cases) {
    // Starts empty instead of from `build`; folders already filled in would count as named, and
    // the build's paths would stay.
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseHostArguments(c.args, options, &error)) << error;
    // Runs on the parsed options, the same order a host has to keep.
    placeUnnamed(options, build);
    // Reading args[1] relies on every row that is not empty holding at least two words; a row with
    // a lone "--realtime" would read past the end.
    const std::string where = c.args.empty() ? "(none)" : c.args[0] + " " + c.args[1];
    EXPECT_EQ(options.screens, c.screens) << where;
    EXPECT_EQ(options.data, c.data) << where;
    EXPECT_EQ(options.log, c.log) << where;
  }
}

TEST(HostOptionsTest, ARunPaintsWhereItIsToldAndRefusesWhatItCannotUse) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    // Refused rows are compared by `error` alone, so their other columns stay empty. In the
    // accepted rows an empty `screens` means that neither --screens, a tree folder nor a log was
    // given.
    const char *what, *tree, *screens, *log, *error;
  } cases[] = {
      {{"a.flow"}, true, "a.flow", "", "", "", ""},
      {{"a.flow", "/tmp/trees"}, true, "a.flow", "/tmp/trees/", "/tmp/trees/", "", ""},
      {{"--screens", "/tmp/s", "a.flow", "/tmp/trees/"}, true, "a.flow", "/tmp/trees/", "/tmp/s/", "", ""},
      {{"a.flow", "--log", "/tmp/l/a.log"}, true, "a.flow", "", "/tmp/l/", "/tmp/l/a.log", ""},
      {{}, false, "", "", "", "", "nothing to play"},
      {{"a", "b", "c"}, false, "", "", "", "", "one thing to play and one tree folder at most"},
      {{"a.flow", "--screens"}, false, "", "", "", "", "--screens needs a value"},
      {{"--picture", "x", "a.flow"}, false, "", "", "", "", "unknown argument \"--picture\""},
  };
  for (const auto& c : cases) {
    RunOptions options;
    std::string error;
    const std::string where = c.args.empty() ? "(none)" : c.args[0];
    // Stops the whole test at the first row with the wrong outcome, as its fields would mean
    // nothing.
    ASSERT_EQ(parseRunArguments(c.args, options, &error), c.ok) << where << ": " << error;
    if (!c.ok) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    EXPECT_EQ(options.what, c.what) << where;
    EXPECT_EQ(options.treeFolder, c.tree) << where;
    EXPECT_EQ(options.screens, c.screens) << where;
    EXPECT_EQ(options.log, c.log) << where;
  }
}
