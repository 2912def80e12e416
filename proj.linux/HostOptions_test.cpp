#include "HostOptions.h"

#include <gtest/gtest.h>

TEST(HostOptionsTest, ReadsEveryArgumentOverTheDefaults) {
  HostOptions options;
  options.scenario = "main_road.flow";
  options.data = "desktop-data/";
  std::string error;
  ASSERT_TRUE(parseHostArguments({}, options, &error)) << error;
  EXPECT_EQ(options.scenario, "main_road.flow");
  EXPECT_FALSE(options.realtime);
  ASSERT_TRUE(parseHostArguments({"--scenario", "road.flow", "--directory", "tcp://10.0.0.5:8888", "--data", "/tmp/d",
                                  "--screens", "/tmp/s", "--realtime"},
                                 options, &error))
      << error;
  EXPECT_EQ(options.scenario, "road.flow");
  EXPECT_EQ(options.directory, "tcp://10.0.0.5:8888");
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
