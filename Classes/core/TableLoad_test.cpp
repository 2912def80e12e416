#include "TableLoad.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameTables.h"
#include "LayoutDocuments.h"
#include "MultiThreadLoader.h"
#include "PreloadList.h"

namespace {

// Reads the demo data set, except the names in `missing`; every name asked
// is recorded.
struct DemoReader {
  std::vector<std::string> missing;
  std::string preload;  // "preload.list" when not empty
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

  // Published on the game thread: the holder gets the rules' tables.
  GameTables holder;
  loaded->moveInto(holder);
  ASSERT_NE(holder.config, nullptr);
  EXPECT_FALSE(holder.config->records.empty());
  EXPECT_NE(holder.activities, nullptr);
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
  PreloadTargets targets{loaders, layouts, atlases, skeletons,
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

}  // namespace
