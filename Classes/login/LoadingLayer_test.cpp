// The loading scene's pieces on a running scene: the version and server-list
// replies, the scrolling background, the logo layer's progress and the
// splash timing. The whole state machine against the loopback server is
// played by the scenario files (proj.linux/scenarios: boot and the others).
#include "LoadingLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "CCProgerssBar.h"
#include "CLogoLayer.h"
#include "CVersion.h"
#include "Dialog.h"
#include "Global.h"
#include "HttpUpdateServer.h"
#include "LoginBgLayer.h"
#include "LogoLayers.h"
#include "NetworkManager.h"
#include "ResourceManager.h"
#include "SceneState.h"
#include "SceneTestSupport.h"
#include "UpdateTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "text/Label.h"

namespace {

class LoadingTest : public testing::Test, protected coretest::RunningScene {
protected:
  LoadingTest() : global(network) {
    Global::setShared(&global);
    global.dictionary = [](int id) { return "text " + std::to_string(id); };
  }
  ~LoadingTest() override { Global::setShared(nullptr); }
  int state() const { return global.m_pSceneState->getCurSceneState(); }

  NetworkManager network;
  Global global;
};

TEST(LoadingVersion, TheResourceVersionFollowsTheFirstSemicolon) {
  struct Case {
    const char* text;
    const char* game;
    const char* resource;
  };
  const Case cases[] = {
      {"1.0.1;2", "1.0.1", "2"},
      {"1.0.1;0", "1.0.1", "0"},
      // No separator: the whole text is the game version and there is no
      // resource version, so nothing is updated.
      {"1.0.1", "1.0.1", ""},
      {"1.0.1;", "1.0.1", ""},
      {";", "", ""},
      {"1.0.1;2;3", "1.0.1", "2;3"},
  };
  for (const Case& c : cases) {
    std::string game = "old", resource = "old";
    LoadingLayer::splitVersion(c.text, game, resource);
    EXPECT_EQ(game, c.game) << c.text;
    EXPECT_EQ(resource, c.resource) << c.text;
  }
}

TEST_F(LoadingTest, TheServerListChoosesTheDefaultServer) {
  struct Entry {
    const char* name;
    ServerStatus state;
  };
  struct Case {
    const char* remembered;
    std::vector<Entry> servers;
    long random;
    const char* chosen;  // "" none
  };
  const std::vector<Case> cases = {
      {"", {{"A", SS_FINE}, {"B", SS_FINE}}, 0, "A"},
      {"", {{"A", SS_FINE}, {"B", SS_RECOMMEND}, {"C", SS_RECOMMEND}}, 0, "B"},
      {"", {{"A", SS_FINE}, {"B", SS_RECOMMEND}, {"C", SS_RECOMMEND}}, 7, "C"},
      // Exactly one recommended server: it, whatever the random number.
      {"", {{"A", SS_FINE}, {"B", SS_RECOMMEND}, {"C", SS_BUSY}}, 7, "B"},
      {"", {{"A", SS_FINE}, {"B", SS_RECOMMEND}}, 0, "B"},
      // A remembered name chooses the first server of that name, also over a
      // recommended one.
      {"B", {{"A", SS_RECOMMEND}, {"B", SS_FINE}, {"B", SS_RECOMMEND}}, 1, "B"},
      {"C", {{"A", SS_RECOMMEND}, {"C", SS_MAINTAIN}}, 0, "C"},
      // Remembered but no longer listed: none is chosen.
      {"Gone", {{"A", SS_RECOMMEND}}, 0, ""},
      {"", {}, 0, ""},
  };
  static long s_random;
  for (const Case& c : cases) {
    ServerList list;
    for (const Entry& e : c.servers) {
      ServerList::ServerInfo* s = list.add_servers();
      s->set_name(e.name);
      s->set_address(std::string("tcp://127.0.0.1:") + std::to_string(7000 + list.servers_size()));
      s->set_state(e.state);
      s->set_serverid(list.servers_size());
    }
    global.m_strServerName = c.remembered;
    global.m_strServerAddr = "tcp://stale:1";
    s_random = c.random;
    LoadingLayer::takeServerList(list, [] { return s_random; });
    EXPECT_EQ(global.m_serverList.servers_size(), static_cast<int>(c.servers.size()));
    if (*c.chosen) {
      EXPECT_EQ(global.m_strServerName, c.chosen);
      int index = 0;
      while (c.servers[index].name != std::string(c.chosen)) ++index;
      EXPECT_EQ(global.m_strServerAddr, list.servers(index).address());
      EXPECT_EQ(global.m_nServerId, index + 1);
    } else {
      EXPECT_EQ(global.m_strServerAddr, "") << c.remembered;
    }
  }

  // The two named entries are addresses, not servers.
  ServerList list;
  for (const char* name : {"Resource", "Loopback", "Announcement"}) {
    ServerList::ServerInfo* s = list.add_servers();
    s->set_name(name);
    s->set_address(std::string("http://127.0.0.1/") + name);
    s->set_state(SS_FINE);
    s->set_serverid(3);
  }
  global.m_strServerName.clear();
  LoadingLayer::takeServerList(list, [] { return 0L; });
  ASSERT_EQ(global.m_serverList.servers_size(), 1);
  EXPECT_EQ(global.m_serverList.servers(0).name(), "Loopback");
  EXPECT_EQ(global.m_strAnnounceUrl, "http://127.0.0.1/Announcement");
  EXPECT_EQ(ResourceManager::instance().m_strResServerUrl, "http://127.0.0.1/Resource");
}

TEST_F(LoadingTest, TheBackgroundPairsSlideAtTheirSpeedsAndWrap) {
  LoginBgLayer* bg = LoginBgLayer::create();
  scene->addChild(bg);
  const float width = LoginBgLayer::kPictureWidth * bg->m_fScale;
  EXPECT_FLOAT_EQ(bg->m_fScale, driver.director()->getWinSize().height / 768);
  for (int i = 0; i < 12; ++i) {
    engine::Node* s = bg->getChildByTag(200 + i);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->getZOrder(), 5 - i / 2) << i;
    EXPECT_FLOAT_EQ(s->getPositionX(), i % 2 ? width : 0) << i;
  }
  // A long frame moves by 0.04 s at most: the front pair by 3 units, the
  // fourth slower than the fifth.
  bg->update(0.5f);
  const float expected[6] = {3, 2.55f, 2.1f, 1.05f, 1.35f, 0.45f};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(bg->getChildByTag(200 + 2 * k)->getPositionX(), -expected[k], 1e-3) << k;
    EXPECT_NEAR(bg->getChildByTag(201 + 2 * k)->getPositionX(), width - expected[k], 1e-3) << k;
  }
  // A picture that leaves on the left comes back behind its partner.
  bg->getChildByTag(200)->setPositionX(-width + 1);
  bg->getChildByTag(201)->setPositionX(1);
  bg->update(0.04f);
  EXPECT_NEAR(bg->getChildByTag(201)->getPositionX(), -2, 1e-3);
  EXPECT_NEAR(bg->getChildByTag(200)->getPositionX(), width - 2, 1e-3);
}

