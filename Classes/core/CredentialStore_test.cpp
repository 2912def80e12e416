/*
 * Checks the credential file store against real files in the test driver's writable folder. Values
 * are written through one instance and read through another, and the tests also look at the file
 * itself: its text, its mode and its neighbours in the folder. Failure cases use a folder that
 * does not exist and a hand-written file with damaged lines.
 */
#include "CredentialStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/TestDriver.h"

namespace {

namespace fs = std::filesystem;

class CredentialStoreTest : public ::testing::Test {
protected:
  std::string path() const { return m_driver.writablePath() + "credentials"; }
  // Gives 0 when the file is missing, which cannot pass for 0600. The mask drops the file type
  // bits that st_mode also carries.
  unsigned mode() const {
    struct stat st {};
    return ::stat(path().c_str(), &st) == 0 ? st.st_mode & 0777u : 0u;
  }
  std::vector<std::string> folder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_driver.writablePath())) names.push_back(e.path().filename());
    return names;
  }
  engine::TestDriver m_driver;
};

TEST_F(CredentialStoreTest, KeepsAnyBytesAcrossInstancesAndRemovesOnEmpty) {
  FileCredentialStore store(path());
  EXPECT_EQ(store.path(), FileCredentialStore::defaultPath());
  EXPECT_EQ(store.get("Loopback_PassWord"), "");
  // Newline and space are the file's own separators, and 0x01 and 0xff are not printable text; hex
  // encoding must carry them all, in the key as well as the value.
  const std::string odd("line\nbreak \x01\xff \xe6\x9c\x8d", 14);
  ASSERT_TRUE(store.put("Loopback_PassWord", "0123456789abcdef0123456789abcdef"));
  ASSERT_TRUE(store.put(odd, odd));
  ASSERT_TRUE(store.put("服务器_PassWord", "x"));

  FileCredentialStore again(path());  // what a restart reads
  EXPECT_EQ(again.get("Loopback_PassWord"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(again.get(odd), odd);
  EXPECT_EQ(again.get("服务器_PassWord"), "x");

  ASSERT_TRUE(again.put("服务器_PassWord", ""));
  // `store` was created before the removal by `again`, yet sees it, because get reads the file
  // each time.
  EXPECT_EQ(store.get("服务器_PassWord"), "");
  EXPECT_EQ(store.get("Loopback_PassWord"), "0123456789abcdef0123456789abcdef");
  // The digest is not in the file in clear.
  std::ifstream in(path());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("0123456789abcdef0123456789abcdef"), std::string::npos);
}

// Created 0600 whatever the umask, an older looser file is replaced by a
// 0600 one, and no temporary file is left beside it.
TEST_F(CredentialStoreTest, FileIsOwnerOnlyAndWrittenThroughARename) {
  // With no umask, a file created with loose permissions would show them, so 0600 must come from
  // the store itself.
  const mode_t old = ::umask(0);
  FileCredentialStore store(path());
  ASSERT_TRUE(store.put("a", "1"));
  EXPECT_EQ(mode(), 0600u);
  ::chmod(path().c_str(), 0644);
  // The value has to differ from "1": an unchanged one returns early without a rewrite, and the
  // mode would stay 0644.
  ASSERT_TRUE(store.put("a", "2"));
  ::umask(old);
  EXPECT_EQ(mode(), 0600u);
  EXPECT_EQ(folder(), std::vector<std::string>{"credentials"});
  EXPECT_EQ(store.get("a"), "2");
}

TEST_F(CredentialStoreTest, AFailedWriteKeepsTheOldValueAndDamagedLinesAreSkipped) {
  FileCredentialStore missing(m_driver.writablePath() + "no-such-folder/credentials");
  // The temporary file goes into the same missing folder, so the put fails before anything is
  // written.
  EXPECT_FALSE(missing.put("a", "1"));
  EXPECT_EQ(missing.get("a"), "");

  {
    // The stream closes at the end of this block, so the text is in the file before the store
    // reads it.
    std::ofstream out(path());
    out << "61 31\n"  // a -> 1
        << "zz 31\n"  // not hex
        << "62\n"     // one field
        << "63 3\n"   // odd length
        << "64 32";   // d -> 2, no final newline
  }
  FileCredentialStore store(path());
  EXPECT_EQ(store.get("a"), "1");
  EXPECT_EQ(store.get("b"), "");
  EXPECT_EQ(store.get("c"), "");
  // The last line counts even without its newline, and the damaged lines before it do not stop the
  // reading.
  EXPECT_EQ(store.get("d"), "2");
}

}  // namespace
