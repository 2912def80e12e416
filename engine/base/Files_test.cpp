#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"

namespace engine {
namespace {

// A temporary directory tree removed at the end.
struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/engine-files-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string write(const std::string& rel, const std::string& content) {
    std::string full = path + "/" + rel;
    for (size_t i = path.size() + 1; i < full.size(); ++i)
      if (full[i] == '/') mkdir(full.substr(0, i).c_str(), 0755);
    std::ofstream(full, std::ios::binary) << content;
    return full;
  }
  std::string path;
};

TEST(FileUtilsTest, WritableFolderWinsOverThePackageInSearchOrder) {
  TempDir package, writable;
  package.write("ui/a.xml", "package");
  package.write("ui/only.xml", "package only");
  writable.write("tempData/ui/a.xml", "downloaded");
  FileUtils fu(package.path, writable.path);
  fu.setSearchPaths({writable.path + "/tempData", "ui-missing"});
  std::string data;
  ASSERT_TRUE(fu.readFile("ui/a.xml", &data));
  EXPECT_EQ(data, "downloaded");
  ASSERT_TRUE(fu.readFile("ui/only.xml", &data));
  EXPECT_EQ(data, "package only");
  EXPECT_EQ(fu.getWritablePath(), writable.path + "/");

  // The cache keeps answering until purged.
  std::remove((writable.path + "/tempData/ui/a.xml").c_str());
  EXPECT_EQ(fu.fullPathForFilename("ui/a.xml"), writable.path + "/tempData/ui/a.xml");
  fu.purgeCachedEntries();
  EXPECT_EQ(fu.fullPathForFilename("ui/a.xml"), package.path + "/ui/a.xml");
}

TEST(FileUtilsTest, MissingFilesGiveNoDataAndSizeZero) {
  TempDir package;
  package.write("bin.dat", std::string("\0\1\2", 3));
  FileUtils fu(package.path, package.path);
  unsigned long size = 99;
  EXPECT_EQ(fu.getFileData("nope.dat", "rb", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(fu.isFileExist("nope.dat"));
  EXPECT_EQ(fu.fullPathForFilename("nope.dat"), "nope.dat");
  unsigned char* buf = fu.getFileData("bin.dat", "rb", &size);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(buf[2], 2);
  delete[] buf;
  EXPECT_EQ(fu.getFileData("bin.dat", "wb", &size), nullptr);  // never opens for writing
  EXPECT_TRUE(fu.isFileExist("bin.dat"));
}

TEST(FileUtilsTest, SafeFromSeveralThreads) {
  TempDir package;
  for (int i = 0; i < 20; ++i) package.write("f" + std::to_string(i), std::to_string(i));
  FileUtils fu(package.path, package.path);
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round)
        for (int i = 0; i < 20; ++i) {
          std::string data;
          if (fu.readFile("f" + std::to_string(i), &data) && data == std::to_string(i)) ++ok;
          if (i == 10) fu.purgeCachedEntries();
        }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok.load(), 4 * 50 * 20);
}

// What the probes found is kept, misses and absent folders included, until
// the search paths change or the cache is purged (as the resource update
// does once it wrote files); a name then gets a fresh answer.
TEST(FileUtilsTest, ProbesAreRememberedUntilTheCacheIsEmptied) {
  TempDir package, writable;
  package.write("ui/a.png", "package");
  FileUtils fu(package.path, writable.path);
  fu.setSearchPaths({writable.path + "/tempData", "lang"});
  auto probes = [&] { return fu.probeCounts().probes; };

  EXPECT_FALSE(fu.isFileExist("ui/late.png"));
  const size_t afterMiss = probes();
  EXPECT_FALSE(fu.isFileExist("ui/late.png"));
  EXPECT_EQ(fu.fullPathForFilename("ui/late.png"), "ui/late.png");
  EXPECT_EQ(probes(), afterMiss);  // the miss is remembered
  ASSERT_EQ(fu.fullPathForFilename("ui/a.png"), package.path + "/ui/a.png");
  EXPECT_EQ(probes(), afterMiss);  // the miss listed the package's folder: no probe at all

  // Files a download adds are not seen until the cache is emptied, by each
  // of the three ways.
  const std::vector<std::function<void()>> empties = {
      [&] { fu.purgeCachedEntries(); },
      [&] { fu.setSearchPaths(fu.getSearchPaths()); },
      [&] { fu.addSearchPath("more"); },
  };
  for (size_t k = 0; k < empties.size(); ++k) {
    const std::string name = "ui/late" + std::to_string(k) + ".png";
    EXPECT_FALSE(fu.isFileExist(name));
    writable.write("tempData/" + name, "downloaded");
    EXPECT_FALSE(fu.isFileExist(name)) << k;
    empties[k]();
    EXPECT_TRUE(fu.isFileExist(name)) << k;
    std::string data;
    ASSERT_TRUE(fu.readFile(name, &data)) << k;
    EXPECT_EQ(data, "downloaded");
  }
  // A folder that appears is found after emptying too.
  EXPECT_FALSE(fu.isFileExist("fresh/b.png"));
  package.write("lang/fresh/b.png", "b");
  fu.purgeCachedEntries();
  EXPECT_EQ(fu.fullPathForFilename("fresh/b.png"), package.path + "/lang/fresh/b.png");
}

// With many search paths, most of them absent (the writable folder's before
// the first update, the language and platform folders), opening a file
// costs a few probes, not one per search path.
TEST(FileUtilsTest, OpeningAFileCostsAFewProbes) {
  TempDir package, writable;
  const int kFiles = 60;
  for (int i = 0; i < kFiles; ++i)
    package.write("dir" + std::to_string(i % 6) + "/f" + std::to_string(i) + ".png", std::to_string(i));
  FileUtils fu(package.path, writable.path);
  std::vector<std::string> paths;
  for (int i = 0; i < 39; ++i) {
    paths.push_back(writable.path + "/tempData/folder" + std::to_string(i));
    paths.push_back("folder" + std::to_string(i));
  }
  fu.setSearchPaths(paths);
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kFiles; ++i) {
      std::string data;
      ASSERT_TRUE(fu.readFile("dir" + std::to_string(i % 6) + "/f" + std::to_string(i) + ".png", &data));
      EXPECT_EQ(data, std::to_string(i));
    }
  const FileUtils::ProbeCounts counts = fu.probeCounts();
  EXPECT_EQ(counts.opened, 2u * kFiles);
  EXPECT_LE(counts.probes, 3 * counts.opened) << counts.probes;
}