TEST_F(LoadingTest, AFullBarMovesTheLoadingSceneOn) {
  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  EXPECT_EQ(logo->progressBar(), nullptr);
  driver.frame();  // nothing without a bar

  // The update's progress arrives in percent from its thread.
  logo->SetProgressStatus(CLogoLayer::kUpdating);
  ASSERT_NE(logo->progressBar(), nullptr);
  auto* label = dynamic_cast<engine::LabelTTF*>(logo->getChildByTag(2));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::string(label->getString()), "text 8000");
  logo->onProgress(50);
  driver.frame();
  EXPECT_FLOAT_EQ(logo->progressBar()->getPercent(), 0.5f);
  EXPECT_EQ(state(), 0);
  logo->onProgress(100);
  driver.frame();
  EXPECT_EQ(state(), SceneState::kLoadTables);
  EXPECT_EQ(logo->m_fProgress, 0.0f);
  ASSERT_NE(logo->progressBar(), nullptr);  // the same bar serves the tables

  global.m_pSceneState->setSceneState(scene, SceneState::kWaiting);
  logo->SetProgressStatus(CLogoLayer::kLoadingTables);
  EXPECT_EQ(std::string(label->getString()), "text 8001");
  logo->m_fProgress = 1;
  driver.frame();
  EXPECT_EQ(state(), SceneState::kTablesLoaded);
  EXPECT_EQ(logo->progressStatus(), CLogoLayer::kDone);
  EXPECT_EQ(logo->progressBar(), nullptr);
  for (int tag : {0, 1, 2}) EXPECT_EQ(logo->getChildByTag(tag), nullptr) << tag;
}

// The texts of the labels below `node`, joined by "|".
std::string labelTexts(engine::Node* node) {
  std::string texts;
  if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) texts = std::string(label->getString()) + "|";
  for (engine::Node* child : node->getChildren()) texts += labelTexts(child);
  return texts;
}

