#include "TableLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Dialog.h"
#include "GameTables.h"
#include "Global.h"
#include "LayoutDocuments.h"
#include "InstalledService.h"
#include "LoadingScreenService.h"
#include "MultiThreadLoader.h"
#include "NetworkManager.h"
#include "PreloadList.h"
#include "SceneState.h"
#include "SpineAnimation.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"

namespace {

// Reads the demo data set, except the names in `missing`; every name asked
// is recorded.
struct DemoReader {
  std::vector<std::string> missing;
  std::map<std::string, std::string> replaced;  // name -> the bytes read instead
  std::string preload;                          // "preload.list" when not empty
  std::mutex mutex;
  std::vector<std::string> asked;

  bool operator()(const std::string& name, std::string* bytes) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      asked.push_back(name);
    }
    if (name == "preload.list") {
      if (preload.empty()) return false;
      *bytes = preload;
      return true;
    }
    for (const auto& m : missing)
      if (m == name) return false;
    if (auto it = replaced.find(name); it != replaced.end()) {
      *bytes = it->second;
      return true;
    }
    std::ifstream in(std::string(GAME_RESOURCES_DIR) + name, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *bytes = s.str();
    return true;
  }
};

std::unique_ptr<LoadedTables> loadAll(TableThread& thread) {
  while (!thread.done()) std::this_thread::yield();
  return thread.take();
}

std::string demoFile(const std::string& name) {
  std::ifstream in(std::string(GAME_RESOURCES_DIR) + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first half of the package's stage table, cut inside a row, and the
// line that row starts on.
std::string halfStageTable(int* line) {
  const std::string whole = demoFile("StageTable.csv");
  std::string half = whole.substr(0, whole.size() / 2);
  half.resize(half.rfind(','));  // before a delimiter: the row is short
  *line = 1 + static_cast<int>(std::count(half.begin(), half.end(), '\n'));
  return half;
}

// Broken copies of package tables: each is named with the line and the
// reason the reader stopped at, instead of loading as an empty table.
TEST(TableThread, BrokenTablesAreListedWithTheirLineAndReason) {
  int cutLine = 0;
  const std::string halfStage = halfStageTable(&cutLine);
  std::string dungeon = demoFile("DungeonTable.csv");
  std::size_t third = 0;
  for (int i = 0; i < 2; ++i) third = dungeon.find('\n', third) + 1;
  dungeon.insert(dungeon.find(',', third) + 1, "\"");  // a field of line 3 opens a quote
  std::string garbage(3000, '\0');
  std::uint32_t seed = 7;
  for (char& c : garbage) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }

  DemoReader reader;
  reader.missing = {"FaceTable.csv"};
  reader.replaced = {{"StageTable.csv", halfStage},
                     {"DungeonTable.csv", dungeon},
                     {"ConfigTable.csv", garbage},
                     {"BuffTable.csv", ""}};
  TableThread thread;
  thread.start({[&](const std::string& n, std::string* b) { return reader(n, b); }, nullptr, nullptr});
  std::unique_ptr<LoadedTables> loaded = loadAll(thread);
  ASSERT_NE(loaded, nullptr);

  struct Expected {
    const char* file;
    std::string reason;  // a part of it
  };
  const Expected expected[] = {
      // In load order.
      {"BuffTable.csv", "the file is empty"},
      {"ConfigTable.csv", "(line "},
      {"DungeonTable.csv", "a quote opened here is never closed)"},
      {"StageTable.csv", "the file ends inside its last row"},
  };
  ASSERT_EQ(loaded->failures.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].file);
    EXPECT_EQ(loaded->failures[i].file, expected[i].file);
    EXPECT_NE(loaded->failures[i].reason.find(expected[i].reason), std::string::npos) << loaded->failures[i].reason;
  }
  EXPECT_NE(loaded->failures[2].reason.find("(line 3, byte"), std::string::npos) << loaded->failures[2].reason;
  EXPECT_NE(loaded->failures[3].reason.find("(line " + std::to_string(cutLine) + ")"), std::string::npos)
      << loaded->failures[3].reason;
  EXPECT_TRUE(loaded->m_pStageTable->records.empty());
  // A missing file is not a broken one: the table stays empty, as before.
  EXPECT_EQ(loaded->missing, std::vector<std::string>{"FaceTable.csv"});

  const std::string message = DescribeTableFailures(loaded->failures);
  for (const Expected& e : expected) EXPECT_NE(message.find(std::string(e.file) + ": "), std::string::npos) << message;
}

