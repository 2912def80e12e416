// The table load over the login area's logo layer: a broken table's message
// and the progress bar on the screen that shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CLogoLayer.h"
#include "Dialog.h"
#include "Global.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "SpineAnimation.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"
#include "text/Label.h"

namespace {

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

class LogoTableLoadTest : public ::testing::Test {
protected:
  LogoTableLoadTest() {
    engine::FileUtils::sharedFileUtils()->setSearchPaths({m_driver.writablePath()});
    m_global.tableProgress = [this](float p) { m_progress.push_back(p); };
  }
  ~LogoTableLoadTest() override {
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

// A broken table stops the start at loading: nothing is published, the bar
// never fills, the log names the table, the line and the reason, and the
// logo layer shows a message naming the table.
TEST_F(LogoTableLoadTest, ABrokenTableStopsTheStartWithItsName) {
  int cutLine = 0;
  write("StageTable.csv", halfStageTable(&cutLine));
  Global global{m_network};
  engine::Scene* scene = engine::Scene::create();
  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  m_driver.director()->runWithScene(scene);
  m_driver.frame();
  std::vector<std::string> log;
  engine::LogCapture capture(log);
  ASSERT_EQ(global.CreateLoadTablesThread(), 0);
  while (!global.tableThreadDone()) std::this_thread::yield();
  m_driver.frames(3);

  EXPECT_EQ(global.m_pStageTable, nullptr);
  EXPECT_EQ(global.m_pSkillTable, nullptr);
  EXPECT_LT(logo->m_fProgress, 1.0f);
  EXPECT_NE(global.m_pSceneState->getCurSceneState(), SceneState::kTablesLoaded);
  EXPECT_NE(engine::UserDefault::sharedUserDefault()->getIntegerForKey("StatBehavior"), 400);
  const std::string expectedLine = "table StageTable.csv cannot be used: the file ends inside its last row";
  auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(expectedLine, 0) == 0; });
  ASSERT_NE(it, log.end());
  EXPECT_NE(it->find("(line " + std::to_string(cutLine) + ")"), std::string::npos) << *it;
  Dialog* message = logo->failureMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getType(), Dialog::DT_NOTICE);
  bool named = false;
  std::vector<engine::Node*> nodes{message};
  while (!nodes.empty()) {
    engine::Node* node = nodes.back();
    nodes.pop_back();
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node))
      named = named || std::string(label->getString()).find("StageTable.csv: ") != std::string::npos;
    for (engine::Node* child : node->getChildren()) nodes.push_back(child);
  }
  EXPECT_TRUE(named);
}

// Without a test's sink the progress goes to the logo layer of the running
// scene, ending at 1 once the tables are published.
TEST_F(LogoTableLoadTest, TheLogoLayerShowsTheProgress) {
  Global global{m_network};
  engine::Scene* scene = engine::Scene::create();
  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  m_driver.director()->runWithScene(scene);
  m_driver.frame();
  ASSERT_EQ(global.CreateLoadTablesThread(), 0);
  while (!global.tableThreadDone()) std::this_thread::yield();
  EXPECT_EQ(logo->m_fProgress, 0.0f);
  m_driver.frame();
  EXPECT_EQ(logo->m_fProgress, 1.0f);
}

}  // namespace
