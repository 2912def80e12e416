// The enter-game screen's developer tap areas, built only with the
// developer option (GAME_DEVELOPER_TAPS): the version-file backup and
// restore below "tempData", the counts that reset each other, the
// maintenance unlock and the guide switch.
#ifdef GAME_DEVELOPER_TAPS

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "HintBox.h"
#include "LoginOKLayer.h"
#include "LoginTestSupport.h"
#include "base/FileUtils.h"

namespace {

class DeveloperTapsTest : public ::testing::Test, public logintest::LoginWorld {
protected:
  DeveloperTapsTest() {
    LoginOKLayer::s_nMaintainUnlock = LoginOKLayer::kUnlockStart;
    areaLinks().guide()->setGuideOff(false);
    // The written copies come first, as at start-up.
    engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), temp());
    files->setSearchPaths(paths);
    takeServerList();
    screen = LoginOKLayer::create();
    scene->addChild(screen, 1, 2);
  }
  ~DeveloperTapsTest() override {
    LoginOKLayer::s_nMaintainUnlock = LoginOKLayer::kUnlockStart;
    areaLinks().guide()->setGuideOff(false);
  }
  std::string temp() const { return driver.writablePath() + "tempData/"; }
  std::string read(const std::string& name) const {
    std::ifstream in(temp() + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(temp());
    std::ofstream(temp() + name, std::ios::binary) << bytes;
    engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }
  void tapA(int n) {
    for (int i = 0; i < n; ++i) screen->onBackupGameVer(nullptr);
  }
  void tapB(int n) {
    for (int i = 0; i < n; ++i) screen->onRestore(nullptr);
  }

  LoginOKLayer* screen = nullptr;
};

TEST_F(DeveloperTapsTest, TwentyTapsBackUpAndRestoreTheVersionFile) {
  write("game.ver", "1.0.0.0.release.1.2.3");
  tapA(19);
  EXPECT_EQ(read("game_ver_backup.ver"), "");
  tapA(1);
  EXPECT_EQ(read("game_ver_backup.ver"), "1.0.0.0.release.1.2.3");
  EXPECT_EQ(read("game.ver"), "1.0.0.0.test.1.2.3");
  EXPECT_EQ(hint(), "Backup DONE!");
  screen->doBackupGameVer();
  EXPECT_EQ(hint(), "game.ver already backed up. Nothing to do.");

  tapB(20);
  EXPECT_EQ(read("game.ver"), "1.0.0.0.release.1.2.3");
  screen->doRestoreGameVer();
  EXPECT_EQ(hint(), "game.ver already restored. Nothing to do.");

  write("game.ver", "1.0.0");
  screen->doBackupGameVer();
  EXPECT_EQ(hint(), "game.ver split by DOT not equal 8.");
}

// The backup makes "tempData" with the updater's mode (the user's only) and
// never changes the process's umask, which every thread's new files follow.
TEST_F(DeveloperTapsTest, TheBackupFolderIsTheUsersAndTheUmaskStays) {
  const std::string package = driver.writablePath() + "package/";
  std::filesystem::create_directories(package);
  std::ofstream(package + "game.ver", std::ios::binary) << "1.0.0.0.release.1.2.3";
  std::filesystem::remove_all(temp());
  engine::FileUtils::sharedFileUtils()->addSearchPath(package);
  engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  const mode_t before = ::umask(022);
  screen->doBackupGameVer();
  const mode_t during = ::umask(before);
  EXPECT_EQ(during, 022u);
  struct stat st;
  ASSERT_EQ(::stat(temp().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(read("game_ver_backup.ver"), "1.0.0.0.release.1.2.3");
}

// A tap on B between taps on A starts A's count again, and the reverse.
TEST_F(DeveloperTapsTest, TapCountsResetEachOther) {
  write("game.ver", "1.0.0.0.release.1.2.3");
  tapA(19);
  tapB(1);
  tapA(19);
  EXPECT_EQ(read("game_ver_backup.ver"), "");
  tapA(1);
  EXPECT_EQ(read("game.ver"), "1.0.0.0.test.1.2.3");
}

// 5 to 19 taps on B, then 20 on C, unlock the servers in maintenance; the
// 40th tap on C switches the guide off.
TEST_F(DeveloperTapsTest, MaintenanceUnlockAndGuideOff) {
  for (int i = 0; i < 20; ++i) screen->onMaintainingServerLock(nullptr);  // B is 0
  EXPECT_EQ(LoginOKLayer::s_nMaintainUnlock, 20);
  tapB(5);
  for (int i = 0; i < 19; ++i) screen->onMaintainingServerLock(nullptr);
  EXPECT_FALSE(areaLinks().guide()->isGuideOff());
  screen->onMaintainingServerLock(nullptr);  // the 40th
  EXPECT_TRUE(areaLinks().guide()->isGuideOff());
  EXPECT_EQ(LoginOKLayer::s_nMaintainUnlock, 0);
  // A new screen keeps the unlock.
  LoginOKLayer::create();
  EXPECT_EQ(LoginOKLayer::s_nMaintainUnlock, 0);
}

}  // namespace

#endif  // GAME_DEVELOPER_TAPS