// Tables the game holds are not built again from the same bytes; other
// bytes for one of them give a new table.
TEST(TableThread, AFileWithTheBytesOfATableInUseIsNotBuiltAgain) {
  DemoReader reader;
  auto inUse = std::make_shared<TablesInUse>();
  (*inUse)["ConfigTable.csv"] = demoFile("ConfigTable.csv");
  (*inUse)["DictionaryTable.csv"] = "Id,Text\n1,an older text\n";
  TableThread thread;
  thread.start({[&](const std::string& n, std::string* b) { return reader(n, b); }, nullptr, nullptr, inUse});
  std::unique_ptr<LoadedTables> loaded = loadAll(thread);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->unchanged, std::vector<std::string>{"ConfigTable.csv"});
  EXPECT_EQ(loaded->m_pConfigTable, nullptr);
  ASSERT_NE(loaded->m_pDictionaryTable, nullptr);
  EXPECT_FALSE(loaded->m_pDictionaryTable->records.empty());
  ASSERT_NE(loaded->m_pSkillTable, nullptr);
  EXPECT_TRUE(loaded->failures.empty());
}

TEST(TableThread, ProgressRunsFromZeroThroughEachTableToOne) {
  DemoReader reader;
  reader.missing = {"FaceTable.csv"};
  std::vector<float> steps;  // written by the table thread only, read after take
  TableThread thread;
  EXPECT_EQ(thread.take(), nullptr);
  thread.start({[&](const std::string& n, std::string* b) { return reader(n, b); },
                [&](float p) { steps.push_back(p); }, nullptr});
  std::unique_ptr<LoadedTables> loaded = loadAll(thread);
  ASSERT_NE(loaded, nullptr);

  std::vector<float> expected{0};
  for (int k = 1; k <= 52; ++k) expected.push_back(static_cast<float>(k) / 56);
  expected.push_back(1);
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(reader.asked.front(), "SkillTable.csv");
  EXPECT_EQ(reader.asked[4], "ConfigTable.csv");
  EXPECT_EQ(reader.asked[51], "MonthSignTable.csv");
  EXPECT_EQ(reader.asked.size(), 52u);  // no preload targets: the list is not read

  // The missing file gave an empty table with its error; the rest loaded.
  ASSERT_NE(loaded->m_pFaceTable, nullptr);
  EXPECT_TRUE(loaded->m_pFaceTable->records.empty());
  EXPECT_FALSE(loaded->m_pFaceTable->errorText.empty());
  EXPECT_FALSE(loaded->m_pConfigTable->records.empty());
  EXPECT_FALSE(loaded->m_pMonthSignTable->records.empty());
  EXPECT_TRUE(loaded->m_pDictionaryTable->errorText.empty());

  // Published on the game thread: the holder gets each of the rules' tables,
  // the very one loaded from its file.
  const LoadedTables& l = *loaded;
  const std::vector<std::pair<const char*, const void*>> handed = {
      {"config", l.m_pConfigTable.get()},
      {"strFilter", l.m_pStrFilterTable.get()},
      {"items", l.m_pItemTable.get()},
      {"equips", l.m_pEquipTable.get()},
      {"pets", l.m_pPetTable.get()},
      {"playerExp", l.m_pPlayerExpTable.get()},
      {"evolutionReq", l.m_pEvolutionReqTable.get()},
      {"attrPatterns", l.m_pAttrPatternTable.get()},
      {"curves", l.m_pCurveTable.get()},
      {"vip", l.m_pVipTable.get()},
      {"exchanges", l.m_pExchangeTable.get()},
      {"dungeons", l.m_pDungeonTable.get()},
      {"stages", l.m_pStageTable.get()},
      {"battles", l.m_pBattleTable.get()},
      {"teamSkills", l.m_pTeamSkillTable.get()},
      {"worldBosses", l.m_pWorldBossTable.get()},
      {"mainTasks", l.m_pMainTaskTable.get()},
      {"activities", l.m_pActivityTable.get()},
      {"monsters", l.m_pMonsterTable.get()},
      {"characters", l.m_pCharacterTable.get()},
      {"lackRes", l.m_pLackResRedirectTable.get()},
  };
  GameTables holder;
  loaded->moveInto(holder);
  const std::vector<const void*> got = {
      holder.config.get(),    holder.strFilter.get(),  holder.items.get(),        holder.equips.get(),
      holder.pets.get(),      holder.playerExp.get(),  holder.evolutionReq.get(), holder.attrPatterns.get(),
      holder.curves.get(),    holder.vip.get(),        holder.exchanges.get(),    holder.dungeons.get(),
      holder.stages.get(),    holder.battles.get(),    holder.teamSkills.get(),   holder.worldBosses.get(),
      holder.mainTasks.get(), holder.activities.get(), holder.monsters.get(),     holder.characters.get(),
      holder.lackRes.get(),
  };
  ASSERT_EQ(got.size(), handed.size());
  for (std::size_t i = 0; i < handed.size(); ++i) {
    EXPECT_NE(handed[i].second, nullptr) << handed[i].first;
    EXPECT_EQ(got[i], handed[i].second) << handed[i].first;
  }
  EXPECT_FALSE(holder.config->records.empty());
  EXPECT_EQ(thread.take(), nullptr);
}