// A failed update no longer leaves the loading scene waiting in state 4 for
// ever: its message shows, and its confirm runs the update again, which
// completes once the server serves the file whole.
TEST_F(LoadingTest, AFailedUpdateShowsItsMessageAndARetryCompletes) {
  httpserve::HttpUpdateServer server;
  ASSERT_TRUE(server.Start());
  const std::string content = "the new resource";
  const std::string packed = updatetest::Pack(content);
  server.SetBody("/_res/1.2/37/Md5List/DiffMd5List/zh_CN/android/sorvi/DiffMd5List_36.37.csv",
                 updatetest::DiffListCsv({{1, "a.txt", updatetest::Md5Hex(packed), (long long)content.size()}}));
  const std::string file = "/_res/1.2/37/Resource_Zip/a.txt.dat";
  server.SetBody(file, updatetest::Pack("not what the list says"));  // fails its MD5 check

  CVersion* version = CVersion::GetSingletonPtr();
  const std::string temp = driver.writablePath() + "tempData/";
  CVersion::Env env;
  env.tempDir = temp;
  version->Configure(env);
  version->m_Version = "1.2.3";
  version->m_RVersion = "1.2.5";
  version->m_LResVer = "36";
  version->m_RResVer = "37";
  ResourceManager::Hooks hooks;
  hooks.getNetStats = [] { return 1; };  // Wi-Fi: no question first
  ResourceManager manager(driver.writablePath(), *version, hooks);
  manager.m_strResServerUrl = server.BaseUrl();
  ResourceManager::setShared(&manager);

  std::vector<int> states;
  global.m_pSceneState->onChange = [&states](int s) { states.push_back(s); };
  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  scene->addChild(LoadingLayer::create(), 1, 2);
  global.m_pSceneState->setSceneState(scene, SceneState::kStartResourceUpdate);
  driver.frame();  // the list, then the update thread
  manager.WaitForUpdateThread();
  driver.frame();
  EXPECT_EQ(state(), SceneState::kWaiting);
  Dialog* message = logo->failureMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getType(), Dialog::DT_CHOICE);
  EXPECT_NE(labelTexts(message).find("text 9008\ndownload a.txt failed!"), std::string::npos) << labelTexts(message);
  EXPECT_EQ(server.Count(file), 7);
  EXPECT_FALSE(std::filesystem::exists(temp + "a.txt"));

  server.SetBody(file, packed);
  states.clear();
  message->onBtnConfirm(nullptr);  // retry
  EXPECT_EQ(logo->failureMessage(), nullptr);
  driver.frame();
  manager.WaitForUpdateThread();
  driver.frame();
  EXPECT_EQ(logo->failureMessage(), nullptr);
  EXPECT_EQ(states.front(), SceneState::kStartResourceUpdate);
  EXPECT_NE(std::find(states.begin(), states.end(), SceneState::kLoadTables), states.end());
  EXPECT_EQ(updatetest::ReadFile(temp + "a.txt"), content);
  EXPECT_EQ(version->m_LResVer, "37");
  EXPECT_EQ(server.Count(file), 8);

  ResourceManager::setShared(nullptr);
  version->Configure(CVersion::Env());
  global.m_pSceneState->onChange = nullptr;
}

// The logo layer is the update's delegate; when it goes while the update
// thread is inside a transfer (the scene replaced), the thread's failure
// report reaches nobody instead of the freed layer.
TEST_F(LoadingTest, TheLogoLayerGoingMidUpdateIsToldNothingMore) {
  httpserve::HttpUpdateServer server;
  ASSERT_TRUE(server.Start());
  const std::string content(100000, 'q');
  const std::string packed = updatetest::Pack(content);
  server.SetBody("/_res/1.2/37/Md5List/DiffMd5List/zh_CN/android/sorvi/DiffMd5List_36.37.csv",
                 updatetest::DiffListCsv({{1, "a.txt", updatetest::Md5Hex(packed), (long long)content.size()}}));
  httpserve::Route stalling;
  stalling.body = packed;
  stalling.stallAfter = 0;
  server.Set("/_res/1.2/37/Resource_Zip/a.txt.dat", stalling);

  CVersion* version = CVersion::GetSingletonPtr();
  CVersion::Env env;
  env.tempDir = driver.writablePath() + "tempData/";
  version->Configure(env);
  version->m_Version = "1.2.3";
  version->m_RVersion = "1.2.5";
  version->m_LResVer = "36";
  version->m_RResVer = "37";
  ResourceManager::Hooks hooks;
  hooks.getNetStats = [] { return 1; };
  ResourceManager::Settings settings;
  settings.lowSpeedBytes = 1000;
  settings.lowSpeedSeconds = 1;
  settings.fileTimeMs = 1200;
  ResourceManager manager(driver.writablePath(), *version, hooks, settings);
  manager.m_strResServerUrl = server.BaseUrl();
  ResourceManager::setShared(&manager);

  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  scene->addChild(LoadingLayer::create(), 1, 2);
  global.m_pSceneState->setSceneState(scene, SceneState::kStartResourceUpdate);
  driver.frame();
  ASSERT_TRUE(server.WaitForStall(std::chrono::seconds(20)));
  EXPECT_EQ(manager.delegate(), logo);
  logo->removeFromParent();  // its last reference: the layer is freed here
  EXPECT_EQ(manager.delegate(), nullptr);
  manager.WaitForUpdateThread();
  driver.frame();

  ResourceManager::setShared(nullptr);
  version->Configure(CVersion::Env());
}

