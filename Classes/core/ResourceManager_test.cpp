#include "ResourceManager.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HttpUpdateServer.h"
#include "base/FileUtils.h"
#include "UpdateTestSupport.h"

namespace {

using httpserve::Failure;
using httpserve::HttpUpdateServer;
using httpserve::Route;
using updatetest::DiffListCsv;
using updatetest::Entry;
using updatetest::ListFiles;
using updatetest::Md5Hex;
using updatetest::Pack;
using updatetest::ReadFile;
using updatetest::ScratchDir;
using updatetest::WriteFile;

// `route` with its first `times` answers failing the way `failure` says
// (a slow answer waits `slowMs` first).
Route FailingFirst(Route route, int times, Failure failure = Failure::Status500, int slowMs = 0) {
  route.failTimes = times;
  route.failure = failure;
  route.slowMs = slowMs;
  return route;
}

using Files = std::map<std::string, std::string>;

const char kDiffPath[] = "/_res/1.2/37/Md5List/DiffMd5List/zh_CN/android/sorvi/DiffMd5List_36.37.csv";
const char kFileBase[] = "/_res/1.2/37/Resource_Zip/";

// Records what the update thread reports; read after the thread has ended.
struct Recorder : ResourceManagerDelegateProtocol {
  ~Recorder() override { detachFromUpdates(); }
  std::mutex mutex;
  std::vector<std::string> errors;
  std::vector<int> progress;
  int successes = 0;
  void onError(const char* text) override {
    std::lock_guard<std::mutex> lock(mutex);
    errors.push_back(text);
  }
  void onProgress(int percent) override {
    std::lock_guard<std::mutex> lock(mutex);
    progress.push_back(percent);
  }
  void onSuccess() override {
    std::lock_guard<std::mutex> lock(mutex);
    ++successes;
  }
};

// The update server with published resources, a writable root, the
// versions 36 -> 37 of game 1.2.5, and hooks whose game-thread tasks wait
// in a queue until the test (the game thread here) drains it.
struct World {
  HttpUpdateServer server;
  ScratchDir root;
  std::string temp = root.path + "tempData/";
  CVersion version;
  ResourceManager::Settings settings;
  Recorder delegate;
  std::mutex queueMutex;
  std::vector<std::function<void()>> gameThreadQueue;
  std::vector<int> funnel;
  std::vector<std::thread::id> funnelThreads;
  int dialogs = 0;
  int netState = 1;
  std::vector<double> askedSizes;
  std::function<void()> confirm;
  std::vector<std::uint32_t> replyTimeouts;
  std::function<void(const std::string&)> onLog;
  std::function<void()> purgeFileCache;
  std::vector<Entry> entries;
  Files contents;  // name -> unpacked content

  World() {
    settings.connectTimeoutMs = 2000;
    settings.timeoutMs = 5000;
    version.m_Version = "1.2.3";
    version.m_RVersion = "1.2.5";
    version.m_LResVer = "36";
    version.m_RResVer = "37";
    CVersion::Env env;
    env.tempDir = temp;
    env.reportStep = [this](int step) { Post([this, step] { Funnel(step); }); };
    version.Configure(env);
    server.Start();
  }

  void Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(queueMutex);
    gameThreadQueue.push_back(std::move(task));
  }
  void Funnel(int step) {
    funnel.push_back(step);
    funnelThreads.push_back(std::this_thread::get_id());
  }
  void Drain() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      tasks.swap(gameThreadQueue);
    }
    for (auto& t : tasks) t();
  }

  std::unique_ptr<ResourceManager> Make() {
    ResourceManager::Hooks hooks;
    hooks.runOnGameThread = [this](std::function<void()> task) { Post(std::move(task)); };
    hooks.statBehavior = [this](int step) { Funnel(step); };
    hooks.showDownloadErrorDialog = [this] { ++dialogs; };
    hooks.getNetStats = [this] { return netState; };
    hooks.askMobileDownload = [this](double size, std::function<void()> yes) {
      askedSizes.push_back(size);
      confirm = std::move(yes);
    };
    hooks.setReplyTimeout = [this](std::uint32_t ms) { replyTimeouts.push_back(ms); };
    hooks.log = [this](const std::string& line) {
      if (onLog) onLog(line);
    };
    hooks.purgeFileCache = [this] {
      if (purgeFileCache) purgeFileCache();
    };
    auto manager = std::make_unique<ResourceManager>(root.path, version, hooks, settings);
    manager->m_strResServerUrl = server.BaseUrl();
    manager->setDelegate(&delegate);
    return manager;
  }

  // Publishes a file under the next id: its packed body and its list entry.
  void Add(const std::string& name, const std::string& content) {
    const std::string packed = Pack(content);
    entries.push_back({static_cast<int>(entries.size()) + 1, name, Md5Hex(packed), (long long)content.size()});
    contents[name] = content;
    server.SetBody(FilePath(name), packed);
  }
  static std::string FilePath(const std::string& name) { return kFileBase + name + ".dat"; }
  void PublishList() { server.SetBody(kDiffPath, DiffListCsv(entries)); }
  Route FileRoute(const std::string& name) {
    Route r;
    r.body = Pack(contents[name]);
    return r;
  }

  // Runs the whole game-thread sequence, then the update thread to its end.
  int RunUpdate(ResourceManager& manager) {
    manager.CreateTempDirectory();
    const int accepted = manager.UpdateMd5List();
    if (accepted) manager.StartUpdateAll();
    manager.WaitForUpdateThread();
    Drain();
    return accepted;
  }

  // The resources that landed (the bookkeeping files left out).
  Files Landed() {
    Files files = ListFiles(temp);
    for (const char* meta : {"savemd5list.dat", "game_tem.ver", "resource_tem.ver"}) files.erase(meta);
    return files;
  }
  std::map<std::string, int> Fetches() {
    std::map<std::string, int> counts;
    for (const auto& c : contents) {
      const int n = server.Count(FilePath(c.first));
      if (n) counts[c.first] = n;
    }
    return counts;
  }
};