TEST(TableThread, RunsThePreloadListAfterTheTables) {
  DemoReader reader;
  reader.preload = "ske,spine/a.json\r\nimg,a.png\n";
  LoaderList loaders;
  LayoutDocumentCache layouts{[](const std::string&, std::string*) { return false; }};
  AtlasFiles atlases;
  SkeletonFiles skeletons;
  std::vector<std::string> images;
  PreloadTargets targets{loaders,
                         layouts,
                         atlases,
                         skeletons,
                         [](const std::string& n, std::string* b) {
                           *b = "bytes of " + n;
                           return true;
                         },
                         [&](const std::string& n) { images.push_back(n); }};
  TableThread thread;
  thread.start({[&](const std::string& n, std::string* b) { return reader(n, b); }, nullptr, &targets});
  ASSERT_NE(loadAll(thread), nullptr);
  EXPECT_EQ(images, (std::vector<std::string>{"a.png"}));
  while (!loaders.empty())
    if (!loaders.completeOne()) std::this_thread::yield();
  EXPECT_EQ(skeletons, (SkeletonFiles{{"spine/a.json", "bytes of spine/a.json"}}));
}

// The table load as the game runs it: a Global over the demo data set (the
// package root) and a scratch folder searched first, as "tempData" is.
class GlobalTableLoadTest : public ::testing::Test {
protected:
  GlobalTableLoadTest() {
    engine::FileUtils::sharedFileUtils()->setSearchPaths({m_driver.writablePath()});
    m_global.tableProgress = [this](float p) { m_progress.push_back(p); };
  }
  ~GlobalTableLoadTest() override {
    SpineAnimation::sAtlasFileCache.clear();
    SpineAnimation::sSkeletonFileCache.clear();
  }

  void write(const std::string& name, const std::string& bytes) {
    std::string path = m_driver.writablePath() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  }
  // Waits for the table thread, then steps the frame that publishes.
  void finishLoad() {
    while (!m_global.tableThreadDone()) std::this_thread::yield();
    m_driver.frame();
  }

  engine::TestDriver m_driver{[] {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    return o;
  }()};
  NetworkManager m_network;
  Global m_global{m_network};
  std::vector<float> m_progress;
};