// Names without a folder (the design tables at the package root) are asked
// for in every search folder that exists before the root: each package
// folder is listed once, so a name it lacks costs no probe there, and a
// miss found nowhere costs none once the folders are listed.
TEST(FileUtilsTest, NamesWithoutAFolderCostAFewProbes) {
  TempDir package, writable;
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) {
    const std::string folder = "folder" + std::to_string(i);
    package.write(folder + "/picture" + std::to_string(i) + ".png", "p");
    paths.push_back(writable.path + "/tempData/" + folder);
    paths.push_back(folder);
  }
  const int kTables = 30;
  for (int i = 0; i < kTables; ++i) package.write("Table" + std::to_string(i) + ".csv", std::to_string(i));
  FileUtils fu(package.path, writable.path);
  fu.setSearchPaths(paths);
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kTables; ++i) {
      std::string data;
      ASSERT_TRUE(fu.readFile("Table" + std::to_string(i) + ".csv", &data));
      EXPECT_EQ(data, std::to_string(i));
    }
  EXPECT_EQ(fu.fullPathForFilename("picture3.png"), package.path + "/folder3/picture3.png");
  const FileUtils::ProbeCounts counts = fu.probeCounts();
  EXPECT_LE(counts.probes, counts.opened) << counts.probes;
  EXPECT_FALSE(fu.isFileExist("absent.csv"));
  EXPECT_EQ(fu.probeCounts().probes, counts.probes);
}

// A listed package folder tells a file from the other entries; a link is
// looked at, so it counts as what it points to.
TEST(FileUtilsTest, ListedFoldersTellFilesFromOtherEntries) {
  TempDir package;
  package.write("ui/file.png", "file");
  package.write("ui/folder/inside.png", "x");
  package.write("elsewhere/target.png", "target");
  ASSERT_EQ(symlink((package.path + "/elsewhere/target.png").c_str(), (package.path + "/ui/link.png").c_str()), 0);
  ASSERT_EQ(symlink((package.path + "/elsewhere").c_str(), (package.path + "/ui/dirlink.png").c_str()), 0);
  ASSERT_EQ(mkfifo((package.path + "/ui/pipe.png").c_str(), 0600), 0);
  FileUtils fu(package.path, package.path + "/writable");
  fu.setSearchPaths({"ui"});
  std::string data;
  ASSERT_TRUE(fu.readFile("file.png", &data));
  EXPECT_EQ(data, "file");
  ASSERT_TRUE(fu.readFile("link.png", &data));
  EXPECT_EQ(data, "target");
  for (const char* notAFile : {"folder", "dirlink.png", "pipe.png", "missing.png"}) {
    EXPECT_FALSE(fu.isFileExist(notAFile)) << notAFile;
    EXPECT_FALSE(fu.readFile(notAFile, &data)) << notAFile;
  }
}

// The game writes into the writable folder while it runs (versions, saved
// files) without emptying the cache: a file written there is found even
// after another name was asked for in the same folder. A package folder is
// read once: what appears in it later is seen after the cache is emptied
// (the resource update does that).
TEST(FileUtilsTest, FilesWrittenWhileTheGameRunsAreFoundInTheWritableFolder) {
  TempDir package, writable;
  package.write("ui/a.png", "a");
  writable.write("tempData/first.ver", "1");
  FileUtils fu(package.path, writable.path);
  fu.setSearchPaths({writable.path + "/tempData", "ui"});
  EXPECT_TRUE(fu.isFileExist("first.ver"));
  EXPECT_TRUE(fu.isFileExist("a.png"));
  writable.write("tempData/game_tem.ver", "written");
  std::string data;
  ASSERT_TRUE(fu.readFile("game_tem.ver", &data));
  EXPECT_EQ(data, "written");

  package.write("ui/late.png", "late");
  EXPECT_FALSE(fu.isFileExist("late.png"));
  fu.purgeCachedEntries();
  EXPECT_TRUE(fu.isFileExist("late.png"));
}