struct Scenario {
  const char* name;
  std::function<void(World&)> script;  // after the three files are published
  bool listAccepted;
  std::vector<std::string> landed;  // names whose content landed intact
  std::string error;                // "" when the update succeeds
  std::map<std::string, int> fetches;
};

// Three files: a.txt, ui/x/b.png and c.csv, fetched in that order.
TEST(ResourceManagerTest, ScenarioTable) {
  const std::string big(300000, 'z');
  const Scenario scenarios[] = {
      {"normal update",
       [](World&) {},
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"a.txt", 1}, {"ui/x/b.png", 1}, {"c.csv", 1}}},
      {"missing difference list",
       [](World& w) {
         w.server.Set(kDiffPath, Route{404, "", {}});
       },
       false,
       {},
       "",
       {}},
      {"truncated difference list is not used",
       [](World& w) {
         w.server.Set(kDiffPath, FailingFirst(Route{200, DiffListCsv(w.entries), {}}, 1, Failure::Truncate));
       },
       false,
       {},
       "",
       {}},
      {"file failing six times, then passing",
       [](World& w) { w.server.Set(World::FilePath("ui/x/b.png"), FailingFirst(w.FileRoute("ui/x/b.png"), 6)); },
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"a.txt", 1}, {"ui/x/b.png", 7}, {"c.csv", 1}}},
      {"file failing seven times",
       [](World& w) { w.server.Set(World::FilePath("ui/x/b.png"), FailingFirst(w.FileRoute("ui/x/b.png"), 7)); },
       true,
       {"a.txt"},
       "download ui/x/b.png failed!",
       {{"a.txt", 1}, {"ui/x/b.png", 7}}},
      {"redirect within the server",
       [](World& w) {
         w.server.Set("/moved/a", w.FileRoute("a.txt"));
         w.server.Set(World::FilePath("a.txt"), Route{302, "", {{"Location", "/moved/a"}}});
       },
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"a.txt", 1}, {"ui/x/b.png", 1}, {"c.csv", 1}}},
      {"redirect to a file: URL is not followed",
       [](World& w) {
         w.server.Set(World::FilePath("a.txt"), Route{302, "", {{"Location", "file:///etc/passwd"}}});
       },
       true,
       {},
       "download a.txt failed!",
       {{"a.txt", 7}}},
      {"redirect loop stops after a few",
       [](World& w) {
         w.server.Set(World::FilePath("a.txt"), Route{302, "", {{"Location", World::FilePath("a.txt")}}});
       },
       true,
       {},
       "download a.txt failed!",
       {{"a.txt", 7 * 4}}},
      {"truncated body counts as a failed attempt",
       [](World& w) {
         w.server.Set(World::FilePath("c.csv"), FailingFirst(w.FileRoute("c.csv"), 2, Failure::Truncate));
       },
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"a.txt", 1}, {"ui/x/b.png", 1}, {"c.csv", 3}}},
      {"connection closed in the middle of a chunked body",
       [](World& w) {
         w.server.Set(World::FilePath("a.txt"), FailingFirst(w.FileRoute("a.txt"), 1, Failure::CloseMidChunk));
       },
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"a.txt", 2}, {"ui/x/b.png", 1}, {"c.csv", 1}}},
      {"slow answer beyond the time-out",
       [](World& w) {
         w.settings.timeoutMs = 200;
         w.server.Set(World::FilePath("a.txt"), FailingFirst(w.FileRoute("a.txt"), 1, Failure::Slow, 700));
       },
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"a.txt", 2}, {"ui/x/b.png", 1}, {"c.csv", 1}}},
      {"oversize body",
       [&big](World& w) {
         w.settings.maxFileBytes = 4096;
         w.entries[1].size = 100;
         w.PublishList();
         w.server.Set(World::FilePath("ui/x/b.png"), Route{200, big, {}});
       },
       true,
       {"a.txt"},
       "download ui/x/b.png failed!",
       {{"a.txt", 1}, {"ui/x/b.png", 7}}},
      {"listed size over the cap refuses the list", [](World& w) { w.settings.maxFileBytes = 4; }, false, {}, "", {}},
      {"zlib bomb: more than the listed size + 256 KiB",
       [](World& w) {
         const std::string bomb = Pack(std::string(4 << 20, '\0'));
         w.entries[1].md5 = Md5Hex(bomb);
         w.entries[1].size = 1000;
         w.PublishList();
         w.server.SetBody(World::FilePath("ui/x/b.png"), bomb);
       },
       true,
       {"a.txt"},
       "download ui/x/b.png failed!",
       {{"a.txt", 1}, {"ui/x/b.png", 7}}},
      {"bad zlib data with a matching digest",
       [](World& w) {
         w.entries[2].md5 = Md5Hex("not zlib at all");
         w.PublishList();
         w.server.SetBody(World::FilePath("c.csv"), "not zlib at all");
       },
       true,
       {"a.txt", "ui/x/b.png"},
       "download c.csv failed!",
       {{"a.txt", 1}, {"ui/x/b.png", 1}, {"c.csv", 7}}},
      {"digest mismatch",
       [](World& w) {
         w.entries[0].md5 = std::string(32, 'f');
         w.PublishList();
       },
       true,
       {},
       "download a.txt failed!",
       {{"a.txt", 7}}},
      {"traversal name refuses the list",
       [](World& w) {
         w.entries[1].name = "ui/../../escape.png";
         w.PublishList();
       },
       false,
       {},
       "",
       {}},
      {"negative size refuses the list",
       [](World& w) {
         w.entries[2].size = -1;
         w.PublishList();
       },
       false,
       {},
       "",
       {}},
      {"sizes over the total cap refuse the list", [](World& w) { w.settings.maxTotalBytes = 10; }, false, {}, "", {}},
      {"resume from savemd5list.dat",
       [](World& w) {
         // a.txt is complete; c.csv was completed from another digest; the
         // three-part line and the unsafe name are ignored.
         const Entry& a = w.entries[0];
         const Entry& c = w.entries[2];
         WriteFile(w.temp + "savemd5list.dat",
                   std::to_string(a.id) + "," + a.name + "," + a.md5 + "," + std::to_string(a.size) + "\n" +
                       "3,c.csv," + std::string(32, '0') + "," + std::to_string(c.size) + "\n" + "2,ui/x/b.png,x\n" +
                       "9,../ui/x/b.png," + w.entries[1].md5 + "," + std::to_string(w.entries[1].size) + "\n");
         WriteFile(w.temp + "a.txt", w.contents["a.txt"]);
       },
       true,
       {"a.txt", "ui/x/b.png", "c.csv"},
       "",
       {{"ui/x/b.png", 1}, {"c.csv", 1}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    World world;
    world.Add("a.txt", "alpha resource");
    world.Add("ui/x/b.png", std::string(70000, 'b') + "end");
    world.Add("c.csv", "Id,Name\n1,x\n");
    world.PublishList();
    s.script(world);
    auto manager = world.Make();
    EXPECT_EQ(world.RunUpdate(*manager), s.listAccepted ? 1 : 0);

    Files expected;
    for (const std::string& name : s.landed) expected[name] = world.contents[name];
    EXPECT_EQ(world.Landed(), expected);
    EXPECT_EQ(world.Fetches(), s.fetches);
    if (!s.listAccepted) {
      EXPECT_TRUE(world.delegate.errors.empty());
      EXPECT_TRUE(world.delegate.progress.empty());
      EXPECT_EQ(world.delegate.successes, 0);
    } else if (s.error.empty()) {
      EXPECT_TRUE(world.delegate.errors.empty()) << world.delegate.errors.front();
      EXPECT_EQ(world.delegate.successes, 1);
      ASSERT_FALSE(world.delegate.progress.empty());
      EXPECT_EQ(world.delegate.progress.back(), 100);
      EXPECT_FALSE(std::filesystem::exists(world.temp + "savemd5list.dat"));
      EXPECT_EQ(ReadFile(world.temp + "resource_tem.ver"), "37");
      EXPECT_EQ(ReadFile(world.temp + "game_tem.ver"), "1.2.5");
      EXPECT_EQ(world.version.m_LResVer, "37");
      EXPECT_EQ(world.replyTimeouts, (std::vector<std::uint32_t>{50000, 10000}));
    } else {
      EXPECT_EQ(world.delegate.errors, std::vector<std::string>{s.error});
      EXPECT_EQ(world.delegate.successes, 0);
      EXPECT_EQ(world.version.m_LResVer, "36");
      EXPECT_FALSE(std::filesystem::exists(world.temp + "resource_tem.ver"));
      EXPECT_EQ(world.replyTimeouts, std::vector<std::uint32_t>{50000});
    }
    // Nothing is ever written outside "tempData".
    Files outside = ListFiles(world.root.path);
    for (auto it = outside.begin(); it != outside.end();) {
      it = it->first.rfind("tempData/", 0) == 0 ? outside.erase(it) : std::next(it);
    }
    EXPECT_TRUE(outside.empty()) << outside.begin()->first;
    // No temporary file is left behind.
    for (const auto& f : ListFiles(world.temp)) {
      EXPECT_EQ(f.first.find("Tem_"), std::string::npos) << f.first;
    }
  }
}