TEST_F(GlobalTableLoadTest, ProgressStepsThenTheTablesArePublishedOnTheGameThread) {
  m_global.Init();  // the channel SDK has not reported yet: nothing loads
  EXPECT_EQ(m_global.m_pConfigTable, nullptr);
  m_global.m_bSdkReady = true;
  m_global.Init();  // the configuration and dictionary tables alone
  ASSERT_NE(m_global.m_pConfigTable, nullptr);
  ASSERT_NE(m_global.m_pDictionaryTable, nullptr);
  EXPECT_EQ(m_global.m_tables.configText(1037), "160");
  EXPECT_EQ(m_global.m_pSkillTable, nullptr);
  const tables::ConfigTable* packaged = m_global.m_pConfigTable.get();

  // A downloaded configuration, found first, replaces the packaged one.
  write("ConfigTable.csv", "Id,Name,Note,Data\n1037,a,,99\n4052,b,,1\n");
  ASSERT_EQ(m_global.CreateLoadTablesThread(), 0);
  EXPECT_EQ(m_global.CreateLoadTablesThread(), -1);  // once per process
  while (!m_global.tableThreadDone()) std::this_thread::yield();
  // Nothing is published before the game thread's frame.
  EXPECT_EQ(m_global.m_pConfigTable.get(), packaged);
  EXPECT_EQ(m_global.m_pSkillTable, nullptr);
  EXPECT_TRUE(m_global.m_mapSkillDelay.empty());
  m_driver.frame();

  std::vector<float> expected{0};
  for (int k = 1; k <= 52; ++k) expected.push_back(static_cast<float>(k) / 56);
  expected.push_back(1);
  EXPECT_EQ(m_progress, expected);

  // Every slot holds its table; the rules' holder has each of its own.
  ASSERT_NE(m_global.m_pSkillTable, nullptr);
  EXPECT_FALSE(m_global.m_pSkillTable->records.empty());
  EXPECT_FALSE(m_global.m_pMonthSignTable->records.empty());
  EXPECT_FALSE(m_global.m_pSharedSDKTable->records.empty());
  const GameTables& t = m_global.m_tables;
  const std::vector<std::pair<const char*, const void*>> rules = {
      {"config", t.config.get()},
      {"strFilter", t.strFilter.get()},
      {"items", t.items.get()},
      {"equips", t.equips.get()},
      {"pets", t.pets.get()},
      {"playerExp", t.playerExp.get()},
      {"evolutionReq", t.evolutionReq.get()},
      {"attrPatterns", t.attrPatterns.get()},
      {"curves", t.curves.get()},
      {"vip", t.vip.get()},
      {"exchanges", t.exchanges.get()},
      {"dungeons", t.dungeons.get()},
      {"stages", t.stages.get()},
      {"battles", t.battles.get()},
      {"teamSkills", t.teamSkills.get()},
      {"worldBosses", t.worldBosses.get()},
      {"mainTasks", t.mainTasks.get()},
      {"activities", t.activities.get()},
      {"monsters", t.monsters.get()},
      {"characters", t.characters.get()},
      {"lackRes", t.lackRes.get()},
  };
  for (const auto& slot : rules) EXPECT_NE(slot.second, nullptr) << slot.first;
  EXPECT_EQ(m_global.m_pMd5List, nullptr);
  EXPECT_EQ(m_global.m_pResourceList, nullptr);
  EXPECT_EQ(m_global.m_tables.configText(1037), "99");
  EXPECT_EQ(m_global.m_nShadeOpacity, 99);
  EXPECT_EQ(engine::UserDefault::sharedUserDefault()->getIntegerForKey("StatBehavior"), 400);

  // The derived indexes, the skill delays among them.
  EXPECT_FALSE(m_global.m_vecEncyclopediaPets.empty());
  EXPECT_FALSE(m_global.m_mapGroupFirstPet.empty());
  const auto& delay = *m_global.m_pSkillDelayTable->records.begin()->second;
  EXPECT_FLOAT_EQ(m_global.getSkillDelay(delay.CharID, delay.ActionName),
                  static_cast<float>(m_global.m_mapSkillDelay.at(delay.CharID + delay.ActionName)) / 1000);
  EXPECT_FLOAT_EQ(m_global.getSkillDelay("hero_warrior.json", "attack"), 0.3f);
  EXPECT_EQ(m_global.getSkillDelay("nobody.json", "attack"), 0.0f);
}

