#include "CVersion.h"

#include <algorithm>
#include <filesystem>
#include <map>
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
    env.readPackageFile = [this](const std::string& name, std::string& out) {
      if (!std::filesystem::exists(package + name)) return false;
      out = ReadFile(package + name);
      return true;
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

namespace {

// What only a damaged or hostile update leaves in "tempData" no longer
// locks the player out: each start repairs itself and goes on with the
// package's versions, and a written version the server refuses where the
// package's is accepted is given up for the package's.
TEST(CVersionTest, AStartRepairsVersionsTheUpdaterCannotHaveWritten) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> temp;  // below "tempData"
    std::string game, resource;               // the local versions after the start
    bool downloadsKept;                       // "ui/a.png" still there
  };
  const Case cases[] = {
      {"a copy of the package's game version that is none", {{"game.ver", "\x01\x02"}}, "1.2.5", "30", true},
      {"an empty copy of the package's resource version", {{"resource.ver", ""}}, "1.2.5", "30", true},
      {"copies below a searched folder",
       {{"iphone/game.ver", "1.2"}, {"lang.zh_CN/resource.ver", "3 7"}},
       "1.2.5",
       "30",
       true},
      {"a written game version that is no version", {{"game_tem.ver", "\x01\x02garbage"}}, "1.2.5", "30", false},
      {"a written game version with a word at its end", {{"game_tem.ver", "1.2.x"}}, "1.2.5", "30", false},
      {"an empty written resource version",
       {{"game_tem.ver", "1.2.6"}, {"resource_tem.ver", ""}},
       "1.2.5",
       "30",
       false},
      {"a written resource version with a line break",
       {{"game_tem.ver", "1.2.6"}, {"resource_tem.ver", "37\n"}},
       "1.2.5",
       "30",
       false},
      {"sound written copies", {{"game_tem.ver", "1.2.6"}, {"resource_tem.ver", "37"}}, "1.2.6", "37", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VersionWorld world;
    WriteFile(world.package + "game.ver", "1.2.5");
    WriteFile(world.package + "resource.ver", "30");
    WriteFile(world.temp + "ui/a.png", "downloaded");
    for (const auto& f : c.temp) WriteFile(world.temp + f.first, f.second);
    CVersion version = world.Make();
    version.initVer();
    EXPECT_EQ(version.m_Version, c.game);
    EXPECT_EQ(version.m_LResVer, c.resource);
    EXPECT_EQ(std::filesystem::exists(world.temp + "ui/a.png"), c.downloadsKept);
    for (const auto& f : ListFiles(world.temp)) {
      const std::string name = std::filesystem::path(f.first).filename().string();
      EXPECT_NE(name, "game.ver") << f.first;
      EXPECT_NE(name, "resource.ver") << f.first;
    }
  }

  // A copy that holds a version stays (the developer build's test version
  // is one); the server's verdict decides about it (below).
  VersionWorld world;
  WriteFile(world.package + "game.ver", "1.0.0.0.release.1.2.5");
  WriteFile(world.temp + "game.ver", "1.0.0.0.test.1.2.5");
  CVersion version = world.Make();
  version.initVer();
  EXPECT_EQ(version.m_Version, "1.0.0.0.test.1.2.5");
  EXPECT_TRUE(std::filesystem::exists(world.temp + "game.ver"));
}

TEST(CVersionTest, AVersionFromTempDataTheServerRefusesGivesWayToThePackages) {
  struct Case {
    const char* name;  // the copy in "tempData" the local version comes from
    const char* copy;
    const char* remote;
    bool repaired;
    const char* version;  // after
  };
  const Case cases[] = {
      {"game_tem.ver", "9.9.9", "1.2.7", true, "1.2.5"},  // only the package's is accepted
      {"game.ver", "9.9.9", "1.2.7", true, "1.2.5"},
      {"game_tem.ver", "1.2.6", "1.2.7", false, "1.2.6"},  // accepted as it is
      {"game_tem.ver", "1.3.0", "1.4.0", false, "1.3.0"},  // the package's is refused too: a new package is due
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + c.copy + " / " + c.remote);
    VersionWorld world;
    WriteFile(world.package + "game.ver", "1.2.5");
    WriteFile(world.package + "resource.ver", "30");
    WriteFile(world.temp + c.name, c.copy);
    WriteFile(world.temp + "resource_tem.ver", "37");
    CVersion version = world.Make();
    version.initVer();
    version.m_RVersion = c.remote;
    EXPECT_EQ(version.RepairRefusedGameVersion(), c.repaired);
    EXPECT_EQ(version.m_Version, c.version);
    EXPECT_EQ(version.m_LResVer, c.repaired ? "30" : "37");
    EXPECT_EQ(ListFiles(world.temp).empty(), c.repaired);
    if (c.repaired) {
      EXPECT_EQ(version.CheckGameVersion(), 1);
    }
  }
}

}  // namespace