// A "main.chai" put in front of the package's (in "tempData") whose data
// sources nest without end no longer holds the start on the loading scene:
// the bound stops it at once and the start fails with the damaged-data
// message, whose confirm ends the game.
TEST_F(LoadingTest, AMainScriptStoppedByABoundFailsTheStart) {
  const std::string temp = driver.writablePath() + "tempData/";
  updatetest::WriteFile(temp + "main.chai",
                        "global source = CreateDataSource(\n"
                        "  fun(t, i) { Size(100, 10) }, fun(t) { Size(100, 10) },\n"
                        "  fun(t, i) {\n"
                        "    var inner = TableView.create(t.getDataSource(), Size(100, 100))\n"
                        "    inner.reloadData()\n"
                        "    var cell = TableViewCell.create()\n"
                        "    cell.addChild(inner)\n"
                        "    cell\n"
                        "  },\n"
                        "  fun(t) { 10 })\n"
                        "TableView.create(source, Size(100, 100)).reloadData()\n");
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  std::vector<std::string> paths = files->getSearchPaths();
  paths.insert(paths.begin(), temp);
  files->setSearchPaths(paths);

  CLogoLayer* logo = CLogoLayer::create();
  scene->addChild(logo, 0, 1);
  scene->addChild(LoadingLayer::create(), 1, 2);
  global.m_pSceneState->setSceneState(scene, SceneState::kTablesLoaded);
  driver.frame();
  EXPECT_EQ(state(), SceneState::kWaiting);
  Dialog* message = logo->failureMessage();
  ASSERT_NE(message, nullptr);
  const std::string texts = labelTexts(message);
  EXPECT_NE(texts.find("The game data is damaged"), std::string::npos) << texts;
  EXPECT_NE(texts.find("main.chai: "), std::string::npos) << texts;
  EXPECT_NE(texts.find("nested more than"), std::string::npos) << texts;
  driver.frame();
  EXPECT_EQ(state(), SceneState::kWaiting) << "the script is not run again";
}

TEST_F(LoadingTest, TheSplashLogosLeadToTheLoadingScene) {
  driver.director()->replaceScene(LogoLayer1::scene());
  driver.frame();
  auto holds = [this](auto* probe) {
    engine::Scene* s = driver.runningScene();
    using T = std::remove_pointer_t<decltype(probe)>;
    for (engine::Node* child : s->getChildren())
      if (dynamic_cast<T*>(child)) return true;
    return false;
  };
  EXPECT_TRUE(holds(static_cast<LogoLayer1*>(nullptr)));
  // Logo 1 for 1 s, a 1 s cross-fade, logo 2 for 1.5 s after it.
  driver.runFor(0.9f);
  EXPECT_TRUE(holds(static_cast<LogoLayer1*>(nullptr)));
  driver.runFor(0.6f);
  EXPECT_NE(dynamic_cast<engine::TransitionScene*>(driver.runningScene()), nullptr);
  driver.runFor(0.8f);
  EXPECT_TRUE(holds(static_cast<LogoLayer2*>(nullptr)));
  driver.runFor(1.0f);
  EXPECT_TRUE(holds(static_cast<LogoLayer2*>(nullptr)));
  driver.runFor(0.5f);
  engine::Scene* loading = driver.runningScene();
  ASSERT_NE(dynamic_cast<LoadingLayerScene*>(loading), nullptr);
  EXPECT_NE(dynamic_cast<LoginBgLayer*>(loading->getChildByTag(0)), nullptr);
  EXPECT_NE(dynamic_cast<CLogoLayer*>(loading->getChildByTag(1)), nullptr);
  EXPECT_NE(dynamic_cast<LoadingLayer*>(loading->getChildByTag(2)), nullptr);
  EXPECT_EQ(global.m_nScreenId, LoadingLayer::kScreenId);
}

}  // namespace