TEST_F(GlobalTableLoadTest, TheStartTablesStayWhenTheirFilesAreUnchanged) {
  m_global.m_bSdkReady = true;
  m_global.Init();
  const tables::ConfigTable* config = m_global.m_pConfigTable.get();
  const tables::DictionaryTable* dictionary = m_global.m_pDictionaryTable.get();
  ASSERT_NE(config, nullptr);
  ASSERT_NE(dictionary, nullptr);
  ASSERT_EQ(m_global.CreateLoadTablesThread(), 0);
  finishLoad();
  EXPECT_EQ(m_global.m_pConfigTable.get(), config);
  EXPECT_EQ(m_global.m_pDictionaryTable.get(), dictionary);
  EXPECT_EQ(m_global.m_tables.configText(1037), "160");
  EXPECT_EQ(m_global.m_nShadeOpacity, 160);
  ASSERT_NE(m_global.m_pSkillTable, nullptr);
  EXPECT_EQ(m_progress.back(), 1);
}

// The game holds another dictionary by the time the set comes: the start's
// one is built again from its bytes, never left empty.
TEST_F(GlobalTableLoadTest, AStartTableReplacedMeanwhileIsBuiltAgainFromItsBytes) {
  m_global.m_bSdkReady = true;
  m_global.Init();
  const std::size_t rows = m_global.m_pDictionaryTable->records.size();
  ASSERT_GT(rows, 0u);
  ASSERT_EQ(m_global.CreateLoadTablesThread(), 0);
  const std::string other = "Id,Text\n1,other\n";
  m_global.m_pDictionaryTable =
      std::make_unique<tables::DictionaryTable>(other.data(), static_cast<unsigned>(other.size()));
  const tables::DictionaryTable* replaced = m_global.m_pDictionaryTable.get();
  finishLoad();
  ASSERT_NE(m_global.m_pDictionaryTable, nullptr);
  EXPECT_NE(m_global.m_pDictionaryTable.get(), replaced);
  EXPECT_EQ(m_global.m_pDictionaryTable->records.size(), rows);
}

// The start-up tables are read again while the table thread runs (the
// dictionary's file has changed meanwhile): the set the thread read is the
// one published, its dictionary built from the bytes the thread compared.
TEST_F(GlobalTableLoadTest, StartTablesReadAgainDuringTheLoadGiveWayToTheThreadsSet) {
  m_global.m_bSdkReady = true;
  m_global.Init();
  const std::size_t rows = m_global.m_pDictionaryTable->records.size();
  ASSERT_GT(rows, 1u);
  ASSERT_EQ(m_global.CreateLoadTablesThread(), 0);
  while (!m_global.tableThreadDone()) std::this_thread::yield();
  write("DictionaryTable.csv", "Id,Text\n1,later\n");
  m_global.PreLoadTable();
  ASSERT_EQ(m_global.m_pDictionaryTable->records.size(), 1u);
  m_driver.frame();
  ASSERT_NE(m_global.m_pDictionaryTable, nullptr);
  EXPECT_EQ(m_global.m_pDictionaryTable->records.size(), rows);
  EXPECT_EQ(m_progress.back(), 1);
}

TEST_F(GlobalTableLoadTest, PreloadKindsAndAFailingLine) {
  write("spine/hero.atlas", "atlas bytes");
  write("spine/hero.json", "skeleton bytes");
  write("preload.list",
        "xml,missing.xml\n"        // cannot be read: logged, skipped
        "bogus,spine/hero.json\n"  // unknown kind: skipped silently
        "\n"
        "img\n"  // one field
        "img,Face/res.png,extra\r\n"
        "atlas,spine/hero.atlas\n"
        "ske,spine/hero.json\r\n"
        "ske,spine/none.json");
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  ASSERT_EQ(m_global.CreateLoadTablesThread(), 0);
  finishLoad();
  EXPECT_EQ(m_progress.back(), 1.0f);
  std::vector<std::string> preloadErrors;
  for (const auto& line : log)
    if (line.rfind("pre load", 0) == 0) preloadErrors.push_back(line);
  EXPECT_EQ(preloadErrors, std::vector<std::string>{"pre load file error: xml,missing.xml"});

  // The two loaders, completed by frames once their threads are done.
  while (!m_global.loaders().empty()) {
    std::this_thread::yield();
    m_driver.frame();
  }
  m_driver.frames(2);  // the image request is read, then completed
  EXPECT_NE(engine::TextureCache::sharedTextureCache()->textureForKey("Face/res.png"), nullptr);
  ASSERT_EQ(SpineAnimation::sAtlasFileCache.count("spine/hero.atlas"), 1u);
  EXPECT_EQ(SpineAnimation::sAtlasFileCache["spine/hero.atlas"].bytes, "atlas bytes");
  EXPECT_EQ(SpineAnimation::sAtlasFileCache["spine/hero.atlas"].directory, "spine");
  EXPECT_EQ(SpineAnimation::sSkeletonFileCache,
            (SkeletonFiles{{"spine/hero.json", "skeleton bytes"}, {"spine/none.json", ""}}));
}