// Only regular files are read: a folder or a pipe under the name is not
// (and a pipe does not block the read).
TEST(FileUtilsTest, OnlyRegularFilesAreRead) {
  TempDir package;
  package.write("folder/inside.txt", "x");
  ASSERT_EQ(mkfifo((package.path + "/pipe").c_str(), 0600), 0);
  FileUtils fu(package.path, package.path);
  std::string data = "stale";
  EXPECT_FALSE(fu.readFile(package.path + "/folder", &data));
  EXPECT_EQ(data, "");
  EXPECT_FALSE(fu.readFile(package.path + "/pipe", &data));
  EXPECT_FALSE(fu.readFile("pipe", &data));
  EXPECT_FALSE(fu.isFileExist(package.path + "/pipe"));
  EXPECT_TRUE(fu.isFileExist(package.path + "/folder/inside.txt"));
}

TEST(UserDefaultTest, ValuesSurviveARestart) {
  TempDir writable;
  FileUtils::configure(writable.path, writable.path);
  UserDefault::purgeSharedUserDefault();
  UserDefault* u = UserDefault::sharedUserDefault();
  EXPECT_TRUE(u->getBoolForKey("SoundMusicOn", true));
  u->setBoolForKey("SoundMusicOn", false);
  u->setIntegerForKey("fightSpeed", 3);
  u->setStringForKey("LastLoginServerName", "S1\tEast\nline \\ two");
  u->setFloatForKey("f", 0.25f);
  EXPECT_TRUE(u->flush());

  UserDefault::purgeSharedUserDefault();  // what the next start sees
  u = UserDefault::sharedUserDefault();
  EXPECT_FALSE(u->getBoolForKey("SoundMusicOn", true));
  EXPECT_EQ(u->getIntegerForKey("fightSpeed"), 3);
  EXPECT_EQ(u->getStringForKey("LastLoginServerName"), "S1\tEast\nline \\ two");
  EXPECT_FLOAT_EQ(u->getFloatForKey("f"), 0.25f);
  EXPECT_EQ(u->getStringForKey("absent", "dflt"), "dflt");
  EXPECT_EQ(u->getFilePath(), writable.path + "/UserDefault.txt");
  UserDefault::purgeSharedUserDefault();
  FileUtils::configure("./", "./");
}

// A damaged or hand-edited file may hold numbers beyond int: they read as
// the nearest int, not as whatever their low bits make.
TEST(UserDefaultTest, IntegersBeyondIntReadClamped) {
  TempDir writable;
  const std::string path = writable.path + "/UserDefault.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "big\t99999999999\nsmall\t-2147483649\nwrapped\t4294967297\nplain\t -42abc\nword\tfast\n";
  }
  UserDefault u(path);
  const struct {
    const char* key;
    int value;
  } cases[] = {{"big", INT_MAX}, {"small", INT_MIN}, {"wrapped", INT_MAX}, {"plain", -42}, {"word", 0}};
  for (const auto& c : cases) EXPECT_EQ(u.getIntegerForKey(c.key, 7), c.value) << c.key;
  EXPECT_EQ(u.getIntegerForKey("absent", 7), 7);
}

TEST(NotificationCenterTest, PostsReachObserversBySenderAndSurviveRemovalDuringAPost) {
  struct Obs : Object {
    void on(Object* o) {
      got.push_back(o);
      if (center && removeOther) center->removeObserver(removeOther, "n");
    }
    std::vector<Object*> got;
    NotificationCenter* center = nullptr;
    Object* removeOther = nullptr;
  };
  NotificationCenter c;
  Obs a, b, filtered, sender;
  c.addObserver(&a, callfuncO_selector(Obs::on), "n", nullptr);
  c.addObserver(&a, callfuncO_selector(Obs::on), "n", nullptr);  // ignored
  c.addObserver(&b, callfuncO_selector(Obs::on), "n", nullptr);
  c.addObserver(&filtered, callfuncO_selector(Obs::on), "n", &sender);
  a.center = &c;
  a.removeOther = &b;
  c.postNotification("n", &sender);
  EXPECT_EQ(a.got.size(), 1u);
  EXPECT_TRUE(b.got.empty());  // removed by a before its turn
  EXPECT_EQ(filtered.got.size(), 1u);
  c.postNotification("n");
  EXPECT_EQ(filtered.got.size(), 1u);
  EXPECT_EQ(c.removeAllObservers(&a), 1);
  c.postNotification("other");
  EXPECT_EQ(a.got.size(), 2u);
}

}  // namespace
}  // namespace engine
