#include "CVersion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceManager.h"
#include "UpdateTestSupport.h"

namespace {

using updatetest::ListFiles;
using updatetest::ReadFile;
using updatetest::ScratchDir;
using updatetest::WriteFile;

// A package directory and a writable "tempData", searched in that order
// reversed, as the engine's search paths are.
struct VersionWorld {
  ScratchDir root;
  std::string package = root.path + "package/";
  std::string temp = root.path + "tempData/";
  std::vector<int> reported;
  std::vector<std::string> logged;

  VersionWorld() {
    std::filesystem::create_directories(package);
    std::filesystem::create_directories(temp);
  }

  CVersion Make() {
    CVersion::Env env;
    env.tempDir = temp;
    env.readFile = [this](const std::string& name, std::string& out) {
      for (const std::string& dir : {temp, package}) {
        if (std::filesystem::exists(dir + name)) {
          out = ReadFile(dir + name);
          return true;
        }
      }
      return false;
    };
    env.wipeTempData = [this] { ResourceManager::RemoveTemRes(temp); };
    env.reportStep = [this](int step) { reported.push_back(step); };
    env.log = [this](const std::string& line) { logged.push_back(line); };
    return CVersion(env);
  }
};

TEST(CVersionTest, WrittenCopyAgainstPackageVersion) {
  struct Case {
    const char* written;  // nullptr: no written copy
    const char* package;
    const char* expected;
    bool wiped;
  };
  const Case cases[] = {
      {"1.3.0", "1.2.5", "1.3.0", false},
      {"1.2.3", "1.2.5", "1.2.5", true},
      {"1.2.5", "1.2.5", "1.2.5", false},
      {nullptr, "1.2.5", "1.2.5", false},
      // The parts compare as numbers: 10 is newer than 9.
      {"1.10.0", "1.9.0", "1.10.0", false},
      {"2.1.9.0", "7.1.9.1", "7.1.9.1", true},  // only the last three parts count
      // A written copy with too few parts is not trusted over the package.
      {"1.3", "1.2.5", "1.2.5", true},
      {nullptr, "*.$.1.2.3", "android.sorvi.1.2.3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.written ? c.written : "(none)") + " / " + c.package);
    VersionWorld world;
    WriteFile(world.package + "game.ver", c.package);
    WriteFile(world.package + "resource.ver", "30");
    if (c.written) {
      WriteFile(world.temp + "game_tem.ver", c.written);
      WriteFile(world.temp + "resource_tem.ver", "37");
      WriteFile(world.temp + "ui/x/a.png", "downloaded");
    }
    CVersion version = world.Make();
    version.initVer();
    EXPECT_EQ(version.m_Version, c.expected);
    EXPECT_TRUE(std::filesystem::exists(world.temp)) << "the directory itself stays";
    if (c.wiped) {
      EXPECT_TRUE(ListFiles(world.temp).empty());
      EXPECT_FALSE(std::filesystem::exists(world.temp + "ui"));
      EXPECT_EQ(version.m_LResVer, "30") << "the wipe takes resource_tem.ver with it";
    } else if (c.written) {
      EXPECT_EQ(ListFiles(world.temp).size(), 3u);
      EXPECT_EQ(version.m_LResVer, "37");
    }
  }
}

TEST(CVersionTest, DefaultChannelIsLogged) {
  VersionWorld world;
  WriteFile(world.package + "game.ver", "default.1.2.3");
  CVersion version = world.Make();
  version.RemoveTempRes();
  EXPECT_EQ(version.m_Version, "default.1.2.3");
  EXPECT_NE(std::find(world.logged.begin(), world.logged.end(), "Undefined distribution channel!"), world.logged.end());
}

TEST(CVersionTest, GameVersionAcceptedWhenOnlyTheLastPartDiffers) {
  struct Case {
    const char* local;
    const char* remote;
    int expected;
  };
  const Case cases[] = {
      {"1.2.3", "1.2.9", 1},  {"1.2.3", "1.3.0", 0}, {"1.2.3", "1.2.3", 1},
      {"1.2.3", "1.20.3", 0},  // the prefix is compared with its dot
      {"1.2.3", "1.2", 0},    {"5", "5", 1},         {"5", "6", 0},
  };
  for (const Case& c : cases) {
    CVersion version;
    version.m_Version = c.local;
    version.m_RVersion = c.remote;
    EXPECT_EQ(version.CheckGameVersion(), c.expected) << c.local << " / " << c.remote;
  }
}

TEST(CVersionTest, ResourceVersionsCompareAsNumbersWhereBothAreDigits) {
  struct Case {
    const char* local;
    const char* remote;
    int expected;  // 0 equal, 1 local older, 2 local newer
  };
  const Case cases[] = {
      {"9", "10", 1},     {"10", "9", 2},
      {"37", "37", 0},    {"007", "7", 0},
      {"1.9", "1.10", 1}, {"2", "2.1", 1},
      {"b", "a", 2},      {"9a", "10a", 2},  // not digits: as text
      {"", "1", 1},       {"99999999999999999999", "100000000000000000000", 1},
  };
  for (const Case& c : cases) {
    CVersion version;
    version.m_LResVer = c.local;
    version.m_RResVer = c.remote;
    EXPECT_EQ(version.CheckResVersion(), c.expected) << c.local << " / " << c.remote;
  }
}

TEST(CVersionTest, SavingWritesTheRemoteVersionAndAdoptsIt) {
  VersionWorld world;
  CVersion version = world.Make();
  version.m_Version = "1.2.3";
  version.m_RVersion = "1.2.9";
  version.m_LResVer = "36";
  version.m_RResVer = "37";
  EXPECT_EQ(version.GenMd5DiffListFileName(), "DiffMd5List_36.37.csv");
  ASSERT_TRUE(version.SaveGameVerToTemDir());
  ASSERT_TRUE(version.SaveResVerToTemDir());
  EXPECT_EQ(ListFiles(world.temp),
            (std::map<std::string, std::string>{{"game_tem.ver", "1.2.9"}, {"resource_tem.ver", "37"}}));
  EXPECT_EQ(version.m_Version, "1.2.9");
  EXPECT_EQ(version.m_LResVer, "37");
  EXPECT_EQ(world.reported, (std::vector<int>{230, 230}));

  // Without a writable directory nothing is adopted and nothing reported.
  std::filesystem::remove_all(world.temp);
  version.m_RResVer = "38";
  EXPECT_FALSE(version.SaveResVerToTemDir());
  EXPECT_EQ(version.m_LResVer, "37");
  EXPECT_EQ(world.reported.size(), 2u);
}

}  // namespace