// The loading screen as the table load reaches it, through the service the
// login area installs; installed for the test's lifetime.
struct LoadingScreen : LoadingScreenService {
  LoadingScreen() : before(InstalledService<LoadingScreenService>::install(this)) {}
  ~LoadingScreen() override { InstalledService<LoadingScreenService>::install(before); }
  void setLoadProgress(float value) override { progress.push_back(value); }
  void setLoadStatus(int status) override { statuses.push_back(status); }
  void showTableFailure(const std::string& message) override { failures.push_back(message); }
  LoadingScreenService* before;
  std::vector<float> progress;
  std::vector<int> statuses;
  std::vector<std::string> failures;
};

// A broken table stops the start at loading: nothing is published, the bar
// never fills, the log names the table, the line and the reason, and the
// loading screen is told the failure, naming the table.
TEST_F(GlobalTableLoadTest, ABrokenTableStopsTheStartWithItsName) {
  int cutLine = 0;
  write("StageTable.csv", halfStageTable(&cutLine));
  LoadingScreen screen;
  Global global{m_network};
  m_driver.director()->runWithScene(engine::Scene::create());
  m_driver.frame();
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  ASSERT_EQ(global.CreateLoadTablesThread(), 0);
  while (!global.tableThreadDone()) std::this_thread::yield();
  m_driver.frames(3);

  EXPECT_EQ(global.m_pStageTable, nullptr);
  EXPECT_EQ(global.m_pSkillTable, nullptr);
  EXPECT_TRUE(std::none_of(screen.progress.begin(), screen.progress.end(), [](float p) { return p >= 1.0f; }));
  EXPECT_NE(global.m_pSceneState->getCurSceneState(), SceneState::kTablesLoaded);
  EXPECT_NE(engine::UserDefault::sharedUserDefault()->getIntegerForKey("StatBehavior"), 400);
  const std::string expectedLine = "table StageTable.csv cannot be used: the file ends inside its last row";
  auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(expectedLine, 0) == 0; });
  ASSERT_NE(it, log.end());
  EXPECT_NE(it->find("(line " + std::to_string(cutLine) + ")"), std::string::npos) << *it;
  ASSERT_EQ(screen.failures.size(), 1u);
  EXPECT_NE(screen.failures[0].find("StageTable.csv: "), std::string::npos) << screen.failures[0];
}

// Without a test's sink the status and the progress go to the loading
// screen, the progress on the game thread, ending at 1 once the tables are
// published.
TEST_F(GlobalTableLoadTest, TheLoadingScreenShowsTheProgress) {
  LoadingScreen screen;
  Global global{m_network};
  m_driver.director()->runWithScene(engine::Scene::create());
  m_driver.frame();
  ASSERT_EQ(global.CreateLoadTablesThread(), 0);
  EXPECT_EQ(screen.statuses.size(), 1u);
  while (!global.tableThreadDone()) std::this_thread::yield();
  EXPECT_TRUE(screen.progress.empty());
  m_driver.frame();
  ASSERT_FALSE(screen.progress.empty());
  EXPECT_EQ(screen.progress.back(), 1.0f);
  EXPECT_TRUE(screen.failures.empty());
}

}  // namespace