TEST(ResourceManagerTest, ProgressAndGameThreadReports) {
  World world;
  world.Add("a.txt", std::string(100, 'a'));
  world.Add("b.txt", std::string(300, 'b'));
  world.PublishList();
  auto manager = world.Make();
  manager->CreateTempDirectory();
  ASSERT_EQ(manager->UpdateMd5List(), 1);
  EXPECT_EQ(world.funnel, std::vector<int>{210});  // on the game thread itself
  manager->StartUpdateAll();
  manager->WaitForUpdateThread();
  EXPECT_EQ(world.delegate.progress, (std::vector<int>{25, 100}));
  // The update thread's funnel reports wait for the game thread.
  EXPECT_EQ(world.funnel, std::vector<int>{210});
  world.Drain();
  EXPECT_EQ(world.funnel, (std::vector<int>{210, 220, 230, 230}));
  for (std::thread::id id : world.funnelThreads) EXPECT_EQ(id, std::this_thread::get_id());

  // The directory is the user's only.
  struct stat st;
  ASSERT_EQ(::stat(world.temp.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ResourceManagerTest, EmptyFilesReportDoneAndLand) {
  World world;
  world.Add("empty.txt", "");
  world.Add("dir/also-empty", "");
  world.PublishList();
  auto manager = world.Make();
  ASSERT_EQ(world.RunUpdate(*manager), 1);
  EXPECT_EQ(world.delegate.progress, (std::vector<int>{100, 100}));
  EXPECT_EQ(world.Landed(), (Files{{"empty.txt", ""}, {"dir/also-empty", ""}}));
}

// The file look-ups remember what they found and missed; an update that
// lands files empties what they remember, so a name missed before it and a
// package file it replaced are both found in the download folder after it.
TEST(ResourceManagerTest, AnUpdateEmptiesTheFileLookupsCache) {
  World world;
  WriteFile(world.root.path + "pkg/ui/x/b.png", "package copy");
  engine::FileUtils files(world.root.path + "pkg/", world.root.path);
  files.setSearchPaths({world.temp});
  world.purgeFileCache = [&files] { files.purgeCachedEntries(); };
  EXPECT_FALSE(files.isFileExist("a.txt"));
  EXPECT_EQ(files.fullPathForFilename("ui/x/b.png"), world.root.path + "pkg/ui/x/b.png");
  world.Add("a.txt", "downloaded a");
  world.Add("ui/x/b.png", "downloaded b");
  world.PublishList();
  auto manager = world.Make();
  ASSERT_EQ(world.RunUpdate(*manager), 1);
  ASSERT_EQ(world.delegate.successes, 1);
  std::string data;
  ASSERT_TRUE(files.readFile("a.txt", &data));
  EXPECT_EQ(data, "downloaded a");
  ASSERT_TRUE(files.readFile("ui/x/b.png", &data));
  EXPECT_EQ(data, "downloaded b");
}

// The resume list gets the file just finished, even when an earlier run
// left a record with a higher id.
TEST(ResourceManagerTest, ResumeListRecordsTheFileJustFinished) {
  World world;
  world.Add("a.txt", "alpha");
  world.Add("b.txt", "beta");
  world.PublishList();
  world.server.Set(World::FilePath("b.txt"), FailingFirst(world.FileRoute("b.txt"), 100));
  const std::string earlier = "99,old.txt," + std::string(32, '0') + ",5\n";
  WriteFile(world.temp + "savemd5list.dat", earlier);
  auto manager = world.Make();
  world.RunUpdate(*manager);
  const Entry& a = world.entries[0];
  EXPECT_EQ(ReadFile(world.temp + "savemd5list.dat"),
            earlier + "1,a.txt," + a.md5 + "," + std::to_string(a.size) + "\n");
  EXPECT_EQ(world.delegate.errors, std::vector<std::string>{"download b.txt failed!"});

  // The next run fetches only what is left.
  world.server.Set(World::FilePath("b.txt"), world.FileRoute("b.txt"));
  auto again = world.Make();
  ASSERT_EQ(world.RunUpdate(*again), 1);
  EXPECT_EQ(world.server.Count(World::FilePath("a.txt")), 1);
  EXPECT_EQ(world.Landed(), (Files{{"a.txt", "alpha"}, {"b.txt", "beta"}}));
}

TEST(ResourceManagerTest, NetworkStateDecidesHowTheUpdateStarts) {
  for (int state : {0, 2}) {
    SCOPED_TRACE(state);
    World world;
    world.Add("a.txt", std::string(3 << 20, 'a'));  // 3 MiB: 1.5 units of 2^21
    world.PublishList();
    world.netState = state;
    auto manager = world.Make();
    ASSERT_EQ(world.RunUpdate(*manager), 1);
    EXPECT_EQ(world.Fetches(), (std::map<std::string, int>{}));
    if (state == 0) {
      EXPECT_EQ(world.askedSizes, std::vector<double>{1.5});
      ASSERT_TRUE(world.confirm);
      world.confirm();
      manager->WaitForUpdateThread();
      EXPECT_EQ(world.delegate.successes, 1);
      EXPECT_EQ(world.Fetches(), (std::map<std::string, int>{{"a.txt", 1}}));
    } else {
      EXPECT_TRUE(world.askedSizes.empty());
    }
  }
}

TEST(ResourceManagerTest, NothingIsFetchedWhenNoUpdateIsDue) {
  struct Case {
    const char* name;
    unsigned char enabled;
    const char* local;
    const char* remoteGame;
  };
  const Case cases[] = {
      {"updates switched off", 0, "36", "1.2.5"},
      {"equal resource versions", 1, "37", "1.2.5"},
      {"local resource version newer", 1, "100", "1.2.5"},
      {"remote game version too short for the version path", 1, "36", "1.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.Add("a.txt", "alpha");
    world.PublishList();
    world.version.m_LResVer = c.local;
    world.version.m_RVersion = c.remoteGame;
    E_ISUPDATERES = c.enabled;
    auto manager = world.Make();
    EXPECT_EQ(manager->UpdateMd5List(), 0);
    E_ISUPDATERES = 1;
    EXPECT_TRUE(world.server.Requests().empty());
    if (std::string(c.remoteGame) == "1.2") {
      // Started anyway, the update thread refuses instead of reading past the parts.
      manager->m_pMd5List = std::make_unique<tables::Md5List>();
      EXPECT_FALSE(manager->_UpdateAllFile());
      EXPECT_EQ(world.delegate.errors.size(), 1u);
    }
  }
}

// An exception during a download fails the attempt; its dialog is shown on
// the game thread, not on the update thread.
TEST(ResourceManagerTest, ExceptionDialogIsHandedToTheGameThread) {
  World world;
  world.Add("a.txt", "alpha");
  world.PublishList();
  auto manager = world.Make();
  manager->CreateTempDirectory();
  ASSERT_EQ(manager->UpdateMd5List(), 1);
  world.onLog = [](const std::string& line) {
    if (line.find("DownloadRemoteData url:") != std::string::npos && line.find("a.txt") != std::string::npos) {
      throw std::runtime_error("out of luck");
    }
  };
  manager->StartUpdateAll();
  manager->WaitForUpdateThread();
  EXPECT_EQ(world.delegate.errors, std::vector<std::string>{"download a.txt failed!"});
  EXPECT_EQ(world.dialogs, 0);
  world.Drain();
  EXPECT_EQ(world.dialogs, 7);
}

TEST(ResourceManagerTest, SafeResourceNames) {
  const std::pair<std::string, bool> cases[] = {
      {"a.png", true},
      {"ui/x/b.png", true},
      {"..a/b..", true},
      {"", false},
      {"/etc/passwd", false},
      {"../a", false},
      {"ui/../../a", false},
      {"ui/..", false},
      {"./a", false},
      {"ui//a", false},
      {"ui/", false},
      {"ui\\..\\a", false},
      {std::string("a\0b", 3), false},
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
      // The updater's own files at the top of "tempData"; the same names
      // below a directory are plain resources.
      {"savemd5list.dat", false},
      {"Tem_game_tem.ver", false},
      {"Tem_resource_tem.ver", false},
      {"ui/savemd5list.dat", true},
      {"savemd5list.dat.png", true},
      // The files the version reader trusts, at any depth: the search
      // paths reach into folders of "tempData".
      {"game.ver", false},
      {"resource.ver", false},
      {"game_tem.ver", false},
      {"resource_tem.ver", false},
      {"iphone/game.ver", false},
      {"lang.zh_CN/iphone/resource.ver", false},
      {"ui/game_tem.ver", false},
      {"game.ver.png", true},
      {"ui/xgame.ver", true},
      // Nor a directory of such a name, which the file would stand in the
      // way of (or that would stand in the file's).
      {"savemd5list.dat/x", false},
      {"Tem_resource_tem.ver/a/b", false},
      {"ui/savemd5list.dat/x", true},
      {"Tem_unpacked.part", false},
      {"ui/Tem_unpacked.part", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ResourceManager::IsSafeResourceName(c.first), c.second) << c.first;
}

// A list naming one of the updater's own files, or a file where another
// entry needs a directory, is refused whole (as a traversal is), with the
// reason in the log; the version files and the resume list stay as they were.
TEST(ResourceManagerTest, NamesThatWouldReplaceTheUpdatersOwnFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // ids 1, 2, ... in this order
    std::string refusal;             // "" when the list is used
  };
  const Case cases[] = {
      {"plain names", {"a.txt", "ui/b.png", "ui/x/c.png"}, ""},
      {"the resume list", {"a.txt", "savemd5list.dat"}, "unsafe name: savemd5list.dat"},
      {"the resource version", {"resource_tem.ver"}, "unsafe name: resource_tem.ver"},
      {"the game version", {"game_tem.ver", "a.txt"}, "unsafe name: game_tem.ver"},
      {"a version's temporary copy", {"Tem_resource_tem.ver"}, "unsafe name: Tem_resource_tem.ver"},
      {"the package's game version", {"a.txt", "game.ver"}, "unsafe name: game.ver"},
      {"the package's resource version", {"resource.ver"}, "unsafe name: resource.ver"},
      {"a version file in a searched folder", {"iphone/game.ver"}, "unsafe name: iphone/game.ver"},
      {"the resume list below a directory", {"ui/savemd5list.dat", "ui/Tem_game_tem.ver"}, ""},
      {"a file that a later entry uses as a directory", {"ui", "ui/b.png"}, "name used as a directory: ui"},
      {"a directory that a later entry names as a file", {"ui/x/b.png", "ui/x"}, "name used as a directory: ui/x"},
      {"a file two levels above another", {"ui/x", "ui/x/y/c.png"}, "name used as a directory: ui/x"},
      {"names that only begin alike", {"ui", "uix/b.png", "ui.png/c"}, ""},
      // What is written under one name never stands on another resource
      // or on a name too long for the file system.
      {"a name and the copy it was written through", {"Tem_a", "a", "ui/Tem_b", "ui/b"}, ""},
      {"the longest names", {std::string(255, 'n'), "d/" + std::string(253, 'm')}, ""},
      {"a directory named as the resume list", {"savemd5list.dat/x"}, "unsafe name: savemd5list.dat/x"},
      {"a directory named as a version file", {"a.txt", "game_tem.ver/y"}, "unsafe name: game_tem.ver/y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    for (const std::string& name : c.names) world.Add(name, "content of " + name);
    world.PublishList();
    const Files own{{"game_tem.ver", "1.2.3"}, {"resource_tem.ver", "36"}, {"savemd5list.dat", ""}};
    for (const auto& f : own) WriteFile(world.temp + f.first, f.second);
    std::vector<std::string> log;
    std::mutex logMutex;
    world.onLog = [&](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex);
      log.push_back(line);
    };
    auto manager = world.Make();
    const int accepted = world.RunUpdate(*manager);
    if (c.refusal.empty()) {
      EXPECT_EQ(accepted, 1);
      EXPECT_EQ(world.delegate.successes, 1);
      EXPECT_EQ(world.Landed(), world.contents);
      continue;
    }
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(world.server.Requests(), std::vector<std::string>{kDiffPath});
    EXPECT_NE(std::find(log.begin(), log.end(), "difference list refused: " + c.refusal), log.end());
    Files files = ListFiles(world.temp);
    EXPECT_EQ(files, own);
  }
}

// A server that trickles or falls silent costs a file its own time bound,
// not seven whole time-outs: the low-speed limit ends each attempt, and the
// file's time ends its retries.
TEST(ResourceManagerTest, ASlowOrSilentServerFailsTheFileWithinItsTime) {
  struct Case {
    const char* name;
    std::function<void(Route&)> misbehave;
  };
  const Case cases[] = {
      {"trickles a byte at a time", [](Route& r) { r.trickleMs = 100; }},
      {"silent before its answer", [](Route& r) { r = FailingFirst(r, 100, Failure::Slow, 60000); }},
      {"silent after its head", [](Route& r) { r.stallAfter = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    // Only the new bounds can end an attempt early: the whole-transfer
    // time-out alone would hold each of the seven tries for a minute.
    world.settings.timeoutMs = 60000;
    world.settings.lowSpeedBytes = 1000;
    world.settings.lowSpeedSeconds = 1;
    world.settings.fileTimeMs = 1500;
    world.Add("a.txt", std::string(5000, 'a') + "end");
    world.PublishList();
    Route route = world.FileRoute("a.txt");
    c.misbehave(route);
    world.server.Set(World::FilePath("a.txt"), route);
    auto manager = world.Make();
    ASSERT_EQ(world.RunUpdate(*manager), 1);
    EXPECT_EQ(world.delegate.errors, std::vector<std::string>{"download a.txt failed!"});
    // An attempt lasts the low-speed second; the second has what is left of
    // the file's 1.5 s, and then no time remains for a third.
    const int attempts = world.server.Count(World::FilePath("a.txt"));
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, 2);
    EXPECT_TRUE(world.Landed().empty());
  }
}

// A file that arrives slowly but steadily moves the bar while it arrives;
// the values in between stay short of what the whole file reports.
TEST(ResourceManagerTest, TheBarMovesWhileAFileArrives) {
  World world;
  std::string noise(60000, '\0');
  std::uint32_t seed = 12345;
  for (char& ch : noise) {
    seed = seed * 1103515245u + 12345u;
    ch = static_cast<char>(seed >> 24);  // does not pack: the body stays as long
  }
  world.Add("a.txt", "small");
  world.Add("big.bin", noise);
  world.PublishList();
  Route slow = world.FileRoute("big.bin");
  slow.trickleMs = 5;
  slow.trickleBytes = 4000;
  world.server.Set(World::FilePath("big.bin"), slow);
  auto manager = world.Make();
  ASSERT_EQ(world.RunUpdate(*manager), 1);
  EXPECT_EQ(world.delegate.successes, 1);
  const std::vector<int>& progress = world.delegate.progress;
  ASSERT_GE(progress.size(), 3u) << "no value between the two files' reports";
  EXPECT_EQ(progress.front(), 0);  // "small" is 5 bytes of 60005
  EXPECT_EQ(progress.back(), 100);
  for (std::size_t i = 1; i + 1 < progress.size(); ++i) {
    EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_LT(progress[i], 100);
  }
}

// fork copies only the calling thread: a lock another thread holds at that
// moment (the sanitizer's allocator lock, say) stays locked in the child for
// ever. True when every other thread of the process sleeps in a blocking
// call, so none is inside the allocator.
bool OtherThreadsAsleep() {
  const std::string self = std::to_string(::gettid());
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    if (task.path().filename() == self) continue;
    const std::string stat = ReadFile(task.path().string() + "/stat");
    const std::size_t close = stat.rfind(')');                             // the name may hold spaces and parentheses
    if (close == std::string::npos || close + 2 >= stat.size()) continue;  // the thread has just gone
    if (stat[close + 2] != 'S') return false;
  }
  return !ec;
}

// A killed update leaves no half-written file: the child is killed while a
// body is arriving; what landed is whole and the next run resumes.
TEST(ResourceManagerTest, KilledMidFileLeavesNoHalfWrittenFile) {
  World world;
  world.Add("a.txt", "alpha");
  world.Add("ui/big.bin", std::string(200000, 'q') + "tail");
  world.PublishList();
  Route stalling = world.FileRoute("ui/big.bin");
  stalling.stallAfter = stalling.body.size() / 2;
  world.server.Set(World::FilePath("ui/big.bin"), stalling);

  const auto quiet = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!OtherThreadsAsleep() && std::chrono::steady_clock::now() < quiet) std::this_thread::yield();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto manager = world.Make();
    manager->CreateTempDirectory();
    if (manager->UpdateMd5List()) manager->_UpdateAllFile();
    ::_exit(0);
  }
  const bool stalled = world.server.WaitForStall(std::chrono::seconds(20));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(stalled);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(world.Landed(), (Files{{"a.txt", "alpha"}}));
  const Entry& a = world.entries[0];
  EXPECT_EQ(ReadFile(world.temp + "savemd5list.dat"), "1,a.txt," + a.md5 + "," + std::to_string(a.size) + "\n");

  world.server.Set(World::FilePath("ui/big.bin"), world.FileRoute("ui/big.bin"));
  auto manager = world.Make();
  ASSERT_EQ(world.RunUpdate(*manager), 1);
  EXPECT_EQ(world.Landed(), (Files{{"a.txt", "alpha"}, {"ui/big.bin", world.contents["ui/big.bin"]}}));
  EXPECT_EQ(world.server.Count(World::FilePath("a.txt")), 1);
}

}  // namespace

