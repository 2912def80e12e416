#include "Session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "CredentialStore.h"
#include "Global.h"
#include "MD5.h"
#include "NetworkManager.h"
#include "base/UserDefault.h"
#include "testing/TestDriver.h"

namespace {

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PasswordDigest, SaltIsAppendedAndTheDigestIsLowerHex) {
  EXPECT_EQ(md5Pwd("abc", ""), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5Pwd("ab", "c"), md5Pwd("abc", ""));
  EXPECT_NE(md5Pwd("abc", "salt"), md5Pwd("abc", ""));
  EXPECT_EQ(md5Pwd("secret"), md5Pwd("secret", passwordSalt()));
  const std::string d = md5Pwd("密码 \xF0\x9F\x98\x80");
  ASSERT_EQ(d.size(), 32u);
  EXPECT_EQ(d.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// A fresh Global over its own network manager, built again by restart() as a
// new process would build it over the same writable folder.
class AccountDataTest : public ::testing::Test {
protected:
  AccountDataTest() { restart(); }
  ~AccountDataTest() override { Global::setShared(nullptr); }
  void restart() {
    Global::setShared(nullptr);
    m_global.reset();
    engine::UserDefault::purgeSharedUserDefault();
    m_global = std::make_unique<Global>(m_network);
    Global::setShared(m_global.get());
  }
  Global& g() { return *m_global; }

  engine::TestDriver m_driver;
  NetworkManager m_network;
  std::unique_ptr<Global> m_global;
};

TEST_F(AccountDataTest, FirstStartHasNoAccount) {
  EXPECT_EQ(g().m_nLoginStyle, 0);
  EXPECT_TRUE(g().m_bSavePwd);
  EXPECT_TRUE(defaults().getBoolForKey("bSavePwd"));
  EXPECT_EQ(g().m_strServerName, "");
  EXPECT_EQ(g().m_strUserName, "");
  EXPECT_EQ(g().m_strPassword, "");
  EXPECT_EQ(g().m_strUniqueNumber, "");
  EXPECT_EQ(g().GetFightSpeedStr(), "");
}

TEST_F(AccountDataTest, StoredLoginStyleAsLoaded) {
  const struct {
    const char* stored;  // null: absent
    int loaded;
  } cases[] = {{nullptr, 0}, {"-1", 0}, {"0", 0}, {"1", 1}};  // absent first: no key can be removed
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    defaults().setStringForKey("LastLoginServerName", "Loopback");
    if (c.stored) defaults().setStringForKey("Loopback_LastLoginStyle", c.stored);
    defaults().flush();
    restart();
    EXPECT_EQ(g().m_nLoginStyle, c.loaded);
    EXPECT_EQ(g().m_strServerName, "Loopback");
    EXPECT_EQ(g().m_strServerAddr, "");
  }
}

// Saved and loaded again after a restart; the digest goes to the credential
// store only, never into the user-defaults file.
TEST_F(AccountDataTest, SavedPerServerAndTheDigestOnlyInTheCredentialStore) {
  const std::string digest = md5Pwd("hunter2");
  g().setServerNameAddr("Loopback", "tcp://127.0.0.1:1", 1);
  g().m_nLoginStyle = 1;
  g().m_strUserName = "ann";
  g().m_strPassword = digest;
  g().m_strUniqueNumber = "100000001";
  g().saveUserLoadData();
  EXPECT_EQ(g().GetFightSpeedStr(), "LoopbackannnFightSpeed");

  restart();
  EXPECT_EQ(g().m_strServerName, "Loopback");
  EXPECT_EQ(g().m_nLoginStyle, 1);
  EXPECT_EQ(g().m_strUserName, "ann");
  EXPECT_EQ(g().m_strPassword, digest);
  EXPECT_EQ(g().m_strUniqueNumber, "100000001");
  EXPECT_EQ(g().m_nServerId, -1);
  EXPECT_EQ(FileCredentialStore(FileCredentialStore::defaultPath()).get("Loopback_PassWord"), digest);
  const std::string saved = fileText(defaults().getFilePath());
  EXPECT_NE(saved.find("ann"), std::string::npos);
  EXPECT_EQ(saved.find(digest), std::string::npos);
  EXPECT_FALSE(defaults().hasKey("Loopback_PassWord"));

  // The enter-game screen's reset brings back the stored name and digest.
  g().m_strUserName = "other";
  g().m_strPassword.clear();
  g().ResetAccount();
  EXPECT_EQ(g().m_strUserName, "ann");
  EXPECT_EQ(g().m_strPassword, digest);

  // As after a channel login: empty account data is stored empty.
  g().m_strUserName.clear();
  g().m_strPassword.clear();
  g().m_strUniqueNumber.clear();
  g().saveUserLoadData();
  EXPECT_EQ(g().GetFightSpeedStr(), "LoopbacknFightSpeed");
  restart();
  EXPECT_EQ(g().m_strUserName, "");
  EXPECT_EQ(g().m_strPassword, "");
  EXPECT_EQ(g().m_strUniqueNumber, "");
}

}  // namespace