namespace {

// Versions that cannot be written are an error, not a success, and the
// resume list stays so the next start does not begin again from nothing.
TEST(ResourceManagerTest, UnwritableVersionFileIsReportedAndKeepsTheResumeList) {
  World world;
  world.Add("a.txt", "alpha");
  world.PublishList();
  WriteFile(world.temp + "resource_tem.ver/blocker", "a directory where the version file goes");
  auto manager = world.Make();
  ASSERT_EQ(world.RunUpdate(*manager), 1);
  EXPECT_EQ(world.delegate.errors, std::vector<std::string>{"saving the versions failed!"});
  EXPECT_EQ(world.delegate.successes, 0);
  EXPECT_EQ(world.version.m_LResVer, "36");
  EXPECT_TRUE(std::filesystem::exists(world.temp + "savemd5list.dat"));
}

}  // namespace

namespace {

// A download straight into a file replaces it only after a whole, good
// transfer; anything else keeps the file that was there and leaves no
// partial copy beside it.
TEST(ResourceManagerTest, DownloadRemoteFileReplacesTheFileOnlyWhenWhole) {
  struct Case {
    const char* name;
    std::function<void(World&)> script;  // serves /files/a.bin
    std::int64_t maxFileBytes;
    bool ok;
    std::string content;  // of the local file afterwards
    int fetches;
  };
  const std::string body(5000, 'z');
  const Case cases[] = {
      {"normal", [&](World& w) { w.server.SetBody("/files/a.bin", body); }, 64 << 20, true, body, 1},
      {"server error",
       [](World& w) {
         w.server.Set("/files/a.bin", Route{500, "oops", {}});
       },
       64 << 20, false, "old", 1},
      {"missing", [](World&) {}, 64 << 20, false, "old", 1},
      {"truncated",
       [&](World& w) {
         w.server.Set("/files/a.bin", FailingFirst(Route{200, body, {}}, 1, Failure::Truncate));
       },
       64 << 20, false, "old", 1},
      {"closed mid-chunk",
       [&](World& w) {
         w.server.Set("/files/a.bin", FailingFirst(Route{200, body, {}}, 1, Failure::CloseMidChunk));
       },
       64 << 20, false, "old", 1},
      {"redirect not followed",
       [&](World& w) {
         w.server.Set("/files/a.bin", Route{302, "", {{"Location", "/files/b.bin"}}});
         w.server.SetBody("/files/b.bin", body);
       },
       64 << 20, false, "old", 1},
      {"oversize", [&](World& w) { w.server.SetBody("/files/a.bin", body); }, 4096, false, "old", 1},
      {"slow",
       [&](World& w) {
         w.server.Set("/files/a.bin", FailingFirst(Route{200, body, {}}, 1, Failure::Slow, 1500));
       },
       64 << 20, false, "old", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.settings.timeoutMs = 500;  // below the slow answer
    world.settings.maxFileBytes = c.maxFileBytes;
    c.script(world);
    const std::string local = world.root.path + "a.bin";
    WriteFile(local, "old");
    auto manager = world.Make();
    EXPECT_EQ(manager->DownloadRemoteFile(world.server.BaseUrl() + "/files", "a.bin", local.c_str()), c.ok);
    EXPECT_EQ(ReadFile(local), c.content);
    EXPECT_EQ(ListFiles(world.root.path), (Files{{"a.bin", c.content}}));  // no ".part" left
    EXPECT_EQ(world.server.Count("/files/a.bin"), c.fetches);
    EXPECT_EQ(world.server.Count("/files/b.bin"), 0);
  }
}

TEST(ResourceManagerTest, DownloadRemoteFileRefusesWhatItCannotUse) {
  World world;
  world.server.SetBody("/files/a.bin", "data");
  auto manager = world.Make();
  const std::string base = world.server.BaseUrl() + "/files";
  EXPECT_FALSE(manager->DownloadRemoteFile("", "a.bin", (world.root.path + "a.bin").c_str()));
  EXPECT_FALSE(manager->DownloadRemoteFile(base, "", (world.root.path + "a.bin").c_str()));
  // A folder that does not exist: nothing can be opened, nothing is asked.
  EXPECT_FALSE(manager->DownloadRemoteFile(base, "a.bin", (world.root.path + "no/such/a.bin").c_str()));
  EXPECT_EQ(world.server.Count("/files/a.bin"), 0);
  // The handle stays usable after the refusal.
  EXPECT_TRUE(manager->DownloadRemoteFile(base, "a.bin", (world.root.path + "a.bin").c_str()));
  EXPECT_EQ(ReadFile(world.root.path + "a.bin"), "data");
}

// The digest of the file the search paths find: the downloaded copy wins
// over the package's; missing and empty files give the empty text.
TEST(ResourceManagerTest, GetFileMd5ReadsThroughTheSearchPaths) {
  ScratchDir dir;
  WriteFile(dir.path + "pkg/iphone/abc.txt", "package copy");
  WriteFile(dir.path + "w/tempData/iphone/abc.txt", "abc");
  WriteFile(dir.path + "pkg/iphone/empty.txt", "");
  WriteFile(dir.path + "pkg/root.txt", "message digest");
  WriteFile(dir.path + "pkg/iphone/big.bin", std::string(200000, 'k'));
  engine::FileUtils files(dir.path + "pkg/", dir.path + "w/");
  files.setSearchPaths({dir.path + "w/tempData/iphone", "iphone"});
  EXPECT_EQ(ResourceManager::GetFileMd5(files, "abc.txt"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ResourceManager::GetFileMd5(files, "root.txt"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(ResourceManager::GetFileMd5(files, "big.bin"), Md5Hex(std::string(200000, 'k')));  // read in blocks
  EXPECT_EQ(ResourceManager::GetFileMd5(files, "empty.txt"), "");
  EXPECT_EQ(ResourceManager::GetFileMd5(files, "missing.txt"), "");
  EXPECT_EQ(ResourceManager::GetFileMd5(files, ""), "");
}

}  // namespace

namespace {

// A screen that is the update's delegate can go while the update thread
// runs (the loading scene replaced): once it has detached, the thread's
// later reports reach nobody instead of freed memory, and a delegate set
// afterwards is the one told.
TEST(ResourceManagerTest, ADelegateThatGoesMidUpdateIsToldNothingMore) {
  World world;
  world.settings.lowSpeedBytes = 1000;
  world.settings.lowSpeedSeconds = 1;
  world.settings.fileTimeMs = 1200;
  world.Add("a.txt", "alpha");
  world.Add("ui/big.bin", std::string(200000, 'q'));
  world.PublishList();
  Route stalling = world.FileRoute("ui/big.bin");
  stalling.stallAfter = 0;
  world.server.Set(World::FilePath("ui/big.bin"), stalling);
  auto manager = world.Make();
  auto screen = std::make_unique<Recorder>();
  manager->setDelegate(screen.get());
  manager->CreateTempDirectory();
  ASSERT_EQ(manager->UpdateMd5List(), 1);
  manager->StartUpdateAll();
  ASSERT_TRUE(world.server.WaitForStall(std::chrono::seconds(20)));
  {
    std::lock_guard<std::mutex> lock(screen->mutex);
    EXPECT_FALSE(screen->progress.empty()) << "the first file's report reached the screen";
  }
  screen.reset();  // the thread is inside the second file's transfer
  EXPECT_EQ(manager->delegate(), nullptr);
  manager->WaitForUpdateThread();
  EXPECT_TRUE(world.delegate.errors.empty());

  // The delegate set for the next run hears that run.
  Recorder next;
  manager->setDelegate(&next);
  manager->UpdateMd5List();
  manager->StartUpdateAll();
  manager->WaitForUpdateThread();
  EXPECT_EQ(next.errors, std::vector<std::string>{"download ui/big.bin failed!"});
  manager->setDelegate(nullptr);
}

}  // namespace

namespace {

// Links planted inside "tempData" send no write elsewhere: each folder of a
// path is opened without following a link (a link in a folder's place gives
// way to a real folder), and files are made afresh, never through a link.
TEST(ResourceManagerTest, LinksInsideTempDataAreNotFollowed) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // below the root -> below "outside/"
  };
  const Case cases[] = {
      {"a folder", {{"tempData/ui", ""}}},
      {"a folder two levels down", {{"tempData/ui", "deep"}}},
      {"the temporary name of a file", {{"tempData/Tem_unpacked.part", "victim.txt"}}},
      {"the temporary name in a folder", {{"tempData/ui/Tem_unpacked.part", "victim.txt"}}},
      {"the resume list", {{"tempData/savemd5list.dat", "victim.txt"}}},
      {"a version's temporary copy", {{"tempData/Tem_game_tem.ver", "victim.txt"}}},
      {"tempData itself", {{"tempData", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    const std::string outside = world.root.path + "outside/";
    WriteFile(outside + "victim.txt", "keep me");
    WriteFile(outside + "deep/x/keep.txt", "keep me too");
    const Files before = ListFiles(outside);
    std::filesystem::create_directories(world.temp);
    for (const auto& link : c.links) {
      std::filesystem::remove_all(world.root.path + link.first);
      std::filesystem::create_directories(std::filesystem::path(world.root.path + link.first).parent_path());
      std::filesystem::create_symlink(outside + link.second, world.root.path + link.first);
    }
    world.Add("a.txt", "alpha");
    world.Add("ui/b.png", "beta");
    world.Add("ui/x/c.png", "gamma");
    world.PublishList();
    auto manager = world.Make();
    ASSERT_EQ(world.RunUpdate(*manager), 1);
    EXPECT_TRUE(world.delegate.errors.empty()) << world.delegate.errors.front();
    EXPECT_EQ(world.delegate.successes, 1);
    EXPECT_EQ(ListFiles(outside), before);
    EXPECT_FALSE(std::filesystem::is_symlink(world.root.path + "tempData"));
    EXPECT_EQ(world.Landed(), world.contents);
    EXPECT_EQ(ReadFile(world.temp + "game_tem.ver"), "1.2.5");
  }
}

}  // namespace
